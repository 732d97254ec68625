#pragma once

#include "frame/core/rowset.h"
#include "frame/widgets/tf_single_form5.h"

#include <memory>

class QLabel;
class QProgressBar;
class QToolButton;

namespace nuvra::frame {
class DataGrid;
}

namespace nuvra::registry {

class TF_SEFAZ;

// The batch client check before an export: consults the registry for the
// clients of the ticked orders that need it, records and lists the outcome,
// and unticks the orders of blocked clients in the pending list it is given.
// "Cancelar" stops the check and leaves the window open; Esc, "Sair" or
// closing stop it and close. A stopped check stops the export run.
class TF_ConsultaClienteSefazMultiSelecao : public frame::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConsultaClienteSefazMultiSelecao(frame::DataGrid &pedidos, QWidget *parent = nullptr);
    ~TF_ConsultaClienteSefazMultiSelecao() override;

    // Shows the window modally when a ticked row needs the check; the check
    // runs as it opens, and the window stays until the user closes it.
    // Throws SilentAbort when the check was stopped. True when it ran.
    bool gerenciaConsultaClienteSefaz();

    TF_SEFAZ &sefaz() { return *m_sefaz; }
    const frame::RowSet &resultado() const { return m_resultado; }
    bool consultando() const { return m_consultando; }

    // Shown while the check runs.
    QToolButton *B_Cancelar = nullptr;

Q_SIGNALS:
    // The check is over (also when it stopped early); the list is complete.
    void consultaConcluida();

public Q_SLOTS:
    void reject() override;

protected:
    void FormShow() override;
    void B_SairClick() override;
    void closeEvent(QCloseEvent *event) override;

private:
    class Painel;
    class Aviso;
    void executaConsulta();
    void mostraResultado();
    // While the check runs: stop it, and close the window once it stopped.
    void cancelaConsulta(bool fecha);

    QLabel *lblConsulta = nullptr;
    QProgressBar *pbConsulta = nullptr;
    QLabel *lblAviso = nullptr;
    frame::DataGrid *cxGridConsulta = nullptr;

    frame::DataGrid &m_pedidos;
    std::unique_ptr<TF_SEFAZ> m_sefaz;
    std::unique_ptr<Painel> m_painel;
    std::unique_ptr<Aviso> m_aviso;
    frame::RowSet m_resultado;
    bool m_consultando = false;
    bool m_interrompida = false; // ended by a silent abort: the run must not start
    bool m_fechaAoParar = false;
};

} // namespace nuvra::registry
