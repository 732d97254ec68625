#include "db/connection.h"
#include "db/query.h"
#include "formats/export/tableexport.h"
#include "frame/widgets/datagrid.h"
#include "frame/core/displayformat.h"
#include "testdb.h"

#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace nuvra;
using namespace nuvra::frame;

namespace {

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
    return {{"SELECIONADO", "", true, {}, 24},
            {"PEDIDO", "Pedido", true, {}, -1},
            {"CLIENTE", "Razão Social", true, {}, -1},
            {"PESO", "Peso", true, "##,##0.00", -1},
            {"EMISSAO", "Emissão", true, "dd/mm/yyyy", -1},
            {"SITUACAO", "Situação", false, {}, -1}};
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
        QTest::newRow("thousands and decimals") << QVariant(1234567.891) << "##,##0.00" << "1.234.567,89";
        QTest::newRow("half rounds away from zero") << QVariant(0.5) << "##,##0" << "1";
        QTest::newRow("half cent") << QVariant(1.005) << "##,##0.00" << "1,01";
        QTest::newRow("negative") << QVariant(-1234.5) << "##,##0.00" << "-1.234,50";
        QTest::newRow("negative zero") << QVariant(-0.001) << "##,##0.00" << "0,00";
        QTest::newRow("integer") << QVariant(1000) << "##,##0" << "1.000";
        QTest::newRow("below a thousand") << QVariant(999.0) << "##,##0" << "999";
        QTest::newRow("date") << QVariant(QDate(2026, 12, 13)) << "dd/mm/yyyy" << "13/12/2026";
        QTest::newRow("timestamp at midnight") << QVariant(QDateTime(QDate(2026, 12, 13), QTime(0, 0))) << ""
                                               << "13/12/2026";
        QTest::newRow("timestamp") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))) << "" << "02/01/2026 03:04:05";
        QTest::newRow("plain float") << QVariant(2.25) << "" << "2,25";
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

    void showsFiltersSortsAndTicks()
    {
        DataGrid grid;
        grid.setColumns(columns());
        grid.setTickField(QStringLiteral("SELECIONADO"));
        grid.setRows(orders());
        grid.setFooter(QStringLiteral("PEDIDO"), DataGrid::Summary::Count, QStringLiteral("Total:,0"));
        QVERIFY(grid.view()->isColumnHidden(5));
        QCOMPARE(grid.shownRows(), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(grid.footerText(), QStringLiteral("Total: 4"));

        // The filter matches what the user sees, any case.
        grid.setFilterText(QStringLiteral("padaria"));
        QCOMPARE(grid.shownRows(), (QList<int>{0, 2}));
        QCOMPARE(grid.footerText(), QStringLiteral("Total: 2"));
        grid.setFilterText(QStringLiteral("1.234,5"));
        QCOMPARE(grid.shownRows(), QList<int>{0});
        grid.setFilterText(QStringLiteral("100%"));
        QCOMPARE(grid.shownRows(), QList<int>{3});
        grid.setFilterText(QStringLiteral("F")); // only the hidden column holds it
        QVERIFY(grid.shownRows().isEmpty());

        // Ticks touch only the rows shown.
        grid.setFilterText(QStringLiteral("padaria"));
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
        QCOMPARE(grid.rows().value(1, QStringLiteral("selecionado")).toInt(), 1);
        QVERIFY(!grid.view()->model()->setData(grid.view()->model()->index(1, 2), QStringLiteral("x"), Qt::EditRole));

        // Sorting by a title: numbers as numbers, nulls first, dates as dates.
        grid.sortByField(QStringLiteral("PESO"));
        QCOMPARE(grid.shownRows(), (QList<int>{3, 2, 1, 0}));
        grid.sortByField(QStringLiteral("EMISSAO"), Qt::DescendingOrder);
        QCOMPARE(grid.shownRows(), (QList<int>{1, 3, 0, 2}));
        grid.sortByField(QStringLiteral("CLIENTE"));
        QCOMPARE(grid.shownRows(), (QList<int>{3, 1, 2, 0}));
    }

    void rowColoursAndDetails()
    {
        DataGrid grid;
        grid.setColumns(columns());
        grid.setRowColor([](const RowSet &rows, int row) {
            return rows.value(row, QStringLiteral("SITUACAO")).toString() == u"C" ? QColor(Qt::red) : QColor();
        });
        grid.setRows(orders());
        QCOMPARE(grid.model()->data(grid.model()->index(1, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!grid.model()->data(grid.model()->index(0, 2), Qt::ForegroundRole).isValid());

        RowSet items({"PEDIDO", "PRODUTO"});
        items.appendRow({10, QStringLiteral("Pão")});
        items.appendRow({12, QStringLiteral("Bolo")});
        items.appendRow({10, QStringLiteral("Leite")});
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
        grid.view()->header()->moveSection(3, 1); // the user drags "Peso" to the front
        grid.setFilterText(QStringLiteral("padaria"));
        const auto source = grid.exportSource();
        QStringList captions;
        for (const auto &c : source->columns())
            captions << c.caption;
        QCOMPARE(captions, (QStringList{"", "Peso", "Pedido", "Razão Social", "Emissão"}));
        QCOMPARE(source->rowCount(), 2);
        QCOMPARE(source->value(1, 1), QVariant(0.5));
        QCOMPARE(source->columns()[1].displayFormat, QStringLiteral("##,##0.00"));
    }

    void fromQueryAndPrint()
    {
        test::TestDatabase db(QStringLiteral("datagrid"));
        db::Connection conn;
        conn.attach(db.openSession());
        db::Query q(conn, QStringLiteral("select 0 as selecionado, sequencial_pedido as pedido, c.razao_social as cliente, "
                                         "p.valor as peso, p.data_emissao as emissao, p.situacao "
                                         "from nuvra_ven.pedido p join nuvra_fin.cliente c using (codigo_cliente) "
                                         "order by 2 limit 120"));
        q.exec();
        DataGrid grid;
        grid.setColumns(columns());
        grid.setRows(RowSet::fromQuery(q));
        QCOMPARE(grid.shownRows().size(), 120);
        QCOMPARE(grid.rows().value(0, QStringLiteral("EMISSAO")).typeId(), int(QMetaType::QDate));

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("lista.pdf")));
        GridPage page;
        page.title = QStringLiteral("Pedidos Inconsistentes");
        grid.print(&printer, page);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), printer.outputFileName(), QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("Pedidos Inconsistentes")), qPrintable(out.left(300)));
        QVERIFY(out.contains(QStringLiteral("Razão Social")));
        QVERIFY(out.contains(grid.rows().value(0, QStringLiteral("CLIENTE")).toString().left(12)));
        QVERIFY(out.contains(QStringLiteral("Página 1 de ")));
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
