#pragma once

namespace nuvra::planners {

class Planner;

// Layout 3: fixed-width files of clients, products and orders; a return
// file; initial loads of products, vehicles and clients.
const Planner &pathFindPlanner();

// Any other layout value: the console offers neither returns nor initial
// loads, and an export run writes PathFind's files.
const Planner &fallbackPlanner();

} // namespace nuvra::planners
