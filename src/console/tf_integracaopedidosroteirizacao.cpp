/*
 * Builds and drives the route integration window: a Pedidos page with company and period controls
 * and inner tabs for the pending, inconsistent, sent and routed lists, and a Carga Inicial page of
 * load tabs. FormShow fills the company combo with the permitted companies, selects the session's
 * one, reads its parameters row and sets default dates; LAYOUT_EXPORTACAO_DADOS from that row then
 * decides which buttons, tabs and window title appear. B_Localizar refills the grid of the current
 * order tab from orderListSql with the company and period. The progress methods show a label and
 * bar under the tabs and repaint at most every 50 ms during long work.
 */
#include "console/tf_integracaopedidosroteirizacao.h"

#include "console/orderlists.h"

#include "db/connection.h"
#include "db/query.h"
#include "frame/errors.h"
#include "frame/grid/datagrid.h"
#include "frame/gridexport.h"
#include "frame/handler.h"
#include "frame/helpers.h"
#include "frame/qtuserio.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace nuvra::console {

using frame::DataGrid;
using frame::GridColumn;
using frame::onSignal;

namespace {

// The values match the OrderList enumerators in order, since reopen casts the int straight to
// OrderList.
enum ListKind { Pending = 0, Inconsistent = 1, Sent = 2 };

// Each hint is used both as a button's text and as its tooltip.
const QString hintSelectAll = QStringLiteral("Selecionar Todos");
const QString hintUnselectAll = QStringLiteral("Desmarcar Todos");
const QString hintInvert = QStringLiteral("Inverter Seleção");
const QString hintExport = QStringLiteral("Gerar arquivo de Conferência no Excel");

// Field names are Latin-1, captions UTF-8, so accented captions such as Emissão convert correctly.
GridColumn shown(const char *field, const char *caption, const char *format = "")
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), true, QString::fromLatin1(format), -1};
}

// A column kept in the grid but not shown, so its value stays readable by field name.
GridColumn hidden(const char *field)
{
    return {QString::fromLatin1(field), QString(), false, QString(), -1};
}

// Hidden fields appended to every order grid; SITUACAO among them feeds the red row colouring.
QList<GridColumn> hiddenOrderColumns()
{
    QList<GridColumn> out;
    for (const char *f : {"PEDIDO_INATIVO", "CODIGO_CLIENTE", "ENDERECO", "UF", "CEP", "TELEFONE", "FAX", "ESTADO",
                          "SITUACAO", "ID_ENTRADA", "NUMERO", "VALOR_TOTAL", "TEMPO_SERVICO", "OBSERVACAO_PEDIDO",
                          "SEQUENCIAL_REGIAO_VENDA", "CODIGO_REPRESENTANTE"})
        out << hidden(f);
    return out;
}

// Creates a flat tool button on the page with a standard style icon and its text beside it; the
// caller still adds it to a layout.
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

// Day/month/year display with a calendar popup, used for both the order period and the load
// period.
QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    return e;
}

} // namespace

