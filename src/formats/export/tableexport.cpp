#include "formats/export/tableexport.h"

#include "formats/xls/xlsworkbook.h"

#include "frame/core/errors.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(FormatsTableExport)
};
} // namespace

namespace nuvra::formats {

namespace {

constexpr int kMaxTextLength = 32767;
constexpr int kMaxSheetNameLength = 31;
constexpr int kXlsxMaxRows = LXW_ROW_MAX;
constexpr int kXlsxMaxColumns = LXW_COL_MAX;

// Excel's column unit is the widest digit of the default font, 7 pixels for
// both Arial 10 (.xls) and Calibri 11 (.xlsx), plus 5 pixels of padding.
constexpr double kPixelsPerCharacter = 7.0;
constexpr int kPaddingPixels = 5;
// A column of 0 width would be hidden, yet the grid only hands over visible ones.
constexpr int kMinWidthPixels = 14;
constexpr double kMaxWidthCharacters = 255.0;

const QString kDateFormat = QStringLiteral("dd/mm/yyyy");
const QString kDateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");
const QString kGeneral;

const QDate kFirstExcelDate(1900, 1, 1);
const QDate kLastExcelDate(9999, 12, 31);
const QDate kSerialEpoch(1899, 12, 30);
const QDate kFirstDayAfterPhantomLeapDay(1900, 3, 1);

using frame::Failure;

QString cannotWrite(const QString &path)
{
    return Tr::tr("Não foi possível gravar a planilha \"%1\"").arg(QDir::toNativeSeparators(path));
}

// A limit of the format: the user's words, with the writer's own below.
Failure failure(const QString &path, const QString &cause, const QString &technical)
{
    return Failure(cannotWrite(path) + QStringLiteral(": ") + cause + u'.',
                   QStringLiteral("Could not export the list to \"%1\": %2").arg(path, technical));
}

enum class Cause { Unknown, DiskFull, NoPermission, FolderMissing, IsFolder };

// The error number of the failing call comes first; the state of the folder
// afterwards tells the rest, as Qt's texts vary with the language loaded.
Cause diagnose(const QString &file, int error, qint64 bytes)
{
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Cause::FolderMissing;
    if (info.isDir())
        return Cause::IsFolder;
    if (error == ENOSPC || error == EDQUOT)
        return Cause::DiskFull;
    if (error == EACCES || error == EPERM || error == EROFS)
        return Cause::NoPermission;
    const QByteArray native = QFile::encodeName(folder);
    struct statvfs fs {};
    if (statvfs(native.constData(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY)
            return Cause::NoPermission;
        if (bytes > 0 && qint64(fs.f_bavail) * qint64(fs.f_frsize) < bytes)
            return Cause::DiskFull;
    }
    if (access(native.constData(), W_OK) != 0)
        return Cause::NoPermission;
    return Cause::Unknown;
}

// A file that could not be written: the cause in the user's words, the
// system's text in the details. A scratch file names its folder, as that is
// not the one the user chose.
Failure writeFailure(const QString &path, const QString &file, const QString &technical, int error, qint64 bytes)
{
    const bool scratch = file != path;
    const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    QString cause;
    switch (diagnose(file, error, bytes)) {
    case Cause::DiskFull:
        cause = scratch ? Tr::tr("não há espaço em disco na pasta temporária \"%1\"").arg(folder)
                        : Tr::tr("não há espaço em disco");
        break;
    case Cause::NoPermission:
        cause = scratch ? Tr::tr("sem permissão de escrita na pasta temporária \"%1\"").arg(folder)
                        : Tr::tr("sem permissão de escrita na pasta");
        break;
    case Cause::FolderMissing:
        cause = scratch ? Tr::tr("a pasta temporária \"%1\" não existe").arg(folder)
                        : Tr::tr("a pasta não existe");
        break;
    case Cause::IsFolder:
        cause = Tr::tr("já existe uma pasta com esse nome");
        break;
    case Cause::Unknown:
        break;
    }
    QString details = QStringLiteral("Could not write \"%1\": %2").arg(file, technical);
    // Qt's text is at times only "Unknown error"; the system's says more.
    if (error != 0) {
        const QString system = QString::fromLocal8Bit(std::strerror(error));
        if (!technical.contains(system))
            details += QStringLiteral(" (%1)").arg(system);
    }
    return Failure(cannotWrite(path) + (cause.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + cause + u'.'),
                   details);
}

// The file the user chose, written through a temporary file beside it that
// replaces it only when complete, so a failed export keeps an earlier file.
// It opens first, so that a folder that cannot take it fails before the work.
class TargetFile {
public:
    explicit TargetFile(const QString &path) : m_path(path), m_file(path)
    {
        // Lets a file be replaced in a folder where no temporary file can be made.
        m_file.setDirectWriteFallback(true);
        errno = 0;
        if (!m_file.open(QIODevice::WriteOnly))
            fail();
    }

    void write(const char *data, qint64 size)
    {
        m_bytes += size;
        errno = 0;
        if (m_file.write(data, size) != size)
            fail();
    }

    void commit()
    {
        errno = 0;
        if (!m_file.commit())
            fail();
    }

private:
    [[noreturn]] void fail()
    {
        const int error = errno;
        const QString why = m_file.errorString();
        m_file.cancelWriting();
        throw writeFailure(m_path, m_path, why, error, m_bytes);
    }

    QString m_path;
    QSaveFile m_file;
    qint64 m_bytes = 0;
};

bool isDateFormat(const QString &format)
{
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && QStringView(u"dDyYhHnNsS").contains(c))
            return true;
    }
    return false;
}

// The grid's formats are Delphi's: "nn" is minutes there, and "##,##0" is
// written "#,##0" by Excel (same meaning, but that is the code Excel shows).
QString excelNumberFormat(const QString &display)
{
    if (display.isEmpty() || display.compare(u"General", Qt::CaseInsensitive) == 0)
        return {};
    const bool date = isDateFormat(display);
    QString out;
    out.reserve(display.size());
    bool quoted = false;
    for (qsizetype i = 0; i < display.size(); ++i) {
        const QChar c = display[i];
        if (c == u'"')
            quoted = !quoted;
        if (quoted || c == u'"') {
            out += c;
        } else if (date) {
            out += c == u'n' ? QChar(u'm') : c == u'N' ? QChar(u'M') : c;
        } else if (c == u'#' && (i == 0 || display[i - 1] == u';')) {
            qsizetype end = i;
            while (end < display.size() && display[end] == u'#')
                ++end;
            const bool grouped = end < display.size() && display[end] == u',';
            out += grouped ? QStringLiteral("#") : display.mid(i, end - i);
            i = end - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// Serial number of the 1900 date system, counting its fictitious 29 February 1900.
double serialDate(QDate date, int msecsOfDay)
{
    qint64 days = kSerialEpoch.daysTo(date);
    if (date < kFirstDayAfterPhantomLeapDay)
        --days;
    return double(days) + msecsOfDay / 86400000.0;
}

bool excelHoldsDate(QDate date)
{
    return date >= kFirstExcelDate && date <= kLastExcelDate;
}

// Text under its 31 characters, without the characters Excel forbids in a
// sheet name, so that a window title can be passed as it is.
QString sheetBaseName(const QString &requested)
{
    QString name = requested;
    for (QChar &c : name) {
        if (QStringView(u"[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Plan1");
    return name;
}

QString truncatedName(const QString &name, qsizetype length)
{
    if (name.size() <= length)
        return name;
    if (length > 0 && name[length - 1].isHighSurrogate())
        --length;
    return name.left(length);
}

struct SheetPart {
    QString name;
    int firstRecord;
    int recordCount;
};

// A sheet holds its header row and maxRows - 1 records; a longer list goes
// on in further sheets, "<name> (2)", "<name> (3)", ..., each with the
// header row again, so that every record is exported.
std::vector<SheetPart> sheetParts(const QString &sheetName, int records, int maxRows)
{
    const int perSheet = maxRows - 1;
    const int count = std::max(1, (records + perSheet - 1) / perSheet);
    const QString base = sheetBaseName(sheetName);
    std::vector<SheetPart> parts;
    parts.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString suffix = i == 0 ? QString() : QStringLiteral(" (%1)").arg(i + 1);
        const int first = i * perSheet;
        parts.push_back({truncatedName(base, kMaxSheetNameLength - suffix.size()) + suffix, first,
                         std::min(perSheet, records - first)});
    }
    return parts;
}

double widthInCharacters(int pixels)
{
    return std::min(std::max(pixels, kMinWidthPixels) / kPixelsPerCharacter, kMaxWidthCharacters);
}

// Which number format a cell takes: its column's, or a date format of its
// own when the column's format would not show a date as one.
enum class Style : quint8 { General, Column, Date, DateTime };

struct Cell {
    enum class Kind : quint8 { Empty, Number, Text } kind = Kind::Empty;
    Style style = Style::General;
    double number = 0.0;
    QString text;
};

// The list as both writers see it: columns with Excel formats, and cells
// sorted into what a spreadsheet cell can hold.
class ListReader {
public:
    ListReader(const QString &path, const ExportSource &source, int maxColumns)
        : m_path(path)
        , m_source(source)
        , m_columns(source.columns())
        , m_rowCount(std::max(0, source.rowCount()))
    {
        if (m_columns.size() > maxColumns)
            throw failure(path,
                          Tr::tr("a lista tem %1 colunas e uma planilha comporta %2")
                              .arg(m_columns.size())
                              .arg(maxColumns),
                          QStringLiteral("the list has %1 columns, a sheet holds %2").arg(m_columns.size()).arg(maxColumns));
        for (const ExportColumn &column : m_columns) {
            m_formats << excelNumberFormat(column.displayFormat);
            m_dateColumns.push_back(isDateFormat(m_formats.constLast()));
        }
    }

    const QList<ExportColumn> &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return m_rowCount; }
    const QString &columnFormat(int column) const { return m_formats[column]; }

    const QString &format(int column, Style style) const
    {
        switch (style) {
        case Style::Column:
            return m_formats[column];
        case Style::Date:
            return kDateFormat;
        case Style::DateTime:
            return kDateTimeFormat;
        case Style::General:
            break;
        }
        return kGeneral;
    }

    // Fills a Cell kept by the caller so that its text buffer is reused.
    void read(int row, int column, Cell &cell) const
    {
        const QVariant value = m_source.value(row, column);
        cell.kind = Cell::Kind::Empty;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return;
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            cell.number = value.toDouble();
            // Excel has no NaN or infinity: nothing is the closest it holds.
            if (std::isfinite(cell.number)) {
                cell.kind = Cell::Kind::Number;
                cell.style = Style::Column;
            }
            return;
        case QMetaType::QDate:
            return readDate(value.toDate(), 0, false, column, cell);
        case QMetaType::QDateTime: {
            // As the grid shows it: no time-zone conversion.
            const QDateTime dateTime = value.toDateTime();
            if (dateTime.isValid())
                readDate(dateTime.date(), dateTime.time().msecsSinceStartOfDay(), true, column, cell);
            return;
        }
        case QMetaType::QString:
            cell.text = value.toString();
            break;
        default:
            if (value.isNull())
                return;
            cell.text = value.toString();
            break;
        }
        if (cell.text.isEmpty())
            return;
        if (cell.text.size() > kMaxTextLength)
            throw failure(m_path,
                          Tr::tr("a linha %1, coluna \"%2\", tem um texto de %3 caracteres e uma célula "
                                         "comporta %4")
                              .arg(row + 1)
                              .arg(m_columns[column].caption)
                              .arg(cell.text.size())
                              .arg(kMaxTextLength),
                          QStringLiteral("row %1, column \"%2\" has a text of %3 characters, longer than the %4 a "
                                         "cell holds")
                              .arg(row + 1)
                              .arg(m_columns[column].caption)
                              .arg(cell.text.size())
                              .arg(kMaxTextLength));
        cell.kind = Cell::Kind::Text;
        cell.style = Style::General;
    }

private:
    void readDate(QDate date, int msecs, bool hasTime, int column, Cell &cell) const
    {
        if (!date.isValid())
            return;
        if (!excelHoldsDate(date)) {
            // Excel refuses such a date as a number; keep what the user saw.
            cell.kind = Cell::Kind::Text;
            cell.style = Style::General;
            cell.text = hasTime ? QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs))
                                      .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                : date.toString(QStringLiteral("dd/MM/yyyy"));
            return;
        }
        cell.kind = Cell::Kind::Number;
        cell.number = serialDate(date, msecs);
        if (m_dateColumns[size_t(column)])
            cell.style = Style::Column;
        else
            cell.style = hasTime && msecs != 0 ? Style::DateTime : Style::Date;
    }

    QString m_path;
    const ExportSource &m_source;
    QList<ExportColumn> m_columns;
    int m_rowCount;
    QStringList m_formats;
    std::vector<bool> m_dateColumns;
};

// Closing is also what releases the temporary files of constant-memory
// worksheets, which lxw_workbook_free() leaves open. A workbook given up
// half-way is closed into the scratch file, which is then thrown away.
struct WorkbookClose {
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};

// UTF-8 for libxlsxwriter, in one buffer reused for every text.
class Utf8Buffer {
public:
    const char *operator()(QStringView text)
    {
        const size_t needed = size_t(m_encoder.requiredSpace(text.size())) + 1;
        if (m_buffer.size() < needed)
            m_buffer.resize(std::max(needed, m_buffer.size() * 2));
        *m_encoder.appendToBuffer(m_buffer.data(), text) = '\0';
        return m_buffer.data();
    }

private:
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    std::vector<char> m_buffer = std::vector<char>(256);
};

class XlsxWriter {
public:
    XlsxWriter(const QString &path, const QString &scratchFile) : m_path(path), m_scratch(scratchFile)
    {
        const QByteArray name = QFile::encodeName(scratchFile);
        m_tmpdir = QFile::encodeName(QFileInfo(scratchFile).absolutePath());
        // Rows go out in order, so each one can be flushed as soon as it is done.
        // Its row files go beside the scratch file, so one folder answers for both.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        errno = 0;
        m_book.reset(workbook_new_opt(name.constData(), &options));
        if (!m_book)
            throw writeFailure(m_path, m_scratch, QStringLiteral("libxlsxwriter could not start a workbook"), errno, 0);
    }

