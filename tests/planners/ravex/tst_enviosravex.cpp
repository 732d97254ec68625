/*
 * Drives EnviosRavex against the scripted fake Ravex HTTP service held by RavexFixture, checking
 * each send end to end: the request kinds and their order, the exact JSON bodies, the lines
 * written to a RecordingLog, the identifiers written back into database tables, the integracao_log
 * rows and the pedido_integracao row. Each slot builds its own IntegracaoApi over the fixture's
 * connection, wraps it in EnviosRavex and calls enviaPedido or enviaCarga, while init resets the
 * fixture before every slot. Failures come from f.ravex.script, a callback that returns a
 * FakeAnswer for a request kind or nullopt to let the fake answer normally. Later slots cover
 * translated lines, cancelling a call in flight, keeping secrets out of output, and the
 * command-line binary run as a child process.
 */
#include "frame/core/language.h"
#include "planners/ravex/enviosravex.h"

#include "ravexfixture.h"
#include "scripted.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace nuvra;
using planners::ravex::EnviosRavex;
using planners::ravex::IntegracaoApi;

namespace {

// Collects the body of every recorded request of one kind, decoded as UTF-8, in recorded order.
// Tests compare these strings to expected JSON text, so key order, escaping and number formatting
// must match exactly.
QStringList bodiesOf(const test::RavexService &ravex, const QString &kind)
{
    QStringList out;
    for (const test::FakeRequest &r : ravex.requestsOf(kind))
        out << QString::fromUtf8(r.body);
    return out;
}

// Builds a scripted answer with JSON as the default content type. Callers that need a delay, a
// redirect header or another field set it on the returned value.
test::FakeAnswer answer(int status, const QByteArray &body, const QByteArray &contentType = "application/json")
{
    test::FakeAnswer a;
    a.status = status;
    a.body = body;
    a.contentType = contentType;
    return a;
}

} // namespace

// The fixture f is shared by every slot: initTestCase sets it up once and init resets it before
// each slot, so each slot starts from the same database rows and an empty request record.
class TestEnviosRavex : public QObject {
    Q_OBJECT
    test::RavexFixture f;

    // What one enviaPedido run gives back: its return value and every line the log captured during
    // that run.
    struct Run {
        bool integrated = false;
        QStringList lines;
    };
    // Builds a new log, api and EnviosRavex for every call, so only the database and the fake
    // service carry state from one run to the next. This is why a repeat run can show just the
    // final success line.
    Run enviaPedido(double pedido)
    {
        test::RecordingLog log;
        IntegracaoApi api(*f.conn, 4, log);
        EnviosRavex envios(api);
        const bool integrated = envios.enviaPedido(pedido);
        return {integrated, log.lines};
    }
    // Reads id_integracao_ravex for one row, with null turned into '' so "never stored" compares
    // equal to QString(). The table and key are spliced into the SQL text, while the value is
    // bound as a parameter.
    QString id(const QString &table, const QString &key, double value)
    {
        return f.scalar(QStringLiteral("select coalesce(id_integracao_ravex, '') from %1 where %2 = :v").arg(table, key),
                        {{QStringLiteral("v"), value}})
            .toString();
    }
    // Each log row as identificador|chave|situacao|resolve_integracao, in insertion order. A null
    // chave shows as two bars with nothing between them, as in the group row "…||Integração
    // Concluida|0".
    QStringList logRows()
    {
        return f.column(QStringLiteral(
            "select identificador || '|' || coalesce(chave, '') || '|' || situacao || '|' || resolve_integracao"
            " from nuvra_mat.integracao_log order by id_integracao_log"));
    }
    // The three columns joined into one string. The tests expect an empty string when no
    // integration row was written for the order.
    QString integracao(double pedido)
    {
        return f.scalar(QStringLiteral("select situacao_pedido || situacao_integracao || nome_arquivo"
                                       " from nuvra_ven.pedido_integracao where sequencial_pedido = :p"),
                        {{QStringLiteral("p"), pedido}})
            .toString();
    }

private Q_SLOTS:
    // Sets up the fixture once, under the name "enviosravex".
    void initTestCase() { f.setUp(QStringLiteral("enviosravex")); }
    // Puts the database and the fake service back to their starting state before every slot.
    void init() { f.reset(); }