TF_IntegracaoPedidosRoteirizacao::TF_IntegracaoPedidosRoteirizacao(QWidget *parent, frame::Messages *messages)
    : frame::TF_Single_Form5(parent)
{
    // Without an injected Messages the window makes and owns a Qt one; after this m_messages
    // points at whichever is in use.
    if (!messages) {
        m_ownMessages = std::make_unique<frame::QtMessages>(this);
        messages = m_ownMessages.get();
    }
    m_messages = messages;
    setObjectName(QStringLiteral("F_IntegracaoPedidosRoteirizacao"));
    setWindowTitle(QStringLiteral("Integração Roteirização"));
    resize(1200, 760);

    B_Localizar = addToolButton(QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"), QStringLiteral("Localizar Pedidos"));
    B_Gerar = addToolButton(QStringLiteral("B_Gerar"), QStringLiteral("&Gerar"), QStringLiteral("Gerar Arquivo Exportação"));
    B_ProcessarRetorno = addToolButton(QStringLiteral("B_ProcessarRetorno"), QStringLiteral("&Processar Retorno"),
                                       QStringLiteral("Processar Arquivo de Retorno"));
    B_Localizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    B_Gerar->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    B_ProcessarRetorno->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    for (QToolButton *b : {B_Localizar, B_Gerar, B_ProcessarRetorno})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    pgPrincipal = new QTabWidget(clientArea());
    pgPrincipal->setObjectName(QStringLiteral("pgPrincipal"));
    clientLayout()->addWidget(pgPrincipal, 1);
    // The pages must exist before the signal hookups below, which use the combo and buttons they
    // create.
    buildOrderPages();
    buildLoadPage();

    pnlProgressBar = new QWidget(clientArea());
    pnlProgressBar->setObjectName(QStringLiteral("pnlProgressBar"));
    auto *progress = new QHBoxLayout(pnlProgressBar);
    progress->setContentsMargins(0, 4, 0, 0);
    cxLblProgressBar = new QLabel(QStringLiteral("..."), pnlProgressBar);
    cxLblProgressBar->setObjectName(QStringLiteral("cxLblProgressBar"));
    cxProgressBar = new QProgressBar(pnlProgressBar);
    cxProgressBar->setObjectName(QStringLiteral("cxProgressBar"));
    progress->addWidget(cxLblProgressBar);
    progress->addWidget(cxProgressBar, 1);
    // Hidden until a progress call shows it.
    pnlProgressBar->setVisible(false);
    clientLayout()->addWidget(pnlProgressBar);

    onSignal(B_Localizar, &QToolButton::clicked, this, [this] { B_LocalizarClick(); });
    // activated fires only on a user's choice, not on the setCurrentIndex done in FormShow, which
    // therefore calls openParametros itself.
    onSignal(cmbEmpresa, &QComboBox::activated, this, [this] { cmbEmpresaCloseUp(); });
    onSignal(pgPrincipal, &QTabWidget::currentChanged, this, [this] { pgPrincipalChange(); });
    // The same tickShown call serves all three buttons of a list: 1, 0, or -1 for the inverting
    // one.
    onSignal(b_SelecionarTodos, &QToolButton::clicked, this, [this] { MarcarPendentes(1); });
    onSignal(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { MarcarPendentes(0); });
    onSignal(b_InverterSelecao, &QToolButton::clicked, this, [this] { InverterPendentes(); });
    onSignal(b_SelecionarTodosEnviados, &QToolButton::clicked, this, [this] { MarcarEnviados(1); });
    onSignal(b_DesmarcarTodosEnviados, &QToolButton::clicked, this, [this] { MarcarEnviados(0); });
    onSignal(b_InverterSelecaoEnviados, &QToolButton::clicked, this, [this] { InverterEnviados(); });
    onSignal(btnExportaExcel, &QToolButton::clicked, this, [this] { btnExportaExcelClick(); });
    onSignal(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    onSignal(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });

    // FormCreate: "Pendentes" first.
    pgPedidos->setCurrentWidget(tabPedidoPendente);
}

TF_IntegracaoPedidosRoteirizacao::~TF_IntegracaoPedidosRoteirizacao() = default;

// Lays out the Pedidos page: the company and period bar, then an inner tab widget with one
// filterable grid per list, each followed by its button bar.
void TF_IntegracaoPedidosRoteirizacao::buildOrderPages()
{
    tabPedidos = new QWidget(pgPrincipal);
    tabPedidos->setObjectName(QStringLiteral("tabPedidos"));
    pgPrincipal->addTab(tabPedidos, QStringLiteral("Pedidos"));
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
    auto *empresa = new QLabel(QStringLiteral("Empresa"), pnlTop);
    empresa->setBuddy(cmbEmpresa);
    auto *periodo = new QLabel(QStringLiteral("Período"), pnlTop);
    periodo->setBuddy(edtDataInicial);
    top->addWidget(empresa);
    top->addWidget(cmbEmpresa);
    top->addSpacing(16);
    top->addWidget(periodo);
    top->addWidget(edtDataInicial);
    top->addWidget(new QLabel(QStringLiteral("a"), pnlTop));
    top->addWidget(edtDataFinal);
    top->addStretch(1);
    layout->addWidget(pnlTop);

    pgPedidos = new QTabWidget(tabPedidos);
    pgPedidos->setObjectName(QStringLiteral("pgPedidos"));
    layout->addWidget(pgPedidos, 1);

    // Makes a tab whose vertical layout holds only the grid and stores the grid through the
    // reference; buttons later appends a bar to that same layout.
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
    auto buttons = [](QWidget *page, std::initializer_list<QToolButton *> list) {
        auto *bar = new QHBoxLayout;
        for (QToolButton *b : list)
            bar->addWidget(b);
        bar->addStretch(1);
        // The cast relies on page having given every tab a QVBoxLayout.
        static_cast<QVBoxLayout *>(page->layout())->addLayout(bar);
    };

    tabPedidoPendente = page(QStringLiteral("tabPedidoPendente"), QStringLiteral("Pendentes"), cxGridPendentes,
                             QStringLiteral("cxGridPendentes"));
    b_SelecionarTodos = panelButton(tabPedidoPendente, QStringLiteral("b_SelecionarTodos"), QStyle::SP_DialogApplyButton,
                                    hintSelectAll, hintSelectAll);
    b_DesmarcarTodos = panelButton(tabPedidoPendente, QStringLiteral("b_DesmarcarTodos"), QStyle::SP_DialogCancelButton,
                                   hintUnselectAll, hintUnselectAll);
    b_InverterSelecao = panelButton(tabPedidoPendente, QStringLiteral("b_InverterSelecao"), QStyle::SP_BrowserReload,
                                    hintInvert, hintInvert);
    btnExportaExcel = panelButton(tabPedidoPendente, QStringLiteral("btnExportaExcel"), QStyle::SP_DialogSaveButton,
                                  QStringLiteral("Excel"), hintExport);
    buttons(tabPedidoPendente, {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao, btnExportaExcel});

    tabPedidosInconsistente = page(QStringLiteral("tabPedidosInconsistente"), QStringLiteral("Inconsistentes"),
                                   cxGridInconsistentes, QStringLiteral("cxGridInconsistentes"));
    SpeedButton3 = panelButton(tabPedidosInconsistente, QStringLiteral("SpeedButton3"), QStyle::SP_FileDialogContentsView,
                               QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    buttons(tabPedidosInconsistente, {SpeedButton3});

    tabPedidoEnviado = page(QStringLiteral("tabPedidoEnviado"), QStringLiteral("Enviados"), cxGridEnviados,
                            QStringLiteral("cxGridEnviados"));
    b_SelecionarTodosEnviados = panelButton(tabPedidoEnviado, QStringLiteral("b_SelecionarTodosEnviados"),
                                            QStyle::SP_DialogApplyButton, hintSelectAll, hintSelectAll);
    b_DesmarcarTodosEnviados = panelButton(tabPedidoEnviado, QStringLiteral("b_DesmarcarTodosEnviados"),
                                           QStyle::SP_DialogCancelButton, hintUnselectAll, hintUnselectAll);
    b_InverterSelecaoEnviados = panelButton(tabPedidoEnviado, QStringLiteral("b_InverterSelecaoEnviados"),
                                            QStyle::SP_BrowserReload, hintInvert, hintInvert);
    SpeedButton1 = panelButton(tabPedidoEnviado, QStringLiteral("SpeedButton1"), QStyle::SP_DialogSaveButton,
                               QStringLiteral("Excel"), hintExport);
    buttons(tabPedidoEnviado, {b_SelecionarTodosEnviados, b_DesmarcarTodosEnviados, b_InverterSelecaoEnviados, SpeedButton1});

    tabPedidoRoteirizado = page(QStringLiteral("tabPedidoRoteirizado"), QStringLiteral("Roteirizados"), cxGridRetorno,
                                QStringLiteral("cxGridRetorno"));

    // Columns shared by the three order grids after their own leading ones, with their display
    // formats.
    const QList<GridColumn> tail = {shown("DATA_EMISSAO", "Emissão", "dd/mm/yyyy"),
                                    shown("DATA_ENTREGA", "Entrega", "dd/mm/yyyy"),
                                    shown("TOTAL_PESO", "Peso", "##,##0.00"), shown("TOTAL_QTDE", "Volumes", "##,##0")};
    // Pending and sent lists carry SELECIONADO, made the tick column by setTickField; the
    // inconsistent grid has none and cannot be ticked.
    QList<GridColumn> pending = {{QStringLiteral("SELECIONADO"), QString(), true, QString(), 28},
                                 shown("SEQUENCIAL_PEDIDO", "Pedido"), shown("SEQUENCIAL_ROMANEIO", "Romaneio"),
                                 shown("RAZAO_SOCIAL", "Razão Social"), shown("NOME_FANTAZIA", "Nome Fantasia"),
                                 shown("BAIRRO", "Bairro"), shown("CIDADE", "Cidade"), shown("REPRESENTANTE", "Vendedor")};
    pending << tail << shown("NOME", "Região Venda") << hiddenOrderColumns();
    cxGridPendentes->setColumns(pending);
    cxGridPendentes->setTickField(QStringLiteral("SELECIONADO"));

    // SITUACAO_SINTEGRA here shows the fixed reason text that the inconsistent list's SQL returns.
    QList<GridColumn> inconsistent = {shown("SEQUENCIAL_PEDIDO", "Pedido"), shown("SEQUENCIAL_ROMANEIO", "Romaneio"),
                                      shown("SITUACAO_SINTEGRA", "Motivo"), shown("RAZAO_SOCIAL", "Razão Social"),
                                      shown("NOME_FANTAZIA", "Nome Fantasia"), shown("BAIRRO", "Bairro"),
                                      shown("CIDADE", "Cidade"), shown("REPRESENTANTE", "Vendedor")};
    inconsistent << tail << shown("NOME", "Região Venda") << hiddenOrderColumns();
    cxGridInconsistentes->setColumns(inconsistent);

    QList<GridColumn> sent = {{QStringLiteral("SELECIONADO"), QString(), true, QString(), 28},
                              shown("SEQUENCIAL_PEDIDO", "Pedido"), shown("RAZAO_SOCIAL", "Cliente"),
                              shown("NOME_FANTAZIA", "Nome Fantasia"), shown("BAIRRO", "Bairro"), shown("CIDADE", "Cidade"),
                              shown("REPRESENTANTE", "Vendedor")};
    // NOME_ARQUIVO comes from the integration row that the sent list's SQL joins.
    sent << tail << shown("NOME_ARQUIVO", "Arquivo") << hiddenOrderColumns();
    cxGridEnviados->setColumns(sent);
    cxGridEnviados->setTickField(QStringLiteral("SELECIONADO"));

    // Cancelled orders in red; in the sent list also those of status "R".
    cxGridPendentes->setRowColor([](const frame::RowSet &rows, int row) {
        // A missing SITUACAO column leaves every row black instead of failing.
        const int field = rows.fieldIndex(QStringLiteral("SITUACAO"));
        return field >= 0 && rows.value(row, field).toString() == u"C" ? QColor(Qt::red) : QColor(Qt::black);
    });
    cxGridEnviados->setRowColor([](const frame::RowSet &rows, int row) {
        const int field = rows.fieldIndex(QStringLiteral("SITUACAO"));
        const QString s = field >= 0 ? rows.value(row, field).toString() : QString();
        return s == u"C" || s == u"R" ? QColor(Qt::red) : QColor(Qt::black);
    });
}

// Builds the Carga Inicial page with products, vehicles and clients tabs; only vehicles has a
// grid, whose ID_INTEGRACAO_RAVEX column stays hidden until layout 4 shows it, and clients has a
// billing period.
void TF_IntegracaoPedidosRoteirizacao::buildLoadPage()
{
    tbCargaInicial = new QWidget(pgPrincipal);
    tbCargaInicial->setObjectName(QStringLiteral("tbCargaInicial"));
    pgPrincipal->addTab(tbCargaInicial, QStringLiteral("Carga Inicial"));
    auto *layout = new QVBoxLayout(tbCargaInicial);
    pgCargaInicial = new QTabWidget(tbCargaInicial);
    pgCargaInicial->setObjectName(QStringLiteral("pgCargaInicial"));
    layout->addWidget(pgCargaInicial, 1);

    tbProdutos = new QWidget(pgCargaInicial);
    tbProdutos->setObjectName(QStringLiteral("tbProdutos"));
    pgCargaInicial->addTab(tbProdutos, QStringLiteral("Produtos"));
    tbVeiculos = new QWidget(pgCargaInicial);
    tbVeiculos->setObjectName(QStringLiteral("tbVeiculos"));
    pgCargaInicial->addTab(tbVeiculos, QStringLiteral("Veículos"));
    tbClientes = new QWidget(pgCargaInicial);
    tbClientes->setObjectName(QStringLiteral("tbClientes"));
    pgCargaInicial->addTab(tbClientes, QStringLiteral("Clientes"));

    auto *vehicles = new QVBoxLayout(tbVeiculos);
    cxGridVeiculos = new DataGrid(tbVeiculos);
    cxGridVeiculos->setObjectName(QStringLiteral("cxGridVeiculos"));
    cxGridVeiculos->setColumns({{QStringLiteral("SELECIONADO"), QString(), true, QString(), 28},
                                shown("PLACA", "Placa"), shown("DESCRICAO", "Descrição"),
                                {QStringLiteral("ID_INTEGRACAO_RAVEX"), QStringLiteral("ID Ravex"), false, QString(), -1}});
    cxGridVeiculos->setTickField(QStringLiteral("SELECIONADO"));
    vehicles->addWidget(cxGridVeiculos, 1);
    btnCargaVeiculos = panelButton(tbVeiculos, QStringLiteral("btnCargaVeiculos"), QStyle::SP_ArrowForward,
                                   QStringLiteral("Gerar"), QStringLiteral("Gerar carga de veículos"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(btnCargaVeiculos);
    bar->addStretch(1);
    vehicles->addLayout(bar);

    auto *clients = new QVBoxLayout(tbClientes);
    auto *period = new QHBoxLayout;
    cxDtInicialCargaDados = dateEdit(tbClientes, QStringLiteral("cxDtInicialCargaDados"));
    cxDtFinalCargaDados = dateEdit(tbClientes, QStringLiteral("cxDtFinalCargaDados"));
    period->addWidget(new QLabel(QStringLiteral("Período de faturamento"), tbClientes));
    period->addWidget(cxDtInicialCargaDados);
    period->addWidget(new QLabel(QStringLiteral("a"), tbClientes));
    period->addWidget(cxDtFinalCargaDados);
    period->addStretch(1);
    clients->addLayout(period);
    clients->addStretch(1);
    new QVBoxLayout(tbProdutos);
}

// Throws when the company has no parameters row, so a caller cannot go on without the setting;
// otherwise reads the first row.
QVariant TF_IntegracaoPedidosRoteirizacao::parametro(const QString &field) const
{
    if (m_parametros.rowCount() == 0)
        throw frame::Failure(QStringLiteral("A empresa não tem parâmetros de roteirização."));
    return m_parametros.value(0, field);
}

// No parameters row counts as layout 0, which hides the return and load features and leaves the
// title unchanged.
int TF_IntegracaoPedidosRoteirizacao::layout() const
{
    if (m_parametros.rowCount() == 0)
        return 0;
    return m_parametros.value(0, QStringLiteral("LAYOUT_EXPORTACAO_DADOS")).toInt();
}

// A null variant when no item is selected, as with an empty combo; otherwise the code stored as
// item data.
QVariant TF_IntegracaoPedidosRoteirizacao::codigoEmpresa() const
{
    return cmbEmpresa->currentIndex() < 0 ? QVariant() : cmbEmpresa->currentData();
}

// The combo's data are doubles, so the code is passed as a double to match; a code not in the list
// gives -1, which clears the selection and makes codigoEmpresa null.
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

// Order matters: the combo is filled and the company set before openParametros reads it, and the
// parameters are read before applyLayoutAtShowing asks layout().
void TF_IntegracaoPedidosRoteirizacao::FormShow()
{
    TF_Single_Form5::FormShow();

    db::Query empresas;
    // Only companies the session may use; to_char with 09 gives a two-digit code, so 7 shows as 07
    // before the name, and the list is sorted by that text.
    empresas.setSql(QStringLiteral("/*PRG #9009*/\n"
                                   "select e.codigo_empresa,\n"
                                   "       to_char(e.codigo_empresa, '09') || ' - ' || e.razao_social as razao_social\n"
                                   "  from nuvra_fis.empresa e\n"
                                   " where nuvra.permissao_empresa(e.codigo_empresa) = 1\n"
                                   " order by 2"));
    empresas.exec();
    m_empresas = frame::RowSet::fromQuery(empresas);
    cmbEmpresa->clear();
    for (int r = 0; r < m_empresas.rowCount(); ++r)
        cmbEmpresa->addItem(m_empresas.value(r, 1).toString(), m_empresas.value(r, 0).toDouble());
    setCodigoEmpresa(frame::EmpresaAtual().toDouble());

    openParametros();

    // Defaults come from the server's date: orders of the last 30 days, loads of the last 360.
    const QDate today = frame::DataServidor().date();
    edtDataInicial->setDate(today.addDays(-30));
    edtDataFinal->setDate(today);
    cxDtInicialCargaDados->setDate(today.addDays(-360));
    cxDtFinalCargaDados->setDate(today);

    applyLayoutAtShowing();
    pgPrincipal->setCurrentWidget(tabPedidos);
    pgPedidos->setCurrentWidget(tabPedidoPendente);
    pnlProgressBar->setVisible(false);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Re-reads the selected company's parameters; a null company binds null, which matches no row,
// leaving m_parametros empty and layout 0.
void TF_IntegracaoPedidosRoteirizacao::openParametros()
{
    const QVariant company = codigoEmpresa();
    db::Query q;
    q.setSql(QStringLiteral("select p.* from nuvra_ven.parametros p where p.codigo_empresa = :CODIGO_EMPRESA"));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), company.isValid() ? QVariant(company.toDouble()) : QVariant());
    q.exec();
    m_parametros = frame::RowSet::fromQuery(q);
    applyLayoutVisibility(); // Q_ParametrosAfterOpen
}

// Layouts 2 to 5 show return processing and the Roteirizados tab, 3 to 5 also the Carga Inicial
// page: layout 2 shows returns but no loads, 1 or 0 neither.
void TF_IntegracaoPedidosRoteirizacao::applyLayoutVisibility()
{
    const int l = layout();
    const bool returns = l >= 2 && l <= 5;
    const bool loads = l >= 3 && l <= 5;
    B_ProcessarRetorno->setVisible(returns);
    pgPedidos->setTabVisible(pgPedidos->indexOf(tabPedidoRoteirizado), returns);
    pgPrincipal->setTabVisible(pgPrincipal->indexOf(tbCargaInicial), loads);
}

// Runs only at show, while applyLayoutVisibility runs on each company change, so the title and the
// layout 4 changes follow the company selected when the window opened.
void TF_IntegracaoPedidosRoteirizacao::applyLayoutAtShowing()
{
    switch (layout()) {
    case 1:
        setWindowTitle(QStringLiteral("Integração Pedidos Roteirizador"));
        break;
    case 2:
        setWindowTitle(QStringLiteral("Integração Pedidos - Visilog"));
        break;
    case 3:
        setWindowTitle(QStringLiteral("Integração Pedidos Pathfind"));
        break;
    case 4: {
        setWindowTitle(QStringLiteral("Integração Pedidos Ravex 2.0"));
        pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(tbProdutos), false);
        pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(tbClientes), false);
        // The column is found by field name in the model; its visibility changes by setting the
        // whole column list again.
        const int idRavex = cxGridVeiculos->model()->columnOf(QStringLiteral("ID_INTEGRACAO_RAVEX"));
        QList<GridColumn> columns = cxGridVeiculos->columns();
        columns[idRavex].visible = true;
        cxGridVeiculos->setColumns(columns);
        B_Gerar->setText(QStringLiteral("Enviar"));
        btnCargaVeiculos->setText(QStringLiteral("Enviar"));
        break;
    }
    case 5:
        setWindowTitle(QStringLiteral("Integração Pedidos Roadnet"));
        break;
    default:
        break;
    }
}

void TF_IntegracaoPedidosRoteirizacao::cmbEmpresaCloseUp()
{
    openParametros();
}

void TF_IntegracaoPedidosRoteirizacao::pgPrincipalChange()
{
    // Layout 5 swaps the load tabs on each visit to the page: clients and products shown, vehicles
    // hidden.
    if (pgPrincipal->currentWidget() == tbCargaInicial && layout() == 5) {
        pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(tbClientes), true);
        pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(tbProdutos), true);
        pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(tbVeiculos), false);
    }
    // Coming back to Pedidos always lands on the Pendentes tab.
    if (pgPrincipal->currentWidget() == tabPedidos)
        tabPedidosShow();
}

