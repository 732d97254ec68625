#pragma once

#include "console/core/orderlists.h"
#include "frame/core/rowset.h"
#include "frame/core/userio.h"
#include "frame/widgets/tf_single_form5.h"
#include "planners/common/planner.h"

#include <QDate>
#include <QPointer>
#include <QHash>
#include <QSet>
#include <functional>
#include <memory>

class QComboBox;
class QTabWidget;
class QToolButton;
class QWidget;

namespace nuvra::frame {
class DataGrid;
class DateField;
class ProgressPanel;
} // namespace nuvra::frame
namespace nuvra::importing {
class TF_RoteirizadosDetalhes;
}
namespace nuvra::planners::ravex {
class TF_IntegracaoMonitoramentoViagens;
}

namespace nuvra::console {

// The routing console: a company and a period, the pending, inconsistent and
// sent orders, and the toolbar actions that send and bring back routes.
// Widgets are the window's own; tests find them by object name.
class TF_IntegracaoPedidosRoteirizacao : public frame::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_IntegracaoPedidosRoteirizacao(QWidget *parent = nullptr, frame::Messages *messages = nullptr);
    ~TF_IntegracaoPedidosRoteirizacao() override;

    // What the other windows and runs read.
    const frame::RowSet &Q_Parametros() const { return m_parametros; }
    QVariant parametro(const QString &field) const;
    // The planner of the chosen company's parameters row.
    const planners::Planner &planner() const;
    QVariant codigoEmpresa() const; // key value of cmbEmpresa; null when none is chosen
    void setCodigoEmpresa(double company);
    const frame::RowSet &Q_Empresa() const { return m_empresas; }
    QDate dataInicial() const;
    QDate dataFinal() const;
    frame::DataGrid &grid(OrderList list) const;
    frame::Messages &messages() { return *m_messages; }
    frame::Progress &progress();

    // Handlers.
    void FormShow() override;
    void cmbEmpresaCloseUp();
    void B_LocalizarClick();
    // After a run from the list from: the given orders read again in the
    // lists on screen (they leave a list, join it or change in place); those
    // in ticked stay ticked. The orders the run recorded as sent are known to
    // have moved and are not read again.
    void refreshOrders(const QSet<qint64> &pedidos, const QSet<qint64> &ticked, OrderList from,
                       const RecordedSend &recorded = {});
    void pgPrincipalChange();
    void tabPedidosShow();
    void pgCargaInicialChange();
    void MarcarPendentes(int value);
    void InverterPendentes();
    void MarcarEnviados(int value);
    void InverterEnviados();
    void btnExportaExcelClick();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void B_GerarClick();
    void btnDetalhesRotaClick();
    void B_ProcessarRetornoClick();
    void btnExcluirRotaClick();
    void btnVisualizarArqClick();
    void btnCargaVeiculosClick();
    void btnCargaProdutosClick();
    void SpeedButton2Click();
    void carregaClientesCarga();
    void marcaRegistrosCarga(frame::DataGrid &grid, int action);
    // Layout 4's "Enviar": the ticked pending orders (else the current one)
    // through Ravex, in the integration window.
    void enviarPedidosRavex();

protected:
    // While a list statement runs, Esc and "Sair" stop it instead of closing.
    void B_SairClick() override;
    void closeEvent(QCloseEvent *event) override;

private:
    // A list read that the user can stop (Esc, "Cancelar", closing the
    // window): the rest of the window waits meanwhile.
    frame::RowSet readStoppable(OrderList list, const QDate &first, const QDate &last);
    void setBusy(bool busy);
    // Once a run and its messages are over, the keyboard is back on the
    // list it started from, on the same row (the same record when it is
    // still listed): Space must never reach "Sair".
    std::function<void()> focusReturn();
    void openParametros();
    // The period as the fields show it; false (the user told) when it is no period.
    bool readPeriod(QDate &first, QDate &last);
    void applyPlannerAfterReading();
    void applyPlannerAtShowing();
    void fitLoadTabs(const planners::InitialLoads &tabs);
    void buildOrderPages();
    void buildLoadPage();
    void buildRoutedPage();
    void reopenReturns(const QDate &first, const QDate &last);
    void showInconsistencias(int row);
    void wireHandlers();
    // A flow of the integration window: shown while it runs (the console
    // waits), then modally for reading, released however it ends.
    void integra(int codigoEmpresa,
                 const std::function<void(planners::ravex::TF_IntegracaoMonitoramentoViagens &)> &fluxo);

