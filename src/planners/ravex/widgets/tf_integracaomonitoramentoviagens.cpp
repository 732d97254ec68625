/*
 * Builds the "Integração Monitoramento de Viagens" dialog, which runs the Ravex send and route
 * flows from its buttons and shows their log lines. The dialog itself is the log sink handed to
 * IntegracaoApi, so exibirLog writes each line into memoRetorno as it arrives. FormShow rebuilds
 * the IntegracaoApi from vCodigoEmpresa, and api() builds it on first use. Each button runs its
 * flow through runFlow, which marks the dialog as running so that close or Escape only gives up
 * the current wait. The EnviosRavex is kept between sends until FormShow replaces the API.
 */
#include "planners/ravex/widgets/tf_integracaomonitoramentoviagens.h"

#include "db/connection.h"
#include "frame/widgets/handler.h"
#include "frame/widgets/progresspanel.h"
#include "planners/ravex/enviosravex.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace nuvra::planners::ravex {

namespace {

// The panel fills its background from the palette it inherits, which is the dialog's white Window
// colour.
QWidget *panel(QWidget *parent, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setAutoFillBackground(true);
    return w;
}

} // namespace

TF_IntegracaoMonitoramentoViagens::TF_IntegracaoMonitoramentoViagens(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_IntegracaoMonitoramentoViagens"));
    setWindowTitle(tr("Integração Monitoramento de Viagens"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    resize(809, 468);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlGeral = panel(this, "pnlGeral");
    outer->addWidget(pnlGeral);
    auto *geral = new QVBoxLayout(pnlGeral);
    geral->setContentsMargins(0, 0, 0, 0);
    geral->setSpacing(0);

    // The manifest's header: filled by flows this console does not run.
    pnlRomaneio = panel(pnlGeral, "pnlRomaneio");
    // The value labels are left empty. Nothing in this file fills them.
    pnlRomaneio->setFixedHeight(87);
    auto *romaneio = new QHBoxLayout(pnlRomaneio);
    for (const QString &caption : {tr("Romaneio:"), tr("Transportador:"), tr("Placa:")}) {
        romaneio->addWidget(new QLabel(caption, pnlRomaneio));
        auto *value = new QLabel(pnlRomaneio);
        value->setMinimumWidth(80);
        romaneio->addWidget(value);
    }
    romaneio->addStretch(1);
    geral->addWidget(pnlRomaneio);

    pnlProgresso = panel(pnlGeral, "pnlProgresso");
    auto *progresso = new QVBoxLayout(pnlProgresso);
    gbProgresso = new QGroupBox(tr(" Progresso "), pnlProgresso);
    gbProgresso->setObjectName(QStringLiteral("gbProgresso"));
    QFont bold = gbProgresso->font();
    bold.setBold(true);
    gbProgresso->setFont(bold);
    auto *grupo = new QVBoxLayout(gbProgresso);
    memoRetorno = new QTextEdit(gbProgresso);
    memoRetorno->setObjectName(QStringLiteral("memoRetorno"));
    memoRetorno->setFont(font());
    memoRetorno->setReadOnly(true);
    memoRetorno->setFrameShape(QFrame::NoFrame);
    memoRetorno->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoRetorno->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grupo->addWidget(memoRetorno);
    progresso->addWidget(gbProgresso, 1);
    m_progress = std::make_unique<frame::ProgressPanel>(pnlProgresso);
    progresso->addWidget(m_progress->widget());
    geral->addWidget(pnlProgresso, 1);

    pnlOperacoes = panel(pnlGeral, "pnlOperacoes");
    pnlOperacoes->setFixedHeight(71);
    auto *operacoes = new QHBoxLayout(pnlOperacoes);
    operacoes->addWidget(new QLabel(tr("Operações"), pnlOperacoes));
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, pnlOperacoes);
        b->setObjectName(QLatin1String(name));
        // All three buttons start hidden. Nothing in this file shows them.
        b->setVisible(false);
        return b;
    };
    btnEnviaPedidos = button("btnEnviaPedidos", tr("Envia Pedidos"));
    btnEnviaCarga = button("btnEnviaCarga", tr("Envia Carga"));
    btnProcessaRetorno = button("btnProcessaRetorno", tr("Processa Retorno"));
    for (QPushButton *b : {btnEnviaPedidos, btnEnviaCarga, btnProcessaRetorno})
        operacoes->addWidget(b);
    operacoes->addStretch(1);
    geral->addWidget(pnlOperacoes);
    frame::onSignal(btnEnviaPedidos, &QPushButton::clicked, this, [this] { btnEnviaPedidosClick(); });
    frame::onSignal(btnEnviaCarga, &QPushButton::clicked, this, [this] { btnEnviaCargaClick(); });
    frame::onSignal(btnProcessaRetorno, &QPushButton::clicked, this, [this] { btnProcessaRetornoClick(); });
}

