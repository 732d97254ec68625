/*
 * Exercises the Ravex route retrieval against the fixture's fake Ravex service and the company 4
 * rows of a test database. retrieve builds an IntegracaoApi on the fixture connection with a
 * recording log, runs one processaRetorno and returns its result along with the coloured lines.
 * The query helpers then read back manifests, returns, order links, integration log rows and the
 * obterRotas pointer. init clears company 4's imported rows, resets the fixture, adds two extra
 * orders and empties the planned routes; the tests then expect the pointer to read pointerBefore.
 * Cases cover full imports, refused orders and answers, an unknown plate, an empty plan, waiting
 * on another session's lock, and the command-line tool.
 */
#include "planners/ravex/rotasravex.h"

#include "frame/core/userio.h"
#include "ravexfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>

#include <libpq-fe.h>

using namespace nuvra;
using planners::ravex::IntegracaoApi;
using planners::ravex::RotasRavex;
using Rota = test::RavexService::Rota;
using Parada = test::RavexService::Parada;

namespace {

// Order 990006 is company 1's; 990007 is company 4's, cancelled.
const char *const outrosPedidos = R"SQL(
insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente, codigo_representante,
                              codigo_categoria_pedido, situacao, fechado, data_emissao, data_entrega, valor) values
  (990006, 1, 990006, 990002, 1, 1, 'L', 1, '2031-06-10', '2031-06-21', 50),
  (990007, 4, 990007, 990002, 1, 1, 'C', 1, '2031-06-10', '2031-06-21', 60);
)SQL";

// The obterRotas pointer the tests expect before any retrieval, in dd/MM/yyyy HH:mm:ss form. A
// retrieval that ends moves it, and one that fails leaves it, so tests compare against this text.
const QString pointerBefore = QStringLiteral("01/01/2020 08:00:00");

// ordem is a QJsonValue so a stop can carry a null loading order as well as a number.
Parada stop(double numero, const QJsonValue &ordem)
{
    return Parada{numero, ordem};
}

// Gives up at once when another workstation holds the company's import.
class GivesUp final : public frame::Progress {
public:
    // Labels are kept so a test can see what the retrieval showed while waiting.
    void setLabel(const QString &text) override { labels << text; }
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void paint() override {}
    void hide() override {}
    // Answers false on the first ask, so the retrieval stops waiting for the other session's lock
    // at once.
    bool keepWaiting() override { return false; }
    QStringList labels;
};

} // namespace

class TestRotasRavex : public QObject {
    Q_OBJECT
    test::RavexFixture f;

