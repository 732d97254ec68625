/*
 * Drives the order-routing console form against a per-test database and the test::RavexService
 * started in initTestCase. It checks that each of the three actions (the send button, the vehicle
 * load and the return processing) shows the integration window as the one modal, that its log
 * reports each item, and that no such window stays under the form afterwards. The fixture points
 * API row 1 at the service once and routes framework errors into m_errors. Before each test it
 * clears messages, service state and the API-sent integration rows. Every button press goes
 * through closeModals, whose zero-interval timer reads and closes each modal while the press is
 * still running.
 */
#include "console/widgets/tf_integracaopedidosroteirizacao.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/handler.h"
#include "import/widgets/tf_roteirizadosdetalhes.h"
#include "planners/ravex/widgets/tf_integracaomonitoramentoviagens.h"
#include "children.h"
#include "ravexservice.h"
#include "scripted.h"
#include "testdb.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace nuvra;
using console::TF_IntegracaoPedidosRoteirizacao;
using planners::ravex::TF_IntegracaoMonitoramentoViagens;
using test::child;

namespace {

// What the integration window showed when it became modal.
struct Seen {
    // Compared whole in the tests, so an extra or missing dialog fails the check as surely as a
    // wrong one.
    QStringList modals;     // class names, in order
    // Filled only from a TF_IntegracaoMonitoramentoViagens; it stays empty when none showed, and a
    // later one overwrites an earlier one.
    QString log;            // the integration window's text
    // True only when pnlRomaneio and pnlOperacoes were both invisible at the moment of reading;
    // stays false when no integration window was seen.
    bool panelsHidden = false;
};

} // namespace

