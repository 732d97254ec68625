#pragma once

#include <QDateTime>
#include <QPointer>

typedef struct pg_conn PGconn;

namespace nuvra::console {
class TF_IntegracaoPedidosRoteirizacao;
}

namespace nuvra::frame {
class Messages;
class TF_Single_Form5;
class TDataModule_Library;
} // namespace nuvra::plugin

namespace nuvra::plugin {

using frame::Messages;
using frame::TDataModule_Library;
using frame::TF_Single_Form5;

// The plug-in's life in the host: load, session hand-over, console, unload.
void LibInit();
void LibExit();
void DBSync(PGconn *handle);
void Ex_F_IntegracaoPedidosRoteirizacao(bool modal);

// Shows the console; a modal opening first checks that the workstation's
// clock is within three hours of the server's. Returns whether it showed.
bool ExibeFormularioIntegracao(TF_Single_Form5 *form, bool modal, Messages &messages);
bool clocksAgree(const QDateTime &server, const QDateTime &local);

TDataModule_Library *DataModule_Library();
console::TF_IntegracaoPedidosRoteirizacao *F_IntegracaoPedidosRoteirizacao();
int activeLanguage();

} // namespace nuvra::plugin
