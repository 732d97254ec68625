/*
 * Declares the routing console window, which is both a single-form frame and a progress sink. The
 * widget pointers start null and are filled while the window builds itself; other windows then
 * read the chosen company, its parameter rows and the search period through the accessors. The
 * company combo drives everything else. Its current item selects the parameter rows, those rows
 * pick the planner, and the planner decides which tabs and buttons show. The handlers are the
 * entry points for the toolbar, tab and list buttons.
 */
#pragma once

#include "frame/grid/rowset.h"
#include "frame/tf_single_form5.h"
#include "frame/userio.h"

#include <QDate>

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QTabWidget;
class QToolButton;
class QWidget;

namespace nuvra::frame {
class DataGrid;
}

namespace nuvra::console {

// The routing console: a company and a period, the pending, inconsistent and
// sent orders, and the toolbar actions that send and bring back routes.
class TF_IntegracaoPedidosRoteirizacao : public frame::TF_Single_Form5, public frame::Progress {
    Q_OBJECT
public:
    // When messages is null the window creates its own sink and owns it, so messages() always has
    // a target.
    explicit TF_IntegracaoPedidosRoteirizacao(QWidget *parent = nullptr, frame::Messages *messages = nullptr);
    ~TF_IntegracaoPedidosRoteirizacao() override;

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
    // Filter.
    QComboBox *cmbEmpresa = nullptr;
    QDateEdit *edtDataInicial = nullptr;
    QDateEdit *edtDataFinal = nullptr;
    QDateEdit *cxDtInicialCargaDados = nullptr;
    QDateEdit *cxDtFinalCargaDados = nullptr;
    // Lists.
    frame::DataGrid *cxGridPendentes = nullptr;
    frame::DataGrid *cxGridInconsistentes = nullptr;
    frame::DataGrid *cxGridEnviados = nullptr;
    frame::DataGrid *cxGridRetorno = nullptr;
    // Tick buttons of the pending list: mark, unmark and invert only the rows the list's filter
    // shows.
    QToolButton *b_SelecionarTodos = nullptr, *b_DesmarcarTodos = nullptr, *b_InverterSelecao = nullptr;
    QToolButton *btnExportaExcel = nullptr, *SpeedButton3 = nullptr;
    QToolButton *b_SelecionarTodosEnviados = nullptr, *b_DesmarcarTodosEnviados = nullptr;
    QToolButton *b_InverterSelecaoEnviados = nullptr, *SpeedButton1 = nullptr;
    // Progress of long runs.
    QWidget *pnlProgressBar = nullptr;
    QProgressBar *cxProgressBar = nullptr;
    QLabel *cxLblProgressBar = nullptr;

    // What the other windows read.
    const frame::RowSet &Q_Parametros() const { return m_parametros; }
    // Reads a field of the first and only parameter row; with no row it throws a Failure instead
    // of returning null.
    QVariant parametro(const QString &field) const;
    int layout() const;
    QVariant codigoEmpresa() const; // key value of cmbEmpresa; null when none is chosen
    // Picks the item whose data equals company; a code not in the list gives index -1, and
    // codigoEmpresa then returns null.
    void setCodigoEmpresa(double company);
    const frame::RowSet &Q_Empresa() const { return m_empresas; }
    // The editor's date as it stands; readPeriod is what normalizes and checks the period before a
    // search.
    QDate dataInicial() const;
    QDate dataFinal() const;
    frame::Messages &messages() { return *m_messages; }

    // Handlers.
    void FormShow() override;
    void cmbEmpresaCloseUp();
    void B_LocalizarClick();
    void pgPrincipalChange();
    void tabPedidosShow();
    void MarcarPendentes(int value);
    void InverterPendentes();
    void MarcarEnviados(int value);
    void InverterEnviados();
    void btnExportaExcelClick();
    void SpeedButton1Click();
    void SpeedButton3Click();

    // Progress panel.
    void setLabel(const QString &text) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    void paint() override;
    void hide() override;

private:
    void openParametros();
    void applyLayoutVisibility();
    void applyLayoutAtShowing();
    void reopen(frame::DataGrid *grid, int list);
    void buildOrderPages();
    void buildLoadPage();

    // The chosen company's routing parameters, replaced by openParametros at show time and on
    // every company change.
    frame::RowSet m_parametros;
    frame::RowSet m_empresas;
    // Set only when no sink was passed in; m_messages then points into it.
    std::unique_ptr<frame::Messages> m_ownMessages;
    // The sink every message goes through, whether owned here or passed in by the caller.
    frame::Messages *m_messages = nullptr;
    qint64 m_lastPaint = 0;
};

} // namespace nuvra::console
