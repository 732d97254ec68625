// Exports lists with writeXls and writeXlsx and reads the files back with
// readers that share no code with the writers: xlrd (read_xls.py) and
// openpyxl (read_xlsx.py), which print the same JSON view of a workbook.

#include "formats/export/tableexport.h"
#include "frame/core/errors.h"

#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "workbookreader.h"
#include <QTimeZone>

#include <functional>
#include <limits>
#include <stdexcept>
#include <unistd.h>

using nuvra::formats::ExportColumn;
using nuvra::formats::ExportSource;

namespace {

class ListSource : public ExportSource {
public:
    using Values = std::function<QVariant(int row, int column)>;
    ListSource(QList<ExportColumn> columns, int rows, Values values)
        : m_columns(std::move(columns)), m_rows(rows), m_values(std::move(values))
    {
    }
    QList<ExportColumn> columns() const override { return m_columns; }
    int rowCount() const override { return m_rows; }
    // Row and column go straight to the callback, which must answer for every index the writer
    // asks for; nothing is stored, so a list of 65536 records costs no memory here.
    QVariant value(int row, int column) const override { return m_values(row, column); }

private:
    QList<ExportColumn> m_columns;
    int m_rows;
    Values m_values;
};

// The writer's error message, empty when it wrote the file.
QString exportList(const QString &extension, const QString &path, const QString &sheet, const ExportSource &source)
{
    try {
        // Any extension other than "xls" selects the xlsx writer.
        if (extension == u"xls")
            nuvra::formats::writeXls(path, sheet, source);
        else
            nuvra::formats::writeXlsx(path, sheet, source);
    } catch (const std::runtime_error &e) {
        // The message is read as UTF-8 so accented words in it survive into the test's failure
        // text.
        return QString::fromUtf8(e.what());
    }
    // An empty string means the writer returned normally; only std::runtime_error is turned into
    // text, and any other exception leaves the test function.
    return {};
}

// A list as the routing console shows one: the captions and formats of the
// screen, with every kind of value a grid cell holds.
const QList<ExportColumn> kColumns = {
    {QStringLiteral("Pedido"), {}, 60},
    {QStringLiteral("Cliente"), {}, 220},
    {QStringLiteral("Peso Total"), QStringLiteral("##,##0.00"), 90},
    {QStringLiteral("Qtde"), QStringLiteral("##,##0"), 70},
    {QStringLiteral("Emissão"), QStringLiteral("dd/mm/yyyy"), 80},
    {QStringLiteral("Alteração às"), QStringLiteral("dd/mm/yyyy hh:nn:ss"), 130},
    {QStringLiteral("Observação"), {}, 5},
};

// Rows are in kColumns order, and kRows[i] lands on sheet row i + 1 because row 0 holds the
// captions. They mix int and qlonglong, a NaN, null QVariants, an invalid QDate, dates before
// 1900, a QDateTime with a -3 h offset and a plain QDate under a date-time column. For example,
// kRows[1][2] is QVariant() and is expected as "empty" at 2,2.
const QList<QVariantList> kRows = {
    {1001, QStringLiteral("Padaria São José & Filhos Ltda"), 1234.5, 12, QDate(2024, 2, 29),
     // Written as it reads, whatever its zone.
     QDateTime(QDate(2024, 3, 10), QTime(0, 30, 5), QTimeZone(-3 * 3600)),
     QStringLiteral("<b>ação</b> \"urgente\"")},
    {qlonglong(1002), QStringLiteral("Açougue Boi Gordo"), QVariant(), 0, QDate(),
     QDateTime(QDate(1900, 3, 1), QTime(23, 59, 59, 500)), QDate(2023, 12, 31)},
    {1003, QString(), QStringLiteral("n/d"), -7, QDate(1899, 12, 31), QDateTime(QDate(2024, 1, 2), QTime(0, 0)),
     QDateTime(QDate(2024, 5, 6), QTime(14, 15, 16))},
    {1004, QStringLiteral("日本 — €"), std::numeric_limits<double>::quiet_NaN(), qlonglong(1000000000),
     QDate(1900, 1, 1), QVariant(), QDateTime(QDate(2024, 7, 8), QTime(0, 0))},
};

// What a reader must find in each cell; kind "empty" means no cell at all.
struct Expected {
    // Sheet coordinates, header included: row 1 is kRows[0].
    int row, col;
    // One of "number", "text", "date" or "empty", matched with qstrcmp against the reader's "k"
    // field.
    const char *kind;
    QVariant value; // text, number, or ISO date and time for dates
    // The number format the reader reports, not the column's own text: "##,##0.00" must come back
    // as "#,##0.00" and "dd/mm/yyyy hh:nn:ss" as "dd/mm/yyyy hh:mm:ss".
    const char *format;
};

// Lists every data cell of kRows. The non-empty ones are counted during the test, so a stray cell
// the writer adds for a null, NaN or invalid value fails the final size check. NaN at kRows[3][2]
// must vanish (4,2), while 1899-12-31 at kRows[2][4] becomes the text "31/12/1899" at 3,4.
const QList<Expected> kExpected = {
    {1, 0, "number", 1001, "General"},
    {1, 1, "text", QStringLiteral("Padaria São José & Filhos Ltda"), "General"},
    {1, 2, "number", 1234.5, "#,##0.00"},
    {1, 3, "number", 12, "#,##0"},
    {1, 4, "date", "2024-02-29T00:00:00.000", "dd/mm/yyyy"},
    {1, 5, "date", "2024-03-10T00:30:05.000", "dd/mm/yyyy hh:mm:ss"},
    {1, 6, "text", QStringLiteral("<b>ação</b> \"urgente\""), "General"},
    {2, 0, "number", 1002, "General"},
    {2, 1, "text", QStringLiteral("Açougue Boi Gordo"), "General"},
    {2, 2, "empty", {}, ""},
    {2, 3, "number", 0, "#,##0"},
    {2, 4, "empty", {}, ""},
    {2, 5, "date", "1900-03-01T23:59:59.500", "dd/mm/yyyy hh:mm:ss"},
    // A date under a column format that would show it as a number.
    {2, 6, "date", "2023-12-31T00:00:00.000", "dd/mm/yyyy"},
    {3, 0, "number", 1003, "General"},
    {3, 1, "empty", {}, ""},
    {3, 2, "text", "n/d", "General"},
    {3, 3, "number", -7, "#,##0"},
    // Before the first date Excel holds: as the grid shows it.
    {3, 4, "text", "31/12/1899", "General"},
    {3, 5, "date", "2024-01-02T00:00:00.000", "dd/mm/yyyy hh:mm:ss"},
    {3, 6, "date", "2024-05-06T14:15:16.000", "dd/mm/yyyy hh:mm:ss"},
    {4, 0, "number", 1004, "General"},
    {4, 1, "text", QStringLiteral("日本 — €"), "General"},
    {4, 2, "empty", {}, ""},
    {4, 3, "number", 1e9, "#,##0"},
    {4, 4, "date", "1900-01-01T00:00:00.000", "dd/mm/yyyy"},
    {4, 5, "empty", {}, ""},
    {4, 6, "date", "2024-07-08T00:00:00.000", "dd/mm/yyyy"},
};

QString describe(const QJsonObject &cell)
{
    // One compact line per cell, so failure messages stay on a single line.
    return QString::fromUtf8(QJsonDocument(cell).toJson(QJsonDocument::Compact));
}

} // namespace