    void check(lxw_error error) const
    {
        if (error == LXW_NO_ERROR)
            return;
        const int systemError = errno;
        const QString why = QString::fromUtf8(lxw_strerror(error));
        if (error == LXW_ERROR_MEMORY_MALLOC_FAILED || error == LXW_ERROR_CREATING_XLSX_FILE
            || error == LXW_ERROR_CREATING_TMPFILE || error == LXW_ERROR_READING_TMPFILE
            || (error >= LXW_ERROR_ZIP_FILE_OPERATION && error <= LXW_ERROR_ZIP_CLOSE))
            throw writeFailure(m_path, m_scratch, why, systemError, 0);
        throw Failure(cannotWrite(m_path) + u'.', QStringLiteral("Could not export the list to \"%1\": %2").arg(m_path, why));
    }

    lxw_format *addFormat(const QString &numberFormat, bool bold = false)
    {
        lxw_format *format = workbook_add_format(m_book.get());
        if (!format)
            check(LXW_ERROR_MEMORY_MALLOC_FAILED);
        if (!numberFormat.isEmpty())
            format_set_num_format(format, m_utf8(numberFormat));
        if (bold)
            format_set_bold(format);
        return format;
    }

    lxw_worksheet *addSheet(const QString &name)
    {
        const char *utf8 = m_utf8(name);
        check(workbook_validate_sheet_name(m_book.get(), utf8));
        lxw_worksheet *sheet = workbook_add_worksheet(m_book.get(), utf8);
        if (!sheet)
            check(LXW_ERROR_CREATING_TMPFILE); // its row file could not be made
        return sheet;
    }

