#pragma once

#include <QString>

class QCommandLineParser;

namespace nuvra::cli {

class TerminalProgress;

// nuvra-roteirizacao watch --company N FOLDER [--interval S] [--once]: the
// return files that appear in FOLDER are imported with the company's
// importer, each moved to processados/ or rejeitados/ beside a report.
// Runs until SIGINT or SIGTERM, which it takes between files; conninfo is
// what the session was opened with, to open it again when it is lost.
int runWatch(const QCommandLineParser &args, const QString &conninfo, TerminalProgress &progress);

} // namespace nuvra::cli