void TF_IntegracaoPedidosRoteirizacao::tabPedidosShow()
{
    pgPedidos->setCurrentWidget(tabPedidoPendente);
}

// list is an OrderList value passed as int; without a company this throws before building any
// query.
void TF_IntegracaoPedidosRoteirizacao::reopen(DataGrid *grid, int list)
{
    const QVariant company = codigoEmpresa();
    if (!company.isValid())
        throw frame::Failure(QStringLiteral("Selecione a empresa."));
    db::Query q;
    q.setSql(orderListSql(static_cast<OrderList>(list)));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), company.toDouble());
    q.bind(QStringLiteral("DATA_INICIAL"), edtDataInicial->date());
    q.bind(QStringLiteral("DATA_FINAL"), edtDataFinal->date());
    // The window keeps painting while a long list runs; clicks wait.
    db::Connection &conn = *db::Connection::byAlias(QStringLiteral("Data_Base"));
    // The hook is set on the shared connection for this query only; the scope guard clears it on
    // return and when exec throws.
    conn.setWaitHook([] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    const auto restore = qScopeGuard([&conn] { conn.setWaitHook({}); });
    q.exec(); // a failure leaves the list as it was
    // Reached only after exec succeeds.
    grid->setRows(frame::RowSet::fromQuery(q));
}

