#pragma once

#include <QString>

namespace nuvra::db {
class Query;
}

// The PathFind export files REMESSA_CLIENTE, REMESSA_PRODUTO, REMESSA_PEDIDO
// and REMESSA_VEICULO: fixed-width lines in Windows-1252, CR LF, written to
// the context's export folder under the first free
// "<prefix>-dd-mm-yyyy[_n].txt" of the server's date.
//
// Each writer reopens the query it is given (see remessaqueries.h for the
// export run's statements; the initial loads pass their own with the same
// columns), shows its progress and messages, and never throws: a failure is
// shown as "Não foi possível gerar o arquivo de remessa para ...! " with the
// error, and the file keeps the lines written before it.
namespace nuvra::planners {

struct WriterContext;

enum class ModoRemessa { Pedidos = 0, CargaInicial = 1 };

// Binds CODIGO_EMPRESA. Returns the file's path (empty when the failure came
// before the name was chosen).
QString geraRemessaCliente(const WriterContext &context, int codigoEmpresa, db::Query &qryRemessaCliente);

// Binds CODIGO_EMPRESA only for an export run; the initial load's query keeps
// its own parameters and ends with "Arquivo gerado com sucesso!". Returns the
// file's path, empty when it was not written.
QString geraRemessaProduto(const WriterContext &context, int codigoEmpresa, ModoRemessa modo,
                        db::Query &qryRemessaProduto);

// One line per order: the order part, then one part per item. The item
// query holds the items of every staged order (sqlRemessaItensPedido),
// ordered by SEQUENCIAL_PEDIDO; it is opened once, with CODIGO_EMPRESA, when
// the first order is written. Returns the file's path.
QString geraRemessaPedido(const WriterContext &context, int codigoEmpresa, db::Query &qryRemessaPedido,
                          db::Query &qryRemessaItensPedido);

// Leaves every parameter of the query as the caller bound it.
void geraRemessaVeiculo(const WriterContext &context, db::Query &qryRemessaVeiculo);

} // namespace nuvra::planners