    // A fresh order: every call in order, every identifier stored, the
    // integration row; then a run that has nothing left to send.
    void freshOrder()
    {
        // First run of order 990001, with nothing for it yet sent to Ravex.
        const Run run = enviaPedido(990001);
        // A complete send returns true.
        QVERIFY(run.integrated);
        // The fake recorded no malformed or unexpected request.
        QCOMPARE(f.ravex.problems(), QStringList());
        // Token first, then client type, reference point, two products, the order and three items.
        // Only two products are sent for three items, because the third item's body later uses the
        // stored RVX-PRD-OLD.
        QCOMPARE(f.ravex.kinds(), (QStringList{"token", "grupos-referencia", "pontos-referencia", "produtos", "produtos",
                                               "pedidos", "itens", "itens", "itens"}));
        // Each send logs a black "Enviando" line followed by a green success line. The order's own
        // send has no green line; the closing "Pedido integrado" comes only after every item.
        QCOMPARE(run.lines, (QStringList{
                                "black: Enviando Tipo de Cliente...",
                                "green: Tipo de Cliente enviado com sucesso...",
                                "black: Enviando Ponto de Referencia...",
                                "green: Ponto de Referência enviado com sucesso...",
                                "black: Enviando Produto: 990001",
                                "green: Produto: 990001 enviado com sucesso!",
                                "black: Enviando Produto: 990002",
                                "green: Produto: 990002 enviado com sucesso!",
                                "black: Enviando Pedido",
                                "black: Enviando Item: 9900001",
                                "green: Itens do Pedido: 9900001 enviado com sucesso...",
                                "black: Enviando Item: 9900002",
                                "green: Itens do Pedido: 9900002 enviado com sucesso...",
                                "black: Enviando Item: 9900003",
                                "green: Itens do Pedido: 9900003 enviado com sucesso...",
                                "green: Pedido integrado com sucesso...",
                            }));

        // Reads back the identifier stored for each record that was sent.
        const QString grupo = id(QStringLiteral("nuvra_fin.tipo_cliente"), QStringLiteral("sequencial_tipo_cliente"), 9901);
        const QString ponto = id(QStringLiteral("nuvra_fin.cliente"), QStringLiteral("codigo_cliente"), 990001);
        const QString arroz = id(QStringLiteral("nuvra_ven.produto"), QStringLiteral("sequencial_produto"), 990001);
        const QString feijao = id(QStringLiteral("nuvra_ven.produto"), QStringLiteral("sequencial_produto"), 990002);
        const QString pedido = id(QStringLiteral("nuvra_ven.pedido"), QStringLiteral("sequencial_pedido"), 990001);
        // Only prefixes are checked, since the fake makes up the rest of each identifier. The two
        // products must differ.
        QVERIFY(grupo.startsWith(u"RVX-GR-"));
        QVERIFY(ponto.startsWith(u"RVX-PR-"));
        QVERIFY(arroz.startsWith(u"RVX-PRD-") && feijao.startsWith(u"RVX-PRD-") && arroz != feijao);
        QVERIFY(pedido.startsWith(u"RVX-PED-"));
        // Each of the three items holds an item identifier after the run.
        for (double item : {9900001.0, 9900002.0, 9900003.0})
            QVERIFY(id(QStringLiteral("nuvra_ven.item_pedido"), QStringLiteral("sequencial_item_pedido"), item).startsWith(u"RVX-ITM-"));
        // The integration row is written once the order and all its items went through.
        QCOMPARE(integracao(990001), QStringLiteral("FEAPI"));

        // The bodies: texts except the named booleans, the delivery place's
        // address, the workstation's decimal comma where no point is asked.
        QCOMPARE(bodiesOf(f.ravex, QStringLiteral("grupos-referencia")), QStringList{R"({"nome":"Supermercado"})"});
        // The reference point's body shows several rules: quotes inside contato escaped, a
        // one-space bairro kept as is, latitude and longitude as "0". Its grupoReferenciaId is the
        // identifier just stored for the client type, so the type has to go first.
        QCOMPARE(bodiesOf(f.ravex, QStringLiteral("pontos-referencia")),
                 QStringList{QStringLiteral(
                     R"({"codigo":"990001","tipoPessoa":"F","cnPjCpf":"12.345.678/0001-95","numeroIdentificacao":"110.042.490.114",)"
                     R"("nome":"Mercado Boa Vista Ltda","telefone":"1133334444","email":"compras@boavista.com.br",)"
                     "\"contato\":\"Ana \\\"Compras\\\"\",\"endereco\":\"Rua do Depósito, 200\",\"complemento\":\"\",\"bairro\":\" \","
                     R"("cep":"01311000","latitude":"0","longitude":"0","grupoReferenciaId":"%1"})").arg(grupo)});
        // pesoBruto carries the decimal comma ("5,2"), while whole weights carry no decimals at
        // all.
        QCOMPARE(bodiesOf(f.ravex, QStringLiteral("produtos")),
                 (QStringList{R"({"codigo":"RV-ARROZ","descricao":"Arroz Tipo 1 5kg","unidade":"FD","pesoLiquido":"5","pesoBruto":"5,2"})",
                              R"({"codigo":"RV-FEIJAO","descricao":"Feijão Carioca 1kg","unidade":"UN","pesoLiquido":"1","pesoBruto":"1,05"})"}));
        // Dates go as midnight UTC ISO text, the weights as "10.00" with a point, and valorPedido
        // as "1234,5" with a comma. pontoReferenciaId is the point identifier stored moments
        // before.
        QCOMPARE(bodiesOf(f.ravex, QStringLiteral("pedidos")),
                 QStringList{QStringLiteral(
                     R"({"numero":"990001","estimativaEntrega":"2031-06-20T00:00:00.000Z","dataPedido":"2031-06-10T00:00:00.000Z",)"
                     R"("pesoBruto":"10.00","pesoLiquido":"10.00","valorPedido":"1234,5","observacoes":"Entregar pela manhã",)"
                     R"("unidadeId":"1001","pontoReferenciaId":"%1"})").arg(ponto)});
        // quantidade "2,5" uses a comma and valorUnitario "7.45" a point. The third item points at
        // the product identifier already held, RVX-PRD-OLD.
        QCOMPARE(bodiesOf(f.ravex, QStringLiteral("itens")),
                 (QStringList{QStringLiteral(R"({"quantidade":"10","valorUnitario":"25.9","produtoId":"%1"})").arg(arroz),
                              QStringLiteral(R"({"quantidade":"2,5","valorUnitario":"7.45","produtoId":"%1"})").arg(feijao),
                              QStringLiteral(R"({"quantidade":"4","valorUnitario":"8.99","produtoId":"RVX-PRD-OLD"})")}));
        // Items are posted under the order's new Ravex identifier, so the order must be stored
        // before any item is sent.
        for (const test::FakeRequest &r : f.ravex.requestsOf(QStringLiteral("itens")))
            QCOMPARE(r.path, "/api/pedidos/" + pedido.toUtf8() + "/itens");

        // One log row per call, in call order. The token row's key is 0 and the group row's key is
        // empty. Point and order rows are keyed by their Ravex identifier, while product and item
        // rows are keyed by their local sequence.
        QCOMPARE(logRows(), (QStringList{
                                "Atualização Token INCLUSÃO|0|Integração Concluida|0",
                                "Confirmação de Envio do Grupo de Referência Concluído INCLUSÃO||Integração Concluida|0",
                                "Envio de Ponto de Referência Concluído INCLUSÃO|" + ponto + "|Integração Concluida|0",
                                "Envio de Produto Concluído INCLUSÃO|990001|Integração Concluida|0",
                                "Envio de Produto Concluído INCLUSÃO|990002|Integração Concluida|0",
                                "Confirmação de Envio do Pedido Concluído INCLUSÃO|" + pedido + "|Integração Concluida|0",
                                "Confirmação de Envio de Itens do Pedido Concluído INCLUSÃO|9900001|Integração Concluida|0",
                                "Confirmação de Envio de Itens do Pedido Concluído INCLUSÃO|9900002|Integração Concluida|0",
                                "Confirmação de Envio de Itens do Pedido Concluído INCLUSÃO|9900003|Integração Concluida|0",
                            }));

        // Again: the token is still good and nothing is missing.
        f.ravex.clear();
        // Second run with the fake's record cleared.
        const Run again = enviaPedido(990001);
        QVERIFY(again.integrated);
        // No request at all: the token is still valid and every record already has its identifier.
        QCOMPARE(f.ravex.kinds(), QStringList());
        QCOMPARE(again.lines, QStringList{"green: Pedido integrado com sucesso..."});
        // The second success adds no second integration row.
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from nuvra_ven.pedido_integracao where sequencial_pedido = 990001")).toInt(), 1);

        // Once the token has expired, only a token.
        f.sql(QStringLiteral("update nuvra_mat.integracao_recurso set ponteiro_integracao = '01/01/2020 08:00:00'"));
        f.ravex.clear();
        // Even with only the token missing, the run still ends as integrated.
        QVERIFY(enviaPedido(990001).integrated);
        // Only the login call goes out; everything else is still held.
        QCOMPARE(f.ravex.kinds(), QStringList{"token"});
    }

