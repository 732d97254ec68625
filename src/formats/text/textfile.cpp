/*
 * Writes a text file so that its final name never holds partial content. Text is encoded as
 * Windows-1252 into a buffer and flushed to a hidden temporary file in the target folder. On
 * commit the file is synced to disk and moved to the first free numbered name without overwriting
 * anything. FileName builds the numbered candidates, and pathTaken and moveNoReplace decide
 * whether a candidate can be claimed. Until commit succeeds, the temporary file is removed when
 * the writer is destroyed.
 */
#include "formats/text/textfile.h"

#include "formats/text/filenames.h"
#include "formats/text/windows1252.h"
#include "frame/core/errors.h"

#include <QDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(FormatsTextFile)
};
} // namespace

namespace nuvra::formats {

namespace {

// Large enough that a file is not written a line at a time, small enough
// that a failure loses little.
constexpr qsizetype flushThreshold = 64 * 1024;

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

QString FileName::numbered(int n) const
{
    // n = 0 gives stem plus extension; n = 3 gives stem_3 plus extension, such as stem_3.txt.
    return joinPath(folder, n == 0 ? QString(stem + extension) : QString(stem + u'_' + QString::number(n) + extension));
}

QString FileName::firstFree() const
{
    int n = 0;
    // Counts up from 0 until a name is free. The name can still be taken before it is used, which
    // is why commit searches again when it claims one.
    while (pathTaken(numbered(n)))
        ++n;
    return numbered(n);
}

bool moveNoReplace(const QByteArray &from, const QByteArray &to)
{
#ifdef RENAME_NOREPLACE
    // With RENAME_NOREPLACE an existing target makes the call fail with EEXIST instead of being
    // replaced. Only EINVAL or ENOSYS, where the flag is not supported, lead to the link path
    // below.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // Filesystems without RENAME_NOREPLACE: a hard link fails on any existing name.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

bool pathTaken(const QString &path)
{
    struct stat st;
    // lstat does not follow links, so a dangling symlink also counts as taken.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

TextFileWriter::TextFileWriter(const FileName &name) : m_name(name)
{
    // Hidden and of another extension: no planner takes it for its file.
    m_file = std::make_unique<QTemporaryFile>(joinPath(name.folder, QStringLiteral(".nuvra-XXXXXX.tmp")));
    if (!m_file->open())
        throw frame::Failure(Tr::tr("Não foi possível criar o arquivo \"%1\": %2")
                                 .arg(m_name.numbered(0), m_file->errorString()));
    // The temporary file is private; the planner's file is not.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(m_file->handle(), 0666 & ~mask);
}

TextFileWriter::~TextFileWriter() = default; // an uncommitted temporary file goes with it

void TextFileWriter::write(QStringView text)
{
    if (!m_file || !m_file->isOpen())
        throw frame::Failure(Tr::tr("O arquivo \"%1\" já foi fechado.").arg(m_name.numbered(0)));
    // Bytes build up until 64 KiB; smaller files reach the disk only at commit.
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
        const qint64 written = m_file->write(data, left);
        // Partial writes advance the pointer and loop. A zero or negative count fails, and the
        // buffer is cleared first so a later flush does not write the same bytes again.
        if (written <= 0) {
            const QString reason = m_file->errorString();
            m_pending.clear();
            throw frame::Failure(
                Tr::tr("Não foi possível gravar o arquivo \"%1\": %2").arg(m_name.numbered(0), reason));
        }
        data += written;
        left -= written;
    }
    m_pending.clear();
}

QString TextFileWriter::commit()
{
    if (!m_file || !m_file->isOpen())
        throw frame::Failure(Tr::tr("O arquivo \"%1\" já foi fechado.").arg(m_name.numbered(0)));
    flush();
    if (!m_file->flush() || ::fsync(m_file->handle()) != 0)
        throw frame::Failure(Tr::tr("Não foi possível gravar o arquivo \"%1\": %2")
                                 .arg(m_name.numbered(0), systemError(errno)));
    m_file->close();
    const QByteArray from = QFile::encodeName(m_file->fileName());
    // Tries names from 0. Taken ones are skipped, and a move refused with EEXIST, because the name
    // was claimed after pathTaken, moves on to the next number; any other error fails.
    for (int n = 0;; ++n) {
        const QString candidate = m_name.numbered(n);
        if (pathTaken(candidate))
            continue;
        if (moveNoReplace(from, QFile::encodeName(candidate))) {
            // Auto-remove is turned off before the reset, so destroying the object does not try to
            // remove the file.
            m_file->setAutoRemove(false);
            m_file.reset();
            return candidate;
        }
        if (errno != EEXIST)
            throw frame::Failure(Tr::tr("Não foi possível gravar o arquivo \"%1\": %2")
                                     .arg(candidate, systemError(errno)));
    }
}

} // namespace nuvra::formats