// Three data-driven tests share one temporary folder, made when the object is built and removed
// with it; each row writes a file whose name carries its row's parameters so rows never reuse a
// file.
class TestTableExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exportsEveryKindOfCell_data();
    void exportsEveryKindOfCell();
    void splitsLongListsIntoSheets_data();
    void splitsLongListsIntoSheets();
    void reportsWhatCannotBeWritten_data();
    void reportsWhatCannotBeWritten();

private:
    QJsonObject readBack(const QString &path);

    // Shared by every row of every test; its validity is checked once in initTestCase.
    QTemporaryDir m_dir;
};

// An empty object is returned whenever the reader logged anything or listed problems with the
// container or the streams, so callers treat an empty result as a refused file and the warning
// shows why.
QJsonObject TestTableExport::readBack(const QString &path)
{
    const QJsonObject book = nuvra::test::readWorkbook(path);
    // Whatever the reader had to work around is a fault of the writer.
    if (!book["log"].toString().isEmpty() || !book["container"]["problems"].toArray().isEmpty()
        || !book["stream_problems"].toArray().isEmpty()) {
        qWarning().noquote() << "the reader complained:" << book["log"].toString()
                             << describe(book["container"].toObject()) << book["stream_problems"].toArray();
        return {};
    }
    return book;
}

