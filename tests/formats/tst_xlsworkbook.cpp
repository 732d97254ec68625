// Writes workbooks with XlsWorkbook and reads them back with readers that
// share no code with it: xlrd (through read_xls.py) and libfreexl.

#include "formats/xls/compoundfile.h"
#include "formats/xls/xlsworkbook.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "workbookreader.h"

#include <freexl.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

using nuvra::formats::CompoundFile;
using nuvra::formats::XlsWorkbook;

using WorkbookAction = std::function<void(XlsWorkbook &)>;
// Checks XlsWorkbook by writing workbooks and reading them back through xlrd, which
// nuvra::test::readWorkbook turns into JSON, and through libfreexl. initTestCase builds and reads
// the "rich" workbook once, and cells and sheetsAndWidths compare the stored JSON against the
// richCases and kRichWidths tables. The other tests each build their own workbook to check serial
// dates, container sizing, CONTINUE and DIFAT handling, a byte-for-byte pinned layout, argument
// rejection and I/O errors. Registering WorkbookAction as a metatype lets the rejection cases
// carry a callable as a QTest data column.
Q_DECLARE_METATYPE(WorkbookAction)

namespace {

// The rich workbook: each case writes one cell and says what a reader must find there.
struct CellCase {
    // Used as the QTest row name in cells_data.
    const char *tag;
    // sheet is a RichSheet index. Across all cases no two share the same sheet, row and column,
    // which sheetsAndWidths relies on when it counts cells.
    int sheet, row, col;
    // Receives the case's own sheet, row and column, so one table entry both writes the cell and
    // locates it for checking.
    std::function<void(XlsWorkbook &, int, int, int)> write;
    QString kind;   // as read_xls.py names it: text, number, date, blank
    QVariant value; // text, number, or ISO date and time for dates
    // The number format a reader must report. Cases that set no format expect "General".
    QString format;
    // Whether the cell must read back in a bold font because it lies on a header row.
    bool bold;
};

// The values are sheet indices and must follow the order of kRichSheetNames, because buildRich
// adds the sheets in that order.
enum RichSheet { Orders, Report, Japanese, Empty };

const QStringList kRichSheetNames = {
    QStringLiteral("Pedidos_xls"),
    QStringLiteral("Relatório Ação de Clientes 2024"), // 31 characters, the most Excel allows
    QStringLiteral("日本 — €"),
    QStringLiteral("Vazia"),
};

// Builds a string of exactly 20000 characters that are mostly outside Latin-1, so it is stored as
// UTF-16, about 40000 bytes, and spans several CONTINUE records.
QString longWideText()
{
    QString s;
    // The chunk has 9 characters, which does not divide 20000, so the loop overshoots and left()
    // trims the result to the exact length.
    while (s.size() < 20000)
        s += QStringLiteral("ação—€日本 ");
    return s.left(20000);
}

// text, number, dateTime, date and blank each bind their arguments into a writer for
// CellCase::write, which is called later with the target cell.
auto text(const QString &t)
{
    return [t](XlsWorkbook &w, int s, int r, int c) { w.setText(s, r, c, t); };
}
auto number(double v, const QString &format = {})
{
    return [v, format](XlsWorkbook &w, int s, int r, int c) { w.setNumber(s, r, c, v, format); };
}
auto dateTime(const QDateTime &dt, const QString &format)
{
    return [dt, format](XlsWorkbook &w, int s, int r, int c) { w.setDate(s, r, c, dt, format); };
}
auto date(QDate d)
{
    return [d](XlsWorkbook &w, int s, int r, int c) { w.setDate(s, r, c, d); };
}
auto blank(const QString &format = {})
{
    return [format](XlsWorkbook &w, int s, int r, int c) { w.setBlank(s, r, c, format); };
}

// Built once as a function-local static, so the references handed out by cells_data and cells stay
// valid for the whole run. longWideText() is called twice, once for the written value and once for
// the expected one. Both calls give the same deterministic result.
const QList<CellCase> &richCases()
{
    static const QString dmy = QStringLiteral("dd/mm/yyyy");
    static const QString dmyTime = QStringLiteral("dd/mm/yyyy hh:mm:ss");
    static const QString general = QStringLiteral("General");
    // The cases cover boundaries that XlsWorkbook accepts: row 65535, column 255, 32767
    // characters, 1900-01-01 and 9999-12-31. The rejection tests use the values just past each of
    // these limits.
    static const QList<CellCase> cases = {
        // Orders: header row 0 in bold, including its blank cell.
        {"header text", Orders, 0, 0, text("Documento"), "text", "Documento", general, true},
        {"header text 2", Orders, 0, 1, text("Dt Prevista de Operacao"), "text", "Dt Prevista de Operacao", general, true},
        {"header blank", Orders, 0, 3, blank(), "blank", "", general, true},
        {"accents and dash", Orders, 1, 0, text("Açúcar União — São João"), "text", "Açúcar União — São João", general, false},
        {"latin-1 only", Orders, 2, 0, text("café com pão ç ã é"), "text", "café com pão ç ã é", general, false},
        {"empty text is blank", Orders, 3, 0, text(""), "blank", "", general, false},
        {"euro", Orders, 4, 0, text("€ 10,00"), "text", "€ 10,00", general, false},
        {"japanese", Orders, 5, 0, text("日本語テキスト"), "text", "日本語テキスト", general, false},
        {"surrogate pair", Orders, 6, 0, text("😀 pedido"), "text", "😀 pedido", general, false},
        {"20000 wide chars", Orders, 7, 0, text(longWideText()), "text", longWideText(), general, false},
        {"32767 chars", Orders, 8, 0, text(QString(32767, u'x')), "text", QString(32767, u'x'), general, false},
        {"line break", Orders, 9, 0, text("linha 1\nlinha 2"), "text", "linha 1\nlinha 2", general, false},
        {"last column", Orders, 10, 255, text("última coluna"), "text", "última coluna", general, false},
        {"last row", Orders, 65535, 0, text("última linha"), "text", "última linha", general, false},
        {"leap day", Orders, 1, 1, dateTime(QDateTime(QDate(2024, 2, 29), QTime(0, 0)), dmy), "date", "2024-02-29T00:00:00.000", dmy, false},
        {"null date", Orders, 2, 1, dateTime(QDateTime(), dmy), "blank", "", dmy, false},
        {"date and time", Orders, 3, 1, dateTime(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), dmyTime), "date", "2023-12-31T23:59:59.000", dmyTime, false},
        {"milliseconds", Orders, 4, 1, dateTime(QDateTime(QDate(2021, 6, 15), QTime(12, 34, 56, 789)), dmyTime), "date", "2021-06-15T12:34:56.789", dmyTime, false},
        {"first excel day", Orders, 5, 1, date(QDate(1900, 1, 1)), "date", "1900-01-01T00:00:00.000", dmy, false},
        {"before phantom leap day", Orders, 6, 1, date(QDate(1900, 2, 28)), "date", "1900-02-28T00:00:00.000", dmy, false},
        {"after phantom leap day", Orders, 7, 1, date(QDate(1900, 3, 1)), "date", "1900-03-01T00:00:00.000", dmy, false},
        {"last excel day", Orders, 8, 1, date(QDate(9999, 12, 31)), "date", "9999-12-31T00:00:00.000", dmy, false},
        {"two decimals", Orders, 1, 2, number(1234.5, "#,##0.00"), "number", 1234.5, "#,##0.00", false},
        {"thousands", Orders, 2, 2, number(1234567, "#,##0"), "number", 1234567.0, "#,##0", false},
        {"integer format", Orders, 3, 2, number(42, "0"), "number", 42.0, "0", false},
        {"general negative", Orders, 4, 2, number(-0.125), "number", -0.125, general, false},
        {"huge", Orders, 5, 2, number(1e300), "number", 1e300, general, false},
        {"all digits", Orders, 6, 2, number(123456789.123456), "number", 123456789.123456, general, false},
        {"explicit General", Orders, 7, 2, number(7, "General"), "number", 7.0, general, false},
        {"blank with format", Orders, 8, 2, blank("#,##0.00"), "blank", "", "#,##0.00", false},
        // Report: the header is row 2, so rows 0 and 1 stay regular.
        {"above header", Report, 0, 0, text("não negrito"), "text", "não negrito", general, false},
        {"header row 2", Report, 2, 0, text("negrito"), "text", "negrito", general, true},
        {"bold number", Report, 2, 1, number(3.5, "#,##0.00"), "number", 3.5, "#,##0.00", true},
        {"bold date", Report, 2, 2, date(QDate(2024, 1, 31)), "date", "2024-01-31T00:00:00.000", dmy, true},
        // Japanese: written in row order only, with no value set twice.
        {"in order 1", Japanese, 0, 0, text("ok"), "text", "ok", general, false},
        {"in order 2", Japanese, 1, 1, number(7, "0"), "number", 7.0, "0", false},
    };
    // Japanese cells are left out of buildRich's stale pass, so they test the simple path of one
    // write per cell in row order.
    return cases;
}

