/*
 * Tests DataGrid and the display formatting helpers: number and date formats, rendering in each
 * session language, filtering on shown text with accents and case ignored, sorting by field, the
 * tick column by mouse, Space and code, running tick totals checked against a recount after random
 * actions, detail rows, an export source that follows the on-screen columns, and printing a query
 * result to PDF. orders() and columns() supply a fixed four-row set whose SITUACAO column is
 * hidden, and ShownGrid puts that set on screen for the mouse and key tests. Tests that change the
 * language put Portuguese back with a scope guard.
 */
#include "db/connection.h"
#include "db/query.h"
#include "formats/export/tableexport.h"
#include "frame/widgets/datagrid.h"
#include "frame/core/displayformat.h"
#include "frame/core/language.h"
#include "testdb.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace nuvra;
using namespace nuvra::frame;

namespace {

// Row 2 starts ticked, row 3 has a null weight that sorts first, and only row 1 has SITUACAO "C",
// which the colour test relies on.
RowSet orders()
{
    RowSet rows({"SELECIONADO", "PEDIDO", "CLIENTE", "PESO", "EMISSAO", "SITUACAO"});
    rows.appendRow({0, 10, QStringLiteral("Padaria São José"), 1234.5, QDate(2026, 12, 1), QStringLiteral("F")});
    rows.appendRow({0, 11, QStringLiteral("Mercado Ação"), 10.0, QDate(2026, 12, 3), QStringLiteral("C")});
    rows.appendRow({1, 12, QStringLiteral("Padaria Bom Pão"), 0.5, QDate(2026, 11, 30), QStringLiteral("F")});
    rows.appendRow({0, 13, QStringLiteral("Distribuidora 100%"), QVariant(), QDate(2026, 12, 2), QStringLiteral("F")});
    return rows;
}

QList<GridColumn> columns()
{
    // The third value decides whether a column is shown: only SITUACAO is false, and the grid
    // hides it, which later tests rely on; the fourth is the display format used for the weight
    // and date columns.
    return {{"SELECIONADO", "", true, {}, 24},
            {"PEDIDO", "Pedido", true, {}, -1},
            {"CLIENTE", "Razão Social", true, {}, -1},
            {"PESO", "Peso", true, "##,##0.00", -1},
            {"EMISSAO", "Emissão", true, "dd/mm/yyyy", -1},
            {"SITUACAO", "Situação", false, {}, -1}};
}

// A grid of the orders on screen, the way a user meets it.
struct ShownGrid : DataGrid {
    ShownGrid()
    {
        setColumns(::columns());
        setTickField(QStringLiteral("SELECIONADO"));
        setRows(orders());
        resize(700, 260);
        show();
        QVERIFY(QTest::qWaitForWindowExposed(this));
    }
    // Row and column index the view's model, so they follow the shown order; the result is the
    // cell's centre in viewport coordinates, which is where mouseClick on viewport() expects a
    // point.
    QPoint cell(int row, int column) const
    {
        return view()->visualRect(view()->model()->index(row, column)).center();
    }
};

// What pdftotext reads, runs of blanks made one.
QString pdfText(const QString &file)
{
    QProcess text;
    // With -layout, pdftotext keeps table cells on their lines, and "-" sends the text to standard
    // output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // If the process does not finish within the default wait, an empty string is returned, so the
    // text checks that follow fail instead of hanging.
    if (!text.waitForFinished())
        return {};
    // Collapsing blanks lets single-spaced strings such as the subtitle match however much padding
    // the layout added.
    return QString::fromUtf8(text.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void displayFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // The workstation form uses '.' for thousands and ',' for decimals: 1234567.891 becomes
        // "1.234.567,89".
        QTest::newRow("thousands and decimals") << QVariant(1234567.891) << "##,##0.00" << "1.234.567,89";
        QTest::newRow("half rounds away from zero") << QVariant(0.5) << "##,##0" << "1";
        // The double nearest 1.005 lies slightly below it, yet "1,01" is expected, so the
        // formatter must round the written decimal and not the binary value.
        QTest::newRow("half cent") << QVariant(1.005) << "##,##0.00" << "1,01";
        QTest::newRow("negative") << QVariant(-1234.5) << "##,##0.00" << "-1.234,50";
        // -0.001 rounds to zero and is written without a minus sign.
        QTest::newRow("negative zero") << QVariant(-0.001) << "##,##0.00" << "0,00";
        QTest::newRow("integer") << QVariant(1000) << "##,##0" << "1.000";
        QTest::newRow("below a thousand") << QVariant(999.0) << "##,##0" << "999";
        QTest::newRow("date") << QVariant(QDate(2026, 12, 13)) << "dd/mm/yyyy" << "13/12/2026";
        // With no format, a timestamp at midnight shows only the date, while any other time adds
        // hours, minutes and seconds.
        QTest::newRow("timestamp at midnight") << QVariant(QDateTime(QDate(2026, 12, 13), QTime(0, 0))) << ""
                                               << "13/12/2026";
        QTest::newRow("timestamp") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))) << "" << "02/01/2026 03:04:05";
        QTest::newRow("plain float") << QVariant(2.25) << "" << "2,25";
        // A null value gives empty text, and text is returned as it is even under a number format.
        QTest::newRow("null") << QVariant() << "##,##0.00" << "";
        QTest::newRow("text keeps its form") << QVariant(QStringLiteral("1.5")) << "##,##0.00" << "1.5";
    }
    void displayFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(formatForDisplay(value, format), text);
    }

    // What a person reads follows the session's language; Portuguese is the
    // workstation's own.
    void displayedInEachLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("plain");
        // Codes 1 and 2 share day-first dates and '.' thousands; code 3 puts the month first and
        // swaps the separators. The timestamp format writes minutes as "nn".
        QTest::newRow("Portuguese") << 1 << "11/01/2026" << "11/01/2026 14:05:09" << "-1.234.567,89" << "2,25";
        QTest::newRow("Spanish") << 2 << "11/01/2026" << "11/01/2026 14:05:09" << "-1.234.567,89" << "2,25";
        QTest::newRow("English") << 3 << "01/11/2026" << "01/11/2026 14:05:09" << "-1,234,567.89" << "2.25";
    }
    void displayedInEachLanguage()
    {
        QFETCH(int, language);
        // The guard restores language 1 even when a QTEST fails and returns early, so later rows
        // and tests start from Portuguese.
        const auto back = qScopeGuard([] { applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR)); });
        applyLanguage(language, QStringLiteral(NUVRA_BINARY_DIR));
        QTEST(formatForDisplay(QDate(2026, 1, 11), QStringLiteral("dd/mm/yyyy")), "date");
        QTEST(formatForDisplay(QDateTime(QDate(2026, 1, 11), QTime(14, 5, 9)), QStringLiteral("dd/mm/yyyy hh:nn:ss")),
              "timestamp");
        QTEST(formatForDisplay(-1234567.891, QStringLiteral("##,##0.00")), "number");
        QTEST(formatForDisplay(2.25, QString()), "plain");
        // What is written keeps the workstation's in every language.
        QCOMPARE(formatForWorkstation(QDate(2026, 1, 11), QString()), QStringLiteral("11/01/2026"));
        QCOMPARE(formatForWorkstation(-1234567.891, QStringLiteral("##,##0.00")), QStringLiteral("-1.234.567,89"));
        // With no language loaded, display falls back to the workstation form.
        removeLanguage();
        QCOMPARE(formatForDisplay(QDate(2026, 1, 11), QString()), QStringLiteral("11/01/2026"));
    }

    void showsFiltersSortsAndTicks()
    {
        DataGrid grid;
        grid.setColumns(columns());
        grid.setTickField(QStringLiteral("SELECIONADO"));
        grid.setRows(orders());
        grid.setFooter(QStringLiteral("PEDIDO"), DataGrid::Summary::Count, QStringLiteral("Total:,0"));
        QVERIFY(grid.view()->isColumnHidden(5));
        QCOMPARE(grid.shownRows(), (QList<int>{0, 1, 2, 3}));
        // The Count footer with the "Total:,0" pattern gives "Total: 4" here and follows the
        // filter, giving "Total: 2" once only two rows remain.
        QCOMPARE(grid.footerText(), QStringLiteral("Total: 4"));

        // The filter matches what the user sees, any case.
        grid.setFilterText(QStringLiteral("padaria"));
        QCOMPARE(grid.shownRows(), (QList<int>{0, 2}));
        QCOMPARE(grid.footerText(), QStringLiteral("Total: 2"));
        // "1.234,5" matches row 0 only through its formatted weight "1.234,50"; the raw 1234.5 has
        // no comma.
        grid.setFilterText(QStringLiteral("1.234,5"));
        QCOMPARE(grid.shownRows(), QList<int>{0});
        grid.setFilterText(QStringLiteral("100%"));
        QCOMPARE(grid.shownRows(), QList<int>{3});
        // No shown cell of any row holds an "f" in any case, so an empty result proves hidden
        // columns are not searched.
        grid.setFilterText(QStringLiteral("F")); // only the hidden column holds it
        QVERIFY(grid.shownRows().isEmpty());

        // Ticks touch only the rows shown.
        grid.setFilterText(QStringLiteral("padaria"));
        // -1 inverts each shown row: with rows 0 and 2 shown, row 0 becomes ticked and row 2,
        // ticked at start, is cleared, leaving only row 0 ticked once the filter is removed.
        grid.tickShown(-1);
        grid.setFilterText(QString());
        QCOMPARE(grid.tickedShownRows(), QList<int>{0});
        grid.tickShown(1);
        QCOMPARE(grid.tickedShownRows(), (QList<int>{0, 1, 2, 3}));
        grid.tickShown(0);
        QVERIFY(grid.tickedShownRows().isEmpty());

        // A click on the box ticks; the local copy holds it.
        const QModelIndex box = grid.view()->model()->index(1, 0);
        QVERIFY(grid.view()->model()->setData(box, Qt::Checked, Qt::CheckStateRole));
        // The field is looked up in lower case here, so value() finds fields whatever their case.
        QCOMPARE(grid.rows().value(1, QStringLiteral("selecionado")).toInt(), 1);
        // Only the tick column accepts edits; writing a name cell is refused.
        QVERIFY(!grid.view()->model()->setData(grid.view()->model()->index(1, 2), QStringLiteral("x"), Qt::EditRole));

        // Sorting by a title: numbers as numbers, nulls first, dates as dates.
        grid.sortByField(QStringLiteral("PESO"));
        // By weight: row 3 (null) first, then 0.5, 10 and 1234.5, giving 3, 2, 1, 0.
        QCOMPARE(grid.shownRows(), (QList<int>{3, 2, 1, 0}));
        grid.sortByField(QStringLiteral("EMISSAO"), Qt::DescendingOrder);
        // Descending by emission puts row 1, the latest, first and row 2, the earliest, last.
        QCOMPARE(grid.shownRows(), (QList<int>{1, 3, 0, 2}));
        grid.sortByField(QStringLiteral("CLIENTE"));
        // By name: Distribuidora, Mercado, Padaria Bom Pão, Padaria São José gives 3, 1, 2, 0.
        QCOMPARE(grid.shownRows(), (QList<int>{3, 1, 2, 0}));
    }

    void rowColoursAndDetails()
    {
        DataGrid grid;
        grid.setColumns(columns());
        grid.setRowColor([](const RowSet &rows, int row) {
            // Rows with SITUACAO "C" get red text; an invalid QColor leaves the role empty, as the
            // next check shows.
            return rows.value(row, QStringLiteral("SITUACAO")).toString() == u"C" ? QColor(Qt::red) : QColor();
        });
        grid.setRows(orders());
        QCOMPARE(grid.model()->data(grid.model()->index(1, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!grid.model()->data(grid.model()->index(0, 2), Qt::ForegroundRole).isValid());

        RowSet items({"PEDIDO", "PRODUTO"});
        items.appendRow({10, QStringLiteral("Pão")});
        items.appendRow({12, QStringLiteral("Bolo")});
        items.appendRow({10, QStringLiteral("Leite")});
        // Items are linked to master rows with the same PEDIDO: order 10 (row 0) gets Pão and
        // Leite, and order 11 (row 1) gets none.
        grid.model()->setDetail(items, QStringLiteral("PEDIDO"), QStringLiteral("PEDIDO"),
                                {{"PEDIDO", "Pedido", true, {}, -1}, {"PRODUTO", "Produto", true, {}, -1}});
        const QModelIndex first = grid.model()->index(0, 0);
        QCOMPARE(grid.model()->rowCount(first), 2);
        QCOMPARE(grid.model()->index(1, 1, first).data().toString(), QStringLiteral("Leite"));
        QCOMPARE(grid.model()->rowCount(grid.model()->index(1, 0)), 0);
    }

    void exportSourceFollowsTheScreen()
    {
        DataGrid grid;
        grid.setColumns(columns());
        grid.setRows(orders());
        // Section 3 is moved to visual position 1, so the export must list Peso second, after the
        // tick column.
        grid.view()->header()->moveSection(3, 1); // the user drags "Peso" to the front
        grid.setFilterText(QStringLiteral("padaria"));
        const auto source = grid.exportSource();
        QStringList captions;
        for (const auto &c : source->columns())
            captions << c.caption;
        // The hidden SITUACAO column is left out, and the tick column stays with an empty caption.
        QCOMPARE(captions, (QStringList{"", "Peso", "Pedido", "Razão Social", "Emissão"}));
        QCOMPARE(source->rowCount(), 2);
        // Export row 1 is the second padaria row, model row 2, and export column 1 is Peso, so the
        // value is 0.5 kept raw, with its format carried beside it.
        QCOMPARE(source->value(1, 1), QVariant(0.5));
        QCOMPARE(source->columns()[1].displayFormat, QStringLiteral("##,##0.00"));
    }

    void spaceTicksTheCurrentRow_data()
    {
        QTest::addColumn<int>("column");
        // Each data row clicks a cell of a different type, so Space must tick whichever kind of
        // cell became current.
        QTest::newRow("after a click on a name") << 2;
        QTest::newRow("after a click on a number") << 3;
        QTest::newRow("after a click on a date") << 4;
        QTest::newRow("after a click on the order") << 1;
    }
    void spaceTicksTheCurrentRow()
    {
        QFETCH(int, column);
        ShownGrid grid;
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, grid.cell(1, column));
        QCOMPARE(grid.currentRow(), 1);
        QTest::keyClick(grid.view(), Qt::Key_Space);
        QVERIFY(grid.model()->isTicked(1));
        QCOMPARE(grid.currentRow(), 1); // no search for the next blank cell
        QTest::keyClick(grid.view(), Qt::Key_Space);
        QVERIFY(!grid.model()->isTicked(1));
        // Row 2, ticked at the start, is the only tick left after Space toggles row 1 on and off.
        QCOMPARE(grid.tickedShownRows(), QList<int>{2});
    }

    void clickOnATickBoxMakesItsRowCurrent()
    {
        ShownGrid grid;
        QCOMPARE(grid.currentRow(), 0);
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, grid.cell(3, 0));
        QVERIFY(grid.model()->isTicked(3));
        // A click on the box both toggles it and makes its row current, moving from row 0 to row
        // 3.
        QCOMPARE(grid.currentRow(), 3);
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, grid.cell(3, 0));
        QVERIFY(!grid.model()->isTicked(3));
        QCOMPARE(grid.tickedShownRows(), QList<int>{2});
        // The box is drawn within its row.
        QVERIFY(grid.view()->sizeHintForRow(0) <= grid.view()->fontMetrics().height() + 8);
    }

    void leftAndRightMoveBetweenCells()
    {
        ShownGrid grid;
        // At 260 pixels wide the columns do not all fit, so moving between cells has to scroll.
        grid.resize(260, 200); // narrower than the columns
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, grid.cell(1, 1));
        // From column 1, Right reaches 2, 3 and 4; column 5 is hidden, so the last Right stays on
        // 4.
        const QList<int> rightwards = {2, 3, 4, 4}; // the hidden column is skipped, the last one stays
        for (int expected : rightwards) {
            QTest::keyClick(grid.view(), Qt::Key_Right);
            QCOMPARE(grid.view()->currentIndex().column(), expected);
            QCOMPARE(grid.currentRow(), 1);
            const QRect cell = grid.view()->visualRect(grid.view()->currentIndex());
            // A cell wider than the viewport cannot fit whole, so it passes as long as the view
            // scrolled toward it.
            QVERIFY2(grid.view()->viewport()->rect().contains(cell.adjusted(0, 0, -1, -1)) ||
                         cell.width() > grid.view()->viewport()->width(),
                     "the current cell scrolls into sight");
        }
        for (int expected : {3, 2, 1, 0, 0}) {
            QTest::keyClick(grid.view(), Qt::Key_Left);
            QCOMPARE(grid.view()->currentIndex().column(), expected);
        }
        // Back at column 0 the view has scrolled fully left.
        QCOMPARE(grid.view()->horizontalScrollBar()->value(), 0);
        QTest::keyClick(grid.view(), Qt::Key_Space); // the tick column is reachable by keyboard
        QVERIFY(grid.model()->isTicked(1));
    }

    void tickingShownRowsEndsOnTheLast_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("current");
        // After tickShown the current row is the last shown one: row 3 of four, row 2 of the
        // padaria rows 0 and 2, or row 0 when the orders are sorted descending.
        QTest::newRow("all") << "" << false << 1 << 3;
        QTest::newRow("none, filtered") << "padaria" << false << 0 << 2;
        QTest::newRow("invert, sorted backwards") << "" << true << -1 << 0;
    }
    void tickingShownRowsEndsOnTheLast()
    {
        QFETCH(QString, filter);
        QFETCH(bool, descending);
        QFETCH(int, value);
        QFETCH(int, current);
        ShownGrid grid;
        grid.setFilterText(filter);
        if (descending)
            grid.sortByField(QStringLiteral("PEDIDO"), Qt::DescendingOrder);
        grid.tickShown(value);
        QCOMPARE(grid.currentRow(), current);
    }

    // The line under the grid keeps running sums; whatever the user does, it
    // says what a count over the shown rows says.
    void tickTotalsFollowEveryChange()
    {
        RowSet rows({"SELECIONADO", "PEDIDO", "CLIENTE", "PESO", "EMISSAO", "SITUACAO"});
        const QStringList names = {QStringLiteral("Padaria"), QStringLiteral("Mercado"), QStringLiteral("Açougue"),
                                   QStringLiteral("Bar")};
        // A fixed seed makes both the data and the action sequence repeat on every run.
        QRandomGenerator random(7);
        for (int r = 0; r < 400; ++r)
            rows.appendRow({0, r, QString(names[r % 4] + QString::number(r % 7)), random.bounded(100000) / 100.0,
                            QDate(2026, 1, 1 + r % 28), QStringLiteral("F")});
        ShownGrid grid;
        // These 400 rows replace the four orders ShownGrid loaded.
        grid.setRows(rows);
        grid.setTickTotals({{QStringLiteral("PESO"), QStringLiteral("Peso"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("PEDIDO"), QStringLiteral("Pedidos"), QStringLiteral("##,##0")}});
        // The expected line is recounted from scratch, adding column 3 (PESO) and column 1
        // (PEDIDO) over the ticked shown rows, so it never shares the grid's running sums.
        auto expected = [&] {
            double weight = 0, orders = 0;
            for (int r : grid.tickedShownRows()) {
                weight += grid.rows().value(r, 3).toDouble();
                orders += grid.rows().value(r, 1).toDouble();
            }
            return QStringLiteral("Mostrados: %1    Marcados: %2    Peso: %3    Pedidos: %4")
                .arg(formatForDisplay(grid.shownRows().size(), QStringLiteral("##,##0")),
                     formatForDisplay(grid.tickedShownRows().size(), QStringLiteral("##,##0")),
                     formatForDisplay(weight, QStringLiteral("##,##0.00")), formatForDisplay(orders, QStringLiteral("##,##0")));
        };
        QCOMPARE(grid.tickTotalsText(), expected());
        QVERIFY(!grid.findChild<QLabel *>(QStringLiteral("totais"))->isHidden());
        // "acougue3" only matches "Açougue3" through accent folding, and "5" hits both names and
        // formatted numbers.
        const QStringList filters = {QString(), QStringLiteral("padaria"), QStringLiteral("acougue3"), QStringLiteral("5")};
        for (int step = 0; step < 300; ++step) {
            switch (random.bounded(7)) {
            case 0:
                grid.setFilterText(filters[random.bounded(int(filters.size()))]);
                break;
            case 1:
                grid.tickShown(int(random.bounded(3)) - 1);
                break;
            case 2: // a click on a box
                if (!grid.shownRows().isEmpty()) {
                    const int at = random.bounded(int(grid.shownRows().size()));
                    // at is a shown-row position; scrolling first keeps the clicked point inside
                    // the viewport for rows below the visible part.
                    grid.view()->scrollTo(grid.view()->model()->index(at, 0));
                    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, grid.cell(at, 0));
                }
                break;
            case 3: // Space on the current row
                QTest::keyClick(grid.view(), Qt::Key_Space);
                break;
            case 4: { // code unticking a few rows, as the registry check does
                QList<int> some;
                for (int i = 0, n = 1 + random.bounded(3); i < n; ++i)
                    some << random.bounded(400);
                // setTicks takes row indices in the full set, which may be hidden or repeated;
                // values -1, 0 and 1 invert, clear or tick.
                grid.model()->setTicks(some, int(random.bounded(3)) - 1);
                break;
            }
            case 5: { // code changing many rows at once, some of them hidden
                QList<int> many;
                for (int r = random.bounded(2); r < 400; r += 2)
                    many << r;
                grid.model()->setTicks(many, int(random.bounded(3)) - 1);
                break;
            }
            default: // a tick set from code, maybe on a hidden row
                grid.model()->setData(grid.model()->index(random.bounded(400), 0),
                                      random.bounded(2) ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
            }
            // Checking after every step points at the first action that makes the running sums
            // drift.
            QCOMPARE(grid.tickTotalsText(), expected());
        }
    }

    void filterIgnoresAccentsAndCase_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("plain for accented") << "araujo" << QList<int>{0, 1};
        QTest::newRow("accented capitals") << "ARAÚJO" << QList<int>{0, 1};
        QTest::newRow("cedilla and tilde") << "conceicao" << QList<int>{2};
        // The accented filter still matches the unaccented "Sao Paulo", so both sides are folded.
        QTest::newRow("accent typed, none written") << "são paulo" << QList<int>{4};
        QTest::newRow("two words") << "pao de acucar" << QList<int>{3};
        // One extra letter finds no row, so the match is on the whole filter text.
        QTest::newRow("no match") << "araujos" << QList<int>{};
    }
    void filterIgnoresAccentsAndCase()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, shown);
        RowSet rows({"CLIENTE"});
        // The literals hold UTF-8 bytes, so fromUtf8 keeps the accents the filter test depends on.
        for (const char *name : {"Araújo Materiais", "ARAUJO LTDA", "Conceição", "Pão de Açúcar", "Sao Paulo Atacado"})
            rows.appendRow({QString::fromUtf8(name)});
        DataGrid grid;
        grid.setColumns({{"CLIENTE", "Cliente", true, {}, -1}});
        grid.setRows(rows);
        grid.setFilterText(filter);
        QCOMPARE(grid.shownRows(), shown);
    }

    void fromQueryAndPrint()
    {
        test::TestDatabase db(QStringLiteral("datagrid"));
        db::Connection conn;
        conn.attach(db.openSession());
        // The aliases match the field names in columns(), so the same column list works on
        // database rows.
        db::Query q(conn, QStringLiteral("select 0 as selecionado, sequencial_pedido as pedido, c.razao_social as cliente, "
                                         "p.valor as peso, p.data_emissao as emissao, p.situacao "
                                         "from nuvra_ven.pedido p join nuvra_fin.cliente c using (codigo_cliente) "
                                         "order by 2 limit 120"));
        q.exec();
        DataGrid grid;
        grid.setColumns(columns());
        grid.setRows(RowSet::fromQuery(q));
        QCOMPARE(grid.shownRows().size(), 120);
        // Emission comes back as a QDate, so the date format applies to it as it does to the
        // built-in rows.
        QCOMPARE(grid.rows().value(0, QStringLiteral("EMISSAO")).typeId(), int(QMetaType::QDate));

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("lista.pdf")));
        GridPage page;
        page.title = QStringLiteral("Pedidos Inconsistentes");
        page.subtitle = QStringLiteral("Empresa: 01 - Teste — Período: 01/11/2026 a 30/11/2026");
        // The PDF is then read back with pdftotext, checking the title, subtitle, a caption, the
        // first client and the page footer.
        grid.print(&printer, page);
        const QString out = pdfText(printer.outputFileName());
        QVERIFY2(out.contains(QStringLiteral("Pedidos Inconsistentes")), qPrintable(out.left(300)));
        QVERIFY(out.contains(page.subtitle));
        QVERIFY(out.contains(QStringLiteral("Razão Social")));
        QVERIFY(out.contains(grid.rows().value(0, QStringLiteral("CLIENTE")).toString()));
        QVERIFY(out.contains(QStringLiteral("Página 1 de ")));
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
