/*
 * Qt Test suite for IntegracaoApi that runs it against a database fixture and a fake monitoring
 * service reached through f.ravex. The data-driven tests work in pairs: each _data slot builds
 * rows of inputs and expectations, and the slot of the same name fetches them and checks several
 * things. It checks the lines shown through RecordingLog, the kinds of request the fake received,
 * and the token kept in integracao_api. It also checks the rows written to integracao_log and the
 * ponteiro_integracao of the resource. Most tests open a db::Transaction so that their SQL setup
 * does not outlive them, and init resets the fixture before every row.
 */
#include "frame/core/language.h"
#include "planners/ravex/integracaoapi.h"

#include "ravexfixture.h"

#include <QScopeGuard>
#include <QThread>

#include <libpq-fe.h>

using namespace nuvra;
using planners::ravex::getCamposJsonString;
using planners::ravex::IntegracaoApi;

namespace {

// Expected window line when the company's API has no 'Authenticate' row in integracao_recurso;
// autenticacao compares it exactly, including the "red: " prefix that every expected line here
// carries.
const QString loginMessage = QStringLiteral("red: Atenção, recurso login não parametrizado no Console de Integração");
// Expected first line from ValidaParametrizacao whenever the commercial parameters give the
// company no API id; rows for the X, T and P layouts all share it.
const QString apiMessage = QStringLiteral("red: Atenção, API para comunicação com sistema de monitoramento não "
                                          "parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento");

} // namespace

// Every slot shares the single fixture f, which holds the connection, a second-session opener, the
// fake service and SQL helpers; Qt calls initTestCase once, then init before every test function
// and every data row.
class TestIntegracaoApi : public QObject {
    Q_OBJECT
    test::RavexFixture f;

    // Reads the Authenticate resource's pointer for the given API id; tests take it before and
    // after authenticating to see whether a log entry moved it.
    QString ponteiro(int api)
    {
        return f.scalar(QStringLiteral("select ponteiro_integracao from nuvra_mat.integracao_recurso"
                                       " where id_integracao_api = :a and nome_recurso = 'Authenticate'"),
                        {{QStringLiteral("a"), api}})
            .toString();
    }

private Q_SLOTS:
    // Prepares the fixture once, under the name "integracaoapi", before any slot runs.
    void initTestCase() { f.setUp(QStringLiteral("integracaoapi")); }
    // Qt calls this before every row, so a token cached or SQL run by one row does not reach the
    // next.
    void init() { f.reset(); }

