/*
 * Builds the routing export text files for orders and clients. `iniciaArquivoRoteirizador` runs
 * first: it reads the folder from the parameters, names the file and sets up the progress bar, and
 * it stops with an error message when no folder is set, before any file is opened. `writeText`
 * then writes one line per record through `TextFileWriter`, moving the bar as it goes, and returns
 * only the file name. The two `geraArquivoRoteirizador` overloads differ only in the output kind
 * and the function that builds each line.
 */
#include "formats/generic/arquivoroteirizador.h"

#include "formats/text/filenames.h"
#include "formats/text/textfile.h"
#include "frame/errors.h"
#include "frame/grid/rowset.h"
#include "frame/helpers.h"
#include "frame/userio.h"

namespace nuvra::formats {

namespace {

const QString folderNotSet = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos Parâmetros Venda "
    "aba \"Roteirização\". Por favor verifique.");

QString exportFolder(const frame::RowSet &parametros)
{
    // An empty parameter set gives an empty folder, which `iniciaArquivoRoteirizador` then treats
    // like a folder that was never configured.
    if (parametros.rowCount() == 0)
        return {};
    return parametros.value(0, QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString();
}

// `Line` is any callable that takes a `Record` and returns its text line; each entry's `registro`
// is dereferenced, so every entry must point to a record.
template <class Record, class Line>
QString writeText(const ListaTransferencia<Record> &lista, SaidaRoteirizador saida, const frame::RowSet &parametros,
                  frame::Progress &progress, frame::Messages &messages, Line line)
{
    const ArquivoRoteirizador arquivo = iniciaArquivoRoteirizador(parametros, saida, lista.count(), progress, messages);
    TextFileWriter file(arquivo.caminho());
    int i = 0;
    for (const auto &entry : lista) {
        // The position is set before the line is written, so during the loop the bar shows the
        // records already finished.
        progress.setPosition(i++);
        file.writeLine(line(*entry.registro));
        progress.paint();
    }
    file.close();
    // The bar ends full rather than one short of it.
    progress.setPosition(i);
    progress.paint();
    return arquivo.nome;
}

} // namespace

QString nomeArquivoRoteirizador(SaidaRoteirizador saida, const QDateTime &momentoServidor)
{
    // Any output that is not an order output is named as a client one: `PedidosPlanilha` gives
    // "PED" + stamp + ".xls", `ClientesTexto` gives "CLI" + stamp + ".txt".
    const bool pedidos = saida == SaidaRoteirizador::PedidosTexto || saida == SaidaRoteirizador::PedidosPlanilha;
    const bool texto = saida == SaidaRoteirizador::PedidosTexto || saida == SaidaRoteirizador::ClientesTexto;
    return (pedidos ? QStringLiteral("PED") : QStringLiteral("CLI")) + carimboArquivo(momentoServidor) +
           (texto ? QStringLiteral(".txt") : QStringLiteral(".xls"));
}

QString ArquivoRoteirizador::caminho() const
{
    return joinPath(pasta, nome);
}

ArquivoRoteirizador iniciaArquivoRoteirizador(const frame::RowSet &parametros, SaidaRoteirizador saida,
                                              int registros, frame::Progress &progress, frame::Messages &messages)
{
    ArquivoRoteirizador arquivo;
    arquivo.pasta = exportFolder(parametros);
    // A folder of only spaces counts as unset. The bar is hidden before the message, and
    // `SilentAbort` ends the export without a second error.
    if (arquivo.pasta.trimmed().isEmpty()) {
        progress.hide();
        messages.error(folderNotSet);
        throw frame::SilentAbort();
    }
    progress.setLabel(QStringLiteral("..."));
    // The maximum is the record count, which matches the final `setPosition(i)` in `writeText`.
    progress.setMaximum(registros);
    progress.paint();
    arquivo.nome = nomeArquivoRoteirizador(saida, frame::DataServidor());
    progress.setLabel(QStringLiteral("Gerando Arquivo ") + arquivo.nome + QStringLiteral("..."));
    return arquivo;
}

QString linhaPedidoRoteirizador(const TPedidoRoteirizador &pedido)
{
    // The fields are joined with no separator or padding, so each one must already hold its fixed
    // width.
    return pedido.idCliente + pedido.numeroPedido + pedido.pedidoInativo + pedido.peso + pedido.volume;
}

QString linhaClienteRoteirizador(const TClienteRoteirizador &cliente)
{
    return cliente.id + cliente.nome + cliente.endereco + cliente.cidade + cliente.estado + cliente.cep +
           cliente.telefone + cliente.fax;
}

QString geraArquivoRoteirizador(const ListaPedidosRoteirizador &lista, const frame::RowSet &parametros,
                                frame::Progress &progress, frame::Messages &messages)
{
    return writeText(lista, SaidaRoteirizador::PedidosTexto, parametros, progress, messages, linhaPedidoRoteirizador);
}

QString geraArquivoRoteirizador(const ListaClientesRoteirizador &lista, const frame::RowSet &parametros,
                                frame::Progress &progress, frame::Messages &messages)
{
    return writeText(lista, SaidaRoteirizador::ClientesTexto, parametros, progress, messages,
                     linhaClienteRoteirizador);
}

} // namespace nuvra::formats