struct WidthCase {
    int sheet, col;
    double width;
};

// Column 255 at width 255 tests the largest column and width together. Report column 0 at width 0
// should read back as a hidden column. The Empty sheet gets a width but no cells.
const QList<WidthCase> kRichWidths = {
    {Orders, 0, 12}, {Orders, 1, 26}, {Orders, 2, 7.5}, {Orders, 255, 255},
    {Report, 0, 0}, {Empty, 3, 8.43},
};

// libfreexl 1.0.6 follows a shared string over one CONTINUE record at most
// and overruns its buffer beyond that (two 20 000-character strings are
// enough), though xlrd and Excel read such workbooks. It only gets
// workbooks whose strings fit in one CONTINUE record: 8224 bytes less the
// flag byte, two bytes a character.
constexpr int kFreexlMaxChars = (8224 - 1) / 2;

// Only text cases can be too long for libfreexl. Numbers, dates and blanks are always written for
// it.
bool freexlCanRead(const CellCase &c)
{
    // In the rich table this excludes "20000 wide chars" and "32767 chars". Their cells then keep
    // the "stale" text written earlier.
    return !(c.kind == QLatin1String("text") && c.value.toString().size() > kFreexlMaxChars);
}

// The longest text xlrd finds in a workbook.
qsizetype longestText(const QJsonObject &book)
{
    // Walks every sheet's cells in xlrd's JSON and keeps the largest character count among cells
    // of kind "text". A book with no text gives 0.
    qsizetype longest = 0;
    for (const QJsonValue &sheet : book["sheets"].toArray())
        for (const QJsonValue &cell : sheet["cells"].toArray())
            if (cell["k"].toString() == QLatin1String("text"))
                longest = qMax(longest, cell["v"].toString().size());
    return longest;
}

