// "&Processar Retorno" as the console dispatches it, for every planner: the
// confirmation, the company check, the planner's source (a file chosen, or
// Visilog's routes from a real HTTP server), its importer (PathFind plain or
// monitoring by the company's settings), the importer's window only when
// orders were rejected, listing them, and the routed returns listed
// afterwards with their details.
#include "console/widgets/tf_integracaopedidosroteirizacao.h"
#include "frame/core/errors.h"
#include "frame/core/rowset.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/handler.h"
#include "import/importfixture.h"
#include "import/widgets/importwindow.h"
#include "import/widgets/tf_roteirizadosdetalhes.h"
#include "children.h"
#include "fakeservice.h"
#include "ravexservice.h"
#include "scripted.h"

#include <QApplication>
#include <QStandardPaths>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QScopeGuard>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <optional>
#include <QToolButton>

using namespace nuvra;
using console::TF_IntegracaoPedidosRoteirizacao;
using test::child;

namespace {

// Visilog's route service on 127.0.0.1: every getRotasPer is answered with
// the given result; the requests are kept.
class RouteService {
public:
    // Listens before anything else, and qFatal ends the whole run if no port can be taken, so no
    // row runs without a server behind it. The environment is written only after url() is known,
    // so the form reads this server's address when it builds its call.
    explicit RouteService(const QString &result)
    {
        if (!m_server.start())
            qFatal("cannot listen");
        // The result is captured by value because the server keeps the lambda after the
        // constructor's reference argument is gone. Every request, whatever its body, gets the
        // same envelope, so a row cannot script two different answers.
        m_server.setFallback([result](const test::FakeRequest &) {
            test::FakeAnswer a;
            a.contentType = "text/xml; charset=utf-8";
            // The result is HTML-escaped before it is spliced into the XML. A route list such as
            // T|[{"ROT_PLACA":...}] then travels as text inside getRotasPerResult without breaking
            // the envelope, and an XML reader gets the original characters back.
            a.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                     "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><getRotasPerResponse "
                     "xmlns=\"http://tempuri.org/\"><getRotasPerResult>" +
                     result.toHtmlEscaped().toUtf8() + "</getRotasPerResult></getRotasPerResponse></soap:Body></soap:Envelope>";
            return a;
        });
        // The URL and namespace are process-wide environment variables, so only one RouteService
        // should exist at a time. A second instance would overwrite the first one's URL.
        qputenv("NUVRA_VISILOG_URL", m_server.url().toUtf8());
        qputenv("NUVRA_VISILOG_NAMESPACE", "http://tempuri.org/");
    }
    // Only the URL is removed here. The namespace variable stays set for the rest of the process,
    // with the same value every constructor writes.
    ~RouteService() { qunsetenv("NUVRA_VISILOG_URL"); }

    // Each request the server received, in order. dispatch expects exactly one per row, and
    // visilog searches the first body for the credentials.
    QList<test::FakeRequest> requests() const { return m_server.requests(); }

private:
    test::FakeService m_server;
};

// The scripted answers, with the filter of each file dialog kept.
class Dialogs : public test::ScriptedMessages {
public:
    // One entry per file dialog opened, cleared in init, so dispatch can tell a row that never
    // asked for a file (empty list) from one that did.
    QStringList filters;
    // Records the filter first and then delegates, so the scripted fileAnswers still decide what
    // the dialog returns.
    QString chooseOpenFile(const QString &title, const QString &filter, const QString &folder) override
    {
        filters << filter;
        return ScriptedMessages::chooseOpenFile(title, filter, folder);
    }
};

} // namespace

