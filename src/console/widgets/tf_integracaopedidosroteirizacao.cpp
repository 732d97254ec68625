/*
 * The routing console window: it builds its pages, loads the companies at show time, and reads the
 * chosen company's parameters, whose planner decides which tabs, buttons and columns show. A
 * search reads only the order list whose page is visible, within the validated period, and records
 * that period. Lists that a run changes while another page is visible are marked stale and read
 * again when they are shown. Sending, processing returns, undoing a route and the initial loads
 * each call a core routine with the shared message sink and progress panel. Afterwards only the
 * affected orders are merged back into the lists. setBusy and m_stop let Esc or "Sair" stop a
 * query or a wait instead of closing the window.
 */
#include "console/widgets/tf_integracaopedidosroteirizacao.h"

#include "console/core/exportrun.h"
#include "console/core/initialloads.h"
#include "console/core/processaretorno.h"
#include "console/core/routedreturns.h"
#include "import/widgets/importwindow.h"
#include "import/widgets/tf_roteirizadosdetalhes.h"
#include "db/connection.h"
#include "db/error.h"
#include "frame/core/errors.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/datefield.h"
#include "frame/widgets/gridexport.h"
#include "frame/widgets/handler.h"
#include "frame/core/helpers.h"
#include "frame/core/workstation.h"
#include "frame/widgets/progresspanel.h"
#include "frame/widgets/qtuserio.h"
#include "planners/planners.h"
#include "planners/ravex/widgets/tf_integracaomonitoramentoviagens.h"
#include "registry/widgets/tf_consultaclientesefazmultiselecao.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QScopeGuard>
#include <QSet>
#include <QHBoxLayout>
#include <QTreeView>
#include <QHeaderView>
#include <QUrl>
#include <QPlainTextEdit>
#include <QDialog>
#include <QDesktopServices>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace {
// Gives tr() the context "ConsoleWindow", the same one the QT_TRANSLATE_NOOP marks below use, so
// texts marked there are found when shown() or tickButton translate them at run time.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ConsoleWindow)
};
} // namespace

