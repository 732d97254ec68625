#pragma once

#include "formats/pathfind/remessapathfind.h"

#include <QString>

// The Roadnet export files: REMESSA_CLIENTE (PathFind's client layout with
// the coordinates' '.' as ','), REMESSA_PRODUTO ("code;description;") and
// the pair Pedido / Produto of semicolon-separated order and item lines.
// Same folder, naming, encoding and failure rules as the PathFind writers;
// the queries are PathFind's (remessaqueries.h).
namespace nuvra::formats {

// Binds CODIGO_EMPRESA; ends with "Arquivo gerado com sucesso!". Returns the
// file's path.
QString geraRemessaClienteRoadnet(const frame::RowSet &parametros, int codigoEmpresa, db::Query &qryRemessaCliente,
                                  frame::Progress &progress, frame::Messages &messages);

// Binds CODIGO_EMPRESA only for an export run; ends with "Arquivo gerado com sucesso!".
void geraRemessaProdutoRoadnet(const frame::RowSet &parametros, int codigoEmpresa, ModoRemessa modo,
                               db::Query &qryRemessaProduto, frame::Progress &progress, frame::Messages &messages);

// "Pedido" gets one line per order, "Produto" one per item, numbered from 1
// across the whole file; each file takes the first free name of its own
// prefix. The item query is the one of geraRemessaPedido. Returns the order
// file's path.
QString geraRemessaPedidoRoadnet(const frame::RowSet &parametros, int codigoEmpresa, db::Query &qryRemessaPedido,
                                 db::Query &qryRemessaItensPedido, frame::Progress &progress,
                                 frame::Messages &messages);

} // namespace nuvra::formats
