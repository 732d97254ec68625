/*
 * Builds an Excel 97-2003 (BIFF8) workbook in memory and wraps it in a compound file. Each setter
 * checks the position through cellSheet, then putCell appends a fixed-size Cell to that sheet's
 * vector. Text is interned into a hashed pool already encoded as SST strings, and each number
 * format gets a slot that selects a pair of cell XFs, one plain and one bold. buildStream sorts
 * and deduplicates each sheet, then writes the globals with placeholder BOUNDSHEET offsets. It
 * then writes each sheet, patching that sheet's offset as it begins. toBytes builds around a
 * reserved header sector in one buffer; save writes through QSaveFile.
 */
#include "formats/xls/xlsworkbook.h"

#include "formats/xls/compoundfile.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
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

// The most data bytes one BIFF8 record may carry; the SST spills past it into CONTINUE records.
constexpr qsizetype kMaxRecordData = 8224;
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kGlobalsSubstream = 0x0005;
constexpr quint16 kWorksheetSubstream = 0x0010;
constexpr quint16 kUtf16Codepage = 1200;

// Style XFs take indices 0 to 14, so cell XFs begin at 15; custom FORMAT records are numbered from
// 164.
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

// True when every unit fits in one byte, which selects the one-byte form of a string; otherwise
// the string is written as UTF-16LE.
bool isLatin1(QStringView s) { return QtPrivate::isLatin1(s); }

// Appends records to the buffer that holds the Workbook stream.
class Writer {
public:
    // Keeps a reference and reads the buffer's size on every call, so other code such as writeSst
    // may append to the same buffer between calls. A pointer from grow is good only until the
    // buffer next grows.
    explicit Writer(QByteArray &out) : m_out(out) {}

    qsizetype pos() const { return m_out.size(); }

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

