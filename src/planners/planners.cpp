#include "planners/planners.h"

#include "planners/generic/genericplanner.h"
#include "planners/pathfind/pathfindplanner.h"
#include "planners/ravex/ravexplanner.h"
#include "planners/roadnet/roadnetplanner.h"
#include "planners/visilog/visilogplanner.h"

#include <QList>

namespace nuvra::planners {

namespace {

// Every planner, one line each.
const QList<const Planner *> &registered()
{
    static const QList<const Planner *> all = {
        &genericPlanner(), &visilogPlanner(), &pathFindPlanner(), &ravexPlanner(), &roadnetPlanner(),
    };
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
