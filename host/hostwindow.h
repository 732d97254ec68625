#pragma once

#include "nuvra_roteirizacao.h"

#include <QMainWindow>

// The ERP's side of the plug-in: its session and the loaded library.
struct HostSession {
    PGconn *conn = nullptr;
    void *library = nullptr;
    DBSyncFn dbSync = nullptr;
    Ex_F_IntegracaoPedidosRoteirizacaoFn openConsole = nullptr;
    LibExitFn libExit = nullptr;
};

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostWindow(HostSession &session);

private:
    HostSession &m_session;
};