namespace nuvra::console {

using frame::DataGrid;
using frame::GridColumn;
using frame::onSignal;
using planners::ravex::TF_IntegracaoMonitoramentoViagens;

namespace {

// Functions, not constants: the texts follow the language installed at run time.
QString hintSelectAll() { return Tr::tr("Selecionar Todos"); }
QString hintUnselectAll() { return Tr::tr("Desmarcar Todos"); }
QString hintInvert() { return Tr::tr("Inverter Seleção"); }
QString hintExport() { return Tr::tr("Gerar arquivo de Conferência no Excel"); }

// A visible column whose caption is translated when the column is built; literals passed here are
// marked with QT_TRANSLATE_NOOP in the same context so the translation tools collect them.
GridColumn shown(const char *field, const char *caption, const char *format = "")
{
    return {QString::fromLatin1(field), Tr::tr(caption), true, QString::fromLatin1(format), -1};
}

// A column kept in the rows but never displayed; code and the tick totals can still read its
// value.
GridColumn hidden(const char *field)
{
    return {QString::fromLatin1(field), QString(), false, QString(), -1};
}

// The sixteen fields appended invisibly to all three order lists; SITUACAO feeds the red row
// colour and VALOR_TOTAL the tick totals, so removing them here silently breaks both.
QList<GridColumn> hiddenOrderColumns()
{
    QList<GridColumn> out;
    for (const char *f : {"PEDIDO_INATIVO", "CODIGO_CLIENTE", "ENDERECO", "UF", "CEP", "TELEFONE", "FAX", "ESTADO",
                          "SITUACAO", "ID_ENTRADA", "NUMERO", "VALOR_TOTAL", "TEMPO_SERVICO", "OBSERVACAO_PEDIDO",
                          "SEQUENCIAL_REGIAO_VENDA", "CODIGO_REPRESENTANTE"})
        out << hidden(f);
    return out;
}

// The parent owns the button and supplies the style the standard icon comes from; the text sits
// beside the icon on an auto-raised button.
QToolButton *panelButton(QWidget *parent, const QString &name, QStyle::StandardPixmap icon, const QString &text,
                         const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

// The initial loads' tick buttons: action 0 unmark, 1 mark, 2 invert.
QToolButton *tickButton(QWidget *parent, const char *name, int action)
{
    // Both arrays are indexed by action, so action must be 0, 1 or 2; any other value reads past
    // their end.
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogCancelButton, QStyle::SP_DialogApplyButton,
                                                   QStyle::SP_BrowserReload};
    static const char *const texts[] = {QT_TRANSLATE_NOOP("ConsoleWindow", "Desmarcar Todos"),
                                        QT_TRANSLATE_NOOP("ConsoleWindow", "Selecionar Todos"),
                                        QT_TRANSLATE_NOOP("ConsoleWindow", "Inverter Seleção")};
    // Translated at each call from the untranslated mark; the same text serves as the caption and
    // the tooltip.
    const QString text = Tr::tr(texts[action]);
    return panelButton(parent, QString::fromLatin1(name), icons[action], text, text);
}

frame::DateField *dateEdit(QWidget *parent, const QString &name)
{
    auto *e = new frame::DateField(parent);
    e->setObjectName(name);
    return e;
}

} // namespace

// Steps run in dependency order: the message sink, the toolbar, both pages, the progress panel,
// and only then wireHandlers, which connects the pointers the pages create.
TF_IntegracaoPedidosRoteirizacao::TF_IntegracaoPedidosRoteirizacao(QWidget *parent, frame::Messages *messages)
    : frame::TF_Single_Form5(parent)
{
    // A QtMessages parented to this window stands in when the caller gives none; from here on
    // m_messages is never null.
    if (!messages) {
        m_ownMessages = std::make_unique<frame::QtMessages>(this);
        messages = m_ownMessages.get();
    }
    m_messages = messages;
    setObjectName(QStringLiteral("F_IntegracaoPedidosRoteirizacao"));
    setWindowTitle(Tr::tr("Integração Roteirização"));
    resize(1200, 760);

    B_Localizar = addToolButton(QStringLiteral("B_Localizar"), Tr::tr("&Localizar"), Tr::tr("Localizar Pedidos"));
    B_Gerar = addToolButton(QStringLiteral("B_Gerar"), Tr::tr("&Gerar"), Tr::tr("Gerar Arquivo Exportação"));
    B_ProcessarRetorno = addToolButton(QStringLiteral("B_ProcessarRetorno"), Tr::tr("&Processar Retorno"),
                                       Tr::tr("Processar Arquivo de Retorno"));
    B_Localizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    B_Gerar->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    B_ProcessarRetorno->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    for (QToolButton *b : {B_Localizar, B_Gerar, B_ProcessarRetorno})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // The tab widget takes stretch 1 so it gets the spare height, and the progress panel added
    // below keeps its own.
    pgPrincipal = new QTabWidget(clientArea());
    pgPrincipal->setObjectName(QStringLiteral("pgPrincipal"));
    clientLayout()->addWidget(pgPrincipal, 1);
    buildOrderPages();
    buildLoadPage();

    m_progress = std::make_unique<frame::ProgressPanel>(clientArea());
    clientLayout()->addWidget(m_progress->widget());
    // While a run waits for another workstation's, the window waits too, and
    // Esc or "Sair" give the wait up instead of closing.
    m_progress->setWaitingHook([this](bool waiting) {
        m_stop = waiting ? std::function<void()>([this] { m_progress->giveUpWaiting(); }) : nullptr;
        // While the wait lasts, the toolbar and pages are disabled so no second run can start.
        setBusy(waiting);
    });

    // Created with the console and released with it.
    F_RoteirizadosDetalhes = new importing::TF_RoteirizadosDetalhes(this);
    wireHandlers();

    // FormCreate: "Pendentes" first.
    pgPedidos->setCurrentWidget(tabPedidoPendente);
}

TF_IntegracaoPedidosRoteirizacao::~TF_IntegracaoPedidosRoteirizacao() = default;

void TF_IntegracaoPedidosRoteirizacao::wireHandlers()
{
    onSignal(B_Localizar, &QToolButton::clicked, this, [this] { B_LocalizarClick(); });
    onSignal(B_Gerar, &QToolButton::clicked, this, [this] { B_GerarClick(); });
    onSignal(B_ProcessarRetorno, &QToolButton::clicked, this, [this] { B_ProcessarRetornoClick(); });
    onSignal(btnExcluirRota, &QToolButton::clicked, this, [this] { btnExcluirRotaClick(); });
    onSignal(btnVisualizarArq, &QToolButton::clicked, this, [this] { btnVisualizarArqClick(); });
    onSignal(btnDetalhesRota, &QToolButton::clicked, this, [this] { btnDetalhesRotaClick(); });
    // The view button follows the selected return's stored file.
    onSignal(cxGridRota, &DataGrid::currentRowChanged, this, [this](int row) {
        // A row of -1, as on an empty grid, leaves the button disabled; otherwise it follows the
        // row's TEM_ARQUIVO flag.
        btnVisualizarArq->setEnabled(row >= 0 && cxGridRota->rows().value(row, QStringLiteral("TEM_ARQUIVO")).toBool());
    });
    // The inconsistencies' pop-up editor: read-only, 800 pixels wide.
    onSignal(cxGridRota, &DataGrid::rowActivated, this, [this](int row) { showInconsistencias(row); });
    onSignal(cmbEmpresa, &QComboBox::activated, this, [this] { cmbEmpresaCloseUp(); });
    onSignal(pgPrincipal, &QTabWidget::currentChanged, this, [this] { pgPrincipalChange(); });
    onSignal(pgCargaInicial, &QTabWidget::currentChanged, this, [this] { pgCargaInicialChange(); });
    // A list a run changed while another page was shown is read when shown.
    onSignal(pgPedidos, &QTabWidget::currentChanged, this, [this] {
        // B_LocalizarClick reads only the list whose page is visible, so at most one list is read
        // per tab change; the m_busy check keeps a running search or send from being overlapped.
        for (OrderList list : {OrderList::Pendentes, OrderList::Enviados, OrderList::Inconsistentes})
            if (m_stale.contains(list) && pgPedidos->currentWidget() == grid(list).parentWidget() && !m_busy)
                B_LocalizarClick();
    });
    onSignal(b_SelecionarTodos, &QToolButton::clicked, this, [this] { MarcarPendentes(1); });
    onSignal(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { MarcarPendentes(0); });
    onSignal(b_InverterSelecao, &QToolButton::clicked, this, [this] { InverterPendentes(); });
    onSignal(b_SelecionarTodosEnviados, &QToolButton::clicked, this, [this] { MarcarEnviados(1); });
    onSignal(b_DesmarcarTodosEnviados, &QToolButton::clicked, this, [this] { MarcarEnviados(0); });
    onSignal(b_InverterSelecaoEnviados, &QToolButton::clicked, this, [this] { InverterEnviados(); });
    onSignal(btnExportaExcel, &QToolButton::clicked, this, [this] { btnExportaExcelClick(); });
    onSignal(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    onSignal(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    onSignal(btnCargaVeiculos, &QToolButton::clicked, this, [this] { btnCargaVeiculosClick(); });
    onSignal(btnCargaProdutos, &QToolButton::clicked, this, [this] { btnCargaProdutosClick(); });
    onSignal(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    // Each load grid gets the three tick actions with tickButton's codes. The init-captures copy
    // grid and action because structured bindings cannot be captured by name before C++20.
    for (const auto &[button, grid, action] :
         {std::tuple{btnSelecionarTodosProdutos, cxGridCargaProduto, 1}, {btnDesmarcarTodosProdutos, cxGridCargaProduto, 0},
          {btnInverterSelecaoProdutos, cxGridCargaProduto, 2}, {btnSelecionarTodosVeiculos, cxGridVeiculos, 1},
          {btnDesmarcarTodosVeiculos, cxGridVeiculos, 0}, {btnInverterSelecaoVeiculos, cxGridVeiculos, 2}})
        onSignal(button, &QToolButton::clicked, this,
                 [this, grid = grid, action = action] { marcaRegistrosCarga(*grid, action); });
}

// Builds the "Pedidos" page: the company and period row, then pgPedidos with its tabs in this
// order: Pendentes, Inconsistentes, Enviados and Roteirizados.
void TF_IntegracaoPedidosRoteirizacao::buildOrderPages()
{
    tabPedidos = new QWidget(pgPrincipal);
    tabPedidos->setObjectName(QStringLiteral("tabPedidos"));
    pgPrincipal->addTab(tabPedidos, Tr::tr("Pedidos"));
    auto *layout = new QVBoxLayout(tabPedidos);

    // Company and period.
    auto *pnlTop = new QWidget(tabPedidos);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto *top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    cmbEmpresa = new QComboBox(pnlTop);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setMinimumWidth(380);
    edtDataInicial = dateEdit(pnlTop, QStringLiteral("edtDataInicial"));
    edtDataFinal = dateEdit(pnlTop, QStringLiteral("edtDataFinal"));
    auto *empresa = new QLabel(Tr::tr("Empresa"), pnlTop);
    empresa->setBuddy(cmbEmpresa);
    auto *periodo = new QLabel(Tr::tr("Período"), pnlTop);
    periodo->setBuddy(edtDataInicial);
    top->addWidget(empresa);
    top->addWidget(cmbEmpresa);
    top->addSpacing(16);
    top->addWidget(periodo);
    top->addWidget(edtDataInicial);
    top->addWidget(new QLabel(Tr::tr("a", "between the first and last day of the period"), pnlTop));
    top->addWidget(edtDataFinal);
    top->addStretch(1);
    layout->addWidget(pnlTop);

    pgPedidos = new QTabWidget(tabPedidos);
    pgPedidos->setObjectName(QStringLiteral("pgPedidos"));
    layout->addWidget(pgPedidos, 1);

    // Creates one tab page holding a filterable grid, writing the new grid into the caller's
    // pointer through the reference.
    auto page = [this](const QString &name, const QString &caption, DataGrid *&grid, const QString &gridName) {
        auto *w = new QWidget(pgPedidos);
        w->setObjectName(name);
        pgPedidos->addTab(w, caption);
        auto *l = new QVBoxLayout(w);
        grid = new DataGrid(w);
        grid->setObjectName(gridName);
        grid->setFilterVisible(true);
        l->addWidget(grid, 1);
        return w;
    };
    // Appends a button row under the grid; the static_cast holds only because page installed a
    // QVBoxLayout on every page it built.
    auto buttons = [](QWidget *page, std::initializer_list<QToolButton *> list) {
        auto *bar = new QHBoxLayout;
        for (QToolButton *b : list)
            bar->addWidget(b);
        bar->addStretch(1);
        static_cast<QVBoxLayout *>(page->layout())->addLayout(bar);
    };

    tabPedidoPendente = page(QStringLiteral("tabPedidoPendente"), Tr::tr("Pendentes"), cxGridPendentes,
                             QStringLiteral("cxGridPendentes"));
    b_SelecionarTodos = panelButton(tabPedidoPendente, QStringLiteral("b_SelecionarTodos"), QStyle::SP_DialogApplyButton,
                                    hintSelectAll(), hintSelectAll());
    b_DesmarcarTodos = panelButton(tabPedidoPendente, QStringLiteral("b_DesmarcarTodos"), QStyle::SP_DialogCancelButton,
                                   hintUnselectAll(), hintUnselectAll());
    b_InverterSelecao = panelButton(tabPedidoPendente, QStringLiteral("b_InverterSelecao"), QStyle::SP_BrowserReload,
                                    hintInvert(), hintInvert());
    btnExportaExcel = panelButton(tabPedidoPendente, QStringLiteral("btnExportaExcel"), QStyle::SP_DialogSaveButton,
                                  Tr::tr("Excel"), hintExport());
    buttons(tabPedidoPendente, {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao, btnExportaExcel});

    tabPedidosInconsistente = page(QStringLiteral("tabPedidosInconsistente"), Tr::tr("Inconsistentes"),
                                   cxGridInconsistentes, QStringLiteral("cxGridInconsistentes"));
    SpeedButton3 = panelButton(tabPedidosInconsistente, QStringLiteral("SpeedButton3"), QStyle::SP_FileDialogContentsView,
                               Tr::tr("Imprimir"), Tr::tr("Imprimir"));
    buttons(tabPedidosInconsistente, {SpeedButton3});

    tabPedidoEnviado = page(QStringLiteral("tabPedidoEnviado"), Tr::tr("Enviados"), cxGridEnviados,
                            QStringLiteral("cxGridEnviados"));
    b_SelecionarTodosEnviados = panelButton(tabPedidoEnviado, QStringLiteral("b_SelecionarTodosEnviados"),
                                            QStyle::SP_DialogApplyButton, hintSelectAll(), hintSelectAll());
    b_DesmarcarTodosEnviados = panelButton(tabPedidoEnviado, QStringLiteral("b_DesmarcarTodosEnviados"),
                                           QStyle::SP_DialogCancelButton, hintUnselectAll(), hintUnselectAll());
    b_InverterSelecaoEnviados = panelButton(tabPedidoEnviado, QStringLiteral("b_InverterSelecaoEnviados"),
                                            QStyle::SP_BrowserReload, hintInvert(), hintInvert());
    SpeedButton1 = panelButton(tabPedidoEnviado, QStringLiteral("SpeedButton1"), QStyle::SP_DialogSaveButton,
                               Tr::tr("Excel"), hintExport());
    buttons(tabPedidoEnviado, {b_SelecionarTodosEnviados, b_DesmarcarTodosEnviados, b_InverterSelecaoEnviados, SpeedButton1});

    // Called here so that the Roteirizados tab follows Enviados.
    buildRoutedPage();

    // Columns the three order lists share, appended after each list's own leading columns.
    const QList<GridColumn> tail = {shown("DATA_EMISSAO", QT_TRANSLATE_NOOP("ConsoleWindow", "Emissão"), "dd/mm/yyyy"),
                                    shown("DATA_ENTREGA", QT_TRANSLATE_NOOP("ConsoleWindow", "Entrega"), "dd/mm/yyyy"),
                                    shown("TOTAL_PESO", QT_TRANSLATE_NOOP("ConsoleWindow", "Peso"), "##,##0.00"), shown("TOTAL_QTDE", QT_TRANSLATE_NOOP("ConsoleWindow", "Volumes"), "##,##0")};
    // SELECIONADO is the 28-pixel tick column; setTickField below makes ticking write into it.
    QList<GridColumn> pending = {{QStringLiteral("SELECIONADO"), QString(), true, QString(), 28},
                                 shown("SEQUENCIAL_PEDIDO", QT_TRANSLATE_NOOP("ConsoleWindow", "Pedido")), shown("SEQUENCIAL_ROMANEIO", QT_TRANSLATE_NOOP("ConsoleWindow", "Romaneio")),
                                 shown("RAZAO_SOCIAL", QT_TRANSLATE_NOOP("ConsoleWindow", "Razão Social")), shown("NOME_FANTAZIA", QT_TRANSLATE_NOOP("ConsoleWindow", "Nome Fantasia")),
                                 shown("BAIRRO", QT_TRANSLATE_NOOP("ConsoleWindow", "Bairro")), shown("CIDADE", QT_TRANSLATE_NOOP("ConsoleWindow", "Cidade")), shown("REPRESENTANTE", QT_TRANSLATE_NOOP("ConsoleWindow", "Vendedor"))};
    pending << tail << shown("NOME", QT_TRANSLATE_NOOP("ConsoleWindow", "Região Venda")) << hiddenOrderColumns();
    cxGridPendentes->setColumns(pending);
    cxGridPendentes->setTickField(QStringLiteral("SELECIONADO"));

    QList<GridColumn> inconsistent = {shown("SEQUENCIAL_PEDIDO", QT_TRANSLATE_NOOP("ConsoleWindow", "Pedido")), shown("SEQUENCIAL_ROMANEIO", QT_TRANSLATE_NOOP("ConsoleWindow", "Romaneio")),
                                      shown("SITUACAO_SINTEGRA", QT_TRANSLATE_NOOP("ConsoleWindow", "Motivo")), shown("RAZAO_SOCIAL", QT_TRANSLATE_NOOP("ConsoleWindow", "Razão Social")),
                                      shown("NOME_FANTAZIA", QT_TRANSLATE_NOOP("ConsoleWindow", "Nome Fantasia")), shown("BAIRRO", QT_TRANSLATE_NOOP("ConsoleWindow", "Bairro")),
                                      shown("CIDADE", QT_TRANSLATE_NOOP("ConsoleWindow", "Cidade")), shown("REPRESENTANTE", QT_TRANSLATE_NOOP("ConsoleWindow", "Vendedor"))};
    inconsistent << tail << shown("NOME", QT_TRANSLATE_NOOP("ConsoleWindow", "Região Venda")) << hiddenOrderColumns();
    cxGridInconsistentes->setColumns(inconsistent);

    // The sent list shows RAZAO_SOCIAL under "Cliente" and adds the file the order went out in.
    QList<GridColumn> sent = {{QStringLiteral("SELECIONADO"), QString(), true, QString(), 28},
                              shown("SEQUENCIAL_PEDIDO", QT_TRANSLATE_NOOP("ConsoleWindow", "Pedido")), shown("RAZAO_SOCIAL", QT_TRANSLATE_NOOP("ConsoleWindow", "Cliente")),
                              shown("NOME_FANTAZIA", QT_TRANSLATE_NOOP("ConsoleWindow", "Nome Fantasia")), shown("BAIRRO", QT_TRANSLATE_NOOP("ConsoleWindow", "Bairro")), shown("CIDADE", QT_TRANSLATE_NOOP("ConsoleWindow", "Cidade")),
                              shown("REPRESENTANTE", QT_TRANSLATE_NOOP("ConsoleWindow", "Vendedor"))};
    GridColumn file = shown("NOME_ARQUIVO", QT_TRANSLATE_NOOP("ConsoleWindow", "Arquivo"));
    file.elide = Qt::ElideLeft; // the folder gives way, the file name stays whole
    sent << tail << file << hiddenOrderColumns();
    cxGridEnviados->setColumns(sent);
    cxGridEnviados->setTickField(QStringLiteral("SELECIONADO"));

    // What is ticked weighs, counts and is worth this much, in the lists' formats.
    const QList<frame::TickTotal> totals = {{QStringLiteral("TOTAL_PESO"), Tr::tr("Peso"), QStringLiteral("##,##0.00")},
                                            {QStringLiteral("TOTAL_QTDE"), Tr::tr("Volumes"), QStringLiteral("##,##0")},
                                            {QStringLiteral("VALOR_TOTAL"), Tr::tr("Valor"), QStringLiteral("##,##0.00")}};
    cxGridPendentes->setTickTotals(totals);
    cxGridEnviados->setTickTotals(totals);

    // Cancelled orders in red; in the sent list also those of status "R".
    cxGridPendentes->setRowColor([](const frame::RowSet &rows, int row) {
        const int field = rows.fieldIndex(QStringLiteral("SITUACAO"));
        return field >= 0 && rows.value(row, field).toString() == u"C" ? QColor(Qt::red) : QColor(Qt::black);
    });
    cxGridEnviados->setRowColor([](const frame::RowSet &rows, int row) {
        const int field = rows.fieldIndex(QStringLiteral("SITUACAO"));
        const QString s = field >= 0 ? rows.value(row, field).toString() : QString();
        return s == u"C" || s == u"R" ? QColor(Qt::red) : QColor(Qt::black);
    });
}

// The returns list with a side column of buttons. btnVisualizarArq starts disabled and is enabled
// only by the current-row handler or reopenReturns, for a row with a stored file.
void TF_IntegracaoPedidosRoteirizacao::buildRoutedPage()
{
    tabPedidoRoteirizado = new QWidget(pgPedidos);
    tabPedidoRoteirizado->setObjectName(QStringLiteral("tabPedidoRoteirizado"));
    pgPedidos->addTab(tabPedidoRoteirizado, Tr::tr("Roteirizados"));
    auto *row = new QHBoxLayout(tabPedidoRoteirizado);
    cxGridRota = new DataGrid(tabPedidoRoteirizado);
    cxGridRota->setObjectName(QStringLiteral("cxGridRota"));
    cxGridRota->setColumns({{QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), Tr::tr("Código"), true, QString(), 90},
                            {QStringLiteral("DATA_IMPORTACAO"), Tr::tr("Data Importação"), true,
                             QStringLiteral("dd/mm/yyyy hh:nn:ss"), 160},
                            shown("INCONSISTENCIAS", QT_TRANSLATE_NOOP("ConsoleWindow", "Inconsistências")), hidden("SITUACAODESC"),
                            hidden("CODIGO_EMPRESA"), hidden("SITUACAO"), hidden("NOME_ARQUIVO"),
                            hidden("TEM_ARQUIVO")});
    // The inconsistencies take what the code and the date leave.
    cxGridRota->view()->header()->setStretchLastSection(true);
    row->addWidget(cxGridRota, 1);
    auto *panel = new QVBoxLayout;
    btnDetalhesRota = panelButton(tabPedidoRoteirizado, QStringLiteral("btnDetalhesRota"),
                                  QStyle::SP_FileDialogDetailedView, Tr::tr("Detalhes"),
                                  Tr::tr("Visualizar Detalhes"));
    btnExcluirRota = panelButton(tabPedidoRoteirizado, QStringLiteral("btnExcluirRota"), QStyle::SP_TrashIcon,
                                 Tr::tr("Excluir"), Tr::tr("Excluir Rota"));
    btnVisualizarArq = panelButton(tabPedidoRoteirizado, QStringLiteral("btnVisualizarArq"), QStyle::SP_FileIcon,
                                   Tr::tr("Arquivo"), Tr::tr("Visualizar Arquivo de Retorno"));
    for (QToolButton *b : {btnDetalhesRota, btnExcluirRota, btnVisualizarArq})
        panel->addWidget(b);
    panel->addStretch(1);
    row->addLayout(panel);
    btnVisualizarArq->setEnabled(false);
}

// Builds the "Carga Inicial" page with the Produtos, Veículos and Clientes tabs. The clients grid
// has no tick field: it is filled by a search on this page.
void TF_IntegracaoPedidosRoteirizacao::buildLoadPage()
{
    tbCargaInicial = new QWidget(pgPrincipal);
    tbCargaInicial->setObjectName(QStringLiteral("tbCargaInicial"));
    pgPrincipal->addTab(tbCargaInicial, Tr::tr("Carga Inicial"));
    auto *layout = new QVBoxLayout(tbCargaInicial);
    pgCargaInicial = new QTabWidget(tbCargaInicial);
    pgCargaInicial->setObjectName(QStringLiteral("pgCargaInicial"));
    layout->addWidget(pgCargaInicial, 1);

    tbProdutos = new QWidget(pgCargaInicial);
    tbProdutos->setObjectName(QStringLiteral("tbProdutos"));
    pgCargaInicial->addTab(tbProdutos, Tr::tr("Produtos"));
    tbVeiculos = new QWidget(pgCargaInicial);
    tbVeiculos->setObjectName(QStringLiteral("tbVeiculos"));
    pgCargaInicial->addTab(tbVeiculos, Tr::tr("Veículos"));
    tbClientes = new QWidget(pgCargaInicial);
    tbClientes->setObjectName(QStringLiteral("tbClientes"));
    pgCargaInicial->addTab(tbClientes, Tr::tr("Clientes"));

    auto *vehicles = new QVBoxLayout(tbVeiculos);
    cxGridVeiculos = new DataGrid(tbVeiculos);
    cxGridVeiculos->setObjectName(QStringLiteral("cxGridVeiculos"));
    // ID_INTEGRACAO_RAVEX starts hidden; applyPlannerAfterReading shows it only for a planner that
    // sends by service.
    cxGridVeiculos->setColumns({{QStringLiteral("SELECIONADO"), QString(), true, QString(), 28},
                                shown("CODIGO", QT_TRANSLATE_NOOP("ConsoleWindow", "Código")),
                                {QStringLiteral("ID_INTEGRACAO_RAVEX"), Tr::tr("ID Ravex"), false, QString(), -1},
                                shown("DENOMINACAO", QT_TRANSLATE_NOOP("ConsoleWindow", "Descrição")), shown("NUMERO_PLACA", QT_TRANSLATE_NOOP("ConsoleWindow", "Placa")),
                                shown("UF_PLACA", QT_TRANSLATE_NOOP("ConsoleWindow", "UF")), shown("MODELO", QT_TRANSLATE_NOOP("ConsoleWindow", "Modelo")),
                                shown("PROPRIETARIO", QT_TRANSLATE_NOOP("ConsoleWindow", "Proprietário"))});
    cxGridVeiculos->setTickField(QStringLiteral("SELECIONADO"));
    vehicles->addWidget(cxGridVeiculos, 1);
    btnCargaVeiculos = panelButton(tbVeiculos, QStringLiteral("btnCargaVeiculos"), QStyle::SP_ArrowForward,
                                   Tr::tr("Gerar Carga"), Tr::tr("Gerar carga de veículos"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(btnCargaVeiculos);
    bar->addStretch(1);
    // Inserted at index 0, so the send button sits above the grid although it is created after it.
    vehicles->insertLayout(0, bar);
    auto *vehicleTicks = new QHBoxLayout;
    btnSelecionarTodosVeiculos = tickButton(tbVeiculos, "btnSelecionarTodosVeiculos", 1);
    btnDesmarcarTodosVeiculos = tickButton(tbVeiculos, "btnDesmarcarTodosVeiculos", 0);
    btnInverterSelecaoVeiculos = tickButton(tbVeiculos, "btnInverterSelecaoVeiculos", 2);
    for (QToolButton *b : {btnSelecionarTodosVeiculos, btnDesmarcarTodosVeiculos, btnInverterSelecaoVeiculos})
        vehicleTicks->addWidget(b);
    vehicleTicks->addStretch(1);
    vehicles->addLayout(vehicleTicks);

    auto *clients = new QVBoxLayout(tbClientes);
    auto *period = new QHBoxLayout;
    // These two dates bound the clients' load and its list, independently of the order period on
    // the first page.
    cxDtInicialCargaDados = dateEdit(tbClientes, QStringLiteral("cxDtInicialCargaDados"));
    cxDtFinalCargaDados = dateEdit(tbClientes, QStringLiteral("cxDtFinalCargaDados"));
    SpeedButton2 = panelButton(tbClientes, QStringLiteral("SpeedButton2"), QStyle::SP_ArrowForward,
                               Tr::tr("Gerar Carga"), Tr::tr("Gerar carga de clientes"));
    period->addWidget(SpeedButton2);
    period->addWidget(new QLabel(Tr::tr("Clientes com Fatramento entre"), tbClientes));
    period->addWidget(cxDtInicialCargaDados);
    period->addWidget(new QLabel(Tr::tr("e"), tbClientes));
    period->addWidget(cxDtFinalCargaDados);
    period->addStretch(1);
    clients->addLayout(period);
    cxGrid1 = new DataGrid(tbClientes);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({shown("CODIGO_CLIENTE", QT_TRANSLATE_NOOP("ConsoleWindow", "Código")), shown("RAZAO_SOCIAL", QT_TRANSLATE_NOOP("ConsoleWindow", "Razão Social")),
                         shown("ENDERECO", QT_TRANSLATE_NOOP("ConsoleWindow", "Endereço")), shown("CEP", QT_TRANSLATE_NOOP("ConsoleWindow", "CEP")), shown("MUNICIPIO", QT_TRANSLATE_NOOP("ConsoleWindow", "Cidade")),
                         shown("ESTADO", QT_TRANSLATE_NOOP("ConsoleWindow", "UF"))});
    clients->addWidget(cxGrid1, 1);
    auto *products = new QVBoxLayout(tbProdutos);
    auto *productBar = new QHBoxLayout;
    btnCargaProdutos = panelButton(tbProdutos, QStringLiteral("btnCargaProdutos"), QStyle::SP_ArrowForward,
                                   Tr::tr("Gerar Carga"), Tr::tr("Gerar carga de produtos"));
    productBar->addWidget(btnCargaProdutos);
    productBar->addStretch(1);
    products->addLayout(productBar);
    auto *productTicks = new QHBoxLayout;
    btnSelecionarTodosProdutos = tickButton(tbProdutos, "btnSelecionarTodosProdutos", 1);
    btnDesmarcarTodosProdutos = tickButton(tbProdutos, "btnDesmarcarTodosProdutos", 0);
    btnInverterSelecaoProdutos = tickButton(tbProdutos, "btnInverterSelecaoProdutos", 2);
    cxGridCargaProduto = new DataGrid(tbProdutos);
    cxGridCargaProduto->setObjectName(QStringLiteral("cxGridCargaProduto"));
    cxGridCargaProduto->setColumns({{QStringLiteral("SELECIONADO"), QString(), true, QString(), 28},
                                    shown("FAMILIA", QT_TRANSLATE_NOOP("ConsoleWindow", "Família")), shown("GRUPO", QT_TRANSLATE_NOOP("ConsoleWindow", "Grupo")), hidden("CODIGO_GRUPO"),
                                    hidden("CODIGO_FAMILIA")});
    cxGridCargaProduto->setTickField(QStringLiteral("SELECIONADO"));
    products->addWidget(cxGridCargaProduto, 1);
    for (QToolButton *b : {btnSelecionarTodosProdutos, btnDesmarcarTodosProdutos, btnInverterSelecaoProdutos})
        productTicks->addWidget(b);
    productTicks->addStretch(1);
    products->addLayout(productTicks);
}

// Parameters are a single row; only row 0 is read, and an empty set stops the caller with a
// Failure message.
QVariant TF_IntegracaoPedidosRoteirizacao::parametro(const QString &field) const
{
    if (m_parametros.rowCount() == 0)
        throw frame::Failure(Tr::tr("A empresa não tem parâmetros de roteirização."));
    return m_parametros.value(0, field);
}

// Chosen from the parameter rows on every call, so it changes as soon as openParametros reads
// another company.
const planners::Planner &TF_IntegracaoPedidosRoteirizacao::planner() const
{
    return planners::plannerFor(m_parametros);
}

frame::Progress &TF_IntegracaoPedidosRoteirizacao::progress()
{
    return *m_progress;
}

// Enviados, and any value outside the switch, falls through to the sent grid.
frame::DataGrid &TF_IntegracaoPedidosRoteirizacao::grid(OrderList list) const
{
    switch (list) {
    case OrderList::Pendentes:
        return *cxGridPendentes;
    case OrderList::Inconsistentes:
        return *cxGridInconsistentes;
    case OrderList::Enviados:
        break;
    }
    return *cxGridEnviados;
}

QVariant TF_IntegracaoPedidosRoteirizacao::codigoEmpresa() const
{
    // The item data is the company code stored as a double by FormShow; with nothing chosen the
    // result is a null QVariant.
    return cmbEmpresa->currentIndex() < 0 ? QVariant() : cmbEmpresa->currentData();
}

void TF_IntegracaoPedidosRoteirizacao::setCodigoEmpresa(double company)
{
    cmbEmpresa->setCurrentIndex(cmbEmpresa->findData(company));
}

QDate TF_IntegracaoPedidosRoteirizacao::dataInicial() const
{
    return edtDataInicial->date();
}

QDate TF_IntegracaoPedidosRoteirizacao::dataFinal() const
{
    return edtDataFinal->date();
}

// The companies are loaded before setCodigoEmpresa, which must run before openParametros because
// the parameters are read for the selected item. With the server date as today, the order period
// covers the last 30 days and the clients' load period the last 360.
void TF_IntegracaoPedidosRoteirizacao::FormShow()
{
    TF_Single_Form5::FormShow();

    m_empresas = readCompanies();
    cmbEmpresa->clear();
    for (int r = 0; r < m_empresas.rowCount(); ++r)
        cmbEmpresa->addItem(m_empresas.value(r, 1).toString(), m_empresas.value(r, 0).toDouble());
    setCodigoEmpresa(frame::EmpresaAtual().toDouble());

    openParametros();

    const QDate today = frame::DataServidor().date();
    edtDataInicial->setDate(today.addDays(-30));
    edtDataFinal->setDate(today);
    cxDtInicialCargaDados->setDate(today.addDays(-360));
    cxDtFinalCargaDados->setDate(today);

    // Only the AtShowing timing fits the load tabs here; the other timings are handled when the
    // parameters are read or when the page is entered.
    applyPlannerAtShowing();
    pgPrincipal->setCurrentWidget(tabPedidos);
    pgPedidos->setCurrentWidget(tabPedidoPendente);
    m_progress->hide();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Runs at show time and on every company change, so the tabs and captions always follow the
// company in the combo.
void TF_IntegracaoPedidosRoteirizacao::openParametros()
{
    m_parametros = readParameters(codigoEmpresa());
    applyPlannerAfterReading(); // Q_ParametrosAfterOpen
}

void TF_IntegracaoPedidosRoteirizacao::applyPlannerAfterReading()
{
    // A planner without returns hides both the "Processar Retorno" button and the Roteirizados
    // tab; one without initial loads hides the whole load page.
    const planners::Planner &p = planner();
    setToolButtonVisible(B_ProcessarRetorno, p.hasReturns());
    pgPedidos->setTabVisible(pgPedidos->indexOf(tabPedidoRoteirizado), p.hasReturns());
    pgPrincipal->setTabVisible(pgPrincipal->indexOf(tbCargaInicial), p.offersInitialLoads());
    // The title and the send buttons name the chosen company's planner.
    setWindowTitle(p.consoleCaption().isEmpty() ? Tr::tr("Integração Roteirização") : p.consoleCaption());
    const QString envio = p.sendsByService() ? Tr::tr("Enviar") : Tr::tr("&Gerar");
    B_Gerar->setText(envio);
    btnCargaVeiculos->setText(p.sendsByService() ? Tr::tr("Enviar") : Tr::tr("Gerar Carga"));
    // The load tabs are the chosen company's too: a Ravex company's product
    // tab would write files its planner never reads.
    if (p.loadTabsTiming() == planners::LoadTabsTiming::OnEnteringPage && pgPrincipal->currentWidget() != tbCargaInicial)
        fitLoadTabs({true, true, true}); // fitted as the user enters the page
    else if (p.loadTabsTiming() == planners::LoadTabsTiming::Never)
        fitLoadTabs({true, true, true});
    else
        fitLoadTabs(p.initialLoads());
    // The column list is rebuilt only when the visibility actually differs from what the planner
    // wants.
    const int idRavex = cxGridVeiculos->model()->columnOf(QStringLiteral("ID_INTEGRACAO_RAVEX"));
    QList<GridColumn> columns = cxGridVeiculos->columns();
    if (idRavex >= 0 && columns[idRavex].visible != p.sendsByService()) {
        columns[idRavex].visible = p.sendsByService();
        cxGridVeiculos->setColumns(columns);
    }
}

void TF_IntegracaoPedidosRoteirizacao::applyPlannerAtShowing()
{
    const planners::Planner &p = planner();
    if (p.loadTabsTiming() == planners::LoadTabsTiming::AtShowing)
        fitLoadTabs(p.initialLoads());
}

// Tabs are hidden rather than removed, so indexOf keeps finding the pages and a later call can
// show them again.
void TF_IntegracaoPedidosRoteirizacao::fitLoadTabs(const planners::InitialLoads &tabs)
{
    pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(tbProdutos), tabs.produtos);
    pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(tbVeiculos), tabs.veiculos);
    pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(tbClientes), tabs.clientes);
}

void TF_IntegracaoPedidosRoteirizacao::cmbEmpresaCloseUp()
{
    openParametros();
    // The lists on screen were the former company's: an export must not take
    // them, not even when the period is refused or the refresh fails.
    for (OrderList list : {OrderList::Pendentes, OrderList::Enviados, OrderList::Inconsistentes}) {
        grid(list).clear();
        grid(list).setFilterText(QString()); // a filter for the former company would hide the new one's orders
    }
    // Cleared so that a print of the inconsistent list never carries the former company in its
    // subtitle.
    m_inconsistentesDe.clear();
    cxGrid1->clear(); // the former company's clients
    // Every list is stale now; the search below reads the visible one and clears its mark, and the
    // others are read as their pages are shown.
    m_stale = {OrderList::Pendentes, OrderList::Enviados, OrderList::Inconsistentes};
    B_LocalizarClick();
}

// Runs on each main tab change. Entering the load page fits its tabs for OnEnteringPage and reads
// the visible sub-page once. Entering "Pedidos" always returns to Pendentes.
void TF_IntegracaoPedidosRoteirizacao::pgPrincipalChange()
{
    const planners::Planner &p = planner();
    if (pgPrincipal->currentWidget() == tbCargaInicial && p.loadTabsTiming() == planners::LoadTabsTiming::OnEnteringPage)
        fitLoadTabs(p.initialLoads());
    pgCargaInicialChange();
    if (pgPrincipal->currentWidget() == tabPedidos)
        tabPedidosShow();
}

void TF_IntegracaoPedidosRoteirizacao::pgCargaInicialChange()
{
    // Read once: the ticks stay until a Ravex send reads the list again.
    if (pgPrincipal->currentWidget() == tbCargaInicial && pgCargaInicial->currentWidget() == tbProdutos &&
        !m_produtosAbertos) {
        // Once read, the product and vehicle lists are not read again on later visits;
        // m_produtosAbertos and m_veiculosAbertos keep track of that.
        cxGridCargaProduto->setRows(console::readProductGroups());
        m_produtosAbertos = true;
    }
    if (pgPrincipal->currentWidget() == tbCargaInicial && pgCargaInicial->currentWidget() == tbVeiculos &&
        !m_veiculosAbertos) {
        cxGridVeiculos->setRows(console::readVehicles());
        m_veiculosAbertos = true;
    }
}

void TF_IntegracaoPedidosRoteirizacao::tabPedidosShow()
{
    pgPedidos->setCurrentWidget(tabPedidoPendente);
}

// On the load page this reads the clients for the load dates and nothing else. Otherwise a refused
// period stops here with nothing changed, and only the list whose page is visible is read; on the
// Roteirizados page no order list is read, but the returns still are.
void TF_IntegracaoPedidosRoteirizacao::B_LocalizarClick()
{
    if (pgPrincipal->currentWidget() == tbCargaInicial) {
        carregaClientesCarga();
        return;
    }
    QDate first, last;
    if (!readPeriod(first, last))
        return;
    QWidget *page = pgPedidos->currentWidget();
    for (OrderList list : {OrderList::Pendentes, OrderList::Enviados, OrderList::Inconsistentes}) {
        frame::DataGrid &g = grid(list);
        if (page == g.parentWidget()) { // a failure leaves the list as it was
            frame::RowSet rows;
            try {
                rows = readStoppable(list, first, last);
            } catch (const db::Cancelled &) {
                m_progress->hide();
                m_messages->information(Tr::tr("Consulta cancelada. A lista ficou como estava."));
                return;
            }
            g.setRows(std::move(rows));
            m_stale.remove(list);
            // The period is recorded so that refreshOrders can later re-read single orders within
            // the same bounds the list was read for.
            m_lidoNoPeriodo.insert(list, {first, last});
            if (list == OrderList::Inconsistentes) {
                const QString day = frame::displayConventions().shortDateFormat;
                // The print subtitle is fixed at read time, so it describes the rows shown even
                // after the fields change.
                m_inconsistentesDe = Tr::tr("Empresa: %1 — Período: %2 a %3")
                                         .arg(cmbEmpresa->currentText().trimmed(), first.toString(day), last.toString(day));
            }
        }
    }
    // The routed returns follow every search of the orders.
    if (pgPedidos->isTabVisible(pgPedidos->indexOf(tabPedidoRoteirizado)))
        reopenReturns(first, last);
    m_progress->hide();
    // Lets the new rows paint while keyboard and mouse input wait.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_IntegracaoPedidosRoteirizacao::reopenReturns(const QDate &first, const QDate &last)
{
    // The button state is recomputed here as well as on row change, so it always matches the
    // freshly read rows.
    cxGridRota->setRows(readReturns(codigoEmpresa(), first, last)); // qryRetornoBeforeOpen binds the same
    const int row = cxGridRota->currentRow();
    btnVisualizarArq->setEnabled(row >= 0 && cxGridRota->rows().value(row, QStringLiteral("TEM_ARQUIVO")).toBool());
}

// Returns silently when no row is current, when the row has no stored file, or when the stored
// contents come back empty; otherwise the contents are written to a local file and opened with the
// desktop's handler.
void TF_IntegracaoPedidosRoteirizacao::btnVisualizarArqClick()
{
    const int row = cxGridRota->currentRow();
    if (row < 0 || !cxGridRota->rows().value(row, QStringLiteral("TEM_ARQUIVO")).toBool())
        return;
    const QByteArray contents =
        storedReturnFile(cxGridRota->rows().value(row, QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).toDouble());
    if (contents.isEmpty())
        return;
    const QString path =
        writeReturnFileForViewing(cxGridRota->rows().value(row, QStringLiteral("NOME_ARQUIVO")).toString(), contents);
    // Without a program for text files nothing would happen at all: say
    // where the file is, and offer its path.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)) &&
        m_messages->confirm(Tr::tr("Nenhum programa está configurado para abrir o arquivo de retorno. Ele foi "
                                   "gravado em:") +
                                u'\r' + path + u'\r' + Tr::tr("Copiar o caminho para a área de transferência?")))
        QGuiApplication::clipboard()->setText(path);
}

// The dialog gets the returns grid and a pointer to the parameters; both live as long as this
// window, which also owns the dialog.
void TF_IntegracaoPedidosRoteirizacao::btnDetalhesRotaClick()
{
    if (cxGridRota->currentRow() < 0)
        return;
    F_RoteirizadosDetalhes->dsrRetorno = cxGridRota;
    F_RoteirizadosDetalhes->parametros = &m_parametros;
    F_RoteirizadosDetalhes->exec();
}

void TF_IntegracaoPedidosRoteirizacao::B_ProcessarRetornoClick()
{
    // When the handler leaves, by return or by exception, the guard puts the cursor back on the
    // same order or return and refocuses its list.
    const auto refocus = qScopeGuard(focusReturn());
    // The company shown, whose credentials fetch Visilog's routes, not the session's.
    const RetornoRequest request{planner(), m_parametros, codigoEmpresa(),
                                 [this](QDate &first, QDate &last) { return readPeriod(first, last); }, false,
                                 [this](const planners::ReturnJob &job) {
                                     planners::ravex::RotasRecebidas rotas;
                                     // The monitoring window processes the return, and its
                                     // received routes are turned into the outcome that
                                     // processaRetorno reports.
                                     integra(job.codigoEmpresa, [&](TF_IntegracaoMonitoramentoViagens &janela) {
                                         janela.btnProcessaRetornoClick();
                                         rotas = janela.rotasRecebidas();
                                     });
                                     return planners::ravex::desfecho(rotas);
                                 },
                                 true};
    const RetornoProcessado r = processaRetorno(request, *m_messages, *m_progress);
    // Only the no-company outcome moves focus, and only when the combo can take it; every outcome
    // other than Importado ends here without reading anything again.
    if (r.fim == RetornoProcessado::Fim::SemEmpresa && cmbEmpresa->isEnabled())
        cmbEmpresa->setFocus();
    if (r.fim != RetornoProcessado::Fim::Importado)
        return;
    if (r.importacao.resultado == 0) {
        if (const auto window = importing::criaJanelaImportacao(planner().importWindow(), this)) {
            window->setMessages(m_messages);
            window->setProgress(m_progress.get());
            window->empresa = cmbEmpresa->currentText().trimmed();
            const QString day = frame::displayConventions().shortDateFormat;
            // The import window names its source: the file when there is one, otherwise the
            // routes' period, otherwise nothing.
            window->origem = !r.arquivo.isEmpty() ? Tr::tr("Arquivo: %1").arg(r.arquivo)
                             : r.dataInicial.isValid()
                                 ? Tr::tr("Rotas do período: %1 a %2")
                                       .arg(r.dataInicial.toString(day), r.dataFinal.toString(day))
                                 : QString();
            window->conclui(r.importacao);
            window->exec();
        }
    }
    // With a period only the returns are read again; otherwise a full search of the visible order
    // list runs, as B_LocalizarClick does.
    if (r.dataInicial.isValid())
        reopenReturns(r.dataInicial, r.dataFinal);
    else
        B_LocalizarClick(); // an exchange of its own asks for no period
}

// With no current row the first row is taken, so the button always acts while the list has rows.
// The order is confirm, planner refusal, then period, because the period is needed only to read
// the list again afterwards.
void TF_IntegracaoPedidosRoteirizacao::btnExcluirRotaClick()
{
    if (cxGridRota->rows().rowCount() == 0)
        return;
    const int row = cxGridRota->currentRow() < 0 ? 0 : cxGridRota->currentRow();
    const double id = cxGridRota->rows().value(row, QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).toDouble();
    // The question names the return, so that a second "Excluir" cannot
    // take another one unnoticed.
    const QString which =
        Tr::tr("Retorno %1, importado em %2.")
            .arg(qint64(id))
            .arg(cxGridRota->rows().value(row, QStringLiteral("DATA_IMPORTACAO")).toDateTime().toString(
                frame::displayConventions().dateTimeFormat));
    if (!m_messages->confirm(Tr::tr("Deseja desfazer a rota importada pelo sistema?") + u'\r' + which,
                             windowTitle()))
        return;
    if (const QString refusal = planner().undoRefusal(); !refusal.isEmpty()) {
        m_messages->information(refusal);
        return;
    }
    QDate first, last;
    if (!readPeriod(first, last))
        return;
    // A refusal is recorded by the routine in the return's inconsistencies;
    // an error it raises goes to the error window, after the list is read again.
    // The cursor stays on the return, or on its neighbour once it is gone.
    bool still = false;
    // Finds the return again by id; still true means the routine kept it. Once it is gone the
    // cursor clamps: with five returns and the last, row 4, deleted, it lands on min(4, 3) = 3.
    const auto reread = [&] {
        reopenReturns(first, last);
        int at = -1;
        for (int r = 0; r < cxGridRota->rows().rowCount() && at < 0; ++r)
            if (cxGridRota->rows().value(r, QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).toDouble() == id)
                at = r;
        still = at >= 0;
        if (at < 0 && cxGridRota->rows().rowCount() > 0)
            at = std::min(row, cxGridRota->rows().rowCount() - 1);
        if (at >= 0)
            cxGridRota->setCurrentRow(at);
    };
    try {
        desfazRoteirizados(id);
    } catch (const db::Error &) {
        // On a database error the list is read again under frame::runGuarded before the original
        // error is rethrown.
        frame::runGuarded(this, reread);
        throw;
    }
    reread();
    m_messages->information(still ? Tr::tr("A rota não pode ser desfeita, verifique o motivo no campo inconsistências.")
                                  : Tr::tr("Processo desfazer rota concluído."));
}

// Shows the whole text in a modal dialog on the stack; without wrapping, long lines scroll
// sideways instead of breaking.
void TF_IntegracaoPedidosRoteirizacao::showInconsistencias(int row)
{
    const QString text = cxGridRota->rows().value(row, QStringLiteral("INCONSISTENCIAS")).toString();
    QDialog popup(this);
    popup.setObjectName(QStringLiteral("popupInconsistencias"));
    popup.setWindowTitle(Tr::tr("Inconsistências"));
    auto *layout = new QVBoxLayout(&popup);
    auto *editor = new QPlainTextEdit(text, &popup);
    editor->setReadOnly(true);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(editor);
    popup.resize(800, 300);
    popup.exec();
}

// Reads one order list so that it can be stopped: m_stop cancels the statement running on the
// "Data_Base" connection, and the guard clears m_stop and the busy state even when the read throws
// db::Cancelled.
frame::RowSet TF_IntegracaoPedidosRoteirizacao::readStoppable(OrderList list, const QDate &first, const QDate &last)
{
    db::Connection &conn = *db::Connection::byAlias(QStringLiteral("Data_Base"));
    m_stop = [&conn] { conn.cancelRunningStatement(); };
    setBusy(true);
    const auto done = qScopeGuard([this] {
        m_stop = nullptr;
        setBusy(false);
    });
    m_progress->setLabel(Tr::tr("Consultando os pedidos..."));
    m_progress->setMaximum(0);
    // The same stop is offered as the progress panel's cancel, so that button, Esc and "Sair" all
    // reach one function.
    m_progress->offerCancel(m_stop);
    // User input is let through so that the stop can be asked for; what
    // could start a second action is disabled meanwhile.
    return readOrderList(list, codigoEmpresa(), first, last, [] { QApplication::processEvents(); });
}

// Focus is remembered only on the first transition into busy, so a nested call does not overwrite
// it with a widget that is already disabled. Disabling pgPrincipal disables every page and grid
// inside it.
void TF_IntegracaoPedidosRoteirizacao::setBusy(bool busy)
{
    // Disabling the lists moves the keyboard on; it comes back afterwards.
    if (busy && !m_busy)
        m_focusBeforeBusy = QApplication::focusWidget();
    m_busy = busy;
    for (QWidget *w : std::initializer_list<QWidget *>{pgPrincipal, B_Localizar, B_Gerar, B_ProcessarRetorno})
        w->setEnabled(!busy);
    if (!busy) {
        m_progress->withdrawCancel();
        // Focus goes back only to a widget that is still enabled and visible, and the remembered
        // pointer is dropped either way.
        if (m_focusBeforeBusy && m_focusBeforeBusy->isEnabled() && m_focusBeforeBusy->isVisible())
            m_focusBeforeBusy->setFocus();
        m_focusBeforeBusy = nullptr;
    }
}

// Captures which list and row the user is on, keyed by SEQUENCIAL_PEDIDO or else
// ID_RETORNO_ROTEIRIZADOR, and returns a function that restores them after the rows change.
// Outside "Pedidos" the function does nothing.
std::function<void()> TF_IntegracaoPedidosRoteirizacao::focusReturn()
{
    frame::DataGrid *list = nullptr;
    for (QWidget *w = QApplication::focusWidget(); w && !list; w = w->parentWidget())
        list = qobject_cast<frame::DataGrid *>(w);
    if (!list) { // a click on a toolbar button: the list of the page shown
        QWidget *page = pgPedidos->currentWidget();
        for (frame::DataGrid *g : {cxGridPendentes, cxGridInconsistentes, cxGridEnviados, cxGridRota})
            if (g->parentWidget() == page)
                list = g;
    }
    if (!list || pgPrincipal->currentWidget() != tabPedidos)
        return [] {};
    const int row = list->currentRow();
    const auto keyOf = [](const frame::RowSet &rows) {
        return rows.fieldIndex(QStringLiteral("SEQUENCIAL_PEDIDO")) >= 0 ? rows.fieldIndex(QStringLiteral("SEQUENCIAL_PEDIDO"))
                                                                          : rows.fieldIndex(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"));
    };
    const int keyField = keyOf(list->rows());
    const QVariant key = row >= 0 && keyField >= 0 ? list->rows().value(row, keyField) : QVariant();
    // The QPointer turns a deleted grid into a no-op. If row 7 held order 1234 and that order is
    // gone, a list now of 5 rows lands on min(7, 4) = 4.
    return [this, list = QPointer<frame::DataGrid>(list), row, key, keyOf] {
        if (!list || !isVisible())
            return;
        const frame::RowSet &rows = list->rows();
        const int field = keyOf(rows);
        int at = -1;
        for (int r = 0; key.isValid() && field >= 0 && r < rows.rowCount() && at < 0; ++r)
            if (rows.value(r, field) == key)
                at = r;
        if (at < 0 && rows.rowCount() > 0 && row >= 0)
            at = std::min(row, rows.rowCount() - 1);
        if (at >= 0)
            list->setCurrentRow(at);
        activateWindow();
        list->view()->setFocus(Qt::OtherFocusReason);
    };
}

// While busy, "Sair" stops what can be stopped and never closes; with no stop function it does
// nothing.
void TF_IntegracaoPedidosRoteirizacao::B_SairClick()
{
    if (m_busy) {
        if (m_stop)
            m_stop();
        return;
    }
    TF_Single_Form5::B_SairClick();
}

void TF_IntegracaoPedidosRoteirizacao::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        if (m_stop)
            m_stop();
        // Ignoring the event keeps the window open while a run holds it.
        event->ignore();
        return;
    }
    TF_Single_Form5::closeEvent(event);
}

// Progress starts at 0 of 100 and is hidden when the handler leaves. A planner that sends by
// service goes to enviarPedidosRavex whatever page is shown. Otherwise only the Pendentes and
// Enviados pages act, and other pages return silently.
void TF_IntegracaoPedidosRoteirizacao::B_GerarClick()
{
    const auto refocus = qScopeGuard(focusReturn());
    m_progress->setLabel(QString());
    m_progress->setMaximum(100);
    m_progress->setPosition(0);
    m_progress->paint();
    const auto hide = qScopeGuard([this] { m_progress->hide(); });
    if (planner().sendsByService()) {
        enviarPedidosRavex();
        return;
    }
    QWidget *page = pgPedidos->currentWidget();
    const bool pendentes = page == tabPedidoPendente;
    if (!pendentes && page != tabPedidoEnviado)
        return;
    const QVariant company = codigoEmpresa();
    if (!company.isValid())
        throw frame::Failure(Tr::tr("Selecione a empresa."));
    frame::DataGrid &g = grid(pendentes ? OrderList::Pendentes : OrderList::Enviados);
    // Order numbers are read as doubles and cut to qint64, so the sets compare the same keys the
    // lists merge on.
    const auto tickedKeys = [&g](const QList<int> &rows) {
        QSet<qint64> keys;
        const int key = g.rows().fieldIndex(QStringLiteral("SEQUENCIAL_PEDIDO"));
        for (int r : rows)
            keys.insert(qint64(g.rows().value(r, key).toDouble()));
        return keys;
    };
    // What the check and the run may change: the ticked orders, no others.
    const QSet<qint64> touched = tickedKeys(g.tickedRows());
    // Those orders read again; the ones in keep stay ticked where they still are.
    const auto refresh = [this, &touched, pendentes](const QSet<qint64> &keep, const RecordedSend &recorded = {}) {
        refreshOrders(touched, keep, pendentes ? OrderList::Pendentes : OrderList::Enviados, recorded);
    };
    bool checked = false;
    if (pendentes) {
        // Blocked clients' orders are unticked before the run takes the ticks;
        // a check that stops silently stops the run too.
        registry::TF_ConsultaClienteSefazMultiSelecao check(g, this);
        // checked keeps what the check returned; it decides whether the lists are read again when
        // the run records nothing.
        checked = check.gerenciaConsultaClienteSefaz();
    }
    // What the run sends is what the user sees ticked: rows a filter hides stay out.
    const ExportRequest request{m_parametros, company.toInt(), g.rows(), g.tickedShownRows(), !pendentes,
                                frame::DataServidor()};
    // Ticked orders a filter hides are not sent and keep their ticks.
    QSet<qint64> hiddenTicked = tickedKeys(g.tickedRows());
    hiddenTicked.subtract(tickedKeys(request.ticked));
    // The lists show the new state once the recording ends, or once after a
    // failure past the writing. A run that records nothing keeps the ticks;
    // after the registry check the lists are read again all the same, so
    // that the orders it blocked leave the pending list.
    bool written = false;
    try {
        const ExportResult result = gerarRemessa(request, *m_messages, *m_progress, &written);
        if (result.ran) {
            refresh(hiddenTicked, result.enviados);
            return;
        }
    } catch (...) {
        // Past the writing the lists are refreshed with the hidden ticks kept; before it, a run
        // after the check keeps whatever is ticked now. The exception is rethrown either way.
        if (written)
            frame::runGuarded(this, [&] { refresh(hiddenTicked); });
        else if (checked)
            frame::runGuarded(this, [&] { refresh(tickedKeys(g.tickedRows())); });
        throw;
    }
    if (checked)
        refresh(tickedKeys(g.tickedRows()));
}

// Merges fresh rows for just the given orders into lists already read for a period, instead of
// reading whole lists; a list not yet read, or marked stale, is left stale and read whole when
// shown.
void TF_IntegracaoPedidosRoteirizacao::refreshOrders(const QSet<qint64> &pedidos, const QSet<qint64> &ticked,
                                                     OrderList from, const RecordedSend &recorded)
{
    // Orders blocked by the check are read with the inconsistent list, when shown.
    m_stale.insert(OrderList::Inconsistentes);
    QList<double> keys;
    keys.reserve(pedidos.size());
    for (qint64 k : pedidos)
        keys << double(k);
    // A list counts as shown only when it has been read for a period and nothing has marked it
    // stale since.
    const auto shownFor = [this](OrderList list) {
        return !m_stale.contains(list) && m_lidoNoPeriodo.contains(list);
    };
    // The sent list first: orders just sent from the pending list on screen
    // take the columns it shows, without asking the server for them again.
    if (shownFor(OrderList::Enviados)) {
        const auto period = m_lidoNoPeriodo.value(OrderList::Enviados);
        frame::DataGrid &g = grid(OrderList::Enviados);
        // Rows come from the pending list on screen only when the run came from it and both lists
        // were read for the same period; otherwise just these orders are fetched for the sent
        // list's period.
        frame::RowSet fresh =
            from == OrderList::Pendentes && shownFor(OrderList::Pendentes) &&
                    m_lidoNoPeriodo.value(OrderList::Pendentes) == period
                ? sentRowsFromPending(grid(OrderList::Pendentes).rows(), g.rows().fieldNames(), keys, recorded)
                : readOrderRows(OrderList::Enviados, codigoEmpresa(), period.first, period.second, keys);
        // The merge is keyed on SEQUENCIAL_PEDIDO; orders in ticked keep their tick where they
        // remain.
        g.changeRows([&](frame::RowSet &rows) { mergeOrderRows(rows, std::move(fresh), pedidos, ticked); },
                     QStringLiteral("SEQUENCIAL_PEDIDO"));
    } else {
        m_stale.insert(OrderList::Enviados); // read whole when shown
    }
    if (shownFor(OrderList::Pendentes)) {
        const auto period = m_lidoNoPeriodo.value(OrderList::Pendentes);
        frame::DataGrid &g = grid(OrderList::Pendentes);
        frame::RowSet fresh = pendingRowsAfterRun(codigoEmpresa(), period.first, period.second, keys, recorded,
                                                  g.rows().fieldNames());
        g.changeRows([&](frame::RowSet &rows) { mergeOrderRows(rows, std::move(fresh), pedidos, ticked); },
                     QStringLiteral("SEQUENCIAL_PEDIDO"));
    } else {
        m_stale.insert(OrderList::Pendentes);
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Opens the monitoring window for a company with the default freight (null when no parameters were
// read) and its order and operation panels hidden. The flow runs while this window is busy, and
// the guard frees it even when the flow throws.
void TF_IntegracaoPedidosRoteirizacao::integra(int codigoEmpresa,
                                              const std::function<void(TF_IntegracaoMonitoramentoViagens &)> &fluxo)
{
    // Released however the run ends.
    auto janela = std::make_unique<TF_IntegracaoMonitoramentoViagens>(this);
    janela->vCodigoEmpresa = codigoEmpresa;
    janela->fretePadrao = m_parametros.rowCount() ? m_parametros.value(0, QStringLiteral("FRETE_PADRAO")) : QVariant();
    janela->pnlRomaneio->hide();
    janela->pnlOperacoes->hide();
    janela->FormShow();
    janela->show();
    {
        // Nothing here starts a second action while the flow runs.
        setBusy(true);
        const auto free = qScopeGuard([this] { setBusy(false); });
        fluxo(*janela);
    }
    janela->hide();
    // Hidden and then exec'd, so the window is handed to the user to read its log; the unique_ptr
    // releases it when the call returns.
    janela->exec();
}

// Sends the ticked pending orders the filter shows, one at a time; with none ticked, the current
// row; with neither, a message and nothing else. This acts on the pending list whichever page is
// visible.
void TF_IntegracaoPedidosRoteirizacao::enviarPedidosRavex()
{
    const QVariant company = codigoEmpresa();
    if (!company.isValid())
        throw frame::Failure(Tr::tr("Selecione a empresa."));
    // The ticked orders the list shows, one after another; without a tick,
    // the current one.
    DataGrid &g = *cxGridPendentes;
    const int key = g.rows().fieldIndex(QStringLiteral("SEQUENCIAL_PEDIDO"));
    QList<double> pedidos;
    for (int row : g.tickedShownRows())
        pedidos << g.rows().value(row, key).toDouble();
    if (pedidos.isEmpty() && g.currentRow() >= 0)
        pedidos << g.rows().value(g.currentRow(), key).toDouble();
    if (pedidos.isEmpty()) {
        m_messages->information(Tr::tr("Nenhum pedido pendente para enviar."));
        return;
    }
    m_progress->hide();
    // Whatever the flow does, all lists are then marked stale and the visible one is searched
    // again under frame::runGuarded.
    const auto refresh = qScopeGuard([this] {
        m_stale = {OrderList::Pendentes, OrderList::Enviados, OrderList::Inconsistentes};
        frame::runGuarded(this, [this] { B_LocalizarClick(); });
    });
    integra(company.toInt(), [&](TF_IntegracaoMonitoramentoViagens &janela) {
        QStringList falharam;
        for (double pedido : std::as_const(pedidos)) {
            janela.vSequencialPedido = pedido;
            if (pedidos.size() > 1)
                janela.exibirLog(Tr::tr("Pedido %1").arg(planners::ravex::numeroTexto(pedido)),
                                 planners::ravex::LogColour::Black);
            if (!janela.btnEnviaPedidosClick())
                falharam << planners::ravex::numeroTexto(pedido);
        }
        // Only a batch gets a summary: with 5 orders of which 2 fail, it logs "Pedidos integrados:
        // 3 de 5." in red, followed by the two numbers.
        if (pedidos.size() == 1)
            return;
        const QString resumo = Tr::tr("Pedidos integrados: %1 de %2.").arg(pedidos.size() - falharam.size()).arg(pedidos.size());
        if (falharam.isEmpty())
            janela.exibirLog(resumo, planners::ravex::LogColour::Green);
        else
            janela.exibirLog(Tr::tr("%1 Não integrados: %2.").arg(resumo, falharam.join(QStringLiteral(", "))),
                             planners::ravex::LogColour::Red);
    });
}

void TF_IntegracaoPedidosRoteirizacao::btnCargaProdutosClick()
{
    const QVariant company = codigoEmpresa();
    if (!company.isValid())
        throw frame::Failure(Tr::tr("Selecione a empresa."));
    const auto hide = qScopeGuard([this] { m_progress->hide(); });
    // The whole row set goes to the load routine, SELECIONADO values included; the progress panel
    // is hidden afterwards whatever happens.
    console::cargaProdutos({m_parametros, company.toInt(), frame::DataServidor(), windowTitle()},
                           cxGridCargaProduto->rows(), *m_messages, *m_progress);
}

// Ticks the shown rows of a load grid with progress feedback; action 2 becomes tickShown's -1,
// which inverts. Errors are reported as a message rather than propagated, and the guard clears the
// label and hides the panel.
void TF_IntegracaoPedidosRoteirizacao::marcaRegistrosCarga(frame::DataGrid &grid, int action)
{
    static const char *const labels[] = {QT_TRANSLATE_NOOP("ConsoleWindow", "Desmarcando registros..."),
                                         QT_TRANSLATE_NOOP("ConsoleWindow", "Selecionando registros..."),
                                         QT_TRANSLATE_NOOP("ConsoleWindow", "Invertendo seleção de registros...")};
    const auto done = qScopeGuard([this] {
        m_progress->setLabel(QString());
        m_progress->hide();
    });
    try {
        m_progress->setPosition(0);
        m_progress->setLabel(Tr::tr(labels[action]));
        m_progress->paint();
        // Positions are zero-based, so 10 shown rows give a maximum of 9; an empty grid gives 0
        // rather than -1.
        m_progress->setMaximum(qMax(0, int(grid.shownRows().size()) - 1));
        // Only the rows shown: a filter's hidden rows keep their ticks.
        grid.tickShown(action == 2 ? -1 : action, [this](int index, int) {
            m_progress->setPosition(index);
            m_progress->paint();
        });
    } catch (const std::exception &e) {
        m_messages->error(Tr::tr("Ocorreu o seguinte erro: %1").arg(frame::errorText(e)));
    }
}

void TF_IntegracaoPedidosRoteirizacao::carregaClientesCarga()
{
    // The clients' list uses the load page's own dates, not the order period.
    cxGrid1->setRows(console::readInitialLoadClients(codigoEmpresa(), cxDtInicialCargaDados->date(),
                                                     cxDtFinalCargaDados->date()));
}

void TF_IntegracaoPedidosRoteirizacao::SpeedButton2Click()
{
    const QVariant company = codigoEmpresa();
    if (!company.isValid())
        throw frame::Failure(Tr::tr("Selecione a empresa."));
    {
        const auto hide = qScopeGuard([this] { m_progress->hide(); });
        console::cargaClientes({m_parametros, company.toInt(), frame::DataServidor(), windowTitle()},
                               cxDtInicialCargaDados->date(), cxDtFinalCargaDados->date(), *m_messages, *m_progress);
    }
    carregaClientesCarga();
}

void TF_IntegracaoPedidosRoteirizacao::btnCargaVeiculosClick()
{
    const QVariant company = codigoEmpresa();
    if (!company.isValid())
        throw frame::Failure(Tr::tr("Selecione a empresa."));
    DataGrid &g = *cxGridVeiculos;
    // A planner that writes files gets the whole row set; one that sends by service asks for
    // confirmation and sends each ticked vehicle in turn.
    if (!planner().sendsByService()) {
        const auto hide = qScopeGuard([this] { m_progress->hide(); });
        console::cargaVeiculos({m_parametros, company.toInt(), frame::DataServidor(), windowTitle()}, g.rows(),
                               *m_messages, *m_progress);
        return;
    }
    if (!m_messages->confirm(Tr::tr("Deseja gerar a carga inicial dos veículos selecionados?"), windowTitle()))
        return;
    const int key = g.rows().fieldIndex(QStringLiteral("CODIGO"));
    QList<double> veiculos;
    // Every row is scanned, including rows a filter hides, unlike the tick buttons; without a
    // CODIGO field nothing is collected.
    for (int row = 0; key >= 0 && row < g.rows().rowCount(); ++row)
        if (g.rows().value(row, QStringLiteral("SELECIONADO")).toInt() == 1)
            veiculos << g.rows().value(row, key).toDouble();
    if (veiculos.isEmpty()) {
        m_messages->error(Tr::tr("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique."));
        return;
    }
    integra(company.toInt(), [&](TF_IntegracaoMonitoramentoViagens &janela) {
        for (double veiculo : std::as_const(veiculos)) {
            janela.vCodigoEquipamento = veiculo;
            janela.btnEnviaCargaClick();
        }
    });
    // Read again: the ticks go and the Ravex ids just obtained show.
    g.setRows(console::readVehicles());
    // The flag stays set, so entering the tab again does not read the list a second time.
    m_veiculosAbertos = true;
}

// Both fields are normalized before any check, so both show their full dates even when the first
// is refused. The checks run start, end, order; a start after the end puts focus on the end date,
// and a period of a single day passes.
bool TF_IntegracaoPedidosRoteirizacao::readPeriod(QDate &first, QDate &last)
{
    // What the field shows, written in full: "20/02/5" is no date.
    const auto typed = [](frame::DateField *edit) {
        edit->normalize();
        return edit->date();
    };
    const auto refuse = [this](frame::DateField *edit, const QString &text) {
        m_messages->warning(text);
        edit->setFocus();
        edit->selectAll();
        return false;
    };
    first = typed(edtDataInicial);
    last = typed(edtDataFinal);
    if (!first.isValid())
        return refuse(edtDataInicial, Tr::tr("Informe uma data inicial válida no período."));
    if (!last.isValid())
        return refuse(edtDataFinal, Tr::tr("Informe uma data final válida no período."));
    if (last < first)
        return refuse(edtDataFinal, Tr::tr("A data final não pode ser anterior à data inicial."));
    return true;
}

// value 1 ticks and 0 unticks the rows the filter shows; InverterPendentes passes -1 to invert
// them.
void TF_IntegracaoPedidosRoteirizacao::MarcarPendentes(int value)
{
    cxGridPendentes->tickShown(value);
}

void TF_IntegracaoPedidosRoteirizacao::InverterPendentes()
{
    cxGridPendentes->tickShown(-1);
}

void TF_IntegracaoPedidosRoteirizacao::MarcarEnviados(int value)
{
    cxGridEnviados->tickShown(value);
}

void TF_IntegracaoPedidosRoteirizacao::InverterEnviados()
{
    cxGridEnviados->tickShown(-1);
}

void TF_IntegracaoPedidosRoteirizacao::btnExportaExcelClick()
{
    // The test counts every row, including those a filter hides.
    if (cxGridPendentes->rows().rowCount() > 0)
        frame::ExportaGridExcel(*cxGridPendentes, *m_messages);
}

void TF_IntegracaoPedidosRoteirizacao::SpeedButton1Click()
{
    if (cxGridEnviados->rows().rowCount() > 0)
        frame::ExportaGridExcel(*cxGridEnviados, *m_messages);
}

// Unlike the Excel buttons, this tests the shown rows, so a filter that hides everything prevents
// printing.
void TF_IntegracaoPedidosRoteirizacao::SpeedButton3Click()
{
    if (cxGridInconsistentes->shownRows().isEmpty()) {
        m_messages->information(Tr::tr("ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão"));
        return;
    }
    frame::GridPage page;
    page.title = Tr::tr("Pedidos Inconsistentes");
    page.subtitle = m_inconsistentesDe; // what the list was read for, whatever the fields say now
    cxGridInconsistentes->printPreview(page, false);
}

} // namespace nuvra::console