    void writeText(lxw_worksheet *sheet, int row, int col, const QString &text, lxw_format *format)
    {
        check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), m_utf8(text), format));
    }

    void close()
    {
        // workbook_close() frees the workbook whatever it returns.
        errno = 0;
        check(workbook_close(m_book.release()));
    }

private:
    QString m_path;
    QString m_scratch;
    QByteArray m_tmpdir;
    std::unique_ptr<lxw_workbook, WorkbookClose> m_book;
    Utf8Buffer m_utf8;
};

void copyInto(const QString &from, TargetFile &to, const QString &path)
{
    QFile in(from);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        throw writeFailure(path, from, in.errorString(), errno, 0);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    qint64 n;
    while ((n = in.read(chunk.data(), chunk.size())) > 0)
        to.write(chunk.constData(), n);
    if (n < 0)
        throw writeFailure(path, from, in.errorString(), errno, 0);
}

} // namespace

void writeXls(const QString &path, const QString &sheetName, const ExportSource &source)
{
    const ListReader list(path, source, XlsWorkbook::kMaxColumns);
    TargetFile target(path);
    XlsWorkbook book;
    QByteArray bytes;
    try {
        Cell cell;
        for (const SheetPart &part : sheetParts(sheetName, list.rowCount(), XlsWorkbook::kMaxRows)) {
            const int sheet = book.addSheet(part.name);
            for (int c = 0; c < list.columnCount(); ++c) {
                book.setColumnWidth(sheet, c, widthInCharacters(list.columns()[c].widthPixels));
                if (!list.columns()[c].caption.isEmpty())
                    book.setText(sheet, 0, c, list.columns()[c].caption);
            }
            book.setHeaderRow(sheet, 0);
            for (int r = 0; r < part.recordCount; ++r) {
                for (int c = 0; c < list.columnCount(); ++c) {
                    list.read(part.firstRecord + r, c, cell);
                    if (cell.kind == Cell::Kind::Number)
                        book.setNumber(sheet, r + 1, c, cell.number, list.format(c, cell.style));
                    else if (cell.kind == Cell::Kind::Text)
                        book.setText(sheet, r + 1, c, cell.text);
                }
            }
        }
        bytes = book.toBytes();
    } catch (const std::logic_error &e) {
        throw Failure(cannotWrite(path) + u'.',
                      QStringLiteral("Could not export the list to \"%1\": %2").arg(path, QString::fromUtf8(e.what())));
    }
    target.write(bytes.constData(), bytes.size());
    target.commit();
}

