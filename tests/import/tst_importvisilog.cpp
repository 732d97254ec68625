// The Visilog return import through its window: the route service's JSON
// becomes one manifest per plated route with the orders that pass; what was
// rejected is stored, listed and the rest committed; an answer that is not
// an array of routes is told and leaves nothing.
#include "importfixture.h"
#include "scripted.h"

#include "frame/core/language.h"
#include "frame/widgets/datagrid.h"
#include "import/widgets/tf_importacaovisilogrotas.h"
#include "planners/common/returnfile.h"

#include <QApplication>
#include <QScopeGuard>

using namespace nuvra;

namespace {

// Builds one order object as route-service JSON: doc fills PED_DOC, seq PED_ROTA_SEQ and rota
// PED_ROTA, with a fixed weight. For example, pedido(880001, 1) gives
// {"PED_DOC":880001,"PED_ROTA_SEQ":1,"PED_ROTA":51,"PED_PESO":1.5}.
QString pedido(int doc, int seq, qint64 rota = 51)
{
    return QStringLiteral(R"({"PED_DOC":%1,"PED_ROTA_SEQ":%2,"PED_ROTA":%3,"PED_PESO":1.5})").arg(doc).arg(seq).arg(rota);
}

// Builds one route object. placa and codigo go in as raw JSON, so callers pass quoted text, null,
// true or a bare number to exercise each plate and code type. The order objects are joined with
// commas inside ROT_LISTPED.
QString rota(const QString &placa, const QString &codigo, const QStringList &pedidos)
{
    return QStringLiteral(R"({"ROT_PLACA":%1,"ROT_CODROTA":%2,"ROT_KM":12,"ROT_LISTPED":[%3]})")
        .arg(placa, codigo, pedidos.join(u','));
}

// The expected message texts carry the level prefix that the scripted messages record, so whole
// strings can be compared.
const QString sucesso = u"information: Arquivo importado com sucesso!"_qs;
const QString naoImportados =
    u"error: Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique."_qs;
// Ends at the colon because a reason follows; the checks use startsWith against it.
const QString falha = u"error: Não foi possível importar o arquivo. Ocorreu o seguinte erro: "_qs;

} // namespace

