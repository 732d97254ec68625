// The initial client load of the busiest company over the client-load period
// (server date - 360 days to the server date): the list the page shows and
// the file the load writes, each against psql doing the same in the same run
// (fetching the rows; \copy of the rows to a file).
#include "benchutil.h"
#include "console/core/initialloads.h"
#include "console/core/orderlists.h"
#include "db/connection.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace nuvra;

namespace {

// The list's statement with its parameters written in, as psql gets it.
QString literalSql(int company, QDate from, QDate to)
{
    QString sql = console::initialLoadClientsSql();
    const auto date = [](QDate d) { return QStringLiteral("date '%1'").arg(d.toString(Qt::ISODate)); };
    sql.replace(QStringLiteral(":CODIGO_EMPRESA"), QString::number(company));
    sql.replace(QStringLiteral(":DATA_FATURAMENTO_INICIAL"), date(from));
    sql.replace(QStringLiteral(":DATA_FATURAMENTO_FINAL"), date(to));
    return sql;
}

void psql(const QString &dbname, const QString &command)
{
    QProcess p;
    p.start(qEnvironmentVariable("PSQL", QStringLiteral("psql")),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-d"), dbname,
             QStringLiteral("-c"), command, QStringLiteral("-o"), QStringLiteral("/dev/null")});
    p.waitForFinished(-1);
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "psql: %s\n", p.readAllStandardError().constData());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dbname = qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench"));
    QTemporaryDir dir;
    db::Connection conn(QStringLiteral("Data_Base"));
    conn.connect(QStringLiteral("dbname=") + dbname);
    // The export path is pointed at the temporary directory for company 1, so the load writes its
    // file where the size scan below finds it; the layout value is set here and not changed later.
    conn.execute(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = '%1',"
                                " layout_exportacao_dados = 3 where codigo_empresa = 1")
                     .arg(dir.path()));

    const QDateTime now = frame::DataServidor();
    // The window runs from 360 days before the server's date up to that date, and both sides query
    // the same bounds.
    const QDate to = now.date(), from = to.addDays(-360);
    const QString sql = literalSql(1, from, to);

    // The row count is assigned on every timed run, so after the best-of loop it holds the count
    // from the last run.
    int rows = 0;
    const double list = bench::bestOf(5, [&] { rows = console::readInitialLoadClients(1, from, to).rowCount(); });
    // Each psql run includes the start of a new process, so the baseline pays psql's start-up on
    // every round.
    const double listPsql = bench::bestOf(5, [&] { psql(dbname, sql); });

    // The parameters are read once, outside the timing, so the load's measured time does not
    // include reading them.
    const frame::RowSet parametros = console::readParameters(1);
    bench::QuietMessages messages;
    bench::NoProgress progress;
    const double load = bench::bestOf(5, [&] {
        console::cargaClientes({parametros, 1, now, QString()}, from, to, messages, progress);
    });
    const QString copyTarget = dir.filePath(QStringLiteral("psql-copy.txt"));
    const double loadPsql = bench::bestOf(5, [&] {
        // psql's \copy takes the rest of its line as its argument, so newlines in the statement
        // become spaces. The copy through QString(sql) is needed because replace works in place
        // and sql is const.
        psql(dbname, QStringLiteral("\\copy (%1) to '%2'").arg(QString(sql).replace(u'\n', u' '), copyTarget));
    });
    // Errors are checked only after all the timings. A load that reported any error fails the
    // bench with exit 1 instead of printing a time for a broken run.
    if (!messages.errors.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(messages.errors.join(u'\n')));
        return 1;
    }
    std::printf("initial client list: %d rows, ours %.1f ms, psql %.1f ms, ratio %.2f (target <= 1.0)\n", rows, list,
                listPsql, list / listPsql);
    // The load's file is taken as the largest regular file in the directory, leaving out psql's
    // copy. If the runs left more than one file, the largest size is reported.
    qint64 written = 0;
    for (const QFileInfo &f : QDir(dir.path()).entryInfoList(QDir::Files))
        if (f.fileName() != QLatin1String("psql-copy.txt"))
            written = std::max(written, f.size());
    // A ratio below 1.0 means the load wrote its file faster than psql's \copy wrote the same
    // rows.
    std::printf("initial client load file (%lld bytes): ours %.1f ms, psql \\copy %.1f ms, ratio %.2f (target <= 1.0)\n", written, load,
                loadPsql, load / loadPsql);
    return 0;
}
