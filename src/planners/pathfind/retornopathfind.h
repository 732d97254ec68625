#pragma once

#include "planners/common/fixedwidth.h"
#include "planners/common/returnfile.h"
#include "planners/common/returnroutes.h"

#include <QStringList>
#include <span>

namespace nuvra::planners {

// The two stop-line layouts of the PathFind return: the plain one and the
// one used with trip monitoring (route code, "idRoute", point of interest).
enum class PathFindLayout { Plain, Monitoring };

// The return's records as field tables, positions as the layout sheets count.
std::span<const FixedField> layoutRetornoCabecalho();           // 90 characters
std::span<const FixedField> layoutRetornoParada();              // plain
std::span<const FixedField> layoutRetornoParadaMonitoramento(); // monitoring

// The PathFind return's lines as routes: a header (first line exactly 90
// characters, its characters 1 to 7 reading "HEADER") starts each manifest,
// a line holding "POLY" gives its drawn path, every other line is a stop.
// Header numbers, client codes and order numbers are converted on every
// line; the stop sequence waits in the stop. Throws ReturnFileError naming
// the line; the two first-line refusals throw AbandonedRunError.
ParsedReturn parseRetornoPathFind(const QStringList &lines, PathFindLayout layout);

} // namespace nuvra::planners
