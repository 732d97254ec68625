#pragma once

#include <QString>

// Statements that feed the PathFind and Roadnet export files. The export-run
// statements read the orders staged under key 1 of NUVRA.CLAUSULA_IN and take
// :CODIGO_EMPRESA; the vehicle statement reads the vehicles staged under key 2.
// Number columns come out as the host's to_char texts, full stop as decimal.
namespace nuvra::planners {

// One row per distinct client (and address) of the staged orders, by name.
QString sqlRemessaCliente();
// One row per product of each staged order (and item quantity), by order and description.
QString sqlRemessaProduto();
// One row per staged order that has items, by client and order number.
QString sqlRemessaPedido();
// The items of every staged order at once, ordered by SEQUENCIAL_PEDIDO and
// then product code, so the writers walk them order by order.
QString sqlRemessaItensPedido();
// The active vehicles staged under key 2, by plate; no parameters.
QString sqlRemessaVeiculo();

// to_char(expressao, 'FM9999999999999D00') (D000 with three decimals), ',' read as '.'.
QString numeroRemessa(const QString &expressao, int decimais = 2);

} // namespace nuvra::planners
