#pragma once

#include "planners/common/planner.h"

#include <QDate>
#include <QVariant>
#include <functional>

namespace nuvra::frame {
class Messages;
class Progress;
class RowSet;
} // namespace nuvra::frame

// "&Processar Retorno" without its window: the console and the command line
// run the same steps.
namespace nuvra::console {

struct RetornoRequest {
    const planners::Planner &planner; // the company's
    const frame::RowSet &parametros;  // the company's parameters row
    QVariant codigoEmpresa;           // the chosen company; null or 0 when none is
    // The period of the routes and of the returns listed afterwards, read
    // once the company is checked; false when it is no period (the user was
    // told). A planner that runs its own exchange does not ask for it.
    std::function<bool(QDate &from, QDate &to)> periodo;
    // The command line's --force: a file already imported goes in again.
    bool aceitaRepetido = false;
    // A planner that runs its own exchange (ReturnSource::Exchange), run
    // where the caller shows its lines as they come (the integration
    // window, the terminal); unset: the planner's importReturn.
    std::function<planners::ImportOutcome(const planners::ReturnJob &)> troca;
    // The folder of the file chosen is where the next dialog opens (a user's
    // choice in a window, not a file named on the command line).
    bool lembraPasta = false;
};

struct RetornoProcessado {
    enum class Fim {
        Recusado,   // the confirmation was answered No
        SemRetorno, // the planner sends no routes back
        SemEmpresa, // no company chosen (the user was told)
        SemPeriodo,
        SemArquivo, // the file dialog was cancelled
        SemRotas,   // the service has no routes in the period (the user was told)
        Importado,  // the importer ran: its outcome below
    };
    Fim fim = Fim::Recusado;
    planners::ImportOutcome importacao; // id, 0 with the rejected orders, -1
    QDate dataInicial, dataFinal;       // the period read, when it was
    QString arquivo;                    // the return file chosen, when one was
};

// The confirmation, the company, the planner's source (a file chosen through
// messages, or the service's routes of the period) and the planner's import.
// A file that cannot be read throws; every other stop is told here or by the
// importer. A planner may end the action with frame::SilentAbort once it has
// told the user why.
RetornoProcessado processaRetorno(const RetornoRequest &request, frame::Messages &messages,
                                  frame::Progress &progress);

} // namespace nuvra::console
