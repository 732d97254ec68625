/*
 * Roadnet export files, built on the same shared steps as the PathFind writers. Clients reuse the
 * fixed-width RegistroRemessa with the Roadnet client layout. Products and orders are
 * semicolon-separated text built from named columns. The order export writes two files side by
 * side: each order row goes to the order file, and the items ItensPorPedido finds for it go to the
 * item file, numbered by a counter that runs across all orders. Column positions are looked up
 * once, on the first row after the query runs, and reused for every later row.
 */
#include "formats/roadnet/remessaroadnet.h"

#include "db/query.h"
#include "formats/pathfind/layouts.h"
#include "formats/pathfind/remessaarquivo.h"
#include "formats/text/filenames.h"
#include "formats/text/textfile.h"
#include "formats/text/texthelpers.h"
#include "frame/userio.h"

#include <optional>

namespace nuvra::formats {

namespace {

const char *const falhaClientes = "Não foi possível gerar o arquivo de remessa para clientes! ";
const char *const falhaProdutos = "Não foi possível gerar o arquivo de remessa para produtos! ";
const char *const falhaPedidos = "Não foi possível gerar o arquivo de remessa para pedidos! ";

// Roadnet reads weights with the workstation's separators ("1.234,500").
QString pesoRoadnet(const db::Query &query, int row, int coluna)
{
    // Works on the numeric value, unlike virgula, so the output always gets grouping and three
    // decimals, whatever text the column would give.
    return formatFloat(query.value(row, coluna).toDouble(), u",0.000");
}

QString virgula(const db::Query &query, int row, int coluna)
{
    // Replaces in the column's text, not in a number, so the digits and decimal places stay as the
    // query gave them.
    return trocaCaractere(query.text(row, coluna), u'.', u',');
}

// Fields as the query gives them: untrimmed, unpadded, unquoted.
struct LinhaPedido {
    // Column indexes are looked up by name once, when the first order row is reached.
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

    void monta(const db::Query &q, int row, QString &linha) const
    {
        // Seven fields joined by ';' with no separator at the end. TOTAL_PESO and TOTAL_QTDE get
        // ',' by character replacement, while PESO_CCO goes through pesoRoadnet.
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

    // numero comes from the caller, not from the query: it counts the items of the whole file.
    void monta(const db::Query &q, int row, int numero, QString &linha) const
    {
        // Six fields, the running item number last, with no separator at the end.
        linha += q.text(row, sequencial) + u';' + q.text(row, produto) + u';' + virgula(q, row, peso) + u';' +
                 pesoRoadnet(q, row, pesoCco) + u';' + virgula(q, row, quantidade) + u';' + QString::number(numero);
    }
};

} // namespace

QString geraRemessaClienteRoadnet(const frame::RowSet &parametros, int codigoEmpresa, db::Query &qryRemessaCliente,
                                  frame::Progress &progress, frame::Messages &messages)
{
    return remessa::escreveArquivoPorLinha(
        {pastaExportacao(parametros), QStringLiteral("REMESSA_CLIENTE"), QString::fromUtf8(falhaClientes),
         codigoEmpresa, QStringLiteral("Arquivo gerado com sucesso!"),
         [](const db::Query &query) -> remessa::MontaLinha {
             // The same as PathFind's porLayout, with the layout whose coordinates use ','.
             return [registro = RegistroRemessa(layoutClienteRoadnet(), query)](const db::Query &q, int row,
                                                                                QString &linha) {
                 registro.monta(q, row, linha);
             };
         }},
        qryRemessaCliente, progress, messages);
}

void geraRemessaProdutoRoadnet(const frame::RowSet &parametros, int codigoEmpresa, ModoRemessa modo,
                               db::Query &qryRemessaProduto, frame::Progress &progress, frame::Messages &messages)
{
    remessa::escreveArquivoPorLinha(
        {pastaExportacao(parametros), QStringLiteral("REMESSA_PRODUTO"), QString::fromUtf8(falhaProdutos),
         modo == ModoRemessa::CargaInicial ? std::nullopt : std::optional<int>(codigoEmpresa),
         QStringLiteral("Arquivo gerado com sucesso!"),
         [](const db::Query &query) -> remessa::MontaLinha {
             // Only these two columns are read; any other column of the product query is ignored.
             const int codigo = query.requireColumn(QStringLiteral("CODIGO_PRODUTO"));
             const int descricao = query.requireColumn(QStringLiteral("DESCRICAO"));
             // A semicolon inside the description goes out as it is.
             return [codigo, descricao](const db::Query &q, int row, QString &linha) {
                 linha += q.text(row, codigo) + u';' + q.text(row, descricao) + u';';
             };
         }},
        qryRemessaProduto, progress, messages);
}

QString geraRemessaPedidoRoadnet(const frame::RowSet &parametros, int codigoEmpresa, db::Query &qryRemessaPedido,
                                 db::Query &qryRemessaItensPedido, frame::Progress &progress,
                                 frame::Messages &messages)
{
    const QString pasta = pastaExportacao(parametros);
    QString caminho;
    remessa::executaProtegido(messages, QString::fromUtf8(falhaPedidos), [&] {
        remessa::reabre(qryRemessaPedido, codigoEmpresa);
        ensureFolder(pasta);
        // Both names are chosen before either file is created, each the first free one for its own
        // prefix, so the numbers of the order and item files need not match.
        caminho = firstFreeFilePath(pasta, QStringLiteral("Pedido"));
        const QString caminhoItens = firstFreeFilePath(pasta, QStringLiteral("Produto"));
        TextFileWriter pedidos(caminho);
        TextFileWriter itens(caminhoItens);
        const int total = qryRemessaPedido.rowCount();
        remessa::iniciaProgresso(progress, total, caminho);

        std::optional<LinhaPedido> pedido;
        std::optional<LinhaItem> item;
        std::optional<remessa::ItensPorPedido> porPedido;
        // Never reset between orders: orders with 2 and 3 items number their items 1, 2 and then
        // 3, 4, 5.
        int numeroItem = 1;
        QString linha;
        for (int row = 0; row < total; ++row) {
            progress.setPosition(row);
            if (!pedido)
                pedido.emplace(qryRemessaPedido);
            linha.clear();
            pedido->monta(qryRemessaPedido, row, linha);
            pedidos.writeLine(linha);
            if (!porPedido) {
                // The item query runs only after the first order line is written; with no order
                // rows it never runs.
                remessa::reabre(qryRemessaItensPedido, codigoEmpresa);
                porPedido.emplace(qryRemessaItensPedido);
                item.emplace(qryRemessaItensPedido);
            }
            // The order's key is read through the SEQUENCIAL_PEDIDO index that LinhaPedido already
            // holds.
            const auto [primeiro, quantos] = porPedido->doPedido(qryRemessaPedido.text(row, pedido->sequencial));
            for (int i = 0; i < quantos; ++i) {
                linha.clear();
                item->monta(qryRemessaItensPedido, primeiro + i, numeroItem++, linha);
                itens.writeLine(linha);
            }
            progress.paint();
        }
        remessa::concluiProgresso(progress, total);
        pedidos.close();
        itens.close();
        progress.hide();
        messages.information(QStringLiteral("Arquivos gerados com sucesso!"));
    });
    // Both queries are closed whether or not the body threw.
    qryRemessaPedido.close();
    qryRemessaItensPedido.close();
    return caminho;
}

} // namespace nuvra::formats
