/*
 * Reads a planner's return file and splits it into lines and fixed-width fields. readReturnFile
 * stats the path, opens it without blocking, sets recusa for anything that is not a regular file,
 * and reads at most one byte past maxReturnFileBytes. returnLines turns a refusal or an oversize
 * file into a ReturnFileError, refuses empty, binary or overlong text, decodes the bytes with
 * formats::decodeWindows1252 and splits them at newlines. trimField, fixedField, parseDecimal,
 * numberField and numberText read and write the fields of those lines in the C locale's number
 * form.
 */
#include "planners/common/returnfile.h"

#include "formats/text/windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersReturnFile)
};
} // namespace

namespace nuvra::planners {

namespace {

QString notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return Tr::tr("uma pasta");
    if (S_ISFIFO(mode))
        return Tr::tr("um pipe (FIFO)");
    if (S_ISSOCK(mode))
        return Tr::tr("um socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Tr::tr("um dispositivo");
    return Tr::tr("um arquivo especial");
}

QString refusal(const QString &path, mode_t mode)
{
    return Tr::tr("\"%1\" não é um arquivo comum, e sim %2.").arg(path, notRegular(mode));
}

} // namespace

ReturnFile readReturnFile(const QString &path)
{
    ReturnFile file;
    file.path = path;
    file.fileName = QFileInfo(path).fileName();
    const QByteArray native = QFile::encodeName(path);
    // Judged before opening: opening a device may already act on it, and a
    // socket cannot be opened at all.
    struct stat st {};
    // When stat fails, for example on a missing file, the code goes on to open, and open's error
    // is the one reported.
    if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        file.recusa = refusal(path, st.st_mode);
        return file;
    }
    // Without blocking, should a FIFO take the file's place meanwhile; the
    // opened descriptor is what counts.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw frame::Failure(Tr::tr("Não foi possível abrir o arquivo \"%1\".").arg(path),
                             QString::fromLocal8Bit(std::strerror(errno)));
    // The descriptor is closed on every return and throw after this point.
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    // The opened descriptor is checked again, because the path may have changed between stat and
    // open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        file.recusa = refusal(path, st.st_mode);
        return file;
    }
    file.size = st.st_size;
    // An oversized file comes back with its size and no bytes; returnLines then refuses it by
    // size.
    if (file.size > maxReturnFileBytes)
        return file;
    // At most one byte past the limit, whatever the size says: a file that
    // grows meanwhile is judged by what was read.
    constexpr qint64 limit = maxReturnFileBytes + 1;
    QByteArray bytes;
    // The buffer starts at the reported size, capped at the limit. A 3-byte file reads 3 bytes,
    // grows once by 1 MiB, reads 0 bytes and is truncated back to 3.
    bytes.resize(qsizetype(qBound<qint64>(0, qint64(st.st_size), limit)));
    qint64 got = 0;
    for (;;) {
        // A full buffer stops at the limit; otherwise it grows by at most 1 MiB.
        if (got == bytes.size()) {
            if (got == limit)
                break;
            bytes.resize(qsizetype(qMin<qint64>(limit, got + (1 << 20))));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw frame::Failure(Tr::tr("Não foi possível ler o arquivo \"%1\".").arg(path),
                                 QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(qsizetype(got));
    // The larger of the reported size and the bytes read counts, so a file that grew past the
    // limit is still judged oversize.
    file.size = qMax(file.size, got);
    // Only a file within the limit keeps its bytes; a larger one keeps only its size.
    if (got <= maxReturnFileBytes)
        file.bytes = std::move(bytes);
    return file;
}

QStringList returnLines(const ReturnFile &file)
{
    if (!file.recusa.isEmpty())
        throw ReturnFileError(file.recusa);
    if (file.size > maxReturnFileBytes || file.bytes.size() > maxReturnFileBytes)
        throw ReturnFileError(Tr::tr("O arquivo tem %1 MB; um arquivo de retorno tem no máximo %2 MB.")
                                  .arg((qMax(file.size, qint64(file.bytes.size())) + (1 << 20) - 1) >> 20)
                                  .arg(maxReturnFileBytes >> 20));
    return returnLines(file.bytes);
}

QStringList returnLines(const QByteArray &bytes)
{
    if (bytes.size() > maxReturnFileBytes)
        throw ReturnFileError(Tr::tr("O arquivo tem %1 MB; um arquivo de retorno tem no máximo %2 MB.")
                                  .arg((bytes.size() + (1 << 20) - 1) >> 20)
                                  .arg(maxReturnFileBytes >> 20));
    // A file holding only whitespace counts as empty.
    if (bytes.trimmed().isEmpty())
        throw ReturnFileError(Tr::tr("O arquivo está vazio."));
    if (bytes.contains('\0'))
        throw ReturnFileError(Tr::tr("O arquivo não é um arquivo de texto (contém bytes nulos)."));
    // Newline bytes are counted before decoding.
    if (bytes.count('\n') > maxReturnFileLines)
        throw ReturnFileError(Tr::tr("O arquivo tem mais de %1 linhas; um arquivo de retorno tem no máximo %1.")
                                  .arg(maxReturnFileLines));
    const QString text = formats::decodeWindows1252(bytes);
    QStringList lines;
    qsizetype from = 0;
    while (from < text.size()) {
        // "a\r\nb\n" gives "a" and "b": a trailing newline adds no empty line, while "a\n\nb"
        // gives "a", "" and "b". A '\r' is dropped only when it ends a line.
        qsizetype end = text.indexOf(u'\n', from);
        if (end < 0)
            end = text.size();
        qsizetype stop = end;
        if (stop > from && text[stop - 1] == u'\r')
            --stop;
        lines << text.mid(from, stop - from);
        from = end + 1;
    }
    return lines;
}

QStringView trimField(QStringView text)
{
    qsizetype b = 0, e = text.size();
    // Every character up to and including the space is trimmed, tabs and control characters among
    // them; a non-breaking space stays.
    while (b < e && text[b].unicode() <= u' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= u' ')
        --e;
    return text.mid(b, e - b);
}

QStringView fixedField(QStringView line, int start, int width)
{
    // Starts count from 1. For the line "AB  12", start 5 and width 4 give "12": the field is cut
    // at the line's end. A start past the end gives an empty view.
    const qsizetype from = start - 1;
    if (from >= line.size())
        return {};
    return trimField(line.mid(from, qMin<qsizetype>(width, line.size() - from)));
}

std::optional<double> parseDecimal(QStringView text)
{
    std::string s;
    s.reserve(size_t(text.size()));
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Accepted form: an optional sign, digits, an optional '.' with digits, and an optional
    // exponent. "12.5", ".5" and "5." pass; "1,5" and " 1" do not, because surrounding blanks are
    // not trimmed here. A '+' sign is dropped.
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            s += '-';
        ++i;
    }
    int digits = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        s += char(text[i].unicode());
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        s += '.';
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            s += char(text[i].unicode());
            ++i;
            ++digits;
        }
    }
    // At least one digit is needed, before or after the point.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        s += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            s += char(text[i++].unicode());
        int expDigits = 0;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            s += char(text[i].unicode());
            ++i;
            ++expDigits;
        }
        // "1e" with no exponent digits is rejected.
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    // from_chars reads the C locale's form only: no workstation setting reaches it.
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Out-of-range input such as "1e999" is rejected, as is any result that is not finite.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void throwFieldError(int line, const QString &field, QStringView text)
{
    // Empty text and non-numeric text get different messages; the shown text is cut to 40
    // characters.
    if (text.isEmpty())
        throw ReturnFileError(Tr::tr("Linha %1: o campo \"%2\" está vazio.").arg(line).arg(field));
    throw ReturnFileError(Tr::tr("Linha %1: o campo \"%2\" não é um número: \"%3\".")
                              .arg(line)
                              .arg(field, text.left(40).toString()));
}

double numberField(int line, const QString &field, QStringView text)
{
    const std::optional<double> value = parseDecimal(text);
    if (!value)
        throwFieldError(line, field, text);
    return *value;
}

QString numberText(double value)
{
    // Whole values below 1e15 are written with no decimal point, so 1234.0 gives "1234". Other
    // values take the shortest form that reads back the same, so 0.1 gives "0.1".
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace nuvra::planners
