#include "cli/cliio.h"

#include <cstdio>

namespace nuvra::cli {

namespace {

void put(FILE *stream, const QString &text)
{
    std::fputs(forTerminal(text).toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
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
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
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
    ++m_errors;
    put(stderr, text);
}

bool TerminalMessages::confirm(const QString &text, const QString &)
{
    if (m_yes)
        return true;
    m_declined = true;
    put(stderr, text + QStringLiteral(" Não (use --yes para confirmar)."));
    return false;
}

QString TerminalMessages::chooseSaveFile(const QString &, const QString &, const QString &)
{
    return {};
}

QString TerminalMessages::chooseOpenFile(const QString &, const QString &)
{
    return {};
}

void TerminalProgress::setLabel(const QString &text)
{
    if (!m_verbose || text == m_last || text == u"...")
        return;
    m_last = text;
    put(stderr, text);
}

bool TerminalProgress::keepWaiting()
{
    if (!m_waiting.isValid())
        m_waiting.start();
    return m_waiting.elapsed() < m_waitLimit * 1000;
}

} // namespace nuvra::cli
