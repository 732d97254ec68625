#include "planners/planners.h"

#include "planners/generic/genericplanner.h"
#include "planners/pathfind/pathfindplanner.h"
#include "planners/ravex/ravexplanner.h"
#include "planners/roadnet/roadnetplanner.h"
#include "planners/visilog/visilogplanner.h"

namespace nuvra::planners {

const Planner &plannerFor(Layout layout)
{
    switch (layout) {
    case Layout::Generic:
        return genericPlanner();
    case Layout::Visilog:
        return visilogPlanner();
    case Layout::PathFind:
        return pathFindPlanner();
    case Layout::Ravex:
        return ravexPlanner();
    case Layout::Roadnet:
        return roadnetPlanner();
    case Layout::Other:
        break;
    }
    return fallbackPlanner();
}

const Planner &plannerFor(const frame::RowSet &parametros)
{
    return plannerFor(layoutOf(parametros));
}

} // namespace nuvra::planners
