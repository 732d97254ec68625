#pragma once

#include "console/core/orderlists.h"
#include "planners/common/planner.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>

namespace nuvra::frame {
class Messages;
class Progress;
class RowSet;
} // namespace nuvra::frame

// The export run: the ticked orders of the pending list (or, re-sending, of
// the sent list) go to the company's planner, and the integration tables
// record which orders and clients went in which output. UI-free: the console
// and the command line drive it alike.
namespace nuvra::console {

struct ExportRequest {
    const frame::RowSet &parametros; // the company's parameters row
    int codigoEmpresa = 0;
    const frame::RowSet &rows;       // the list's rows
    QList<int> ticked;               // the ticked rows the grid shows, in its order
    bool reenvio = false;            // from the sent list
    QDateTime serverTime;            // names the files
};

struct ExportResult {
    bool ran = false;                // false when declined, or nothing to send
    planners::ExportOutput output;
    int pedidosGravados = 0;
    int clientesGravados = 0;
    QStringList deixadosDeFora;      // orders another user sent meanwhile
    RecordedSend enviados;           // the orders recorded as sent, once committed
    bool esperou = false;            // another workstation's run was waited for
};

// gerarRemessaPendentes / gerarRemessaEnviados: the confirmation, the
// layout's path, the planner's output and the recording of the integration
// rows. From the staging of the orders to the end of their recording the
// company's run lock is held, and no message waits for the user meanwhile:
// what the writers say is shown once it is released. The orders are recorded
// only when every file of the run was written whole. Stops the user must
// know about show their message and end with frame::SilentAbort.
// outputWritten, when given, tells a caller that catches the abort whether
// the run went as far as recording.
ExportResult gerarRemessa(const ExportRequest &request, frame::Messages &messages, frame::Progress &progress,
                          bool *outputWritten = nullptr);

// The orders staged under key 1 for the writers' statements: what was there
// goes first. Returns how many.
int preparaPedidosSelecionados(const QList<double> &pedidos);

// One PEDIDO_INTEGRACAO row per sent order and one CLIENTE_INTEGRACAO row per
// client, update else insert, a sequence value drawn for every record. Both
// run in the caller's transaction.
void gravaPedidoIntegracao(const QList<planners::SentOrder> &pedidos, const QString &nomeArquivo);
void gravaClienteIntegracao(const QList<planners::SentClient> &clientes, const QString &nomeArquivo);

} // namespace nuvra::console