    void getCamposJsonString_data()
    {
        // An empty expected value means the lookup found nothing usable, whether the key is
        // missing, the input is malformed or the walk was cut short.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // A key whose value is an object is not a match; the search goes into that object, so
        // looking up "data" yields nothing while "id" inside it yields "5".
        QTest::newRow("an object's value is searched, not returned") << R"({"success":true,"data":{"id":5}})" << "data" << "";
        QTest::newRow("found inside it") << R"({"success":true,"data":{"id":5}})" << "id" << "5";
        QTest::newRow("boolean as written") << R"({"success":true})" << "success" << "true";
        QTest::newRow("string without quotes") << R"({"success":"true"})" << "success" << "true";
        QTest::newRow("letter case of the value kept") << R"({"success":"True"})" << "success" << "True";
        // The search is depth-first in document order: the "id" inside motorista (1) is met before
        // rota's own "id" (2), so 1 is returned.
        QTest::newRow("nested key before the route's own") << R"({"rota":{"motorista":{"id":1},"id":2}})" << "id" << "1";
        QTest::newRow("number as written") << R"({"peso":1.50e0})" << "peso" << "1.50e0";
        QTest::newRow("null as the word") << R"({"id":null,"x":{"id":3}})" << "id" << "null";
        // An empty string counts as no match, so the walk goes on and finds "4" in the nested
        // object.
        QTest::newRow("empty value does not stop the walk") << R"({"id":"","x":{"id":"4"}})" << "id" << "4";
        // Keys are compared after trimming and without regard to case, so " ID " matches "id".
        QTest::newRow("key trimmed, any case") << R"({" ID ":7})" << "id" << "7";
        QTest::newRow("first of two") << R"({"id":12,"id":13})" << "id" << "12";
        // Inside an array only the first element is searched; here it holds id 8, which wins over
        // the top-level id 1.
        QTest::newRow("array: first element") << R"({"rotas":[{"id":8},{"id":9}],"id":1})" << "id" << "8";
        QTest::newRow("array: later elements not searched") << R"({"rotas":[{"x":1},{"id":9}],"id":1})" << "id" << "1";
        // An empty array, or one whose first element is not an object, ends the whole lookup with
        // nothing, even though a later top-level "id" exists.
        QTest::newRow("empty array ends the lookup") << R"({"rotas":[],"id":1})" << "id" << "";
        QTest::newRow("array of values ends the lookup") << R"({"rotas":[1,2],"id":1})" << "id" << "";
        QTest::newRow("array after the match is never reached") << R"({"id":1,"rotas":[]})" << "id" << "1";
        QTest::newRow("escapes") << "{\"msg\":\"a\\\"b\\\\c\\u0041\"}" << "msg" << "a\"b\\cA";
        // Each non-ASCII character becomes one '?', so "São Tomé" comes back as "S?o Tom?".
        QTest::newRow("reduced to ASCII") << "{\"nome\":\"São Tomé\"}" << "nome" << "S?o Tom?";
        // Only a top-level object is searched; an array at the root yields an empty result.
        QTest::newRow("an array is no object") << "[{\"id\":1}]" << "id" << "";
        QTest::newRow("not JSON") << "<html>erro</html>" << "id" << "";
        QTest::newRow("broken JSON") << R"({"id":1,)" << "id" << "";
        QTest::newRow("missing key") << R"({"success":true})" << "data" << "";
    }
    void getCamposJsonString()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(planners::ravex::getCamposJsonString(json, key), expected);
    }

    // How each layout authenticates, and when the cached token is reused.
    void autenticacao_data()
    {
        // Rows pick the layout through the company: 4 is named X, 5 T and 1 P in the row names.
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("cachedMinutesAgo"); // -1: no token cached
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("auth"); // cached, new, basic, none
        QTest::addColumn<QStringList>("lines");
        const QString none;
        // The reuse cutoff lies between these two rows: a token cached 119 minutes ago is reused
        // with no request, while one cached 121 minutes ago forces a token request.
        QTest::newRow("X cached 119 minutes ago: reused") << 4 << 119 << none << true << QStringList{} << "cached" << QStringList{};
        QTest::newRow("X cached 121 minutes ago: a new one")
            << 4 << 121 << none << true << QStringList{"token"} << "new" << QStringList{};
        QTest::newRow("X nothing cached") << 4 << -1 << none << true << QStringList{"token"} << "new" << QStringList{};
        // Layout T authenticates with Basic credentials, so no request is made and no token is
        // stored.
        QTest::newRow("T: basic, no request") << 5 << -1 << none << true << QStringList{} << "basic" << QStringList{};
        // P needs a password on its API row (id 2) before its JSON login request is made and
        // accepted.
        QTest::newRow("P: JSON login")
            << 1 << -1 << QStringLiteral("update nuvra_mat.integracao_api set senha = 'demo-ravex' where id_integracao_api = 2")
            << true << QStringList{"login"} << "new" << QStringList{};
        // With the resource row gone, authentication fails without any request; the second line is
        // matched by prefix because of its trailing '*'.
        QTest::newRow("X login resource without a row")
            << 4 << -1
            << QStringLiteral("delete from nuvra_mat.integracao_recurso where id_integracao_api = 1 and nome_recurso = 'Authenticate'")
            << false << QStringList{} << "none" << QStringList{loginMessage, QStringLiteral("red: Erro ao executar *")};
        // A wrong password still sends the token request, and the refusal body invalid_grant
        // appears in the window line.
        QTest::newRow("X credentials refused")
            << 4 << -1 << QStringLiteral("update nuvra_mat.integracao_api set senha = 'outra' where id_integracao_api = 1")
            << false << QStringList{"token"} << "none" << QStringList{QStringLiteral("red: Erro ao executar {\"error\":\"invalid_grant\"}")};
    }
    void autenticacao()
    {
        QFETCH(int, company);
        QFETCH(int, cachedMinutesAgo);
        QFETCH(QString, setup);
        QFETCH(bool, result);
        QFETCH(QStringList, kinds);
        QFETCH(QString, auth);
        QFETCH(QStringList, lines);
        // The row's changes go with it.
        db::Transaction undo(*f.conn);
        if (!setup.isEmpty())
            f.sql(setup);
        test::RecordingLog log;
        // Built after the row's setup so that the changed parameters and credentials are what it
        // reads.
        IntegracaoApi api(*f.conn, company, log);
        // Caching has to come after construction because it needs the API id the object resolved;
        // cacheToken returns the token string it wrote.
        const QString cached = cachedMinutesAgo >= 0 ? f.cacheToken(cachedMinutesAgo, api.vIdApi) : QString();
        // Taken before the call so the checks below can tell whether authentication moved the
        // resource's pointer.
        const QString before = ponteiro(api.vIdApi);
        // Clears the fake's record so that kinds() lists only requests made by Autenticacao.
        f.ravex.clear();

        QCOMPARE(api.Autenticacao(QStringLiteral("Authenticate"), api.vIdApi), result);
        QCOMPARE(log.lines.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // A trailing '*' turns the expectation into a prefix: chopped(1) drops the star and
            // the logged line only has to start with the rest.
            if (lines[i].endsWith(u'*'))
                QVERIFY2(log.lines[i].startsWith(lines[i].chopped(1)), qPrintable(log.lines[i]));
            else
                QCOMPARE(log.lines[i], lines[i]);
        }
        QCOMPARE(f.ravex.kinds(), kinds);
        // The fake must report no problems with any request it received.
        QCOMPARE(f.ravex.problems(), QStringList());
        const QString stored = f.scalar(QStringLiteral("select token from nuvra_mat.integracao_api where id_integracao_api = :a"),
                                        {{QStringLiteral("a"), api.vIdApi}}).toString();
        // Each log row is flattened to identificador|situacao|sent|returned, with nulls turned
        // into empty text, so a row with neither JSON ends in "||".
        const QStringList logRows = f.column(QStringLiteral(
            "select identificador || '|' || situacao || '|' || coalesce(json_envio, '') || '|' || coalesce(json_retorno, '')"
            " from nuvra_mat.integracao_log order by id_integracao_log"));
        // Reuse leaves the cached token in memory and in the table, does not move the pointer and
        // writes no log row.
        if (auth == u"cached") {
            QCOMPARE(api.accessToken, cached);
            QCOMPARE(stored, cached);
            QCOMPARE(ponteiro(api.vIdApi), before);
            QCOMPARE(logRows, QStringList());
        } else if (auth == u"new") {
            // A new token must differ from any cached one, be accepted by the fake and be the one
            // stored on the API row.
            QVERIFY(!api.accessToken.isEmpty() && api.accessToken != cached);
            QVERIFY(f.ravex.accepts(api.accessToken));
            QCOMPARE(stored, api.accessToken);
            QVERIFY(ponteiro(api.vIdApi) != before);
            // The row keeps neither the credentials nor the token.
            QCOMPARE(logRows, QStringList{QStringLiteral("Atualização Token INCLUSÃO|Integração Concluida||")});
        } else if (auth == u"basic") {
            QVERIFY(api.accessToken.isEmpty());
            QVERIFY(stored.isEmpty());
            QCOMPARE(logRows, QStringList());
        } else if (kinds == QStringList{"token"}) {
            QVERIFY(api.accessToken.isEmpty());
            QCOMPARE(api.vStatusCode, 401);
            QCOMPARE(api.vIdentificador, QStringLiteral("Validação Token Pendente"));
            QCOMPARE(api.vJsonEnvio, QStringLiteral("password=&username=&grant_type=password"));
            QCOMPARE(logRows, QStringList{QStringLiteral("Atualização Token Falha INCLUSÃO|Integração Pendente (Falha)||"
                                                         "{\"error\":\"invalid_grant\"}")});
            QVERIFY(ponteiro(api.vIdApi) != before);
        }
        // Rows whose authentication failed end here; the rest go on to check the header later
        // calls carry.
        if (auth == u"none")
            return;

        // What the later calls carry.
        f.sql(QStringLiteral("insert into nuvra_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso,"
                             " stored_procedure) select 90 + :a, :a, 'sonda', '/api/grupos-referencia'"
                             " where not exists (select 1 from nuvra_mat.integracao_recurso where id_integracao_recurso = 90 + :a)"),
              {{QStringLiteral("a"), api.vIdApi}});
        f.ravex.clear();
        // A single call through chamaRecurso must produce exactly one request, whose authorization
        // header is then inspected.
        IntegracaoApi::Chamada probe;
        probe.recurso = QStringLiteral("sonda");
        probe.corpo = {{QStringLiteral("nome"), QStringLiteral("x")}};
        api.chamaRecurso(probe, api.vIdApi);
        QCOMPARE(f.ravex.http.requestCount(), 1);
        const QByteArray header = f.ravex.http.requests().constFirst().headers.value("authorization");
        // Basic sends base64 of user:password; every other authenticating layout sends the bearer
        // token it holds.
        if (auth == u"basic")
            QCOMPARE(header, "Basic " + QByteArray("nuvra.trafegus:demo-trafegus").toBase64());
        else
            QCOMPARE(header, "Bearer " + api.accessToken.toUtf8());
    }

    // In Spanish the window's lines are Spanish; what goes to the log table
    // stays in Portuguese, as every workstation reads it.
    void shownTranslatedStoredInPortuguese()
    {
        // API 1's password is set to 'outra' so that the token request is refused.
        db::Transaction undo(*f.conn);
        f.sql(QStringLiteral("update nuvra_mat.integracao_api set senha = 'outra' where id_integracao_api = 1"));
        // Switches to Spanish; the scope guard restores language 1 even when a failed QVERIFY or
        // QCOMPARE returns early from the function.
        frame::applyLanguage(2, QStringLiteral(NUVRA_BINARY_DIR));
        const auto back = qScopeGuard([] { frame::applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR)); });
        test::RecordingLog log;
        IntegracaoApi api(*f.conn, 4, log);
        QVERIFY(!api.Autenticacao(QStringLiteral("Authenticate"), api.vIdApi));
        QCOMPARE(log.lines, QStringList{QStringLiteral("red: Error al ejecutar {\"error\":\"invalid_grant\"}")});
        // The identificador and the log row below stay in Portuguese while the window line above
        // is Spanish.
        QCOMPARE(api.vIdentificador, QStringLiteral("Validação Token Pendente"));
        QCOMPARE(f.column(QStringLiteral("select identificador || '|' || situacao || '|' || coalesce(json_retorno, '')"
                                         " from nuvra_mat.integracao_log order by id_integracao_log")),
                 QStringList{QStringLiteral("Atualização Token Falha INCLUSÃO|Integração Pendente (Falha)|"
                                            "{\"error\":\"invalid_grant\"}")});

        // Second part, inside the same transaction: company 4 loses its API id, so
        // ValidaParametrizacao must fail with a Spanish line and a Portuguese identificador.
        f.sql(QStringLiteral("update nuvra_ven.parametros set id_api_ravex = null where codigo_empresa = 4"));
        test::RecordingLog semApi;
        IntegracaoApi semParametro(*f.conn, 4, semApi);
        QVERIFY(!semParametro.ValidaParametrizacao(semParametro.layoutIntegracao(), semParametro.vIdApi));
        QCOMPARE(semApi.lines.size(), 1);
        QVERIFY2(semApi.lines.constFirst().startsWith(QStringLiteral("red: Atención: la API")), qPrintable(semApi.lines.constFirst()));
        QCOMPARE(semParametro.vIdentificador, QStringLiteral("API não encontrada"));
    }

    // Another workstation may write the shared token while this one waits
    // for its own: nothing is locked across the exchange.
    void tokenRequestHoldsNoLock()
    {
        // A second database session, separate from f.conn, so that its update would contend with
        // any row lock the authenticating session held.
        PGconn *other = f.db->openSession();
        QString seen;
        // Runs on each request the fake receives; only for the token request does it try the
        // update from the other session, giving up after 200 ms if the row is locked, and it
        // returns std::nullopt in both branches.
        f.ravex.script = [&](const QString &kind, const test::FakeRequest &) -> std::optional<test::FakeAnswer> {
            if (kind != u"token")
                return std::nullopt;
            PGresult *res = PQexec(other, "set lock_timeout = '200ms';"
                                          " update nuvra_mat.integracao_api set token = 'outra estação' where id_integracao_api = 1");
            seen = QString::fromUtf8(PQresStatus(PQresultStatus(res)));
            PQclear(res);
            return std::nullopt;
        };
        test::RecordingLog log;
        IntegracaoApi api(*f.conn, 4, log);
        QVERIFY2(api.Autenticacao(QStringLiteral("Authenticate"), api.vIdApi), qPrintable(log.lines.join(u'\n')));
        // PGRES_COMMAND_OK means the other session's update finished within the lock timeout while
        // the token request was under way.
        QCOMPARE(seen, QStringLiteral("PGRES_COMMAND_OK"));
        // The last writer's token stays: ours, written after the answer.
        QCOMPARE(f.scalar(QStringLiteral("select token from nuvra_mat.integracao_api where id_integracao_api = 1")).toString(),
                 api.accessToken);
    }

    void validaParametrizacao_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QStringList>("lines");
        // Template for manifest 990001 of company 1 with two orders: %1 fills the first order's
        // POI and %2 the second order's route id.
        const QString manifest = QStringLiteral(
            "insert into nuvra_ven.romaneio (sequencial_romaneio, codigo_empresa) values (990001, 1);"
            "insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente, situacao,"
            " data_emissao, sequencial_romaneio, rota_monitoramento_id, rota_monitoramento_poi) values"
            " (990011, 1, 1, 990002, 'L', '2026-12-01', 990001, 'R-1', %1), (990012, 1, 2, 990002, 'L', '2026-12-01', 990001, %2, null);");
        QTest::newRow("X ready") << 4 << QString() << true << QString() << QStringList{};
        QTest::newRow("X without API")
            << 4 << QStringLiteral("update nuvra_ven.parametros set id_api_ravex = null where codigo_empresa = 4") << false
            << "API não encontrada" << QStringList{apiMessage};
        // With both the API and the PGR missing, only the API message appears, so the PGR is
        // checked only when an API is set.
        QTest::newRow("T without API: the PGR is not checked")
            << 5 << QStringLiteral("update nuvra_ven.parametros set id_api_carga_trafegus = null, codigo_pgr_padrao = null"
                                   " where codigo_empresa = 5")
            << false << "API não encontrada" << QStringList{apiMessage};
        QTest::newRow("T without PGR")
            << 5 << QStringLiteral("update nuvra_ven.parametros set codigo_pgr_padrao = null where codigo_empresa = 5") << false
            << "Código PGR Padrão não encontrada"
            << QStringList{QStringLiteral("red: Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não "
                                          "parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento")};
        QTest::newRow("P ready") << 1 << manifest.arg(QStringLiteral("'POI-1'"), QStringLiteral("'R-2'")) << true << QString()
                                 << QStringList{};
        // Both failures are logged, but vIdentificador keeps the last one, the order without a
        // route id.
        QTest::newRow("P without API and an order without route id: both said")
            << 1
            << QStringLiteral("update nuvra_ven.parametros set id_api_carga_pathfind = null where codigo_empresa = 1;") +
                   manifest.arg(QStringLiteral("'POI-1'"), QStringLiteral("''"))
            << false << "Pedido sem id de monitoramento"
            << QStringList{apiMessage, QStringLiteral("red: Atenção, pedido 990012 não possui id de monitoramento informado ")};
        QTest::newRow("P without POI")
            << 1 << manifest.arg(QStringLiteral("null"), QStringLiteral("'R-2'")) << false << "Pedido sem poi de monitoramento"
            << QStringList{QStringLiteral("red: Atenção, pedido  não possui poi de monitoramento informado ")};
        // Company 2's layout has no checks and passes without touching the log.
        QTest::newRow("other layout: no check")
            << 2 << QString() << true << QString() << QStringList{};
    }
    void validaParametrizacao()
    {
        QFETCH(int, company);
        QFETCH(QString, setup);
        QFETCH(bool, result);
        QFETCH(QString, identificador);
        QFETCH(QStringList, lines);
        db::Transaction undo(*f.conn);
        if (!setup.isEmpty())
            f.conn->execute(setup);
        test::RecordingLog log;
        IntegracaoApi api(*f.conn, company, log);
        // Points the object at the manifest inserted by the P rows so that their order checks read
        // those orders.
        api.vSequencialRomaneio = 990001;
        QCOMPARE(api.ValidaParametrizacao(api.layoutIntegracao(), api.vIdApi), result);
        QCOMPARE(log.lines, lines);
        QCOMPARE(api.vIdentificador, identificador);
        // Success leaves the status code at 0, while every failure sets it to 999.
        QCOMPARE(api.vStatusCode, result ? 0 : 999);
        // Rolls back the row's setup explicitly before the next row runs.
        undo.rollback();
    }

    // The log row's words and bands, and the resource's pointer it moves.
    void gravarLogIntegracao_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<int>("resolve");
        // Status bands: 200–299 concluded (resolve 0); 300–414 pending on the client side; 415–499
        // unknown; 500–511 pending on the server side; 999 failure; anything else unknown. Kind 0
        // to 4 picks INCLUSÃO, ALTERAÇÃO, CONSULTA, EXCLUSÃO or PATCH, appended after the
        // description.
        QTest::newRow("200") << 200 << 0 << "Envio de Produto Concluído" << "Envio de Produto Concluído INCLUSÃO"
                             << "Integração Concluida" << 0;
        // With no description the identificador is just the kind word, with no leading space.
        QTest::newRow("299, no description") << 299 << 0 << "" << "INCLUSÃO" << "Integração Concluida" << 0;
        QTest::newRow("300") << 300 << 1 << "d" << "d ALTERAÇÃO" << "Integração Pendente (Cliente)" << 1;
        QTest::newRow("414") << 414 << 2 << "d" << "d CONSULTA" << "Integração Pendente (Cliente)" << 1;
        QTest::newRow("415") << 415 << 3 << "d" << "d EXCLUSÃO" << "ERRO DESCONHECIDO" << 1;
        QTest::newRow("499") << 499 << 4 << "d" << "d PATCH" << "ERRO DESCONHECIDO" << 1;
        QTest::newRow("500") << 500 << 0 << "d" << "d INCLUSÃO" << "Integração Pendente (Servidor)" << 1;
        QTest::newRow("511") << 511 << 0 << "d" << "d INCLUSÃO" << "Integração Pendente (Servidor)" << 1;
        QTest::newRow("512") << 512 << 0 << "d" << "d INCLUSÃO" << "ERRO DESCONHECIDO" << 1;
        QTest::newRow("999") << 999 << 0 << "d" << "d INCLUSÃO" << "Integração Pendente (Falha)" << 1;
        QTest::newRow("0") << 0 << 0 << "d" << "d INCLUSÃO" << "ERRO DESCONHECIDO" << 1;
        QTest::newRow("199") << 199 << 0 << "d" << "d INCLUSÃO" << "ERRO DESCONHECIDO" << 1;
    }
    void gravarLogIntegracao()
    {
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(QString, description);
        QFETCH(QString, identificador);
        QFETCH(QString, situacao);
        QFETCH(int, resolve);
        test::RecordingLog log;
        IntegracaoApi api(*f.conn, 4, log);
        // Starts one second early because the stored timestamp keeps whole seconds only.
        const QDateTime from = QDateTime::currentDateTime().addSecs(-1);
        // The return JSON comes before the sent JSON among the arguments; the row checks below
        // show {"r":1} stored as json_retorno and {"e":2} as json_envio.
        api.gravarLogIntegracao(QStringLiteral("ENVIARPRODUTOS"), kind, description, QStringLiteral("{\"r\":1}"),
                                QStringLiteral("{\"e\":2}"), QStringLiteral("990001"), status, 1);
        db::Query q(*f.conn, QStringLiteral(
            "select l.*, r.ponteiro_integracao from nuvra_mat.integracao_log l"
            " join nuvra_mat.integracao_recurso r on r.id_integracao_recurso = l.id_integracao_recurso"));
        q.exec();
        QCOMPARE(q.rowCount(), 1);
        // The resource named ENVIARPRODUTOS under this company's API resolves to resource id 4.
        QCOMPARE(q.toDouble(QStringLiteral("id_integracao_recurso")), 4.0);
        QCOMPARE(q.text(QStringLiteral("identificador")), identificador);
        QCOMPARE(q.text(QStringLiteral("chave")), QStringLiteral("990001"));
        QCOMPARE(q.text(QStringLiteral("situacao")), situacao);
        QCOMPARE(q.text(QStringLiteral("json_envio")), QStringLiteral("{\"e\":2}"));
        QCOMPARE(q.text(QStringLiteral("json_retorno")), QStringLiteral("{\"r\":1}"));
        // The return body is also copied into mensagem_retorno.
        QCOMPARE(q.text(QStringLiteral("mensagem_retorno")), QStringLiteral("{\"r\":1}"));
        QCOMPARE(q.value(QStringLiteral("resolve_integracao")).toInt(), resolve);
        // Writing the log moves the resource's pointer to the same text as the row's timestamp.
        QCOMPARE(q.text(QStringLiteral("timestamp_log")), q.text(QStringLiteral("ponteiro_integracao")));
        // Timestamps are stored as dd/MM/yyyy HH:mm:ss text, parsed here so they can be checked
        // against the time window.
        const QDateTime at = QDateTime::fromString(q.text(QStringLiteral("timestamp_log")), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QVERIFY(at >= from && at <= QDateTime::currentDateTime());
        QVERIFY(log.lines.isEmpty());

        // A resource the API lacks: nothing written.
        api.gravarLogIntegracao(QStringLiteral("semRecurso"), 0, QString(), QString(), QString(), QString(), 200, 1);
        // The count is still one, so a resource name missing from the API writes no log row.
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from nuvra_mat.integracao_log")).toInt(), 1);
    }
};

// Builds main() on a QCoreApplication, since the tests need an event loop but no widgets.
QTEST_GUILESS_MAIN(TestIntegracaoApi)
#include "tst_integracaoapi.moc"