void TestTableExport::initTestCase()
{
    // initTestCase runs once before any test, so a missing folder or interpreter stops the run at
    // once instead of failing every row.
    QVERIFY(m_dir.isValid());
    // An empty result from pythonWith is taken as no interpreter with both modules.
    QVERIFY2(!nuvra::test::pythonWith(QStringLiteral("xlrd, openpyxl")).isEmpty(),
             "no python3 with xlrd and openpyxl: apt-get install python3-xlrd python3-openpyxl, or set NUVRA_PYTHON");
}

void TestTableExport::exportsEveryKindOfCell_data()
{
    QTest::addColumn<QString>("extension");
    // The same checks run against each writer.
    QTest::newRow("xls") << QStringLiteral("xls");
    QTest::newRow("xlsx") << QStringLiteral("xlsx");
}

// Writes kRows with the chosen writer, reads it back and checks the sheet name, its size, the bold
// caption row and the column widths, every expected cell, and finally that the sheet holds no
// other cell.
void TestTableExport::exportsEveryKindOfCell()
{
    QFETCH(QString, extension);
    // The row count comes from kRows itself, so the lambda's indexes stay in range.
    const ListSource source(kColumns, int(kRows.size()), [](int r, int c) { return kRows[r][c]; });
    // The file name has a space and non-ASCII letters, so the writer must open such paths.
    const QString path = m_dir.filePath(QStringLiteral("Exportação de pedidos.") + extension);
    // The ':' and the '/' in this name each come back as '_', as the comparison below expects.
    const QString error = exportList(extension, path, QStringLiteral("Pendentes: 01/2024"), source);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QJsonObject book = readBack(path);
    QVERIFY2(!book.isEmpty(), "the reader refused the file");
    const QJsonArray sheets = book["sheets"].toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    // Characters Excel forbids in sheet names do not stop the export.
    QCOMPARE(sheet["name"].toString(), QStringLiteral("Pendentes_ 01_2024"));
    // One caption row plus four records: 5 rows and 7 columns.
    QCOMPARE(sheet["nrows"].toInt(), 1 + kRows.size());
    QCOMPARE(sheet["ncols"].toInt(), kColumns.size());

    // Keyed by (row, column); a missing cell looks up as an empty object whose "k" is not "text",
    // so a missing caption fails its check.
    QHash<QPair<int, int>, QJsonObject> cells;
    for (const QJsonValue &v : sheet["cells"].toArray())
        cells.insert({v["r"].toInt(), v["c"].toInt()}, v.toObject());

    // Counts every cell the test expects, captions included, for the comparison with cells.size()
    // at the end.
    int present = 0;
    for (int c = 0; c < kColumns.size(); ++c) {
        const QJsonObject cell = cells.value({0, c});
        QVERIFY2(cell["k"].toString() == u"text" && cell["v"].toString() == kColumns[c].caption && cell["b"].toBool(),
                 qPrintable(QStringLiteral("header %1: %2").arg(c).arg(describe(cell))));
        ++present;
        // Pixels in Excel's character unit, never so narrow that it hides the column.
        const double expected = std::max(kColumns[c].widthPixels, 14) / 7.0;
        // The reader keys widths by the column number as a string.
        const double width = sheet["widths"][QString::number(c)].toDouble();
        QVERIFY2(qAbs(width - expected) < 0.01,
                 qPrintable(QStringLiteral("column %1 is %2 characters wide, expected %3").arg(c).arg(width).arg(expected)));
    }

    for (const Expected &e : kExpected) {
        const QString where = QStringLiteral("cell %1,%2").arg(e.row).arg(e.col);
        // An empty value must produce no cell at all, not a blank one.
        if (qstrcmp(e.kind, "empty") == 0) {
            QVERIFY2(!cells.contains({e.row, e.col}), qPrintable(where + ": " + describe(cells.value({e.row, e.col}))));
            continue;
        }
        ++present;
        const QJsonObject cell = cells.value({e.row, e.col});
        const QString got = where + ": " + describe(cell);
        QVERIFY2(cell["k"].toString() == QLatin1String(e.kind), qPrintable(got));
        QVERIFY2(cell["f"].toString() == QLatin1String(e.format), qPrintable(got));
        // Only the caption row is bold.
        QVERIFY2(!cell["b"].toBool(), qPrintable(got));
        // Numbers are compared as doubles, so 1001 and 1001.0 match; dates are compared through
        // the reader's ISO text, milliseconds included, as in 23:59:59.500.
        if (qstrcmp(e.kind, "number") == 0)
            QVERIFY2(cell["v"].toDouble() == e.value.toDouble(), qPrintable(got));
        else if (qstrcmp(e.kind, "date") == 0)
            QVERIFY2(cell["iso"].toString() == e.value.toString(), qPrintable(got));
        else
            QVERIFY2(cell["v"].toString() == e.value.toString(), qPrintable(got));
    }
    // Any cell not in kColumns or kExpected makes the sizes differ.
    QCOMPARE(cells.size(), present);
}

