#pragma once

#include "planners/pathfind/remessapathfind.h"

#include <QString>

// The Roadnet export files: REMESSA_CLIENTE (PathFind's client record with
// the coordinates' '.' as ','), REMESSA_PRODUTO ("code;description;") and
// the pair Pedido / Produto of semicolon-separated order and item lines.
// Same folder, naming, encoding and failure rules as the PathFind writers;
// the queries are PathFind's (remessaqueries.h).
namespace nuvra::planners {

// Binds CODIGO_EMPRESA; ends with "Arquivo gerado com sucesso!". Returns the
// file's path.
QString geraRemessaClienteRoadnet(const WriterContext &context, int codigoEmpresa, db::Query &qryRemessaCliente);

// Binds CODIGO_EMPRESA only for an export run; ends with "Arquivo gerado com sucesso!".
void geraRemessaProdutoRoadnet(const WriterContext &context, int codigoEmpresa, ModoRemessa modo,
                               db::Query &qryRemessaProduto);

// "Pedido" gets one line per order, "Produto" one per item, numbered from 1
// across the whole file; each file takes the first free name of its own
// prefix. The item query is the one of geraRemessaPedido. Returns the order
// file's path.
QString geraRemessaPedidoRoadnet(const WriterContext &context, int codigoEmpresa, db::Query &qryRemessaPedido,
                                 db::Query &qryRemessaItensPedido);

} // namespace nuvra::planners
