#pragma once

#include "nuvra_roteirizacao.h"

#include <QString>

// The ERP's side of the plug-in: its session and the loaded library.
struct HostSession {
    PGconn *conn = nullptr;
    void *library = nullptr;
    DBSyncFn dbSync = nullptr;
    Ex_F_IntegracaoPedidosRoteirizacaoFn openConsole = nullptr;
    LibExitFn libExit = nullptr;
    int language = 1; // the session's LANGUAGE: 1 Portuguese, 2 Spanish, 3 English
};

// Opens the database session, writes the session rows the plug-in reads,
// loads the plug-in and hands it the session (DBSync). On failure the
// session is left closed and error says why.
bool openHostSession(HostSession &session, const QString &conninfo, const QByteArray &company,
                     const QByteArray &language, const QString &pluginPath, QString &error);

// Deletes the consoles still open, calls LibExit, unloads the plug-in and
// closes the session.
void closeHostSession(HostSession &session);