void TestTableExport::splitsLongListsIntoSheets_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QList<int>>("recordsPerSheet");

    // The second sheet's name must also stay within 31 characters: the tail is cut to 27
    // characters and " (2)" is appended.
    const QString longName = QStringLiteral("Relatório de pedidos pendentes!"); // the 31 characters Excel allows
    // No records still gives one sheet with its caption row.
    QTest::newRow("xls: an empty list still has its header")
        << "xls" << 0 << "Vazia" << QStringList{"Vazia"} << QList<int>{0};
    // 65535 records plus the caption fill the 65536 rows of an xls sheet.
    QTest::newRow("xls: 65535 records fill one sheet")
        << "xls" << 65535 << "Pedidos" << QStringList{"Pedidos"} << QList<int>{65535};
    QTest::newRow("xls: the 65536th record opens a second sheet")
        << "xls" << 65536 << longName << QStringList{longName, QStringLiteral("Relatório de pedidos penden (2)")}
        << QList<int>{65535, 1};
    QTest::newRow("xlsx: 65536 records fit one sheet")
        << "xlsx" << 65536 << "Pedidos" << QStringList{"Pedidos"} << QList<int>{65536};
}

// Records are numbered from 1 with the code "P<n>". The test checks the number and names of the
// sheets, the caption row that starts each sheet, and that the records run in order across sheets,
// each exactly once.
void TestTableExport::splitsLongListsIntoSheets()
{
    QFETCH(QString, extension);
    QFETCH(int, records);
    QFETCH(QString, sheetName);
    QFETCH(QStringList, sheets);
    QFETCH(QList<int>, recordsPerSheet);

    const QList<ExportColumn> columns = {{QStringLiteral("Seq"), QStringLiteral("##,##0"), 60},
                                         {QStringLiteral("Código"), {}, 80}};
    const ListSource source(columns, records, [](int r, int c) {
        // Column 0 holds r + 1, so the first record reads 1 and matches the counter next.
        return c == 0 ? QVariant(r + 1) : QVariant(QStringLiteral("P%1").arg(r + 1));
    });
    const QString path = m_dir.filePath(QStringLiteral("longa-%1.%2").arg(records).arg(extension));
    const QString error = exportList(extension, path, sheetName, source);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QJsonObject book = readBack(path);
    QVERIFY2(!book.isEmpty(), "the reader refused the file");
    const QJsonArray read = book["sheets"].toArray();
    QCOMPARE(read.size(), sheets.size());
    // next runs across all sheets; a skipped, repeated or misplaced record breaks its equality
    // with the sequence cell.
    int next = 1; // every record, in order, each once
    for (int s = 0; s < read.size(); ++s) {
        const QJsonObject sheet = read[s].toObject();
        QCOMPARE(sheet["name"].toString(), sheets[s]);
        QCOMPARE(sheet["nrows"].toInt(), 1 + recordsPerSheet[s]);
        const QJsonArray cells = sheet["cells"].toArray();
        // Two cells per row, captions included, since no value is ever null.
        QCOMPARE(cells.size(), 2 * (1 + recordsPerSheet[s]));
        // The reader's cells are taken in row order: the first two are the captions, then the two
        // cells of each record.
        for (int c = 0; c < 2; ++c) {
            QCOMPARE(cells[c]["v"].toString(), columns[c].caption);
            QVERIFY(cells[c]["b"].toBool());
        }
        for (int i = 2; i < cells.size(); i += 2) {
            const QJsonValue seq = cells[i], code = cells[i + 1];
            // Pairs map back to sheet rows: i = 2 is row 1 and i = 4 is row 2.
            const int row = i / 2;
            if (seq["r"].toInt() != row || seq["v"].toDouble() != next || seq["f"].toString() != u"#,##0"
                || code["r"].toInt() != row || code["v"].toString() != QStringLiteral("P%1").arg(next))
                QFAIL(qPrintable(QStringLiteral("sheet %1, record %2: %3 %4")
                                     .arg(s).arg(next).arg(describe(seq.toObject()), describe(code.toObject()))));
            ++next;
        }
    }
    // With 0 records the loop never runs, next stays 1 and the total is 0.
    QCOMPARE(next - 1, records);
}

