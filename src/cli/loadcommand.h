#pragma once

class QCommandLineParser;

namespace nuvra::cli {

class TerminalMessages;
class TerminalProgress;

// nuvra-roteirizacao load products|vehicles|clients: the console's initial
// loads, printing the names of the files written.
int runLoad(const QCommandLineParser &args, TerminalMessages &messages, TerminalProgress &progress);

} // namespace nuvra::cli