void writeXlsx(const QString &path, const QString &sheetName, const ExportSource &source)
{
    const ListReader list(path, source, kXlsxMaxColumns);

    // libxlsxwriter opens the path itself and leaves half a file there when
    // it fails; it writes aside instead.
    TargetFile target(path);
    QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/nuvra-export-XXXXXX.xlsx"));
    errno = 0;
    if (!scratch.open())
        throw writeFailure(path, scratch.fileTemplate(), scratch.errorString(), errno, 0);
    scratch.close(); // only its name is needed, and it stays until scratch goes

    {
        XlsxWriter book(path, scratch.fileName());
        lxw_format *header = book.addFormat({}, true);
        lxw_format *date = book.addFormat(kDateFormat);
        lxw_format *dateTime = book.addFormat(kDateTimeFormat);
        std::vector<lxw_format *> columnFormats;
        for (int c = 0; c < list.columnCount(); ++c) {
            const QString &code = list.columnFormat(c);
            columnFormats.push_back(code.isEmpty() ? nullptr : book.addFormat(code));
        }
        const auto formatOf = [&](int c, Style style) -> lxw_format * {
            switch (style) {
            case Style::Column:
                return columnFormats[size_t(c)];
            case Style::Date:
                return date;
            case Style::DateTime:
                return dateTime;
            case Style::General:
                break;
            }
            return nullptr;
        };

        Cell cell;
        for (const SheetPart &part : sheetParts(sheetName, list.rowCount(), kXlsxMaxRows)) {
            lxw_worksheet *sheet = book.addSheet(part.name);
            for (int c = 0; c < list.columnCount(); ++c) {
                // libxlsxwriter adds the padding to the width it is given.
                const double width = widthInCharacters(list.columns()[c].widthPixels) - kPaddingPixels / kPixelsPerCharacter;
                book.check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr));
                if (!list.columns()[c].caption.isEmpty())
                    book.writeText(sheet, 0, c, list.columns()[c].caption, header);
            }
            for (int r = 0; r < part.recordCount; ++r) {
                for (int c = 0; c < list.columnCount(); ++c) {
                    list.read(part.firstRecord + r, c, cell);
                    if (cell.kind == Cell::Kind::Number)
                        book.check(worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), cell.number,
                                                          formatOf(c, cell.style)));
                    else if (cell.kind == Cell::Kind::Text)
                        book.writeText(sheet, r + 1, c, cell.text, nullptr);
                }
            }
        }
        book.close();
    }

    copyInto(scratch.fileName(), target, path);
    target.commit();
}

} // namespace nuvra::formats
