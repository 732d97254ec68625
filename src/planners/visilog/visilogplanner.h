#pragma once

namespace nuvra::planners {

class Planner;

// Layout 2: order and client workbooks; routes fetched from Visilog's web
// service; no initial loads.
const Planner &visilogPlanner();

} // namespace nuvra::planners