    // The length is written as zero and patched by end(). Only one record start is kept, so
    // records cannot nest.
    void begin(quint16 id)
    {
        m_recordStart = pos();
        u16(id);
        u16(0);
    }
    void end()
    {
        // The data length excludes the 4-byte header, so an empty EOF record gives 0.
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

    // The one-byte form keeps only the low byte of each unit, so it is used only when isLatin1
    // found that every unit fits.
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
        // The length is cut to 8 bits; it carries sheet names, which addSheet limits, and the font
        // name.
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
// start of every perBucket-th string. The strings come already encoded,
// so they go in as whole runs of bytes.
void writeSst(QByteArray &out, qsizetype base, const QByteArray &pool, const std::vector<qsizetype> &starts,
              quint32 references)
{
    // perBucket is at least 8 and grows with the string count, so there are never more than 128
    // buckets. 1000 strings give 8 per bucket; 5000 give 40, and so 125 buckets.
    const auto unique = quint32(starts.size());
    const quint32 perBucket = std::max<quint32>(unique / 128 + 1, 8);
    std::vector<std::pair<quint32, quint16>> buckets;
    buckets.reserve(unique / perBucket + 1);

    // A record is closed with at most 4 bytes of room left, so each but the
    // last carries at least kMaxRecordData - 12 bytes of the pool; each
    // CONTINUE costs a header and perhaps a flag byte.
    const qsizetype continues = pool.size() / (kMaxRecordData - 12) + 1;
    const qsizetype begin = out.size();
    // Sized once to the bound above so the raw pointers below stay valid while writing, then cut
    // down to the bytes used at the end.
    out.resize(begin + 12 + pool.size() + 5 * continues);
    char *const data = out.data();
    char *p = data + begin;
    char *record = p;
    // open() writes the id and leaves the length for close(), which measures from the record
    // start.
    const auto open = [&](quint16 id) {
        record = p;
        qToLittleEndian(id, p);
        p += 4;
    };
    const auto close = [&] { qToLittleEndian(quint16(p - record - 4), record + 2); };
    const auto room = [&] { return kMaxRecordData - (p - record - 4); };

    open(kSst);
    // The SST opens with the total count of LABELSST cells, then the number of distinct strings.
    qToLittleEndian(references, p);
    qToLittleEndian(unique, p + 4);
    p += 8;
    const char *const strings = pool.constData();
    for (quint32 i = 0; i < unique; ++i) {
        const char *s = strings + starts[i];
        // A string's bytes run to the next string's start, less its 3-byte header.
        const qsizetype bytes = (i + 1 < unique ? starts[i + 1] : pool.size()) - starts[i] - 3;
        const char flags = s[2];
        const qsizetype charSize = flags ? 2 : 1;
        // The header and at least the first character must share a record, so a new CONTINUE opens
        // when less room is left. That CONTINUE gets no flag byte, since no characters have been
        // split yet.
        if (room() < 3 + (bytes ? charSize : 0)) {
            close();
            open(kContinue);
        }
        // Stores the string's offset from the stream start, where base skips any room kept for the
        // compound file header. It also stores the offset from its record start, record header
        // included.
        if (i % perBucket == 0)
            buckets.emplace_back(quint32(p - data - base), quint16(p - record));
        std::memcpy(p, s, 3);
        p += 3;
        s += 3;
        qsizetype done = 0;
        while (done < bytes) {
            // Room is rounded down to whole characters so a UTF-16 unit is never split. When none
            // fits, the new CONTINUE begins with the string's flag byte before its remaining
            // characters.
            const qsizetype fit = room() / charSize * charSize;
            if (fit == 0) {
                close();
                open(kContinue);
                *p++ = flags;
                continue;
            }
            const qsizetype n = std::min(fit, bytes - done);
            std::memcpy(p, s + done, size_t(n));
            p += n;
            done += n;
        }
    }
    close();
    Q_ASSERT(p <= data + out.size());
    out.resize(p - data);

    // EXTSST comes right after the SST; at most 128 buckets of 8 bytes keep it within one record.
    Writer w(out);
    w.begin(kExtSst);
    w.u16(quint16(perBucket));
    for (const auto &[streamPos, offsetInRecord] : buckets) {
        w.u32(streamPos);
        w.u16(offsetInRecord);
        w.u16(0);
    }
    w.end();
}

double serialFrom(QDate date, int msecsSinceMidnight)
{
    if (!date.isValid() || date < kFirstDate || date > kLastDate)
        throw std::invalid_argument("XlsWorkbook: date " + utf8(date.toString(Qt::ISODate))
                                    + " is outside the dates Excel shows (1900-01-01 to 9999-12-31)");
    // 1900-01-01 is 2 days from the epoch and becomes serial 1, and 1900-02-28 is 60 days and
    // becomes 59, while 1900-03-01 keeps 61.
    qint64 days = kSerialEpoch.daysTo(date);
    if (date < kFirstDayAfterPhantomLeapDay)
        --days;
    // Time of day is the fraction, so noon adds 0.5.
    return double(days) + msecsSinceMidnight / 86400000.0;
}

} // namespace

int XlsWorkbook::addSheet(const QString &name)
{
    // reject always throws, so a failed check never reaches the next one.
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
    // Names compare without case. The returned index is the sheet's position, which every other
    // call takes as its sheet argument.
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

// All three bounds are checked before a setter touches the sheet, so a call that throws here
// changes nothing. Callers that need only a sheet or a column pass 0 for the rest.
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
    // Stored in 1/256 of a character, so 12.5 gives 3200; setting a column again replaces its
    // width.
    s.columnWidths[col] = quint16(std::lround(widthInCharacters * 256.0));
}

void XlsWorkbook::setText(int sheet, int row, int col, const QString &text)
{
    Sheet &s = cellSheet(sheet, row, col);
    // An empty text becomes a General blank cell and adds nothing to the string pool.
    if (text.isEmpty()) {
        putCell(s, row, col, CellKind::Blank, 0, 0.0, 0);
        return;
    }
    if (text.size() > kMaxTextLength)
        throw std::invalid_argument("XlsWorkbook: text of " + std::to_string(text.size())
                                    + " characters is longer than the 32767 an Excel cell holds");
    // The length check comes before interning, so a refused text never enters the pool.
    putCell(s, row, col, CellKind::Text, 0, 0.0, internString(text));
}

void XlsWorkbook::setNumber(int sheet, int row, int col, double value, const QString &numberFormat)
{
    Sheet &s = cellSheet(sheet, row, col);
    if (!std::isfinite(value))
        throw std::invalid_argument("XlsWorkbook: a cell cannot hold an infinite or NaN number");
    // A refused format throws from formatSlot before the cell is added.
    putCell(s, row, col, CellKind::Number, formatSlot(numberFormat), value, 0);
}

void XlsWorkbook::setDate(int sheet, int row, int col, const QDateTime &dateTime, const QString &numberFormat)
{
    Sheet &s = cellSheet(sheet, row, col);
    const quint16 slot = formatSlot(numberFormat);
    // An invalid value still leaves a blank cell that carries the format slot.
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
    // The row is checked with column 0; writeSheet gives every cell of a header row the bold XF.
    cellSheet(sheet, row, 0).headerRows.insert(row);
}

void XlsWorkbook::reserveCells(int sheet, qsizetype cells)
{
    // A negative count reserves nothing.
    cellSheet(sheet, 0, 0).cells.reserve(size_t(std::max<qsizetype>(cells, 0)));
}

double XlsWorkbook::serialDate(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        throw std::invalid_argument("XlsWorkbook: invalid date and time");
    // The date and time are taken as the QDateTime holds them, with no zone conversion.
    return serialFrom(dateTime.date(), dateTime.time().msecsSinceStartOfDay());
}

void XlsWorkbook::putCell(Sheet &sheet, int row, int col, CellKind kind, quint16 formatSlot, double number,
                          quint32 stringIndex)
{
    Cell cell{};
    // Keys sort row by row, then by column, which is the order the cells are written in;
    // writeSheet splits them back with / and %.
    cell.key = quint32(row) * kMaxColumns + quint32(col);
    cell.formatSlot = formatSlot;
    cell.kind = kind;
    // Only the field the kind uses is set.
    if (kind == CellKind::Text)
        cell.stringIndex = stringIndex;
    else
        cell.number = number;

    // Rows written top to bottom, left to right stay sorted for free.
    if (!sheet.cells.empty()) {
        Cell &last = sheet.cells.back();
        // A cell set twice in a row is overwritten in place; an earlier duplicate stays for
        // normalize to resolve.
        if (last.key == cell.key) {
            last = cell;
            return;
        }
        // Any step backwards marks the sheet for sorting in buildStream.
        if (last.key > cell.key)
            sheet.ordered = false;
    }
    sheet.cells.push_back(cell);
}

quint16 XlsWorkbook::formatSlot(const QString &numberFormat)
{
    // Empty and "General" both mean slot 0, the built-in format, which needs no FORMAT record.
    if (numberFormat.isEmpty())
        return 0;
    // Caches the last format found so runs of cells with one format skip the hash; a newly added
    // format does not update it.
    if (numberFormat == m_lastFormat)
        return m_lastFormatSlot;
    if (numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return 0;
    const auto it = m_formatSlots.constFind(numberFormat);
    if (it != m_formatSlots.constEnd()) {
        m_lastFormat = numberFormat;
        m_lastFormatSlot = it.value();
        return it.value();
    }
    if (numberFormat.size() > kMaxNumberFormatLength)
        throw std::invalid_argument("XlsWorkbook: number format \"" + utf8(numberFormat)
                                    + "\" is longer than 255 characters");
    if (m_formats.size() >= kMaxNumberFormats)
        throw std::invalid_argument("XlsWorkbook: more than 200 different number formats");
    m_formats.append(numberFormat);
    // Slots start at 1 since 0 is General: slot 1 gets FORMAT id 164 and cell XFs 17 (plain) and
    // 18 (bold), as writeGlobals numbers them.
    const auto slot = quint16(m_formats.size());
    m_formatSlots.insert(numberFormat, slot);
    return slot;
}

bool XlsWorkbook::sameString(quint32 index, QStringView text) const
{
    const char *s = m_stringPool.constData() + m_stringStarts[index];
    // Lengths are compared first, using the stored 16-bit count. Equal texts always carry the same
    // flag, since internString sets it from the text.
    if (qFromLittleEndian<quint16>(s) != text.size())
        return false;
    const char *chars = s + 3;
    // A one-byte entry compares as Latin-1. A UTF-16 entry compares byte for byte on a
    // little-endian host and unit by unit on others.
    if (!s[2])
        return QLatin1StringView(chars, text.size()) == text;
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return std::memcmp(chars, text.utf16(), size_t(2 * text.size())) == 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (qFromLittleEndian<quint16>(chars + 2 * i) != text[i].unicode())
            return false;
    }
    return true;
}

void XlsWorkbook::growStringTable()
{
    // Open addressing with linear probing in a power-of-two table of 1024 slots at first, doubling
    // after, so hash & mask gives the home slot. Entries move by their stored hash without reading
    // the pool.
    std::vector<StringSlot> table(std::max<size_t>(1024, 2 * m_stringTable.size()), StringSlot{0, kNoString});
    const size_t mask = table.size() - 1;
    for (const StringSlot &slot : m_stringTable) {
        if (slot.index == kNoString)
            continue;
        size_t i = slot.hash & mask;
        while (table[i].index != kNoString)
            i = (i + 1) & mask;
        table[i] = slot;
    }
    m_stringTable = std::move(table);
}

// Each text is kept once, already as the SST writes it.
quint32 XlsWorkbook::internString(QStringView text)
{
    // Keeps the table at most half full, counting the text about to be added, so a probe always
    // ends at an empty slot.
    if (2 * (m_stringStarts.size() + 1) > m_stringTable.size())
        growStringTable();
    const size_t full = qHash(text);
    // The hash is folded to the 32 bits a slot stores.
    const auto hash = quint32(full ^ (quint64(full) >> 32));
    const size_t mask = m_stringTable.size() - 1;
    size_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        const StringSlot &slot = m_stringTable[i];
        if (slot.index == kNoString)
            break;
        // An equal hash is confirmed against the pooled bytes, since different texts can share
        // one.
        if (slot.hash == hash && sameString(slot.index, text))
            return slot.index;
    }

