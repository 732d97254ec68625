// "Envia Pedidos" of 200 fresh orders of company 4 (about 1 000 calls: the
// token, 4 client types, 200 clients, 200 products, the orders and their 400
// items) against the Ravex stand-in answering each request in 20 ms from a
// thread of its own, as the sends' whole time against the same requests
// replayed alone by a bare client in the same run (the stand-in's answering
// time as a client meets it); the nominal answering time (requests x 20 ms)
// is printed beside it. What the sends add is the database work and the JSON.
#include "planners/ravex/enviosravex.h"
#include "planners/ravex/integracaoapi.h"

#include "db/connection.h"
#include "db/query.h"
#include "net/serviceclient.h"
#include "ravexservice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <cstdio>

using namespace nuvra;

namespace {

// The answering delay is read from NUVRA_BENCH_RAVEX_MS when that variable is set, and is 20 ms
// otherwise. The same value sets the service's delay and the nominal time in the report.
const int AnswerMs = qEnvironmentVariableIsSet("NUVRA_BENCH_RAVEX_MS") ? qEnvironmentVariableIntValue("NUVRA_BENCH_RAVEX_MS") : 20;
// Orders is both the send loop's bound and the count of fixture orders, whose ids run from
// 98000001 up. Changing it means the ranges in cleanUp and fixture must follow.
constexpr int Orders = 200;

// Counts every log line and keeps the text of the first red one, which the report prints.
class CountedLog : public planners::ravex::LogLines {
public:
    int lines = 0;
    int red = 0;
    QString firstRed;
    void exibirLog(const QString &texto, planners::ravex::LogColour cor) override
    {
        ++lines;
        // red++ == 0 is true only for the first red line, so firstRed is set once and later red
        // lines are only counted.
        if (cor == planners::ravex::LogColour::Red && red++ == 0)
            firstRed = texto;
    }
};

// Removes every fixture row, with integration records and items before their orders and orders
// before the clients, products and client types they point at. It also runs before the fixture is
// inserted, so leftovers of an interrupted run are cleared first.
const char *const cleanUp = R"SQL(
delete from nuvra_ven.pedido_integracao where sequencial_pedido between 98000001 and 98000200;
delete from nuvra_ven.item_pedido where sequencial_pedido between 98000001 and 98000200;
delete from nuvra_ven.pedido where sequencial_pedido between 98000001 and 98000200;
delete from nuvra_ven.produto where sequencial_produto between 98000001 and 98000200;
delete from nuvra_fin.cliente where codigo_cliente between 98000001 and 98000200;
delete from nuvra_fin.tipo_cliente where sequencial_tipo_cliente between 98001 and 98004;
)SQL";

// Fresh records: nothing of them is known to Ravex.
const char *const fixture = R"SQL(
insert into nuvra_fin.tipo_cliente (sequencial_tipo_cliente, descricao)
select 98000 + n, 'Tipo de bancada ' || n from generate_series(1, 4) n;
insert into nuvra_fin.cliente (codigo_cliente, razao_social, cgc, endereco, numero, bairro, cidade, uf, cep,
                               sequencial_tipo_cliente)
select 98000000 + n, 'Cliente de bancada ' || n, lpad(n::text, 14, '0'), 'Rua ' || n, n::text, 'Centro', 'Campinas',
       'SP', '13000-000', 98001 + n % 4
  from generate_series(1, 200) n;
insert into nuvra_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto, peso_liquido,
                               unidade_medida_indea)
select 98000000 + n, 'BR-' || n, 'Produto de bancada ' || n, 1.25, 1, 'UN' from generate_series(1, 200) n;
insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente, situacao, fechado,
                              data_emissao, data_entrega, valor, observacao)
select 98000000 + n, 4, 98000000 + n, 98000000 + n, 'L', 1, date '2031-06-10', date '2031-06-20', 100 + n, 'bancada'
  from generate_series(1, 200) n;
insert into nuvra_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, codigo_empresa, sequencial_produto,
                                   quantidade, valor_unitario)