void TF_IntegracaoPedidosRoteirizacao::B_LocalizarClick()
{
    if (pgPrincipal->currentWidget() == tbCargaInicial)
        return; // the client list of the initial loads refreshes itself
    QWidget *page = pgPedidos->currentWidget();
    // The Roteirizados tab matches none of these and is not refreshed here.
    if (page == tabPedidoPendente)
        reopen(cxGridPendentes, Pending);
    else if (page == tabPedidoEnviado)
        reopen(cxGridEnviados, Sent);
    else if (page == tabPedidosInconsistente)
        reopen(cxGridInconsistentes, Inconsistent);
    // Hides a progress bar left by earlier work and lets the window repaint before returning.
    pnlProgressBar->setVisible(false);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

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
    // Nothing is exported from an empty list.
    if (cxGridPendentes->rows().rowCount() > 0)
        frame::ExportaGridExcel(*cxGridPendentes, *m_messages);
}

void TF_IntegracaoPedidosRoteirizacao::SpeedButton1Click()
{
    if (cxGridEnviados->rows().rowCount() > 0)
        frame::ExportaGridExcel(*cxGridEnviados, *m_messages);
}

void TF_IntegracaoPedidosRoteirizacao::SpeedButton3Click()
{
    // Checks shownRows, not all rows, before printing.
    if (cxGridInconsistentes->shownRows().isEmpty()) {
        m_messages->information(QStringLiteral("ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão"));
        return;
    }
    frame::GridPage page;
    page.title = QStringLiteral("Pedidos Inconsistentes");
    cxGridInconsistentes->printPreview(page, false);
}