    // A new text goes into the pool as the SST writes it: 16-bit length, flag 1 for UTF-16 or 0
    // for one byte per unit, then the characters. "Ação" fits one byte per unit and takes 3 + 4
    // bytes.
    const auto index = quint32(m_stringStarts.size());
    const qsizetype start = m_stringPool.size();
    const bool wide = !isLatin1(text);
    const qsizetype n = text.size();
    m_stringPool.resize(start + 3 + (wide ? 2 * n : n));
    char *p = m_stringPool.data() + start;
    qToLittleEndian(quint16(n), p);
    p[2] = wide ? 1 : 0;
    p += 3;
    if (wide) {
        qToLittleEndian<quint16>(text.utf16(), n, p);
    } else {
        const char16_t *c = text.utf16();
        for (qsizetype k = 0; k < n; ++k)
            p[k] = char(c[k]);
    }
    m_stringStarts.push_back(start);
    // i is the empty slot the probe stopped at; the table has not changed since.
    m_stringTable[i] = StringSlot{hash, index};
    return index;
}

// Runs from the const buildStream, so cells and ordered are changed through a const Sheet.
void XlsWorkbook::normalize(const Sheet &sheet)
{
    if (sheet.ordered)
        return;
    auto &cells = sheet.cells;
    // A stable sort keeps cells with the same key in the order they were set, so the compaction
    // below ends on the last one. Keys 5, 3, 5' sort to 3, 5, 5' and keep 3 and 5'.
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

void XlsWorkbook::buildStream(QByteArray &out, qsizetype headerRoom) const
{
    if (m_sheets.empty())
        throw std::logic_error("XlsWorkbook: a workbook needs at least one sheet");

    // references counts every text cell, repeats included; the SST records it beside the distinct
    // count.
    quint32 references = 0;
    // The same bound writeSst sizes its buffer to.
    const qsizetype sstBound = 12 + m_stringPool.size() + 5 * (m_stringPool.size() / (kMaxRecordData - 12) + 1);
    // EXTSST has at most 128 buckets of 8 bytes.
    qsizetype size = 4096 + sstBound + 1100 + 300 * qsizetype(m_formats.size());
    for (const Sheet &sheet : m_sheets) {
        normalize(sheet);
        // Rough per-sheet allowances, with each cell counted at 18 bytes, the size of the largest
        // cell record.
        size += 512 + 4 * sheet.name.size() + 16 * qsizetype(sheet.columnWidths.size());
        for (const Cell &cell : sheet.cells) {
            if (cell.kind == CellKind::Text)
                ++references;
        }
        size += 18 * qsizetype(sheet.cells.size());
    }

    // The compound file's sectors after the stream go in the same buffer.
    out.reserve(headerRoom == 0 ? size
                                : CompoundFile::fileSize(std::min<qint64>(size, CompoundFile::kMaximumStreamSize)));
    // The first headerRoom bytes are left for the compound file header, which completeAroundStream
    // writes over them. Every offset in the stream is measured after them.
    out.resize(headerRoom);
    std::vector<qsizetype> offsetFields;
    writeGlobals(out, headerRoom, offsetFields, references);
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (out.size() - headerRoom > CompoundFile::kMaximumStreamSize)
            break; // CompoundFile refuses it with a clear message
        // Each BOUNDSHEET offset is patched as its sheet begins, relative to the stream start.
        // Positions are kept as offsets because the buffer may move as it grows.
        qToLittleEndian(quint32(out.size() - headerRoom), out.data() + offsetFields[i]);
        writeSheet(out, m_sheets[i], i == 0);
    }
}