// State is shared across every test. m_db lives from initTestCase to cleanupTestCase, while
// m_messages and m_errors are reset in init before each test function and each data row.
class TestProcessaRetorno : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ImportDatabase> m_db;
    // Started once in initTestCase. Its URL is written into integracao_api row 1 for the whole
    // run.
    test::RavexService m_ravex;
    Dialogs m_messages;
    // Filled by the error sink installed in initTestCase with the text of every exception that
    // reaches the frame's handler. Most checks require it to be empty.
    QStringList m_errors;

    // Sets the session company in the database before constructing the form, so the form loads
    // under that company. It passes m_messages so every confirm, message and file dialog goes to
    // the script, and switches to the tab that holds the returns grid. The caller owns the form,
    // which is destroyed at the end of the test or row.
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> open(int company)
    {
        m_db->scalar(QStringLiteral("select pkg_nuvra.set_empresa(%1)").arg(company));
        auto form = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(nullptr, &m_messages);
        form->show();
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoRoteirizado"));
        return form;
    }

    // Closes whichever modal window comes up, noting its class; an
    // importer's window as its caption and the rows it lists.
    QStringList closeModals(const std::function<void()> &action)
    {
        // Each entry is either a modal's class name or "caption: rows". For example, a rejected
        // PathFind file gives "Importação Pathfind Inconsistências: 880020|ABC1234|O pedido está
        // cancelado ou reprovado.".
        QStringList seen;
        QTimer closer;
        // A 50 ms poll. The timer fires only while some event loop runs inside action(), which is
        // the case while a modal's exec() is waiting.
        closer.setInterval(50);
        // The lambda captures seen by reference. The connection ends when closer is destroyed at
        // return, so the reference never outlives seen.
        connect(&closer, &QTimer::timeout, this, [&] {
            // With no modal up, the tick does nothing. Non-modal windows are never closed or
            // noted.
            if (QWidget *w = QApplication::activeModalWidget()) {
                if (auto *list = qobject_cast<importing::ImportWindow *>(w)) {
                    QStringList rows;
                    const frame::RowSet &r = list->cxGridInconsistencia->rows();
                    // Each inconsistency row is flattened as order|plate|description, and the rows
                    // are joined by "; ", so one string compares a whole window.
                    for (int i = 0; i < r.rowCount(); ++i)
                        rows << QStringList{r.value(i, u"SEQUENCIAL_PEDIDO"_qs).toString(), r.value(i, u"PLACA"_qs).toString(),
                                            r.value(i, u"DESCRICAO_INCONSISTENCIA"_qs).toString()}
                                    .join(u'|');
                    seen << list->windowTitle() + u": "_qs + rows.join(u"; "_qs);
                } else {
                    seen << QString::fromLatin1(w->metaObject()->className());
                }
                // Closing ends the modal's exec() so action() can continue. Without it the test
                // would block forever inside the dialog.
                w->close();
            }
        });
        closer.start();
        // The action runs synchronously. If it shows no modal, seen comes back empty, which is
        // what rows without a window expect.
        action();
        return seen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // In test mode the roteirizacao.ini that fileDialogOpensInTheCompanysLastFolder deletes is
        // the test-mode copy, not the user's own settings.
        QStandardPaths::setTestModeEnabled(true); // the remembered folders
        // One database fixture serves every test. Each test undoes what it imports or changes so
        // later rows see the same data.
        m_db = std::make_unique<test::ImportDatabase>(QStringLiteral("processaretorno"));
        // Company 4's routes: a stand-in that has planned none.
        QVERIFY(m_ravex.start());
        // Points integration row 1 at the local service for the whole run, so the Ravex row talks
        // to this process rather than any outside address.
        m_db->sql(u"update nuvra_mat.integracao_api set url = '%1' where id_integracao_api = 1"_qs.arg(m_ravex.url()));
        // Exceptions reaching the frame are collected as text instead of being shown, so the tests
        // can assert on them without a blocking message box.
        frame::setErrorSink([this](QObject *, const std::exception &e) { m_errors << frame::errorText(e); });
    }
    void cleanupTestCase()
    {
        // The sink is reset before the database goes away, since its lambda captures this.
        frame::resetErrorSink();
        m_db.reset();
    }
    void init()
    {
        // Every scripted queue and record is emptied so each row's QCOMPAREs see only its own
        // messages. Unanswered confirms and file dialogs then fall back to whatever
        // ScriptedMessages gives when its queue is empty.
        m_errors.clear();
        m_messages.shown.clear();
        m_messages.confirmAnswers.clear();
        m_messages.fileAnswers.clear();
        m_messages.filters.clear();
    }

    // One row per planner and outcome. Visilog's routes come from the route
    // service; a file planner's file from the dialog, with its filter.
    void dispatch_data()
    {
        // The session company passed to open(). Its parameters pick the planner and, for PathFind,
        // the layout.
        QTest::addColumn<int>("company");
        QTest::addColumn<QStringList>("setup");    // statements before, and after to restore
        QTest::addColumn<QByteArray>("file");      // the file chosen; none: no dialog expected
        QTest::addColumn<QString>("routes");       // the route service's answer; none: no service
        QTest::addColumn<QStringList>("shown");    // every message, in order
        QTest::addColumn<QString>("window");       // the importer's window and its rows; none: not shown
        QTest::addColumn<int>("added");            // returns listed afterwards
        // What the import left (the manifest's plate, the loading order after the
        // host's re-sequencing, the monitoring fields), read before undoing it.
        QTest::addColumn<QString>("check");
        // The check query's single value, as plate|loading order|monitoring id|code|poi, with
        // 'none' and '-' standing for nulls.
        QTest::addColumn<QString>("expected");

        // Messages are compared in the "kind: text" form ScriptedMessages records, in the order
        // they were shown.
        const QString confirm = u"confirm: Deseja Confirmar o Processo de Retorno?"_qs;
        const QString open = u"open: Arquivo de retorno"_qs;
        const QString imported = u"information: Arquivo importado com sucesso!"_qs;
        const QString rejected = u"error: Os pedidos listados não foram importados, existe(m) inconsistência(s) nos "
                                 "dados! Favor verique."_qs;
        // The file importers place all or nothing, and say so.
        const QString rejectedFile =
            rejected + u"\nNenhum romaneio foi gerado; corrija o arquivo e importe novamente."_qs;
        // For example, an order placed on a manifest whose vehicle is registered gives the
        // equipment plate "ABC 1234", order 1 and three dashes: "ABC 1234|1|-|-|-". An order left
        // without a manifest finds no romaneio or equipment and reads "none|-|-|-|-".
        const QString placedOn = u"select coalesce(e.numero_placa, r.placa_veiculo, 'none') || '|' ||"
                                 " coalesce(p.ordem_carregamento::text, '-') || '|' || coalesce(p.rota_monitoramento_id, '-')"
                                 " || '|' || coalesce(p.rota_monitoramento_codigo, '-') || '|' ||"
                                 " coalesce(p.rota_monitoramento_poi, '-')"
                                 " from nuvra_ven.pedido p left join nuvra_ven.romaneio r"
                                 " on r.sequencial_romaneio = p.sequencial_romaneio"
                                 " left join nuvra_fro.equipamento e on e.codigo_equipamento = r.codigo_veiculo"
                                 " where p.sequencial_pedido = %1"_qs;

        // test::crlf ends each line with CRLF, as the importers read it. The same builders produce
        // every file below.
        const QByteArray roadnet = test::crlf({test::roadnetLine(u"ABC-1234"_qs, u"12.5"_qs, u"1"_qs,
                                                                 u"2026-12-14"_qs, u"885001"_qs, u"10"_qs)});
        const QByteArray roadnetOther = test::crlf({test::roadnetLine(u"ABC-1234"_qs, u"1"_qs, u"1"_qs,
                                                                      u"2026-12-14"_qs, u"880030"_qs, u"10"_qs)});
        const QByteArray plain = test::crlf({test::pathfindHeader(u"ABC1234"_qs, 1, u"10.5"_qs, u"0"_qs),
                                             test::pathfindStop(u"ABC1234"_qs, u"1"_qs, u"880001"_qs, u"880001"_qs,
                                                                u"-23.5"_qs, u"-46.6"_qs)});
        const QByteArray plainCancelled =
            test::crlf({test::pathfindHeader(u"ABC1234"_qs, 2, u"10"_qs, u"0"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"1"_qs, u"880001"_qs, u"880002"_qs, u"-1"_qs, u"-2"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"2"_qs, u"880001"_qs, u"880020"_qs, u"-1"_qs, u"-2"_qs)});
        // Only the monitoring layout reads this file: its stops are 125 characters wide.
        const QByteArray monitoring =
            test::crlf({test::pathfindHeader(u"JKL3456"_qs, 1, u"10"_qs, u"0"_qs),
                        test::monitoringStop(u"1"_qs, u"R1"_qs, u"JKL3456"_qs, u"1"_qs, u"880001"_qs, u"887001"_qs,
                                             u"P"_qs, u"-1"_qs, u"-2"_qs)});
        const QByteArray plainOf7 = test::crlf({test::pathfindHeader(u"JKL3456"_qs, 1, u"10"_qs, u"0"_qs),
                                                test::pathfindStop(u"JKL3456"_qs, u"1"_qs, u"880001"_qs, u"887002"_qs,
                                                                   u"-1"_qs, u"-2"_qs)});

        // No file, no routes and nothing after the confirmation: no file dialog may open (filters
        // stays empty) and no request is expected.
        QTest::newRow("1 generic: nothing after the confirmation")
            << 2 << QStringList() << QByteArray() << QString() << QStringList{confirm} << QString() << 0 << QString()
            << QString();
        QTest::newRow("other layout (9): nothing after the confirmation")
            << 6 << QStringList() << QByteArray() << QString() << QStringList{confirm} << QString() << 0 << QString()
            << QString();
        // One route with one order: exactly one request, the confirmation and success messages,
        // one new return, and order 883001 on the manifest at position 1.
        QTest::newRow("2 Visilog: the period's routes imported")
            << 3 << QStringList() << QByteArray()
            << uR"(T|[{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"R1",)"
               R"("ROT_LISTPED":[{"PED_DOC":883001,"PED_ROTA_SEQ":1,"PED_ROTA":1}]}])"_qs
            << QStringList{confirm, imported} << QString() << 1 << placedOn.arg(883001) << u"ABC 1234|1|-|-|-"_qs;
        // Visilog keeps what it placed and lists the rest from the table.
        QTest::newRow("2 Visilog: an order of another company")
            << 3 << QStringList() << QByteArray()
            << uR"(T|[{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"R2","ROT_LISTPED":[)"
               R"({"PED_DOC":883002,"PED_ROTA_SEQ":1,"PED_ROTA":2},{"PED_DOC":880030,"PED_ROTA_SEQ":2,"PED_ROTA":2}]}])"_qs
            << QStringList{confirm, rejected}
            << u"Importação de Rotas Visilog: 880030|ABC-1234|O pedido não é da empresa selecionada."_qs << 1
            << placedOn.arg(883002) << u"ABC 1234|2|-|-|-"_qs;
        // An empty route list is a warning, not an error. Nothing is added, and m_errors must
        // still be empty.
        QTest::newRow("2 Visilog: no routes in the period")
            << 3 << QStringList() << QByteArray() << u"T;[]"_qs
            << QStringList{confirm, u"warning: Não foi Encontrada rotas Ativas nesse Período!"_qs} << QString() << 0
            << QString() << QString();
        // One stop, so one order (880001) placed at loading order 1 and one return listed
        // afterwards.
        QTest::newRow("3 PathFind, plain layout")
            << 1 << QStringList() << plain << QString() << QStringList{confirm, open, imported} << QString() << 1
            << placedOn.arg(880001) << u"ABC 1234|1|-|-|-"_qs;
        // The file's first stop, 880002, is valid, yet the check reads it as "none|-|-|-|-".
        // Because of the all-or-nothing rule the cancelled 880020 keeps 880002 off any manifest
        // too, and no return is added.
        QTest::newRow("3 PathFind, a cancelled order: nothing placed")
            << 1 << QStringList() << plainCancelled << QString() << QStringList{confirm, open, rejectedFile}
            << u"Importação Pathfind Inconsistências: 880020|ABC1234|O pedido está cancelado ou reprovado."_qs << 0
            << placedOn.arg(880002) << u"none|-|-|-|-"_qs;
        // With company 7's own monitoring layout, the monitoring stop fills the route id, code and
        // point: "JKL 3456|1|R1|1|P".
        QTest::newRow("3 PathFind with its own trip monitoring: processaRetorno14_6")
            << 7 << QStringList() << monitoring << QString() << QStringList{confirm, open, imported} << QString() << 1
            << placedOn.arg(887001) << u"JKL 3456|1|R1|1|P"_qs;
        // The first statement switches company 7 to 'T' for this row only, and the scope guard in
        // dispatch writes back 'P'. The same company then reads a plain-layout file and leaves the
        // monitoring fields empty.
        QTest::newRow("3 PathFind with Trafegus' monitoring: the plain layout")
            << 7
            << QStringList{u"update nuvra_ven.parametros set layout_integracao = 'T' where codigo_empresa = 7"_qs,
                           u"update nuvra_ven.parametros set layout_integracao = 'P' where codigo_empresa = 7"_qs}
            << plainOf7 << QString() << QStringList{confirm, open, imported} << QString() << 1
            << placedOn.arg(887002) << u"JKL 3456|1|-|-|-"_qs;
        // Ravex's own exchange runs in the integration window (tst_consoleravex).
        QTest::newRow("4 Ravex: no route planned, told in the integration window")
            << 4 << QStringList() << QByteArray() << QString() << QStringList{confirm}
            << u"nuvra::planners::ravex::TF_IntegracaoMonitoramentoViagens"_qs << 0 << QString() << QString();
        QTest::newRow("5 Roadnet")
            << 5 << QStringList() << roadnet << QString() << QStringList{confirm, open, imported} << QString() << 1
            << placedOn.arg(885001) << u"ABC 1234|1|-|-|-"_qs;
        // The order belongs to another company, so the importer window lists it and the check
        // shows it still has no manifest.
        QTest::newRow("5 Roadnet, an order of another company: nothing placed")
            << 5 << QStringList() << roadnetOther << QString() << QStringList{confirm, open, rejectedFile}
            << u"Importação Roadnet Inconsistências: 880030|ABC-1234|O pedido não é da empresa selecionada."_qs << 0
            << placedOn.arg(880030) << u"none|-|-|-|-"_qs;
    }
    // Drives the button's handler the way the console does. It then checks messages, dialogs,
    // service calls and the database, and finally opens the new return's details and undoes it so
    // the next row sees the same orders unplaced.
    void dispatch()
    {
        QFETCH(int, company);
        QFETCH(QStringList, setup);
        QFETCH(QByteArray, file);
        QFETCH(QString, routes);
        QFETCH(QStringList, shown);
        QFETCH(QString, window);
        QFETCH(int, added);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        // setup[0] runs before the form opens, so the form reads the changed parameters.
        if (!setup.isEmpty())
            m_db->sql(setup[0]);
        // The guard restores even when a QCOMPARE below fails and returns early, so one failing
        // row does not leave company 7 on layout 'T'.
        const auto restore = qScopeGuard([&] {
            if (setup.size() > 1)
                m_db->sql(setup[1]);
        });
        // The service exists only for rows with routes. Its destructor unsets the URL when the row
        // ends.
        std::optional<RouteService> service;
        if (!routes.isEmpty())
            service.emplace(routes);
        auto form = open(company);
        // The grid is filled before processing, so before counts the returns that already existed.
        form->B_LocalizarClick();
        auto *returns = child<frame::DataGrid>(form, "cxGridRota");
        const int before = returns->rows().rowCount();
        m_messages.confirmAnswers = {true};
        // Writes the row's bytes to a file named after the company, for example retorno5.txt, and
        // scripts its path as the file dialog's answer.
        if (!file.isEmpty())
            m_messages.fileAnswers = {m_db->file(QStringLiteral("retorno%1.txt").arg(company), file)};
        // Hidden for a planner without returns; its handler does nothing either.
        const QStringList modals = closeModals([&] {
            // runGuarded sends any exception to the error sink, so it lands in m_errors instead of
            // escaping the test.
            frame::runGuarded(form.get(), [&] { form->B_ProcessarRetornoClick(); });
        });
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QCOMPARE(m_messages.shown, shown);
        // The filter text is the one the handler passes to its dialog, and it is checked only for
        // rows that choose a file.
        QCOMPARE(m_messages.filters,
                 file.isEmpty() ? QStringList() : QStringList{u"Arquivos de Texto (*.txt)|*.TXT"_qs});
        if (service)
            QCOMPARE(service->requests().size(), 1);
        QCOMPARE(modals, window.isEmpty() ? QStringList() : QStringList{window});
        if (!check.isEmpty())
            QCOMPARE(m_db->scalar(check).toString(), expected);
        // The new return is listed (the last, by id); its details open on its manifests.
        QCOMPARE(returns->rows().rowCount(), before + added);
        if (added) {
            // The newest return is taken to be the grid's last row and the highest id in the
            // table, which the next QCOMPARE confirms.
            returns->setCurrentRow(returns->rows().rowCount() - 1);
            QCOMPARE(returns->rows().value(returns->currentRow(), u"ID_RETORNO_ROTEIRIZADOR"_qs).toString(),
                     m_db->scalar(u"select max(id_retorno_roteirizador) from nuvra_ven.retorno_roteirizador"_qs)
                         .toString());
            const QStringList details =
                closeModals([&] { child<QToolButton>(form, "btnDetalhesRota")->click(); });
            QCOMPARE(details, QStringList{u"nuvra::importing::TF_RoteirizadosDetalhes"_qs});
            // Undone again, so the next row starts afresh.
            m_messages.confirmAnswers = {true};
            child<QToolButton>(form, "btnExcluirRota")->click();
            QCOMPARE(m_messages.shown.constLast(), QStringLiteral("information: Processo desfazer rota concluído."));
        }
    }

    // The return's dialog opens where the company's last return came from,
    // else in its export folder; each company keeps its own.
    void fileDialogOpensInTheCompanysLastFolder()
    {
        // exports becomes the export folder of companies 1 and 5, and chosen holds the file picked
        // once.
        QTemporaryDir exports, chosen;
        // What earlier tests chose is forgotten.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      u"/NUVRA/roteirizacao.ini"_qs);
        // A temp table keeps the old folders so the guard can write them back and drop it, even if
        // a QCOMPARE fails.
        m_db->sql(u"create temp table pastas as select codigo_empresa, caminho_gravacao_arquivo_exp"
                  " from nuvra_ven.parametros where codigo_empresa in (1, 5);"
                  " update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = '"_qs + exports.path() +
                  u"' where codigo_empresa in (1, 5)"_qs);
        const auto restore = qScopeGuard([&] {
            m_db->sql(u"update nuvra_ven.parametros p set caminho_gravacao_arquivo_exp = a.caminho_gravacao_arquivo_exp"
                      " from pastas a where a.codigo_empresa = p.codigo_empresa; drop table pastas"_qs);
        });
        // Opens a form for the company, confirms and answers the file dialog (an empty answer
        // chooses nothing). It returns the folder the last file dialog was opened in.
        const auto process = [&](int company, const QString &answer) {
            auto form = open(company);
            m_messages.confirmAnswers = {true};
            m_messages.fileAnswers = {answer};
            closeModals([&] { frame::runGuarded(form.get(), [&] { form->B_ProcessarRetornoClick(); }); });
            return m_messages.folders.constLast();
        };
        // With no remembered folder, the dialog starts in the company's export folder.
        QCOMPARE(process(1, QString()), exports.path());
        QFile returned(QDir(chosen.path()).filePath(u"retorno.txt"_qs));
        QVERIFY(returned.open(QIODevice::WriteOnly));
        returned.write("x\r\n");
        returned.close();
        // Choosing a file in chosen makes that folder company 1's remembered one.
        process(1, returned.fileName());
        QCOMPARE(process(1, QString()), chosen.path());
        // Company 5 has remembered nothing, so it still opens in the export folder even after
        // company 1's choice.
        QCOMPARE(process(5, QString()), exports.path());
    }

    // Layout 2: the routes of the period come from the route service (a real
    // HTTP server here) and go to the Visilog importer; none is a warning.
    // The run is the company chosen on the console, whatever the session's.
    void visilog_data()
    {
        QTest::addColumn<int>("session");
        QTest::addColumn<int>("company"); // chosen on the console
        QTest::addColumn<QString>("result");  // what getRotasPer answers
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("added");       // returns listed afterwards
        QTest::addColumn<QString>("user");    // the credentials the routes were asked with
        // The return's company / per placed order: manifest's company, plate,
        // freight mode, order, record's company / the run's stored rows.
        QTest::addColumn<QString>("stored");
        // stored reads as return company 1 / one order: manifest company 1, plate ABC-1234,
        // freight mode 1, order 880003, record company 1 / "-" for no inconsistency rows.
        QTest::newRow("a route") << 1 << 1
                                 << QStringLiteral(R"(T|[{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"R1","ROT_KM":12,)"
                                                   R"("ROT_LISTPED":[{"PED_DOC":880003,"PED_ROTA_SEQ":1,"PED_ROTA":1}]}])")
                                 << "information: Arquivo importado com sucesso!" << 1 << QString()
                                 << "1 / 1|ABC-1234|1|880003|1 / -";
        // No routes: nothing is stored, and the command-line run must exit with 1.
        QTest::newRow("no routes") << 1 << 1 << "T;[]" << "warning: Não foi Encontrada rotas Ativas nesse Período!" << 0
                                   << QString() << QString();
        // Company 3's FRETE_PADRAO is empty, company 1's "1".
        QTest::newRow("the Visilog company chosen on another session company")
            << 1 << 3
            << QStringLiteral(R"(T|[{"ROT_PLACA":"ZZZ-0001","ROT_CODROTA":"R3",)"
                              R"("ROT_LISTPED":[{"PED_DOC":883001,"PED_ROTA_SEQ":1,"PED_ROTA":7}]}])")
            << "information: Arquivo importado com sucesso!" << 1 << "nuvra.visilog"
            << "3 / 3|ZZZ-0001||883001|3 / 3|Veículo não cadastrado.";
    }
    // Runs the route-service import twice: from the console, then through the command-line tool
    // against the same server. Both must put the return under the chosen company.
    void visilog()
    {
        QFETCH(int, session);
        QFETCH(int, company);
        QFETCH(QString, result);
        QFETCH(QString, said);
        QFETCH(int, added);
        QFETCH(QString, user);
        QFETCH(QString, stored);
        RouteService server(result);
        // Company 1 is switched to layout 2 only for its own rows. The guard writes 3 back on
        // every exit.
        if (company == 1)
            m_db->sql(QStringLiteral("update nuvra_ven.parametros set layout_exportacao_dados = 2 where codigo_empresa = 1"));
        const auto back = qScopeGuard([&] {
            m_db->sql(QStringLiteral("update nuvra_ven.parametros set layout_exportacao_dados = 3 where codigo_empresa = 1"));
        });
        auto form = open(session);
        // The combo's items carry the company code as a double. activated is emitted by hand
        // because setCurrentIndex alone does not emit it, and the form's company change is driven
        // by that signal.
        if (company != session) {
            auto *empresas = child<QComboBox>(form, "cmbEmpresa");
            empresas->setCurrentIndex(empresas->findData(double(company)));
            QVERIFY(empresas->currentIndex() >= 0);
            Q_EMIT empresas->activated(empresas->currentIndex());
        }
        form->B_LocalizarClick();
        auto *returns = child<frame::DataGrid>(form, "cxGridRota");
        const int before = returns->rows().rowCount();
        m_messages.confirmAnswers = {true};
        // Clicks the button rather than calling the handler, so the button's own connection is
        // used.
        closeModals([&] { child<QToolButton>(form, "B_ProcessarRetorno")->click(); });
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        // Contains rather than equal, since this test checks only the outcome message.
        QVERIFY2(m_messages.shown.contains(said), qPrintable(m_messages.shown.join(u'\n')));
        if (!user.isEmpty()) {
            const QList<test::FakeRequest> requests = server.requests();
            QCOMPARE(requests.size(), 1);
            QVERIFY2(requests[0].body.contains(user.toUtf8()), requests[0].body.constData());
        }
        QCOMPARE(returns->rows().rowCount(), before + added);
        if (added) {
            // The new return is the one listed last, under the console's company.
            const QString id = m_db->scalar(u"select max(id_retorno_roteirizador) from nuvra_ven.retorno_roteirizador"_qs)
                                   .toString();
            const int last = returns->rows().rowCount() - 1;
            // The grid holds the id as a number, so it is turned into an integer string (42.0
            // becomes "42") before comparing with the database text.
            QCOMPARE(QString::number(qint64(returns->rows().value(last, u"ID_RETORNO_ROTEIRIZADOR"_qs).toDouble())), id);
            QCOMPARE(returns->rows().value(last, u"CODIGO_EMPRESA"_qs).toInt(), company);
            // concat_ws joins the return's company, its placed orders and its inconsistency rows
            // with " / ". coalesce turns an empty inconsistency list into "-".
            QCOMPARE(m_db->scalar(
                             u"select concat_ws(' / ',"
                             " (select codigo_empresa from nuvra_ven.retorno_roteirizador where id_retorno_roteirizador = %1),"
                             " (select string_agg(concat_ws('|', r.codigo_empresa, r.placa_veiculo, r.codigo_modalidade_frete,"
                             " p.sequencial_pedido, rp.codigo_empresa), ',' order by p.sequencial_pedido)"
                             " from nuvra_ven.retorno_roteirizador_pedido rp"
                             " join nuvra_ven.pedido p on p.sequencial_pedido = rp.sequencial_pedido"
                             " join nuvra_ven.romaneio r on r.sequencial_romaneio = p.sequencial_romaneio"
                             " where rp.id_retorno_roteirizador = %1),"
                             " (select coalesce(string_agg(concat_ws('|', i.codigo_empresa, i.descricao_inconsistencia), ','"
                             " order by i.id_inconsistencia), '-') from nuvra_ven.retorno_roteirizador_inconsis i"
                             " where i.id_inconsistencia in (select numero from nuvra.clausula_in where chave = 1)))"_qs.arg(id))
                         .toString(),
                     stored);
            // The console's return is undone before the command-line run, so the tool finds the
            // same orders unplaced.
            returns->setCurrentRow(last);
            m_messages.confirmAnswers = {true};
            child<QToolButton>(form, "btnExcluirRota")->click();
        }

        // The command line does the same; the service answers from this
        // process, so the wait keeps its event loop turning.
        QProcess cli;
        // --yes answers the confirmation on the command line. The connection reuses the fixture's
        // database under the logistica user.
        cli.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"),
                  {QStringLiteral("import"), QStringLiteral("--company"), QString::number(company), QStringLiteral("--yes"),
                   QStringLiteral("--db"), m_db->db->conninfo() + QStringLiteral(" user=logistica")});
        // QTRY_ keeps the event loop turning while waiting, so the in-process server can answer
        // the child. A blocking waitForFinished would stall both until the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(cli.state() == QProcess::NotRunning, 60000);
        const QString out = QString::fromLocal8Bit(cli.readAllStandardOutput() + cli.readAllStandardError());
        // Exit code 0 means a return was stored, 1 means nothing was imported.
        QCOMPARE(cli.exitCode(), added ? 0 : 1);
        // For a failure, the message is matched without its kind prefix. "warning: Não foi
        // Encontrada..." is searched as "Não foi Encontrada...".
        QVERIFY2(out.contains(added ? QStringLiteral("Retorno: ") : said.mid(said.indexOf(u' ') + 1)), qPrintable(out));
        if (added) {
            // The id is the text after "Retorno: " up to the end of that line, and it is then
            // undone by the database function.
            const QString id = out.section(u"Retorno: "_qs, 1).section(u'\n', 0, 0);
            QCOMPARE(m_db->scalar(u"select codigo_empresa from nuvra_ven.retorno_roteirizador"
                                  " where id_retorno_roteirizador = %1"_qs.arg(id))
                         .toInt(),
                     company);
            m_db->sql(u"select pkg_romaneio.desfazer_roteirizados(%1)"_qs.arg(id));
        }
    }

    // Waiting for Visilog shows why, and Esc stops the call: the window
    // stays, nothing is imported, and the message says the call was stopped.
    void visilogWaitStoppedWithEsc()
    {
        // This server accepts the call but never answers, so only Esc or the 30-second timeout can
        // end the wait.
        test::FakeService silent;
        QVERIFY(silent.start());
        silent.setFallback([](const test::FakeRequest &) {
            test::FakeAnswer a;
            a.never = true;
            return a;
        });
        qputenv("NUVRA_VISILOG_URL", silent.url().toUtf8());
        // The timeout is far above the 10-second limit checked below, so a pass proves Esc ended
        // the call.
        qputenv("NUVRA_VISILOG_TIMEOUT_S", "30");
        const auto unset = qScopeGuard([] {
            qunsetenv("NUVRA_VISILOG_URL");
            qunsetenv("NUVRA_VISILOG_TIMEOUT_S");
        });
        m_db->sql(QStringLiteral("update nuvra_ven.parametros set layout_exportacao_dados = 2 where codigo_empresa = 1"));
        const auto back = qScopeGuard([&] {
            m_db->sql(QStringLiteral("update nuvra_ven.parametros set layout_exportacao_dados = 3 where codigo_empresa = 1"));
        });
        auto form = open(1);
        const int returns = m_db->scalar(u"select count(*) from nuvra_ven.retorno_roteirizador"_qs).toInt();
        QString label;
        bool cancelShown = false;
        // Runs inside the click's wait, 500 ms in, with the form as its context. It reads the
        // progress label and the cancel button while the call is pending, then presses Esc.
        QTimer::singleShot(500, form.get(), [&] {
            label = child<QLabel>(form, "cxLblProgressBar")->text();
            cancelShown = child<QWidget>(form, "btnCancelarProgresso")->isVisible();
            QTest::keyClick(form.get(), Qt::Key_Escape);
        });
        QElapsedTimer clock;
        clock.start();
        m_messages.confirmAnswers = {true};
        // Blocks until the call ends, so the label, cancelShown and the elapsed time are read
        // afterwards.
        child<QToolButton>(form, "B_ProcessarRetorno")->click();
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(label, QStringLiteral("Consultando as rotas do Visilog..."));
        QVERIFY(cancelShown);
        // The interruption reaches the error sink as exactly one error. It is cleared once
        // checked.
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(u"foi interrompida"_qs), qPrintable(m_errors[0]));
        m_errors.clear();
        QVERIFY(form->isVisible());
        // The return count taken before the click must be unchanged.
        QCOMPARE(m_db->scalar(u"select count(*) from nuvra_ven.retorno_roteirizador"_qs).toInt(), returns);
    }

    void stopsEarly_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("chooseFile");
        QTest::addColumn<QStringList>("shown");
        const QString question = u"confirm: Deseja Confirmar o Processo de Retorno?"_qs;
        QTest::newRow("No") << 5 << false << false << QStringList{question};
        QTest::newRow("file dialog cancelled") << 5 << true << false
                                               << QStringList{question, u"open: Arquivo de retorno"_qs};
        // company -1 opens the form on company 5 and then clears the combo, so the handler finds
        // no company chosen.
        QTest::newRow("no company") << -1 << true << false
                                    << QStringList{question, u"information: Atenção! Selecione a empresa que deseja fazer a importação."_qs};
    }
    void stopsEarly()
    {
        QFETCH(int, company);
        QFETCH(bool, confirm);
        QFETCH(QStringList, shown);
        // Non-negative companies are opened as given.
        auto form = open(company < 0 ? 5 : company);
        if (company < 0)
            child<QComboBox>(form, "cmbEmpresa")->setCurrentIndex(-1);
        m_messages.confirmAnswers = {confirm};
        // Called directly, without runGuarded, so an exception here would fail the test outright
        // rather than reach m_errors.
        form->B_ProcessarRetornoClick();
        QCOMPARE(m_messages.shown, shown);
        QVERIFY(m_errors.isEmpty());
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test, with the _data
// slots feeding their rows.
QTEST_MAIN(TestProcessaRetorno)
#include "tst_processaretorno.moc"
