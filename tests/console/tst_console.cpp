/*
 * Drives the order-integration console window end to end against a test PostgreSQL database, one
 * Qt Test slot per behaviour. Each slot sets the session company, builds the form, and acts on its
 * tabs, grids, buttons and keys as a user would. It then checks the rows shown, the messages
 * raised, the files written and the rows stored. All slots share one named database connection
 * built in initTestCase, a scripted message object that every form reports to and that answers its
 * questions from queued replies, and an error list filled by the frame's error sink; init empties
 * the log and the list before each slot. Slots that change parameters, orders or tables put them
 * back themselves, by statement or scope guard, because later slots read the same database.
 */
#include "console/widgets/tf_integracaopedidosroteirizacao.h"
#include "registry/widgets/tf_consultaclientesefazmultiselecao.h"
#include "console/core/orderlists.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/displayformat.h"
#include "frame/core/errors.h"
#include "frame/core/language.h"
#include "frame/core/rowset.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/datefield.h"
#include "frame/widgets/handler.h"
#include "children.h"
#include "scripted.h"
#include "testdb.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QUrl>
#include <QScopeGuard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <libpq-fe.h>
#include <QToolTip>
#include <QTreeView>

using namespace nuvra;
using console::TF_IntegracaoPedidosRoteirizacao;
using test::child;

namespace {

// An order of company 1 that passes every listing rule, with one item per
// call of addItem; copied from a listed order so its client is complete.
const char *const newOrder = R"(
insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente, codigo_representante,
                              codigo_categoria_pedido, situacao, fechado, situacao_sintegra, data_emissao,
                              data_faturamento, data_entrega, observacao)
select %1, 1, %1, p.codigo_cliente, p.codigo_representante, p.codigo_categoria_pedido, par.roteirizar_pedidos, 1, 'N',
       current_date, current_date, current_date, 'pedido de teste'
  from nuvra_ven.pedido p
  join nuvra_ven.parametros par on par.codigo_empresa = 1
 where p.sequencial_pedido = %2)";

// The text of a PDF as pdftotext gives it (mode "-raw", "-layout", "-bbox").
QString pdfText(const QString &file, const QString &mode)
{
    // Runs pdftotext from the path with the given mode and "-" as output name, so the text arrives
    // on standard output rather than in a file. If the program cannot start or outlasts
    // waitForFinished's default wait, the output read is empty and the callers' contains checks
    // fail.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {mode, file, QStringLiteral("-")});
    pdftotext.waitForFinished();
    // Decoded as UTF-8 so accented captions such as "Período" compare equal to the QString
    // literals in the checks.
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Receives what the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Keeps the callback that each opened URL is handed to; the catcher does nothing else.
    explicit UrlCatcher(std::function<void(const QUrl &)> f) : m_f(std::move(f)) {}
public Q_SLOTS:
    // QDesktopServices::setUrlHandler invokes this by its method name "open" with a QUrl argument,
    // so the slot's name and signature must match the string passed in routedReturns.
    void open(const QUrl &url) { m_f(url); }

private:
    // Set once in the constructor and called by open without a check, so it must hold a callable.
    std::function<void(const QUrl &)> m_f;
};

} // namespace

