/*
 * Lists every planner once in an X-macro, declares each planner's accessor from that list, and
 * gathers their addresses into one static list. plannerFor returns the first listed planner whose
 * layout matches, or the fallback when none matches.
 */
#include "planners/planners.h"

#include <QList>

// Every planner, one line each: the accessor its folder defines.
#define NUVRA_PLANNERS(X) \
    X(genericPlanner)     \
    X(visilogPlanner)     \
    X(pathFindPlanner)    \
    X(ravexPlanner)       \
    X(roadnetPlanner)

namespace nuvra::planners {

#define NUVRA_DECLARE_PLANNER(accessor) const Planner &accessor();
NUVRA_PLANNERS(NUVRA_DECLARE_PLANNER)
#undef NUVRA_DECLARE_PLANNER

// PathFind's files for any other value.
const Planner &fallbackPlanner();

namespace {

const QList<const Planner *> &registered()
{
#define NUVRA_PLANNER_ADDRESS(accessor) &accessor(),
    // A function-local static, built on the first call in the macro's order, so when two planners
    // share a layout the earlier one wins.
    static const QList<const Planner *> all = {NUVRA_PLANNERS(NUVRA_PLANNER_ADDRESS)};
#undef NUVRA_PLANNER_ADDRESS
    return all;
}

} // namespace

const Planner &plannerFor(Layout layout)
{
    for (const Planner *planner : registered())
        if (planner->layout() == layout)
            return *planner;
    return fallbackPlanner();
}

const Planner &plannerFor(const frame::RowSet &parametros)
{
    return plannerFor(layoutOf(parametros));
}

} // namespace nuvra::planners
