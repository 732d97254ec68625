#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace nuvra::formats {

// Builds an Excel 97-2003 workbook (.xls: BIFF8 records in an OLE2 compound
// file) in memory and writes it in one pass.
//
// Rows and columns are zero-based. Cells may be set in any order and set
// again (the last value wins). The limits of the format are errors, never
// silent truncation:
//   std::out_of_range     a sheet index, row (0..65535) or column (0..255)
//                         outside what a sheet holds;
//   std::invalid_argument a bad sheet name, column width, number, date, text
//                         or number format;
//   std::logic_error      writing a workbook without sheets;
//   std::runtime_error    save() could not write the file.
// Not thread-safe; writing sorts the cells of a sheet in place when they
// were set out of order.
class XlsWorkbook {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxSheetNameLength = 31;
    static constexpr int kMaxTextLength = 32767;
    static constexpr int kMaxNumberFormatLength = 255;
    // Excel refuses to add custom formats past roughly this many.
    static constexpr int kMaxNumberFormats = 200;
    static constexpr double kMaxColumnWidth = 255.0;

    // Excel's naming rules: 1 to 31 characters, none of [ ] : * ? / \, no
    // apostrophe first or last, not "History", unique regardless of case.
    int addSheet(const QString &name);
    int sheetCount() const { return int(m_sheets.size()); }
    QString sheetName(int sheet) const;

    // Width in characters of the default font (0 to 255), kept in 1/256
    // character steps. Excel's own column-width box shows a little less
    // (about 0.7 for Arial 10): the cell padding is included here.
    void setColumnWidth(int sheet, int col, double widthInCharacters);

    // An empty text leaves a blank cell, as Excel does for an empty entry.
    void setText(int sheet, int row, int col, const QString &text);
    // numberFormat is an Excel format code such as "#,##0.00", "0" or
    // "dd/mm/yyyy"; empty (or "General") means General.
    void setNumber(int sheet, int row, int col, double value, const QString &numberFormat = {});
    // Stored as a serial date of the 1900 date system, taking the date and
    // time as they read (no time-zone conversion). An invalid (null) date
    // leaves a blank cell that still carries the format.
    void setDate(int sheet, int row, int col, const QDateTime &dateTime,
                 const QString &numberFormat = QStringLiteral("dd/mm/yyyy"));
    void setDate(int sheet, int row, int col, QDate date,
                 const QString &numberFormat = QStringLiteral("dd/mm/yyyy"));
    void setBlank(int sheet, int row, int col, const QString &numberFormat = {});

    // Every cell of that row, set before or after, is shown in bold.
    void setHeaderRow(int sheet, int row);

    // Room for that many cells of a sheet, to spare regrowing when the
    // caller knows how many it sets.
    void reserveCells(int sheet, qsizetype cells);

    QByteArray toBytes() const;
    // Writes through a temporary file that replaces path only when complete.
    void save(const QString &path) const;

    // Excel's serial number of a date and time in the 1900 date system,
    // which counts a 29 February 1900 that never was. Dates from 1900-01-01
    // to 9999-12-31; others throw std::invalid_argument.
    static double serialDate(const QDateTime &dateTime);

private:
    enum class CellKind : quint8 { Blank, Text, Number };

    struct Cell {
        quint32 key; // row * kMaxColumns + col: sorts by row, then column
        quint16 formatSlot;
        CellKind kind;
        union {
            double number;
            quint32 stringIndex;
        };
    };

    struct Sheet {
        QString name;
        mutable std::vector<Cell> cells;
        mutable bool ordered = true;
        std::map<int, quint16> columnWidths; // column -> width in 1/256 characters
        QSet<int> headerRows;
    };

    Sheet &cellSheet(int sheet, int row, int col);
    void putCell(Sheet &sheet, int row, int col, CellKind kind, quint16 formatSlot, double number,
                 quint32 stringIndex);
    quint16 formatSlot(const QString &numberFormat);
    quint32 internString(QStringView text);
    bool sameString(quint32 index, QStringView text) const;
    void growStringTable();
    static void normalize(const Sheet &sheet);
    // Appends the Workbook stream to out, which holds headerRoom bytes
    // before it (room for the compound file's header, or none).
    void buildStream(QByteArray &out, qsizetype headerRoom) const;
    void writeGlobals(QByteArray &out, qsizetype base, std::vector<qsizetype> &sheetOffsetFields,
                      quint32 sstReferences) const;
    void writeSheet(QByteArray &out, const Sheet &sheet, bool first) const;

    struct StringSlot {
        quint32 hash;
        quint32 index; // kNoString when free
    };
    static constexpr quint32 kNoString = 0xFFFFFFFF;

    std::vector<Sheet> m_sheets;
    // The unique strings as the SST holds them, one after the other: 16-bit
    // length, option flags, then the characters, Latin-1 or UTF-16LE.
    QByteArray m_stringPool;
    std::vector<qsizetype> m_stringStarts; // where each string starts in m_stringPool
    std::vector<StringSlot> m_stringTable; // open addressing over m_stringStarts
    QHash<QString, quint16> m_formatSlots; // format code -> slot; slot 0 is General
    QStringList m_formats;                 // format code of slot n at n - 1
    // Callers pass the same format for cell after cell.
    QString m_lastFormat;
    quint16 m_lastFormatSlot = 0;
};

} // namespace nuvra::formats
