#pragma once

#include "frame/core/userio.h"

#include <QElapsedTimer>
#include <QList>
#include <QTextStream>

namespace nuvra::cli {

// Messages on the terminal: information on standard output, warnings and
// errors on standard error; questions answered by --yes, else refused.
class TerminalMessages : public frame::Messages {
public:
    explicit TerminalMessages(bool yes) : m_yes(yes) {}
    void information(const QString &text) override;
    void warning(const QString &text) override;
    void error(const QString &text) override;
    bool confirm(const QString &text, const QString &title = {}) override;
    QString chooseSaveFile(const QString &title, const QString &filter, const QString &defaultSuffix,
                           const QString &folder) override;
    QString chooseOpenFile(const QString &title, const QString &filter, const QString &folder) override;

    bool declined() const { return m_declined; }
    int errors() const { return m_errors; }

private:
    bool m_yes;
    bool m_declined = false;
    int m_errors = 0;
};

// Progress as a line per label on standard error when asked for.
class TerminalProgress : public frame::Progress {
public:
    explicit TerminalProgress(bool verbose) : m_verbose(verbose) {}
    void setLabel(const QString &text) override;
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void paint() override {}
    void hide() override {}
    // Another workstation's run is waited for up to the limit (--wait).
    bool keepWaiting() override;
    void waitOver() override { m_waiting.invalidate(); }
    void setWaitLimit(qint64 seconds) { m_waitLimit = seconds; }

private:
    bool m_verbose;
    QString m_last;
    qint64 m_waitLimit = 60;
    QElapsedTimer m_waiting;
};

// What a command's exit code says.
enum Exit { Ok = 0, Failed = 1, Usage = 2, Declined = 3 };

// A line on standard output / standard error.
void out(const QString &text);
// "Romaneios: 3 (12 a 14)": how many and from which to which, one line
// whatever their number; verbose adds every number. "Romaneios: nenhum".
// Not shown: the Portuguese words, for a report file.
QString rangeLine(const QString &label, const QList<double> &numbers, bool verbose, bool shown = true);
void err(const QString &text);

// The system's texts end lines with CR (the desktop's message boxes did);
// a terminal wants LF.
QString forTerminal(QString text);

// Whether a line for standard output could not be written (its reader
// closed it): the work is done all the same, and main says so.
bool outputWasCut();

} // namespace nuvra::cli