class TestImportVisilog : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ImportDatabase> m_db;

    // Returns the first value of a query as text, so database state can be compared as strings.
    QString text(const QString &sql) { return m_db->scalar(sql).toString(); }

    // Holds everything one import produced, so each test compares only what it needs.
    struct Run {
        // This is processaRetorno's answer. The tests expect the new return's id when nothing was
        // rejected, 0 when rows were rejected, and -1 when the answer was refused, failed or
        // brought nothing new.
        double result = 0;
        QStringList shown;
        QStringList listed; // Pedido|Placa|Mensagem as the window shows them
        // Manifest numbers arrive as doubles and are cast to qint64 wherever they are printed.
        QList<double> manifests;
        QStringList outcome; // the run's rows as its outcome carries them, same form
    };

    // Uses a fresh window and message recorder per run, so no state carries over between imports.
    // It flattens both the outcome rows and the grid rows into the same Pedido|Placa|Mensagem
    // form, so each can be compared with the other and with the data rows.
    Run import(const QString &json)
    {
        test::ScriptedMessages messages;
        importing::TF_ImportacaoVisilogRotas window;
        window.setMessages(&messages);
        Run run;
        // The second argument is 1, the company whose rows the checks below read, while the
        // session's company is 5.
        run.result = window.processaRetorno(json, 1);
        run.shown = messages.shown;
        run.manifests = window.ultimaImportacao().romaneios;
        // The order number is printed through numberText, the same as the grid's first column, so
        // the two lists match when nothing is translated.
        for (const planners::InconsistencyRow &r : window.ultimaImportacao().inconsistencias)
            run.outcome << QStringList{planners::numberText(r.sequencialPedido), r.placa, r.descricaoInconsistencia}
                               .join(u'|');
        // The grid is read through its model's display text, which is why a Spanish session lists
        // Spanish messages there.
        const frame::DataGrid *grid = window.cxGridInconsistencia;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            run.listed << QStringList{grid->model()->displayText(r, 0), grid->model()->displayText(r, 1),
                                      grid->model()->displayText(r, 2)}
                              .join(u'|');
        return run;
    }

    // The free orders free again, no stored row left.
    void reset()
    {
        // Orders 880001–880009 are unlinked from any manifest. 880041 is pointed back at manifest
        // 999999, which the 'on a missing manifest' case needs. Every stored rejection row is
        // deleted. Each test runs this through a scope guard, so the next row starts from the same
        // data.
        m_db->sql(u"update nuvra_ven.pedido set sequencial_romaneio = null, ordem_carregamento = null,"
                  " usuario_inclusao_romaneio = null, data_inclusao_romaneio = null"
                  " where sequencial_pedido between 880001 and 880009;"
                  " update nuvra_ven.pedido set sequencial_romaneio = 999999, ordem_carregamento = null,"
                  " usuario_inclusao_romaneio = null, data_inclusao_romaneio = null where sequencial_pedido = 880041;"
                  " delete from nuvra_ven.retorno_roteirizador_inconsis"_qs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Each slot works on this one fixture database, which is created once for the class.
        m_db = std::make_unique<test::ImportDatabase>(QStringLiteral("importvisilog"));
        // Owner 3 (vehicle 8804) gets a second carrier, of its own entity
        // with the same taxpayer number; owner 4 (8805) none.
        m_db->sql(u"insert into nuvra_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa)"
                  " values (880003, 'Expresso São Cristóvão Filial', '22.333.444/0001-55', 'J');"
                  " insert into nuvra_ven.transportadora values (88003, 880003, 'Expresso São Cristóvão Filial', 1);"
                  " insert into nuvra_fro.equipamento (codigo_equipamento, numero_placa, ativo_inativo,"
                  " codigo_proprietario) values (8806, 'MNO 7777', 'A', 4), (8807, '1234', 'A', null)"_qs);
        // The runs are company 1's; the session's company is another.
        db::Query(*m_db->conn, u"select pkg_nuvra.set_empresa(5)"_qs).exec();
    }
    // Releasing the fixture ends the database it opened.
    void cleanupTestCase() { m_db.reset(); }

    // Each row gives the service answer, the rows the window must list, the manifests that must
    // remain and the number of rejection rows stored.
    void routes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("listed");
        // Per kept manifest: plate|vehicle|carrier, then its orders
        // pedido:loading order:Visilog route.
        QTest::addColumn<QStringList>("manifests");
        // This count can differ from the listed rows: an unregistered plate stores a row without
        // listing it.
        QTest::addColumn<int>("storedRows");

        // The first route has an empty plate, so it stores one row with order 0 and no plate. The
        // second route's four orders get loading orders in reverse of their sequence: count − seq
        // + 1. For example, 880002 at seq 1 gets 4 − 1 + 1 = 4, and 880005 at seq 4 gets 1.
        QTest::newRow("two routes, one without a plate")
            << u"["_qs + rota(u"\"\""_qs, u"\"R-7\""_qs, {pedido(880001, 1)}) + u","_qs +
                   rota(u"\"ABC-1234\""_qs, u"\"R-8\""_qs,
                        {pedido(880003, 2, 61), pedido(880002, 1, 61), pedido(880005, 4, 61), pedido(880004, 3, 61)}) +
                   u"]"_qs
            << QStringList{u"0||Placa não Cadastrada para a Rota: R-7"_qs}
            << QStringList{u"ABC-1234|8801|1|880002:4:61 880003:3:61 880004:2:61 880005:1:61"_qs} << 1;
        // A null plate is treated like an empty one. A bare numeric code 907 still names the route
        // in the message, and an empty order list still stores the row.
        QTest::newRow("a numeric route code without a plate, null plate")
            << u"["_qs + rota(u"null"_qs, u"907"_qs, {}) + u"]"_qs
            << QStringList{u"0||Placa não Cadastrada para a Rota: 907"_qs} << QStringList{} << 1;
        // 880006 appears at seq 1 and seq 3. The first is placed with loading order 5 − 1 + 1 = 5,
        // and the second is rejected as already on this run's own manifest. %M1 is replaced by
        // that manifest's number in routes().
        QTest::newRow("another company's, a repeated and a cancelled order")
            << u"["_qs + rota(u"\"DEF-5678\""_qs, u"\"R-1\""_qs,
                             {pedido(880006, 1), pedido(880030, 2), pedido(880006, 3), pedido(880020, 4),
                              pedido(880040, 5)}) +
                   u"]"_qs
            << QStringList{u"880006|DEF-5678|O pedido já está vinculado ao romaneio %M1."_qs,
                           u"880020|DEF-5678|O pedido está cancelado ou reprovado."_qs,
                           u"880030|DEF-5678|O pedido não é da empresa selecionada."_qs,
                           u"880040|DEF-5678|O pedido já está vinculado ao romaneio 88001."_qs}
            // The one placed order keeps the loading order of five listed.
            << QStringList{u"DEF-5678|8802||880006:5:51"_qs} << 4;
        // The order checks' edge cases; a second rejection of an order in
        // the run removes its first row, as it does an earlier run's.
        QTest::newRow("missing, fractional, twice rejected, on a missing manifest, on a manifest and cancelled")
            << u"["_qs + rota(u"\"DEF-5678\""_qs, u"\"R-1\""_qs,
                             {pedido(123456789, 1), u"{\"PED_DOC\":880001.5,\"PED_ROTA_SEQ\":2,\"PED_ROTA\":51}"_qs,
                              pedido(880030, 3), pedido(880041, 4), pedido(880030, 5), pedido(880050, 6)}) +
                   u"]"_qs
            // The row's order number as its column holds it.
            << QStringList{u"880002|DEF-5678|O pedido não é da empresa selecionada."_qs,
                           u"880030|DEF-5678|O pedido não é da empresa selecionada."_qs,
                           u"880050|DEF-5678|O pedido já está vinculado ao romaneio 88001."_qs,
                           u"123456789|DEF-5678|O pedido não é da empresa selecionada."_qs}
            << QStringList{u"DEF-5678|8802||880041:3:51"_qs} << 4;
        // Both orders are rejected, so the manifest drawn for the route does not remain. Only the
        // two rows are stored.
        QTest::newRow("every order rejected: no manifest")
            << u"["_qs + rota(u"\"ABC 1234\""_qs, u"\"R-2\""_qs, {pedido(880030, 1), pedido(880021, 2)}) + u"]"_qs
            << QStringList{u"880021|ABC 1234|O pedido está cancelado ou reprovado."_qs,
                           u"880030|ABC 1234|O pedido não é da empresa selecionada."_qs}
            << QStringList{} << 2;
        // Vehicle 8804's owner now has two carriers, and the manifest takes carrier 2.
        QTest::newRow("several carriers: the first")
            << u"["_qs + rota(u"\"JKL3456\""_qs, u"\"R-3\""_qs, {pedido(880007, 1), pedido(880008, 2)}) + u"]"_qs
            << QStringList{} << QStringList{u"JKL3456|8804|2|880007:2:51 880008:1:51"_qs} << 0;
        // The plate 'MNO-7777' is sent with a hyphen and matched to vehicle 8806, registered as
        // 'MNO 7777'. The manifest keeps the plate as sent and has no carrier.
        QTest::newRow("an owner without a carrier")
            << u"["_qs + rota(u"\"MNO-7777\""_qs, u"\"R-4\""_qs, {pedido(880009, 1)}) + u"]"_qs << QStringList{}
            << QStringList{u"MNO-7777|8806||880009:1:51"_qs} << 0;
        // The manifest is still kept, with vehicle 0. Its stored row is not listed, so the run
        // counts as a success.
        QTest::newRow("an unregistered plate: vehicle 0, stored, not counted")
            << u"["_qs + rota(u"\"ZZZ-0001\""_qs, u"\"R-5\""_qs, {pedido(880001, 1), pedido(880002, 2)}) + u"]"_qs
            << QStringList{} << QStringList{u"ZZZ-0001|0||880001:2:51 880002:1:51"_qs} << 1;
        // An empty array is a successful run with nothing placed or stored.
        QTest::newRow("an empty array") << u"[]"_qs << QStringList{} << QStringList{} << 0;
        // The bare number 1234 matches vehicle 8807, whose plate is the text '1234'.
        QTest::newRow("a numeric plate is read as text")
            << u"["_qs + rota(u"1234"_qs, u"\"R-6\""_qs, {pedido(880001, 1)}) + u"]"_qs << QStringList{}
            << QStringList{u"1234|8807||880001:1:51"_qs} << 0;
        // A missing ROT_LISTPED key is accepted, unlike a null one, which refused_data expects to
        // be refused.
        QTest::newRow("a plated route without an order list: no manifest")
            << u"[{\"ROT_PLACA\":\"ABC-1234\",\"ROT_CODROTA\":\"R-7\"}]"_qs << QStringList{} << QStringList{} << 0;
        // The order list of an unplated route is never read: R-9's text list and R-10's missing
        // one both pass, each storing a plate row.
        QTest::newRow("an unplated route needs only its plate and code")
            << u"[{\"ROT_PLACA\":\"\",\"ROT_CODROTA\":\"R-9\",\"ROT_LISTPED\":\"x\"},"
               "{\"ROT_PLACA\":null,\"ROT_CODROTA\":\"R-10\"}]"_qs
            << QStringList{u"0||Placa não Cadastrada para a Rota: R-9"_qs, u"0||Placa não Cadastrada para a Rota: R-10"_qs}
            << QStringList{} << 2;
        // A plated route without ROT_CODROTA is accepted, and unknown keys such as OUTRA are
        // skipped.
        QTest::newRow("a route without orders, other keys ignored")
            << u"[{\"ROT_PLACA\":\"ABC-1234\",\"ROT_LISTPED\":[],\"OUTRA\":{\"X\":[1]}}]"_qs << QStringList{}
            << QStringList{} << 0;
    }
    void routes()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, manifests);
        QFETCH(int, storedRows);
        // A run counts as a success exactly when no row is expected in the grid.
        const bool success = listed.isEmpty();
        // The next sequence value is read before the run, so the range from it to the sequence's
        // last value covers the manifests this run drew.
        const QString nextManifest = text(u"select last_value + 1 from nuvra_ven.sq_romaneio"_qs);
        const Run run = import(json);
        const auto restore = qScopeGuard([&] { reset(); });

        // The newest return row belongs to this run, since the return is committed whether or not
        // orders were rejected.
        const QString id = text(u"select max(id_retorno_roteirizador) from nuvra_ven.retorno_roteirizador"_qs);
        QCOMPARE(run.shown, QStringList{success ? sucesso : naoImportados});
        // A success answers with the return's id, and a run with rejections answers with 0.
        QCOMPARE(run.result, success ? id.toDouble() : 0.0);
        // The return is committed either way.
        QCOMPARE(text(u"select concat_ws('|', codigo_empresa, nome_arquivo, situacao, arquivo is null,"
                      " data_importacao::date = current_date) from nuvra_ven.retorno_roteirizador"
                      " where id_retorno_roteirizador = "_qs + id),
                 u"1|WSVisilog.txt|F|t|t"_qs);
        QStringList expectedListed;
        for (QString l : listed)
            expectedListed << l.replace(u"%M1"_qs, run.manifests.isEmpty() ? QString() : QString::number(qint64(run.manifests[0])));
        QCOMPARE(run.listed, expectedListed);
        // The outcome carries the stored rows as the window lists them.
        QCOMPARE(run.outcome.size(), storedRows);
        // The outcome is compared with the grid only when rows are listed. The unregistered-plate
        // case stores and carries a row that the grid does not show.
        if (!success)
            QCOMPARE(run.outcome, expectedListed);
        // Stored rows of this run, under key 1 of the session.
        QCOMPARE(text(u"select count(*) from nuvra_ven.retorno_roteirizador_inconsis i"
                      " join nuvra.clausula_in c on c.chave = 1 and c.numero = i.id_inconsistencia"
                      " where i.codigo_empresa = 1 and i.data_importacao = current_date"
                      " and i.sequencial_romaneio between "_qs + nextManifest +
                      u" and (select last_value from nuvra_ven.sq_romaneio)"_qs)
                     .toInt(),
                 storedRows);

        // The expected manifest strings are in the order the run reports its manifests.
        QCOMPARE(run.manifests.size(), manifests.size());
        QStringList got;
        for (double m : run.manifests) {
            const QString n = QString::number(qint64(m));
            // Each manifest header is checked against fixed defaults. Its freight modality must
            // equal company 1's default, null included.
            QCOMPARE(text(u"select concat_ws('|', codigo_empresa, tipo_transporte, exportacao, expedido, liberado,"
                          " valor_frete, local_expedicao, frete is null, km_final, valor_pedagio is null,"
                          " usuario_visto = session_user, data::date = current_date, data_saida = data,"
                          " codigo_modalidade_frete is not distinct from"
                          " (select frete_padrao from nuvra_ven.parametros where codigo_empresa = 1))"
                          " from nuvra_ven.romaneio where sequencial_romaneio = "_qs + n),
                     u"1|TE|0|0|1|0.00|L|t|0.00|t|t|t|t|t"_qs);
            // An order counts only when its return row and its order row agree on manifest,
            // loading order and plate, and the order was stamped by the session user. A
            // half-placed order drops out of the string.
            got << text(u"select concat_ws('|', placa_veiculo, codigo_veiculo, coalesce(sequencial_transportadora::text, ''),"
                        " (select string_agg(concat_ws(':', rp.sequencial_pedido, rp.ordem_carregamento,"
                        " rp.codigo_rota_visilog), ' ' order by rp.sequencial_pedido)"
                        " from nuvra_ven.retorno_roteirizador_pedido rp join nuvra_ven.pedido p"
                        " on p.sequencial_pedido = rp.sequencial_pedido and p.sequencial_romaneio = r.sequencial_romaneio"
                        " and p.ordem_carregamento = rp.ordem_carregamento and rp.placa = r.placa_veiculo"
                        " and p.usuario_inclusao_romaneio = session_user and p.data_inclusao_romaneio is not null"
                        " where rp.id_retorno_roteirizador = "_qs +
                        id + u" and rp.codigo_empresa = 1)) from nuvra_ven.romaneio r where sequencial_romaneio = "_qs +
                        n);
        }
        QCOMPARE(got, manifests);
        // No other manifest of the run remains: an empty one is deleted.
        QCOMPARE(text(u"select count(*) from nuvra_ven.romaneio where sequencial_romaneio between "_qs + nextManifest +
                      u" and (select last_value from nuvra_ven.sq_romaneio)"_qs)
                     .toInt(),
                 manifests.size());
    }

    // Each row gives an answer the window must refuse and the start of the reason it must give.
    void refused_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("reason");
        // This valid route is used alone as a bare object, and as the first element so that the
        // refused element is number 2.
        const QString valid = rota(u"\"ABC-1234\""_qs, u"\"R-1\""_qs, {pedido(880001, 1)});
        // The parser's own detail follows the opening parenthesis, so only the fixed start is
        // compared.
        QTest::newRow("malformed JSON") << u"[{\"ROT_PLACA\": \"ABC\""_qs << u"o texto não é JSON ("_qs;
        QTest::newRow("empty text") << QString() << u"o texto não é JSON ("_qs;
        QTest::newRow("an object, not an array") << valid << u"o texto não é uma lista de rotas."_qs;
        // Routes are counted from 1: the 42 after the valid route is route 2.
        QTest::newRow("a route that is not an object")
            << u"["_qs + valid + u",42]"_qs << u"a rota 2 não é um objeto."_qs;
        QTest::newRow("a plate neither text nor number")
            << u"["_qs + valid + u","_qs + rota(u"true"_qs, u"\"R\""_qs, {}) + u"]"_qs
            << u"o campo ROT_PLACA na rota 2 não é um texto nem um número."_qs;
        // A missing plate key is refused, while an empty or null plate is accepted as unplated.
        QTest::newRow("no plate key") << u"[{\"ROT_CODROTA\":\"R\",\"ROT_LISTPED\":[]}]"_qs
                                      << u"falta o campo ROT_PLACA na rota 1."_qs;
        // A route without a plate must carry its code, since the stored row names it.
        QTest::newRow("no route code for a route without plate")
            << u"[{\"ROT_PLACA\":\"\",\"ROT_LISTPED\":[]}]"_qs << u"falta o campo ROT_CODROTA na rota 1."_qs;
        // A null list on a plated route is refused, although a missing key would be accepted.
        QTest::newRow("a null order list") << u"["_qs + valid + u",{\"ROT_PLACA\":\"DEF-5678\",\"ROT_LISTPED\":null}]"_qs
                                           << u"o campo ROT_LISTPED na rota 2 não é uma lista de pedidos."_qs;
        QTest::newRow("an order list that is not an array")
            << u"[{\"ROT_PLACA\":\"DEF-5678\",\"ROT_LISTPED\":{}}]"_qs
            << u"o campo ROT_LISTPED na rota 1 não é uma lista de pedidos."_qs;
        // Orders are counted from 1 within their route.
        QTest::newRow("an order that is not an object")
            << u"[{\"ROT_PLACA\":\"DEF-5678\",\"ROT_LISTPED\":[\"880001\"]}]"_qs
            << u"o pedido 1 da rota 1 não é um objeto."_qs;
        // The first order is valid; the text PED_DOC of the second makes the whole answer refused.
        QTest::newRow("an order number that is not a number")
            << u"["_qs + rota(u"\"DEF-5678\""_qs, u"\"R\""_qs, {pedido(880002, 1), u"{\"PED_DOC\":\"88x\",\"PED_ROTA_SEQ\":2,\"PED_ROTA\":1}"_qs}) + u"]"_qs
            << u"o campo PED_DOC no pedido 2 da rota 1 não é um número."_qs;
        QTest::newRow("no Visilog route")
            << u"["_qs + valid + u","_qs + rota(u"\"DEF-5678\""_qs, u"\"R\""_qs, {u"{\"PED_DOC\":880002,\"PED_ROTA_SEQ\":1}"_qs}) + u"]"_qs
            << u"falta o campo PED_ROTA no pedido 1 da rota 2."_qs;
        QTest::newRow("no sequence") << u"["_qs + rota(u"\"DEF-5678\""_qs, u"\"R\""_qs, {u"{\"PED_DOC\":880002,\"PED_ROTA\":1}"_qs}) + u"]"_qs
                                     << u"falta o campo PED_ROTA_SEQ no pedido 1 da rota 1."_qs;
    }
    // A refused answer answers -1 and shows exactly one message. It lists nothing and leaves the
    // traces unchanged, so nothing was written.
    void refused()
    {
        QFETCH(QString, json);
        QFETCH(QString, reason);
        // The traces are taken before the run so they can be compared with the traces after it.
        const test::Traces before = m_db->traces();
        const Run run = import(json);
        const auto restore = qScopeGuard([&] { reset(); });
        QCOMPARE(run.result, -1.0);
        QCOMPARE(run.shown.size(), 1);
        // The failure message is printed on mismatch to show the actual reason.
        QVERIFY2(run.shown[0].startsWith(falha + u"O retorno do Visilog é inválido: "_qs + reason), qPrintable(run.shown[0]));
        QCOMPARE(run.listed, QStringList{});
        QCOMPARE(m_db->traces(), before);
    }

    // A rejected order loses the rows of earlier runs and gets its own; a
    // placed order keeps them. The unplated route's row names the reserved
    // manifest and no plate.
    void storedRows()
    {
        // Three older rows, two for 880030 and one for 880001, sit under manifest 1 with an old
        // date and plate X. They are not registered under key 1.
        m_db->sql(u"insert into nuvra_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_romaneio,"
                  " sequencial_pedido, descricao_inconsistencia, codigo_empresa, data_importacao, placa) values"
                  " (880901, 1, 880030, 'antiga', 1, date '2026-01-01', 'X'),"
                  " (880902, 1, 880030, 'antiga', 1, date '2026-01-01', 'X'),"
                  " (880903, 1, 880001, 'antiga', 1, date '2026-01-01', 'X')"_qs);
        // R-1 places 880001 and rejects 880030. The unplated R-9 stores its single plate row, and
        // its 880002 is not placed.
        const QString json = u"["_qs + rota(u"\"ABC-1234\""_qs, u"\"R-1\""_qs, {pedido(880001, 1), pedido(880030, 2)}) +
                             u","_qs + rota(u"\"\""_qs, u"\"R-9\""_qs, {pedido(880002, 1)}) + u"]"_qs;
        const Run run = import(json);
        const auto restore = qScopeGuard([&] { reset(); });
        // Some orders were rejected, so the answer is 0 rather than the return id.
        QCOMPARE(run.result, 0.0);
        QCOMPARE(run.manifests.size(), 1);
        const qint64 m = qint64(run.manifests[0]);
        // Manifests are shown relative to the placed one, m. The R-9 row names m+1 with a null
        // plate. 880001's old row stays with 1 − m. 880030's two old rows give way to one new row
        // on m, registered under key 1.
        QCOMPARE(text(u"select string_agg(concat_ws('|', sequencial_pedido, sequencial_romaneio - "_qs +
                      QString::number(m) +
                      u", coalesce(placa, '<null>'), descricao_inconsistencia, codigo_empresa,"
                      " data_importacao = current_date, id_inconsistencia in (select numero from nuvra.clausula_in"
                      " where chave = 1)), ' / ' order by sequencial_pedido, id_inconsistencia)"
                      " from nuvra_ven.retorno_roteirizador_inconsis"_qs),
                 u"0|1|<null>|Placa não Cadastrada para a Rota: R-9|1|t|t"
                 " / 880001|-"_qs + QString::number(m - 1) +
                     u"|X|antiga|1|f|f / 880030|0|ABC-1234|O pedido não é da empresa selecionada.|1|t|t"_qs);
        // Only this run's rows are listed, not the kept older row.
        QCOMPARE(run.listed, (QStringList{u"0||Placa não Cadastrada para a Rota: R-9"_qs,
                                          u"880030|ABC-1234|O pedido não é da empresa selecionada."_qs}));
    }

    // A Spanish session reads the run's rows in Spanish; the table keeps
    // them in Portuguese, as every workstation reads them.
    void listedInSessionLanguage()
    {
        // Language 2 is set for the session. The guard restores language 1 even when a check
        // fails.
        frame::applyLanguage(2, QStringLiteral(NUVRA_BINARY_DIR));
        const auto back = qScopeGuard([] { frame::applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR)); });
        const QString json = u"["_qs + rota(u"\"DEF-5678\""_qs, u"\"R-1\""_qs, {pedido(880030, 1), pedido(880040, 2)}) +
                             u","_qs + rota(u"\"\""_qs, u"\"R-9\""_qs, {pedido(880002, 1)}) + u"]"_qs;
        const Run run = import(json);
        const auto restore = qScopeGuard([&] { reset(); });
        QCOMPARE(run.result, 0.0);
        // The grid translates each message, including the number it names.
        QCOMPARE(run.listed, (QStringList{u"0||Placa no registrada para la ruta: R-9"_qs,
                                          u"880030|DEF-5678|El pedido no es de la empresa seleccionada."_qs,
                                          u"880040|DEF-5678|El pedido ya está vinculado al manifiesto de carga 88001."_qs}));
        const QStringList stored{u"0||Placa não Cadastrada para a Rota: R-9"_qs,
                                 u"880030|DEF-5678|O pedido não é da empresa selecionada."_qs,
                                 u"880040|DEF-5678|O pedido já está vinculado ao romaneio 88001."_qs};
        // The outcome carries the Portuguese texts as stored, not the translated ones shown.
        QCOMPARE(run.outcome, stored);
        QCOMPARE(text(u"select string_agg(concat_ws('|', sequencial_pedido, coalesce(placa, ''),"
                      " descricao_inconsistencia), ',' order by sequencial_pedido) from nuvra_ven.retorno_roteirizador_inconsis"
                      " where id_inconsistencia in (select numero from nuvra.clausula_in where chave = 1)"_qs),
                 stored.join(u','));
    }

    // The service gives the whole period at every call: a run that meets
    // only orders placed by earlier returns stores nothing and says so; a
    // new order or another rejection among them makes it a run as any other.
    void nothingNew()
    {
        // An older row for 880040 must survive the run that finds nothing new.
        m_db->sql(u"insert into nuvra_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_romaneio,"
                  " sequencial_pedido, descricao_inconsistencia, codigo_empresa, data_importacao, placa) values"
                  " (880904, 1, 880040, 'antiga', 1, date '2026-01-01', 'X')"_qs);
        // The guard is set before the first import, so every later run is also undone.
        const auto restore = qScopeGuard([&] { reset(); });
        const test::Traces before = m_db->traces();
        // 880040 and 880050 are both already on manifest 88001, so every rejection is of an order
        // placed earlier.
        const Run again = import(u"["_qs + rota(u"\"DEF-5678\""_qs, u"\"R-1\""_qs, {pedido(880040, 1), pedido(880050, 2)}) +
                                 u","_qs + rota(u"\"ABC-1234\""_qs, u"\"R-2\""_qs, {pedido(880050, 1)}) + u"]"_qs);
        QCOMPARE(again.shown, QStringList{u"information: Nenhuma rota nova no período."_qs});
        QCOMPARE(again.result, -1.0);
        QVERIFY(again.listed.isEmpty());
        // Equal traces show no return was written and the older row was left as it was.
        QCOMPARE(m_db->traces(), before);

        // The cancelled 880020 is a rejection of another kind, so the run is stored and lists both
        // orders.
        const Run cancelled = import(u"["_qs + rota(u"\"DEF-5678\""_qs, u"\"R-1\""_qs, {pedido(880040, 1), pedido(880020, 2)}) + u"]"_qs);
        QCOMPARE(cancelled.shown, QStringList{naoImportados});
        QCOMPARE(cancelled.listed.size(), 2);
        // The return part of the traces changed, so this run wrote a return.
        QVERIFY(m_db->traces().returns != before.returns);

        // A newly placed 880001 beside the already-linked 880050 makes an ordinary run with one
        // manifest.
        const Run placed = import(u"["_qs + rota(u"\"DEF-5678\""_qs, u"\"R-1\""_qs, {pedido(880050, 1), pedido(880001, 2)}) + u"]"_qs);
        QCOMPARE(placed.shown, QStringList{naoImportados});
        QCOMPARE(placed.manifests.size(), 1);
    }

    // Inside a transaction the host left open: a failed run leaves nothing
    // there and the transaction open; a placed run leaves the commit to it.
    void hostTransaction()
    {
        const test::Traces before = m_db->traces();
        // The transaction is opened on the fixture's own connection, as a host would leave it
        // before calling the window.
        m_db->conn->startTransaction();
        // An object, not an array, is refused, and the open transaction must still be open
        // afterwards.
        const Run failed = import(u"{}"_qs);
        QCOMPARE(failed.result, -1.0);
        QVERIFY(m_db->conn->inTransaction());
        const Run placed =
            import(u"["_qs + rota(u"\"ABC-1234\""_qs, u"\"R-1\""_qs, {pedido(880004, 1)}) + u"]"_qs);
        // The placed run answers with a positive return id while the host's transaction stays
        // open.
        QVERIFY(placed.result > 0);
        QVERIFY(m_db->conn->inTransaction());
        // Equal traces while the transaction is still open show the run did not commit.
        QCOMPARE(m_db->traces(), before);
        // No reset guard is needed here: the rollback takes back the placed run.
        m_db->conn->rollback();
        QCOMPARE(m_db->traces(), before);
    }

    // A statement failing after a route was placed takes the whole run back,
    // stored rows included.
    void databaseError()
    {
        const test::Traces before = m_db->traces();
        // R-1 places 880001 and stores a row for 880030. The second route's order carries the
        // Visilog route 1000000000000, on which a later statement is expected to fail.
        const QString json = u"["_qs + rota(u"\"ABC-1234\""_qs, u"\"R-1\""_qs, {pedido(880001, 1), pedido(880030, 2)}) +
                             u","_qs + rota(u"\"DEF-5678\""_qs, u"\"R-2\""_qs, {pedido(880002, 1, 1000000000000LL)}) + u"]"_qs;
        const Run run = import(json);
        const auto restore = qScopeGuard([&] { reset(); });
        QCOMPARE(run.result, -1.0);
        QCOMPARE(run.shown.size(), 1);
        QVERIFY2(run.shown[0].startsWith(falha), qPrintable(run.shown[0]));
        // Equal traces show that R-1's manifest and its stored row were taken back with the rest.
        QCOMPARE(m_db->traces(), before);
        // The run leaves no row id registered under key 1.
        QCOMPARE(text(u"select count(*) from nuvra.clausula_in where chave = 1"_qs).toInt(), 0);
    }
};

// Creates the application object the window needs and runs the private slots, each _data slot
// feeding its test.
QTEST_MAIN(TestImportVisilog)
#include "tst_importvisilog.moc"