// With forFreexl set, the texts libfreexl cannot follow are skipped. Every other step is the same,
// so both workbooks share one layout.
void buildRich(XlsWorkbook &wb, bool forFreexl = false)
{
    for (const QString &name : kRichSheetNames)
        wb.addSheet(name);
    wb.setHeaderRow(Orders, 0);
    // Stale values first, bottom-up: the real ones below must replace them
    // and come out sorted.
    const auto &cases = richCases();
    // Reverse iteration places the stale cells bottom-up across the table, so the writer must both
    // overwrite existing cells and order them itself.
    for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
        if (it->sheet != Japanese)
            wb.setText(it->sheet, it->row, it->col, QStringLiteral("stale"));
    }
    for (const CellCase &c : cases) {
        // The real values are written in table order, each on top of its stale placeholder.
        if (!forFreexl || freexlCanRead(c))
            c.write(wb, c.sheet, c.row, c.col);
    }
    wb.setHeaderRow(Report, 2); // after its cells: bold is applied when writing
    // Widths are applied after all cells. The Empty sheet still reads back with zero rows despite
    // its width.
    for (const WidthCase &w : kRichWidths)
        wb.setColumnWidth(w.sheet, w.col, w.width);
}

// Gives each index a distinct, reproducible string. It begins with the index, so all 70000 strings
// in largeWorkbookNeedsContinueAndDifat are unique.
QString bigString(int i)
{
    // 20 to 199 characters; every third string is beyond Latin-1 and so
    // stored in UTF-16, splitting at CONTINUE boundaries both ways.
    const int length = 20 + (i * 7919) % 180;
    const QString filler = i % 3 == 0 ? QStringLiteral("ação—€日本 ") : QStringLiteral("pedido ção ");
    QString s = QString::number(i) + u' ';
    // The filler is appended whole and then truncated, so the string ends at exactly the computed
    // length, possibly mid-word.
    while (s.size() < length)
        s += filler;
    s.truncate(length);
    return s;
}

// Reads one cell through libfreexl and returns it as text. *type is set only on success. On
// failure the caller's value, -1 in these tests, stays and "<error>" is returned.
QString freexlText(const void *handle, unsigned row, unsigned short col, int *type)
{
    FreeXL_CellValue v;
    if (freexl_get_cell_value(handle, row, col, &v) != FREEXL_OK)
        return QStringLiteral("<error>");
    *type = v.type;
    switch (v.type) {
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        // libfreexl returns dates and times already formatted as UTF-8 text, such as "2024-02-29"
        // or "2023-12-31 23:59:59".
        return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        // Seventeen significant digits in 'g' form keep any double exact while dropping trailing
        // zeros, so 1234.5 prints as "1234.5".
        return QString::number(v.value.double_value, 'g', 17);
    default:
        // Null cells and any other type come back as an empty string, with the type still
        // reported.
        return {};
    }
}

} // namespace

class TestXlsWorkbook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cells_data();
    void cells();
    void sheetsAndWidths();
    void freexlReadsTheSameCells();
    void serialDatesMatchExcel_data();
    void serialDatesMatchExcel();
    void tinyWorkbookIsPaddedIntoRegularSectors();
    void largeWorkbookNeedsContinueAndDifat();
    void bytesOfASmallWorkbookStayTheSame();
    void rejectsWhatASheetCannotHold_data();
    void rejectsWhatASheetCannotHold();
    void saveReportsIoErrors();
    void timingAgainstCsv();

private:
    // Returns xlrd's view of the file as JSON, or an empty object when xlrd could not read it.
    QJsonObject readBack(const QString &path);
    // Contains QVERIFY and QCOMPARE, so a failure only returns from this helper. Callers check
    // QTest::currentTestFailed() before going on.
    void verifyClean(const QJsonObject &book);

    QTemporaryDir m_dir;
    QString m_richPath;
    QJsonObject m_rich;
    // Filled by initTestCase from the rich workbook's JSON, with one entry per cell xlrd reported.
    QHash<QString, QJsonObject> m_richCells; // "sheet:row:col"
};

QJsonObject TestXlsWorkbook::readBack(const QString &path)
{
    return nuvra::test::readWorkbook(path);
}

// Nothing for xlrd to complain about, and the structures it does not check hold up.
void TestXlsWorkbook::verifyClean(const QJsonObject &book)
{
    QVERIFY2(!book.isEmpty(), "xlrd could not read the workbook");
    // xlrd's log must be empty, meaning it printed no warnings while reading.
    QCOMPARE(book["log"].toString(), QString());
    QCOMPARE(book["container"]["problems"].toArray(), QJsonArray());
    QCOMPARE(book["stream_problems"].toArray(), QJsonArray());
    // Code page 1200 is the Windows identifier for UTF-16LE, and datemode 0 is xlrd's 1900 date
    // system. The serials from XlsWorkbook::serialDate assume that system.
    QCOMPARE(book["codepage"].toInt(), 1200);
    QCOMPARE(book["datemode"].toInt(), 0);
}

