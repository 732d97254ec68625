#include "formats/xls/xlsworkbook.h"

#include "formats/xls/compoundfile.h"

#include <QBuffer>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

namespace nuvra::formats {

namespace {

// BIFF8 record identifiers.
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kCodepage = 0x0042;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kDate1904 = 0x0022;
constexpr quint16 kFont = 0x0031;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kStyle = 0x0293;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kExtSst = 0x00FF;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kColInfo = 0x007D;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kWindow2 = 0x023E;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kBlank = 0x0201;

constexpr qsizetype kMaxRecordData = 8224;
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kGlobalsSubstream = 0x0005;
constexpr quint16 kWorksheetSubstream = 0x0010;
constexpr quint16 kUtf16Codepage = 1200;

constexpr int kStyleXfCount = 15;
constexpr quint16 kDefaultCellXf = 15;
constexpr quint16 kFirstCustomFormatId = 164;
// FONT records are numbered 0, 1, 2, 3, 5, ...: index 4 does not exist.
constexpr quint16 kBoldFont = 5;
constexpr quint16 kFontHeightTwips = 200; // 10 pt

// Excel rejects cells holding a date before 1900-01-01 or after 9999-12-31.
const QDate kFirstDate(1900, 1, 1);
const QDate kLastDate(9999, 12, 31);
// Serial 60 is the fictitious 1900-02-29; later serials count from 1899-12-30.
const QDate kSerialEpoch(1899, 12, 30);
const QDate kFirstDayAfterPhantomLeapDay(1900, 3, 1);

std::string utf8(const QString &s) { return s.toStdString(); }

bool isLatin1(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// Appends records to the Workbook stream. The stream is built from offset 0,
// so a position in the buffer is also the stream position that BOUNDSHEET
// and EXTSST need.
class Writer {
public:
    explicit Writer(QByteArray &out) : m_out(out) {}

    qsizetype pos() const { return m_out.size(); }
    qsizetype recordStart() const { return m_recordStart; }
    qsizetype room() const { return kMaxRecordData - (pos() - m_recordStart - 4); }

    char *grow(qsizetype n)
    {
        const qsizetype at = m_out.size();
        m_out.resize(at + n);
        return m_out.data() + at;
    }
    void u8(quint8 v) { m_out.append(char(v)); }
    void u16(quint16 v) { qToLittleEndian(v, grow(2)); }
    void u32(quint32 v) { qToLittleEndian(v, grow(4)); }
    void patch16(qsizetype at, quint16 v) { qToLittleEndian(v, m_out.data() + at); }
    void patch32(qsizetype at, quint32 v) { qToLittleEndian(v, m_out.data() + at); }

    void begin(quint16 id)
    {
        m_recordStart = pos();
        u16(id);
        u16(0);
    }
    void end()
    {
        const qsizetype length = pos() - m_recordStart - 4;
        Q_ASSERT(length <= kMaxRecordData);
        patch16(m_recordStart + 2, quint16(length));
    }
    void record(quint16 id, std::initializer_list<quint16> values)
    {
        begin(id);
        for (quint16 v : values)
            u16(v);
        end();
    }

    void chars(QStringView s, bool wide)
    {
        if (wide) {
            qToLittleEndian<quint16>(s.utf16(), s.size(), grow(2 * s.size()));
        } else {
            char *p = grow(s.size());
            for (QChar c : s)
                *p++ = char(c.unicode());
        }
    }
    // 8-bit length, option flags, characters.
    void shortString(const QString &s)
    {
        const bool wide = !isLatin1(s);
        u8(quint8(s.size()));
        u8(wide ? 1 : 0);
        chars(s, wide);
    }
    // 16-bit length, option flags, characters.
    void string(const QString &s)
    {
        const bool wide = !isLatin1(s);
        u16(quint16(s.size()));
        u8(wide ? 1 : 0);
        chars(s, wide);
    }

private:
    QByteArray &m_out;
    qsizetype m_recordStart = 0;
};

void writeFont(Writer &w, bool bold)
{
    w.begin(kFont);
    w.u16(kFontHeightTwips);
    w.u16(0);      // not italic, struck out, outlined or shadowed
    w.u16(0x7FFF); // automatic colour
    w.u16(bold ? 700 : 400);
    w.u16(0);      // no super- or subscript
    w.u8(0);       // no underline
    w.u8(0);       // font family
    w.u8(0);       // character set
    w.u8(0);
    w.shortString(QStringLiteral("Arial"));
    w.end();
}

void writeXf(Writer &w, quint16 font, quint16 format, bool style, quint8 attributes)
{
    w.begin(kXf);
    w.u16(font);
    w.u16(format);
    // Locked; a style XF has no parent (0xFFF), a cell XF inherits style 0.
    w.u16(style ? 0xFFF5 : 0x0001);
    w.u8(0x20); // general horizontal, bottom vertical alignment
    w.u8(0);    // no rotation
    // For a style XF a set bit hides an attribute group; for a cell XF it
    // says the group differs from the parent style.
    w.u16(quint16(attributes << 8));
    w.u32(0);   // no borders
    w.u32(0);
    w.u16(0x20C0); // pattern colours: system foreground and background
    w.end();
}

constexpr quint8 kXfFormatDiffers = 0x04;
constexpr quint8 kXfFontDiffers = 0x08;
constexpr quint8 kStyleXfKeepsOnlyFont = 0xF4;

// Every string starts in the record that holds its 3-byte header and at
// least one character; the characters may then run on into CONTINUE
// records, each of which repeats the option flags. EXTSST indexes the
// start of every perBucket-th string.
void writeSst(Writer &w, const QList<QString> &strings, quint32 references)
{
    const quint32 unique = quint32(strings.size());
    const quint32 perBucket = std::max<quint32>(unique / 128 + 1, 8);
    std::vector<std::pair<quint32, quint16>> buckets;
    buckets.reserve(unique / perBucket + 1);

    w.begin(kSst);
    w.u32(references);
    w.u32(unique);
    for (quint32 i = 0; i < unique; ++i) {
        const QString &s = strings.at(i);
        const bool wide = !isLatin1(s);
        const qsizetype charSize = wide ? 2 : 1;
        if (w.room() < 3 + (s.isEmpty() ? 0 : charSize)) {
            w.end();
            w.begin(kContinue);
        }
        if (i % perBucket == 0)
            buckets.emplace_back(quint32(w.pos()), quint16(w.pos() - w.recordStart()));
        w.u16(quint16(s.size()));
        w.u8(wide ? 1 : 0);
        qsizetype done = 0;
        while (done < s.size()) {
            const qsizetype fit = w.room() / charSize;
            if (fit == 0) {
                w.end();
                w.begin(kContinue);
                w.u8(wide ? 1 : 0);
                continue;
            }
            const qsizetype n = std::min(fit, s.size() - done);
            w.chars(QStringView(s).mid(done, n), wide);
            done += n;
        }
    }
    w.end();

    w.begin(kExtSst);
    w.u16(quint16(perBucket));
    for (const auto &[streamPos, offsetInRecord] : buckets) {
        w.u32(streamPos);
        w.u16(offsetInRecord);
        w.u16(0);
    }
    w.end();
}

qsizetype sstSizeBound(const QList<QString> &strings)
{
    qsizetype bytes = 8;
    for (const QString &s : strings)
        bytes += 3 + s.size() * (isLatin1(s) ? 1 : 2);
    // A CONTINUE header and a repeated flag byte per record, plus EXTSST.
    return bytes + (bytes / (kMaxRecordData - 8) + 1) * 5 + 1100;
}

double serialFrom(QDate date, int msecsSinceMidnight)
{
    if (!date.isValid() || date < kFirstDate || date > kLastDate)
        throw std::invalid_argument("XlsWorkbook: date " + utf8(date.toString(Qt::ISODate))
                                    + " is outside the dates Excel shows (1900-01-01 to 9999-12-31)");
    qint64 days = kSerialEpoch.daysTo(date);
    if (date < kFirstDayAfterPhantomLeapDay)
        --days;
    return double(days) + msecsSinceMidnight / 86400000.0;
}

} // namespace

int XlsWorkbook::addSheet(const QString &name)
{
    const auto reject = [&name](const std::string &why) {
        throw std::invalid_argument("XlsWorkbook: sheet name \"" + utf8(name) + "\" " + why);
    };
    if (name.isEmpty())
        throw std::invalid_argument("XlsWorkbook: a sheet name cannot be empty");
    if (name.size() > kMaxSheetNameLength)
        reject("has " + std::to_string(name.size()) + " characters; Excel allows at most 31");
    for (QChar c : name) {
        if (QStringView(u"[]:*?/\\").contains(c))
            reject(std::string("contains '") + char(c.unicode()) + "', which Excel does not allow");
    }
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        reject("starts or ends with an apostrophe, which Excel does not allow");
    if (name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        reject("is reserved by Excel");
    for (const Sheet &s : m_sheets) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            reject("is already used (Excel ignores case in sheet names)");
    }
    Sheet sheet;
    sheet.name = name;
    m_sheets.push_back(std::move(sheet));
    return int(m_sheets.size()) - 1;
}

QString XlsWorkbook::sheetName(int sheet) const
{
    if (sheet < 0 || sheet >= sheetCount())
        throw std::out_of_range("XlsWorkbook: there is no sheet " + std::to_string(sheet));
    return m_sheets[size_t(sheet)].name;
}

XlsWorkbook::Sheet &XlsWorkbook::cellSheet(int sheet, int row, int col)
{
    if (sheet < 0 || sheet >= sheetCount())
        throw std::out_of_range("XlsWorkbook: there is no sheet " + std::to_string(sheet));
    if (row < 0 || row >= kMaxRows)
        throw std::out_of_range("XlsWorkbook: row " + std::to_string(row)
                                + " is outside an Excel 97-2003 sheet, which holds rows 0 to 65535 (65536 rows)");
    if (col < 0 || col >= kMaxColumns)
        throw std::out_of_range("XlsWorkbook: column " + std::to_string(col)
                                + " is outside an Excel 97-2003 sheet, which holds columns 0 to 255");
    return m_sheets[size_t(sheet)];
}

void XlsWorkbook::setColumnWidth(int sheet, int col, double widthInCharacters)
{
    Sheet &s = cellSheet(sheet, 0, col);
    if (!(widthInCharacters >= 0.0 && widthInCharacters <= kMaxColumnWidth))
        throw std::invalid_argument("XlsWorkbook: column width " + std::to_string(widthInCharacters)
                                    + " is outside 0 to 255 characters");
    s.columnWidths[col] = quint16(std::lround(widthInCharacters * 256.0));
}

void XlsWorkbook::setText(int sheet, int row, int col, const QString &text)
{
    Sheet &s = cellSheet(sheet, row, col);
    if (text.isEmpty()) {
        putCell(s, row, col, CellKind::Blank, 0, 0.0, 0);
        return;
    }
    if (text.size() > kMaxTextLength)
        throw std::invalid_argument("XlsWorkbook: text of " + std::to_string(text.size())
                                    + " characters is longer than the 32767 an Excel cell holds");
    putCell(s, row, col, CellKind::Text, 0, 0.0, internString(text));
}

void XlsWorkbook::setNumber(int sheet, int row, int col, double value, const QString &numberFormat)
{
    Sheet &s = cellSheet(sheet, row, col);
    if (!std::isfinite(value))
        throw std::invalid_argument("XlsWorkbook: a cell cannot hold an infinite or NaN number");
    putCell(s, row, col, CellKind::Number, formatSlot(numberFormat), value, 0);
}

void XlsWorkbook::setDate(int sheet, int row, int col, const QDateTime &dateTime, const QString &numberFormat)
{
    Sheet &s = cellSheet(sheet, row, col);
    const quint16 slot = formatSlot(numberFormat);
    if (!dateTime.isValid())
        putCell(s, row, col, CellKind::Blank, slot, 0.0, 0);
    else
        putCell(s, row, col, CellKind::Number, slot, serialDate(dateTime), 0);
}

void XlsWorkbook::setDate(int sheet, int row, int col, QDate date, const QString &numberFormat)
{
    Sheet &s = cellSheet(sheet, row, col);
    const quint16 slot = formatSlot(numberFormat);
    // Not through QDateTime: local midnight may not exist on a daylight-saving day.
    if (!date.isValid())
        putCell(s, row, col, CellKind::Blank, slot, 0.0, 0);
    else
        putCell(s, row, col, CellKind::Number, slot, serialFrom(date, 0), 0);
}

void XlsWorkbook::setBlank(int sheet, int row, int col, const QString &numberFormat)
{
    Sheet &s = cellSheet(sheet, row, col);
    putCell(s, row, col, CellKind::Blank, formatSlot(numberFormat), 0.0, 0);
}

void XlsWorkbook::setHeaderRow(int sheet, int row)
{
    cellSheet(sheet, row, 0).headerRows.insert(row);
}

double XlsWorkbook::serialDate(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        throw std::invalid_argument("XlsWorkbook: invalid date and time");
    return serialFrom(dateTime.date(), dateTime.time().msecsSinceStartOfDay());
}

void XlsWorkbook::putCell(Sheet &sheet, int row, int col, CellKind kind, quint16 formatSlot, double number,
                          quint32 stringIndex)
{
    Cell cell{};
    cell.key = quint32(row) * kMaxColumns + quint32(col);
    cell.formatSlot = formatSlot;
    cell.kind = kind;
    if (kind == CellKind::Text)
        cell.stringIndex = stringIndex;
    else
        cell.number = number;

    // Rows written top to bottom, left to right stay sorted for free.
    if (!sheet.cells.empty()) {
        Cell &last = sheet.cells.back();
        if (last.key == cell.key) {
            last = cell;
            return;
        }
        if (last.key > cell.key)
            sheet.ordered = false;
    }
    sheet.cells.push_back(cell);
}

quint16 XlsWorkbook::formatSlot(const QString &numberFormat)
{
    if (numberFormat.isEmpty() || numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return 0;
    const auto it = m_formatSlots.constFind(numberFormat);
    if (it != m_formatSlots.constEnd())
        return it.value();
    if (numberFormat.size() > kMaxNumberFormatLength)
        throw std::invalid_argument("XlsWorkbook: number format \"" + utf8(numberFormat)
                                    + "\" is longer than 255 characters");
    if (m_formats.size() >= kMaxNumberFormats)
        throw std::invalid_argument("XlsWorkbook: more than 200 different number formats");
    m_formats.append(numberFormat);
    const auto slot = quint16(m_formats.size());
    m_formatSlots.insert(numberFormat, slot);
    return slot;
}

quint32 XlsWorkbook::internString(const QString &text)
{
    const auto it = m_stringIndex.constFind(text);
    if (it != m_stringIndex.constEnd())
        return it.value();
    const auto index = quint32(m_strings.size());
    m_strings.append(text);
    m_stringIndex.insert(text, index);
    return index;
}

void XlsWorkbook::normalize(const Sheet &sheet)
{
    if (sheet.ordered)
        return;
    auto &cells = sheet.cells;
    std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) { return a.key < b.key; });
    // Of cells set more than once, the one set last wins.
    size_t kept = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (kept > 0 && cells[kept - 1].key == cells[i].key)
            cells[kept - 1] = cells[i];
        else
            cells[kept++] = cells[i];
    }
    cells.resize(kept);
    sheet.ordered = true;
}

