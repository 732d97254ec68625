#pragma once

#include "planners/common/fixedwidth.h"

#include <span>

// The records of the PathFind files (Roadnet's client file takes PathFind's
// client record with decimal commas in the coordinates).
namespace nuvra::planners {

std::span<const FixedField> layoutCliente();        // 237 characters
std::span<const FixedField> layoutClienteRoadnet(); // the same, coordinates with ','
std::span<const FixedField> layoutProduto();        // 153
std::span<const FixedField> layoutPedido();         // 118, then the items
std::span<const FixedField> layoutItemPedido();     // 68 per item; starts within the part
std::span<const FixedField> layoutVeiculo();        // 71

} // namespace nuvra::planners
