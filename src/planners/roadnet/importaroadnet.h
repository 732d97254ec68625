#pragma once

#include "planners/common/fileimport.h"

namespace nuvra::planners {

// processaRetorno of the Roadnet importer: every route of the file becomes
// a manifest with its orders in the planner's stop order (the order's
// ORDEM_CARREGAMENTO too), all or nothing.
ImportOutcome processaRetornoRoadnet(const ImportRequest &request, frame::Messages &messages,
                                     frame::Progress &progress);

} // namespace nuvra::planners