    // One retrieval's result together with the log lines it wrote, each as "colour: text".
    struct Run {
        planners::ravex::RotasRecebidas recebidas;
        QStringList lines;
    };
    // A new log and API are built on each call, so lines never carry over between two retrievals
    // in one test. Only waitsForAnotherImport passes a progress.
    Run retrieve(frame::Progress *progress = nullptr)
    {
        test::RecordingLog log;
        IntegracaoApi api(*f.conn, 4, log);
        RotasRavex rotas(api, progress);
        rotas.fretePadrao = QStringLiteral("1");
        const auto recebidas = rotas.processaRetorno();
        return {recebidas, log.lines};
    }
    // Reads the stored pointer of the named resource of integration API 1. The name is bound as :r
    // rather than spliced into the SQL.
    QString pointer(const char *resource)
    {
        return f.scalar(QStringLiteral("select ponteiro_integracao from nuvra_mat.integracao_recurso"
                                       " where id_integracao_api = 1 and nome_recurso = :r"),
                        {{QStringLiteral("r"), QString::fromLatin1(resource)}})
            .toString();
    }
    // Each integration log row as "resource|identifier|situation" in insertion order, so constLast
    // is the last row written.
    QStringList logRows()
    {
        return f.column(QStringLiteral(
            "select r.nome_recurso || '|' || l.identificador || '|' || l.situacao from nuvra_mat.integracao_log l"
            " join nuvra_mat.integracao_recurso r using (id_integracao_recurso) order by l.id_integracao_log"));
    }
    // Each manifest of the company's Ravex returns, with its return.
    QStringList manifests()
    {
        return f.column(QStringLiteral(
            "select m.id_integracao_ravex || '|' || m.codigo_veiculo || '|' || m.km_final || '|' || t.nome_arquivo || '|' ||"
            " t.situacao from nuvra_ven.romaneio m join nuvra_ven.retorno_roteirizador t using (id_retorno_roteirizador)"
            " where t.codigo_empresa = 4 order by m.sequencial_romaneio"));
    }
    // Each order placed: order, its manifest's route, loading order, plate.
    QStringList placed()
    {
        return f.column(QStringLiteral(
            "select p.sequencial_pedido || '|' || m.id_integracao_ravex || '|' || x.ordem_carregamento || '|' || x.placa"
            " from nuvra_ven.retorno_roteirizador_pedido x"
            " join nuvra_ven.pedido p on p.sequencial_pedido = x.sequencial_pedido"
            " join nuvra_ven.romaneio m on m.sequencial_romaneio = p.sequencial_romaneio"
            "  and m.id_retorno_roteirizador = x.id_retorno_roteirizador"
            " where x.codigo_empresa = 4 order by x.id_retorno_roteirizador_pedido"));
    }
    // table is pasted after "from", so the caller may append its own where clause.
    int count(const QString &table)
    {
        return f.scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }

private Q_SLOTS:
    void initTestCase() { f.setUp(QStringLiteral("rotasravex")); }
    void init()
    {
        // Links are cleared before the manifests and returns they point at. Inconsistency rows are
        // cleared as well, which unregisteredPlate reads.
        f.conn->execute(QStringLiteral("delete from nuvra_ven.retorno_roteirizador_pedido where codigo_empresa = 4;"
                                       "update nuvra_ven.pedido set sequencial_romaneio = null where codigo_empresa = 4;"
                                       "delete from nuvra_ven.romaneio where codigo_empresa = 4;"
                                       "delete from nuvra_ven.retorno_roteirizador where codigo_empresa = 4;"
                                       "delete from nuvra_ven.retorno_roteirizador_inconsis where codigo_empresa = 4;"));
        f.reset();
        // Runs after reset so orders 990006 and 990007 exist for the refusal cases.
        f.conn->execute(QString::fromUtf8(outrosPedidos));
        // With the plan emptied, a test that sets no routes gets an empty route list.
        f.ravex.rotas.clear();
    }

