#pragma once

namespace nuvra::planners {

class Planner;

// Layout 4: orders and vehicles sent one by one through Ravex's REST
// service ("Enviar"); routes fetched from it; initial loads of vehicles.
const Planner &ravexPlanner();

} // namespace nuvra::planners
