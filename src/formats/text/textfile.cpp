#include "formats/text/textfile.h"

#include "formats/text/windows1252.h"
#include "frame/core/errors.h"

namespace nuvra::formats {

namespace {

// Large enough that a file is not written a line at a time, small enough
// that a failure loses little.
constexpr qsizetype flushThreshold = 64 * 1024;

} // namespace

TextFileWriter::TextFileWriter(const QString &path) : m_file(path)
{
    // Unbuffered: our own buffer is flushed where we choose, so a write
    // failure surfaces at a known point instead of inside QFile's close().
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw frame::Failure(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                                 .arg(path, m_file.errorString()));
}

TextFileWriter::~TextFileWriter()
{
    if (!m_file.isOpen())
        return;
    try {
        flush();
    } catch (...) {
        // Already failing; the file keeps what it took.
    }
    m_file.close();
}

void TextFileWriter::write(QStringView text)
{
    if (!m_file.isOpen())
        throw frame::Failure(QStringLiteral("O arquivo \"%1\" já foi fechado.").arg(m_file.fileName()));
    m_pending += encodeWindows1252(text);
    if (m_pending.size() >= flushThreshold)
        flush();
}

void TextFileWriter::endLine()
{
    write(u"\r\n");
}

void TextFileWriter::flush()
{
    const char *data = m_pending.constData();
    qsizetype left = m_pending.size();
    while (left > 0) {
        const qint64 written = m_file.write(data, left);
        if (written <= 0) {
            const QString reason = m_file.errorString();
            m_pending.remove(0, m_pending.size() - left);
            throw frame::Failure(
                QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(m_file.fileName(), reason));
        }
        data += written;
        left -= written;
    }
    m_pending.clear();
}

void TextFileWriter::close()
{
    if (!m_file.isOpen())
        return;
    try {
        flush();
    } catch (...) {
        m_file.close();
        throw;
    }
    m_file.close();
}

} // namespace nuvra::formats
