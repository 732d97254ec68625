#pragma once

namespace nuvra::planners {

class Planner;

// Layout 1: two fixed-width text files, no returns, no initial loads.
const Planner &genericPlanner();

} // namespace nuvra::planners
