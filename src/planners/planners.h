#pragma once

#include "planners/common/planner.h"

namespace nuvra::planners {

// The planner of a layout; Other gives the fallback (PathFind files, nothing
// else offered).
const Planner &plannerFor(Layout layout);
// The planner of a company's parameters row.
const Planner &plannerFor(const frame::RowSet &parametros);

} // namespace nuvra::planners
