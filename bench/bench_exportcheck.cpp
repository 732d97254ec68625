// The registry check before an export, in its window as the console runs it,
// over every pending order of company 1 ticked, (a) with the registry
// unreachable (a port nothing listens on) and (b) with every answer stored
// for the day; against the export run (PathFind) of the same orders without
// the check: the check's ms per order and (check + export) / export.
// What the runs change in the database is put back afterwards.
#include "benchutil.h"
#include "exporttrace.h"
#include "console/core/exportrun.h"
#include "console/core/orderlists.h"
#include "db/connection.h"
#include "db/query.h"
#include "edocserver.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "frame/widgets/datagrid.h"
#include "registry/core/consultaclientesefaz.h"
#include "registry/widgets/tf_consultaclientesefazmultiselecao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace nuvra;

namespace {

// Keeps only the digit characters, e.g. "12.345.678/0001-90" becomes "12345678000190".
QString digits(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

// The check as the console makes it; the rows the user still has ticked after it.
double runCheck(frame::DataGrid &grid, QHash<QString, int> &outcomes)
{
    // Elapsed time is taken when consultaConcluida fires, not when gerenciaConsultaClienteSefaz
    // returns; the zero-delay timer closes the window only after that handler has finished. If the
    // signal never fires, elapsed stays 0.
    registry::TF_ConsultaClienteSefazMultiSelecao check(grid);
    QElapsedTimer clock;
    double elapsed = 0;
    QObject::connect(&check, &registry::TF_ConsultaClienteSefazMultiSelecao::consultaConcluida, &check, [&] {
        elapsed = clock.nsecsElapsed() / 1e6;
        QTimer::singleShot(0, &check, [&] { check.close(); });
    });
    clock.start();
    check.gerenciaConsultaClienteSefaz();
    // outcomes is emptied first, then counts the result rows by their SITUACAO text.
    outcomes.clear();
    for (int r = 0; r < check.resultado().rowCount(); ++r)
        ++outcomes[check.resultado().value(r, QStringLiteral("SITUACAO")).toString()];
    return elapsed;
}

// Joins "count value" pairs after a text sort, so "12 X" comes before "3 Y" and the same counts
// always print in the same order.
QString tally(const QHash<QString, int> &outcomes)
{
    QStringList parts;
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        parts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    parts.sort();
    return parts.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString dbname = qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench"));
    QTemporaryDir dir;
    db::Connection conn(QStringLiteral("Data_Base"));
    conn.connect(QStringLiteral("dbname=") + dbname);
    // Clears ended sessions, then selects company 1 for this session.
    conn.execute(QStringLiteral("select nuvra.limpa_sessoes_encerradas()"));
    conn.execute(QStringLiteral("select pkg_nuvra.set_empresa(1)"));

    // Every pending order: the console's last 30 days hold too few for the load measured.
    const QDate to = frame::DataServidor().date();
    // The list runs from 2000-01-01 to a year after the server's date, which takes in every
    // pending order.
    frame::RowSet rows = console::readOrderList(console::OrderList::Pendentes, 1, QDate(2000, 1, 1), to.addYears(1));
    const int fTick = rows.requireField(QStringLiteral("SELECIONADO"));
    QList<int> all;
    QList<double> numbers;
    QStringList cnpjs, ufs, xmls;
    QSet<QString> seen;
    int needing = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Every row is ticked and goes into all and numbers, whether or not it needs the check.
        rows.setValue(r, fTick, 1);
        all << r;
        numbers << rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
        // needing counts the rows that need the check; only these can give a stored answer.
        if (!registry::precisaConsultaSefaz(rows, r))
            continue;
        ++needing;
        const QString cgc = rows.value(r, QStringLiteral("CGC")).toString();
        const QString uf = rows.value(r, QStringLiteral("UF")).toString();
        // Only rows with TIPO_PESSOA "J" give a stored answer, and only the first row for each CGC
        // and UF pair, so cnpjs can hold fewer entries than needing.
        if (rows.value(r, QStringLiteral("TIPO_PESSOA")).toString() != u"J" || seen.contains(cgc + u'|' + uf))
            continue;
        seen.insert(cgc + u'|' + uf);
        // Each stored answer is one fixed test record; its cnpj holds only digits, while cnpjs
        // keeps the CGC as the list has it.
        test::Registro reg;
        reg.ie = QStringLiteral("110042490114");
        reg.cnpj = digits(cgc);
        reg.uf = uf;
        reg.xNome = QStringLiteral("EMPRESA ") + reg.cnpj;
        reg.xLgr = QStringLiteral("RUA DAS FLORES");
        reg.nro = QStringLiteral("10");
        reg.xBairro = QStringLiteral("CENTRO");
        reg.cMun = QStringLiteral("3550308");
        reg.xMun = QStringLiteral("SAO PAULO");
        reg.cep = QStringLiteral("01310100");
        cnpjs << cgc;
        ufs << uf;
        xmls << QString::fromUtf8(test::EdocServer::retConsCad(uf, reg.cnpj, {reg}));
    }

    // What the runs change, to put back.
    bench::ExportTrace trace(conn, numbers);
    const auto undo = [&] { trace.undo(); };
    // pointAt must succeed before any run; when it fails the bench reports that no port is free
    // and exits with 1.
    if (!trace.pointAt(dir.path())) {
        std::fprintf(stderr, "bench_exportcheck: no free port\n");
        return 1;
    }
    // The parameters are read after pointAt, so they include whatever it changed;
    // restoreParameters puts those back at the end.
    const frame::RowSet parametros = console::readParameters(1);

    frame::DataGrid grid;
    grid.setColumns({{QStringLiteral("SELECIONADO"), QString(), true, QString(), -1},
                     {QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("Pedido"), true, QString(), -1},
                     {QStringLiteral("CGC"), QStringLiteral("CNPJ"), true, QString(), -1}});
    // SELECIONADO is both a grid column and the tick field, so the check's unticking shows in
    // tickedShownRows.
    grid.setTickField(QStringLiteral("SELECIONADO"));
    grid.show();

    bench::QuietMessages messages;
    bench::NoProgress progress;
    // Each call times one export run of the given rows, using the grid's current rows.
    const auto exportRun = [&](const QList<int> &ticked) {
        return bench::bestOf(1, [&] {
            console::gerarRemessa({parametros, 1, grid.rows(), ticked, false, frame::DataServidor()}, messages, progress);
        });
    };

    double alone = 1e300;
    // check starts at 1e300 so the first round's sum is always lower and is kept.
    struct Case {
        const char *name;
        bool cached;
        double check = 1e300;
        double exportAfter = 0;
        QHash<QString, int> outcomes;
    };
    QList<Case> cases = {{"registry unreachable", false, 1e300, 0, {}}, {"every answer stored", true, 1e300, 0, {}}};
    // Each round times the export alone, then each case, with undo after every run so each starts
    // from the same database.
    for (int round = 0; round < 2; ++round) {
        // Resetting the rows restores every tick, since the rows in rows are all ticked and the
        // check may have cleared some.
        grid.setRows(rows);
        alone = std::min(alone, exportRun(all));
        undo();
        for (Case &c : cases) {
            // In the stored-answer case the answers are inserted before each check in both rounds;
            // the undo after the previous run has run by then.
            if (c.cached) {
                db::Query q(conn, QStringLiteral("insert into nuvra.cache_cadastro (cnpj, uf, xml)"
                                                 " select * from unnest(cast(:C as text[]), cast(:U as text[]), cast(:X as text[]))"));
                q.bind(QStringLiteral("C"), db::textArray(cnpjs))
                    .bind(QStringLiteral("U"), db::textArray(ufs))
                    .bind(QStringLiteral("X"), db::textArray(xmls))
                    .exec();
            }
            grid.setRows(rows);
            QHash<QString, int> outcomes;
            const double check = runCheck(grid, outcomes);
            // The export after the check sends only the rows still ticked and shown.
            const double after = exportRun(grid.tickedShownRows());
            // The round with the lowest check + export sum is kept whole, its outcomes included,
            // so the figures printed come from one round.
            if (check + after < c.check + c.exportAfter) {
                c.check = check;
                c.exportAfter = after;
                c.outcomes = outcomes;
            }
            undo();
        }
    }
    trace.restoreParameters();
    // Any error from the export runs fails the bench, after the parameters are restored.
    if (!messages.errors.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(messages.errors.join(u'\n')));
        return 1;
    }

    std::printf("export check: %d ticked pending orders, %d needing the check, %d taxpayers; export alone %.0f ms\n",
                int(rows.rowCount()), needing, int(cnpjs.size()), alone);
    for (const Case &c : cases) {
        // E.g. check 200 ms plus export 1000 ms against 900 ms alone gives 1.33, above the 1.3
        // target.
        const double ratio = (c.check + c.exportAfter) / alone;
        // The per-order time divides by needing, and prints 0 when no order needs the check.
        std::printf("  %s: check %.0f ms (%.3f ms per order checked; %s), export after it %.0f ms, ratio %.2f (target <= 1.3)\n",
                    c.name, c.check, needing ? c.check / needing : 0.0, qPrintable(tally(c.outcomes)), c.exportAfter,
                    ratio);
    }
    return 0;
}
