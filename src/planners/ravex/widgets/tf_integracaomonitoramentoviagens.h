#pragma once

#include "planners/ravex/integracaoapi.h"
#include "planners/ravex/rotasravex.h"

#include <QDialog>
#include <QVariant>

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

namespace nuvra::frame {
class ProgressPanel;
}

namespace nuvra::planners::ravex {

class EnviosRavex;

// "Integração Monitoramento de Viagens": where a Ravex flow runs and its
// lines show. The console hides everything but the log, runs one flow through
// a button handler, then shows the window modally for reading. The flows are
// UI-free (IntegracaoApi, EnviosRavex, RotasRavex); the window shows their
// lines and, while a call or another workstation is waited for, a panel whose
// "Cancelar" (or Esc) gives the wait up.
class TF_IntegracaoMonitoramentoViagens : public QDialog, public LogLines {
    Q_OBJECT
public:
    explicit TF_IntegracaoMonitoramentoViagens(QWidget *parent = nullptr);
    ~TF_IntegracaoMonitoramentoViagens() override;

    // Set by the console before showing.
    int vCodigoEmpresa = 0;
    double vSequencialPedido = 0;
    double vCodigoEquipamento = 0; // the vehicle of "Envia Carga"
    QVariant fretePadrao;          // FRETE_PADRAO of the console's parameters row

    QWidget *pnlGeral = nullptr;
    QWidget *pnlRomaneio = nullptr;
    QWidget *pnlOperacoes = nullptr;
    QWidget *pnlProgresso = nullptr;
    QGroupBox *gbProgresso = nullptr;
    QTextEdit *memoRetorno = nullptr;
    QPushButton *btnEnviaPedidos = nullptr;
    QPushButton *btnEnviaCarga = nullptr;
    QPushButton *btnProcessaRetorno = nullptr;

    // Reads the company's parameters row and picks its API; showing the
    // window runs it once, and an error it raises reaches the caller.
    void FormShow();

    // Each runs one flow; what the flow raises is shown and logged here.
    // Whether the order ended integrated.
    bool btnEnviaPedidosClick();
    void btnEnviaCargaClick();
    void btnProcessaRetornoClick();
    // What the last "Processa Retorno" left in the database.
    const RotasRecebidas &rotasRecebidas() const { return m_rotas; }

    // A line of the log: black plain, the other colours bold, each followed
    // by an empty line; the window repaints at once.
    void exibirLog(const QString &texto, LogColour cor) override;

    bool running() const { return m_running; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    IntegracaoApi &api();
    template <typename F>
    void runFlow(F &&flow);

    std::unique_ptr<frame::ProgressPanel> m_progress;
    std::unique_ptr<IntegracaoApi> m_api;
    std::unique_ptr<EnviosRavex> m_envios;
    RotasRecebidas m_rotas;
    bool m_running = false;
};

} // namespace nuvra::planners::ravex
