// The PathFind return import through its window, both layouts: manifests
// with their paths, tolls as fleet expenses, coordinates, the monitoring
// fields; rejections listed; unreadable files told; nothing half done.
#include "importfixture.h"
#include "scripted.h"

#include "frame/core/errors.h"
#include "frame/widgets/datagrid.h"
#include "import/widgets/tf_importacaopathfindrotas.h"

#include <QScopeGuard>

using namespace nuvra;
using test::monitoringStop;
using test::pathfindHeader;
using test::pathfindStop;

namespace {

// Shown as the only message whenever at least one line is rejected; such a run returns 0, fills
// the window's grid and stores nothing, as rejected() asserts.
const QString naoImportados =
    u"error: Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.\n"
     "Nenhum romaneio foi gerado; corrija o arquivo e importe novamente."_qs;
// Prefix of every refusal that returns -1: the specific reason, such as an empty file, a size
// limit or a bad field, follows it directly.
const QString erroGeral = u"error: Não foi possível importar o arquivo. Ocorreu o seguinte erro: "_qs;

} // namespace

// Each test drives the real import window against the fixture database and then checks the written
// tables through SQL. Comparing the fixture's traces with an earlier snapshot proves that a
// refused or rejected run changed nothing.
class TestImportPathFind : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ImportDatabase> m_db;

    // Runs a query through the fixture and returns its single value; text() below gives it as a
    // string for compact '|'-joined comparisons.
    QVariant scalar(const QString &sql) { return m_db->scalar(sql); }
    QString text(const QString &sql) { return scalar(sql).toString(); }

    // Everything one import leaves observable, captured before the window is destroyed.
    struct Run {
        // Positive values are the stored return's id, 0 means lines were rejected and -1 means the
        // file was refused, as the tests below assert.
        double result = 0;
        QStringList shown;
        planners::ImportOutcome outcome;
        // Each grid row's three cells are joined with '|' so that rows compare against strings
        // such as "880020|ABC1234|...".
        QStringList listed; // Pedido|Placa|Mensagem as the window shows them
    };

    // A fresh window and message sink per call keep runs from sharing state. When monitoring is
    // true the window reads the longer stop layout, whose order field ends at position 85 instead
    // of 58.
    Run import(const QString &path, int company, bool monitoring, const QVariant &tipoDespesa)
    {
        test::ScriptedMessages messages;
        importing::TF_ImportacaoPathFindRotas window;
        window.setMessages(&messages);
        // A positive toll expense type lets a route with a toll write fleet expense rows; with 0
        // no expense is written (plainLayout expects "-").
        window.idTipoDespesaPedagio = tipoDespesa;
        Run run;
        // The id comes back as a double; callers truncate it to qint64 before putting it into SQL.
        run.result = monitoring ? window.processaRetorno14_6(path, company) : window.processaRetorno(path, company);
        run.shown = messages.shown;
        // Read after processing, since it reflects the window's last import; romaneios lists the
        // manifests in header order.
        run.outcome = window.ultimaImportacao();
        // Read after processing, because the inconsistency grid is filled by the import itself.
        const frame::DataGrid *grid = window.cxGridInconsistencia;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            run.listed << QStringList{grid->model()->displayText(r, 0), grid->model()->displayText(r, 1),
                                      grid->model()->displayText(r, 2)}
                              .join(u'|');
        return run;
    }

    // Undoes a return by id through the database function; after this the same bytes import as new
    // again, as sameFileTwice shows.
    void undo(double id) { m_db->sql(QStringLiteral("select pkg_romaneio.desfazer_roteirizados(%1)").arg(qint64(id))); }

