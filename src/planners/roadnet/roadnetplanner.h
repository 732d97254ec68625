#pragma once

namespace nuvra::planners {

class Planner;

// Layout 5: client, product and order files; a return file; initial loads
// of products and clients.
const Planner &roadnetPlanner();

} // namespace nuvra::planners
