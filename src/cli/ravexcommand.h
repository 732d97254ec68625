#pragma once

#include <QList>

namespace nuvra::cli {

class TerminalMessages;
class TerminalProgress;

// "Enviar" of a company whose planner takes the orders one by one through
// its service (Ravex): each order sent in turn, the integration's lines
// printed; the exit code is Failed when any order did not end integrated,
// and standard error names them.
int runServiceSend(int company, const QList<double> &orders, TerminalMessages &messages, TerminalProgress &progress);

} // namespace nuvra::cli