    // Two routes: a manifest and return each with every column, the loading
    // order carried over a null, a plate written with a hyphen, distances as
    // a number and as text; the period from the pointer; the pointer moved.
    // Asked again, the same routes are not placed twice.
    void twoRoutes()
    {
        // RVX-R1 gives its distance as a number (12345.6) and RVX-R2 as text ("8000.5"). The stops
        // for orders 990002 and 990004 have null loading orders.
        f.ravex.rotas = {Rota{QStringLiteral("RVX-R1"), 12345.6, QStringLiteral("ABC1D23"),
                              {stop(990001, 1), stop(990002, QJsonValue::Null), stop(990003, 3)}},
                         Rota{QStringLiteral("RVX-R2"), QStringLiteral("8000.5"), QStringLiteral("DEF-4G56"),
                              {stop(990004, QJsonValue::Null), stop(990005, 2)}}};
        const Run run = retrieve();
        QCOMPARE(f.ravex.problems(), QStringList());
        QCOMPARE(run.lines, (QStringList{"black: Localizando Rotas", "black: Rotas Localizadas",
                                         "black: Iniciando Roteirização", "black: Localizando Ítens Rotas...",
                                         "green: Roteirização id: RVX-R1 concluída...", "black: Iniciando Roteirização",
                                         "black: Localizando Ítens Rotas...", "green: Roteirização id: RVX-R2 concluída..."}));
        QVERIFY(run.recebidas.concluida);
        QCOMPARE(run.recebidas.aceitos, 5);
        // One token request and one routes request, then one items request per route.
        QCOMPARE(f.ravex.kinds(), (QStringList{"token", "rotas", "rota-pedidos", "rota-pedidos"}));
        const test::FakeRequest rotas = f.ravex.requestsOf(QStringLiteral("rotas")).constFirst();
        // The period spans one day from the pointer: 01/01/2020 08:00:00 becomes
        // 2020-01-01T08:00:00.000Z through 2020-01-02T08:00:00.000Z.
        QCOMPARE(rotas.rawQuery, QByteArray("pDataInicial=2020-01-01T08:00:00.000Z&pDataFinal=2020-01-02T08:00:00.000Z"));
        QCOMPARE(f.ravex.requestsOf(QStringLiteral("rota-pedidos"))[1].path, QByteArray("/api/rotas/RVX-R2/pedidos"));

        // Metres become kilometres at two decimals: 12345.6 gives 12.35, and "8000.5" gives
        // 8.0005, shown as 8.00.
        QCOMPARE(manifests(), (QStringList{"RVX-R1|9901|12.35|Retorno Integração RAVEX|F",
                                           "RVX-R2|9902|8.00|Retorno Integração RAVEX|F"}));
        // A null loading order takes the previous stop's value, so 990002 gets RVX-R1's 1. A null
        // on a route's first stop, as on 990004, becomes 0. The plate is stored with its hyphen as
        // sent.
        QCOMPARE(placed(), (QStringList{"990001|RVX-R1|1|ABC1D23", "990002|RVX-R1|1|ABC1D23", "990003|RVX-R1|3|ABC1D23",
                                        "990004|RVX-R2|0|DEF-4G56", "990005|RVX-R2|2|DEF-4G56"}));
        // The manifest's fixed columns, its return, and the order's link.
        QCOMPARE(f.column(QStringLiteral(
                     "select concat_ws('|', m.codigo_empresa, m.exportacao, m.tipo_transporte, m.expedido, m.liberado,"
                     " m.valor_frete, m.local_expedicao, m.possui_romaneio_transbordo, m.codigo_modalidade_frete, m.frete,"
                     " m.km_inicial, m.vale, m.sobra, m.em_expedicao, m.impresso_faturamento, m.impresso_estoque,"
                     " m.nao_possui_bo, m.nao_possui_cheque, m.pagar_descarga, m.pagar_entrega, m.despesa_adicional_frete,"
                     " m.expedicao_palm, m.usuario_visto = current_user, m.valor_pedagio, m.data = t.data_importacao,"
                     " m.data_saida = m.data, p.usuario_inclusao_romaneio = current_user,"
                     " p.data_inclusao_romaneio = m.data)"
                     " from nuvra_ven.romaneio m join nuvra_ven.retorno_roteirizador t using (id_retorno_roteirizador)"
                     " join nuvra_ven.pedido p on p.sequencial_romaneio = m.sequencial_romaneio"
                     " where p.sequencial_pedido = 990001")),
                 QStringList{"4|0|PR|0|1|0.00|L|0|1|E|0.00|0.00|0.00|0|0|0|0|0|0|0|0.00|0|t|0.00|t|t|t|t"});
        QCOMPARE(run.recebidas.romaneios.size(), 2);
        QCOMPARE(run.recebidas.retornos.size(), 2);

        // One token row, then one row per order placed (five), and the routes row last.
        QCOMPARE(logRows(), (QStringList{
                                "Authenticate|Atualização Token INCLUSÃO|Integração Concluida",
                                "obterItensRota|Atualização de Ítens Rotas Concluído INCLUSÃO|Integração Concluida",
                                "obterItensRota|Atualização de Ítens Rotas Concluído INCLUSÃO|Integração Concluida",
                                "obterItensRota|Atualização de Ítens Rotas Concluído INCLUSÃO|Integração Concluida",
                                "obterItensRota|Atualização de Ítens Rotas Concluído INCLUSÃO|Integração Concluida",
                                "obterItensRota|Atualização de Ítens Rotas Concluído INCLUSÃO|Integração Concluida",
                                "obterRotas|Rotas finalizada e Concluído INCLUSÃO|Integração Concluida"}));
        QVERIFY(pointer("obterRotas") != pointerBefore);
        // The routes row's key is the first route's id.
        QCOMPARE(f.scalar(QStringLiteral("select chave from nuvra_mat.integracao_log where identificador like 'Rotas%'")),
                 QVariant(QStringLiteral("RVX-R1")));

        // The pointer moved, the period with it; routes already placed stay as they are.
        const QDateTime moved = QDateTime::fromString(pointer("obterRotas"), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        const QString iso = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");
        // Clears only the recorded requests; the planned routes stay, so the second run sees the
        // same two routes.
        f.ravex.clear();
        const Run again = retrieve();
        QVERIFY(again.recebidas.concluida);
        // RVX-R1 is reported as already in the manifest made by the first run.
        QVERIFY(again.lines.contains(QStringLiteral("highlight: Rota id: RVX-R1 já importada no romaneio %1.")
                                         .arg(planners::ravex::numeroTexto(run.recebidas.romaneios[0]))));
        // Only the routes call is made: no new token, and no items request for routes already
        // placed.
        QCOMPARE(f.ravex.kinds(), (QStringList{"rotas"}));
        QCOMPARE(f.ravex.requestsOf(QStringLiteral("rotas"))[0].rawQuery,
                 ("pDataInicial=" + moved.toString(iso) + "&pDataFinal=" + moved.addDays(1).toString(iso)).toUtf8());
        // Counts are unchanged, so nothing was stored twice.
        QCOMPARE(manifests().size(), 2);
        QCOMPARE(placed().size(), 5);
    }

    // A refused order is told and left as it was, the route keeps the
    // others (also when the refused one comes first: its return and manifest
    // are stored before any order), and the retrieval ends after that route
    // with the pointer where it was.
    void refusedOrder_data()
    {
        // Each row gives RVX-R1's two stop orders, the red line expected, and the one link that
        // must remain.
        QTest::addColumn<QList<double>>("orders");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("linked");
        QTest::newRow("another company's, first of the route")
            << QList<double>{990006, 990002} << "Pedido não é da empresa corrente" << QStringList{"990002|RVX-R1|2|ABC1D23"};
        QTest::newRow("unknown") << QList<double>{990099, 990002} << "Pedido não é da empresa corrente"
                                 << QStringList{"990002|RVX-R1|2|ABC1D23"};
        QTest::newRow("cancelled") << QList<double>{990007, 990002} << "Pedido cancelado"
                                   << QStringList{"990002|RVX-R1|2|ABC1D23"};
        // The same order twice: the first stop links it, and the second is refused because it is
        // already linked.
        QTest::newRow("listed twice") << QList<double>{990001, 990001} << "Pedido já está vinculado a um romaneio"
                                      << QStringList{"990001|RVX-R1|1|ABC1D23"};
    }
    void refusedOrder()
    {
        QFETCH(QList<double>, orders);
        QFETCH(QString, message);
        QFETCH(QStringList, linked);
        // RVX-R2 follows so the test can show it is never asked for.
        f.ravex.rotas = {Rota{QStringLiteral("RVX-R1"), 1000, QStringLiteral("ABC1D23"), {stop(orders[0], 1), stop(orders[1], 2)}},
                         Rota{QStringLiteral("RVX-R2"), 1000, QStringLiteral("ABC1D23"), {stop(990004, 1)}}};
        const Run run = retrieve();
        QVERIFY(!run.recebidas.concluida);
        QCOMPARE(run.lines, (QStringList{"black: Localizando Rotas", "black: Rotas Localizadas",
                                         "black: Iniciando Roteirização", "black: Localizando Ítens Rotas...",
                                         "red: " + message}));
        // No items request for RVX-R2: the retrieval stops after the route with the refusal.
        QCOMPARE(f.ravex.kinds(), (QStringList{"token", "rotas", "rota-pedidos"}));
        QCOMPARE(manifests(), QStringList{"RVX-R1|9901|1.00|Retorno Integração RAVEX|F"});
        QCOMPARE(placed(), linked);
        // Exactly one order in the test range carries a manifest, the accepted one.
        QCOMPARE(count(QStringLiteral("nuvra_ven.pedido where sequencial_romaneio is not null and sequencial_pedido"
                                      " between 990001 and 990099")),
                 1);
        // The cancelled order keeps situation C; refusing it does not touch it.
        QCOMPARE(f.scalar(QStringLiteral("select situacao from nuvra_ven.pedido where sequencial_pedido = 990007")),
                 QVariant(QStringLiteral("C")));
        QVERIFY(logRows().contains(
            QStringLiteral("obterItensRota|Atualização de Ítens Rotas Pendente INCLUSÃO|Integração Pendente (Falha)")));
        // A refusal leaves the pointer unchanged, so the same period is asked for again next time.
        QCOMPARE(pointer("obterRotas"), pointerBefore);
    }

    // A plate with no vehicle: its row is stored, the routes before it stay,
    // nothing of it or after it is.
    void unregisteredPlate()
    {
        // RVX-R2's plate has no vehicle. RVX-R3, which comes after it, must never be read.
        f.ravex.rotas = {Rota{QStringLiteral("RVX-R1"), 1000, QStringLiteral("ABC1D23"), {stop(990001, 1)}},
                         Rota{QStringLiteral("RVX-R2"), 1000, QStringLiteral("ZZZ9Z99"), {stop(990002, 1)}},
                         Rota{QStringLiteral("RVX-R3"), 1000, QStringLiteral("ABC1D23"), {stop(990003, 1)}}};
        const Run run = retrieve();
        QVERIFY(!run.recebidas.concluida);
        // The failure line quotes RVX-R1's items answer body as sent.
        const QString itensR1 = QString::fromUtf8(
            R"({"success":true,"data":[{"pedido":{"numero":990001,"ordemCarregamento":1},"sequencia":1}]})");
        // mid(5) skips the five lines up to and including RVX-R1's completion.
        QCOMPARE(run.lines.mid(5),
                 (QStringList{"black: Iniciando Roteirização",
                              "red: Atenção! Veículo não cadastrado, verifique no console de integração",
                              "red: Atenção! Falha na Atualização de Rotas - " + itensR1 +
                                  ", verifique no console de integração",
                              "black: Operation aborted"}));
        QCOMPARE(manifests(), QStringList{"RVX-R1|9901|1.00|Retorno Integração RAVEX|F"});
        QCOMPARE(placed(), QStringList{"990001|RVX-R1|1|ABC1D23"});
        // One inconsistency row with order 0, a positive manifest number and the unknown plate.
        QCOMPARE(f.column(QStringLiteral("select concat_ws('|', sequencial_romaneio > 0, sequencial_pedido,"
                                         " descricao_inconsistencia, placa) from nuvra_ven.retorno_roteirizador_inconsis"
                                         " where codigo_empresa = 4")),
                 QStringList{"t|0|Veículo não cadastrado.|ZZZ9Z99"});
        // Only RVX-R1's items are requested, so the plate is checked before RVX-R2's items are
        // fetched.
        QCOMPARE(f.ravex.kinds(), (QStringList{"token", "rotas", "rota-pedidos"}));
        QCOMPARE(pointer("obterRotas"), pointerBefore);
        QCOMPARE(logRows().constLast(),
                 QStringLiteral("obterItensRota|Atualização de Rotas Pendente INCLUSÃO|Integração Concluida"));
    }

    void emptyRouteList()
    {
        const Run run = retrieve(); // the stand-in has planned nothing: {"success":true,"data":[]}
        QVERIFY(run.recebidas.concluida);
        QCOMPARE(run.lines, (QStringList{"black: Localizando Rotas", "highlight: Nenhuma Roteirização Disponível..."}));
        QCOMPARE(logRows().constLast(), QStringLiteral("obterRotas|Rotas finalizada e Concluído INCLUSÃO|Integração Concluida"));
        // An empty plan still completes and moves the pointer.
        QVERIFY(pointer("obterRotas") != pointerBefore);
        QCOMPARE(count(QStringLiteral("nuvra_ven.retorno_roteirizador where codigo_empresa = 4")), 0);
    }

    // A refused or unreadable answer leaves nothing of its route; the
    // routes' pointer moves only with the failure row of its own resource.
    void refusedAnswer_data()
    {
        // kind selects the request the script fails. red lists every red line in order, and
        // lastLog is the final log row.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("red");
        QTest::addColumn<QString>("lastLog");
        const QByteArray refused = R"({"success":false,"message":"rota bloqueada"})";
        // A 400 on the routes call leaves a pending row of the routes resource.
        QTest::newRow("routes refused")
            << "rotas" << 400 << refused
            << QStringList{"Atenção! Falha na Atualização de Rotas - " + QString::fromUtf8(refused) +
                           ", verifique no console de integração"}
            << "obterRotas|Atualização de Rotas Pendente INCLUSÃO|Integração Pendente (Cliente)";
        // A 200 whose body has success false is still a refusal. It gives two red lines: one for
        // the items and one for the routes.
        QTest::newRow("route's orders refused")
            << "rota-pedidos" << 200 << refused
            << QStringList{"Atenção! Falha na Atualização de Ítens Rotas - " + QString::fromUtf8(refused) +
                               ", verifique no console de integração",
                           "Atenção! Falha na Atualização de Rotas - " + QString::fromUtf8(refused) +
                               ", verifique no console de integração"}
            << "obterItensRota|Atualização de Rotas Pendente INCLUSÃO|Integração Concluida";
        // "12,5" is text that does not read as a number, so the routes answer is rejected even
        // though success is true.
        const QByteArray comma = R"({"success":true,"data":[{"id":"RVX-R1","distanciaAjustadaemMetros":"12,5",)"
                                 R"("veiculo":{"Placa":"ABC1D23"}}]})";
        QTest::newRow("distance with a comma")
            << "rotas" << 200 << comma
            << QStringList{"Atenção! Falha na Atualização de Rotas - O Ravex enviou \"12,5\" em "
                           "\"distanciaAjustadaemMetros\", que não é um número., verifique no console de integração"}
            << "obterRotas|Atualização de Rotas Pendente INCLUSÃO|Integração Concluida";
    }
    void refusedAnswer()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, red);
        QFETCH(QString, lastLog);
        f.ravex.rotas = {Rota{QStringLiteral("RVX-R1"), 1000, QStringLiteral("ABC1D23"), {stop(990001, 1)}}};
        // The lambda captures the fetched values by reference. It only runs inside retrieve below,
        // while they are alive.
        f.ravex.script = [&](const QString &k, const test::FakeRequest &) -> std::optional<test::FakeAnswer> {
            if (k != kind)
                return std::nullopt;
            test::FakeAnswer a;
            a.status = status;
            a.contentType = "application/json";
            a.body = body;
            return a;
        };
        const Run run = retrieve();
        QVERIFY(!run.recebidas.concluida);
        // Collects the red lines without their five-character "red: " prefix.
        QStringList reds;
        for (const QString &line : run.lines)
            if (line.startsWith(u"red: "))
                reds << line.mid(5);
        QCOMPARE(reds, red);
        QCOMPARE(run.lines.constLast(), QStringLiteral("black: Operation aborted"));
        // No return, manifest or order link of company 4 survives any of the three failures.
        QCOMPARE(count(QStringLiteral("nuvra_ven.retorno_roteirizador where codigo_empresa = 4")), 0);
        QCOMPARE(count(QStringLiteral("nuvra_ven.romaneio where codigo_empresa = 4")), 0);
        QCOMPARE(count(QStringLiteral("nuvra_ven.pedido where sequencial_romaneio is not null and codigo_empresa = 4")), 0);
        QCOMPARE(logRows().constLast(), lastLog);
        // In both routes rows the last log row is obterRotas, so the pointer must have moved. In
        // the items row it must not have moved.
        QCOMPARE(pointer("obterRotas") != pointerBefore, lastLog.startsWith(u"obterRotas"));
    }

    // Another workstation importing for the company: the retrieval waits
    // for it and, given up, asks Ravex for nothing.
    void waitsForAnotherImport()
    {
        f.ravex.rotas = {Rota{QStringLiteral("RVX-R1"), 1000, QStringLiteral("ABC1D23"), {stop(990001, 1)}}};
        // A second session takes the transaction advisory lock keyed (710023, 4) and holds it
        // while the retrieval runs.
        PGconn *other = f.db->openSession();
        PQclear(PQexec(other, "begin; select pg_advisory_xact_lock(710023, 4)"));
        GivesUp progress;
        const Run run = retrieve(&progress);
        // Rolling back ends the other transaction, which releases its lock.
        PQclear(PQexec(other, "rollback"));
        QVERIFY(!run.recebidas.concluida);
        QCOMPARE(run.lines.constLast(),
                 QStringLiteral("black: Outro usuário continua importando um retorno desta empresa. A espera foi "
                                "interrompida: nada foi importado."));
        // Only the token request is made before the wait gives up.
        QCOMPARE(f.ravex.kinds(), QStringList{"token"});
        QCOMPARE(count(QStringLiteral("nuvra_ven.romaneio where codigo_empresa = 4")), 0);
    }

    // import of a Ravex company runs the retrieval and prints its lines and
    // what it left; returns lists its returns.
    void commandLine()
    {
        // Runs the tool on the fixture's database as user logistica and returns its exit code,
        // stdout and stderr.
        const auto cli = [&](QStringList args) {
            args << QStringLiteral("--db") << f.db->conninfo() + QStringLiteral(" user=logistica");
            QProcess p;
            QSignalSpy finished(&p, &QProcess::finished);
            p.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"), args);
            // The stand-in answers from this thread while waiting.
            if (!finished.wait(120000)) {
                // After two minutes the process is killed and reaped, so its exit code and output
                // can still be read.
                p.kill();
                p.waitForFinished();
            }
            return std::tuple{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                              QString::fromUtf8(p.readAllStandardError())};
        };
        const QStringList import = {QStringLiteral("import"), QStringLiteral("--company"), QStringLiteral("4")};
        // RVX-R2 starts with cancelled order 990007, so this run links 990001, 990002 and 990003
        // and refuses one order: three linked, one refused.
        f.ravex.rotas = {Rota{QStringLiteral("RVX-R1"), 1000, QStringLiteral("ABC1D23"), {stop(990001, 1), stop(990002, 2)}},
                         Rota{QStringLiteral("RVX-R2"), 1000, QStringLiteral("GHI7J89"), {stop(990007, 1), stop(990003, 2)}}};

        auto [code, out, err] = cli(import);
        QCOMPARE(code, 3); // no --yes: nothing asked
        // Without --yes the tool sends no request at all.
        QCOMPARE(f.ravex.http.requestCount(), 0);
        std::tie(code, out, err) = cli(import + QStringList{QStringLiteral("--from"), QStringLiteral("01/06/2031")});
        QCOMPARE(code, 2);

        std::tie(code, out, err) = cli(import + QStringList{QStringLiteral("--yes")});
        // Exit code 1 after a refused order: the retrieval did not complete, as stderr says.
        QCOMPARE(code, 1);
        QVERIFY2(out.contains(QStringLiteral("Roteirização id: RVX-R1 concluída...\nIniciando Roteirização\n")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("\nPedido cancelado\n")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("Rotas: 2\nRetornos: 2 (")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("Pedidos vinculados: 3; recusados: 1")), qPrintable(out));
        QVERIFY2(err.contains(QStringLiteral("não foi concluída")), qPrintable(err));

        // Asked again: both routes placed already, the retrieval ends and moves the pointer.
        std::tie(code, out, err) = cli(import + QStringList{QStringLiteral("--yes")});
        // Exit code 0: both routes are found already placed and nothing new is stored.
        QCOMPARE(code, 0);
        QVERIFY2(out.contains(QStringLiteral("Rotas: 2\nRetornos: nenhum\nRomaneios: nenhum\n")), qPrintable(out));
        QVERIFY(pointer("obterRotas") != pointerBefore);

        std::tie(code, out, err) = cli({QStringLiteral("returns"), QStringLiteral("--company"), QStringLiteral("4")});
        QCOMPARE(code, 0);
        // One Finalizado row per Ravex return, two in all from the earlier run.
        QCOMPARE(out.count(QStringLiteral("\tFinalizado\tRetorno Integração RAVEX\t")), 2);
        QCOMPARE(f.ravex.problems(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRotasRavex)
#include "tst_rotasravex.moc"