private Q_SLOTS:
    // One fixture database for the whole class; every test restores what it changes so that later
    // tests see the same data.
    void initTestCase() { m_db = std::make_unique<test::ImportDatabase>(QStringLiteral("importpathfind")); }
    void cleanupTestCase() { m_db.reset(); }

    // The rows vary the toll expense type and the company parameter that decides whether
    // coordinates are written back.
    void plainLayout_data()
    {
        QTest::addColumn<QVariant>("tipoDespesa");
        QTest::addColumn<int>("atualizaCoordenadas");
        QTest::newRow("toll expense and coordinates") << QVariant(1) << 1;
        QTest::newRow("no toll expense type") << QVariant(0) << 1;
        QTest::newRow("coordinates not updated") << QVariant(1) << 0;
    }
    void plainLayout()
    {
        QFETCH(QVariant, tipoDespesa);
        QFETCH(int, atualizaCoordenadas);
        // Only company 1's parameter is set, and plainLayout imports as company 1.
        m_db->sql(QStringLiteral("update nuvra_ven.parametros set atualizar_coordenadas_cliente = %1"
                                 " where codigo_empresa = 1")
                      .arg(atualizaCoordenadas));
        // Kept so that the row without coordinate updates can prove that no coordinate moved at
        // all.
        const QString coordenadasAntes = m_db->traces().coordinates;
        // The header's plate as the vehicle file wrote it, blanks removed.
        const QByteArray bytes = test::crlf({
            pathfindHeader(u"ABC1234"_qs, 2, u"123.4"_qs, u"12.34"_qs),
            QString(16, u' ') + u"POLYprimeiro"_qs,
            pathfindStop(u"ABC1234"_qs, u"2"_qs, u"880001"_qs, u"880001"_qs, u"-23.5"_qs, u"-46.6"_qs),
            QString(16, u' ') + u"POLYsegundo_ção"_qs,
            pathfindStop(u"ABC1234"_qs, u"1"_qs, u"880002"_qs, u"880009"_qs, u"-21.5"_qs, u"-44.5"_qs),
            pathfindHeader(u"DEF-5678"_qs, 1, u"45"_qs, u"0"_qs),
            pathfindStop(u"DEF-5678"_qs, u"1"_qs, u"880001"_qs, u"880002"_qs, u"-23.6"_qs, u"-46.7"_qs),
        });
        // Written into the fixture's directory; only the bare name is stored in nome_arquivo.
        const QString path = m_db->file(u"RETORNO_PATHFIND.txt"_qs, bytes);
        const Run run = import(path, 1, false, tipoDespesa);
        // The guard runs even when a QCOMPARE returns early. It undoes the return and puts client
        // 880001 and place 8800021 back where the coordinate update moves them.
        const auto restore = qScopeGuard([&] {
            // 0 and -1 are not returns, so there is nothing to undo.
            if (run.result > 0)
                undo(run.result);
            m_db->sql(u"update nuvra_fin.cliente set latitude = '-23.0', longitude = '-46.0' where codigo_cliente = 880001;"
                      " update nuvra_fin.local_entrega set latitude = '-21.0', longitude = '-44.0'"
                      " where sequencial_local_entrega = 8800021"_qs);
        });

        // Success shows exactly one information message and nothing else.
        QCOMPARE(run.shown, QStringList{u"information: Arquivo importado com sucesso!"_qs});
        QVERIFY(run.result > 0);
        const qint64 id = qint64(run.result);
        // The stored return carries the company, the file name without its directory, and situacao
        // F.
        QCOMPARE(text(QStringLiteral("select concat_ws('|', codigo_empresa, nome_arquivo, situacao)"
                                     " from nuvra_ven.retorno_roteirizador where id_retorno_roteirizador = %1")
                          .arg(id)),
                 u"1|RETORNO_PATHFIND.txt|F"_qs);
        // The stored bytes must match the file exactly, CRLF endings and the non-ASCII polyline
        // included.
        QCOMPARE(scalar(QStringLiteral("select arquivo from nuvra_ven.retorno_roteirizador"
                                       " where id_retorno_roteirizador = %1")
                            .arg(id))
                     .toByteArray(),
                 bytes);

        // Two headers give two manifests, listed in file order.
        QCOMPARE(run.outcome.romaneios.size(), 2);
        const qint64 m1 = qint64(run.outcome.romaneios[0]), m2 = qint64(run.outcome.romaneios[1]);
        // First manifest: vehicle 8801, distance "123.4" stored as 123.40, toll 12.34, and the
        // polyline from the second of its two POLY lines, so the last one wins. The second header
        // has no POLY line, so coalesce shows "-". Freight fields are the same for both manifests.
        QCOMPARE(text(QStringLiteral("select string_agg(concat_ws('|', codigo_veiculo, km_final, valor_pedagio,"
                                     " codigo_modalidade_frete, frete, tipo_transporte, coalesce(polyline_roteirizador, '-')),"
                                     " ' / ' order by sequencial_romaneio)"
                                     " from nuvra_ven.romaneio where sequencial_romaneio in (%1, %2)")
                          .arg(m1)
                          .arg(m2)),
                 u"8801|123.40|12.34|1|E|PR|POLYsegundo_ção / 8802|45.00|0.00|1|E|PR|-"_qs);
        // The order is not given the stop sequence; the host's re-sequencing
        // takes it from the return-order records.
        QCOMPARE(text(QStringLiteral("select string_agg(concat_ws('|', sequencial_pedido, sequencial_romaneio - %1,"
                                     " ordem_carregamento, rota_monitoramento_id is null), ' / ' order by sequencial_pedido)"
                                     " from nuvra_ven.pedido where sequencial_pedido in (880001, 880002, 880009)")
                          .arg(m1)),
                 QStringLiteral("880001|0|2|t / 880002|%1|1|t / 880009|0|1|t").arg(m2 - m1));
        // Records keep file order and the header's plate exactly as written, dash included.
        QCOMPARE(text(QStringLiteral("select string_agg(concat_ws('|', placa, ordem_carregamento, sequencial_pedido), ' / '"
                                     " order by id_retorno_roteirizador_pedido) from nuvra_ven.retorno_roteirizador_pedido"
                                     " where id_retorno_roteirizador = %1")
                          .arg(id)),
                 u"ABC1234|2|880001 / ABC1234|1|880009 / DEF-5678|1|880002"_qs);

        // Reads client 880001, client 880002 and delivery place 8800021 in one row.
        const QString coordenadas =
            text(u"select concat_ws('|', (select latitude || ',' || longitude from nuvra_fin.cliente where codigo_cliente = 880001),"
                 " (select latitude || ',' || longitude from nuvra_fin.cliente where codigo_cliente = 880002),"
                 " (select latitude || ',' || longitude from nuvra_fin.local_entrega where sequencial_local_entrega = 8800021))"_qs);
        // Client 880001 stops at -23.5,-46.6 on the first route and at -23.6,-46.7 on the second,
        // and ends at -23.6,-46.7. Client 880002's only stop is order 880009, whose place 8800021
        // takes -21.5,-44.5 while the client keeps -22.0,-45.0.
        if (atualizaCoordenadas == 1) {
            // The last stop of a client wins; an order with a place moves the place.
            QCOMPARE(coordenadas, u"-23.6,-46.7|-22.0,-45.0|-21.5,-44.5"_qs);
        } else {
            // With the parameter at 0 every traced coordinate is compared, not just these three.
            QCOMPARE(m_db->traces().coordinates, coordenadasAntes);
        }

        // Joins each expense to its items for both manifests, with positions relative to the
        // first; coalesce gives "-" when there is none.
        const QString despesas =
            text(QStringLiteral("select coalesce(string_agg(concat_ws('|', l.sequencial_romaneio - %1, l.codigo_equipamento,"
                                " l.codigo_proprietario, l.data_viagem = current_date, l.data_final_viagem = current_date,"
                                " l.quantidade_entrega, l.km_inicial, l.km_final, l.id_categoria_viagem,"
                                " i.sequencial_tipo_despesa, i.valor_despesa, i.id_grupo_despesa, i.origem,"
                                " i.codigo_fornecedor, i.situacao_aprovacao, i.data_ocorrencia = current_date,"
                                " i.usuario_criacao = session_user, i.data_criacao is not null), ' / '), '-')"
                                " from nuvra_fro.lancamento_despesa l"
                                " join nuvra_fro.item_lancamento_despesa i on i.sequencial_controle = l.sequencial_controle"
                                " where l.sequencial_romaneio in (%1, %2)")
                     .arg(m1)
                     .arg(m2));
        // Exactly one expense, on the first manifest: equipment 8801, owner 2, 2 stops, km 0.00 to
        // 123.40, value 12.34. The second manifest's toll is 0, so it gets none.
        if (tipoDespesa.toInt() > 0)
            QCOMPARE(despesas, u"0|8801|2|t|t|2|0.00|123.40|1|1|12.34|1|A|1|A|t|t|t"_qs);
        else
            QCOMPARE(despesas, u"-"_qs);
    }

    // The header's plate has a dash while the stops carry it without one; company 7 is used with
    // the monitoring reader.
    void monitoringLayout()
    {
        const QByteArray bytes = test::crlf({
            pathfindHeader(u"JKL-3456"_qs, 2, u"50"_qs, u"0"_qs),
            monitoringStop(u"000123456"_qs, u"ROUTE-0001"_qs, u"JKL3456"_qs, u"1"_qs, u"880001"_qs, u"887001"_qs,
                           u"POI880001"_qs, u"-23.1"_qs, u"-46.1"_qs),
            monitoringStop(u"000123457"_qs, u"ROUTE-0001"_qs, u"JKL3456"_qs, u"2"_qs, u"880002"_qs, u"887003"_qs,
                           u"POI880002"_qs, u"-23.2"_qs, u"-46.2"_qs),
        });
        // Snapshot taken before the run, so it can prove below that company 7 moved no coordinate.
        const QString coordenadasAntes = m_db->traces().coordinates;
        // The toll is 0, so toll expense type 1 writes nothing here.
        const Run run = import(m_db->file(u"RETORNO_MONITORAMENTO.txt"_qs, bytes), 7, true, 1);
        const auto restore = qScopeGuard([&] {
            if (run.result > 0)
                undo(run.result);
        });
        QCOMPARE(run.shown, QStringList{u"information: Arquivo importado com sucesso!"_qs});
        // One header gives one manifest, even though the stops carry a route code.
        QCOMPARE(run.outcome.romaneios.size(), 1);
        const qint64 m = qint64(run.outcome.romaneios[0]);
        // Two active vehicles of one plate: the first.
        QCOMPARE(text(QStringLiteral("select codigo_veiculo from nuvra_ven.romaneio where sequencial_romaneio = %1").arg(m)),
                 u"8804"_qs);
        // Each order takes the idRoute, the stop's first field as its code, the POI, and its stop
        // sequence as the load order.
        QCOMPARE(text(QStringLiteral("select string_agg(concat_ws('|', sequencial_pedido, sequencial_romaneio = %1,"
                                     " rota_monitoramento_id, rota_monitoramento_codigo, rota_monitoramento_poi,"
                                     " ordem_carregamento), ' / ' order by sequencial_pedido)"
                                     " from nuvra_ven.pedido where sequencial_pedido in (887001, 887003)")
                          .arg(m)),
                 u"887001|t|ROUTE-0001|000123456|POI880001|1 / 887003|t|ROUTE-0001|000123457|POI880002|2"_qs);
        // Company 7 does not update coordinates.
        QCOMPARE(m_db->traces().coordinates, coordenadasAntes);
    }

    // A scheduled retry of the same bytes must not add a return: a file with
    // headers and no stop passes every check, so only its bytes tell.
    void sameFileTwice()
    {
        // Headers with zero stops place no order and write no expense, so only the stored bytes
        // could reveal that the file is a repeat.
        const QByteArray bytes = test::crlf({pathfindHeader(u"ABC1234"_qs, 0, u"10"_qs, u"0"_qs),
                                             pathfindHeader(u"DEF-5678"_qs, 0, u"20"_qs, u"0"_qs)});
        // The insert below reuses these bytes under company 7 and fixed id 990300.
        const QString path = m_db->file(u"SEM_PARADAS.txt"_qs, bytes);
        // Another company's return holding these very bytes does not count.
        m_db->sql(QStringLiteral("insert into nuvra_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa,"
                                 " data_importacao, situacao, arquivo) values (990300, 7, localtimestamp(0), 'F',"
                                 " '\\x%1'::bytea)")
                      .arg(QString::fromLatin1(bytes.toHex())));
        // Ids of returns still to undo; the guard walks this list.
        QList<double> kept;
        // Undoes every kept return and the inserted company 7 row, even when an assertion stops
        // the test early.
        const auto restore = qScopeGuard([&] {
            for (double id : std::as_const(kept))
                undo(id);
            undo(990300);
        });
        const QString sucesso = u"information: Arquivo importado com sucesso!"_qs;

        // The first import of the bytes for company 1 succeeds despite the identical company 7
        // return.
        const Run first = import(path, 1, false, 0);
        QCOMPARE(first.shown, QStringList{sucesso});
        QVERIFY(first.result > 0);
        kept << first.result;

        // Snapshot taken after the first import, so only the retry's effects are measured.
        const test::Traces before = m_db->traces();
        const Run again = import(path, 1, false, 0);
        // The retry returns -1, and its message names the first return's id.
        QCOMPARE(again.result, -1.0);
        QCOMPARE(again.shown, QStringList{erroGeral + u"Este arquivo já foi processado no retorno %1."_qs.arg(
                                                          qint64(first.result))});
        // A refused retry changes nothing in the database.
        QCOMPARE(m_db->traces(), before);

        // Once that return is undone, the file is new again.
        undo(kept.takeFirst());
        // With the first return undone, the same path imports successfully again.
        const Run afterUndo = import(path, 1, false, 0);
        QCOMPARE(afterUndo.shown, QStringList{sucesso});
        QVERIFY(afterUndo.result > 0);
        // Kept so that the guard undoes this second return too.
        kept << afterUndo.result;
    }

    // Each row gives the company, the layout, the file lines, the expected result, the single
    // message and the expected grid rows.
    void rejected_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("listed");

        // Every stop carries plate XYZ9999, yet the grid shows the header's plate; the sequence
        // defaults to "1".
        const auto stop = [](const char *pedido, const char *seq = "1") {
            return pathfindStop(u"XYZ9999"_qs, QString::fromLatin1(seq), u"880001"_qs, QString::fromLatin1(pedido),
                                u"-1"_qs, u"-2"_qs);
        };
        // Only the idRoute and the order vary; the stop's first field is "1" and the plate is
        // fixed at JKL3456.
        const auto mstop = [](const char *rota, const char *pedido) {
            return monitoringStop(u"1"_qs, QString::fromLatin1(rota), u"JKL3456"_qs, u"1"_qs, u"880001"_qs,
                                  QString::fromLatin1(pedido), u"P"_qs, u"-1"_qs, u"-2"_qs);
        };
        // 880001 is accepted and 880020 is listed under ABC1234, the header's plate, not XYZ9999.
        QTest::newRow("an order's row carries the header's plate")
            << 1 << false
            << QStringList{pathfindHeader(u"ABC1234"_qs, 2, u"10"_qs, u"0"_qs), stop("880001"), stop("880020", "2")}
            << 0.0 << naoImportados << QStringList{u"880020|ABC1234|O pedido está cancelado ou reprovado."_qs};
        // A plate with no vehicle and a toll of 5.00 yields the same vehicle row twice, both with
        // order 0.
        QTest::newRow("a toll and a vehicle not registered: two vehicle rows")
            << 1 << false << QStringList{pathfindHeader(u"ZZZ0000"_qs, 1, u"10"_qs, u"5.00"_qs), stop("880001")} << 0.0
            << naoImportados
            << QStringList{u"0|ZZZ0000|Veículo não cadastrado."_qs, u"0|ZZZ0000|Veículo não cadastrado."_qs};
        // Company 7 lacks both a trip category and a supplier, so its toll lists one row for each,
        // in that order.
        QTest::newRow("a toll of a company without trip category nor supplier")
            << 7 << true << QStringList{pathfindHeader(u"JKL3456"_qs, 1, u"10"_qs, u"5.00"_qs), mstop("R1", "887001")}
            << 0.0 << naoImportados
            << QStringList{u"0|JKL3456|Não foi configurado a Categoria de Viagem no Parametros de Vendas."_qs,
                           u"0|JKL3456|Não Existe nenhuma Fornecedor vinculados a Empresa."_qs};
        // A non-numeric sequence on an order that is rejected anyway is not a read error. Compare
        // "stop sequence not a number, on a placed order" in unreadable_data, which refuses the
        // file.
        QTest::newRow("a stop sequence that is not a number, on a rejected order")
            << 1 << false
            << QStringList{pathfindHeader(u"ABC1234"_qs, 1, u"10"_qs, u"0"_qs), stop("880021", "x")} << 0.0
            << naoImportados << QStringList{u"880021|ABC1234|O pedido está cancelado ou reprovado."_qs};
        // An order of another idRoute is listed with both identifiers.
        const QString outroIdRoute = u"887002|JKL3456|O pedido é do idRoute R2; todos os pedidos devem ter o mesmo "
                                     "idRoute (R1)."_qs;
        // An R2 order between R1 orders is listed as a rejection naming both idRoutes, and the run
        // returns 0.
        QTest::newRow("monitoring: another idRoute in the middle")
            << 7 << true
            << QStringList{pathfindHeader(u"JKL3456"_qs, 3, u"10"_qs, u"0"_qs), mstop("R1", "887001"),
                           mstop("R2", "887002"), mstop("R1", "887004")}
            << 0.0 << naoImportados << QStringList{outroIdRoute};
        // When the last stop's idRoute differs, the run returns -1 with a single error and no grid
        // rows.
        QTest::newRow("monitoring: the last idRoute differs")
            << 7 << true
            << QStringList{pathfindHeader(u"JKL3456"_qs, 2, u"10"_qs, u"0"_qs), mstop("R1", "887001"),
                           mstop("R2", "887002")}
            << -1.0 << u"error: Atenção, todos os pedidos devem ter o mesmo idRoute."_qs << QStringList{};
        // The vehicle row comes first, then the idRoute row under the header's plate ZZZ0000.
        QTest::newRow("monitoring: another idRoute on a route without vehicle")
            << 7 << true
            << QStringList{pathfindHeader(u"ZZZ0000"_qs, 2, u"10"_qs, u"0"_qs), mstop("R1", "887001"),
                           mstop("R2", "887002"), mstop("R1", "887004")}
            << 0.0 << naoImportados
            << QStringList{u"0|ZZZ0000|Veículo não cadastrado."_qs, QString(outroIdRoute).replace(u"JKL3456"_qs, u"ZZZ0000"_qs)};
    }
    // Every row imports with toll expense type 1, so the toll checks take part.
    void rejected()
    {
        QFETCH(int, company);
        QFETCH(bool, monitoring);
        QFETCH(QStringList, lines);
        QFETCH(double, result);
        QFETCH(QString, message);
        QFETCH(QStringList, listed);
        const test::Traces before = m_db->traces();
        const Run run = import(m_db->file(u"rejeitado.txt"_qs, test::crlf(lines)), company, monitoring, 1);
        // Compares the exact double, which distinguishes 0 (rejected lines) from -1 (refused
        // file).
        QCOMPARE(run.result, result);
        QCOMPARE(run.shown, QStringList{message});
        QCOMPARE(run.listed, listed);
        // A rejected run must leave the database exactly as it was.
        QCOMPARE(m_db->traces(), before);
    }

    // Each row is one refusal: the import returns -1 and shows exactly the listed message.
    void unreadable_data()
    {
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("shown");

        // A valid header of 90 characters, cut or padded by the rows below.
        const QString header = pathfindHeader(u"ABC1234"_qs, 1, u"10"_qs, u"0"_qs);
        // A valid plain stop line of 82 characters, which the monitoring row relies on.
        const QString ok = pathfindStop(u"ABC1234"_qs, u"1"_qs, u"880001"_qs, u"880001"_qs, u"-1"_qs, u"-2"_qs);
        // Another planner's file: one message, saying why, never "Operation aborted".
        const QString notThis = u"\rO arquivo não é um retorno deste roteirizador; nada foi importado."_qs;
        // The length message for a header that is not 90 characters, with the wrong-file sentence
        // appended.
        const QString length = u"error: Não foi possível importar o arquivo!\rO arquivo selecionado não é válido. "
                               "Cabeçalho com tamanho diferente de 90"_qs + notThis;
        // Both 89 and 91 characters are refused, so only exactly 90 passes.
        QTest::newRow("first line of 89 characters")
            << false << test::crlf({header.left(89), ok}) << QStringList{length};
        QTest::newRow("first line of 91 characters")
            << false << test::crlf({header + u' ', ok}) << QStringList{length};
        // Seven characters replace the first seven, so the length stays 90 and the prefix check is
        // what refuses it.
        QTest::newRow("first line not a header")
            << false << test::crlf({u"CABECA "_qs + header.mid(7), ok})
            << QStringList{u"error: Não foi possível importar o arquivo!\rO arquivo selecionado não é um arquivo "
                           "de retorno. Cabeçalho não inicia como HEADER"_qs + notThis};
        // A semicolon line is refused by the length check, so length is checked before the prefix.
        QTest::newRow("a Roadnet return")
            << false << test::crlf({u"ABC1234;10;1;2026-12-14;880001;1"_qs}) << QStringList{length};
        // Still 90 characters; the toll field at positions 84 to 90 holds "1,50", and a decimal
        // comma is not a number here.
        QTest::newRow("toll with a decimal comma")
            << false << test::crlf({header.left(83) + u"   1,50"_qs, ok})
            << QStringList{erroGeral + u"Linha 1: o campo \"pedágio, posições 84 a 90\" não é um número: \"1,50\"."_qs};
        // The third line is a header cut to 40 characters. Later headers are checked too, and the
        // line number counts from 1.
        QTest::newRow("a later header without its distance")
            << false << test::crlf({header, ok, header.left(40)})
            << QStringList{erroGeral + u"Linha 3: o campo \"distância, posições 76 a 83\" está vazio."_qs};
        // A stop cut to 50 characters, 8 short of the order field's end at 58.
        QTest::newRow("short stop line")
            << false << test::crlf({header, ok.left(50)})
            << QStringList{erroGeral + u"Linha 2: linha curta (50 caracteres); a parada do retorno PathFind vai ao "
                                       "menos até a posição 58 (o pedido)."_qs};
        // A letter in the client field refuses the file even though the coordinates are empty.
        QTest::newRow("client code not a number")
            << false
            << test::crlf({header, pathfindStop(u"ABC1234"_qs, u"1"_qs, u"C880001"_qs, u"880001"_qs, u""_qs, u""_qs)})
            << QStringList{erroGeral + u"Linha 2: o campo \"cliente, posições 20 a 34\" não é um número: \"C880001\"."_qs};
        // On order 880001, which would be placed, a non-numeric sequence refuses the whole file.
        QTest::newRow("stop sequence not a number, on a placed order")
            << false
            << test::crlf({header, pathfindStop(u"ABC1234"_qs, u"x"_qs, u"880001"_qs, u"880001"_qs, u""_qs, u""_qs)})
            << QStringList{erroGeral + u"Linha 2: o campo \"sequência, posições 17 a 19\" não é um número: \"x\"."_qs};
        // The plain 82-character stop is too short for the monitoring layout, which needs 85.
        QTest::newRow("plain stops given to the monitoring layout")
            << true << test::crlf({header, ok})
            << QStringList{erroGeral + u"Linha 2: linha curta (82 caracteres); a parada do retorno PathFind vai ao "
                                       "menos até a posição 85 (o pedido)."_qs};
        // Zero bytes give the empty-file message rather than the header-length one.
        QTest::newRow("empty file") << false << QByteArray() << QStringList{erroGeral + u"O arquivo está vazio."_qs};
        // The explicit length of 11 keeps the bytes after the embedded NUL.
        QTest::newRow("binary file") << false << QByteArray("HEADER \0\x01\x02\xff", 11)
                                     << QStringList{erroGeral + u"O arquivo não é um arquivo de texto (contém bytes nulos)."_qs};
        // The bytes are left empty here; unreadable() writes the 100 MB file itself.
        QTest::newRow("100 MB") << false << QByteArray()
                                << QStringList{erroGeral + u"O arquivo tem 100 MB; um arquivo de retorno tem no máximo 64 MB."_qs};
    }
    void unreadable()
    {
        QFETCH(bool, monitoring);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, shown);
        // Writes the row's bytes, an empty file for "100 MB", which is overwritten below.
        QString path = m_db->file(u"ilegivel.txt"_qs, bytes);
        // Writes a 1 MiB chunk 100 times, 104857600 bytes in all, over the 64 MB limit.
        if (QByteArray(QTest::currentDataTag()) == "100 MB") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Starts from one CRLF header line and doubles it until it reaches at least 1 MiB.
            QByteArray chunk = test::crlf({pathfindHeader(u"ABC1234"_qs, 1, u"10"_qs, u"0"_qs)});
            while (chunk.size() < (1 << 20))
                chunk += chunk;
            // Truncating makes every write exactly 1048576 bytes, so the total is exact.
            chunk.truncate(1 << 20);
            for (int i = 0; i < 100; ++i)
                QCOMPARE(f.write(chunk), qint64(chunk.size()));
        }
        const test::Traces before = m_db->traces();
        // Monitoring rows import as company 7, the others as company 1.
        const Run run = import(path, monitoring ? 7 : 1, monitoring, 1);
        // Removed before the comparisons, so a failing QCOMPARE cannot leave the large file
        // behind.
        QFile::remove(path);
        QCOMPARE(run.result, -1.0);
        QCOMPARE(run.shown, shown);
        QCOMPARE(m_db->traces(), before);
    }
};

QTEST_MAIN(TestImportPathFind)
#include "tst_importpathfind.moc"
