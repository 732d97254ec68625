#pragma once

#include <QList>
#include <QVariant>

namespace nuvra::planners::ravex {
struct RotasRecebidas;
}

namespace nuvra::cli {

class TerminalMessages;
class TerminalProgress;

// "Enviar" of a company whose planner takes the orders one by one through
// its service (Ravex): each order sent in turn, the integration's lines
// printed; the exit code is Failed when any order did not end integrated,
// and standard error names them.
int runServiceSend(int company, const QList<double> &orders, TerminalMessages &messages, TerminalProgress &progress);

// "Processar Retorno" of such a company: the planner's routes fetched and
// placed, the integration's lines printed as they come.
planners::ravex::RotasRecebidas runRouteRetrieval(int company, const QVariant &fretePadrao, TerminalProgress &progress);
// What the retrieval left, one line each; Ok only when every route was placed.
int reportRouteRetrieval(const planners::ravex::RotasRecebidas &recebidas, bool verbose);

} // namespace nuvra::cli
