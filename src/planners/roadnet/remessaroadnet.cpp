/*
 * Writes the Roadnet export files through the shared planner writers, giving each writer only its
 * line format. The client file reuses a fixed-width layout, while the product file and the
 * Pedido/Produto pair are semicolon-separated lines. Each line builder looks its columns up once
 * when it is handed a query, then appends one row at a time. In the order pair, order lines go to
 * the first file and item lines to the second.
 */
#include "planners/roadnet/remessaroadnet.h"

#include "db/query.h"
#include "formats/text/textfile.h"
#include "formats/text/texthelpers.h"
#include "planners/common/plannerfiles.h"
#include "planners/pathfind/layouts.h"

#include <optional>
#include <QCoreApplication>

namespace {
// Gives tr() the PlannersFiles translation context for this file's messages.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersFiles)
};
} // namespace

namespace nuvra::planners {

namespace {

// Roadnet reads weights with the workstation's separators ("1.234,500").
QString pesoRoadnet(const db::Query &query, int row, int coluna)
{
    return formats::formatFloat(query.value(row, coluna).toDouble(), u",0.000");
}

QString virgula(const db::Query &query, int row, int coluna)
{
    // Keeps the query's own text of the value and only turns '.' into ','. Unlike pesoRoadnet, it
    // adds no grouping and no fixed decimals.
    return formats::trocaCaractere(query.text(row, coluna), u'.', u',');
}

// Fields as the query gives them: untrimmed, unpadded, unquoted.
struct LinhaPedido {
    // Column indexes into the query, so each row is read by position rather than by name.
    int sequencial, cliente, representante, nome, peso, pesoCco, quantidade;

    explicit LinhaPedido(const db::Query &q)
        : sequencial(q.requireColumn(QStringLiteral("SEQUENCIAL_PEDIDO"))),
          cliente(q.requireColumn(QStringLiteral("CODIGO_CLIENTE"))),
          representante(q.requireColumn(QStringLiteral("CODIGO_REPRESENTANTE"))),
          nome(q.requireColumn(QStringLiteral("NOME_REPRESENTANTE"))),
          peso(q.requireColumn(QStringLiteral("TOTAL_PESO"))), pesoCco(q.requireColumn(QStringLiteral("PESO_CCO"))),
          quantidade(q.requireColumn(QStringLiteral("TOTAL_QTDE")))
    {
    }

    void append(const db::Query &q, int row, QString &linha) const
    {
        // Seven fields with no trailing ';'. TOTAL_PESO and TOTAL_QTDE keep their own digits with
        // ',' as the decimal mark, while PESO_CCO goes through pesoRoadnet.
        linha += q.text(row, sequencial) + u';' + q.text(row, cliente) + u';' + q.text(row, representante) + u';' +
                 q.text(row, nome) + u';' + virgula(q, row, peso) + u';' + pesoRoadnet(q, row, pesoCco) + u';' +
                 virgula(q, row, quantidade);
    }
};

struct LinhaItem {
    int sequencial, produto, peso, pesoCco, quantidade;

    explicit LinhaItem(const db::Query &q)
        : sequencial(q.requireColumn(QStringLiteral("SEQUENCIAL_PEDIDO"))),
          produto(q.requireColumn(QStringLiteral("CODIGO_PRODUTO"))),
          peso(q.requireColumn(QStringLiteral("PESO_BRUTO"))), pesoCco(q.requireColumn(QStringLiteral("PESO_CCO"))),
          quantidade(q.requireColumn(QStringLiteral("QUANTIDADE_CAIXA")))
    {
    }

    void append(const db::Query &q, int row, int numero, QString &linha) const
    {
        // Six fields; the last is the running item number passed in by the caller, not a database
        // column.
        linha += q.text(row, sequencial) + u';' + q.text(row, produto) + u';' + virgula(q, row, peso) + u';' +
                 pesoRoadnet(q, row, pesoCco) + u';' + virgula(q, row, quantidade) + u';' + QString::number(numero);
    }
};

} // namespace

QString geraRemessaClienteRoadnet(const WriterContext &context, int codigoEmpresa, db::Query &qryRemessaCliente)
{
    // The record is PathFind's client layout written as fixed-width lines. An empty returned path
    // is what the planner reads as a failed file.
    return writeLineFile(context,
                         {QStringLiteral("REMESSA_CLIENTE"), failureHeading(u"clientes"), codigoEmpresa,
                          Tr::tr("Arquivo gerado com sucesso!"),
                          fixedWidthLines(layoutClienteRoadnet())},
                         qryRemessaCliente);
}

void geraRemessaProdutoRoadnet(const WriterContext &context, int codigoEmpresa, ModoRemessa modo,
                               db::Query &qryRemessaProduto)
{
    // An initial load passes no company, so the product query is not bound to one.
    writeLineFile(context,
                  {QStringLiteral("REMESSA_PRODUTO"), failureHeading(u"produtos"),
                   modo == ModoRemessa::CargaInicial ? std::nullopt : std::optional<int>(codigoEmpresa),
                   Tr::tr("Arquivo gerado com sucesso!"),
                   [](const db::Query &query) -> LineBuilder {
                       // Looked up once per query and captured by value, so the per-row builder
                       // only reads by index.
                       const int codigo = query.requireColumn(QStringLiteral("CODIGO_PRODUTO"));
                       const int descricao = query.requireColumn(QStringLiteral("DESCRICAO"));
                       // A semicolon inside the description goes out as it is.
                       return [codigo, descricao](const db::Query &q, int row, QString &line) {
                           line += q.text(row, codigo) + u';' + q.text(row, descricao) + u';';
                       };
                   }},
                  qryRemessaProduto);
}

QString geraRemessaPedidoRoadnet(const WriterContext &context, int codigoEmpresa, db::Query &qryRemessaPedido,
                                 db::Query &qryRemessaItensPedido)
{
    OrderFiles orderFiles;
    orderFiles.prefixes = {QStringLiteral("Pedido"), QStringLiteral("Produto")};
    orderFiles.failureHeading = failureHeading(u"pedidos");
    orderFiles.prepareOrders = [](const db::Query &orders) -> OrderFiles::OrderPart {
        // The writer keeps a reference to the order query, so it is only valid while the query
        // object given to prepareOrders lives.
        return [fields = LinhaPedido(orders), &orders](auto &files, int row) {
            QString line;
            fields.append(orders, row, line);
            files[0]->writeLine(line);
        };
    };
    orderFiles.prepareItems = [](const db::Query &items) -> OrderFiles::ItemPart {
        // Items are numbered across the whole file, not per order.
        return [fields = LinhaItem(items), &items, number = 1](auto &files, int first, int count) mutable {
            QString line;
            for (int i = 0; i < count; ++i) {
                // append adds to the line, so the reused buffer is emptied before each item.
                line.clear();
                fields.append(items, first + i, number++, line);
                files[1]->writeLine(line);
            }
        };
    };
    return writeOrderFiles(context, orderFiles, codigoEmpresa, qryRemessaPedido, qryRemessaItensPedido);
}

} // namespace nuvra::planners