void TestTableExport::reportsWhatCannotBeWritten_data()
{
    QTest::addColumn<QString>("extension");
    // Each problem is a case name that reportsWhatCannotBeWritten builds by hand for both writers.
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("cause"); // besides the file's name, in the user's message

    for (const QString &extension : {QStringLiteral("xls"), QStringLiteral("xlsx")}) {
        // The lambda is called inside the loop body, while extension is still alive; rows are
        // named like "xls: disk full".
        const auto row = [&](const char *problem, const QString &cause) {
            QTest::addRow("%s: %s", qPrintable(extension), problem) << extension << problem << cause;
        };
        row("missing folder", QStringLiteral(": a pasta não existe."));
        row("path is a folder", QStringLiteral(": já existe uma pasta com esse nome."));
        row("read-only folder", QStringLiteral(": sem permissão de escrita na pasta."));
        row("disk full", QStringLiteral(": não há espaço em disco."));
        // One character more than a cell holds.
        row("text too long", QStringLiteral("tem um texto de 32768 caracteres e uma célula comporta 32767."));
        // One column more than each format holds.
        row("too many columns", extension == u"xls" ? QStringLiteral("a lista tem 257 colunas e uma planilha comporta 256.")
                                                    : QStringLiteral("a lista tem 16385 colunas e uma planilha comporta 16384."));
    }
}

namespace {

// Quietly: a refused mount is a skipped row, not noise.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // False when the program cannot start, runs past 30 s, crashes or exits non-zero; its output
    // is never read.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A small file system of its own under dir, taken away at the end of the row.
struct Mount {
    QString dir;
    // True only when the mount command succeeded, so the destructor unmounts only what it mounted.
    bool mounted = false;
    Mount(const QString &folder, const QString &options) : dir(folder)
    {
        // The mount point must exist before mount; the result of mkpath is not checked, since a
        // failed mkpath shows up as a failed mount.
        QDir().mkpath(dir);
        mounted = run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", options, "tmpfs", dir});
    }
    // Runs when the test's unique_ptr goes out of scope, also after a QSKIP or a failed QVERIFY,
    // since both return from the test function.
    ~Mount()
    {
        if (mounted)
            run(QStringLiteral("umount"), {dir});
    }
};

} // namespace

