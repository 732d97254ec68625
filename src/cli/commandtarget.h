#pragma once

#include <QDate>

class QCommandLineParser;

namespace nuvra::cli {

// The company and period a command works on, read and checked once:
// --company N (a company the user may work for), --from/--to dd/mm/aaaa
// (the console's default, the server's last 30 days, when not given).
struct CommandTarget {
    int company = 0;
    QDate from;
    QDate to;
};

// 0 when read and permitted; otherwise the exit code, the reason said on
// standard error. withPeriod false refuses --from/--to for commands that
// have no period.
int readTarget(const QCommandLineParser &args, CommandTarget &target, bool withPeriod = true);

} // namespace nuvra::cli