    // A refused item ends the run quietly; the next run sends only it.
    void refusedItem()
    {
        // Refuses only the item whose body references RVX-PRD-OLD, which is item 9900003. It
        // answers HTTP 200 with success false.
        f.ravex.script = [](const QString &kind, const test::FakeRequest &r) -> std::optional<test::FakeAnswer> {
            if (kind == u"itens" && r.body.contains("RVX-PRD-OLD"))
                return answer(200, R"({"success":false,"message":"Produto inativo"})");
            return std::nullopt;
        };
        // A refused item makes the whole run return false.
        const Run run = enviaPedido(990001);
        QVERIFY(!run.integrated);
        // The run ends right after announcing the item, with no red line: "quietly".
        QCOMPARE(run.lines.constLast(), QStringLiteral("black: Enviando Item: 9900003"));
        // The refused item gets no identifier, and no integration row is written.
        QCOMPARE(id(QStringLiteral("nuvra_ven.item_pedido"), QStringLiteral("sequencial_item_pedido"), 9900003), QString());
        QCOMPARE(integracao(990001), QString());
        // No "Pendente" row is logged for this refusal.
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from nuvra_mat.integracao_log where identificador like '%Pendente%'")).toInt(), 0);

        // Back to normal answers for the retry.
        f.ravex.script = nullptr;
        f.ravex.clear();
        const Run again = enviaPedido(990001);
        QVERIFY(again.integrated);
        // The retry sends only the missing item: the token is still good, and the order and other
        // items already hold identifiers.
        QCOMPARE(f.ravex.kinds(), QStringList{"itens"});
        QCOMPARE(again.lines, (QStringList{"black: Enviando Item: 9900003",
                                           "green: Itens do Pedido: 9900003 enviado com sucesso...",
                                           "green: Pedido integrado com sucesso..."}));
        // The retry completes the order and writes the integration row.
        QCOMPARE(integracao(990001), QStringLiteral("FEAPI"));
    }

    // Order 990002 has no items and its client already holds RVX-PR-OLD. Only the token and the
    // order go out, and the order alone is enough to integrate.
    void orderWithoutItems()
    {
        const Run run = enviaPedido(990002);
        QVERIFY(run.integrated);
        QCOMPARE(f.ravex.kinds(), (QStringList{"token", "pedidos"}));
        // Missing delivery date and weights are sent as empty strings, not left out. valorPedido
        // "10" has no decimals.
        QCOMPARE(bodiesOf(f.ravex, QStringLiteral("pedidos")),
                 QStringList{R"({"numero":"990002","estimativaEntrega":"","dataPedido":"2031-06-10T00:00:00.000Z","pesoBruto":"",)"
                             R"("pesoLiquido":"","valorPedido":"10","observacoes":"","unidadeId":"1001","pontoReferenciaId":"RVX-PR-OLD"})"});
        QCOMPARE(run.lines, (QStringList{"black: Enviando Pedido", "green: Pedido integrado com sucesso..."}));
        QCOMPARE(integracao(990002), QStringLiteral("FEAPI"));
    }

    // An integration row already there (an earlier file run) is set to "E",
    // keeping its key.
    void existingIntegrationRow()
    {
        // Inserts a row with situacao_integracao 'P' and a file name. The send must update this
        // row in place rather than add one.
        f.sql(QStringLiteral("insert into nuvra_ven.pedido_integracao values (990002, 990002, 'L', 'P', 'arquivo.txt')"));
        QVERIFY(enviaPedido(990002).integrated);
        // Only situacao_integracao changes, from P to E. The key, the first situation and the file
        // name are kept.
        QCOMPARE(f.column(QStringLiteral("select id_pedido_integracao || situacao_pedido || situacao_integracao || nome_arquivo"
                                         " from nuvra_ven.pedido_integracao where sequencial_pedido = 990002")),
                 QStringList{"990002LEarquivo.txt"});
    }

    // Order 990003 has two items with the same product. The product is sent once and both item
    // bodies reuse its identifier.
    void productOfTwoItemsSentOnce()
    {
        QVERIFY(enviaPedido(990003).integrated);
        // A single "produtos" call goes out for the two items.
        QCOMPARE(f.ravex.kinds(), (QStringList{"token", "produtos", "pedidos", "itens", "itens"}));
        const QString feijao = id(QStringLiteral("nuvra_ven.produto"), QStringLiteral("sequencial_produto"), 990002);
        QCOMPARE(bodiesOf(f.ravex, QStringLiteral("itens")),
                 (QStringList{QStringLiteral(R"({"quantidade":"1","valorUnitario":"7.45","produtoId":"%1"})").arg(feijao),
                              QStringLiteral(R"({"quantidade":"3","valorUnitario":"7.45","produtoId":"%1"})").arg(feijao)}));
    }