// setLabel and setMaximum show the progress panel; hide only hides it and keeps the last label and
// maximum.
void TF_IntegracaoPedidosRoteirizacao::setLabel(const QString &text)
{
    pnlProgressBar->setVisible(true);
    cxLblProgressBar->setText(text);
}

void TF_IntegracaoPedidosRoteirizacao::setMaximum(int maximum)
{
    pnlProgressBar->setVisible(true);
    cxProgressBar->setMaximum(maximum);
}

// Resetting m_lastPaint makes the next paint() pass the 50 ms test, so the bar's end is drawn even
// right after another repaint.
void TF_IntegracaoPedidosRoteirizacao::setPosition(int position)
{
    cxProgressBar->setValue(position);
    if (position >= cxProgressBar->maximum())
        m_lastPaint = 0; // the end always shows
}

void TF_IntegracaoPedidosRoteirizacao::hide()
{
    pnlProgressBar->setVisible(false);
}

void TF_IntegracaoPedidosRoteirizacao::paint()
{
    // One repaint per 50 ms is as smooth as one per row, and far cheaper.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Calls at 1000 and 1030 ms: the second returns at once; one at 1060 repaints.
    if (now - m_lastPaint < 50)
        return;
    m_lastPaint = now;
    // User input stays queued, so clicks cannot start another action in the middle of a run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace nuvra::console