void TestXlsWorkbook::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Fails all tests up front when no Python with xlrd can be found, because every read-back
    // depends on it.
    QVERIFY2(!nuvra::test::pythonWith(QStringLiteral("xlrd")).isEmpty(),
             "no python3 with xlrd: install python3-xlrd or set NUVRA_PYTHON");

    XlsWorkbook wb;
    buildRich(wb);
    m_richPath = m_dir.filePath(QStringLiteral("rich.xls"));
    wb.save(m_richPath);
    QFile saved(m_richPath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The pinned-bytes test checks toBytes(), so save() must write exactly those bytes for that
    // check to cover saved files.
    QVERIFY2(saved.readAll() == wb.toBytes(), "save() and toBytes() disagree");

    m_rich = readBack(m_richPath);
    verifyClean(m_rich);
    // Stops here if verifyClean failed, rather than indexing a book that may be empty.
    if (QTest::currentTestFailed())
        return;
    const QJsonArray sheets = m_rich["sheets"].toArray();
    for (qsizetype s = 0; s < sheets.size(); ++s) {
        for (const QJsonValue &cell : sheets[s]["cells"].toArray()) {
            const QJsonObject o = cell.toObject();
            // The key uses the same "sheet:row:col" form that cells() builds, with the sheet taken
            // from its position in xlrd's array.
            m_richCells.insert(QStringLiteral("%1:%2:%3").arg(s).arg(o["r"].toInt()).arg(o["c"].toInt()), o);
        }
    }
}

void TestXlsWorkbook::cells_data()
{
    QTest::addColumn<int>("index");
    for (qsizetype i = 0; i < richCases().size(); ++i)
        QTest::newRow(richCases()[i].tag) << int(i);
}

void TestXlsWorkbook::cells()
{
    QFETCH(int, index);
    const CellCase &c = richCases()[index];
    // Sheet indices in the key match because xlrd lists sheets in the order buildRich added them.
    const QString key = QStringLiteral("%1:%2:%3").arg(c.sheet).arg(c.row).arg(c.col);
    QVERIFY2(m_richCells.contains(key), qPrintable("no cell at " + key));
    const QJsonObject cell = m_richCells[key];
    QCOMPARE(cell["k"].toString(), c.kind);
    // Blank cells check only kind, format and bold. Dates are compared through xlrd's ISO text,
    // including milliseconds.
    if (c.kind == QLatin1String("text"))
        QCOMPARE(cell["v"].toString(), c.value.toString());
    else if (c.kind == QLatin1String("number"))
        QCOMPARE(cell["v"].toDouble(), c.value.toDouble());
    else if (c.kind == QLatin1String("date"))
        QCOMPARE(cell["iso"].toString(), c.value.toString());
    QCOMPARE(cell["f"].toString(), c.format);
    QCOMPARE(cell["b"].toBool(), c.bold);
}

void TestXlsWorkbook::sheetsAndWidths()
{
    const QJsonArray sheets = m_rich["sheets"].toArray();
    QStringList names;
    for (const QJsonValue &s : sheets)
        names << s["name"].toString();
    QCOMPARE(names, kRichSheetNames);

    // Exactly the cells written: stale values replaced, nothing extra.
    QCOMPARE(m_richCells.size(), richCases().size());
    // The "last row" and "last column" cases push the used range to 65536 rows and 256 columns.
    QCOMPARE(sheets[Orders]["nrows"].toInt(), 65536);
    QCOMPARE(sheets[Orders]["ncols"].toInt(), 256);
    QCOMPARE(sheets[Empty]["nrows"].toInt(), 0);

    for (const WidthCase &w : kRichWidths) {
        const QJsonObject widths = sheets[w.sheet]["widths"].toObject();
        const QString col = QString::number(w.col);
        QVERIFY2(widths.contains(col), qPrintable(QStringLiteral("no width for sheet %1 column %2").arg(w.sheet).arg(col)));
        // Allows 1/512 of a character of rounding in the stored width, so a width such as 8.43
        // need not come back exact.
        QVERIFY2(std::abs(widths[col].toDouble() - w.width) <= 1.0 / 512,
                 qPrintable(QStringLiteral("sheet %1 column %2: %3 instead of %4")
                                .arg(w.sheet).arg(col).arg(widths[col].toDouble()).arg(w.width)));
    }
    // Setting Report column 0 to width 0 must make xlrd list that column, and only that column, as
    // hidden.
    QCOMPARE(sheets[Report]["hidden"].toArray(), QJsonArray({0}));
}