TF_IntegracaoMonitoramentoViagens::~TF_IntegracaoMonitoramentoViagens() = default;

void TF_IntegracaoMonitoramentoViagens::FormShow()
{
    // The send object is dropped first because it was built on the IntegracaoApi that is about to
    // be replaced.
    m_envios.reset();
    // vCodigoEmpresa is read at this moment, so it must be set before FormShow or the first api()
    // call.
    m_api = std::make_unique<IntegracaoApi>(*db::Connection::byAlias(QStringLiteral("Data_Base")), vCodigoEmpresa, *this,
                                            m_progress.get());
}

IntegracaoApi &TF_IntegracaoMonitoramentoViagens::api()
{
    if (!m_api)
        FormShow();
    return *m_api;
}

void TF_IntegracaoMonitoramentoViagens::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres the dialog on its screen's available area each time it is shown.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Shown by someone who did not read the parameters first: read now,
    // without letting an error cross Qt's event handling.
    if (!m_api)
        frame::runGuarded(this, [this] { FormShow(); });
}

void TF_IntegracaoMonitoramentoViagens::exibirLog(const QString &texto, LogColour cor)
{
    QTextCharFormat format;
    switch (cor) {
    case LogColour::Black: format.setForeground(Qt::black); break;
    case LogColour::Green: format.setForeground(QColor(0x00, 0x80, 0x00)); break;
    case LogColour::Red: format.setForeground(QColor(0xff, 0x00, 0x00)); break;
    case LogColour::Highlight: format.setForeground(palette().color(QPalette::Highlight)); break;
    }
    // Only black lines are normal weight; every other colour is bold.
    format.setFontWeight(cor == LogColour::Black ? QFont::Normal : QFont::Bold);
    QTextCursor cursor(memoRetorno->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(texto, format);
    // An empty block with default formats follows each line, so the next line does not inherit
    // this line's colour.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    memoRetorno->setTextCursor(cursor);
    memoRetorno->ensureCursorVisible();
    // Lets the line paint during a running flow without processing clicks or keys, so no second
    // flow can start.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

template <typename F>
void TF_IntegracaoMonitoramentoViagens::runFlow(F &&flow)
{
    IntegracaoApi &integracao = api();
    // The guard clears the running flag and hides the progress even when the flow throws, and the
    // exception still propagates.
    m_running = true;
    const auto over = qScopeGuard([this] {
        m_running = false;
        m_progress->hide();
    });
    flow(integracao);
}

bool TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick()
{
    bool integrado = false;
    runFlow([&](IntegracaoApi &integracao) {
        // Created on first use and reused by later sends until FormShow resets it.
        if (!m_envios)
            m_envios = std::make_unique<EnviosRavex>(integracao);
        integrado = m_envios->enviaPedido(vSequencialPedido);
    });
    return integrado;
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick()
{
    runFlow([&](IntegracaoApi &integracao) {
        if (!m_envios)
            m_envios = std::make_unique<EnviosRavex>(integracao);
        m_envios->enviaCarga(vCodigoEquipamento);
    });
}

void TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick()
{
    runFlow([&](IntegracaoApi &integracao) {
        // A new RotasRavex is built for each click. Only its RotasRecebidas result is kept, in
        // m_rotas.
        RotasRavex rotas(integracao, m_progress.get());
        rotas.fretePadrao = fretePadrao;
        m_rotas = rotas.processaRetorno();
    });
}

// While a flow runs the window stays: closing it gives up what is waited for.
void TF_IntegracaoMonitoramentoViagens::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // The close is ignored. Only the current wait is given up, and the flow's own error
        // handling then ends the flow.
        m_progress->giveUpWaiting();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TF_IntegracaoMonitoramentoViagens::reject()
{
    // Escape calls reject. While a flow runs, it gives up the wait just as closing the window
    // does.
    if (m_running) {
        m_progress->giveUpWaiting();
        return;
    }
    QDialog::reject();
}

} // namespace nuvra::planners::ravex
