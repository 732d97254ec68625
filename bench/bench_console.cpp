// The console's lists on a large order book, as ratios within one run:
// opening the pending list against psql running the same statement and
// fetching every row; ticking against opening; the grid alone against a
// plain copy of its cells.
#include "console/core/orderlists.h"
#include "console/widgets/tf_integracaopedidosroteirizacao.h"
#include "benchutil.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/widgets/datagrid.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <functional>

using namespace nuvra;
using nuvra::bench::bestOf;

namespace {


// Turns a date into an SQL date literal in ISO form, e.g. 5 March 2024 becomes date '2024-03-05',
// so the statement psql runs has the same bounds as the form's search.
QString literal(const QDate &d)
{
    return QStringLiteral("date '%1'").arg(d.toString(Qt::ISODate));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The console and psql read the same database, named by NUVRA_BENCH_DB or nuvra_bench by
    // default, so both sides of the ratio run against the same rows.
    const QString dbname = qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench"));
    const QString psql = qEnvironmentVariable("PSQL", QStringLiteral("psql"));
    db::Connection conn(QStringLiteral("Data_Base"));
    conn.connect(QStringLiteral("dbname=") + dbname);
    // Selects company 1 in this session before the form reads anything; the psql statement gets
    // company 1 by text substitution below instead.
    db::Query(conn, QStringLiteral("select pkg_nuvra.set_empresa(1)")).exec();

    console::TF_IntegracaoPedidosRoteirizacao form;
    form.show();
    // The dates are read after show(), so the statement given to psql covers the same period the
    // form's own search uses.
    const QDate from = form.dataInicial();
    const QDate to = form.dataFinal();

    QString sql = console::orderListSql(console::OrderList::Pendentes);
    // The placeholders are filled by plain text replacement, chained on sql in place, so psql can
    // run the statement without any parameter binding.
    sql.replace(QStringLiteral(":CODIGO_EMPRESA"), QStringLiteral("1"))
        .replace(QStringLiteral(":DATA_INICIAL"), literal(from))
        .replace(QStringLiteral(":DATA_FINAL"), literal(to));
    // The psql flags skip its startup file and print bare rows to /dev/null, so the baseline is
    // running the statement and fetching every row, plus psql's own start in each of the three
    // tries.
    const double baseline = bestOf(3, [&] {
        QProcess p;
        p.start(psql, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-d"), dbname,
                       QStringLiteral("-c"), sql, QStringLiteral("-o"), QStringLiteral("/dev/null")});
        p.waitForFinished(-1);
    });
    const double open = bestOf(3, [&] { form.B_LocalizarClick(); });
    // The row count comes from the grid after the last opening, so it is what the console actually
    // shows.
    const int rows = int(form.grid(console::OrderList::Pendentes).shownRows().size());
    std::printf("pending list: %d rows; console %.0f ms, psql %.0f ms, ratio %.2f (target <= 1.5)\n", rows, open,
                baseline, open / baseline);

    // Each time is also printed divided by the opening time, e.g. tick 30 ms against opening 600
    // ms prints 0.050.
    const double tick = bestOf(3, [&] { form.MarcarPendentes(1); });
    const double untick = bestOf(3, [&] { form.MarcarPendentes(0); });
    const double invert = bestOf(3, [&] { form.InverterPendentes(); });
    std::printf("tick all %.1f ms (%.3f of opening), untick all %.1f ms (%.3f), invert %.1f ms (%.3f)\n", tick,
                tick / open, untick, untick / open, invert, invert / open);

    // The grid by itself: 100 000 rows x 20 columns.
    QStringList fields;
    for (int c = 0; c < 20; ++c)
        fields << QStringLiteral("C%1").arg(c);
    frame::RowSet big(fields);
    for (int r = 0; r < 100000; ++r) {
        QVariantList row;
        for (int c = 0; c < 20; ++c)
            row << (c % 3 == 0 ? QVariant(r * 1.5 + c) : QVariant(QStringLiteral("Cliente %1 coluna %2").arg(r).arg(c)));
        big.appendRow(row);
    }
    QList<frame::GridColumn> columns;
    for (int c = 0; c < 20; ++c)
        columns.append({fields[c], fields[c], true, c % 3 == 0 ? QStringLiteral("##,##0.00") : QString(), -1});
    frame::DataGrid grid;
    grid.setColumns(columns);
    grid.resize(1400, 800);
    grid.show();
    // The write after the copy keeps the timing honest: any duplication of the cells that waits
    // for a first write still happens inside the timed block.
    const double copy = bestOf(3, [&] { frame::RowSet copy = big; copy.setValue(0, 0, 1); });
    const double openGrid = bestOf(3, [&] {
        // processEvents runs inside the timed block, so the layout and painting queued by setRows
        // count toward opening.
        grid.setRows(big);
        QApplication::processEvents();
    });
    const double filter = bestOf(3, [&] {
        // Clearing the filter first means each of the three tries filters all 100 000 rows afresh,
        // instead of setting text that is already there.
        grid.setFilterText(QString());
        grid.setFilterText(QStringLiteral("cliente 9999 "));
        QApplication::processEvents();
    });
    std::printf("grid 100000x20: copy of the cells %.0f ms; opening %.0f ms (ratio %.2f); filtering %.0f ms (ratio %.2f), "
                "%d rows shown\n",
                copy, openGrid, openGrid / copy, filter, filter / copy, int(grid.shownRows().size()));
    return 0;
}
