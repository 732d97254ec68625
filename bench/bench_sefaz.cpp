// The batch client check before an export: 1 000 ticked orders of 300
// distinct companies against an electronic-document server that takes 20 ms
// per answer, as the check's whole time against the server's own answering
// time (requests sent x 20 ms) in the same run. Requests go one at a time;
// what the check adds is the database work and our side of HTTP.
#include "registry/core/tf_sefaz.h"
#include "registry/widgets/tf_consultaclientesefazmultiselecao.h"

#include "db/connection.h"
#include "db/query.h"
#include "edocserver.h"
#include "frame/widgets/datagrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <cstdio>

using namespace nuvra;

namespace {

constexpr int AnswerMs = 20;

// Runs one statement with its named binds. It gives back no result, so it only serves statements
// whose effect is the point.
void exec(db::Connection &conn, const QString &sql, const QList<std::pair<QString, QVariant>> &binds = {})
{
    db::Query q(conn, sql);
    for (const auto &[name, value] : binds)
        q.bind(name, value);
    q.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication is used because the check works over a grid widget that is shown.
    QApplication app(argc, argv);
    const QString dbname = qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench"));
    db::Connection conn(QStringLiteral("Data_Base"));
    conn.connect(QStringLiteral("dbname=") + dbname);
    exec(conn, QStringLiteral("select pkg_nuvra.set_empresa(1)"));

    // 300 companies (clients with a taxpayer number) of company 1 with at least
    // four orders; their first orders first, so each is asked about once and
    // read from the cache afterwards.
    db::Query orders(conn, QStringLiteral(R"(
        with cli as (
          select c.codigo_cliente
            from nuvra_fin.cliente c
           where c.tipo_pessoa = 'J' and coalesce(c.cgc, '') <> '' and length(c.uf) = 2
             and (select count(*) from nuvra_ven.pedido p
                   where p.codigo_cliente = c.codigo_cliente and p.codigo_empresa = 1) >= 4
           order by c.codigo_cliente
           limit 300),
        ped as (
          select p.sequencial_pedido, p.codigo_cliente, p.codigo_representante,
                 row_number() over (partition by p.codigo_cliente order by p.sequencial_pedido) as n
            from nuvra_ven.pedido p join cli on cli.codigo_cliente = p.codigo_cliente
           where p.codigo_empresa = 1)
        select 1 as selecionado, 1 as consulta_sefaz, ped.sequencial_pedido, c.cgc, c.uf, c.tipo_pessoa,
               1 as codigo_empresa, c.codigo_cliente, r.nome_fantasia as representante, p.situacao_sintegra
          from ped
          join nuvra_fin.cliente c on c.codigo_cliente = ped.codigo_cliente
          join nuvra_fin.representante r on r.codigo_representante = ped.codigo_representante
          join nuvra_ven.pedido p on p.sequencial_pedido = ped.sequencial_pedido
         where ped.n <= 4
         order by ped.n, ped.codigo_cliente
         limit 1000)"));
    // Ordering by n and then by client puts every company's first order ahead of any second order.
    // With 300 companies, rows 1 to 900 cover the first three orders of each, and rows 901 to 1000
    // are the fourth orders of the first 100 companies.
    orders.exec();
    frame::RowSet rows = frame::RowSet::fromQuery(orders);
    // Any count other than 1 000 ends the bench, because the report and its ratio assume 1 000
    // orders. For example, fewer than 250 qualifying companies yield fewer rows, since each
    // company gives at most four.
    if (rows.rowCount() != 1000) {
        std::fprintf(stderr, "bench_sefaz: %d orders found, 1000 needed\n", rows.rowCount());
        return 1;
    }
    // A set of the distinct taxpayer numbers. The exit check expects exactly one request for each
    // of them.
    QSet<QString> companies;
    for (int r = 0; r < rows.rowCount(); ++r)
        companies.insert(rows.value(r, QStringLiteral("CGC")).toString());

    // The server answers from its own thread; a fifth of the companies are blocked.
    auto *edoc = new test::EdocServer; // lives and dies in its thread
    test::EdocServer &server = *edoc;
    server.cnpjEmpresa = db::Query::scalar(conn, QStringLiteral("select cgc from nuvra_fis.empresa where codigo_empresa = 1")).toString();
    server.delayMs = AnswerMs;
    server.sleeps = true;
    // Each answer echoes the request's CNPJ and UF. qHash(cnpj) % 5 == 0 picks roughly one CNPJ in
    // five for cSit "0", and the same CNPJ always gets the same answer. A request whose password
    // does not match the server's gets a 401 instead.
    server.setHandler([&server](const test::EdocRequest &request) {
        test::Registro r;
        r.ie = QStringLiteral("110042490114");
        r.cnpj = request.queryValue(QStringLiteral("CNPJConsCad"));
        r.uf = request.queryValue(QStringLiteral("UF"));
        r.cSit = qHash(r.cnpj) % 5 == 0 ? QStringLiteral("0") : QStringLiteral("1");
        r.xNome = QStringLiteral("EMPRESA ") + r.cnpj;
        r.xLgr = QStringLiteral("RUA DAS FLORES");
        r.nro = QStringLiteral("10");
        r.xBairro = QStringLiteral("CENTRO");
        r.cMun = QStringLiteral("3550308");
        r.xMun = QStringLiteral("SAO PAULO");
        r.cep = QStringLiteral("01310100");
        test::EdocAnswer a;
        a.body = test::EdocServer::retConsCad(r.uf, r.cnpj, {r});
        return request.password == server.senha ? a : test::EdocAnswer{401, "Credenciais recusadas", "text/plain", 0, false};
    });
    QThread serverThread;
    server.moveToThread(&serverThread);
    // The server is deleted with deleteLater once its thread finishes, so it is destroyed on that
    // thread after quit.
    QObject::connect(&serverThread, &QThread::finished, edoc, &QObject::deleteLater);
    serverThread.start();
    bool listening = false;
    // start runs on the server's thread, and the blocking queued call makes main wait for the
    // listening result.
    QMetaObject::invokeMethod(&server, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, listening));
    if (!listening) {
        std::fprintf(stderr, "bench_sefaz: the server did not start\n");
        return 1;
    }

    // What the run changes is put back afterwards.
    db::Query saved(conn, QStringLiteral("select * from nuvra_nfe.parametros where codigo_empresa = 1"));
    // The whole parameter row of company 1 is read, so the original edoc settings can be written
    // back after the run.
    saved.exec();
    // The highest ids before the run. Occurrence and block-history rows above them belong to the
    // run and are deleted afterwards, and coalesce gives 0 on an empty table.
    const double lastOccurrence = db::Query::scalar(conn, QStringLiteral("select coalesce(max(sequencial_ocorrencia_cliente), 0)"
                                                                         " from nuvra_fin.ocorrencia_cliente")).toDouble();
    const double lastBlock = db::Query::scalar(conn, QStringLiteral("select coalesce(max(id_historico_bloqueio), 0)"
                                                                    " from nuvra_fin.historico_bloqueio_cliente")).toDouble();
    // Company 1's edoc settings are pointed at the local server's port and credentials, so every
    // check request reaches it.
    exec(conn, QStringLiteral("update nuvra_nfe.parametros set edoc_host = '127.0.0.1', edoc_porta = :p, edoc_grupo = :g,"
                              " edoc_usuario = :u, edoc_senha = :s where codigo_empresa = 1"),
         {{QStringLiteral("p"), server.port()}, {QStringLiteral("g"), server.grupo}, {QStringLiteral("u"), server.usuario},
          {QStringLiteral("s"), server.senha}});
    // Cached entries of the companies are removed, so each company is really asked once. A company
    // still in the cache would send no request and make the count check fail.
    for (const QString &cgc : companies)
        exec(conn, QStringLiteral("delete from nuvra.cache_cadastro where cnpj = :c"), {{QStringLiteral("c"), cgc}});

    frame::DataGrid grid;
    // Every row arrives with SELECIONADO set to 1 by the query, so all 1 000 orders start ticked.
    grid.setColumns({{QStringLiteral("SELECIONADO"), QString(), true, QString(), -1},
                     {QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("Pedido"), true, QString(), -1},
                     {QStringLiteral("CGC"), QStringLiteral("CNPJ"), true, QString(), -1}});
    grid.setTickField(QStringLiteral("SELECIONADO"));
    grid.setRows(rows);
    grid.show();

    registry::TF_ConsultaClienteSefazMultiSelecao check(grid);
    QElapsedTimer clock;
    double elapsed = 0;
    // elapsed is read when consultaConcluida fires. The close is deferred with a zero-delay single
    // shot, so it runs after the signal's other handlers have returned.
    QObject::connect(&check, &registry::TF_ConsultaClienteSefazMultiSelecao::consultaConcluida, &check, [&] {
        elapsed = clock.nsecsElapsed() / 1e6;
        QTimer::singleShot(0, &check, [&] { check.close(); });
    });
    clock.start();
    check.gerenciaConsultaClienteSefaz();

    const int requests = server.requestCount();
    int blocked = 0;
    // Since every row started ticked, a SELECIONADO of 0 after the check counts as a blocked
    // order.
    for (int r = 0; r < grid.rows().rowCount(); ++r)
        blocked += grid.rows().value(r, QStringLiteral("SELECIONADO")).toInt() == 0;
    int failed = 0;
    // Any SITUACAO that starts with '*' counts as a failed check.
    for (int r = 0; r < check.resultado().rowCount(); ++r)
        failed += check.resultado().value(r, QStringLiteral("SITUACAO")).toString().startsWith(u'*');

    // The occurrences and block-history rows the run added are deleted by the ids saved before it.
    exec(conn, QStringLiteral("delete from nuvra_fin.ocorrencia_cliente where sequencial_ocorrencia_cliente > :n"),
         {{QStringLiteral("n"), lastOccurrence}});
    exec(conn, QStringLiteral("delete from nuvra_fin.historico_bloqueio_cliente where id_historico_bloqueio > :n"),
         {{QStringLiteral("n"), lastBlock}});
    // Each order gets back the situacao_sintegra value the query read before the check.
    for (int r = 0; r < rows.rowCount(); ++r)
        exec(conn, QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = :s where sequencial_pedido = :p"),
             {{QStringLiteral("s"), rows.value(r, QStringLiteral("SITUACAO_SINTEGRA"))},
              {QStringLiteral("p"), rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO"))}});
    // The run's cached answers are cleared, so the next run asks the server again.
    for (const QString &cgc : companies)
        exec(conn, QStringLiteral("delete from nuvra.cache_cadastro where cnpj = :c"), {{QStringLiteral("c"), cgc}});
    // The saved edoc settings of company 1 are written back.
    exec(conn, QStringLiteral("update nuvra_nfe.parametros set edoc_host = :h, edoc_porta = :p, edoc_grupo = :g,"
                              " edoc_usuario = :u, edoc_senha = :s where codigo_empresa = 1"),
         {{QStringLiteral("h"), saved.value(QStringLiteral("edoc_host"))}, {QStringLiteral("p"), saved.value(QStringLiteral("edoc_porta"))},
          {QStringLiteral("g"), saved.value(QStringLiteral("edoc_grupo"))}, {QStringLiteral("u"), saved.value(QStringLiteral("edoc_usuario"))},
          {QStringLiteral("s"), saved.value(QStringLiteral("edoc_senha"))}});
    // Quitting the thread ends its loop, and the finished connection then deletes the server.
    serverThread.quit();
    serverThread.wait();

    // The nominal server time is the request count times 20 ms. For example, 300 requests give 6
    // 000 ms.
    const double serverMs = requests * double(AnswerMs);
    std::printf("registry check: %d orders of %d companies, %d requests, %d blocked orders, %d failed; "
                "check %.0f ms, server %.0f ms, ratio %.2f (target <= 1.5)\n",
                int(rows.rowCount()), int(companies.size()), requests, blocked, failed, elapsed, serverMs,
                serverMs > 0 ? elapsed / serverMs : 0.0);
    // Exit 0 needs no failed row and exactly one request per distinct company. A company asked
    // twice, or not at all, fails the bench even if the ratio is met.
    return failed == 0 && requests == companies.size() ? 0 : 1;
}
