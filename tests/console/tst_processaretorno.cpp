// "&Processar Retorno" as the console dispatches it: the confirmation, the
// company check, the file choice, the importer of the layout (PathFind
// plain or monitoring by the company's settings, Roadnet), its window only
// when orders were rejected, and the routed returns listed afterwards with
// their details.
#include "console/widgets/tf_integracaopedidosroteirizacao.h"
#include "frame/core/errors.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/handler.h"
#include "import/importfixture.h"
#include "import/widgets/importwindow.h"
#include "import/widgets/tf_roteirizadosdetalhes.h"
#include "children.h"
#include "fakeservice.h"
#include "scripted.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QScopeGuard>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace nuvra;
using console::TF_IntegracaoPedidosRoteirizacao;
using test::child;

class TestProcessaRetorno : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ImportDatabase> m_db;
    test::ScriptedMessages m_messages;
    QStringList m_errors;

    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> open(int company)
    {
        m_db->scalar(QStringLiteral("select pkg_nuvra.set_empresa(%1)").arg(company));
        auto form = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(nullptr, &m_messages);
        form->show();
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoRoteirizado"));
        return form;
    }

    // Closes whichever modal window comes up, noting its class.
    QStringList closeModals(const std::function<void()> &action)
    {
        QStringList seen;
        QTimer closer;
        closer.setInterval(50);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                seen << QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        closer.start();
        action();
        return seen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::ImportDatabase>(QStringLiteral("processaretorno"));
        frame::setErrorSink([this](QObject *, const std::exception &e) { m_errors << frame::errorText(e); });
    }
    void cleanupTestCase()
    {
        frame::resetErrorSink();
        m_db.reset();
    }
    void init()
    {
        m_errors.clear();
        m_messages.shown.clear();
        m_messages.confirmAnswers.clear();
        m_messages.fileAnswers.clear();
    }

    void dispatch_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("said");      // the importer's closing message
        QTest::addColumn<bool>("rejected");     // the importer's window came up
        const QByteArray roadnet = test::crlf({test::roadnetLine(u"ABC-1234"_qs, u"12.5"_qs, u"1"_qs,
                                                                 u"2026-12-14"_qs, u"885001"_qs, u"10"_qs)});
        const QByteArray pathfind = test::crlf({test::pathfindHeader(u"ABC1234"_qs, 1, u"10.5"_qs, u"0"_qs),
                                                test::pathfindStop(u"ABC1234"_qs, u"1"_qs, u"880001"_qs, u"880001"_qs,
                                                                   u"-23.5"_qs, u"-46.6"_qs)});
        const QByteArray rejected = test::crlf({test::roadnetLine(u"ABC-1234"_qs, u"1"_qs, u"1"_qs, u"2026-12-14"_qs,
                                                                  u"880030"_qs, u"10"_qs)});
        QTest::newRow("Roadnet, imported") << 5 << roadnet << "information: Arquivo importado com sucesso!" << false;
        QTest::newRow("Roadnet, an order rejected") << 5 << rejected << "" << true;
        QTest::newRow("PathFind, imported") << 1 << pathfind << "information: Arquivo importado com sucesso!" << false;
    }
    void dispatch()
    {
        QFETCH(int, company);
        QFETCH(QByteArray, file);
        QFETCH(QString, said);
        QFETCH(bool, rejected);
        auto form = open(company);
        form->B_LocalizarClick();
        auto *returns = child<frame::DataGrid>(form, "cxGridRota");
        const int before = returns->rows().rowCount();
        m_messages.confirmAnswers = {true};
        m_messages.fileAnswers = {m_db->file(QStringLiteral("retorno%1.txt").arg(company), file)};
        const QStringList modals = closeModals([&] { child<QToolButton>(form, "B_ProcessarRetorno")->click(); });
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QCOMPARE(m_messages.shown.value(0), QStringLiteral("confirm: Deseja Confirmar o Processo de Retorno?"));
        if (!said.isEmpty())
            QVERIFY2(m_messages.shown.contains(said), qPrintable(m_messages.shown.join(u'\n')));
        QCOMPARE(modals.filter(u"TF_Importacao"_qs).isEmpty(), !rejected);
        // The new return is listed (the last, by id); its details open on its manifests.
        QCOMPARE(returns->rows().rowCount(), before + (rejected ? 0 : 1));
        if (!rejected) {
            returns->setCurrentRow(returns->rows().rowCount() - 1);
            const QStringList details =
                closeModals([&] { child<QToolButton>(form, "btnDetalhesRota")->click(); });
            QCOMPARE(details, QStringList{u"nuvra::importing::TF_RoteirizadosDetalhes"_qs});
            // Undone again, so the next row starts afresh.
            m_messages.confirmAnswers = {true};
            child<QToolButton>(form, "btnExcluirRota")->click();
            QCOMPARE(m_messages.shown.constLast(), QStringLiteral("information: Processo desfazer rota concluído."));
        }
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
        QTest::newRow("a route") << 1 << 1
                                 << QStringLiteral(R"(T|[{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"R1","ROT_KM":12,)"
                                                   R"("ROT_LISTPED":[{"PED_DOC":880003,"PED_ROTA_SEQ":1,"PED_ROTA":1}]}])")
                                 << "information: Arquivo importado com sucesso!" << 1 << QString()
                                 << "1 / 1|ABC-1234|1|880003|1 / -";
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
    void visilog()
    {
        QFETCH(int, session);
        QFETCH(int, company);
        QFETCH(QString, result);
        QFETCH(QString, said);
        QFETCH(int, added);
        QFETCH(QString, user);
        QFETCH(QString, stored);
        test::FakeService server;
        QVERIFY(server.start());
        server.setFallback([result](const test::FakeRequest &) {
            test::FakeAnswer a;
            a.contentType = "text/xml; charset=utf-8";
            a.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                     "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><getRotasPerResponse "
                     "xmlns=\"http://tempuri.org/\"><getRotasPerResult>" +
                     result.toHtmlEscaped().toUtf8() + "</getRotasPerResult></getRotasPerResponse></soap:Body></soap:Envelope>";
            return a;
        });
        qputenv("NUVRA_VISILOG_URL", server.url().toUtf8());
        qputenv("NUVRA_VISILOG_NAMESPACE", "http://tempuri.org/");
        const auto unset = qScopeGuard([] { qunsetenv("NUVRA_VISILOG_URL"); });
        if (company == 1)
            m_db->sql(QStringLiteral("update nuvra_ven.parametros set layout_exportacao_dados = 2 where codigo_empresa = 1"));
        const auto back = qScopeGuard([&] {
            m_db->sql(QStringLiteral("update nuvra_ven.parametros set layout_exportacao_dados = 3 where codigo_empresa = 1"));
        });
        auto form = open(session);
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
        closeModals([&] { child<QToolButton>(form, "B_ProcessarRetorno")->click(); });
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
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
            QCOMPARE(QString::number(qint64(returns->rows().value(last, u"ID_RETORNO_ROTEIRIZADOR"_qs).toDouble())), id);
            QCOMPARE(returns->rows().value(last, u"CODIGO_EMPRESA"_qs).toInt(), company);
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
            returns->setCurrentRow(last);
            m_messages.confirmAnswers = {true};
            child<QToolButton>(form, "btnExcluirRota")->click();
        }

        // The command line does the same; the service answers from this
        // process, so the wait keeps its event loop turning.
        QProcess cli;
        cli.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"),
                  {QStringLiteral("import"), QStringLiteral("--company"), QString::number(company), QStringLiteral("--yes"),
                   QStringLiteral("--db"), m_db->db->conninfo() + QStringLiteral(" user=logistica")});
        QTRY_VERIFY_WITH_TIMEOUT(cli.state() == QProcess::NotRunning, 60000);
        const QString out = QString::fromLocal8Bit(cli.readAllStandardOutput() + cli.readAllStandardError());
        QCOMPARE(cli.exitCode(), added ? 0 : 1);
        QVERIFY2(out.contains(added ? QStringLiteral("Retorno: ") : said.mid(said.indexOf(u' ') + 1)), qPrintable(out));
        if (added) {
            const QString id = out.section(u"Retorno: "_qs, 1).section(u'\n', 0, 0);
            QCOMPARE(m_db->scalar(u"select codigo_empresa from nuvra_ven.retorno_roteirizador"
                                  " where id_retorno_roteirizador = %1"_qs.arg(id))
                         .toInt(),
                     company);
            m_db->sql(u"select pkg_romaneio.desfazer_roteirizados(%1)"_qs.arg(id));
        }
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
        QTest::newRow("no company") << -1 << true << false
                                    << QStringList{question, u"information: Atenção! Selecione a empresa que deseja fazer a importação."_qs};
        QTest::newRow("generic planner: nothing") << 2 << true << false << QStringList{question};
    }
    void stopsEarly()
    {
        QFETCH(int, company);
        QFETCH(bool, confirm);
        QFETCH(QStringList, shown);
        auto form = open(company < 0 ? 5 : company);
        if (company < 0)
            child<QComboBox>(form, "cmbEmpresa")->setCurrentIndex(-1);
        m_messages.confirmAnswers = {confirm};
        form->B_ProcessarRetornoClick();
        QCOMPARE(m_messages.shown, shown);
        QVERIFY(m_errors.isEmpty());
    }
};

QTEST_MAIN(TestProcessaRetorno)
#include "tst_processaretorno.moc"