// The console of a Ravex company (layout 4) against the stand-in service:
// "Enviar" and "Processar Retorno" run in the integration window, shown while
// the flow runs and modally afterwards, released however it ends.
class TestConsoleRavex : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    // Attached to the test database's session; every query in these tests runs on it.
    std::unique_ptr<db::Connection> m_conn;
    // Started once; its url() is written into API row 1 so the form's requests reach it. init()
    // clears its recorded state and rotas before each test.
    test::RavexService m_ravex;
    // Passed to every form. It records each shown text with its kind in front (for example
    // "confirm: ...") and answers confirms from confirmAnswers.
    test::ScriptedMessages m_messages;
    // Filled by the error sink set in initTestCase. Every test expects it empty, except
    // releasedAfterAnError, which expects exactly one entry.
    QStringList m_errors;

    QVariant scalar(const QString &text) { return db::Query::scalar(*m_conn, text); }

    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> open(int company)
    {
        // The company is set on the session before the form is built: with 4 the form comes up
        // with "Enviar", with 1 with "&Gerar", as captionFollowsTheCompany checks.
        db::Query(*m_conn, QStringLiteral("select pkg_nuvra.set_empresa(%1)").arg(company)).exec();
        // No parent, so the unique_ptr owns the form and deletes it when the test returns.
        auto form = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(nullptr, &m_messages);
        form->show();
        return form;
    }

    // Runs the action; every modal window that shows is read and closed.
    Seen closeModals(const std::function<void()> &action)
    {
        Seen seen;
        // The timer lives in this frame and stops polling when closeModals returns; the lambda
        // holds seen by reference only for that time.
        QTimer closer;
        // Interval 0 fires on each pass of whatever event loop is running, including a modal
        // window's own loop, so the check runs while action() has not yet returned.
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            // No modal up yet: wait for the next pass.
            if (!w)
                return;
            seen.modals << QString::fromLatin1(w->metaObject()->className());
            // Only the integration window gives log and panel state; any other modal is just named
            // and closed.
            if (auto *window = qobject_cast<TF_IntegracaoMonitoramentoViagens *>(w)) {
                seen.log = window->memoRetorno->toPlainText();
                seen.panelsHidden = !window->pnlRomaneio->isVisible() && !window->pnlOperacoes->isVisible();
            }
            // Closing ends the modal's loop so that action() can go on.
            w->close();
        });
        closer.start();
        // Runs on this thread; the timer sees a modal only while that modal spins an event loop.
        action();
        return seen;
    }

    // findChildren searches at any depth, so 0 means no integration window is left anywhere under
    // the form after a run.
    static int integrationWindows(const QObject *form)
    {
        return int(form->findChildren<TF_IntegracaoMonitoramentoViagens *>().size());
    }

    // Integration state of one order. An order with no row gives an invalid QVariant and so an
    // empty string; after a send the tests expect "E".
    QString integracao(double pedido)
    {
        return db::Query::scalar(*m_conn,
                                 QStringLiteral("select situacao_integracao from nuvra_ven.pedido_integracao"
                                                " where sequencial_pedido = :p"),
                                 {{QStringLiteral("p"), pedido}})
            .toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("consoleravex"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        // Errors the framework catches are kept as text instead of being shown, so a test can read
        // them from m_errors.
        frame::setErrorSink([this](QObject *, const std::exception &e) { m_errors << frame::errorText(e); });
        // If the service cannot start, the whole case stops here.
        QVERIFY(m_ravex.start());
        // API row 1 gets the service's URL, so sends and returns from the form go to it.
        db::Query q(*m_conn, QStringLiteral("update nuvra_mat.integracao_api set url = :u where id_integracao_api = 1"));
        q.bind(QStringLiteral("u"), m_ravex.url()).exec();
    }
    void cleanupTestCase()
    {
        // The sink is removed first because its lambda captures this. The connection is then
        // dropped before the database it is attached to.
        frame::resetErrorSink();
        m_conn.reset();
        m_db.reset();
    }
    void init()
    {
        m_errors.clear();
        m_messages.shown.clear();
        m_messages.confirmAnswers.clear();
        m_ravex.clear();
        m_ravex.rotas.clear();
        // The orders a test sent are pending again for the next.
        m_conn->execute(QStringLiteral("delete from nuvra_ven.pedido_integracao where nome_arquivo = 'API'"));
    }

    // The ticked orders one after another, each with its lines, and a line
    // of what was integrated; without a tick, the current order alone.
    void enviarSendsTickedOrders()
    {
        auto form = open(4);
        // Fills the pending grid; the order keys are read only after this.
        form->B_LocalizarClick();
        auto *pendentes = child<frame::DataGrid>(form, "cxGridPendentes");
        // Three pending orders are needed: two to tick, and a third for the send without a tick.
        QVERIFY(pendentes->rows().rowCount() >= 3);
        const auto order = [&](int row) { return pendentes->rows().value(row, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble(); };
        // Keys are kept as values because the send reloads the grid and rows move.
        const double first = order(0), second = order(1), third = order(2);
        pendentes->toggleTick(0);
        pendentes->toggleTick(1);
        // Rows 0 and 1 are ticked; the one modal seen must be the integration window.
        const Seen seen = closeModals([&] { child<QToolButton>(form, "B_Gerar")->click(); });
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QCOMPARE(seen.modals, QStringList{"nuvra::planners::ravex::TF_IntegracaoMonitoramentoViagens"});
        QVERIFY(seen.panelsHidden);
        // One success line per ticked order, so exactly 2.
        QCOMPARE(seen.log.count(QStringLiteral("Pedido integrado com sucesso...")), 2);
        QVERIFY2(seen.log.contains(QStringLiteral("Pedido %1\n").arg(qint64(first))) &&
                     seen.log.contains(QStringLiteral("Pedido %1\n").arg(qint64(second))),
                 qPrintable(seen.log));
        // The summary "2 de 2" is the last line of the log.
        QVERIFY2(seen.log.trimmed().endsWith(QStringLiteral("Pedidos integrados: 2 de 2.")), qPrintable(seen.log));
        QCOMPARE(integracao(first), QStringLiteral("E"));
        QCOMPARE(integracao(second), QStringLiteral("E"));
        // Even after a successful run the window is no longer under the form.
        QCOMPARE(integrationWindows(form.get()), 0); // released
        QCOMPARE(m_ravex.problems(), QStringList());
        // The lists were read again: the two orders left the pending list.
        QVERIFY(!pendentes->rows().rowCount() || order(0) != first);

        // No tick: the current order, and no summary.
        int row = -1;
        // The third order is looked up by key, since the reload changed row positions.
        for (int r = 0; r < pendentes->rows().rowCount() && row < 0; ++r)
            if (order(r) == third)
                row = r;
        QVERIFY(row >= 0);
        // After the reload nothing is ticked, so the current row alone decides what is sent.
        pendentes->setCurrentRow(row);
        const Seen one = closeModals([&] { child<QToolButton>(form, "B_Gerar")->click(); });
        QCOMPARE(one.log.count(QStringLiteral("Pedido integrado com sucesso...")), 1);
        // A single order gives no "Pedidos integrados" summary line.
        QVERIFY(!one.log.contains(QStringLiteral("Pedidos integrados")));
        QCOMPARE(integracao(third), QStringLiteral("E"));
    }

    // The vehicle load asks first; on Yes each ticked vehicle goes to Ravex
    // and the list is read again (ticks gone, the Ravex ids shown).
    void vehicleLoadAsksThenSendsEach()
    {
        auto form = open(4);
        child<QTabWidget>(form, "pgPrincipal")->setCurrentWidget(child<QWidget>(form, "tbCargaInicial"));
        child<QTabWidget>(form, "pgCargaInicial")->setCurrentWidget(child<QWidget>(form, "tbVeiculos"));
        auto *grid = child<frame::DataGrid>(form, "cxGridVeiculos");
        // Two vehicles Ravex does not know yet: each one sent.
        QList<int> unknown;
        // Takes at most two rows whose ID_INTEGRACAO_RAVEX is empty, in grid order.
        for (int r = 0; r < grid->rows().rowCount() && unknown.size() < 2; ++r)
            if (grid->rows().value(r, QStringLiteral("ID_INTEGRACAO_RAVEX")).toString().isEmpty())
                unknown << r;
        QCOMPARE(unknown.size(), 2);
        // Ticks exactly those two rows.
        grid->model()->setTicks(unknown, 1);
        const QString question = QStringLiteral("confirm: Deseja gerar a carga inicial dos veículos selecionados?");

        // The first press is answered No: the question is shown, and then no window, no request
        // and the ticks unchanged.
        m_messages.confirmAnswers = {false};
        const Seen refused = closeModals([&] { child<QToolButton>(form, "btnCargaVeiculos")->click(); });
        QCOMPARE(m_messages.shown, QStringList{question});
        QVERIFY(refused.modals.isEmpty());
        QCOMPARE(m_ravex.requestsOf(QStringLiteral("veiculos")).size(), 0);
        QCOMPARE(grid->tickedRows().size(), 2);

        m_messages.shown.clear();
        // The second press is answered Yes. One success line and one service request per ticked
        // vehicle, and the reload clears the ticks.
        m_messages.confirmAnswers = {true};
        const Seen seen = closeModals([&] { child<QToolButton>(form, "btnCargaVeiculos")->click(); });
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QCOMPARE(m_messages.shown.value(0), question);
        QCOMPARE(seen.modals, QStringList{"nuvra::planners::ravex::TF_IntegracaoMonitoramentoViagens"});
        QVERIFY(seen.panelsHidden);
        QCOMPARE(seen.log.count(QStringLiteral("Veículo enviado com sucesso...")), 2);
        QCOMPARE(m_ravex.requestsOf(QStringLiteral("veiculos")).size(), 2);
        QVERIFY(grid->tickedRows().isEmpty());
        QCOMPARE(integrationWindows(form.get()), 0);

        // Nothing ticked: asked, then refused, nothing sent.
        m_ravex.clear();
        m_messages.shown.clear();
        m_messages.confirmAnswers = {true};
        const Seen none = closeModals([&] { child<QToolButton>(form, "btnCargaVeiculos")->click(); });
        QVERIFY(none.modals.isEmpty());
        QCOMPARE(m_messages.shown.value(0), question);
        // With nothing ticked the question still comes first, and the refusal is the second
        // message.
        QVERIFY(m_messages.shown.value(1).contains(QStringLiteral("É necessário selecionar ao menos um veículo")));
        QCOMPARE(m_ravex.requestsOf(QStringLiteral("veiculos")).size(), 0);
    }

    // A company chosen later: the caption follows it, and "Enviar" hands
    // over to Ravex; back to a file planner, "&Gerar" again.
    void captionFollowsTheCompany()
    {
        auto form = open(1);
        QCOMPARE(child<QToolButton>(form, "B_Gerar")->text(), QStringLiteral("&Gerar"));
        // Both calls together act as the user's pick: first the value, then the close-up handler
        // that applies it to the caption.
        form->setCodigoEmpresa(4);
        form->cmbEmpresaCloseUp();
        QCOMPARE(child<QToolButton>(form, "B_Gerar")->text(), QStringLiteral("Enviar"));
        child<frame::DataGrid>(form, "cxGridPendentes")->setCurrentRow(0);
        const Seen seen = closeModals([&] { child<QToolButton>(form, "B_Gerar")->click(); });
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QCOMPARE(seen.modals, QStringList{"nuvra::planners::ravex::TF_IntegracaoMonitoramentoViagens"});
        QVERIFY2(seen.log.contains(QStringLiteral("Pedido integrado com sucesso...")), qPrintable(seen.log));
        // Going back to company 1 brings back "&Gerar".
        form->setCodigoEmpresa(1);
        form->cmbEmpresaCloseUp();
        QCOMPARE(child<QToolButton>(form, "B_Gerar")->text(), QStringLiteral("&Gerar"));
    }

    // "Processar Retorno": the routes in the window, then the whole console
    // read again; the return's details show the Ravex ids on both levels.
    void processarRetorno()
    {
        // Takes the lowest open order of company 4 that is on no romaneio and not in situation C
        // or R, so the route can take it.
        const double pedido = scalar(QStringLiteral(
            "select min(sequencial_pedido) from nuvra_ven.pedido where codigo_empresa = 4 and sequencial_romaneio is null"
            " and situacao not in ('C', 'R')")).toDouble();
        // Takes the plate of the active vehicle with the lowest code, carried by the route.
        const QString placa = scalar(QStringLiteral(
            "select numero_placa from nuvra_fro.equipamento where ativo_inativo = 'A' order by codigo_equipamento limit 1"))
                                  .toString();
        // The one route the service returns, RVX-C1, holding that order.
        m_ravex.rotas = {test::RavexService::Rota{QStringLiteral("RVX-C1"), 4200, placa, {{pedido, 1}}}};
        // The order gets RVX-PED-C1 so that the details' second level has an id to show.
        db::Query(*m_conn, QStringLiteral("update nuvra_ven.pedido set id_integracao_ravex = 'RVX-PED-C1'"
                                          " where sequencial_pedido = %1").arg(qint64(pedido)))
            .exec();
        auto form = open(4);
        // Switches to the routed-orders tab before searching, so that cxGridRota is loaded.
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoRoteirizado"));
        form->B_LocalizarClick();
        auto *returns = child<frame::DataGrid>(form, "cxGridRota");
        const int before = returns->rows().rowCount();
        // One Yes for the confirm question.
        m_messages.confirmAnswers = {true};
        const Seen seen = closeModals([&] { child<QToolButton>(form, "B_ProcessarRetorno")->click(); });
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QCOMPARE(m_messages.shown, QStringList{"confirm: Deseja Confirmar o Processo de Retorno?"});
        QCOMPARE(seen.modals, QStringList{"nuvra::planners::ravex::TF_IntegracaoMonitoramentoViagens"});
        QVERIFY(seen.panelsHidden);
        QVERIFY2(seen.log.contains(QStringLiteral("Roteirização id: RVX-C1 concluída...")), qPrintable(seen.log));
        QCOMPARE(integrationWindows(form.get()), 0);
        // The one route adds exactly one return row after the reload.
        QCOMPARE(returns->rows().rowCount(), before + 1);

        returns->setCurrentRow(returns->rows().rowCount() - 1);
        // The details form already exists under the console before its button is pressed.
        auto *details = form->findChild<importing::TF_RoteirizadosDetalhes *>();
        QVERIFY(details);
        QStringList seenIds;
        // Queued before the click, it runs inside the details window's loop: it reads the caption
        // and row 0 of both levels, then closes the window so the click returns.
        QTimer::singleShot(0, details, [&] {
            const frame::DataGrid *grid = details->cxGridDetalhes;
            for (const frame::GridColumn &c : grid->columns())
                if (c.visible && c.caption == u"ID Ravex")
                    seenIds << c.caption;
            seenIds << grid->rows().value(0, QStringLiteral("ID_INTEGRACAO_RAVEX")).toString()
                    << grid->model()->detailRows().value(0, QStringLiteral("ID_INTEGRACAO_RAVEX")).toString();
            details->close();
        });
        child<QToolButton>(form, "btnDetalhesRota")->click();
        // Order matters: the visible column caption, then the master-level id, then the
        // detail-level id.
        QCOMPARE(seenIds, (QStringList{"ID Ravex", "RVX-C1", "RVX-PED-C1"}));
    }

    // An error before the flow (the parameters row unreadable) reaches the
    // console's error window; the integration window goes all the same.
    void releasedAfterAnError()
    {
        auto form = open(4);
        form->B_LocalizarClick();
        child<frame::DataGrid>(form, "cxGridPendentes")->setCurrentRow(0);
        // Renaming the column makes the read of the parameters row fail before any request is
        // made.
        m_conn->execute(QStringLiteral("alter table nuvra_ven.parametros rename column id_embarcador_ravex to embarcador"));
        // Renames the column back on every exit, including an early return from a failed check.
        const auto back = qScopeGuard([this] {
            m_conn->execute(QStringLiteral("alter table nuvra_ven.parametros rename column embarcador to id_embarcador_ravex"));
        });
        const Seen seen = closeModals([&] { child<QToolButton>(form, "B_Gerar")->click(); });
        // The error comes before the integration window would show, so no modal is seen.
        QCOMPARE(seen.modals, QStringList());
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(QStringLiteral("id_embarcador_ravex")), qPrintable(m_errors[0]));
        QCOMPARE(integrationWindows(form.get()), 0);
        // Not a single HTTP request reached the service.
        QCOMPARE(m_ravex.http.requestCount(), 0);
    }
};

// Creates the QApplication that the widgets and the timers need, then runs each private slot.
QTEST_MAIN(TestConsoleRavex)
#include "tst_consoleravex.moc"