void TestXlsWorkbook::freexlReadsTheSameCells()
{
    XlsWorkbook wb;
    buildRich(wb, true);
    const QString path = m_dir.filePath(QStringLiteral("rich-freexl.xls"));
    wb.save(path);
    const QJsonObject book = readBack(path);
    // Uses xlrd to confirm that no text exceeds kFreexlMaxChars before libfreexl opens the file,
    // because an overlong text would make libfreexl overrun its buffer.
    QVERIFY2(!book.isEmpty() && longestText(book) <= kFreexlMaxChars, "a text libfreexl would overrun");
    const void *handle = nullptr;
    QCOMPARE(freexl_open(QFile::encodeName(path).constData(), &handle), FREEXL_OK);
    QVERIFY(handle);
    // The guard closes the handle on every exit, including the early return of a failed QCOMPARE.
    const auto closer = qScopeGuard([handle] { freexl_close(handle); });

    unsigned count = 0;
    QCOMPARE(freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count), FREEXL_OK);
    QCOMPARE(int(count), int(kRichSheetNames.size()));
    for (unsigned short s = 0; s < count; ++s) {
        const char *name = nullptr;
        QCOMPARE(freexl_get_worksheet_name(handle, s, &name), FREEXL_OK);
        QCOMPARE(QString::fromUtf8(name), kRichSheetNames[s]);
    }

    QCOMPARE(freexl_select_active_worksheet(handle, Orders), FREEXL_OK);
    unsigned rows = 0;
    unsigned short cols = 0;
    QCOMPARE(freexl_worksheet_dimensions(handle, &rows, &cols), FREEXL_OK);
    // 65536 rows, because the "last row" text at row 65535 was kept, being short enough for
    // libfreexl.
    QCOMPARE(rows, 65536u);
    QCOMPARE(int(cols), 256);

    struct Expect {
        unsigned row;
        unsigned short col;
        int type;
        QString value;
    };
    // Texts come back as shared-string cells. Row 7 keeps "stale" because buildRich skipped its
    // long text for libfreexl. Empty text at row 3 reads as a null cell with no value.
    const QList<Expect> expected = {
        {1, 0, FREEXL_CELL_SST_TEXT, QStringLiteral("Açúcar União — São João")},
        {5, 0, FREEXL_CELL_SST_TEXT, QStringLiteral("日本語テキスト")},
        {6, 0, FREEXL_CELL_SST_TEXT, QStringLiteral("😀 pedido")},
        {7, 0, FREEXL_CELL_SST_TEXT, QStringLiteral("stale")}, // the long text kept from it
        {65535, 0, FREEXL_CELL_SST_TEXT, QStringLiteral("última linha")},
        {1, 1, FREEXL_CELL_DATE, QStringLiteral("2024-02-29")},
        {3, 1, FREEXL_CELL_DATETIME, QStringLiteral("2023-12-31 23:59:59")},
        {1, 2, FREEXL_CELL_DOUBLE, QStringLiteral("1234.5")},
        {3, 0, FREEXL_CELL_NULL, QString()},
    };
    for (const Expect &e : expected) {
        int type = -1;
        const QString value = freexlText(handle, e.row, e.col, &type);
        QCOMPARE(type, e.type);
        QCOMPARE(value, e.value);
    }
}

// xlrd reads serial 60 as 1900-02-28 like 59, so the numbers themselves
// are checked against the serials Excel shows for these dates.
void TestXlsWorkbook::serialDatesMatchExcel_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<double>("serial");
    QTest::newRow("first day") << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << 1.0;
    QTest::newRow("before phantom 29 Feb 1900") << QDateTime(QDate(1900, 2, 28), QTime(0, 0)) << 59.0;
    QTest::newRow("after phantom 29 Feb 1900") << QDateTime(QDate(1900, 3, 1), QTime(0, 0)) << 61.0;
    QTest::newRow("leap day 2024") << QDateTime(QDate(2024, 2, 29), QTime(0, 0)) << 45351.0;
    QTest::newRow("noon") << QDateTime(QDate(2024, 2, 29), QTime(12, 0)) << 45351.5;
    QTest::newRow("last day") << QDateTime(QDate(9999, 12, 31), QTime(0, 0)) << 2958465.0;
}

void TestXlsWorkbook::serialDatesMatchExcel()
{
    QFETCH(QDateTime, when);
    QFETCH(double, serial);
    QCOMPARE(XlsWorkbook::serialDate(when), serial);
}