QByteArray XlsWorkbook::buildStream() const
{
    if (m_sheets.empty())
        throw std::logic_error("XlsWorkbook: a workbook needs at least one sheet");

    quint32 references = 0;
    qsizetype size = 4096 + sstSizeBound(m_strings) + 300 * qsizetype(m_formats.size());
    for (const Sheet &sheet : m_sheets) {
        normalize(sheet);
        size += 512 + 4 * sheet.name.size() + 16 * qsizetype(sheet.columnWidths.size());
        for (const Cell &cell : sheet.cells) {
            if (cell.kind == CellKind::Text)
                ++references;
        }
        size += 18 * qsizetype(sheet.cells.size());
    }

    QByteArray out;
    out.reserve(size);
    std::vector<qsizetype> offsetFields;
    writeGlobals(out, offsetFields, references);
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (out.size() > CompoundFile::kMaximumStreamSize)
            break; // CompoundFile refuses it with a clear message
        qToLittleEndian(quint32(out.size()), out.data() + offsetFields[i]);
        writeSheet(out, m_sheets[i], i == 0);
    }
    return out;
}

void XlsWorkbook::writeGlobals(QByteArray &out, std::vector<qsizetype> &sheetOffsetFields,
                               quint32 sstReferences) const
{
    Writer w(out);
    // BIFF8, built by Excel 97; lowest BIFF version that reads it: 8 (6).
    w.begin(kBof);
    w.u16(kBiff8);
    w.u16(kGlobalsSubstream);
    w.u16(0x0DBB);
    w.u16(0x07CC);
    w.u32(0);
    w.u32(0x00000006);
    w.end();
    w.record(kCodepage, {kUtf16Codepage});
    // Window position and size (twips), scroll bars and tabs shown, first tab active.
    w.record(kWindow1, {0x0078, 0x0078, 0x3B58, 0x22C8, 0x0038, 0, 0, 1, 0x0258});
    w.record(kDate1904, {0}); // 1900 date system

    for (int i = 0; i < 4; ++i)
        writeFont(w, false);
    writeFont(w, true); // index 5

    for (qsizetype i = 0; i < m_formats.size(); ++i) {
        w.begin(kFormat);
        w.u16(quint16(kFirstCustomFormatId + i));
        w.string(m_formats.at(i));
        w.end();
    }

    // The 15 style XFs Excel expects: Normal, then the outline-level styles
    // whose fonts Excel takes from FONT records 1 and 2.
    writeXf(w, 0, 0, true, 0);
    static constexpr quint16 styleFonts[] = {1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (quint16 font : styleFonts)
        writeXf(w, font, 0, true, kStyleXfKeepsOnlyFont);
    static_assert(std::size(styleFonts) + 1 == kStyleXfCount);
    // Cell XF 15 + 2 * slot + bold, for each number format (slot 0: General).
    for (qsizetype slot = 0; slot <= m_formats.size(); ++slot) {
        const auto format = quint16(slot == 0 ? 0 : kFirstCustomFormatId + slot - 1);
        for (bool bold : {false, true}) {
            quint8 attributes = (slot ? kXfFormatDiffers : 0) | (bold ? kXfFontDiffers : 0);
            writeXf(w, bold ? kBoldFont : 0, format, false, attributes);
        }
    }

    w.record(kStyle, {0x8000, 0xFF00}); // built-in Normal style on XF 0

    for (const Sheet &sheet : m_sheets) {
        w.begin(kBoundSheet);
        sheetOffsetFields.push_back(w.pos());
        w.u32(0);  // stream position of the sheet's BOF, filled in later
        w.u8(0);   // visible
        w.u8(0);   // worksheet
        w.shortString(sheet.name);
        w.end();
    }

    writeSst(w, m_strings, sstReferences);
    w.record(kEof, {});
}

void XlsWorkbook::writeSheet(QByteArray &out, const Sheet &sheet, bool first) const
{
    Writer w(out);
    w.begin(kBof);
    w.u16(kBiff8);
    w.u16(kWorksheetSubstream);
    w.u16(0x0DBB);
    w.u16(0x07CC);
    w.u32(0);
    w.u32(0x00000006);
    w.end();

    for (const auto &[col, width] : sheet.columnWidths) {
        w.begin(kColInfo);
        w.u16(quint16(col));
        w.u16(quint16(col));
        w.u16(width);
        w.u16(kDefaultCellXf);
        w.u16(width == 0 ? 0x0001 : 0); // a zero-width column is a hidden one
        w.u16(0);
        w.end();
    }

    // Filled in once the cells have shown which rows and columns they use.
    w.begin(kDimensions);
    const qsizetype dimensions = w.pos();
    w.grow(14);
    w.end();

    quint32 firstRow = 0, lastRow = 0;
    quint16 firstCol = kMaxColumns, lastCol = 0;
    int boldRow = -1;
    bool bold = false;
    for (const Cell &cell : sheet.cells) {
        const auto row = quint16(cell.key / kMaxColumns);
        const auto col = quint16(cell.key % kMaxColumns);
        if (row != boldRow) {
            boldRow = row;
            bold = sheet.headerRows.contains(row);
        }
        firstCol = std::min(firstCol, col);
        lastCol = std::max(lastCol, col);
        const auto xf = quint16(kDefaultCellXf + 2 * cell.formatSlot + (bold ? 1 : 0));

        char *p = nullptr;
        switch (cell.kind) {
        case CellKind::Number:
            p = w.grow(18);
            qToLittleEndian(kNumber, p);
            qToLittleEndian(quint16(14), p + 2);
            qToLittleEndian(std::bit_cast<quint64>(cell.number), p + 10);
            break;
        case CellKind::Text:
            p = w.grow(14);
            qToLittleEndian(kLabelSst, p);
            qToLittleEndian(quint16(10), p + 2);
            qToLittleEndian(cell.stringIndex, p + 10);
            break;
        case CellKind::Blank:
            p = w.grow(10);
            qToLittleEndian(kBlank, p);
            qToLittleEndian(quint16(6), p + 2);
            break;
        }
        qToLittleEndian(row, p + 4);
        qToLittleEndian(col, p + 6);
        qToLittleEndian(xf, p + 8);
    }
    if (!sheet.cells.empty()) {
        firstRow = sheet.cells.front().key / kMaxColumns;
        lastRow = sheet.cells.back().key / kMaxColumns + 1;
        lastCol += 1;
    } else {
        firstCol = 0;
    }
    w.patch32(dimensions, firstRow);
    w.patch32(dimensions + 4, lastRow);
    w.patch16(dimensions + 8, firstCol);
    w.patch16(dimensions + 10, lastCol);
    w.patch16(dimensions + 12, 0);

    // Grid, headings, zeros and outline symbols shown; the first sheet is
    // the selected and active one.
    w.record(kWindow2, {quint16(first ? 0x06B6 : 0x00B6), 0, 0, 0x0040, 0, 0, 0, 0, 0});
    w.record(kEof, {});
}

QByteArray XlsWorkbook::toBytes() const
{
    const QByteArray stream = buildStream();
    QByteArray file;
    file.reserve(CompoundFile::fileSize(stream.size()));
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    CompoundFile::write(buffer, QStringLiteral("Workbook"), stream);
    return file;
}

void XlsWorkbook::save(const QString &path) const
{
    const QByteArray stream = buildStream();
    const auto failure = [&path](const QString &why) {
        return std::runtime_error("Could not write the Excel workbook \"" + utf8(path) + "\": " + utf8(why));
    };
    CompoundFile::fileSize(stream.size()); // refuses an oversized stream before the file is touched
    QSaveFile file(path);
    // Lets a file be replaced in a folder where no temporary file can be made.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    try {
        CompoundFile::write(file, QStringLiteral("Workbook"), stream);
    } catch (const std::exception &e) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : QString::fromUtf8(e.what());
        file.cancelWriting();
        throw failure(why);
    }
    if (!file.commit())
        throw failure(file.errorString());
}

} // namespace nuvra::formats
