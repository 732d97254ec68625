/*
 * Writes the fixed-width export files of clients, products, vehicles and orders by handing each
 * query to the shared line writer. Each call passes a file prefix, a failure heading, the company
 * code to bind (or none) and an optional closing message. Clients, products and vehicles map one
 * query row to one line through their layout. Orders go through writeOrderFiles, which gives each
 * order row to the order part and then hands the item part the run of item rows belonging to that
 * order, so that one line holds the order followed by its items.
 */
#include "planners/pathfind/remessapathfind.h"

#include "db/query.h"
#include "formats/text/textfile.h"
#include "planners/common/plannerfiles.h"
#include "planners/pathfind/layouts.h"

#include <optional>
#include <QCoreApplication>

namespace {
// Gives these free functions a translation context, so that Tr::tr looks its messages up under
// PlannersFiles.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersFiles)
};
} // namespace

namespace nuvra::planners {

QString geraRemessaCliente(const WriterContext &context, int codigoEmpresa, db::Query &qryRemessaCliente)
{
    return writeLineFile(context,
                         {QStringLiteral("REMESSA_CLIENTE"), failureHeading(u"clientes"), codigoEmpresa, QString(),
                          fixedWidthLines(layoutCliente())},
                         qryRemessaCliente);
}

QString geraRemessaProduto(const WriterContext &context, int codigoEmpresa, ModoRemessa modo,
                           db::Query &qryRemessaProduto)
{
    // An initial load binds no company code and keeps the parameters its own query already holds,
    // and it ends with a success message. An export run binds the company and writes no message on
    // success.
    const bool cargaInicial = modo == ModoRemessa::CargaInicial;
    return writeLineFile(context,
                  {QStringLiteral("REMESSA_PRODUTO"), failureHeading(u"produtos"),
                   cargaInicial ? std::nullopt : std::optional<int>(codigoEmpresa),
                   cargaInicial ? Tr::tr("Arquivo gerado com sucesso!") : QString(), fixedWidthLines(layoutProduto())},
                  qryRemessaProduto);
}

void geraRemessaVeiculo(const WriterContext &context, db::Query &qryRemessaVeiculo)
{
    writeLineFile(context,
                  {QStringLiteral("REMESSA_VEICULO"), failureHeading(u"veículos"), std::nullopt,
                   Tr::tr("Arquivo gerado com sucesso!"), fixedWidthLines(layoutVeiculo())},
                  qryRemessaVeiculo);
}

QString geraRemessaPedido(const WriterContext &context, int codigoEmpresa, db::Query &qryRemessaPedido,
                          db::Query &qryRemessaItensPedido)
{
    OrderFiles orderFiles;
    orderFiles.prefixes = {QStringLiteral("REMESSA_PEDIDO")};
    orderFiles.failureHeading = failureHeading(u"pedidos");
    orderFiles.prepareOrders = [](const db::Query &orders) -> OrderFiles::OrderPart {
        // The layout record is built once for each query, and the returned part captures the query
        // by reference, so it must not outlive the query it was prepared for.
        return [record = FixedRecord(layoutPedido(), orders), &orders](auto &files, int row) {
            QString line;
            record.append(orders, row, line);
            files[0]->write(line);
        };
    };
    orderFiles.prepareItems = [](const db::Query &items) -> OrderFiles::ItemPart {
        // The item rows first to first + count - 1 are appended to one string, which is written
        // once after the order part. For example, first 4 and count 3 append rows 4, 5 and 6.
        return [record = FixedRecord(layoutItemPedido(), items), &items](auto &files, int first, int count) {
            QString line;
            for (int i = 0; i < count; ++i)
                record.append(items, first + i, line);
            files[0]->write(line);
            // The line ends with its last item: an order without items runs into the next.
            if (count > 0)
                files[0]->endLine();
        };
    };
    return writeOrderFiles(context, orderFiles, codigoEmpresa, qryRemessaPedido, qryRemessaItensPedido);
}

} // namespace nuvra::planners