void XlsWorkbook::writeGlobals(QByteArray &out, qsizetype base, std::vector<qsizetype> &sheetOffsetFields,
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

    // Four plain fonts take indices 0 to 3, so the bold one is numbered 5.
    for (int i = 0; i < 4; ++i)
        writeFont(w, false);
    writeFont(w, true); // index 5

    // FORMAT ids follow slot order from 164.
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
            // Only what differs from style 0 is flagged: the font for bold, and the format for any
            // slot but General.
            quint8 attributes = (slot ? kXfFormatDiffers : 0) | (bold ? kXfFontDiffers : 0);
            writeXf(w, bold ? kBoldFont : 0, format, false, attributes);
        }
    }

    w.record(kStyle, {0x8000, 0xFF00}); // built-in Normal style on XF 0

    for (const Sheet &sheet : m_sheets) {
        w.begin(kBoundSheet);
        // These are absolute buffer positions of the offset fields, which buildStream patches.
        sheetOffsetFields.push_back(w.pos());
        w.u32(0);  // stream position of the sheet's BOF, filled in later
        w.u8(0);   // visible
        w.u8(0);   // worksheet
        w.shortString(sheet.name);
        w.end();
    }

    // writeSst appends to out directly; w carries on after it because it reads the buffer's size
    // each time.
    writeSst(out, base, m_stringPool, m_stringStarts, sstReferences);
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

    // One COLINFO per set column, with the default cell XF and the width in 1/256 of a character.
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
    // Reserves 14 bytes of DIMENSIONS, patched once the cells are written.
    const qsizetype dimensions = w.pos();
    w.grow(14);
    w.end();

    quint32 firstRow = 0, lastRow = 0;
    quint16 firstCol = kMaxColumns, lastCol = 0;
    int boldRow = -1;
    bool bold = false;
    qsizetype cellBytes = 0;
    // A first pass sums the exact record sizes, headers included, so one grow covers all cells and
    // p stays valid through the loop.
    for (const Cell &cell : sheet.cells)
        cellBytes += cell.kind == CellKind::Number ? 18 : cell.kind == CellKind::Text ? 14 : 10;
    char *p = w.grow(cellBytes);
    for (const Cell &cell : sheet.cells) {
        const auto row = quint16(cell.key / kMaxColumns);
        const auto col = quint16(cell.key % kMaxColumns);
        // Cells come sorted, so the header-row lookup runs once per row.
        if (row != boldRow) {
            boldRow = row;
            bold = sheet.headerRows.contains(row);
        }
        firstCol = std::min(firstCol, col);
        lastCol = std::max(lastCol, col);
        // The cell XF is 15 + 2 * slot, plus one in a header row, so slot 2 in bold gives 20.
        const auto xf = quint16(kDefaultCellXf + 2 * cell.formatSlot + (bold ? 1 : 0));

        qToLittleEndian(row, p + 4);
        qToLittleEndian(col, p + 6);
        qToLittleEndian(xf, p + 8);
        switch (cell.kind) {
        case CellKind::Number:
            qToLittleEndian(kNumber, p);
            qToLittleEndian(quint16(14), p + 2);
            // The double's bits go in unchanged, little-endian.
            qToLittleEndian(std::bit_cast<quint64>(cell.number), p + 10);
            p += 18;
            break;
        case CellKind::Text:
            qToLittleEndian(kLabelSst, p);
            qToLittleEndian(quint16(10), p + 2);
            qToLittleEndian(cell.stringIndex, p + 10);
            p += 14;
            break;
        case CellKind::Blank:
            qToLittleEndian(kBlank, p);
            qToLittleEndian(quint16(6), p + 2);
            p += 10;
            break;
        }
    }
    // Rows come from the first and last cell, which are sorted, and the last row and column are
    // stored one past the end. One cell at row 2, column 3 gives 2, 3, 3, 4; an empty sheet gives
    // all zeros.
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
    QByteArray file;
    // The stream starts one sector in, so completeAroundStream can write the header before it
    // without copying.
    buildStream(file, CompoundFile::kSectorSize);
    CompoundFile::completeAroundStream(file, QStringLiteral("Workbook"));
    return file;
}

void XlsWorkbook::save(const QString &path) const
{
    QByteArray stream;
    // No header room here: CompoundFile::write sends the header and then the stream to the file.
    buildStream(stream, 0);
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
        // A device error is preferred as the reason; otherwise the exception's text is used, such
        // as a refused stream.
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : QString::fromUtf8(e.what());
        file.cancelWriting();
        throw failure(why);
    }
    if (!file.commit())
        throw failure(file.errorString());
}

} // namespace nuvra::formats