// Builds one failing situation per row and places an earlier file at the target where its folder
// exists. The export must throw a Failure whose message starts with the quoted path and ends with
// the row's cause and whose details carry other text. The earlier file must stay byte for byte,
// and no "sub" folder may appear.
void TestTableExport::reportsWhatCannotBeWritten()
{
    QFETCH(QString, extension);
    QFETCH(QString, problem);
    QFETCH(QString, cause);

    // "<problem> <extension>" inside m_dir, unique per row.
    const QString base = m_dir.filePath(QStringLiteral("%1 %2").arg(problem, extension));
    QString path = base + u'.' + extension;
    QList<ExportColumn> columns = {{QStringLiteral("Mensagem"), {}, 200}};
    int rows = 1;
    std::function<QVariant(int, int)> values = [](int, int) { return QVariant(QStringLiteral("ok")); };
    // Declared before the export so the tmpfs stays mounted until the function returns.
    std::unique_ptr<Mount> mount;
    if (problem == u"missing folder") {
        // base itself is never created, so the writer would have to create two folders to succeed;
        // the check near the end makes sure it made none.
        path = base + QStringLiteral("/sub/lista.") + extension;
    } else if (problem == u"path is a folder") {
        // A folder sits at the exact file path, so there is no earlier file to keep.
        QVERIFY(QDir().mkpath(path));
    } else if (problem == u"read-only folder") {
        // Root writes through any mode bits; a read-only mount stops it too.
        if (geteuid() == 0) {
            // mode=0777 lets the earlier file be written before the mount is made read-only.
            mount = std::make_unique<Mount>(base, QStringLiteral("size=64k,mode=0777"));
            if (!mount->mounted)
                QSKIP("mounting a tmpfs is not permitted here");
        } else {
            // A plain folder; its mode bits are lowered only after the earlier file is written.
            QVERIFY(QDir().mkpath(base));
        }
        path = base + QStringLiteral("/lista.") + extension;
    } else if (problem == u"disk full") {
        // A 64 KiB tmpfs, far below what the 8000 rows below take.
        mount = std::make_unique<Mount>(base, QStringLiteral("size=64k"));
        if (!mount->mounted)
            QSKIP("mounting a tmpfs is not permitted here");
        path = base + QStringLiteral("/lista.") + extension;
        // Texts that neither the string table nor the zip can fold together.
        rows = 8000;
        // Each row gets the 40 hex digits of the SHA-1 of its number, distinct for every row: 8000
        // × 40 = 320000 characters.
        values = [](int r, int) {
            return QVariant(QString::fromLatin1(
                QCryptographicHash::hash(QByteArray::number(r), QCryptographicHash::Sha1).toHex()));
        };
    } else if (problem == u"text too long") {
        // 32768 characters in the one cell, one over the limit.
        values = [](int, int) { return QVariant(QString(32768, u'ç')); };
    } else {
        // Reached by "too many columns", and by any problem name not matched above.
        columns = QList<ExportColumn>(extension == u"xls" ? 257 : 16385, ExportColumn{QStringLiteral("C"), {}, 40});
    }
    // A failed export leaves an earlier file as it was.
    const QByteArray earlier = "an earlier export";
    // Written only where a file can stand: not over a folder and not in a missing folder. For the
    // tmpfs rows it lands inside the mount.
    if (!QFileInfo(path).isDir() && QFileInfo(path).dir().exists()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    // Protection is applied only after the earlier file exists, since it must be written first.
    if (problem == u"read-only folder") {
        if (mount)
            QVERIFY(run(QStringLiteral("mount"), {"-o", "remount,ro", base}));
        else // the earlier file too, or it would be written in place
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner)
                    && QFile::setPermissions(base, QFile::ReadOwner | QFile::ExeOwner));
    }
    const ListSource source(columns, rows, values);

    // Returning normally from either writer is itself the failure.
    try {
        if (extension == u"xls")
            nuvra::formats::writeXls(path, QStringLiteral("Lista"), source);
        else
            nuvra::formats::writeXlsx(path, QStringLiteral("Lista"), source);
        QFAIL("written");
    } catch (const nuvra::frame::Failure &e) {
        // The path is quoted exactly as the test passed it.
        QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível gravar a planilha \"%1\"").arg(path)),
                 qPrintable(e.message()));
        // For the folder and disk rows the cause begins with ": ", right after the quoted name.
        QVERIFY2(e.message().endsWith(cause), qPrintable(e.message()));
        // The system's own text stays for support.
        QVERIFY2(!e.details().isEmpty() && e.details() != e.message(), qPrintable(e.details()));
    }
    // Skipped for the rows where the path is a folder or its folder is missing, since no earlier
    // file exists there.
    if (QFileInfo(path).isFile()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), earlier);
    }
    // Only the missing-folder row could create it.
    QVERIFY(!QFileInfo::exists(base + u"/sub"));
    // Owner write is given back so the temporary folder can be removed at the end of the run.
    if (problem == u"read-only folder" && !mount)
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTableExport)
#include "tst_tableexport.moc"
