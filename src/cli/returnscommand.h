#pragma once

class QCommandLineParser;

namespace nuvra::cli {

class TerminalMessages;

// nuvra-roteirizacao returns: the processed returns of a company and period.
int runReturns(const QCommandLineParser &args);
// nuvra-roteirizacao undo: undoes one return, with the console's messages.
int runUndo(const QCommandLineParser &args, TerminalMessages &messages);

} // namespace nuvra::cli
