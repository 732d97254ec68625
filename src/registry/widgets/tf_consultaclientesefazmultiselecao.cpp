/*
 * Runs the batch client check for the shown rows of a pending-orders grid inside a modal window
 * and shows the outcome as it grows. FormShow resets the result set and uses a zero timer to start
 * executaConsulta. executaConsulta passes consultaClientesSefaz the m_sefaz object, the grid's
 * rows and shown rows, a callback that unticks a row, the result set, and the Aviso and Painel
 * adapters. Painel updates the label, bar and result list during the run and pumps events so
 * Cancelar, Esc and Sair are handled. The flags m_consultando, m_fechaAoParar and m_interrompida
 * hold close requests until the run ends and let gerenciaConsultaClienteSefaz throw SilentAbort.
 */
#include "registry/widgets/tf_consultaclientesefazmultiselecao.h"

#include "frame/core/errors.h"

#include "registry/core/consultaclientesefaz.h"
#include "registry/core/tf_sefaz.h"

#include "frame/core/userio.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/handler.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace nuvra::registry {

// The window's label and bar as the check's Progress. Repaints are
// throttled, the list's more: rebuilding it per order would cost more than
// the check itself.
class TF_ConsultaClienteSefazMultiSelecao::Painel final : public frame::Progress {
public:
    explicit Painel(TF_ConsultaClienteSefazMultiSelecao &window) : m_window(window) {}

    void setLabel(const QString &text) override { m_window.lblConsulta->setText(text); }
    void setMaximum(int maximum) override { m_window.pbConsulta->setMaximum(maximum); }
    void setPosition(int position) override { m_window.pbConsulta->setValue(position); }
    void hide() override {}
    void paint() override
    {
        // A call made within 50 ms of the last accepted one does nothing. The clock starts
        // invalid, so the first call is always accepted.
        if (m_clock.isValid() && m_clock.elapsed() < 50)
            return;
        m_clock.start();
        // The result list is rebuilt at most every 500 ms, and always on the first accepted paint.
        if (!m_listClock.isValid() || m_listClock.elapsed() >= 500) {
            m_listClock.start();
            m_window.mostraResultado();
        }
        // Input too: "Cancelar", Esc and "Sair" are heard between orders.
        QApplication::processEvents();
    }

private:
    TF_ConsultaClienteSefazMultiSelecao &m_window;
    QElapsedTimer m_clock;
    QElapsedTimer m_listClock;
};

// What the check has to say goes on a line of the window, above the list:
// a message box would stop the window's own updates behind it.
class TF_ConsultaClienteSefazMultiSelecao::Aviso final : public frame::Messages {
public:
    explicit Aviso(TF_ConsultaClienteSefazMultiSelecao &window) : m_window(window) {}

    void information(const QString &text) override { mostra(text); }
    void warning(const QString &text) override { mostra(text); }
    void error(const QString &text) override { mostra(text); }
    // No dialog is shown: every confirmation is declined and the file choosers return an empty
    // path.
    bool confirm(const QString &, const QString &) override { return false; }
    QString chooseSaveFile(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }

private:
    void mostra(const QString &text)
    {
        m_window.lblAviso->setText(text);
        m_window.lblAviso->show();
    }
    TF_ConsultaClienteSefazMultiSelecao &m_window;
};

namespace {

// Takes the colour from the hidden COR column: "Green" gives dark green, "Red" gives red, and any
// other value, including an empty one, gives black.
QColor corDaLinha(const frame::RowSet &rows, int row)
{
    const QString cor = rows.value(row, QStringLiteral("COR")).toString();
    if (cor == u"Green")
        return QColor(0, 128, 0);
    if (cor == u"Red")
        return QColor(255, 0, 0);
    return QColor(0, 0, 0);
}

} // namespace

// m_resultado starts from novoResultadoConsulta, so the grid is bound to a row set before the
// first showing.
TF_ConsultaClienteSefazMultiSelecao::TF_ConsultaClienteSefazMultiSelecao(frame::DataGrid &pedidos, QWidget *parent)
    : TF_Single_Form5(parent), m_pedidos(pedidos), m_sefaz(std::make_unique<TF_SEFAZ>()),
      m_painel(std::make_unique<Painel>(*this)), m_aviso(std::make_unique<Aviso>(*this)),
      m_resultado(novoResultadoConsulta())
{
    setObjectName(QStringLiteral("F_ConsultaClienteSefazMultiSelecao"));
    setWindowTitle(tr("Consulta Cliente Sefaz"));

    B_Cancelar = addToolButton(QStringLiteral("B_Cancelar"), tr("&Cancelar"), tr("Parar a consulta"));
    // Hidden until FormShow starts a run. Cancelar passes false, so the check stops but the window
    // stays open.
    setToolButtonVisible(B_Cancelar, false);
    frame::onSignal(B_Cancelar, &QToolButton::clicked, this, [this] { cancelaConsulta(false); });

    lblConsulta = new QLabel(tr("Consultando Pedido..."), clientArea());
    lblConsulta->setObjectName(QStringLiteral("lblConsulta"));
    pbConsulta = new QProgressBar(clientArea());
    pbConsulta->setObjectName(QStringLiteral("pbConsulta"));
    pbConsulta->setValue(0);
    lblAviso = new QLabel(clientArea());
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);
    lblAviso->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; }"));
    // Stays hidden until Aviso has a message to show.
    lblAviso->hide();
    cxGridConsulta = new frame::DataGrid(clientArea());
    cxGridConsulta->setObjectName(QStringLiteral("cxGridConsulta"));
    cxGridConsulta->setColumns({{QStringLiteral("PEDIDO"), tr("Pedido"), true, QString(), 70},
                                {QStringLiteral("CLIENTE"), tr("Cliente"), true, QString(), 230},
                                {QStringLiteral("SITUACAO"), tr("Situação Sefaz"), true, QString(), 235},
                                {QStringLiteral("BLOQUEADO"), tr("Bloqueado"), true, QString(), 75},
                                {QStringLiteral("COR"), QStringLiteral("COR"), false, QString(), -1}});
    // The COR column is declared not visible; it only feeds the row colour.
    cxGridConsulta->setRowColor(corDaLinha);
    cxGridConsulta->setRows(m_resultado);

    clientLayout()->addWidget(lblConsulta);
    clientLayout()->addWidget(pbConsulta);
    clientLayout()->addWidget(lblAviso);
    clientLayout()->addWidget(cxGridConsulta, 1);

    setSizeGripEnabled(false);
    setFixedSize(660, 420);
}

