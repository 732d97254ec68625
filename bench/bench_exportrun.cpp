// An export run of 10 000 ticked orders of a PathFind company, end to end
// (staging, files, recording, the one refresh of the list), against the
// writers alone on the same staged orders in the same run.
#include "benchutil.h"
#include "exporttrace.h"
#include "console/core/exportrun.h"
#include "console/core/orderlists.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "frame/core/userio.h"
#include "planners/common/plannerfiles.h"
#include "planners/pathfind/remessapathfind.h"
#include "planners/pathfind/remessaqueries.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

using namespace nuvra;

namespace {

using Quiet = bench::QuietMessages;
using bench::NoProgress;



} // namespace

int main(int argc, char **argv)
{
    // The application object is made first, before the database and console calls that follow.
    QCoreApplication app(argc, argv);
    // The database comes from NUVRA_BENCH_DB, or nuvra_bench when that variable is unset.
    const QString dbname = qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench"));
    // The export files are pointed here by trace.pointAt, and the directory goes away with its
    // contents when main returns.
    QTemporaryDir dir;
    db::Connection conn(QStringLiteral("Data_Base"));
    conn.connect(QStringLiteral("dbname=") + dbname);
    conn.execute(QStringLiteral("select nuvra.limpa_sessoes_encerradas()"));

    // The console's own period: the last 30 days of the server.
    const QDate to = frame::DataServidor().date(), from = to.addDays(-30);
    const frame::RowSet rows = console::readOrderList(console::OrderList::Pendentes, 1, from, to);
    QList<int> ticked;
    QStringList keys;
    // Takes the first rows of the pending list, up to 10 000, or all of them if there are fewer.
    // ticked holds the row indices 0, 1, 2… and keys holds the order numbers. Each number passes
    // through qint64 so it prints every digit: 1234567.0 gives "1234567", where QString::number on
    // the double would give "1.23457e+06".
    for (int r = 0; r < rows.rowCount() && ticked.size() < 10000; ++r) {
        ticked << r;
        keys << QString::number(qint64(rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble()));
    }
    QList<double> orders;
    for (const QString &k : std::as_const(keys))
        orders << k.toDouble();
    bench::ExportTrace trace(conn, orders);
    // Called after each round so the next round finds the same orders pending again.
    const auto undo = [&] { trace.undo(); };
    // If the trace cannot be pointed at the temporary directory, nothing is run and the bench
    // exits with 1.
    if (!trace.pointAt(dir.path())) {
        std::fprintf(stderr, "bench_exportrun: no free port\n");
        return 1;
    }
    const frame::RowSet parametros = console::readParameters(1);
    Quiet messages;
    NoProgress progress;

    // The baseline: the orders are staged, then only the client, product and order writers run
    // with their queries, without the console's run around them.
    const auto writersAlone = [&] {
        console::preparaPedidosSelecionados(orders);
        const planners::WriterContext context =
            planners::writerContext(parametros, frame::DataServidor(), progress, messages);
        db::Query clientes, produtos, pedidos, itens;
        clientes.setSql(planners::sqlRemessaCliente());
        produtos.setSql(planners::sqlRemessaProduto());
        pedidos.setSql(planners::sqlRemessaPedido());
        itens.setSql(planners::sqlRemessaItensPedido());
        planners::geraRemessaCliente(context, 1, clientes);
        planners::geraRemessaProduto(context, 1, planners::ModoRemessa::Pedidos, produtos);
        planners::geraRemessaPedido(context, 1, pedidos, itens);
    };
    // What the console refreshes after a run: the run's orders read again by
    // key and merged into the two lists on screen.
    const frame::RowSet sentList = console::readOrderList(console::OrderList::Enviados, 1, from, to);
    // The run's keys are held in two forms: a set of integers for mergeOrderRows and doubles for
    // the two row builders.
    QSet<qint64> touched;
    QList<double> touchedKeys;
    for (const QString &k : keys) {
        touched.insert(k.toLongLong());
        touchedKeys << k.toDouble();
    }
    double refresh = 0, pendingPart = 0, sentPart = 0;
    int leftPending = 0, nowSent = 0;
    frame::RowSet pendingShown, sentShown; // the lists on screen, set before each run
    // One round as the console runs it: the export itself, then the pending and sent lists merged
    // with the run's rows. Each merge is timed on its own so the report can split the refresh into
    // its two parts.
    const auto wholeRun = [&] {
        const console::ExportResult result =
            console::gerarRemessa({parametros, 1, rows, ticked, false, frame::DataServidor()}, messages, progress);
        pendingPart = bench::bestOf(1, [&] {
            console::mergeOrderRows(pendingShown,
                                    console::pendingRowsAfterRun(1, from, to, touchedKeys, result.enviados,
                                                                 pendingShown.fieldNames()),
                                    touched, {});
        });
        sentPart = bench::bestOf(1, [&] {
            // The sent rows are built from the pending rows and the result's sent orders, without
            // reading the database again.
            console::mergeOrderRows(sentShown, console::sentRowsFromPending(rows, sentList.fieldNames(), touchedKeys, result.enviados),
                                    touched, {});
        });
        leftPending = pendingShown.rowCount();
        nowSent = sentShown.rowCount();
        refresh = pendingPart + sentPart;
    };

    // Each round keeps the fastest writers time on its own. The refresh parts are taken only from
    // the fastest whole run, so the printed parts all belong to that run.
    double writers = 1e300, run = 1e300, refreshBest = 1e300, pendingBest = 0, sentBest = 0;
    for (int i = 0; i < 3; ++i) {
        writers = std::min(writers, bench::bestOf(1, writersAlone));
        // The merges change the shown lists, so each round starts again from the lists as they
        // were read.
        pendingShown = rows;
        sentShown = sentList;
        const double whole = bench::bestOf(1, wholeRun);
        if (whole < run) {
            run = whole;
            refreshBest = refresh;
            pendingBest = pendingPart;
            sentBest = sentPart;
        }
        undo();
    }
    trace.restoreParameters();
    if (!messages.errors.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(messages.errors.join(u'\n')));
        return 1;
    }
    // Every ticked order must leave the pending list and join the sent one. With 12 000 pending,
    // 10 000 ticked and 500 sent, 2 000 must be left and 10 500 sent. The counts come from the
    // last round, not from the fastest.
    if (leftPending != rows.rowCount() - ticked.size() || nowSent != sentList.rowCount() + ticked.size()) {
        std::fprintf(stderr, "refresh: %d pending left of %d, %d sent of %d\n", leftPending, rows.rowCount(), nowSent,
                     sentList.rowCount());
        return 1;
    }
    // The 1.3 target is only printed. The last figure leaves the list refresh out of the whole
    // run.
    std::printf("export run of %lld orders (PathFind): whole run %.0f ms (of which the list refresh %.0f ms: pending %.0f,"
                " sent %.0f), "
                "writers alone %.0f ms, ratio %.2f (target <= 1.3); without the refresh %.2f\n",
                qint64(ticked.size()), run, refreshBest, pendingBest, sentBest, writers, run / writers, (run - refreshBest) / writers);
    return 0;
}
