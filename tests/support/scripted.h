/*
 * Test doubles for the frame's user-interaction interfaces. ScriptedMessages logs every message
 * and dialog into shown with a kind prefix, and answers confirmations and file dialogs from queues
 * the test fills beforehand. RecordingProgress keeps the last label, maximum and position it was
 * given, counts paints and notes whether it was hidden, so a test can assert on what a piece of
 * work reported.
 */
#pragma once

#include "frame/core/userio.h"

#include <QStringList>

namespace nuvra::test {

// Records what the work showed the user and answers as told.
class ScriptedMessages : public frame::Messages {
public:
    QStringList shown; // "information: text", "warning: text"...
    // Consumed front first, one per confirm call.
    QList<bool> confirmAnswers;
    // One queue serves both save and open dialogs, taken in call order.
    QStringList fileAnswers;
    QStringList folders; // where each file dialog opened

    void information(const QString &text) override { shown << QStringLiteral("information: ") + text; }
    void warning(const QString &text) override { shown << QStringLiteral("warning: ") + text; }
    void error(const QString &text) override { shown << QStringLiteral("error: ") + text; }
    bool confirm(const QString &text, const QString &title = {}) override;
    QString chooseSaveFile(const QString &title, const QString &filter, const QString &defaultSuffix,
                           const QString &folder) override;
    QString chooseOpenFile(const QString &title, const QString &filter, const QString &folder) override;
};

class RecordingProgress : public frame::Progress {
public:
    QString label;
    int maximum = 0;
    int position = 0;
    // Only paint changes this; the setters never reset it.
    int paints = 0;
    void setLabel(const QString &text) override { label = text; }
    void setMaximum(int m) override { maximum = m; }
    void setPosition(int p) override { position = p; }
    void paint() override { ++paints; }
    bool hidden = false;
    void hide() override { hidden = true; }
};

} // namespace nuvra::test