select 9800000000 + n * 10 + k, 98000000 + n, 4, 98000000 + (n + k - 1) % 200 + 1, k * 2.5, 7.45
  from generate_series(1, 200) n, generate_series(0, 1) k;
)SQL";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dbname = qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench"));
    db::Connection conn(QStringLiteral("Data_Base"));
    conn.connect(QStringLiteral("dbname=") + dbname);

    // The service is created on the heap because it is deleted at the end through a call queued to
    // its server thread.
    auto *ravex = new test::RavexService; // its server lives in its thread
    ravex->delayMs = AnswerMs;
    ravex->http.sleeps = true;
    QThread serverThread;
    // Only the http member moves to the thread. start is then called there with a blocking queued
    // call, so main waits for the listening result before going on.
    ravex->http.moveToThread(&serverThread);
    serverThread.start();
    bool listening = false;
    QMetaObject::invokeMethod(&ravex->http, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, listening));
    // If the service did not start listening, the bench exits with 1 before changing any data.
    if (!listening) {
        std::fprintf(stderr, "bench_ravex: the stand-in did not start\n");
        return 1;
    }

    // What the run changes is put back afterwards.
    db::Query saved(conn, QStringLiteral("select url, token from nuvra_mat.integracao_api where id_integracao_api = 1"));
    // The saved row stays current in this query until the restore below reads its url and token.
    saved.exec();
    db::Query pointers(conn, QStringLiteral("select id_integracao_recurso, ponteiro_integracao from nuvra_mat.integracao_recurso"
                                            " where id_integracao_api = 1"));
    // Every resource pointer of integration 1 is saved, because the run can change them. Each one
    // is written back after the run.
    pointers.exec();
    // The highest log id before the run. Log rows above it belong to the run and are deleted
    // afterwards, and coalesce gives 0 on an empty table, so in that case every new row goes.
    const double lastLog =
        db::Query::scalar(conn, QStringLiteral("select coalesce(max(id_integracao_log), 0) from nuvra_mat.integracao_log")).toDouble();
    conn.execute(QString::fromUtf8(cleanUp));
    conn.execute(QString::fromUtf8(fixture));
    db::Query point(conn, QStringLiteral("update nuvra_mat.integracao_api set url = :u, token = null where id_integracao_api = 1"));
    // The URL is pointed at the test service and the token is set to null, so the run starts
    // without a stored token.
    point.bind(QStringLiteral("u"), ravex->url()).exec();

    CountedLog log;
    int integrated = 0;
    QElapsedTimer clock;
    clock.start();
    {
        // This scope makes api and envios end before elapsed is read, so their destruction falls
        // inside the measured time.
        planners::ravex::IntegracaoApi api(conn, 4, log);
        planners::ravex::EnviosRavex envios(api);
        // The orders are sent one at a time, and integrated counts the sends that returned true.
        for (int n = 1; n <= Orders; ++n)
            integrated += envios.enviaPedido(98000000 + n) ? 1 : 0;
    }
    const double elapsed = clock.nsecsElapsed() / 1e6;
    // The request count is read after the sends and before the replay, so it counts only the
    // sends' requests.
    const int requests = ravex->http.requestCount();
    const QStringList problems = ravex->problems();

    // The baseline: the same requests replayed one after another by a bare
    // client against the same stand-in, nothing done between them. What the
    // sends cost beyond it is ours: the database work and the JSON.
    const QList<test::FakeRequest> sent = ravex->http.requests();
    // The bare client replays every recorded request in order with a 30 s timeout. Each side meets
    // the same answering delay per request, while the replay does no database work and builds no
    // JSON.
    net::ServiceClient bare(QStringLiteral("stand-in"));
    bare.timeoutMs = 30000;
    QElapsedTimer replay;
    replay.start();
    for (const test::FakeRequest &r : sent) {
        net::Request q;
        q.method = r.method;
        q.url = QUrl(ravex->url() + QString::fromLatin1(r.target));
        q.body = r.body;
        // Only these three headers are carried over, and a header the recorded request did not
        // have is not sent.
        for (const QByteArray name : {QByteArrayLiteral("content-type"), QByteArrayLiteral("accept"),
                                      QByteArrayLiteral("authorization")})
            if (r.headers.contains(name))
                q.headers.append({name, r.headers.value(name)});
        // The reply is ignored, because only the replay's elapsed time is used.
        bare.exchange(q);
    }
    const double baselineMs = replay.nsecsElapsed() / 1e6;

    // Running cleanUp again removes the fixture and the integration records tied to the fixture
    // orders.
    conn.execute(QString::fromUtf8(cleanUp));
    db::Query logs(conn, QStringLiteral("delete from nuvra_mat.integracao_log where id_integracao_log > :n"));
    logs.bind(QStringLiteral("n"), lastLog).exec();
    db::Query restore(conn, QStringLiteral("update nuvra_mat.integracao_api set url = :u, token = :t where id_integracao_api = 1"));
    // The saved url and token are written back, including a null token if that is what was saved.
    restore.bind(QStringLiteral("u"), saved.value(QStringLiteral("url"))).bind(QStringLiteral("t"), saved.value(QStringLiteral("token"))).exec();
    // Each saved pointer is written back to its own resource row, one update per row.
    for (; !pointers.eof(); pointers.next()) {
        db::Query back(conn, QStringLiteral("update nuvra_mat.integracao_recurso set ponteiro_integracao = :p"
                                            " where id_integracao_recurso = :r"));
        back.bind(QStringLiteral("p"), pointers.value(QStringLiteral("ponteiro_integracao")))
            .bind(QStringLiteral("r"), pointers.value(QStringLiteral("id_integracao_recurso")))
            .exec();
    }
    // The service is deleted through a blocking call queued to its own thread, where its http
    // object lives. Only after that is the thread stopped and joined.
    QMetaObject::invokeMethod(&ravex->http, [ravex] { delete ravex; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();

    // The nominal answering time is the request count times the delay. For example, 1 000 requests
    // at 20 ms give 20 000 ms.
    const double serverMs = requests * double(AnswerMs);
    // A zero denominator prints ratio 0 instead of dividing by it.
    std::printf("ravex send: %d orders, %d integrated, %d requests, %d lines (%d red); send %.0f ms, the same requests "
                "replayed alone %.0f ms, ratio %.2f (target <= 1.2); answering time alone %.0f ms (ratio %.2f)\n",
                Orders, integrated, requests, log.lines, log.red, elapsed, baselineMs,
                baselineMs > 0 ? elapsed / baselineMs : 0.0, serverMs, serverMs > 0 ? elapsed / serverMs : 0.0);
    if (!log.firstRed.isEmpty())
        std::printf("  first red line: %s\n", qPrintable(log.firstRed));
    for (const QString &p : problems)
        std::printf("  stand-in problem: %s\n", qPrintable(p));
    // Exit 0 needs every order integrated and no problem reported by the test service. The timings
    // do not affect the exit code.
    return integrated == Orders && problems.isEmpty() ? 0 : 1;
}
