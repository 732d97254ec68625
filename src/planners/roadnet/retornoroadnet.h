#pragma once

#include "planners/common/returnroutes.h"

#include <QStringList>

namespace nuvra::planners {

// The Roadnet return's lines as routes: per stop six fields separated by
// ";" (plate; distance; stop; date year-month-day; order; route), every field
// converted on every line; a new manifest at the first line and wherever the
// route number changes from the line before. Throws ReturnFileError naming
// the line.
ParsedReturn parseRetornoRoadnet(const QStringList &lines);

} // namespace nuvra::planners