TF_ConsultaClienteSefazMultiSelecao::~TF_ConsultaClienteSefazMultiSelecao() = default;

// Opens the window only for the first shown row that needs the check, and returns false without
// opening it when no row does. Both flags are reset before exec so a previous run cannot leak into
// this one. exec blocks until the window closes.
bool TF_ConsultaClienteSefazMultiSelecao::gerenciaConsultaClienteSefaz()
{
    const frame::RowSet &rows = m_pedidos.rows();
    for (int row : m_pedidos.shownRows()) {
        if (precisaConsultaSefaz(rows, row)) {
            m_interrompida = false;
            m_fechaAoParar = false;
            exec();
            if (m_interrompida)
                throw frame::SilentAbort();
            return true;
        }
    }
    return false;
}

void TF_ConsultaClienteSefazMultiSelecao::FormShow()
{
    TF_Single_Form5::FormShow();
    // A fresh result set for each showing, so repeated runs do not add to the old list.
    m_resultado = novoResultadoConsulta();
    cxGridConsulta->setRows(m_resultado);
    pbConsulta->setValue(0);
    lblConsulta->clear();
    lblAviso->clear();
    lblAviso->hide();
    m_consultando = true;
    setToolButtonVisible(B_Cancelar, true);
    // After the window is on screen: showEvent comes before it is mapped.
    QTimer::singleShot(0, this, [this] { runGuarded(this, [this] { executaConsulta(); }); });
}

void TF_ConsultaClienteSefazMultiSelecao::executaConsulta()
{
    // Called after a normal end, after a SilentAbort (which falls through), and before any other
    // exception is rethrown. Clearing m_consultando here is what lets a later close go through.
    const auto termina = [this] {
        m_consultando = false;
        setToolButtonVisible(B_Cancelar, false);
        mostraResultado();
        Q_EMIT consultaConcluida();
    };
    try {
        // The pending list repaints once, when the check is over.
        m_pedidos.setUpdatesEnabled(false);
        // The guard turns updates back on even when consultaClientesSefaz throws.
        const auto reativa = qScopeGuard([this] { m_pedidos.setUpdatesEnabled(true); });
        consultaClientesSefaz(
            *m_sefaz, m_pedidos.rows(), m_pedidos.shownRows(),
            [this](int row) { m_pedidos.model()->setTicks({row}, 0); }, m_resultado, *m_aviso, *m_painel);
    } catch (const frame::SilentAbort &) {
        // Any silent abort marks the run as interrupted. The "cancelled" text appears only when
        // m_sefaz reports that it was cancelled.
        m_interrompida = true;
        if (m_sefaz->cancelada())
            lblConsulta->setText(tr("Consulta cancelada."));
    } catch (...) {
        termina();
        throw;
    }
    termina();
    // A close requested during the run (Esc, Sair or the window's close) happens only here, after
    // termina has cleared m_consultando, so closeEvent accepts it.
    if (m_fechaAoParar)
        close();
}

void TF_ConsultaClienteSefazMultiSelecao::cancelaConsulta(bool fecha)
{
    // Does nothing outside a run. The close request is sticky: pressing Cancelar after Esc does
    // not withdraw the close.
    if (!m_consultando)
        return;
    m_fechaAoParar = m_fechaAoParar || fecha;
    m_sefaz->cancela();
}

void TF_ConsultaClienteSefazMultiSelecao::B_SairClick()
{
    if (m_consultando)
        cancelaConsulta(true);
    else
        TF_Single_Form5::B_SairClick();
}

void TF_ConsultaClienteSefazMultiSelecao::reject()
{
    if (m_consultando)
        cancelaConsulta(true);
    else
        TF_Single_Form5::reject();
}

void TF_ConsultaClienteSefazMultiSelecao::mostraResultado()
{
    // Rebuilds only when the row count differs, so a row that changes while the count stays the
    // same is not shown again here.
    if (cxGridConsulta->rows().rowCount() == m_resultado.rowCount())
        return;
    cxGridConsulta->setRows(m_resultado);
    // A selected row would hide its colour.
    cxGridConsulta->view()->setCurrentIndex(QModelIndex());
}

void TF_ConsultaClienteSefazMultiSelecao::closeEvent(QCloseEvent *event)
{
    // The window goes once the check has stopped: what it wrote is listed.
    if (m_consultando) {
        // The event is ignored so the window stays up; executaConsulta calls close() again once
        // the check has stopped.
        event->ignore();
        cancelaConsulta(true);
        return;
    }
    TF_Single_Form5::closeEvent(event);
}

} // namespace nuvra::registry
