// The registry check before an export, in its window as the console runs it,
// over every pending order of company 1 ticked, (a) with the registry
// unreachable (a port nothing listens on) and (b) with every answer stored
// for the day; against the export run (PathFind) of the same orders without
// the check: the check's ms per order and (check + export) / export.
// What the runs change in the database is put back afterwards.
#include "benchutil.h"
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
    registry::TF_ConsultaClienteSefazMultiSelecao check(grid);
    QElapsedTimer clock;
    double elapsed = 0;
    QObject::connect(&check, &registry::TF_ConsultaClienteSefazMultiSelecao::consultaConcluida, &check, [&] {
        elapsed = clock.nsecsElapsed() / 1e6;
        QTimer::singleShot(0, &check, [&] { check.close(); });
    });
    clock.start();
    check.gerenciaConsultaClienteSefaz();
    outcomes.clear();
    for (int r = 0; r < check.resultado().rowCount(); ++r)
        ++outcomes[check.resultado().value(r, QStringLiteral("SITUACAO")).toString()];
    return elapsed;
}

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
    conn.execute(QStringLiteral("select nuvra.limpa_sessoes_encerradas()"));
    conn.execute(QStringLiteral("select pkg_nuvra.set_empresa(1)"));

    // Every pending order: the console's last 30 days hold too few for the load measured.
    const QDate to = frame::DataServidor().date();
    frame::RowSet rows = console::readOrderList(console::OrderList::Pendentes, 1, QDate(2000, 1, 1), to.addYears(1));
    const int fTick = rows.requireField(QStringLiteral("SELECIONADO"));
    QList<int> all;
    QList<double> numbers;
    QStringList cnpjs, ufs, xmls;
    QSet<QString> seen;
    int needing = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        rows.setValue(r, fTick, 1);
        all << r;
        numbers << rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
        if (!registry::precisaConsultaSefaz(rows, r))
            continue;
        ++needing;
        const QString cgc = rows.value(r, QStringLiteral("CGC")).toString();
        const QString uf = rows.value(r, QStringLiteral("UF")).toString();
        if (rows.value(r, QStringLiteral("TIPO_PESSOA")).toString() != u"J" || seen.contains(cgc + u'|' + uf))
            continue;
        seen.insert(cgc + u'|' + uf);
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
    db::Query edoc(conn, QStringLiteral("select edoc_host, edoc_porta from nuvra_nfe.parametros where codigo_empresa = 1"));
    edoc.exec();
    db::Query venda(conn, QStringLiteral("select caminho_gravacao_arquivo_exp, layout_exportacao_dados from nuvra_ven.parametros"
                                         " where codigo_empresa = 1"));
    venda.exec();
    db::Query sintegra(conn, QStringLiteral("select sequencial_pedido, coalesce(situacao_sintegra, '-') from nuvra_ven.pedido"
                                            " where sequencial_pedido = any (cast(:P as numeric[]))"));
    sintegra.bind(QStringLiteral("P"), db::numericArray(numbers)).exec();
    QList<double> savedOrders;
    QStringList savedStatus;
    for (int r = 0; r < sintegra.rowCount(); ++r) {
        savedOrders << sintegra.value(r, 0).toDouble();
        savedStatus << sintegra.text(r, 1);
    }
    conn.execute(QStringLiteral("create temporary table bench_cache as select cnpj, uf, xml, data from nuvra.cache_cadastro"));
    const QVariant lastOccurrence = db::Query::scalar(
        conn, QStringLiteral("select coalesce(max(sequencial_ocorrencia_cliente), 0) from nuvra_fin.ocorrencia_cliente"));
    const QVariant lastBlock = db::Query::scalar(
        conn, QStringLiteral("select coalesce(max(id_historico_bloqueio), 0) from nuvra_fin.historico_bloqueio_cliente"));
    const auto undo = [&] {
        db::Query q(conn);
        q.setSql(QStringLiteral("delete from nuvra_ven.pedido_integracao where sequencial_pedido = any (cast(:P as numeric[]))"));
        q.bind(QStringLiteral("P"), db::numericArray(numbers)).exec();
        q.setSql(QStringLiteral("delete from nuvra_fin.ocorrencia_cliente where sequencial_ocorrencia_cliente > :N"));
        q.bind(QStringLiteral("N"), lastOccurrence).exec();
        q.setSql(QStringLiteral("delete from nuvra_fin.historico_bloqueio_cliente where id_historico_bloqueio > :N"));
        q.bind(QStringLiteral("N"), lastBlock).exec();
        q.setSql(QStringLiteral("update nuvra_ven.pedido p set situacao_sintegra = nullif(v.s, '-')"
                                "  from unnest(cast(:P as numeric[]), cast(:S as text[])) as v(p, s)"
                                " where p.sequencial_pedido = v.p"));
        q.bind(QStringLiteral("P"), db::numericArray(savedOrders)).bind(QStringLiteral("S"), db::textArray(savedStatus)).exec();
        conn.execute(QStringLiteral("delete from nuvra.cache_cadastro"));
        conn.execute(QStringLiteral("insert into nuvra.cache_cadastro (cnpj, uf, xml, data) select cnpj, uf, xml, data from bench_cache"));
    };

    // A port that was just free: nothing listens there.
    quint16 port = 0;
    {
        test::EdocServer gone;
        if (!gone.start()) {
            std::fprintf(stderr, "bench_exportcheck: no free port\n");
            return 1;
        }
        port = gone.port();
    }
    {
        db::Query q(conn, QStringLiteral("update nuvra_nfe.parametros set edoc_host = '127.0.0.1', edoc_porta = :P"
                                         " where codigo_empresa = 1"));
        q.bind(QStringLiteral("P"), port).exec();
        q.setSql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = :D, layout_exportacao_dados = 3"
                                " where codigo_empresa = 1"));
        q.bind(QStringLiteral("D"), dir.path()).exec();
    }
    const frame::RowSet parametros = console::readParameters(1);

    frame::DataGrid grid;
    grid.setColumns({{QStringLiteral("SELECIONADO"), QString(), true, QString(), -1},
                     {QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("Pedido"), true, QString(), -1},
                     {QStringLiteral("CGC"), QStringLiteral("CNPJ"), true, QString(), -1}});
    grid.setTickField(QStringLiteral("SELECIONADO"));
    grid.show();

    bench::QuietMessages messages;
    bench::NoProgress progress;
    const auto exportRun = [&](const QList<int> &ticked) {
        return bench::bestOf(1, [&] {
            console::gerarRemessa({parametros, 1, grid.rows(), ticked, false, frame::DataServidor()}, messages, progress);
        });
    };

    double alone = 1e300;
    struct Case {
        const char *name;
        bool cached;
        double check = 1e300;
        double exportAfter = 0;
        QHash<QString, int> outcomes;
    };
    QList<Case> cases = {{"registry unreachable", false, 1e300, 0, {}}, {"every answer stored", true, 1e300, 0, {}}};
    for (int round = 0; round < 2; ++round) {
        grid.setRows(rows);
        alone = std::min(alone, exportRun(all));
        undo();
        for (Case &c : cases) {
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
            const double after = exportRun(grid.tickedShownRows());
            if (check + after < c.check + c.exportAfter) {
                c.check = check;
                c.exportAfter = after;
                c.outcomes = outcomes;
            }
            undo();
        }
    }
    {
        db::Query q(conn, QStringLiteral("update nuvra_nfe.parametros set edoc_host = :H, edoc_porta = :P where codigo_empresa = 1"));
        q.bind(QStringLiteral("H"), edoc.value(QStringLiteral("edoc_host")))
            .bind(QStringLiteral("P"), edoc.value(QStringLiteral("edoc_porta")))
            .exec();
        q.setSql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = :D, layout_exportacao_dados = :L"
                                " where codigo_empresa = 1"));
        q.bind(QStringLiteral("D"), venda.value(QStringLiteral("caminho_gravacao_arquivo_exp")))
            .bind(QStringLiteral("L"), venda.value(QStringLiteral("layout_exportacao_dados")))
            .exec();
    }
    if (!messages.errors.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(messages.errors.join(u'\n')));
        return 1;
    }

    std::printf("export check: %d ticked pending orders, %d needing the check, %d taxpayers; export alone %.0f ms\n",
                int(rows.rowCount()), needing, int(cnpjs.size()), alone);
    for (const Case &c : cases) {
        const double ratio = (c.check + c.exportAfter) / alone;
        std::printf("  %s: check %.0f ms (%.3f ms per order checked; %s), export after it %.0f ms, ratio %.2f (target <= 1.3)\n",
                    c.name, c.check, needing ? c.check / needing : 0.0, qPrintable(tally(c.outcomes)), c.exportAfter,
                    ratio);
    }
    return 0;
}
