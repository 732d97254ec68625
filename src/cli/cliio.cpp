/*
 * Carries all terminal output of the command-line tool through put, which escapes control
 * characters with forTerminal, converts to the local 8-bit encoding and records when standard
 * output could not be written. TerminalMessages maps the frame's message calls to standard output
 * or standard error, counts errors and refuses confirmations unless --yes was given.
 * TerminalProgress prints each new label when verbose and times the wait for another workstation's
 * run. rangeLine condenses a list of numbers into one report line.
 */
#include "cli/cliio.h"

#include "planners/common/returnfile.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};
} // namespace

namespace nuvra::cli {

namespace {

// Whether standard output was closed by its reader (a pipe into "head").
bool outputCut = false;

void put(FILE *stream, const QString &text)
{
    const QByteArray bytes = forTerminal(text).toLocal8Bit() + '\n';
    // A short write or a failed flush on stdout marks the output as cut; clearerr takes the stream
    // out of its error state so later lines are still tried.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) != size_t(bytes.size()) ||
        std::fflush(stream) != 0) {
        if (stream == stdout)
            outputCut = true;
        std::clearerr(stream);
    }
}

} // namespace

void out(const QString &text)
{
    put(stdout, text);
}

void err(const QString &text)
{
    put(stderr, text);
}

QString forTerminal(QString text)
{
    // CRLF is replaced first so the pair becomes one LF rather than two; a lone CR is then
    // replaced.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Texts from files and peers reach the terminal as text, never as its
    // commands: other control characters are shown escaped.
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        // C0 controls other than newline and tab, DEL and the C1 range 0x80 to 0x9f become \xNN;
        // for example ESC (0x1b) prints as the four characters \x1b.
        if ((u < 0x20 && u != u'\n' && u != u'\t') || u == 0x7f || (u >= 0x80 && u < 0xa0))
            shown += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

bool outputWasCut()
{
    return outputCut;
}

void TerminalMessages::information(const QString &text)
{
    put(stdout, text);
}

void TerminalMessages::warning(const QString &text)
{
    put(stderr, text);
}

void TerminalMessages::error(const QString &text)
{
    // The count lets commands turn any reported error into exit 1 even when their work ran.
    ++m_errors;
    put(stderr, text);
}

bool TerminalMessages::confirm(const QString &text, const QString &)
{
    // Without --yes the refusal is remembered, so the command can exit with Declined instead of
    // Failed.
    if (m_yes)
        return true;
    m_declined = true;
    put(stderr, text + Tr::tr(" Não (use --yes para confirmar)."));
    return false;
}

QString TerminalMessages::chooseSaveFile(const QString &, const QString &, const QString &, const QString &)
{
    return {};
}

QString TerminalMessages::chooseOpenFile(const QString &, const QString &, const QString &)
{
    return {};
}

void TerminalProgress::setLabel(const QString &text)
{
    // Repeated labels and the bare placeholder "..." are not printed; non-verbose runs print none.
    if (!m_verbose || text == m_last || text == u"...")
        return;
    m_last = text;
    put(stderr, text);
}

bool TerminalProgress::keepWaiting()
{
    // The clock starts at the first call and runs until waitOver invalidates it; true while under
    // m_waitLimit seconds, so with the default 60 the wait ends once 60 s have passed.
    if (!m_waiting.isValid())
        m_waiting.start();
    return m_waiting.elapsed() < m_waitLimit * 1000;
}

} // namespace nuvra::cli

namespace nuvra::cli {

QString rangeLine(const QString &label, const QList<double> &numbers, bool verbose, bool shown)
{
    // shown false keeps the untranslated Portuguese text, for a report file.
    if (numbers.isEmpty())
        return (shown ? Tr::tr("%1: nenhum") : QStringLiteral("%1: nenhum")).arg(label);
    // Example: {14, 12, 13} gives "Romaneios: 3 (12 a 14)"; a single number or equal numbers show
    // it alone, as in "Romaneios: 1 (12)".
    const auto [low, high] = std::minmax_element(numbers.cbegin(), numbers.cend());
    QString line = QStringLiteral("%1: %2 (%3)")
                       .arg(label)
                       .arg(numbers.size())
                       .arg(*low == *high ? planners::numberText(*low)
                                          : (shown ? Tr::tr("%1 a %2") : QStringLiteral("%1 a %2"))
                                                .arg(planners::numberText(*low), planners::numberText(*high)));
    if (verbose) {
        QStringList all;
        all.reserve(numbers.size());
        for (double n : numbers)
            all << planners::numberText(n);
        line += QStringLiteral(": ") + all.join(u", ");
    }
    return line;
}

} // namespace nuvra::cli