    // Toolbar.
    QToolButton *B_Localizar = nullptr;
    QToolButton *B_Gerar = nullptr;
    QToolButton *B_ProcessarRetorno = nullptr;
    // Pages.
    QTabWidget *pgPrincipal = nullptr;
    QWidget *tabPedidos = nullptr;
    QWidget *tbCargaInicial = nullptr;
    QTabWidget *pgPedidos = nullptr;
    QWidget *tabPedidoPendente = nullptr;
    QWidget *tabPedidosInconsistente = nullptr;
    QWidget *tabPedidoEnviado = nullptr;
    QWidget *tabPedidoRoteirizado = nullptr;
    QTabWidget *pgCargaInicial = nullptr;
    QWidget *tbProdutos = nullptr;
    QWidget *tbVeiculos = nullptr;
    QWidget *tbClientes = nullptr;
    QToolButton *btnCargaVeiculos = nullptr;
    frame::DataGrid *cxGridVeiculos = nullptr;
    QToolButton *btnCargaProdutos = nullptr;
    frame::DataGrid *cxGridCargaProduto = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    frame::DataGrid *cxGrid1 = nullptr;
    QToolButton *btnSelecionarTodosProdutos = nullptr;
    QToolButton *btnDesmarcarTodosProdutos = nullptr;
    QToolButton *btnInverterSelecaoProdutos = nullptr;
    QToolButton *btnSelecionarTodosVeiculos = nullptr;
    QToolButton *btnDesmarcarTodosVeiculos = nullptr;
    QToolButton *btnInverterSelecaoVeiculos = nullptr;
    // Filter.
    QComboBox *cmbEmpresa = nullptr;
    frame::DateField *edtDataInicial = nullptr;
    frame::DateField *edtDataFinal = nullptr;
    frame::DateField *cxDtInicialCargaDados = nullptr;
    frame::DateField *cxDtFinalCargaDados = nullptr;
    // Lists.
    frame::DataGrid *cxGridPendentes = nullptr;
    frame::DataGrid *cxGridInconsistentes = nullptr;
    frame::DataGrid *cxGridEnviados = nullptr;
    frame::DataGrid *cxGridRota = nullptr;
    QToolButton *btnDetalhesRota = nullptr, *btnExcluirRota = nullptr, *btnVisualizarArq = nullptr;
    QToolButton *b_SelecionarTodos = nullptr, *b_DesmarcarTodos = nullptr, *b_InverterSelecao = nullptr;
    QToolButton *btnExportaExcel = nullptr, *SpeedButton3 = nullptr;
    QToolButton *b_SelecionarTodosEnviados = nullptr, *b_DesmarcarTodosEnviados = nullptr;
    QToolButton *b_InverterSelecaoEnviados = nullptr, *SpeedButton1 = nullptr;
    // Progress of long runs.
    std::unique_ptr<frame::ProgressPanel> m_progress;

    QString m_inconsistentesDe; // company and period of the inconsistent list on screen
    importing::TF_RoteirizadosDetalhes *F_RoteirizadosDetalhes = nullptr;
    bool m_busy = false;
    bool m_veiculosAbertos = false; // the initial loads' vehicle list
    bool m_produtosAbertos = false;  // and product-group list
    std::function<void()> m_stop;
    QPointer<QWidget> m_focusBeforeBusy;
    QSet<OrderList> m_stale; // lists that no longer show the database's state
    QHash<OrderList, std::pair<QDate, QDate>> m_lidoNoPeriodo; // the period each list on screen was read for
    frame::RowSet m_parametros;
    frame::RowSet m_empresas;
    std::unique_ptr<frame::Messages> m_ownMessages;
    frame::Messages *m_messages = nullptr;
};

} // namespace nuvra::console