// Test fixture whose private slots are the test cases, run by QTEST_MAIN in declaration order with
// init before each; the private helpers above the slots build forms, read grids and set parameters
// for them.
class TestConsole : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    // Every statement the slots run through sql and scalar goes through this connection, including
    // the set_empresa call that open makes before a form is built; it is released in
    // cleanupTestCase before the database object.
    std::unique_ptr<db::Connection> m_conn;
    // Handed to every form at construction. Slots queue confirmAnswers and fileAnswers before a
    // click and read shown, whose entries join the kind of message and its text as "kind: text",
    // for example "confirm: ..." followed by "information: ...".
    test::ScriptedMessages m_messages;
    // Filled by the sink set in initTestCase with the text of each exception the frame reports;
    // slots check that it is empty, or that exactly one expected failure arrived.
    QStringList m_errors;
    // Incremented before use, so the first order a slot inserts gets key 900001 and the next
    // 900002; kept across slots so each data row of totals gets its own order.
    int m_nextOrder = 900000;
    // Same scheme for order items: the first item inserted takes 9000001, the next 9000002.
    int m_nextItem = 9000000;

    // Runs a statement for its effect only, discarding any result rows.
    void sql(const QString &text) { db::Query(*m_conn, text).exec(); }
    // Returns the first value of the statement's first row; used for counts, dates and aggregated
    // strings.
    QVariant scalar(const QString &text) { return db::Query::scalar(*m_conn, text); }

    // Sets the session company before constructing the form, because the form picks its company
    // when it is built, as opensOnTheSessionCompany checks through codigoEmpresa. The form has no
    // parent and is owned by the returned pointer, so it goes away when the slot's variable leaves
    // scope.
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> open(int company)
    {
        sql(QStringLiteral("select pkg_nuvra.set_empresa(%1)").arg(company));
        auto form = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(nullptr, &m_messages);
        // Shown before any check, since isVisible on a child widget stays false while its window
        // is hidden, which would make every tab and button test read false.
        form->show();
        return form;
    }

    // Shown and active, as a user at the keyboard has it.
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> openActive(int company)
    {
        // Keyboard-driven slots need an active window so key clicks reach the focus widget; a
        // failed wait only warns, leaving the slot's own checks to decide.
        auto form = open(company);
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the console did not become active");
        return form;
    }

    // Maps each shown row, in the grid's visible order, to its order key as a double. Because the
    // result follows shownRows, a position found in it can be turned back into a source row with
    // shownRows at the same position, which several slots do.
    QList<double> listed(frame::DataGrid *grid)
    {
        QList<double> out;
        for (int r : grid->shownRows())
            out << grid->rows().value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
        return out;
    }

    // Whether a toolbar button is what the screen shows: the toolbar lays
    // out (and so hides) its widgets when it next paints.
    static bool onScreen(const std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> &form, const char *name)
    {
        // A toolbar button pushed out of the layout can still report itself visible, so width is
        // checked too.
        QToolButton *button = child<QToolButton>(form, name);
        // Processes pending events so the toolbar's next layout has run before visibility and
        // width are read.
        QCoreApplication::processEvents();
        return button->isVisible() && button->width() > 0;
    }

    // The company's export folder for one test, set back when it ends.
    auto exportFolder(int company, const QString &folder)
    {
        // Writes the company's export folder parameter with bound values, so a path with quotes or
        // spaces needs no escaping.
        const auto set = [this, company](const QString &path) {
            db::Query q(*m_conn, QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = :PASTA"
                                                " where codigo_empresa = :EMPRESA"));
            q.bind(QStringLiteral("PASTA"), path).bind(QStringLiteral("EMPRESA"), company).exec();
        };
        set(folder);
        // The guard writes back the fixed folder "/tmp/nuvra/exporta", not the value there before.
        // The caller must keep it in a named variable: a discarded guard would be destroyed at
        // once and undo the folder before the form reads it.
        return qScopeGuard([set] { set(QStringLiteral("/tmp/nuvra/exporta")); });
    }

    // The rows of orders whose category asks for no registry check.
    static QList<int> rowsWithoutCheck(const frame::DataGrid &grid)
    {
        // Scans every row of the row set, hidden or not, and returns the source indexes whose
        // CONSULTA_SEFAZ is 0; slots tick these so a run does not open the registry-check window
        // and wait on it.
        QList<int> out;
        for (int r = 0; r < grid.rows().rowCount(); ++r)
            if (grid.rows().value(r, QStringLiteral("CONSULTA_SEFAZ")).toInt() == 0)
                out << r;
        return out;
    }

    // Opens a throwaway form for company 1, searches the pending list over its default period and
    // returns the key of the row set's first row; the form is destroyed on return, so each caller
    // opens its own, and slots that change that order set it back.
    int anyListedOrder()
    {
        auto form = open(1);
        form->B_LocalizarClick();
        return child<frame::DataGrid>(form, "cxGridPendentes")->rows().value(0, QStringLiteral("SEQUENCIAL_PEDIDO")).toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Creates the test database named "console" and attaches one of its sessions to the
        // connection named "Data_Base".
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("console"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        // The sink captures this, so cleanupTestCase resets it before the fixture's members go
        // away.
        frame::setErrorSink([this](QObject *, const std::exception &e) { m_errors << frame::errorText(e); });
        // Four products whose weights and units the totals data rely on: 990001 is a 10 kg sack,
        // 990002 has net weight 0 and no weight unit, 990003 weighs 2.5 with an empty weight unit,
        // and 990004 weighs 2.5 with weight unit KG.
        sql(QStringLiteral("insert into nuvra_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido,"
                           " codigo_unidade_medida, codigo_unidade_peso) values"
                           " (990001, 'T-KG10', 'Saco 10 kg', 10, 'SC', 'KG'),"
                           " (990002, 'T-ZERO', 'Peso zero', 0, 'SC', null),"
                           " (990003, 'T-UN', 'Unidade', 2.5, 'UN', ''),"
                           " (990004, 'T-KG', 'Quilo', 2.5, 'UN', 'KG')"));
    }
    void cleanupTestCase()
    {
        // The sink is reset first, then the connection is dropped before the database it is
        // attached to.
        frame::resetErrorSink();
        m_conn.reset();
        m_db.reset();
    }
    void init()
    {
        // Each slot starts with an empty error list and message log, so exact comparisons of shown
        // see only its own messages; queued answers are not cleared here.
        m_errors.clear();
        m_messages.shown.clear();
    }

    void opensOnTheSessionCompany()
    {
        auto form = open(1);
        QCOMPARE(form->windowTitle(), QStringLiteral("Integração Pedidos Pathfind"));
        QVERIFY(form->windowState() & Qt::WindowMaximized);
        QCOMPARE(form->codigoEmpresa().toInt(), 1);
        // Company entries are padded: a leading space and a two-digit code, so company 1 reads "
        // 01 - " followed by its name.
        QVERIFY(child<QComboBox>(form, "cmbEmpresa")->currentText().startsWith(QStringLiteral(" 01 - ")));
        // Only permitted companies, ordered by the shown text.
        QStringList texts;
        for (int i = 0; i < child<QComboBox>(form, "cmbEmpresa")->count(); ++i)
            texts << child<QComboBox>(form, "cmbEmpresa")->itemText(i);
        QStringList sorted = texts;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(texts, sorted);
        // Company 8 is not among the user's companies; item data is stored as a double, so the
        // lookup uses 8.0.
        QVERIFY(child<QComboBox>(form, "cmbEmpresa")->findData(8.0) < 0);
        // Today comes from the database, not the client clock, so the expected period matches the
        // current_date the list statements use.
        const QDate today = scalar(QStringLiteral("select current_date")).toDate();
        // The search period defaults to the last 30 days up to today, while the load page's start
        // date goes back 360 days.
        QCOMPARE(form->dataInicial(), today.addDays(-30));
        QCOMPARE(form->dataFinal(), today);
        QCOMPARE(child<frame::DateField>(form, "cxDtInicialCargaDados")->date(), today.addDays(-360));
        // The progress panel stays hidden while no statement runs.
        QVERIFY(!child<QWidget>(form, "pnlProgressBar")->isVisible());
        QVERIFY(m_errors.isEmpty());
    }

    // Each row gives a company, its expected caption, whether the returns button and routed tab
    // show, and whether the load tab shows; company 6 and company 8, which is not in the user's
    // list, both get the fallback caption.
    void layoutRules_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("returns");
        QTest::addColumn<bool>("loads");
        QTest::newRow("generic") << 2 << "Integração Pedidos Roteirizador" << false << false;
        QTest::newRow("visilog") << 3 << "Integração Pedidos - Visilog" << true << false;
        QTest::newRow("pathfind") << 1 << "Integração Pedidos Pathfind" << true << true;
        QTest::newRow("ravex") << 4 << "Integração Pedidos Ravex 2.0" << true << true;
        QTest::newRow("roadnet") << 5 << "Integração Pedidos Roadnet" << true << true;
        QTest::newRow("unknown") << 6 << "Integração Roteirização" << false << false;
        QTest::newRow("no company (not in the user's list)") << 8 << "Integração Roteirização" << false << false;
    }
    void layoutRules()
    {
        QFETCH(int, company);
        QFETCH(QString, caption);
        QFETCH(bool, returns);
        QFETCH(bool, loads);
        auto form = open(company);
        QCOMPARE(form->windowTitle(), caption);
        // onScreen rather than isVisible, because the toolbar only hides the button on its next
        // layout.
        QCOMPARE(onScreen(form, "B_ProcessarRetorno"), returns);
        // The routed-orders tab follows the same rule as the returns button.
        QCOMPARE(child<QTabWidget>(form, "pgPedidos")->isTabVisible(child<QTabWidget>(form, "pgPedidos")->indexOf(child<QWidget>(form, "tabPedidoRoteirizado"))), returns);
        QCOMPARE(child<QTabWidget>(form, "pgPrincipal")->isTabVisible(child<QTabWidget>(form, "pgPrincipal")->indexOf(child<QWidget>(form, "tbCargaInicial"))), loads);
        // Only company 4 renames the send button to "Enviar"; the others keep "&Gerar" with its
        // mnemonic.
        QCOMPARE(child<QToolButton>(form, "B_Gerar")->text(), company == 4 ? QStringLiteral("Enviar") : QStringLiteral("&Gerar"));
    }

    // The title, the send buttons and the load tabs follow the company
    // chosen: a Ravex company's page offers only its vehicles, a file
    // planner's all three lists; the former company's clients go.
    void changingCompanyChangesTitleAndButtons()
    {
        // Whether a sub-tab of the load page is visible, looked up by widget name.
        const auto tabShown = [](const std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> &f, const char *tab) {
            auto *sub = child<QTabWidget>(f, "pgCargaInicial");
            return sub->isTabVisible(sub->indexOf(child<QWidget>(f, tab)));
        };
        auto form = open(4);
        // A filter typed for one company does not hide the next one's orders.
        child<frame::DataGrid>(form, "cxGridPendentes")->setFilterText(QStringLiteral("nenhum pedido tem isto"));
        // After the filter above, which matches no order, the company change must bring rows back
        // into view. setCodigoEmpresa only moves the selection; cmbEmpresaCloseUp is what applies
        // it, as when the user closes the list.
        form->setCodigoEmpresa(1);
        form->cmbEmpresaCloseUp();
        QVERIFY(child<frame::DataGrid>(form, "cxGridPendentes")->shownRows().size() > 0);
        QCOMPARE(form->windowTitle(), QStringLiteral("Integração Pedidos Pathfind"));
        QCOMPARE(child<QToolButton>(form, "B_Gerar")->text(), QStringLiteral("&Gerar"));
        QCOMPARE(child<QToolButton>(form, "btnCargaVeiculos")->text(), QStringLiteral("Gerar Carga"));
        // Company 1 writes files, so its load page offers all three lists.
        QVERIFY(tabShown(form, "tbProdutos") && tabShown(form, "tbVeiculos") && tabShown(form, "tbClientes"));
        form->setCodigoEmpresa(2);
        form->cmbEmpresaCloseUp();
        QCOMPARE(form->windowTitle(), QStringLiteral("Integração Pedidos Roteirizador"));
        QVERIFY(!onScreen(form, "B_ProcessarRetorno"));
        QVERIFY(!child<QTabWidget>(form, "pgPrincipal")->isTabVisible(child<QTabWidget>(form, "pgPrincipal")->indexOf(child<QWidget>(form, "tbCargaInicial"))));
        // The parameters are read again for the new company: LAYOUT_EXPORTACAO_DADOS is 1 for
        // company 2.
        QCOMPARE(form->parametro(QStringLiteral("LAYOUT_EXPORTACAO_DADOS")).toInt(), 1);

        // A Ravex company chosen later: "Enviar" (what it sends: tst_consoleravex).
        auto later = open(1);
        child<QTabWidget>(later, "pgPrincipal")->setCurrentWidget(child<QWidget>(later, "tbCargaInicial"));
        child<QTabWidget>(later, "pgCargaInicial")->setCurrentWidget(child<QWidget>(later, "tbClientes"));
        // A start date far back so the client list has rows to lose when the company changes.
        child<frame::DateField>(later, "cxDtInicialCargaDados")->setDate(QDate(2000, 1, 1));
        later->B_LocalizarClick();
        QVERIFY(child<frame::DataGrid>(later, "cxGrid1")->rows().rowCount() > 0);
        child<QTabWidget>(later, "pgPrincipal")->setCurrentWidget(child<QWidget>(later, "tabPedidos"));
        later->setCodigoEmpresa(4);
        later->cmbEmpresaCloseUp();
        QCOMPARE(later->windowTitle(), QStringLiteral("Integração Pedidos Ravex 2.0"));
        QCOMPARE(child<QToolButton>(later, "B_Gerar")->text(), QStringLiteral("Enviar"));
        QCOMPARE(child<QToolButton>(later, "btnCargaVeiculos")->text(), QStringLiteral("Enviar"));
        QVERIFY(!tabShown(later, "tbProdutos") && tabShown(later, "tbVeiculos") && !tabShown(later, "tbClientes"));
        // The clients listed for company 1 are dropped when company 4 is chosen, though the load
        // page is not the one showing.
        QCOMPARE(child<frame::DataGrid>(later, "cxGrid1")->rows().rowCount(), 0);
        // Roadnet's tabs are fitted as the user enters the page.
        later->setCodigoEmpresa(5);
        later->cmbEmpresaCloseUp();
        // Company 5's sub-tabs are checked only after the load page is entered, because that is
        // when they are fitted.
        child<QTabWidget>(later, "pgPrincipal")->setCurrentWidget(child<QWidget>(later, "tbCargaInicial"));
        QVERIFY(tabShown(later, "tbProdutos") && !tabShown(later, "tbVeiculos") && tabShown(later, "tbClientes"));
    }

    // Company 5's load page has clients but no vehicles, and entering the orders page brings back
    // the pending tab whatever order tab was chosen while away.
    void roadnetLoadPageTabs()
    {
        auto form = open(5);
        child<QTabWidget>(form, "pgPrincipal")->setCurrentWidget(child<QWidget>(form, "tbCargaInicial"));
        QVERIFY(child<QTabWidget>(form, "pgCargaInicial")->isTabVisible(child<QTabWidget>(form, "pgCargaInicial")->indexOf(child<QWidget>(form, "tbClientes"))));
        QVERIFY(!child<QTabWidget>(form, "pgCargaInicial")->isTabVisible(child<QTabWidget>(form, "pgCargaInicial")->indexOf(child<QWidget>(form, "tbVeiculos"))));
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoEnviado"));
        child<QTabWidget>(form, "pgPrincipal")->setCurrentWidget(child<QWidget>(form, "tabPedidos"));
        QCOMPARE(child<QTabWidget>(form, "pgPedidos")->currentWidget(), child<QWidget>(form, "tabPedidoPendente"));
    }

    // The vehicle tab reads its list when first shown and keeps the ticks
    // when the user comes back to it.
    void loadPageVehicleList()
    {
        auto form = open(1);
        auto *sub = child<QTabWidget>(form, "pgCargaInicial");
        auto *grid = child<frame::DataGrid>(form, "cxGridVeiculos");
        child<QTabWidget>(form, "pgPrincipal")->setCurrentWidget(child<QWidget>(form, "tbCargaInicial"));
        // Products first, so the vehicles tab is entered by a tab change, the path a user takes.
        sub->setCurrentWidget(child<QWidget>(form, "tbProdutos"));
        sub->setCurrentWidget(child<QWidget>(form, "tbVeiculos"));
        // One row per active vehicle, counted in nuvra_fro.equipamento where ativo_inativo is 'A'.
        const int active = scalar(QStringLiteral("select count(*) from nuvra_fro.equipamento where ativo_inativo = 'A'")).toInt();
        QVERIFY(active > 0);
        QCOMPARE(grid->rows().rowCount(), active);
        // Ticks the first row through the model; the tick lands in the row set's SELECIONADO
        // field, which is what the last check reads after leaving the tab and coming back.
        grid->model()->setTicks({0}, 1);
        sub->setCurrentWidget(child<QWidget>(form, "tbClientes"));
        sub->setCurrentWidget(child<QWidget>(form, "tbVeiculos"));
        QCOMPARE(grid->rows().value(0, QStringLiteral("SELECIONADO")).toInt(), 1);
    }

    // A file planner's vehicle load: asked, then the ticked vehicles written.
    void loadPageVehicleFile()
    {
        QTemporaryDir dir;
        // Declared after the temporary directory and before the form, so the form is destroyed
        // first and the folder is set back before the directory is removed.
        const auto restore = exportFolder(1, dir.path());
        auto form = open(1);
        child<QTabWidget>(form, "pgPrincipal")->setCurrentWidget(child<QWidget>(form, "tbCargaInicial"));
        child<QTabWidget>(form, "pgCargaInicial")->setCurrentWidget(child<QWidget>(form, "tbVeiculos"));
        auto *grid = child<frame::DataGrid>(form, "cxGridVeiculos");
        QVERIFY(grid->rows().rowCount() >= 2);
        // Two vehicles ticked; the written file must then hold two lines, each ended by CRLF.
        grid->model()->setTicks({0, 1}, 1);
        // One yes for the confirmation; the log must then hold exactly the question and the
        // success notice.
        m_messages.confirmAnswers = {true};
        child<QToolButton>(form, "btnCargaVeiculos")->click();
        QCOMPARE(m_messages.shown, (QStringList{u"confirm: Deseja gerar a carga inicial dos veículos selecionados?"_qs,
                                                u"information: Arquivo gerado com sucesso!"_qs}));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile f(QDir(dir.path()).filePath(files[0]));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("\r\n"), 2);
    }

    // Products: refused while nothing is ticked, then the ticked groups'
    // products written.
    void loadPageProductFile()
    {
        QTemporaryDir dir;
        const auto restore = exportFolder(1, dir.path());
        auto form = open(1);
        child<QTabWidget>(form, "pgPrincipal")->setCurrentWidget(child<QWidget>(form, "tbCargaInicial"));
        child<QTabWidget>(form, "pgCargaInicial")->setCurrentWidget(child<QWidget>(form, "tbProdutos"));
        auto *grid = child<frame::DataGrid>(form, "cxGridCargaProduto");
        // One row per active product group.
        QCOMPARE(grid->rows().rowCount(), scalar(u"select count(*) from nuvra_mat.grupo where ativo = 1"_qs).toInt());
        // Two yes answers, one per click: the first click, with nothing ticked, still asks its
        // question and then refuses, as the log's second entry shows.
        m_messages.confirmAnswers = {true, true};
        child<QToolButton>(form, "btnCargaProdutos")->click();
        QCOMPARE(m_messages.shown.value(1), u"error: OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. Por favor verifique."_qs);
        // The refused click writes no file.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        m_messages.shown.clear();
        grid->model()->setTicks({0}, 1);
        child<QToolButton>(form, "btnCargaProdutos")->click();
        QCOMPARE(m_messages.shown, (QStringList{u"confirm: Deseja gerar a carga inicial dos produtos selecionados?"_qs,
                                                u"information: Arquivo gerado com sucesso!"_qs}));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // Product loads are named with the prefix "REMESSA_PRODUTO-".
        QVERIFY(files[0].startsWith(u"REMESSA_PRODUTO-"_qs));
    }

    // Clients: "&Localizar" on the page lists them; the load writes them and
    // lists them again.
    void loadPageClients()
    {
        QTemporaryDir dir;
        const auto restore = exportFolder(1, dir.path());
        auto form = open(1);
        child<QTabWidget>(form, "pgPrincipal")->setCurrentWidget(child<QWidget>(form, "tbCargaInicial"));
        child<QTabWidget>(form, "pgCargaInicial")->setCurrentWidget(child<QWidget>(form, "tbClientes"));
        child<frame::DateField>(form, "cxDtInicialCargaDados")->setDate(QDate(2000, 1, 1));
        child<frame::DateField>(form, "cxDtFinalCargaDados")->setDate(QDate(2100, 1, 1));
        auto *grid = child<frame::DataGrid>(form, "cxGrid1");
        // The client grid stays empty until a search.
        QCOMPARE(grid->rows().rowCount(), 0);
        // "&Localizar" on this page lists the clients of the load period, here 2000 to 2100.
        form->B_LocalizarClick();
        const int rows = grid->rows().rowCount();
        QVERIFY(rows > 0);
        // Replaces the rows with an empty set of the same fields, so the count after the load
        // proves the load listed them again.
        grid->setRows(frame::RowSet(grid->rows().fieldNames()));
        child<QToolButton>(form, "SpeedButton2")->click();
        QCOMPARE(grid->rows().rowCount(), rows);
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile f(QDir(dir.path()).filePath(files[0]));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // One CRLF-ended line per client written, the same count as listed.
        QCOMPARE(f.readAll().count("\r\n"), rows);
    }

    // Inverting with a filter: one ticked row shown unticked, the other
    // shown rows ticked, the hidden rows untouched.
    void loadPageInvertWithFilter()
    {
        auto form = open(1);
        child<QTabWidget>(form, "pgPrincipal")->setCurrentWidget(child<QWidget>(form, "tbCargaInicial"));
        child<QTabWidget>(form, "pgCargaInicial")->setCurrentWidget(child<QWidget>(form, "tbProdutos"));
        auto *grid = child<frame::DataGrid>(form, "cxGridCargaProduto");
        const int all = grid->rows().rowCount();
        // Filtering on the first row's family must show at least two rows and hide some, so the
        // inversion meets both shown and hidden rows.
        const QString family = grid->rows().value(0, QStringLiteral("FAMILIA")).toString();
        grid->setFilterText(family);
        const QList<int> shownRows = grid->shownRows();
        QVERIFY(shownRows.size() >= 2 && shownRows.size() < all);
        grid->model()->setTicks({shownRows[0]}, 1);
        // The bar runs over the rows shown, from 0 to the last one's index.
        const auto bars = form->findChildren<QProgressBar *>();
        // Exactly one progress bar on the form, so it is the one the inversion drives.
        QCOMPARE(bars.size(), 1);
        QProgressBar *bar = bars.constFirst();
        QList<int> steps;
        // Records every value the bar takes during the click.
        QObject::connect(bar, &QProgressBar::valueChanged, form.get(), [&](int v) { steps << v; });
        child<QToolButton>(form, "btnInverterSelecaoProdutos")->click();
        // Worked example: with 5 rows shown the maximum is 4 and the values run from 0 to 4; the
        // first shown row, ticked before, ends unticked and the other four end ticked.
        QCOMPARE(bar->maximum(), int(shownRows.size()) - 1);
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.constFirst(), 0);
        QCOMPARE(steps.constLast(), int(shownRows.size()) - 1);
        // tickedRows gives source indexes in ascending order while shownRows follows the view,
        // hence the sort before comparing.
        QList<int> expected = shownRows.mid(1);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(grid->tickedRows(), expected);
        child<QToolButton>(form, "btnDesmarcarTodosProdutos")->click();
        QVERIFY(grid->tickedRows().isEmpty());
        grid->setFilterText(QString());
        child<QToolButton>(form, "btnSelecionarTodosProdutos")->click();
        QCOMPARE(grid->tickedRows().size(), all);
    }

    void listingRules()
    {
        // The order this slot marks, unmarks and sets back.
        const int model = anyListedOrder();
        auto form = open(1);
        form->B_LocalizarClick();
        QList<double> pending = listed(child<frame::DataGrid>(form, "cxGridPendentes"));
        QVERIFY(pending.contains(model));
        // The pending list is in ascending key order.
        QVERIFY(std::is_sorted(pending.begin(), pending.end()));
        // Cross-check every listed order with the rules, written plainly.
        const QString rules = QStringLiteral(
            "select count(*) from nuvra_ven.pedido p join nuvra_ven.parametros par using (codigo_empresa)"
            " where p.codigo_empresa = 1 and p.data_faturamento between current_date - 30 and current_date"
            " and p.fechado = 1 and p.situacao = par.roteirizar_pedidos and p.situacao not in ('C','R')"
            " and coalesce(nullif(p.situacao_sintegra,''),'N') <> 'B'"
            " and not exists (select 1 from nuvra_ven.pedido_integracao i where i.sequencial_pedido = p.sequencial_pedido)"
            " and exists (select 1 from nuvra_ven.item_pedido i where i.sequencial_pedido = p.sequencial_pedido and coalesce(i.rotulo,'') = '')"
            " and exists (select 1 from nuvra_fin.cliente c join nuvra_mat.estado e on e.uf = c.uf"
            "              join nuvra_fin.tipo_cliente t on t.sequencial_tipo_cliente = c.sequencial_tipo_cliente"
            "             where c.codigo_cliente = coalesce(p.codigo_cliente_remessa, p.codigo_cliente))"
            " and exists (select 1 from nuvra_fin.representante r where r.codigo_representante = p.codigo_representante)"
            " and exists (select 1 from nuvra_ven.categoria_pedido k where k.codigo_categoria_pedido = p.codigo_categoria_pedido)");
        // The rules above, restated plainly as one count: company 1, billed in the last 30 days,
        // closed, in the status the parameters ask for and not 'C' or 'R', not blocked at the
        // registry (null or empty reads 'N'), with no integration row, with an unlabelled item,
        // and with a client (the delivery client first) whose state and client type exist, plus an
        // existing representative and category. Equal counts mean no order listed too many or too
        // few.
        QCOMPARE(pending.size(), scalar(rules).toInt());

        // Sent, whatever the integration row holds: never pending again.
        sql(QStringLiteral("insert into nuvra_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido,"
                           " situacao_integracao) values (990001, %1, 'X')").arg(model));
        // The integration row inserted above has status 'X', not a sent status, yet it keeps the
        // order out of the pending list.
        form->B_LocalizarClick();
        QVERIFY(!listed(child<frame::DataGrid>(form, "cxGridPendentes")).contains(model));
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoEnviado"));
        form->B_LocalizarClick();
        QVERIFY(!listed(child<frame::DataGrid>(form, "cxGridEnviados")).contains(model)); // only "E" rows count as sent
        // Marked sent with a file name and then cancelled: still listed as sent, with its file
        // name and its name column in red.
        sql(QStringLiteral("update nuvra_ven.pedido_integracao set situacao_integracao = 'E', nome_arquivo = 'REMESSA.TXT'"
                           " where sequencial_pedido = %1").arg(model));
        sql(QStringLiteral("update nuvra_ven.pedido set situacao = 'C' where sequencial_pedido = %1").arg(model));
        form->B_LocalizarClick();
        const int row = listed(child<frame::DataGrid>(form, "cxGridEnviados")).indexOf(model);
        QVERIFY(row >= 0); // cancelled and sent: listed, in red
        // shownRows turns the view position found by listed back into the source row that the row
        // set and model are indexed by.
        const int source = child<frame::DataGrid>(form, "cxGridEnviados")->shownRows()[row];
        QCOMPARE(child<frame::DataGrid>(form, "cxGridEnviados")->rows().value(source, QStringLiteral("NOME_ARQUIVO")).toString(),
                 QStringLiteral("REMESSA.TXT"));
        // The name column's foreground colour is read through the model's ForegroundRole.
        const int nameColumn = child<frame::DataGrid>(form, "cxGridEnviados")->model()->columnOf(QStringLiteral("RAZAO_SOCIAL"));
        QCOMPARE(child<frame::DataGrid>(form, "cxGridEnviados")->model()
                     ->data(child<frame::DataGrid>(form, "cxGridEnviados")->model()->index(source, nameColumn), Qt::ForegroundRole)
                     .value<QColor>(),
                 QColor(Qt::red));
        // Undoes the sent and cancelled state so the order is pending again for the next steps and
        // slots.
        sql(QStringLiteral("delete from nuvra_ven.pedido_integracao where sequencial_pedido = %1").arg(model));
        sql(QStringLiteral("update nuvra_ven.pedido set situacao = 'L' where sequencial_pedido = %1").arg(model));

        // Blocked at the registry: inconsistent, with its reason.
        sql(QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = 'B' where sequencial_pedido = %1").arg(model));
        // Blocked at the registry ('B' set just above): gone from pending, listed as inconsistent
        // with SITUACAO_SINTEGRA reading "Bloqueado na SEFAZ".
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoPendente"));
        form->B_LocalizarClick();
        QVERIFY(!listed(child<frame::DataGrid>(form, "cxGridPendentes")).contains(model));
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidosInconsistente"));
        form->B_LocalizarClick();
        const int at = listed(child<frame::DataGrid>(form, "cxGridInconsistentes")).indexOf(model);
        QVERIFY(at >= 0);
        QCOMPARE(child<frame::DataGrid>(form, "cxGridInconsistentes")->rows().value(child<frame::DataGrid>(form, "cxGridInconsistentes")->shownRows()[at],
                                                          QStringLiteral("SITUACAO_SINTEGRA")).toString(),
                 QStringLiteral("Bloqueado na SEFAZ"));
        // Null reads as 'N' in the rules, so the order is pending again.
        sql(QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = null where sequencial_pedido = %1").arg(model));
        QVERIFY(m_errors.isEmpty());
    }

    // The reason is stored and read in Portuguese; a Spanish session sees it
    // in Spanish, in the list read and in the rows a refresh reads again.
    void inconsistentReasonInTheSessionLanguage()
    {
        const int model = anyListedOrder();
        sql(QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = 'B' where sequencial_pedido = %1").arg(model));
        // The guard restores language 1 and the order's registry state even when a failed check
        // returns from the slot early.
        const auto undo = qScopeGuard([&] {
            frame::applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR));
            sql(QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = null where sequencial_pedido = %1").arg(model));
        });
        frame::applyLanguage(2, QStringLiteral(NUVRA_BINARY_DIR));
        // The list statement keeps the Portuguese literal after the switch to language 2;
        // translation is applied to what is read.
        QVERIFY(console::orderListSql(console::OrderList::Inconsistentes).contains(QStringLiteral("'Bloqueado na SEFAZ'")));
        auto form = open(1);
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidosInconsistente"));
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridInconsistentes");
        const int at = listed(grid).indexOf(model);
        QVERIFY(at >= 0);
        const int column = grid->model()->columnOf(QStringLiteral("SITUACAO_SINTEGRA"));
        // The grid shows the reason in Spanish.
        QCOMPARE(grid->model()->displayText(grid->shownRows()[at], column), QStringLiteral("Bloqueado en la SEFAZ"));
        // readOrderRows rereads only the given keys, as a refresh of single orders does, and its
        // rows hold the translated text in the value itself.
        const frame::RowSet again = console::readOrderRows(console::OrderList::Inconsistentes, 1, form->dataInicial(),
                                                           form->dataFinal(), {double(model)});
        QCOMPARE(again.rowCount(), 1);
        QCOMPARE(again.value(0, QStringLiteral("SITUACAO_SINTEGRA")).toString(), QStringLiteral("Bloqueado en la SEFAZ"));
        QVERIFY(m_errors.isEmpty());
    }

    void dateFilter_data()
    {
        // Parameter roteirizar_pedidos_filtro chooses which date the period applies to: 'F'
        // billing, 'E' issue, 'T' delivery; the code 'X' lists nothing.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("column");
        QTest::newRow("billing") << "F" << "data_faturamento";
        QTest::newRow("issue") << "E" << "data_emissao";
        QTest::newRow("delivery") << "T" << "data_entrega";
        QTest::newRow("other lists nothing") << "X" << "";
    }
    void dateFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, column);
        const int model = anyListedOrder();
        sql(QStringLiteral("update nuvra_ven.parametros set roteirizar_pedidos_filtro = '%1' where codigo_empresa = 1").arg(filter));
        // Only the chosen date lies in the period.
        sql(QStringLiteral("update nuvra_ven.pedido set data_faturamento = date '2001-01-10', data_emissao = date '2001-02-10',"
                           " data_entrega = date '2001-03-10' where sequencial_pedido = %1").arg(model));
        // The three dates set above lie a month apart, all inside 2001, so the whole-year search
        // lists the order and the later one-day search tells which date the filter reads.
        auto form = open(1);
        child<frame::DateField>(form, "edtDataInicial")->setDate(QDate(2001, 1, 1));
        child<frame::DateField>(form, "edtDataFinal")->setDate(QDate(2001, 12, 31));
        form->B_LocalizarClick();
        const QList<double> all = listed(child<frame::DataGrid>(form, "cxGridPendentes"));
        // With code 'X' the order is absent even though every one of its dates lies in the year.
        QCOMPARE(all.contains(model), !column.isEmpty());
        if (!column.isEmpty()) {
            // Worked example for 'E': the issue date is 2001-02-10; a start of 2001-02-11 drops
            // the order, and the one-day period 2001-02-10 lists it alone, as its other dates fall
            // in January and March.
            const QDate day = scalar(QStringLiteral("select %1 from nuvra_ven.pedido where sequencial_pedido = %2").arg(column).arg(model)).toDate();
            child<frame::DateField>(form, "edtDataInicial")->setDate(day.addDays(1));
            form->B_LocalizarClick();
            QVERIFY(!listed(child<frame::DataGrid>(form, "cxGridPendentes")).contains(model));
            child<frame::DateField>(form, "edtDataInicial")->setDate(day);
            child<frame::DateField>(form, "edtDataFinal")->setDate(day);
            form->B_LocalizarClick();
            QCOMPARE(listed(child<frame::DataGrid>(form, "cxGridPendentes")), QList<double>{double(model)});
        }
        // Filter and dates are set back to 'F' and today so the order is pending again in the
        // default period.
        sql(QStringLiteral("update nuvra_ven.parametros set roteirizar_pedidos_filtro = 'F' where codigo_empresa = 1"));
        sql(QStringLiteral("update nuvra_ven.pedido set data_faturamento = current_date, data_emissao = current_date,"
                           " data_entrega = current_date where sequencial_pedido = %1").arg(model));
    }

    void totals_data()
    {
        // product, quantity, shipped qty, weighed qty, avg weight, unit type, boarding, shipped, label
        QTest::addColumn<QString>("item");
        // Expected order totals for the one item each row inserts.
        QTest::addColumn<double>("volumes");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("value");
        // Each row inserts one item at unit price 1.5. Worked example: 3 of product 990001 (10 kg
        // net, type 'S') count 1 volume, weight 3 and value 3 × 1.5 = 4.5; 30 of it count 3
        // volumes, 30 and 45.
        QTest::newRow("3 kg of a 10 kg unit") << "990001, 3, null, null, null, 'S', null, 0, null" << 1.0 << 3.0 << 4.5;
        QTest::newRow("30 kg of a 10 kg unit") << "990001, 30, null, null, null, 'S', null, 0, null" << 3.0 << 30.0 << 45.0;
        QTest::newRow("unit weight 0 counts one volume") << "990002, 5, null, null, null, 'S', null, 0, null" << 1.0 << 5.0 << 7.5;
        // Type 'U' with weight unit KG: 4 units of 2.5 weigh 10 and the value follows the weight,
        // 10 × 1.5 = 15; with another weight unit (next row) the value follows the quantity, 4 ×
        // 1.5 = 6.
        QTest::newRow("unit-measured, weight unit KG") << "990004, 4, null, null, null, 'U', null, 0, null" << 4.0 << 10.0 << 15.0;
        QTest::newRow("unit-measured, other unit") << "990003, 4, null, null, null, 'U', null, 0, null" << 4.0 << 10.0 << 6.0;
        QTest::newRow("unit-measured, average weight") << "990003, 4, null, null, 3, 'U', null, 0, null" << 4.0 << 12.0 << 6.0;
        // Shipped items: 6 shipped and 7 weighed of the KG product give 6 volumes, weight 7 and
        // value 7 × 1.5 = 10.5.
        QTest::newRow("shipped unit KG, weighed") << "990004, 4, 6, 7, null, 'U', 'C', 1, null" << 6.0 << 7.0 << 10.5;
        QTest::newRow("shipped unit KG, not weighed") << "990004, 4, 6, 0, null, 'U', 'C', 1, null" << 6.0 << 4.0 << 15.0;
        QTest::newRow("shipped unit other unit") << "990003, 4, 6, 7, null, 'U', 'B', 1, null" << 6.0 << 10.0 << 9.0;
        QTest::newRow("shipped bulk") << "990001, 4, 6, 7, null, 'S', 'B', 1, null" << 6.0 << 4.0 << 10.5;
        // A labelled item still adds to the totals; the slot adds the unlabelled item that gets
        // the order listed.
        QTest::newRow("labelled items still count") << "990001, 30, null, null, null, 'S', null, 0, 'ROT'" << 3.0 << 30.0 << 45.0;
    }
    void totals()
    {
        QFETCH(QString, item);
        QFETCH(double, volumes);
        QFETCH(double, weight);
        QFETCH(double, value);
        const int model = anyListedOrder();
        // A fresh order copied from the listed model order by newOrder, whose %1 takes the new key
        // and %2 the model's.
        const int order = ++m_nextOrder;
        sql(QString::fromLatin1(newOrder).arg(order).arg(model));
        // values fills the nine item columns in the data comment's order; the unit price 1.5 is
        // fixed in the statement and each item takes the next item key.
        auto addItem = [&](const QString &values) {
            sql(QStringLiteral("insert into nuvra_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                               " quantidade, quantidade_expedido, quantidade_peso, peso_medio_estoque, tipo_unidade_medida,"
                               " modo_embarque, expedido, rotulo, valor_unitario) values (%1, %2, %3, 1.5)")
                    .arg(++m_nextItem).arg(order).arg(values));
        };
        addItem(item);
        // An order whose items are all labelled is not listed, so the labelled row gets an
        // unlabelled zero-quantity companion; that item counts one volume, hence extra below.
        if (item.endsWith(u"'ROT'"))
            addItem(QStringLiteral("990001, 0, null, null, null, 'S', null, 0, null")); // the unlabelled one that lists it
        auto form = open(1);
        form->B_LocalizarClick();
        const int at = listed(child<frame::DataGrid>(form, "cxGridPendentes")).indexOf(order);
        // When the order is not listed, the collected errors are printed with the failure.
        QVERIFY2(at >= 0, qPrintable(m_errors.join(u'\n')));
        // shownRows maps the view position back to the row set's row.
        const int row = child<frame::DataGrid>(form, "cxGridPendentes")->shownRows()[at];
        const frame::RowSet &rows = child<frame::DataGrid>(form, "cxGridPendentes")->rows();
        const double extra = item.endsWith(u"'ROT'") ? 1 : 0; // the empty item counts one volume
        QCOMPARE(rows.value(row, QStringLiteral("TOTAL_QTDE")).toDouble(), volumes + extra);
        QCOMPARE(rows.value(row, QStringLiteral("TOTAL_PESO")).toDouble(), weight);
        QCOMPARE(rows.value(row, QStringLiteral("VALOR_TOTAL")).toDouble(), value);
        // OBSERVACAO_PEDIDO carries the observation newOrder writes.
        QCOMPARE(rows.value(row, QStringLiteral("OBSERVACAO_PEDIDO")).toString(), QStringLiteral("pedido de teste"));
    }

    void orderWithOnlyLabelledItemsIsNotListed()
    {
        const int model = anyListedOrder();
        const int order = ++m_nextOrder;
        sql(QString::fromLatin1(newOrder).arg(order).arg(model));
        // Its only item carries label 'ETQ', so it fails the rule that an order needs an item with
        // an empty label.
        sql(QStringLiteral("insert into nuvra_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                           " quantidade, rotulo) values (%1, %2, 990001, 1, 'ETQ')").arg(++m_nextItem).arg(order));
        auto form = open(1);
        form->B_LocalizarClick();
        QVERIFY(!listed(child<frame::DataGrid>(form, "cxGridPendentes")).contains(order));
    }

    void tickingAndExport()
    {
        auto form = open(1);
        form->B_LocalizarClick();
        const int n = child<frame::DataGrid>(form, "cxGridPendentes")->shownRows().size();
        QVERIFY(n > 10);
        child<QToolButton>(form, "b_SelecionarTodos")->click();
        QCOMPARE(child<frame::DataGrid>(form, "cxGridPendentes")->tickedShownRows().size(), n);
        // What is ticked, in the grid's own formats, under the grid.
        double weight = 0, volumes = 0, value = 0;
        // With no filter every row is shown, so summing the first n rows of the set sums the
        // ticked ones.
        const frame::RowSet &rows = child<frame::DataGrid>(form, "cxGridPendentes")->rows();
        for (int r = 0; r < n; ++r) {
            weight += rows.value(r, QStringLiteral("TOTAL_PESO")).toDouble();
            volumes += rows.value(r, QStringLiteral("TOTAL_QTDE")).toDouble();
            value += rows.value(r, QStringLiteral("VALOR_TOTAL")).toDouble();
        }
        const QString count = frame::formatForDisplay(n, QStringLiteral("##,##0"));
        // The line under the grid repeats the count for shown and ticked, then gives weight,
        // volumes and value, each in the grid's display format, parts separated by four spaces.
        QCOMPARE(child<frame::DataGrid>(form, "cxGridPendentes")->tickTotalsText(),
                 QStringLiteral("Mostrados: %1    Marcados: %1    Peso: %2    Volumes: %3    Valor: %4")
                     .arg(count, frame::formatForDisplay(weight, QStringLiteral("##,##0.00")),
                          frame::formatForDisplay(volumes, QStringLiteral("##,##0")),
                          frame::formatForDisplay(value, QStringLiteral("##,##0.00"))));
        child<frame::DataGrid>(form, "cxGridPendentes")->setFilterText(QStringLiteral("padaria"));
        const int shown = child<frame::DataGrid>(form, "cxGridPendentes")->shownRows().size();
        // Inverting under the filter touches only the rows it shows; with 40 ticked and 5 shown by
        // "padaria", 35 stay ticked once the filter is cleared.
        child<QToolButton>(form, "b_InverterSelecao")->click();
        child<frame::DataGrid>(form, "cxGridPendentes")->setFilterText(QString());
        QCOMPARE(child<frame::DataGrid>(form, "cxGridPendentes")->tickedShownRows().size(), n - shown);
        child<QToolButton>(form, "b_DesmarcarTodos")->click();
        QVERIFY(child<frame::DataGrid>(form, "cxGridPendentes")->tickedShownRows().isEmpty());

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("pendentes.xls"));
        // The file dialog's answer: the path the export is saved to.
        m_messages.fileAnswers << file;
        child<QToolButton>(form, "btnExportaExcel")->click();
        // The export must leave a non-empty file; if not, the collected errors are printed.
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(m_errors.join(u'\n')));
        QCOMPARE(m_messages.shown.constLast(), QStringLiteral("information: Exportação do grid concluída."));

        // Empty lists: nothing to export, a message instead of a preview.
        m_messages.shown.clear();
        // A period in 1990 empties the lists.
        child<frame::DateField>(form, "edtDataInicial")->setDate(QDate(1990, 1, 1));
        child<frame::DateField>(form, "edtDataFinal")->setDate(QDate(1990, 1, 2));
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoEnviado"));
        form->B_LocalizarClick();
        // Printing the empty sent list is expected to add no message, since the whole log is
        // compared to one entry below.
        child<QToolButton>(form, "SpeedButton1")->click();
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidosInconsistente"));
        form->B_LocalizarClick();
        // The inconsistent list's print button reports that nothing is visible instead of opening
        // a preview.
        child<QToolButton>(form, "SpeedButton3")->click();
        QCOMPARE(m_messages.shown,
                 QStringList{"information: ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão"});
    }

    // Esc closes what is open first; only with nothing open is it "&Sair".
    void escapeClosesWhatIsOpenFirst_data()
    {
        // What is open when Esc is pressed, and whether that Esc closes the window.
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("closes");
        QTest::newRow("company list open") << "company list" << false;
        QTest::newRow("calendar open") << "calendar" << false;
        QTest::newRow("filter with text") << "filter" << false;
        QTest::newRow("nothing open") << "nothing" << true;
    }
    void escapeClosesWhatIsOpenFirst()
    {
        QFETCH(QString, what);
        QFETCH(bool, closes);
        auto form = openActive(1);
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridPendentes");
        auto *filter = grid->findChild<QLineEdit *>(QStringLiteral("filtro"));
        // One row ticked first, to show Esc leaves ticks alone.
        grid->toggleTick(grid->shownRows()[0]);
        if (what == u"company list") {
            child<QComboBox>(form, "cmbEmpresa")->setFocus();
            child<QComboBox>(form, "cmbEmpresa")->showPopup();
        } else if (what == u"calendar") {
            auto *date = child<frame::DateField>(form, "edtDataInicial");
            auto *arrow = date->findChild<QToolButton *>();
            QVERIFY(arrow);
            // The date field's arrow button opens its calendar popup.
            QTest::mouseClick(arrow, Qt::LeftButton);
        } else if (what == u"filter") {
            filter->setFocus();
            // Text typed into the grid's filter, found by its object name "filtro".
            QTest::keyClicks(filter, QStringLiteral("padaria"));
        } else {
            grid->view()->setFocus();
        }
        // A popup opens through the event loop, so the slot waits until one is active before
        // pressing Esc.
        if (what == u"company list" || what == u"calendar")
            QTRY_VERIFY(QApplication::activePopupWidget());
        QWidget *popup = QApplication::activePopupWidget();
        // Esc goes to the popup's window when one is open, otherwise to the form's, as the
        // keyboard would deliver it.
        QTest::keyClick(popup ? popup->windowHandle() : form->windowHandle(), Qt::Key_Escape);
        if (closes) {
            QTRY_VERIFY(!form->isVisible());
            return;
        }
        // After the first Esc: popup gone, filter text empty, the tick and company unchanged,
        // window still open.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCoreApplication::processEvents();
        QVERIFY(form->isVisible());
        QVERIFY(filter->text().isEmpty());
        QCOMPARE(grid->tickedShownRows().size(), 1);
        QCOMPARE(form->codigoEmpresa().toInt(), 1);
        // Now nothing is open: the next Esc closes.
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!form->isVisible());
    }

    void changingCompanyRefreshesTheList()
    {
        auto form = open(1);
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoEnviado"));
        form->B_LocalizarClick();
        QVERIFY(child<frame::DataGrid>(form, "cxGridEnviados")->rows().rowCount() > 0);
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoPendente"));
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridPendentes");
        // tickShown(1) ticks the shown rows, so the check below proves the company change clears
        // them.
        grid->tickShown(1);
        auto *company = child<QComboBox>(form, "cmbEmpresa");
        // Company data is stored as a double, so the lookup uses 2.0.
        company->setCurrentIndex(company->findData(2.0));
        // setCurrentIndex does not emit activated, so the signal is sent as the combo does when
        // the user picks an entry.
        Q_EMIT company->activated(company->currentIndex()); // the user's choice in the list
        // The pending grid is reloaded for company 2 at once, without a search; every row must
        // belong to it.
        QVERIFY(grid->rows().rowCount() > 0);
        for (int r = 0; r < grid->rows().rowCount(); ++r)
            QCOMPARE(grid->rows().value(r, QStringLiteral("CODIGO_EMPRESA")).toInt(), 2);
        QVERIFY(grid->tickedShownRows().isEmpty());
        // The sent grid, filled for company 1, is emptied rather than left showing another
        // company's orders.
        QCOMPARE(child<frame::DataGrid>(form, "cxGridEnviados")->rows().rowCount(), 0); // not the former company's
        QVERIFY(m_errors.isEmpty());
    }

    void periodIsCheckedBeforeSearching_data()
    {
        // The field typed into, the text typed (empty means an end date set a day before the
        // start) and the single warning expected.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("half-typed end") << "edtDataFinal" << "20/02/5" << "warning: Informe uma data final válida no período.";
        QTest::newRow("half-typed start") << "edtDataInicial" << "3/1" << "warning: Informe uma data inicial válida no período.";
        QTest::newRow("end before start") << "edtDataFinal" << "" << "warning: A data final não pode ser anterior à data inicial.";
    }
    void periodIsCheckedBeforeSearching()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto form = openActive(1);
        auto *edit = form->findChild<frame::DateField *>(field);
        if (typed.isEmpty()) {
            // End date one day before the start.
            edit->setDate(form->dataInicial().addDays(-1));
        } else {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            // The half-typed text must not parse as dd/MM/yyyy, or the row would not test an
            // unfinished date.
            QVERIFY2(!QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy")).isValid(), qPrintable(edit->text()));
        }
        // Any list statement would fail now: the refusal must come before one.
        sql(QStringLiteral("alter table nuvra_ven.item_pedido rename to item_pedido_x"));
        // The table was renamed just above, so any list statement fails and lands in m_errors; an
        // empty error list then shows the period was refused before the database was asked.
        child<QToolButton>(form, "B_Localizar")->click();
        // Renamed back straight after the click, before any check can end the slot and leave it
        // renamed.
        sql(QStringLiteral("alter table nuvra_ven.item_pedido_x rename to item_pedido"));
        QCOMPARE(m_messages.shown, QStringList{message});
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        // Nothing listed.
        QCOMPARE(child<frame::DataGrid>(form, "cxGridPendentes")->rows().rowCount(), 0);
    }

    // The printed list names company and period, and no value is cut.
    void printedInconsistentList()
    {
        // Saves each company 1 order's registry state in a temp table and blocks them all, so the
        // inconsistent list is long; the saved states go back right after the search, before
        // printing.
        sql(QStringLiteral("create temp table sintegra_antes as select sequencial_pedido, situacao_sintegra"
                           " from nuvra_ven.pedido where codigo_empresa = 1"));
        sql(QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = 'B' where codigo_empresa = 1"));
        auto form = open(1);
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidosInconsistente"));
        form->B_LocalizarClick();
        sql(QStringLiteral("update nuvra_ven.pedido p set situacao_sintegra = a.situacao_sintegra from sintegra_antes a"
                           " where a.sequencial_pedido = p.sequencial_pedido"));
        sql(QStringLiteral("drop table sintegra_antes"));
        auto *grid = child<frame::DataGrid>(form, "cxGridInconsistentes");
        QVERIFY(grid->shownRows().size() > 20);
        child<QToolButton>(form, "SpeedButton3")->click();
        QPrintPreviewDialog *preview = nullptr;
        // The preview is found among the visible top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<QPrintPreviewDialog *>(w); p && p->isVisible())
                preview = p;
        QVERIFY(preview);
        // The PDF is written into the shots folder, where it stays after the run.
        const QString file = QDir(test::shotsDir()).filePath(QStringLiteral("pedidos_inconsistentes.pdf"));
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(file);
        // Printing from the preview widget sends its pages to the PDF file set on the preview's
        // printer just above.
        preview->findChild<QPrintPreviewWidget *>()->print(); // the preview's own "Imprimir"
        preview->close();

        // Text in the order it was drawn: a wrapped value reads on.
        const QString out = pdfText(file, QStringLiteral("-raw")).simplified();
        const QString day = QStringLiteral("dd/MM/yyyy");
        // "-raw" output gives words in drawing order, so a value wrapped over two lines still
        // reads as one phrase once whitespace is simplified.
        QVERIFY(out.contains(QStringLiteral("Pedidos Inconsistentes")));
        // The subtitle names the company as the combo shows it, trimmed, and the period in
        // dd/MM/yyyy, joined by an em dash.
        const QString subtitle = QStringLiteral("Empresa: %1 — Período: %2 a %3")
                                     .arg(child<QComboBox>(form, "cmbEmpresa")->currentText().trimmed(),
                                          form->dataInicial().toString(day), form->dataFinal().toString(day));
        QVERIFY2(out.contains(subtitle), qPrintable(subtitle + u'\n' + out.left(400)));
        QVERIFY(out.contains(QStringLiteral("Peso Volumes Região Venda")));
        // The longest value of every printed column, whole.
        for (int c : grid->visibleColumnsInOrder()) {
            // For each column shown, in view order, the longest display text among the shown rows
            // must appear whole in the PDF text; a failure names the column's caption.
            QString longest;
            for (int r : grid->shownRows())
                if (const QString text = grid->model()->displayText(r, c).simplified(); text.size() > longest.size())
                    longest = text;
            QVERIFY2(out.contains(longest), qPrintable(grid->columns()[c].caption + QStringLiteral(": ") + longest));
        }
        // And nothing runs into its neighbour: words on a line keep a gap.
        const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)<"));
        // The regular expression captures xMin, yMin, xMax and the word from each word element of
        // the -bbox output; splitting on "<page " checks each page alone, so words of different
        // pages never pair.
        for (const QString &pageText : pdfText(file, QStringLiteral("-bbox")).split(QStringLiteral("<page "))) {
            // Keys are the top edge rounded to a quarter point, then x, so the map sorts words by
            // line and, within a line, left to right.
            QMap<QPair<int, double>, QString> line; // (y, x) -> word
            QMap<QPair<int, double>, double> end;
            for (const auto &m : word.globalMatch(pageText)) {
                // Tops of 100.1 and 100.05 both become 400 and share a line; a top of 100.2
                // becomes 401 and starts another.
                const QPair<int, double> at(qRound(m.captured(2).toDouble() * 4), m.captured(1).toDouble());
                line[at] = m.captured(4);
                end[at] = m.captured(3).toDouble();
            }
            for (auto it = line.cbegin(); it != line.cend() && std::next(it) != line.cend(); ++it) {
                const auto next = std::next(it);
                // Neighbours on one line need more than 1 point between one word's end and the
                // next one's start; an end at 120.0 and a start at 120.6 fails, printing both
                // words.
                if (next.key().first == it.key().first)
                    QVERIFY2(next.key().second - end[it.key()] > 1.0, qPrintable(it.value() + u' ' + next.value()));
            }
        }
    }

    // At 1366 x 768, maximised, every column a planner needs is in sight; a
    // long path gives way at its folder's end and shows whole on hovering.
    void columnsFitTheScreen()
    {
        auto form = open(1);
        // Leaves the maximised state so the resize to 1366 by 738 takes effect.
        form->setWindowState(Qt::WindowNoState);
        form->resize(1366, 768 - 30);
        for (const char *page : {"tabPedidoPendente", "tabPedidoEnviado"}) {
            child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, page));
            form->B_LocalizarClick();
            auto *grid = child<frame::DataGrid>(form, page == std::string("tabPedidoPendente") ? "cxGridPendentes" : "cxGridEnviados");
            QVERIFY(grid->rows().rowCount() > 0);
            // A horizontal scroll maximum of 0 means every column fits; QTRY waits for the layout
            // to settle.
            QTRY_COMPARE(grid->view()->horizontalScrollBar()->maximum(), 0);
        }
        auto *sent = child<frame::DataGrid>(form, "cxGridEnviados");
        const int column = sent->model()->columnOf(QStringLiteral("NOME_ARQUIVO"));
        // The file column elides on the left, so the file's name is what stays.
        QCOMPARE(sent->columns()[column].elide, Qt::ElideLeft);
        int row = -1;
        // Among the first 20 rows, one path wider than its column, to hover over below.
        for (int r = 0; r < 20 && row < 0; ++r)
            if (sent->view()->fontMetrics().horizontalAdvance(sent->model()->displayText(r, column)) >
                sent->view()->header()->sectionSize(column))
                row = r;
        QVERIFY2(row >= 0, "a path wider than its column");
        // The folder gives way; the file's name stays whole.
        for (int r = 0; r < qMin(sent->model()->rowCount(), 200); ++r) {
            const QString path = sent->model()->displayText(r, column);
            const QString name = QString(QChar(0x2026)) + path.mid(path.lastIndexOf(u'/'));
            // For up to 200 rows, an ellipsis plus the last "/" and the file name, with 8 pixels
            // to spare, must fit the column; "/exp/long/REMESSA.TXT" needs the width of
            // "…/REMESSA.TXT" plus 8.
            QVERIFY2(sent->view()->fontMetrics().horizontalAdvance(name) + 8 <= sent->view()->header()->sectionSize(column),
                     qPrintable(path));
        }
        const QModelIndex cell = sent->view()->model()->index(row, column);
        const QPoint at = sent->view()->visualRect(cell).center();
        // A tooltip help event at the cell's centre, in viewport and global coordinates, as
        // hovering sends.
        QHelpEvent hover(QEvent::ToolTip, at, sent->view()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(sent->view()->viewport(), &hover);
        // The tooltip holds the whole path, not the elided text.
        QTRY_COMPARE(QToolTip::text(), sent->model()->displayText(row, column));
        // Hidden so the tooltip does not carry into later slots.
        QToolTip::hideText();
    }

    void databaseErrorKeepsTheWindow()
    {
        auto form = open(1);
        form->B_LocalizarClick();
        const int before = child<frame::DataGrid>(form, "cxGridPendentes")->rows().rowCount();
        // With the table renamed the next list statement fails; it is renamed back right after the
        // click.
        sql(QStringLiteral("alter table nuvra_ven.item_pedido rename to item_pedido_x"));
        child<QToolButton>(form, "B_Localizar")->click();
        sql(QStringLiteral("alter table nuvra_ven.item_pedido_x rename to item_pedido"));
        // Exactly one error, naming the renamed table; the grid keeps its former rows and the
        // window stays.
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(QStringLiteral("item_pedido")), qPrintable(m_errors[0]));
        QCOMPARE(child<frame::DataGrid>(form, "cxGridPendentes")->rows().rowCount(), before);
        QVERIFY(form->isVisible());
    }

    // "&Gerar" sends what the user sees ticked: an order ticked and then
    // hidden by the filter stays out, stays ticked... and the lists show the
    // new state once the run is recorded.
    void generateSendsTheTickedRowsShown()
    {
        QTemporaryDir dir;
        const auto folderBack = exportFolder(1, dir.path());
        auto form = open(1);
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridPendentes");
        const frame::RowSet &rows = grid->rows();
        QVERIFY(rows.rowCount() > 3);
        // Two orders that a filter on their number shows alone, of
        // categories that ask for no registry check.
        QStringList alone;
        // A filter matches text, so a key may also show other orders; only keys shown alone under
        // their own filter, in orders needing no registry check, are kept.
        for (int r = 0; r < rows.rowCount() && alone.size() < 2; ++r) {
            if (rows.value(r, QStringLiteral("CONSULTA_SEFAZ")).toInt() != 0)
                continue;
            const QString number = rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toString();
            grid->setFilterText(number);
            if (grid->shownRows().size() == 1)
                alone << number;
        }
        // Both orders are needed: one to send and one to tick and hide.
        QCOMPARE(alone.size(), 2);
        const QString sent = alone[0], hidden = alone[1];
        // The hidden one is ticked under its own filter, then the filter switches to the other and
        // that is ticked too; at the click only the sent one is shown.
        grid->setFilterText(hidden);
        child<QToolButton>(form, "b_SelecionarTodos")->click(); // the hidden one, ticked
        grid->setFilterText(sent);
        child<QToolButton>(form, "b_SelecionarTodos")->click();
        m_messages.confirmAnswers = {true};
        child<QToolButton>(form, "B_Gerar")->click();
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        // The keys of integration rows whose file name holds the temporary folder's path must be
        // the sent order's alone.
        QCOMPARE(scalar(QStringLiteral("select string_agg(sequencial_pedido::text, ',') from nuvra_ven.pedido_integracao"
                                       " where nome_arquivo like '%1%'")
                            .arg(dir.path()))
                     .toString(),
                 sent);
        // Refreshed: the sent order has gone from the pending list; the hidden
        // one is there, still ticked, and nothing else is.
        grid->setFilterText(QString());
        // With the filter cleared, every row is walked: the sent order gone, and only the hidden
        // order still ticked.
        QStringList ticked;
        for (int r = 0; r < grid->rows().rowCount(); ++r) {
            QVERIFY(grid->rows().value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toString() != sent);
            if (grid->rows().value(r, QStringLiteral("SELECIONADO")).toInt() == 1)
                ticked << grid->rows().value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toString();
        }
        QCOMPARE(ticked, QStringList{hidden});
        // The sent list shows it as soon as its page is shown, no search needed.
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoEnviado"));
        // The sent list shows the order as soon as its page is shown.
        QVERIFY(listed(child<frame::DataGrid>(form, "cxGridEnviados")).contains(sent.toDouble()));
    }

    // After a run only its orders move: they leave the pending list and join
    // the sent list already on screen, in order; the user's current row stays.
    void generateMovesOnlyTheRunsOrders()
    {
        QTemporaryDir dir;
        const auto folderBack = exportFolder(1, dir.path());
        auto form = open(1);
        auto *pages = child<QTabWidget>(form, "pgPedidos");
        auto *enviados = child<frame::DataGrid>(form, "cxGridEnviados");
        pages->setCurrentWidget(child<QWidget>(form, "tabPedidoEnviado"));
        form->B_LocalizarClick();
        const QList<double> sentBefore = listed(enviados);
        pages->setCurrentWidget(child<QWidget>(form, "tabPedidoPendente"));
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridPendentes");
        // At least four orders needing no registry check: the first, third and fourth are ticked
        // and the second is made the current row.
        const QList<int> free = rowsWithoutCheck(*grid);
        QVERIFY(free.size() >= 4);
        const auto key = [&](int row) { return grid->rows().value(row, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble(); };
        // Keys are taken before the run, since the run removes rows and shifts source indexes.
        const double a = key(free[0]), b = key(free[2]), current = key(free[1]), c = key(free[3]);
        const int before = grid->rows().rowCount();
        for (int r : {free[0], free[2], free[3]})
            grid->toggleTick(r);
        grid->setCurrentRow(free[1]);
        m_messages.confirmAnswers = {true};
        child<QToolButton>(form, "B_Gerar")->click();
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        const QList<double> pending = listed(grid);
        QVERIFY(!pending.contains(a) && !pending.contains(b));
        QCOMPARE(grid->rows().rowCount(), before - 3);
        QCOMPARE(key(grid->currentRow()), current);
        // Expected sent list: the former one plus the three run orders, sorted, which the grid
        // must show without a search.
        QList<double> expected = sentBefore;
        expected << a << b << c;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(listed(enviados), expected); // no search needed, in order
        // requireField returns the field's column index for the value reads below.
        const int fileColumn = enviados->rows().requireField(QStringLiteral("NOME_ARQUIVO"));
        // Each moved row's file name lies under the temporary folder.
        for (int r = 0; r < enviados->rows().rowCount(); ++r)
            if (QList<double>{a, b, c}.contains(enviados->rows().value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble()))
                QVERIFY(enviados->rows().value(r, fileColumn).toString().startsWith(dir.path()));

        // Sent again from the sent list: it stays there, with its new file.
        pages->setCurrentWidget(child<QWidget>(form, "tabPedidoEnviado"));
        // Locates order a in the sent list's row set.
        int row = -1;
        for (int r = 0; r < enviados->rows().rowCount() && row < 0; ++r)
            if (enviados->rows().value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble() == a)
                row = r;
        const QString first = enviados->rows().value(row, fileColumn).toString();
        enviados->toggleTick(row);
        m_messages.confirmAnswers = {true, true, true};
        child<QToolButton>(form, "B_Gerar")->click();
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        // Sending again from the sent list keeps the list as it was, while the row's file name
        // changes.
        QCOMPARE(listed(enviados), expected);
        for (int r = 0; r < enviados->rows().rowCount(); ++r)
            if (enviados->rows().value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble() == a)
                QVERIFY2(enviados->rows().value(r, fileColumn).toString() != first, qPrintable(first));
    }

    // Declining keeps the ticks (the Ravex layout's "Enviar": tst_consoleravex).
    void generateDeclinedAndRavex()
    {
        auto form = open(1);
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridPendentes");
        // Every row needing no registry check is ticked.
        for (int r : rowsWithoutCheck(*grid))
            grid->toggleTick(r);
        const int ticked = grid->tickedShownRows().size();
        QVERIFY(ticked > 0);
        // Answering no to the confirmation.
        m_messages.confirmAnswers = {false};
        child<QToolButton>(form, "B_Gerar")->click();
        // Declining keeps every tick and leaves the progress panel hidden.
        QCOMPARE(child<frame::DataGrid>(form, "cxGridPendentes")->tickedShownRows().size(), ticked);
        QVERIFY(!child<QWidget>(form, "pnlProgressBar")->isVisible());
    }

    // A generic-planner company without a usable export folder: one
    // message, and the ticks stay for when the folder is set.
    void generateRefusedFolderKeepsTheTicks_data()
    {
        // An empty folder and a relative one, both refused for company 2.
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << "";
        QTest::newRow("relative") << "exportacao";
    }
    void generateRefusedFolderKeepsTheTicks()
    {
        QFETCH(QString, folder);
        // Set for company 2 and set back to the fixed folder when the slot ends.
        const auto folderBack = exportFolder(2, folder);
        auto form = open(2);
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridPendentes");
        // At most two rows needing no registry check are ticked.
        for (int r : rowsWithoutCheck(*grid).mid(0, 2))
            grid->toggleTick(r);
        const QList<int> ticked = grid->tickedShownRows();
        QVERIFY(!ticked.isEmpty());
        m_messages.confirmAnswers = {true};
        child<QToolButton>(form, "B_Gerar")->click();
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        // Exactly the question and one refusal, with nothing reported to the error sink.
        QCOMPARE(m_messages.shown.size(), 2); // the question and one error
        QVERIFY(m_messages.shown[1].startsWith(u"error: OPERAÇÃO NÃO PERMITIDA!"_qs));
        // The ticked rows are the same afterwards, ready for when the folder is set.
        QCOMPARE(child<frame::DataGrid>(form, "cxGridPendentes")->tickedShownRows(), ticked);
    }

    // After a run and its messages the keyboard is on the list it started
    // from: Space ticks a row, it never reaches "Sair".
    void focusReturnsToTheListAfterARun_data()
    {
        // Whether the run is confirmed or declined.
        QTest::addColumn<bool>("answer");
        QTest::newRow("generated") << true;
        QTest::newRow("declined") << false;
    }
    void focusReturnsToTheListAfterARun()
    {
        QFETCH(bool, answer);
        QTemporaryDir dir;
        const auto folderBack = exportFolder(1, dir.path());
        auto form = openActive(1);
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridPendentes");
        // The first row needing no registry check, or -1 when none does.
        const int row = rowsWithoutCheck(*grid).value(0, -1);
        QVERIFY(row >= 0 && grid->rows().rowCount() > 2);
        grid->setCurrentRow(row);
        grid->view()->setFocus();
        // Space on the focused list toggles the current row's tick.
        QTest::keyClick(grid->view(), Qt::Key_Space);
        QCOMPARE(grid->tickedShownRows(), QList<int>{row});
        m_messages.confirmAnswers = {answer};
        child<QToolButton>(form, "B_Gerar")->click();
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        // After the run and its messages, focus is back on the list view with a current row.
        QCOMPARE(QApplication::focusWidget(), grid->view());
        QVERIFY(grid->currentRow() >= 0);
        const int ticked = grid->tickedShownRows().size();
        // Space goes to whatever holds focus; if that were the close button the window would
        // close, so it must still be visible.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(form->isVisible());
        // Worked example: declined keeps one tick with the cursor on it, so Space unticks it, 1 -
        // 1 = 0; generated removes the sent order and leaves no tick, so Space ticks the current
        // row, giving 1.
        QCOMPARE(grid->tickedShownRows().size(), ticked == 0 ? 1 : ticked + (answer ? 1 : -1));
    }

    // An order whose category asks for the registry check brings up the
    // check's window first; with no answer from the server the client is
    // recorded as not consulted, stays ticked, and the run goes on.
    void generateRunsTheRegistryCheckFirst()
    {
        QTemporaryDir dir;
        const auto folderBack = exportFolder(1, dir.path());
        auto form = open(1);
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridPendentes");
        int row = -1;
        // Needs an order whose category asks for the registry check and whose client is of type
        // 'J'.
        for (int r = 0; r < grid->rows().rowCount() && row < 0; ++r)
            if (grid->rows().value(r, QStringLiteral("CONSULTA_SEFAZ")).toInt() == 1 &&
                grid->rows().value(r, QStringLiteral("TIPO_PESSOA")).toString() == u"J")
                row = r;
        QVERIFY(row >= 0);
        const QString order = grid->rows().value(row, QStringLiteral("SEQUENCIAL_PEDIDO")).toString();
        grid->toggleTick(row);
        bool checkShown = false;
        // The timer runs while the click blocks in the check window's modal loop, polling every 50
        // ms, and closes that window only once it is no longer consulting, so the run meets a
        // check with no answer.
        QTimer closer;
        closer.setInterval(50);
        connect(&closer, &QTimer::timeout, this, [&] {
            auto *check = qobject_cast<registry::TF_ConsultaClienteSefazMultiSelecao *>(QApplication::activeModalWidget());
            if (check && !check->consultando()) {
                checkShown = true;
                check->close();
            }
        });
        closer.start();
        m_messages.confirmAnswers = {true};
        child<QToolButton>(form, "B_Gerar")->click();
        // Stopped once the click returns, so the timer does not act in later slots.
        closer.stop();
        QVERIFY(checkShown);
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        // The order was still sent: its integration row has status 'E'.
        QCOMPARE(scalar(QStringLiteral("select situacao_integracao from nuvra_ven.pedido_integracao"
                                       " where sequencial_pedido = %1").arg(order)).toString(),
                 QStringLiteral("E"));
    }

    // A list statement that waits on another session's lock can be stopped
    // with Esc: the list stays as it was and the window stays open.
    void waitingStatementStoppedWithEsc()
    {
        auto form = open(1);
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridPendentes");
        const int before = grid->rows().rowCount();
        // A second session takes an access exclusive lock on the order table inside an open
        // transaction, so the list statement waits.
        PGconn *other = m_db->openSession();
        PQclear(PQexec(other, "begin; lock table nuvra_ven.pedido in access exclusive mode"));
        // The timer fires in the event loop the wait keeps running: it checks that the cancel
        // button is on screen and presses Esc.
        QTimer::singleShot(300, form.get(), [&] {
            QVERIFY(child<QWidget>(form, "btnCancelarProgresso")->isVisible());
            QTest::keyClick(form.get(), Qt::Key_Escape);
        });
        child<QToolButton>(form, "B_Localizar")->click();
        // Rolling back ends the transaction and releases the lock.
        PQclear(PQexec(other, "rollback"));
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QCOMPARE(m_messages.shown.constLast(),
                 QStringLiteral("information: Consulta cancelada. A lista ficou como estava."));
        QCOMPARE(grid->rows().rowCount(), before);
        QVERIFY(form->isVisible());
        QVERIFY(child<QToolButton>(form, "B_Localizar")->isEnabled());
        // The session goes on.
        form->B_LocalizarClick();
        // A new search after the cancel works and finds the same rows.
        QCOMPARE(grid->rows().rowCount(), before);
    }

    // "&Gerar" while another workstation's run of the company holds its lock:
    // the wait shows its "Cancelar", Esc gives it up, nothing is sent, the
    // ticks stay and the window stays.
    void waitingRunGivenUpWithEsc()
    {
        QTemporaryDir dir;
        const auto folderBack = exportFolder(1, dir.path());
        auto form = open(1);
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridPendentes");
        const int row = rowsWithoutCheck(*grid).value(0, -1);
        QVERIFY(row >= 0);
        grid->toggleTick(row);
        PGconn *other = m_db->openSession();
        // A second session holds the advisory lock with keys (710022, 1), so the run waits on it.
        PQclear(PQexec(other, "select pg_advisory_lock(710022, 1)"));
        bool cancelShown = false;
        // After 400 ms the timer records whether the cancel button shows, then presses Esc.
        QTimer::singleShot(400, form.get(), [&] {
            cancelShown = child<QWidget>(form, "btnCancelarProgresso")->isVisible();
            QTest::keyClick(form.get(), Qt::Key_Escape);
        });
        m_messages.confirmAnswers = {true};
        child<QToolButton>(form, "B_Gerar")->click();
        // Releases every advisory lock the second session holds.
        PQclear(PQexec(other, "select pg_advisory_unlock_all()"));
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QVERIFY(cancelShown);
        QVERIFY2(m_messages.shown.constLast().contains(u"A espera foi interrompida"_qs), qPrintable(m_messages.shown.join(u'\n')));
        // No file was written, while the tick, the window and the send button remain.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(grid->tickedShownRows(), QList<int>{row});
        QVERIFY(form->isVisible());
        QVERIFY(child<QToolButton>(form, "B_Gerar")->isEnabled());
    }

    // The routed returns: listed with the orders' search, the view button
    // follows the stored file, the file opens from a folder of the user's
    // own under its base name, and undo tells its outcome.
    void routedReturns()
    {
        // Three returns of company 1: 900001 named with folder parts and storing one CRLF line as
        // its file, 900002 with no file, and 900003, which the next insert ties to a shipped
        // manifest so that undo is refused.
        sql(QStringLiteral(
            "insert into nuvra_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, data_importacao,"
            " nome_arquivo, situacao, arquivo, inconsistencias) values"
            " (900001, 1, localtimestamp(0), '../../fora/retorno.txt', 'F', convert_to('linha 1\r\n', 'UTF8'), null),"
            " (900002, 1, localtimestamp(0), 'sem_arquivo.txt', 'F', null, null),"
            " (900003, 1, localtimestamp(0), 'expedido.txt', 'F', null, null)"));
        sql(QStringLiteral("insert into nuvra_ven.romaneio (sequencial_romaneio, codigo_empresa, expedido,"
                           " id_retorno_roteirizador) values (900003, 1, 1, 900003)"));
        auto form = open(1);
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoRoteirizado"));
        form->B_LocalizarClick();
        auto *grid = child<frame::DataGrid>(form, "cxGridRota");
        // Linear search for a return's row by id, -1 once it is gone.
        const auto rowOf = [&](int id) {
            for (int r = 0; r < grid->rows().rowCount(); ++r)
                if (grid->rows().value(r, QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).toInt() == id)
                    return r;
            return -1;
        };
        QVERIFY(rowOf(900001) >= 0 && rowOf(900002) >= 0);

        // Viewing: the stored name's folders are dropped.
        QStringList opened;
        // Each path the view asks the desktop to open is collected here.
        UrlCatcher catcher([&](const QUrl &url) { opened << url.toLocalFile(); });
        // File URLs opened through QDesktopServices go to the catcher's open slot; the guard
        // removes the handler when the slot ends.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
        grid->setCurrentRow(rowOf(900002));
        // The view button is disabled on a return with no stored file and enabled on one with a
        // file.
        QVERIFY(!child<QToolButton>(form, "btnVisualizarArq")->isEnabled());
        grid->setCurrentRow(rowOf(900001));
        QVERIFY(child<QToolButton>(form, "btnVisualizarArq")->isEnabled());
        child<QToolButton>(form, "btnVisualizarArq")->click();
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened[0]).fileName(), QStringLiteral("retorno.txt"));
        // The file is written under a folder whose path holds "/nuvra-retornos-", with the stored
        // name's folder parts dropped, so "../../fora/retorno.txt" becomes retorno.txt there.
        QVERIFY(opened[0].contains(QStringLiteral("/nuvra-retornos-")));
        QVERIFY(!opened[0].contains(QStringLiteral("fora")));
        QFile viewed(opened[0]);
        QVERIFY(viewed.open(QIODevice::ReadOnly));
        // Its bytes are the stored ones.
        QCOMPARE(viewed.readAll(), QByteArray("linha 1\r\n"));
        // No program to open it: where it is, and its path for the clipboard.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // With the handler removed, the view reports the file's path in one message and puts that
        // path on the clipboard.
        m_messages.shown.clear();
        m_messages.confirmAnswers = {true};
        QApplication::clipboard()->clear();
        child<QToolButton>(form, "btnVisualizarArq")->click();
        QCOMPARE(m_messages.shown.size(), 1);
        QVERIFY2(m_messages.shown[0].contains(opened[0]), qPrintable(m_messages.shown[0]));
        QCOMPARE(QApplication::clipboard()->text(), opened[0]);

        // Undo: refused by the routine (a shipped manifest), then done.
        const auto undo = [&](int id, bool answer) {
            // Clears the log, moves the cursor to the return, queues one answer and presses undo.
            m_messages.shown.clear();
            grid->setCurrentRow(rowOf(id));
            m_messages.confirmAnswers = {answer};
            child<QToolButton>(form, "btnExcluirRota")->click();
        };
        // Declined: only the question, naming the return and its import time, with \r as its line
        // break.
        undo(900003, false);
        QCOMPARE(m_messages.shown.size(), 1); // the question only, naming the return
        QVERIFY2(m_messages.shown[0].startsWith(u"confirm: Deseja desfazer a rota importada pelo sistema?\rRetorno 900003, importado em "_qs),
                 qPrintable(m_messages.shown[0]));
        // Accepted: the routine refuses and its reason is stored in INCONSISTENCIAS.
        undo(900003, true);
        QCOMPARE(m_messages.shown.constLast(),
                 QStringLiteral("information: A rota não pode ser desfeita, verifique o motivo no campo inconsistências."));
        QVERIFY(grid->rows().value(rowOf(900003), QStringLiteral("INCONSISTENCIAS")).toString().contains(u"já foi expedido"));
        // The cursor stays on the return the routine refused to undo.
        QCOMPARE(grid->currentRow(), rowOf(900003));
        const int at = rowOf(900002);
        undo(900002, true);
        // The return without a file is undone and its row removed.
        QCOMPARE(m_messages.shown.constLast(), QStringLiteral("information: Processo desfazer rota concluído."));
        // Worked example: undoing row 1 of 3 leaves the cursor on the new row 1; undoing the last,
        // row 2 of 3, leaves it on row 1.
        QCOMPARE(rowOf(900002), -1);
        // Then on its neighbour, not back on the first row.
        QCOMPARE(grid->currentRow(), std::min(at, int(grid->rows().rowCount()) - 1));

        // An error raised by the routine reaches the error window.
        sql(QStringLiteral("create function pg_temp.falha() returns trigger language plpgsql as"
                           " $$ begin raise exception 'falha no desfazer'; end $$"));
        // The trigger, using a function in the session's temporary schema, raises on any delete
        // from the returns table, so the undo fails inside the database.
        sql(QStringLiteral("create trigger falha before delete on nuvra_ven.retorno_roteirizador"
                           " for each row execute function pg_temp.falha()"));
        // The trigger is dropped right after the undo so later deletes work.
        undo(900001, true);
        sql(QStringLiteral("drop trigger falha on nuvra_ven.retorno_roteirizador"));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(u"falha no desfazer"), qPrintable(m_errors[0]));
        // The failed undo reaches the error window once and leaves the return listed.
        QVERIFY(rowOf(900001) >= 0);
        // Cleared so later checks in the slot see no errors.
        m_errors.clear();

        // Ravex returns are not undone here.
        auto ravex = open(4);
        // Company 4's return 900004 is inserted after its form opens and then listed by the
        // search.
        sql(QStringLiteral("insert into nuvra_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa,"
                           " data_importacao, situacao) values (900004, 4, localtimestamp(0), 'F')"));
        child<QTabWidget>(ravex, "pgPedidos")->setCurrentWidget(child<QWidget>(ravex, "tabPedidoRoteirizado"));
        ravex->B_LocalizarClick();
        m_messages.shown.clear();
        m_messages.confirmAnswers = {true};
        child<QToolButton>(ravex, "btnExcluirRota")->click();
        QCOMPARE(m_messages.shown.constLast(), QStringLiteral("information: Processo desfazer rota Ravex não permitido."));
        // Company 4's undo is refused with a message and the return stays stored.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_ven.retorno_roteirizador where id_retorno_roteirizador = 900004")).toInt(), 1);
    }

    void noCompanyChosen()
    {
        auto form = open(1);
        // With no company selected the search is refused with a single error through the sink.
        child<QComboBox>(form, "cmbEmpresa")->setCurrentIndex(-1);
        child<QToolButton>(form, "B_Localizar")->click();
        QCOMPARE(m_errors, QStringList{"Selecione a empresa."});
    }
};

// QTEST_MAIN builds the application object and runs the private slots in order; the moc include
// that follows supplies the meta-object code for the Q_OBJECT classes declared in this file.
QTEST_MAIN(TestConsole)
#include "tst_console.moc"