    // What each failing answer leaves: the red line, the handler's line and
    // log row for the calls that end the flow, nothing stored.
    void failures_data()
    {
        // Each row picks the one request kind that fails, with the HTTP status, body and delay the
        // fake answers with.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QStringList>("lines"); // the last lines; "*" ends a prefix
        QTest::addColumn<QString>("logRow");    // the handler's row, "" for none
        // Shared pieces of the expected texts. Red lines quote the answer body between the prefix
        // and fim.
        const QString ponto = QStringLiteral("red: Atenção! Falha no Envio do Ponto de Referência - ");
        const QString fim = QStringLiteral(", verifique no console de integração");
        const QString abort = QStringLiteral("black: Operation aborted");
        // The handler's row for the point call. The expected situacao text and resolve flag are
        // appended per row.
        const QString pontoRow = QStringLiteral("Envio de Ponto de Referência Pendente INCLUSÃO|0|");
        // HTTP 200 with success false counts as a failure. It is followed by the abort line, and
        // its row keeps "Integração Concluida" with resolve 0.
        QTest::newRow("refused") << "pontos-referencia" << 200 << QByteArray(R"({"success":false,"message":"CNPJ inválido"})") << 0
                                 << QStringList{ponto + R"({"success":false,"message":"CNPJ inválido"})" + fim, abort}
                                 << pontoRow + "Integração Concluida|0";
        // Only a boolean true counts as success, not the string "True".
        QTest::newRow("\"True\" is no success")
            << "pontos-referencia" << 200 << QByteArray(R"({"success":"True","data":"X"})") << 0
            << QStringList{ponto + R"({"success":"True","data":"X"})" + fim, abort} << pontoRow + "Integração Concluida|0";
        // A 200 answer that is not JSON fails too, and its raw text is quoted in the red line.
        QTest::newRow("not JSON") << "pontos-referencia" << 200 << QByteArray("<html>ok</html>") << 0
                                  << QStringList{ponto + "<html>ok</html>" + fim, abort} << pontoRow + "Integração Concluida|0";
        // 4xx statuses give "Integração Pendente (Cliente)" with resolve 1.
        QTest::newRow("400") << "pontos-referencia" << 400 << QByteArray(R"({"success":false})") << 0
                             << QStringList{ponto + R"({"success":false})" + fim, abort}
                             << pontoRow + "Integração Pendente (Cliente)|1";
        // 5xx statuses give "Integração Pendente (Servidor)" with resolve 1.
        QTest::newRow("500") << "pontos-referencia" << 500 << QByteArray(R"({"success":false,"message":"falhou"})") << 0
                             << QStringList{ponto + R"({"success":false,"message":"falhou"})" + fim, abort}
                             << pontoRow + "Integração Pendente (Servidor)|1";
        // A 5000 ms delay against the 0.3 s time-out set in failures(). The line starts with the
        // service message and ends with the URL, hence the "*" prefix match, and the row records
        // an unknown error.
        QTest::newRow("slow past the time-out")
            << "pontos-referencia" << 200 << QByteArray(R"({"success":true,"data":"tarde"})") << 5000
            << QStringList{ponto + "O serviço RAVEX em " + "*", abort} << pontoRow + "ERRO DESCONHECIDO|1";
        // A 302 is not followed: the line names the redirect target and the row is classed as a
        // client error.
        QTest::newRow("redirect not followed")
            << "pontos-referencia" << 302 << QByteArray() << 0 << QStringList{ponto + "HTTP 302: redirecionamento para *", abort}
            << pontoRow + "Integração Pendente (Cliente)|1";
        // A success answer whose 70-character identifier the database refuses to store. The group
        // send is reported as failed, even though the service accepted it.
        QTest::newRow("id the database refuses")
            << "grupos-referencia" << 200 << QByteArray("{\"success\":true,\"data\":\"" + QByteArray(70, 'x') + "\"}") << 0
            << QStringList{"red: Atenção! Falha no Envio do Grupo de Referência - *", abort}
            << "Envio de Grupo de Referência Pendente INCLUSÃO|0|Integração Concluida|0";
        // A refused product ends the flow with a single red line, with no abort line and no
        // handler row.
        QTest::newRow("product refused: the flow stops, no abort")
            << "produtos" << 200 << QByteArray(R"({"success":false})") << 0
            << QStringList{QStringLiteral("red: Atenção! Falha no Envio do Produto - {\"success\":false}") + fim} << "";
        // The order failure line is matched exactly as the code writes it.
        QTest::newRow("order refused")
            << "pedidos" << 422 << QByteArray(R"({"success":false})") << 0
            << QStringList{QStringLiteral("red: Atenção! Falha no Envio do Pedido - {\"success\":false}, verique no console de integração")}
            << "";
        // A non-JSON 503 body is quoted verbatim in the red line.
        QTest::newRow("item error is told")
            << "itens" << 503 << QByteArray("indisponível") << 0
            << QStringList{QStringLiteral("red: Atenção! Falha no Envio de Itens do Pedido - indisponível") + fim} << "";
    }
    // Runs order 990001 with one request kind failing as the data row describes.
    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(QStringList, lines);
        QFETCH(QString, logRow);
        // A 0.3 s time-out, so the 5000 ms row times out quickly. The guard unsets the variable
        // even when a check returns early.
        qputenv("NUVRA_RAVEX_TIMEOUT_S", "0.3");
        const auto unset = qScopeGuard([] { qunsetenv("NUVRA_RAVEX_TIMEOUT_S"); });
        // Fails only the chosen kind. Every other call gets the fake's normal answer, so the flow
        // reaches the failing call.
        f.ravex.script = [&](const QString &k, const test::FakeRequest &) -> std::optional<test::FakeAnswer> {
            if (k != kind)
                return std::nullopt;
            test::FakeAnswer a = answer(status, body);
            a.delayMs = delayMs;
            // The Location header points to another path on the same fake. An extra request there
            // would show the redirect being followed.
            if (status == 302)
                a.extraHeaders = "Location: " + f.ravex.http.url(QStringLiteral("/api/outro")).toUtf8() + "\r\n";
            return a;
        };
        const Run run = enviaPedido(990001);
        QVERIFY(!run.integrated);
        // Compares only the tail of the log. A pattern ending in "*" is checked as a prefix, since
        // it embeds a URL or text from a failed store.
        const QStringList last = run.lines.mid(run.lines.size() - lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].endsWith(u'*'))
                QVERIFY2(last[i].startsWith(lines[i].chopped(1)), qPrintable(last[i]));
            else
                QCOMPARE(last[i], lines[i]);
        }
        // The failing kind is the last request, so nothing is sent after the failure.
        QCOMPARE(f.ravex.kinds().constLast(), kind);
        // No request was recorded under the kind "?".
        QVERIFY(!f.ravex.kinds().contains(QStringLiteral("?")));
        const QStringList rows = logRows();
        // Rows with no handler row must not leave a "Pendente" row as the last log entry.
        if (logRow.isEmpty()) {
            QVERIFY(!rows.constLast().contains(u"Pendente"));
        } else {
            QCOMPARE(rows.constLast(), logRow);
            // The handler's row keeps what was sent and the error's text.
            db::Query q(*f.conn, QStringLiteral("select json_envio, json_retorno from nuvra_mat.integracao_log"
                                                " order by id_integracao_log desc limit 1"));
            q.exec();
            // json_envio holds exactly the body that was sent, and json_retorno holds "Operation
            // aborted" rather than the service's answer.
            QCOMPARE(q.text(QStringLiteral("json_envio")), bodiesOf(f.ravex, kind).constLast());
            QCOMPARE(q.text(QStringLiteral("json_retorno")), QStringLiteral("Operation aborted"));
        }
        // Whatever failed, no integration row is written for the order.
        QCOMPARE(integracao(990001), QString());
        // Neither the point nor the group keeps an identifier after its own call failed.
        if (kind == u"pontos-referencia")
            QCOMPARE(id(QStringLiteral("nuvra_fin.cliente"), QStringLiteral("codigo_cliente"), 990001), QString());
        if (kind == u"grupos-referencia")
            QCOMPARE(id(QStringLiteral("nuvra_fin.tipo_cliente"), QStringLiteral("sequencial_tipo_cliente"), 9901), QString());
    }

    // In a Spanish session the lines are Spanish, each one text; the log row
    // keeps the Portuguese every workstation reads.
    void shownTranslatedStoredInPortuguese_data()
    {
        QTest::addColumn<QString>("kind");      // the call the stand-in fails
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<double>("vehicle");    // a load sent instead of order 990001
        QTest::addColumn<QString>("line");      // one of the lines; "*" ends a prefix
        QTest::addColumn<QString>("stored");    // the last row's json_retorno, "" for no new row; "*" as above
        // The product's red line is shown in Spanish, and no new "Pendente" row is expected.
        QTest::newRow("product refused")
            << "produtos" << 200 << QByteArray(R"({"success":false})") << 0 << 0.0
            << QStringLiteral("red: ¡Atención! Falla en el envío del producto - {\"success\":false}, verifique en la consola de integración")
            << "";
        // A login timing out: the shown line is Spanish and the stored return is the Portuguese
        // service message. Both end in a URL, hence "*".
        QTest::newRow("token past the time-out")
            << "token" << 200 << QByteArray(R"({"access_token":"tarde"})") << 5000 << 0.0
            << QStringLiteral("red: Error al ejecutar El servicio RAVEX en *") << QStringLiteral("O serviço RAVEX em *");
        // The redirect line is translated, while the stored return stays "Operation aborted".
        QTest::newRow("redirect not followed")
            << "pontos-referencia" << 302 << QByteArray() << 0 << 0.0
            << QStringLiteral("red: ¡Atención! Falla en el envío del punto de referencia - HTTP 302: redirección a *")
            << "Operation aborted";
        // An unknown vehicle goes through enviaCarga. The empty kind means the script fails no
        // request, and the message is shown in Spanish and stored in Portuguese.
        QTest::newRow("vehicle unknown")
            << "" << 0 << QByteArray() << 0 << 999999.0
            << QStringLiteral("black: El vehículo 999999 no existe o no tiene propietario y tipo de flota: no se puede enviar a Ravex.")
            << QStringLiteral("O veículo 999999 não existe ou não tem proprietário e tipo de frota: não pode ser enviado ao Ravex.");
    }
    // Same scripted failures as failures(), run with the session language switched.
    void shownTranslatedStoredInPortuguese()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(double, vehicle);
        QFETCH(QString, line);
        QFETCH(QString, stored);
        qputenv("NUVRA_RAVEX_TIMEOUT_S", "0.3");
        // Switches to the language the Spanish expectations need. The guard restores language 1
        // and the time-out even if a check fails.
        frame::applyLanguage(2, QStringLiteral(NUVRA_BINARY_DIR));
        const auto back = qScopeGuard([] {
            qunsetenv("NUVRA_RAVEX_TIMEOUT_S");
            frame::applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR));
        });
        // Fails only the chosen kind, adding a Location header for 302 as in failures().
        f.ravex.script = [&](const QString &k, const test::FakeRequest &) -> std::optional<test::FakeAnswer> {
            if (k != kind)
                return std::nullopt;
            test::FakeAnswer a = answer(status, body);
            a.delayMs = delayMs;
            if (status == 302)
                a.extraHeaders = "Location: " + f.ravex.http.url(QStringLiteral("/api/outro")).toUtf8() + "\r\n";
            return a;
        };
        // Counts the rows before the run, so a stored expectation can require a new row.
        const int rowsBefore = int(logRows().size());
        test::RecordingLog log;
        IntegracaoApi api(*f.conn, 4, log);
        EnviosRavex envios(api);
        // A nonzero vehicle runs a load send; otherwise order 990001 is sent and must fail.
        if (vehicle > 0)
            envios.enviaCarga(vehicle);
        else
            QVERIFY(!envios.enviaPedido(990001));
        // A pattern ending in "*" is a prefix match; any other pattern must match exactly.
        const auto matches = [](const QString &text, const QString &pattern) {
            return pattern.endsWith(u'*') ? text.startsWith(pattern.chopped(1)) : text == pattern;
        };
        // The expected line can be anywhere in the log. On failure the whole log is printed.
        QVERIFY2(std::any_of(log.lines.cbegin(), log.lines.cend(), [&](const QString &l) { return matches(l, line); }),
                 qPrintable(log.lines.join(u'\n')));
        // json_retorno of every row, with null read as ''.
        const QStringList retornos = f.column(QStringLiteral(
            "select coalesce(json_retorno, '') from nuvra_mat.integracao_log order by id_integracao_log"));
        // An empty expectation means no new row: the last row must not be "Pendente".
        if (stored.isEmpty()) {
            QVERIFY(!logRows().constLast().contains(u"Pendente"));
        } else {
            // Otherwise a new row exists and its json_retorno matches, proving the stored text is
            // not translated.
            QVERIFY(retornos.size() > rowsBefore);
            QVERIFY2(matches(retornos.constLast(), stored), qPrintable(retornos.constLast()));
        }
    }

    // The user's "Cancelar" (the progress giving the wait up) stops the call
    // in flight: a failed call, nothing stored.
    void cancelStopsTheCall()
    {
        // keepWaiting answers true twice and false on the third call, which is the user's cancel.
        // waitOver counts how often the wait is closed.
        struct Stopping : test::RecordingProgress {
            int asked = 0;
            int over = 0;
            bool keepWaiting() override { return ++asked < 3; }
            void waitOver() override { ++over; }
        } progress;
        // Calls f.cacheToken(1) first. The expected lines hold no token step, so the run goes
        // straight to the order.
        f.cacheToken(1);
        // The order's answer is held back 60 s, so only the cancel can end the call in time.
        f.ravex.script = [](const QString &kind, const test::FakeRequest &) -> std::optional<test::FakeAnswer> {
            if (kind != u"pedidos")
                return std::nullopt;
            test::FakeAnswer a = answer(200, R"({"success":true,"data":"tarde"})");
            a.delayMs = 60000;
            return a;
        };
        test::RecordingLog log;
        // The progress object is passed to the api, which polls it while a call is in flight.
        IntegracaoApi api(*f.conn, 4, log, &progress);
        EnviosRavex envios(api);
        QVERIFY(!envios.enviaPedido(990002));
        // The cancelled call is reported like any failed order: the red line names the URL and
        // says the call was interrupted.
        QCOMPARE(log.lines, (QStringList{"black: Enviando Pedido",
                                         "red: Atenção! Falha no Envio do Pedido - A chamada ao serviço RAVEX em " +
                                             f.ravex.http.url(QStringLiteral("/api/pedidos")) +
                                             " foi interrompida., verique no console de integração"}));
        // Asked three times, the third being the refusal. The wait is closed exactly once, under
        // the label of the step in progress.
        QCOMPARE(progress.asked, 3);
        QCOMPARE(progress.over, 1);
        QCOMPARE(progress.label, QStringLiteral("Enviando Pedido"));
        // The order keeps no identifier after the cancel.
        QCOMPARE(id(QStringLiteral("nuvra_ven.pedido"), QStringLiteral("sequencial_pedido"), 990002), QString());
    }

    void enviaCarga_data()
    {
        // The vehicle's code and the request kinds expected in order.
        QTest::addColumn<double>("vehicle");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("lines");
        // An empty vehicleBody means no vehicle request is expected.
        QTest::addColumn<QString>("vehicleBody"); // %1: the type's identifier now
        QTest::addColumn<QString>("owner");       // its identifier afterwards
        QTest::addColumn<QString>("logRow");      // the last one
        // Vehicle 9901: the type is sent, the carrier lookup finds RVX-TR-77 and stores it on the
        // owner, and the vehicle itself is not sent. The last log row is keyed by the vehicle code
        // and named after the carrier identifier.
        QTest::newRow("carrier found: the vehicle is not sent")
            << 9901.0 << QStringList{"token", "tipos-veiculo", "transportadoras"}
            << QStringList{"black: Enviando Tipo Veículo...", "green: Tipo Veículo enviado com sucesso...",
                           "black: Localizando Transportadora...", "green: Atualização Transportadora enviado com sucesso..."}
            << QString() << "RVX-TR-77" << "RVX-TR-77 INCLUSÃO|9901|Integração Concluida|0";
        // Vehicle 9902: the lookup finds nothing ("highlight" line), so the vehicle is sent. Its
        // body takes the owner's stored RVX-TR-OLD and the type identifier created in this same
        // run.
        QTest::newRow("carrier not found: sent with the type's new identifier")
            << 9902.0 << QStringList{"token", "tipos-veiculo", "transportadoras", "veiculos"}
            << QStringList{"black: Enviando Tipo Veículo...", "green: Tipo Veículo enviado com sucesso...",
                           "black: Localizando Transportadora...", "highlight: Transportadora não localizada",
                           "black: Enviando Veículo", "green: Veículo enviado com sucesso..."}
            << R"({"transportadoraId":"RVX-TR-OLD","tipoVeiculoId":"%1","frota":"FROTA-9902","placa":"DEF4G56","peso":"45.5",)"
               R"("cubagem":"12000","tara":"5400","eixos":"3","spot":false,"estrangeiro":false})"
            << "RVX-TR-OLD" << "%2 INCLUSÃO|9902|Integração Concluida|0";
        // Vehicle 9903: an owner without CNPJ/CPF means no lookup, and no type call happens
        // either. The body reuses the type's stored RVX-TF-OLD and the owner's RVX-TR-AUT.
        QTest::newRow("owner without CNPJ/CPF: no lookup")
            << 9903.0 << QStringList{"token", "veiculos"}
            << QStringList{"black: Enviando Veículo", "green: Veículo enviado com sucesso..."}
            << R"({"transportadoraId":"RVX-TR-AUT","tipoVeiculoId":"RVX-TF-OLD","frota":"FROTA-9903","placa":"GHI7J89","peso":"30",)"
               R"("cubagem":"6000","tara":"3000","eixos":"2","spot":false,"estrangeiro":false})"
            << "RVX-TR-AUT" << "%2 INCLUSÃO|9903|Integração Concluida|0";
    }
    // Runs one load send and checks requests, lines, bodies and stored identifiers against the
    // data row.
    void enviaCarga()
    {
        QFETCH(double, vehicle);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, lines);
        QFETCH(QString, vehicleBody);
        QFETCH(QString, owner);
        QFETCH(QString, logRow);
        test::RecordingLog log;
        IntegracaoApi api(*f.conn, 4, log);
        EnviosRavex envios(api);
        envios.enviaCarga(vehicle);
        QCOMPARE(f.ravex.problems(), QStringList());
        QCOMPARE(f.ravex.kinds(), kinds);
        QCOMPARE(log.lines, lines);
        // The vehicle's type code, used to read the type's identifier after the run.
        const double tipo = f.scalar(QStringLiteral("select codigo_tipo from nuvra_fro.equipamento where codigo_equipamento = :v"),
                                     {{QStringLiteral("v"), vehicle}}).toDouble();
        const QString typeId = id(QStringLiteral("nuvra_fro.tipo_frota"), QStringLiteral("codigo_tipo"), tipo);
        const QString vehicleId = id(QStringLiteral("nuvra_fro.equipamento"), QStringLiteral("codigo_equipamento"), vehicle);
        // The type body takes its name from the owner, uses a decimal comma for peso ("45,5"), and
        // sends ehCavalo as a JSON boolean.
        if (kinds.contains(QStringLiteral("tipos-veiculo"))) {
            QVERIFY(typeId.startsWith(u"RVX-TF-"));
            // The type's name is its owner's, its weight its volume.
            QCOMPARE(bodiesOf(f.ravex, QStringLiteral("tipos-veiculo")).constFirst(),
                     QString::fromUtf8(vehicle == 9901 ? R"({"nome":"Transportadora Conhecida Ltda",)" : R"({"nome":"Transportes Novos Ltda",)") +
                         R"("peso":"45,5","cubagem":"12000","tara":"5400","descricao":"","ehCavalo":false})");
        }
        // The lookup puts the owner's CNPJ, punctuation included, straight into the request path.
        if (kinds.contains(QStringLiteral("transportadoras")))
            QCOMPARE(f.ravex.requestsOf(QStringLiteral("transportadoras")).constFirst().path,
                     vehicle == 9901 ? QByteArray("/api/transportadoras/11.111.111/0001-11")
                                     : QByteArray("/api/transportadoras/22.222.222/0001-22"));
        // No vehicle call means the vehicle keeps no identifier. Otherwise %1 in the expected body
        // becomes the type identifier.
        if (vehicleBody.isEmpty()) {
            QCOMPARE(vehicleId, QString());
        } else {
            QVERIFY(vehicleId.startsWith(u"RVX-VEI-"));
            QCOMPARE(bodiesOf(f.ravex, QStringLiteral("veiculos")), QStringList{vehicleBody.arg(typeId)});
        }
        // The owner's identifier after the run, either the carrier found or the one it already
        // had.
        QCOMPARE(id(QStringLiteral("nuvra_fro.proprietario"), QStringLiteral("codigo_proprietario"),
                    f.scalar(QStringLiteral("select codigo_proprietario from nuvra_fro.equipamento where codigo_equipamento = :v"),
                             {{QStringLiteral("v"), vehicle}}).toDouble()),
                 owner);
        // %2 becomes the vehicle's new identifier. It stays empty when the vehicle was not sent,
        // which fits the 9901 row that has no %2.
        QCOMPARE(logRows().constLast(), QString(logRow).replace(QStringLiteral("%2"), vehicleId));
    }

    // Nothing the user or the log sees holds the password or a token, in
    // any spelling, even when the service echoes them back.
    void noSecretShown()
    {
        // A password with characters that change under percent, JSON and upper-case encoding, so
        // each spelling is a distinct string to search for.
        const QString senha = QStringLiteral("Pa$$ w/\"ord+Ç1");
        // The fake expects this password, and api rows 1 and 3 carry it.
        f.ravex.senha = senha;
        f.sql(QStringLiteral("update nuvra_mat.integracao_api set senha = :s where id_integracao_api in (1, 3)"),
              {{QStringLiteral("s"), senha}});
        QStringList tokens;
        bool refuseLogin = true;
        // Every scripted answer echoes the request back: the body percent-encoded, and a JSON
        // array holding the body, the Authorization header and the password in two cases.
        f.ravex.script = [&](const QString &kind, const test::FakeRequest &r) -> std::optional<test::FakeAnswer> {
            // An echo of what came: the form, the bearer header, the password.
            const QByteArray echo = "{\"success\":false,\"recebido\":\"" + r.body.toPercentEncoding() + "\",\"raw\":" +
                                    QJsonDocument(QJsonArray{QString::fromUtf8(r.body), QString::fromUtf8(r.headers.value("authorization")),
                                                             senha, senha.toUpper()}).toJson(QJsonDocument::Compact) + "}";
            // The first login is refused (401). Orders get 400 and client types get 500, so every
            // error path carries an echo.
            if (kind == u"token" && refuseLogin)
                return answer(401, echo);
            if (kind == u"pedidos")
                return answer(400, echo);
            if (kind == u"grupos-referencia")
                return answer(500, echo);
            return std::nullopt;
        };
        test::RecordingLog log;
        QStringList state;
        {
            IntegracaoApi api(*f.conn, 4, log);
            EnviosRavex envios(api);
            // The run stops at the login.
            QVERIFY(!envios.enviaPedido(990002)); // the login refused
            refuseLogin = false;
            // The login now works and a token is issued, then the order is refused.
            QVERIFY(!envios.enviaPedido(990002)); // the order refused
            // The token just issued is among the secrets to search for.
            tokens << api.accessToken;
            // Order 990001 first sends the client type, which gets the 500.
            QVERIFY(!envios.enviaPedido(990001)); // the client type fails with an error
            // The api's last sent, returned and identifier texts are searched as well.
            state << api.vJsonEnvio << api.vJsonRetorno << api.vIdentificador;
        }
        {
            // A second api built with 5 instead of 4, writing to the same log.
            IntegracaoApi trafegus(*f.conn, 5, log);
            EnviosRavex envios(trafegus);
            envios.enviaPedido(990002);
            state << trafegus.vJsonEnvio << trafegus.vJsonRetorno;
        }
        // The token as stored in the database. It must not be empty, or the search would prove
        // nothing.
        tokens << f.scalar(QStringLiteral("select token from nuvra_mat.integracao_api where id_integracao_api = 1")).toString();
        QVERIFY(!tokens.constFirst().isEmpty());
        QVERIFY(f.ravex.kinds().contains(QStringLiteral("pedidos")));

        // Everything a user or maintainer can read: log lines, api state and every column of every
        // log row.
        const QStringList everything = log.lines + state +
                                       f.column(QStringLiteral(
                                           "select concat_ws('|', timestamp_log, identificador, chave, situacao, json_envio,"
                                           " json_retorno, mensagem_retorno) from nuvra_mat.integracao_log"));
        QStringList forms;
        // Each secret as raw text, percent-encoded, and JSON-escaped. mid strips the [" and "]
        // that the array adds.
        for (const QString &s : QStringList{senha} + tokens) {
            forms << s << QString::fromLatin1(QUrl::toPercentEncoding(s));
            QString json = QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact));
            forms << json.mid(2, json.size() - 4);
        }
        // Base64 of each user:password pair and of the password alone. These are checked
        // case-sensitively, since case changes a base64 text.
        const QStringList base64 = {QString::fromLatin1(("nuvra.integracao:" + senha).toUtf8().toBase64()),
                                    QString::fromLatin1(("nuvra.trafegus:" + senha).toUtf8().toBase64()),
                                    QString::fromLatin1(senha.toUtf8().toBase64())};
        // Plain forms are matched case-insensitively, which also catches the upper-cased echo.
        for (const QString &text : everything) {
            for (const QString &form : forms)
                QVERIFY2(!text.contains(form, Qt::CaseInsensitive), qPrintable(text));
            for (const QString &form : base64)
                QVERIFY2(!text.contains(form), qPrintable(text));
        }
    }

    // The command line sends each listed order (or every pending one) and
    // says which did not go.
    void commandLine()
    {
        // Runs the binary with a fixed June 2031 window and the fixture's database as user
        // logistica. It returns the exit code, stdout and stderr.
        const auto cli = [&](QStringList args) {
            args << QStringLiteral("--from") << QStringLiteral("01/06/2031") << QStringLiteral("--to") << QStringLiteral("30/06/2031")
                 << QStringLiteral("--db") << f.db->conninfo() + QStringLiteral(" user=logistica");
            QProcess p;
            // Waiting on the signal spy keeps this thread's event loop running, unlike
            // waitForFinished.
            QSignalSpy finished(&p, &QProcess::finished);
            p.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"), args);
            // The stand-in answers from this thread while waiting.
            if (!finished.wait(120000)) {
                p.kill();
                p.waitForFinished();
            }
            return std::tuple{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
        };
        // Export of orders 990004 and 990005.
        const QStringList two = {QStringLiteral("export"), QStringLiteral("--company"), QStringLiteral("4"),
                                 QStringLiteral("--orders"), QStringLiteral("990004,990005")};

        auto [code, out, err] = cli(two);
        // Without --yes it exits with 3 and sends nothing.
        QCOMPARE(code, 3); // no --yes: nothing sent
        QCOMPARE(f.ravex.http.requestCount(), 0);

        // Refuses only the order whose body names 990005, as a duplicate.
        f.ravex.script = [](const QString &kind, const test::FakeRequest &r) -> std::optional<test::FakeAnswer> {
            if (kind == u"pedidos" && r.body.contains("\"990005\""))
                return answer(200, R"({"success":false,"message":"Pedido duplicado"})");
            return std::nullopt;
        };
        std::tie(code, out, err) = cli(two + QStringList{QStringLiteral("--yes")});
        // One failed order makes the exit code 1, while the other order's success is still
        // printed.
        QCOMPARE(code, 1);
        QVERIFY2(out.contains(QStringLiteral("Pedido integrado com sucesso...")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("Atenção! Falha no Envio do Pedido - {\"success\":false,\"message\":\"Pedido duplicado\"}")),
                 qPrintable(out));
        // stderr lists the order that did not go and not the one that did.
        QVERIFY2(err.contains(QStringLiteral("990005")) && !err.contains(QStringLiteral("990004")), qPrintable(err));

        // The initial vehicle load of a Ravex company sends the listed vehicle.
        f.ravex.script = nullptr;
        // Counts vehicle sends so far, so exactly one more is expected from the load.
        const int before = f.ravex.requestsOf(QStringLiteral("veiculos")).size();
        QProcess load;
        QSignalSpy loaded(&load, &QProcess::finished);
        // Initial vehicle load of vehicle 9903 with --yes.
        load.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"),
                   {QStringLiteral("load"), QStringLiteral("vehicles"), QStringLiteral("--company"), QStringLiteral("4"),
                    QStringLiteral("--vehicles"), QStringLiteral("9903"), QStringLiteral("--yes"), QStringLiteral("--db"),
                    f.db->conninfo() + QStringLiteral(" user=logistica")});
        QVERIFY(loaded.wait(120000));
        out = QString::fromUtf8(load.readAllStandardOutput());
        // On failure the message shows both output streams.
        QVERIFY2(load.exitCode() == 0, qPrintable(out + QString::fromUtf8(load.readAllStandardError())));
        QVERIFY2(out.contains(QStringLiteral("Veículo 9903:")) && out.contains(QStringLiteral("Veículo enviado com sucesso...")),
                 qPrintable(out));
        QCOMPARE(f.ravex.requestsOf(QStringLiteral("veiculos")).size(), before + 1);
        // The export left 990004 integrated and 990005 without a row.
        QCOMPARE(integracao(990004), QStringLiteral("FEAPI"));
        QCOMPARE(integracao(990005), QString());

        f.ravex.script = nullptr;
        f.ravex.clear();
        // --all sends every pending order in the window.
        std::tie(code, out, err) = cli({QStringLiteral("export"), QStringLiteral("--company"), QStringLiteral("4"),
                                        QStringLiteral("--all"), QStringLiteral("--yes")});
        QCOMPARE(code, 0);
        // Exit code 0 and three successes: the orders still pending after the earlier export.
        QCOMPARE(out.count(QStringLiteral("Pedido integrado com sucesso...")), 3); // 990001, 990003, 990005
        for (double pedido : {990001.0, 990003.0, 990005.0})
            QCOMPARE(integracao(pedido), QStringLiteral("FEAPI"));
        // None of the requests was malformed or unexpected.
        QCOMPARE(f.ravex.problems(), QStringList());
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestEnviosRavex)
#include "tst_enviosravex.moc"
