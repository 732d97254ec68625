/*
 * PathFind export files. Clients, products and vehicles go through escreveArquivoPorLinha with one
 * fixed-width layout each. Orders are written here step by step, because each order record is
 * followed on the same line by the records of its items. porLayout waits until the query has run
 * before binding a layout to its columns. The items of all orders come from a second query that is
 * run once and indexed by SEQUENCIAL_PEDIDO; each order row then looks up its own range of item
 * rows.
 */
#include "formats/pathfind/remessapathfind.h"

#include "db/query.h"
#include "formats/pathfind/layouts.h"
#include "formats/pathfind/remessaarquivo.h"
#include "formats/text/filenames.h"
#include "formats/text/textfile.h"
#include "frame/userio.h"

#include <optional>

namespace nuvra::formats {

namespace {

// Kept as UTF-8 text and turned into QString with fromUtf8 where used, because of the accented
// characters.
const char *const falhaClientes = "Não foi possível gerar o arquivo de remessa para clientes! ";
const char *const falhaProdutos = "Não foi possível gerar o arquivo de remessa para produtos! ";
const char *const falhaPedidos = "Não foi possível gerar o arquivo de remessa para pedidos! ";
const char *const falhaVeiculos = "Não foi possível gerar o arquivo de remessa para veículos! ";

// Builds the prepara of an ArquivoPorLinha. The outer lambda holds only the layout. The inner one
// captures a RegistroRemessa bound to the query once it has run, so column lookups happen once and
// each row then only calls monta.
std::function<remessa::MontaLinha(const db::Query &)> porLayout(std::span<const CampoRemessa> layout)
{
    return [layout](const db::Query &query) -> remessa::MontaLinha {
        return [registro = RegistroRemessa(layout, query)](const db::Query &q, int row, QString &linha) {
            registro.monta(q, row, linha);
        };
    };
}

} // namespace

QString geraRemessaCliente(const frame::RowSet &parametros, int codigoEmpresa, db::Query &qryRemessaCliente,
                           frame::Progress &progress, frame::Messages &messages)
{
    // The client file always binds the company, shows no success message and hands the path back
    // to the caller.
    return remessa::escreveArquivoPorLinha({pastaExportacao(parametros), QStringLiteral("REMESSA_CLIENTE"),
                                            QString::fromUtf8(falhaClientes), codigoEmpresa, QString(),
                                            porLayout(layoutCliente())},
                                           qryRemessaCliente, progress, messages);
}

void geraRemessaProduto(const frame::RowSet &parametros, int codigoEmpresa, ModoRemessa modo,
                        db::Query &qryRemessaProduto, frame::Progress &progress, frame::Messages &messages)
{
    // An initial load runs the product query with only the caller's own bindings and ends with a
    // message. Any other mode binds the company and ends silently.
    const bool cargaInicial = modo == ModoRemessa::CargaInicial;
    remessa::escreveArquivoPorLinha(
        {pastaExportacao(parametros), QStringLiteral("REMESSA_PRODUTO"), QString::fromUtf8(falhaProdutos),
         cargaInicial ? std::nullopt : std::optional<int>(codigoEmpresa),
         cargaInicial ? QStringLiteral("Arquivo gerado com sucesso!") : QString(), porLayout(layoutProduto())},
        qryRemessaProduto, progress, messages);
}

void geraRemessaVeiculo(const frame::RowSet &parametros, db::Query &qryRemessaVeiculo, frame::Progress &progress,
                        frame::Messages &messages)
{
    // Vehicles never bind CODIGO_EMPRESA; the query runs with whatever the caller bound.
    remessa::escreveArquivoPorLinha({pastaExportacao(parametros), QStringLiteral("REMESSA_VEICULO"),
                                     QString::fromUtf8(falhaVeiculos), std::nullopt,
                                     QStringLiteral("Arquivo gerado com sucesso!"), porLayout(layoutVeiculo())},
                                    qryRemessaVeiculo, progress, messages);
}

QString geraRemessaPedido(const frame::RowSet &parametros, int codigoEmpresa, db::Query &qryRemessaPedido,
                          db::Query &qryRemessaItensPedido, frame::Progress &progress, frame::Messages &messages)
{
    const QString pasta = pastaExportacao(parametros);
    QString caminho;
    // The same steps as escreveArquivoPorLinha, but each line is built from two queries.
    remessa::executaProtegido(messages, QString::fromUtf8(falhaPedidos), [&] {
        remessa::reabre(qryRemessaPedido, codigoEmpresa);
        ensureFolder(pasta);
        caminho = firstFreeFilePath(pasta, QStringLiteral("REMESSA_PEDIDO"));
        TextFileWriter saida(caminho);
        const int total = qryRemessaPedido.rowCount();
        remessa::iniciaProgresso(progress, total, caminho);

        std::optional<RegistroRemessa> pedido;
        std::optional<RegistroRemessa> item;
        std::optional<remessa::ItensPorPedido> itens;
        int colunaPedido = -1;
        QString linha;
        for (int row = 0; row < total; ++row) {
            progress.setPosition(row);
            if (!pedido) {
                // Bound on the first row, after reabre has run the order query, so its columns are
                // known.
                pedido.emplace(layoutPedido(), qryRemessaPedido);
                colunaPedido = qryRemessaPedido.requireColumn(QStringLiteral("SEQUENCIAL_PEDIDO"));
            }
            linha.clear();
            pedido->monta(qryRemessaPedido, row, linha);
            // write, not writeLine: the order record and its items share one physical line.
            saida.write(linha);
            // The items of every order in one statement, run when the first
            // order needs them: a failing item statement leaves that order's
            // part in the file, as it would have order by order.
            if (!itens) {
                remessa::reabre(qryRemessaItensPedido, codigoEmpresa);
                itens.emplace(qryRemessaItensPedido);
                item.emplace(layoutItemPedido(), qryRemessaItensPedido);
            }
            // The key is the order row's SEQUENCIAL_PEDIDO text, looked up in the item index built
            // from the other query.
            const auto [primeiro, quantos] = itens->doPedido(qryRemessaPedido.text(row, colunaPedido));
            linha.clear();
            // Items go into one buffer that is written with a single call: three items of 68
            // characters leave 204 characters in linha.
            for (int i = 0; i < quantos; ++i)
                item->monta(qryRemessaItensPedido, primeiro + i, linha);
            saida.write(linha);
            // The line ends with its last item.
            if (quantos > 0)
                saida.endLine();
            progress.paint();
        }
        remessa::concluiProgresso(progress, total);
        saida.close();
        progress.hide();
        messages.information(QStringLiteral("Arquivos gerados com sucesso!"));
    });
    // Both queries are closed whether or not the body threw.
    qryRemessaPedido.close();
    qryRemessaItensPedido.close();
    return caminho;
}

} // namespace nuvra::formats
