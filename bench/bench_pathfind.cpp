// The PathFind client, product and order files of 10 000 staged orders,
// against psql copying the rows of the same statements to files in the
// same run (only the copies are timed, not psql's start or its staging).
#include "benchutil.h"
#include "db/connection.h"
#include "db/query.h"
#include "planners/pathfind/remessapathfind.h"
#include "planners/pathfind/remessaqueries.h"
#include "planners/common/plannerfiles.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "frame/core/userio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

using namespace nuvra;

namespace {

using SilentMessages = bench::QuietMessages;
using bench::NoProgress;



// Stages the first 10 000 orders of company 1, by sequence number, under key 1. The same text is
// run here and again at the top of psql's script, so each side has the orders staged before its
// own copies or writers run.
const char *const stageSql = "insert into nuvra.clausula_in (chave, numero)"
                             " select 1, sequencial_pedido from nuvra_ven.pedido where codigo_empresa = 1"
                             " order by sequencial_pedido limit 10000";

// One line, the company written in: psql's \copy takes the rest of its line.
QString forPsql(QString sql)
{
    // Only :CODIGO_EMPRESA is replaced, with the literal 1, and newlines become spaces, because
    // \copy reads just one line.
    return sql.replace(QStringLiteral(":CODIGO_EMPRESA"), QStringLiteral("1")).replace(u'\n', u' ');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dbname = qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench"));
    const QString psql = qEnvironmentVariable("PSQL", QStringLiteral("psql"));
    QTemporaryDir dir;
    // Without a usable temporary directory neither side has anywhere to write, so the bench exits
    // with 1 before it touches the database.
    if (!dir.isValid())
        return 1;

    db::Connection conn(QStringLiteral("Data_Base"));
    conn.connect(QStringLiteral("dbname=") + dbname);
    // Keys that earlier runs' sessions left behind go first.
    conn.execute(QStringLiteral("select nuvra.limpa_sessoes_encerradas()"));
    // Deleting key 1 before the insert keeps reruns from staging the same orders twice, which
    // would double what is exported.
    conn.execute(QStringLiteral("delete from nuvra.clausula_in where chave = 1"));
    conn.execute(QString::fromLatin1(stageSql));
    // The counts are read back instead of assumed. A database with fewer than 10 000 orders for
    // company 1 stages fewer, and the report shows the real number.
    const int orders = db::Query::scalar(conn, QStringLiteral("select count(*) from nuvra.clausula_in where chave = 1")).toInt();
    // The item count only feeds the report. It counts item rows whose order is staged under key 1.
    const int items = db::Query::scalar(conn, QStringLiteral("select count(*) from nuvra_ven.item_pedido i"
                                                             " join nuvra.clausula_in s on s.chave = 1"
                                                             " and s.numero = i.sequencial_pedido"))
                          .toInt();

    // psql: stage the same orders in its own session, then time the copies.
    const QString script = QStringLiteral("%1;\n\\timing on\n").arg(QString::fromLatin1(stageSql)) +
                           QStringLiteral("\\copy (%1) to '%2'\n").arg(forPsql(planners::sqlRemessaCliente()), dir.filePath(QStringLiteral("c.txt"))) +
                           QStringLiteral("\\copy (%1) to '%2'\n").arg(forPsql(planners::sqlRemessaProduto()), dir.filePath(QStringLiteral("p.txt"))) +
                           QStringLiteral("\\copy (%1) to '%2'\n").arg(forPsql(planners::sqlRemessaPedido()), dir.filePath(QStringLiteral("o.txt"))) +
                           QStringLiteral("\\copy (%1) to '%2'\n").arg(forPsql(planners::sqlRemessaItensPedido()), dir.filePath(QStringLiteral("i.txt")));
    // Once \timing is on, psql prints a "Time: N ms" line after each command. The staging insert
    // runs before \timing on, so only the four copies match. MultilineOption lets ^ match at the
    // start of each line of the output.
    const QRegularExpression timing(QStringLiteral("^Time: ([0-9.]+) ms"), QRegularExpression::MultilineOption);
    // Each call starts a fresh psql and feeds it the script on stdin. Closing the write channel
    // lets psql end after the last copy. ON_ERROR_STOP makes any failed command end psql with a
    // non-zero exit.
    const auto copyWithPsql = [&] {
        QProcess p;
        p.start(psql, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                       QStringLiteral("-d"), dbname});
        p.write(script.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(-1);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        double total = 0;
        int copies = 0;
        // copies is incremented once per matched timing line, and total sums the captured
        // milliseconds.
        for (auto it = timing.globalMatch(out); it.hasNext(); ++copies)
            total += it.next().captured(1).toDouble();
        // Exactly four timings are required, one per \copy. With fewer, the sum would understate
        // the baseline, so the bench exits with 1 instead of reporting it.
        if (p.exitCode() != 0 || copies != 4) {
            std::fprintf(stderr, "psql failed: %s\n", p.readAllStandardError().constData());
            std::exit(1);
        }
        // The value returned holds only psql's own copy times, without its process start or the
        // staging.
        return total;
    };

    // A one-column parameter set holding only the export path, which points into the temporary
    // directory under "remessa".
    frame::RowSet parametros(QStringList{QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")});
    parametros.appendRow({dir.filePath(QStringLiteral("remessa"))});
    SilentMessages messages;
    NoProgress progress;
    // The queries get their SQL once, outside the timed lambda, so setting it is not counted in
    // the writers' time.
    db::Query clientes(conn), produtos(conn), pedidos(conn), itens(conn);
    clientes.setSql(planners::sqlRemessaCliente());
    produtos.setSql(planners::sqlRemessaProduto());
    pedidos.setSql(planners::sqlRemessaPedido());
    itens.setSql(planners::sqlRemessaItensPedido());
    QString orderFile;
    // Each run times the building of the context and the three writers. The order writer takes
    // both the order and item queries, and the path it returns is kept for the file size in the
    // report.
    const auto writeFiles = [&] {
        QElapsedTimer t;
        t.start();
        const planners::WriterContext context =
            planners::writerContext(parametros, frame::DataServidor(), progress, messages);
        planners::geraRemessaCliente(context, 1, clientes);
        planners::geraRemessaProduto(context, 1, planners::ModoRemessa::Pedidos, produtos);
        orderFile = planners::geraRemessaPedido(context, 1, pedidos, itens);
        return t.nsecsElapsed() / 1e6;
    };
    // Alternated, so that a busy moment of the machine weighs on both sides.
    double baseline = 1e300;
    double writers = 1e300;
    for (int run = 0; run < 5; ++run) {
        baseline = std::min(baseline, copyWithPsql());
        writers = std::min(writers, writeFiles());
    }
    // Errors are checked only after the timings, so a writer that reported any error fails the
    // bench instead of printing a time for it.
    if (!messages.errors.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(messages.errors.join(u'\n')));
        return 1;
    }
    // Key 1 is cleared only after the last round, since every writer run reads the staged orders.
    conn.execute(QStringLiteral("delete from nuvra.clausula_in where chave = 1"));
    // The target allows the writers up to twice psql's copy time.
    std::printf("PathFind files of %d orders (%d items, order file %lld bytes): writers %.0f ms, psql \\copy %.0f ms, "
                "ratio %.2f (target <= 2)\n",
                orders, items, QFileInfo(orderFile).size(), writers, baseline, writers / baseline);
    return 0;
}