void TestXlsWorkbook::tinyWorkbookIsPaddedIntoRegularSectors()
{
    XlsWorkbook wb;
    wb.setText(wb.addSheet(QStringLiteral("Clientes_xls")), 0, 0, QStringLiteral("ID_Entrada"));
    const QByteArray bytes = wb.toBytes();
    // Header, 4096-byte stream, directory sector, FAT sector.
    QCOMPARE(bytes.size(), 512 + 4096 + 512 + 512);
    // CompoundFile::fileSize(100) must give the same total, so a stream of only 100 bytes is sized
    // as if it filled the padded 4096 bytes.
    QCOMPARE(CompoundFile::fileSize(100), bytes.size());

    const QString path = m_dir.filePath(QStringLiteral("tiny.xls"));
    wb.save(path);
    const QJsonObject book = readBack(path);
    verifyClean(book);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(book["sheets"][0]["cells"][0]["v"].toString(), QStringLiteral("ID_Entrada"));

    // Shows that the text fits libfreexl's limit before the file is opened with it.
    QVERIFY(longestText(book) <= kFreexlMaxChars);
    const void *handle = nullptr;
    QCOMPARE(freexl_open(QFile::encodeName(path).constData(), &handle), FREEXL_OK);
    QVERIFY(handle);
    const auto closer = qScopeGuard([handle] { freexl_close(handle); });
    QCOMPARE(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
    int type = -1;
    QCOMPARE(freexlText(handle, 0, 0, &type), QStringLiteral("ID_Entrada"));
}

void TestXlsWorkbook::largeWorkbookNeedsContinueAndDifat()
{
    // Two strings per row fill rows 0 to 34999 in columns 0 and 1. Each is distinct, so the shared
    // string table holds all 70000.
    constexpr int kStrings = 70000;
    XlsWorkbook wb;
    const int sheet = wb.addSheet(QStringLiteral("Grande"));
    for (int i = 0; i < kStrings; ++i)
        wb.setText(sheet, i / 2, i % 2, bigString(i));
    // A number in the last row at column 2 stretches the sheet to its full height and becomes the
    // 70001st cell.
    wb.setNumber(sheet, 65535, 2, 65535, QStringLiteral("0"));
    const QString path = m_dir.filePath(QStringLiteral("large.xls"));
    wb.save(path);

    // More than 109 FAT sectors (7.1 MB) cannot all be listed in the header.
    QVERIFY2(QFileInfo(path).size() > 9 * 1024 * 1024, "the workbook is too small to need DIFAT sectors");

    const QJsonObject book = readBack(path);
    verifyClean(book);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(book["container"]["fat_sectors"].toInt() > 109);
    QVERIFY(book["container"]["difat_sectors"].toInt() >= 1);
    QVERIFY(book["stream"]["sst_continue_records"].toInt() > 1000);
    QCOMPARE(book["stream"]["extsst_buckets"].toInt(), 128);

    const QJsonArray cells = book["sheets"][0]["cells"].toArray();
    // xlrd lists cells row by row, so the string for index i is at position i and the number comes
    // last.
    QCOMPARE(cells.size(), kStrings + 1);
    for (int i = 0; i < kStrings; ++i) {
        const QJsonObject c = cells[i].toObject();
        if (c["r"].toInt() != i / 2 || c["c"].toInt() != i % 2 || c["v"].toString() != bigString(i))
            QFAIL(qPrintable(QStringLiteral("string %1 read back wrong: %2").arg(i).arg(c["v"].toString())));
    }
    const QJsonObject last = cells.last().toObject();
    QCOMPARE(last["r"].toInt(), 65535);
    QCOMPARE(last["v"].toDouble(), 65535.0);

    QVERIFY(longestText(book) <= kFreexlMaxChars);
    const void *handle = nullptr;
    QCOMPARE(freexl_open(QFile::encodeName(path).constData(), &handle), FREEXL_OK);
    QVERIFY(handle);
    const auto closer = qScopeGuard([handle] { freexl_close(handle); });
    unsigned strings = 0;
    QCOMPARE(freexl_get_info(handle, FREEXL_BIFF_STRING_COUNT, &strings), FREEXL_OK);
    // The string count equals kStrings only if each distinct text is stored once in the shared
    // table.
    QCOMPARE(strings, unsigned(kStrings));
    QCOMPARE(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
    // Spot checks cover both ends and the middle. For example, 65535 is row 32767, column 1, and
    // 65536 is row 32768, column 0.
    for (int i : {0, 1, 2, 3, 12345, 65535, 65536, 69999}) {
        int type = -1;
        QCOMPARE(freexlText(handle, unsigned(i / 2), (unsigned short)(i % 2), &type), bigString(i));
    }
}

// Readers tolerate many layouts; the files already sent out had this one, to
// the byte. Strings of every length, compressed and UTF-16, unique and
// repeated, cross several SST CONTINUE boundaries at varied offsets.
void TestXlsWorkbook::bytesOfASmallWorkbookStayTheSame()
{
    // Each value here recurs every seven rows, and "Curitiba" is written again on the other sheet,
    // so the shared table must reuse entries across sheets.
    const QStringList repeated = {"Curitiba", "São Paulo", "Água Verde", "日本", "PR", "x", "Vila — Centro"};
    XlsWorkbook wb;
    const int orders = wb.addSheet(QStringLiteral("Pedidos_xls"));
    const int other = wb.addSheet(QStringLiteral("Outra"));
    wb.setHeaderRow(orders, 0);
    wb.setColumnWidth(orders, 0, 12.5);
    wb.setColumnWidth(orders, 3, 0);
    for (int c = 0; c < 5; ++c)
        wb.setText(orders, 0, c, QStringLiteral("Coluna %1").arg(c));
    for (int r = 1; r <= 600; ++r) {
        QString unique = QString::number(r) + u' ';
        const QString filler = r % 4 == 0 ? QStringLiteral("ação—€ ") : QStringLiteral("pão ç ");
        // Worked value: row 1 aims for 3 + 37 % 61 = 40 characters. Every fourth row uses a filler
        // beyond Latin-1, which forces UTF-16.
        while (unique.size() < 3 + (r * 37) % 61)
            unique += filler;
        wb.setText(orders, r, 0, unique);
        wb.setText(orders, r, 1, repeated[r % repeated.size()]);
        // Odd rows get a "#,##0.00" format, and even rows get none.
        wb.setNumber(orders, r, 2, r * 1.25, r % 2 ? QStringLiteral("#,##0.00") : QString());
        if (r % 5 == 0)
            wb.setBlank(orders, r, 3, QStringLiteral("dd/mm/yyyy"));
        else
            wb.setDate(orders, r, 3, QDate(2026, 1, 1).addDays(r));
        // Lengths repeat every 300 rows, and rows 300 apart also share r % 3. For example, rows 1
        // and 301 both write "aa", so column 4 also produces repeated strings.
        wb.setText(orders, r, 4, QString(r % 300 + 1, QChar(r % 3 ? u'a' : u'€')));
    }
    // Out of order, and set twice.
    wb.setText(other, 5, 1, QStringLiteral("depois"));
    wb.setText(other, 0, 0, QStringLiteral("antes"));
    // Overwrites the first "depois" value, so only "Curitiba" may remain in that cell.
    wb.setText(other, 5, 1, repeated[0]);

    const QByteArray bytes = wb.toBytes();
    const QString path = m_dir.filePath(QStringLiteral("pinned.xls"));
    wb.save(path);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY2(saved.readAll() == bytes, "save() and toBytes() disagree");
    const QJsonObject book = readBack(path);
    verifyClean(book);
    QVERIFY(book["stream"]["sst_continue_records"].toInt() >= 5);

    // Pins the whole output. Any change to the writer's layout, even one readers accept, changes
    // this size and hash, so both must be updated deliberately.
    QCOMPARE(bytes.size(), 140288);
    QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
             QByteArray("334b5586e286a24336c66e92cdb255374573052e5c04618f0417bf2a36094b3a"));
}

void TestXlsWorkbook::rejectsWhatASheetCannotHold_data()
{
    QTest::addColumn<WorkbookAction>("action");
    QTest::addColumn<QString>("error");   // the exception's type
    QTest::addColumn<QString>("message"); // part of its text
    // Adds one data row: the action, the expected exception type name, and a substring its what()
    // text must contain.
    const auto row = [](const char *tag, WorkbookAction a, const char *error, const char *message) {
        QTest::newRow(tag) << a << QString::fromLatin1(error) << QString::fromUtf8(message);
    };

    row("row 65536", [](XlsWorkbook &w) { w.setText(0, 65536, 0, "x"); }, "out_of_range", "row 65536");
    row("row 65536 blank", [](XlsWorkbook &w) { w.setBlank(0, 65536, 0); }, "out_of_range", "65536 rows");
    row("header row 65536", [](XlsWorkbook &w) { w.setHeaderRow(0, 65536); }, "out_of_range", "row 65536");
    row("negative row", [](XlsWorkbook &w) { w.setNumber(0, -1, 0, 1); }, "out_of_range", "row -1");
    row("column 256", [](XlsWorkbook &w) { w.setNumber(0, 0, 256, 1); }, "out_of_range", "column 256");
    row("width of column 256", [](XlsWorkbook &w) { w.setColumnWidth(0, 256, 10); }, "out_of_range", "column 256");
    // The fixture workbook holds only sheet 0, "Dados", so index 1 names no sheet.
    row("no such sheet", [](XlsWorkbook &w) { w.setText(1, 0, 0, "x"); }, "out_of_range", "no sheet 1");
    row("room in no such sheet", [](XlsWorkbook &w) { w.reserveCells(1, 10); }, "out_of_range", "no sheet 1");
    row("empty name", [](XlsWorkbook &w) { w.addSheet(QString()); }, "invalid_argument", "cannot be empty");
    row("32-character name", [](XlsWorkbook &w) { w.addSheet(QString(32, u'a')); }, "invalid_argument", "at most 31");
    for (const char *bad : {"[", "]", ":", "*", "?", "/", "\\"}) {
        const QString name = QStringLiteral("a%1b").arg(QLatin1String(bad));
        row(qPrintable(QStringLiteral("name with %1").arg(QLatin1String(bad))),
            [name](XlsWorkbook &w) { w.addSheet(name); }, "invalid_argument", "does not allow");
    }
    row("leading apostrophe", [](XlsWorkbook &w) { w.addSheet("'Dados"); }, "invalid_argument", "apostrophe");
    // Collides with the fixture sheet "Dados" when names are compared without regard to case.
    row("same name other case", [](XlsWorkbook &w) { w.addSheet("DADOS"); }, "invalid_argument", "already used");
    row("reserved name", [](XlsWorkbook &w) { w.addSheet("history"); }, "invalid_argument", "reserved");
    row("width over 255", [](XlsWorkbook &w) { w.setColumnWidth(0, 0, 255.5); }, "invalid_argument", "0 to 255");
    row("negative width", [](XlsWorkbook &w) { w.setColumnWidth(0, 0, -1); }, "invalid_argument", "0 to 255");
    row("NaN width", [](XlsWorkbook &w) { w.setColumnWidth(0, 0, std::nan("")); }, "invalid_argument", "0 to 255");
    row("NaN", [](XlsWorkbook &w) { w.setNumber(0, 0, 0, std::nan("")); }, "invalid_argument", "NaN");
    row("infinity", [](XlsWorkbook &w) { w.setNumber(0, 0, 0, std::numeric_limits<double>::infinity()); },
        "invalid_argument", "infinite");
    row("text of 32768", [](XlsWorkbook &w) { w.setText(0, 0, 0, QString(32768, u'a')); }, "invalid_argument", "32767");
    row("date before 1900", [](XlsWorkbook &w) { w.setDate(0, 0, 0, QDate(1899, 12, 31)); }, "invalid_argument", "1899-12-31");
    row("date after 9999", [](XlsWorkbook &w) { w.setDate(0, 0, 0, QDateTime(QDate(10000, 1, 1), QTime(0, 0))); },
        "invalid_argument", "9999-12-31");
    row("format of 256", [](XlsWorkbook &w) { w.setNumber(0, 0, 0, 1, QString(256, u'0')); }, "invalid_argument", "255");
    // Formats "0.0", "0.00" and so on up to 201 zeros are all distinct. The first 200 are
    // accepted, and the 201st must be refused.
    row("201 formats", [](XlsWorkbook &w) {
        for (int i = 0; i <= 200; ++i)
            w.setNumber(0, i, 0, 1, QStringLiteral("0.%1").arg(QString(i + 1, u'0')));
    }, "invalid_argument", "200 different");
    // Ignores the fixture and builds a fresh workbook that has no sheet.
    row("no sheet at all", [](XlsWorkbook &) { XlsWorkbook().toBytes(); }, "logic_error", "at least one sheet");
}

void TestXlsWorkbook::rejectsWhatASheetCannotHold()
{
    QFETCH(WorkbookAction, action);
    QFETCH(QString, error);
    QFETCH(QString, message);

    XlsWorkbook wb;
    wb.addSheet(QStringLiteral("Dados"));
    QString thrown, what;
    try {
        action(wb);
        // Reached only when the action did not throw. "nothing" then fails the type comparison
        // below.
        thrown = QStringLiteral("nothing");
    } catch (const std::out_of_range &e) {
        thrown = QStringLiteral("out_of_range");
        what = QString::fromUtf8(e.what());
    } catch (const std::invalid_argument &e) {
        thrown = QStringLiteral("invalid_argument");
        what = QString::fromUtf8(e.what());
    } catch (const std::logic_error &e) {
        thrown = QStringLiteral("logic_error");
        what = QString::fromUtf8(e.what());
    }
    QCOMPARE(thrown, error);
    QVERIFY2(what.contains(message), qPrintable(what));
    // A refused call leaves the workbook as it was, still writable.
    QCOMPARE(wb.sheetCount(), 1);
    QVERIFY(!wb.toBytes().isEmpty());
}

void TestXlsWorkbook::saveReportsIoErrors()
{
    XlsWorkbook wb;
    wb.setText(wb.addSheet(QStringLiteral("Dados")), 0, 0, QStringLiteral("x"));
    // One path has a missing parent folder, and the other names an existing folder. Saving to
    // either must fail.
    const QStringList badPaths = {
        m_dir.filePath(QStringLiteral("no-such-folder/out.xls")),
        m_dir.path(), // a folder, not a file
    };
    for (const QString &path : badPaths) {
        try {
            wb.save(path);
            QFAIL(qPrintable("save() accepted " + path));
        } catch (const std::runtime_error &e) {
            // The error text must name the path that could not be written.
            QVERIFY2(QString::fromUtf8(e.what()).contains(path), e.what());
        }
    }
}

// Opt-in (NUVRA_XLS_TIMING=1): 100 000 rows x 20 columns over two sheets,
// against the same cells written as CSV.
void TestXlsWorkbook::timingAgainstCsv()
{
    if (!qEnvironmentVariableIsSet("NUVRA_XLS_TIMING"))
        QSKIP("set NUVRA_XLS_TIMING=1 to time a 100 000 x 20 workbook");
    constexpr int kRows = 100000, kCols = 20;
    const QStringList cities = {"São Paulo", "Curitiba", "Belém", "Goiânia", "Maceió", "Florianópolis"};
    const QDate day(2024, 1, 1);

    QElapsedTimer timer;
    timer.start();
    XlsWorkbook wb;
    int sheet = -1, base = 0;
    for (int r = 0; r < kRows; ++r) {
        // Starts a new sheet whenever the row count reaches a multiple of XlsWorkbook::kMaxRows.
        // The sheet number in each name is one more than the index of the last sheet added, so the
        // first sheet is "Pedidos 1".
        if (r % XlsWorkbook::kMaxRows == 0) {
            sheet = wb.addSheet(QStringLiteral("Pedidos %1").arg(sheet + 2));
            base = r;
        }
        // Rows restart at 0 on each new sheet, measured from the row where that sheet began.
        const int row = r - base;
        for (int c = 0; c < kCols; ++c) {
            switch (c % 5) {
            case 0: wb.setText(sheet, row, c, QStringLiteral("PED%1-%2").arg(r).arg(c)); break;
            case 1: wb.setText(sheet, row, c, cities[(r + c) % cities.size()]); break;
            case 2: wb.setNumber(sheet, row, c, r * 1.25 + c, QStringLiteral("#,##0.00")); break;
            case 3: wb.setDate(sheet, row, c, day.addDays(r % 365)); break;
            default: wb.setNumber(sheet, row, c, r + c); break;
            }
        }
    }
    // restart() returns the elapsed time and resets the timer, so fill, save and CSV are each
    // timed separately.
    const qint64 fillMs = timer.restart();
    const QString xlsPath = m_dir.filePath(QStringLiteral("timing.xls"));
    wb.save(xlsPath);
    const qint64 saveMs = timer.restart();

    QFile csv(m_dir.filePath(QStringLiteral("timing.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    QByteArray line;
    for (int r = 0; r < kRows; ++r) {
        line.clear();
        for (int c = 0; c < kCols; ++c) {
            if (c)
                line += ';';
            switch (c % 5) {
            case 0: line += QStringLiteral("PED%1-%2").arg(r).arg(c).toUtf8(); break;
            case 1: line += cities[(r + c) % cities.size()].toUtf8(); break;
            case 2: line += QByteArray::number(r * 1.25 + c, 'f', 2); break;
            // Writes the same dates as text in dd/MM/yyyy form, Qt's spelling of the
            // day-month-year format used for the XLS cells.
            case 3: line += day.addDays(r % 365).toString(QStringLiteral("dd/MM/yyyy")).toUtf8(); break;
            default: line += QByteArray::number(r + c); break;
            }
        }
        line += '\n';
        csv.write(line);
    }
    csv.close();
    const qint64 csvMs = timer.elapsed();
    // Only reports times and sizes. Nothing here is compared, so the test passes whatever the
    // timings are.
    qInfo("xls: fill %lld ms + save %lld ms, %lld bytes; csv: %lld ms, %lld bytes", fillMs, saveMs,
          QFileInfo(xlsPath).size(), csvMs, csv.size());
}

QTEST_GUILESS_MAIN(TestXlsWorkbook)
#include "tst_xlsworkbook.moc"
