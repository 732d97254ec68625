/*
 * Writes the generic planner's fixed-width text exports, one line per record of a transfer list,
 * each line made by joining the record's fields. iniciaArquivoRoteirizador runs first: it checks
 * the export folder, sizes the progress bar to the record count and names the file from the server
 * time. writeText then streams the lines through a TextFileWriter, commits it and returns the bare
 * name that the commit produced. The naming and start-up steps are public so that other output
 * kinds can share them.
 */
#include "planners/generic/arquivoroteirizador.h"

#include "formats/text/filenames.h"
#include "formats/text/textfile.h"
#include "frame/core/errors.h"
#include "frame/core/userio.h"
#include "planners/common/plannerfiles.h"

#include <QFileInfo>
#include <QCoreApplication>

namespace {
// Gives tr() the translation context PlannersFiles, so the label text is looked up under that
// context.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersFiles)
};
} // namespace

namespace nuvra::planners {

namespace {

using formats::TextFileWriter;

// Record is the list's element type and Line turns one record into its text. Each entry's registro
// is dereferenced, so every entry must hold a record. The position is set before each line is
// written, so the bar counts lines already done.
template <class Record, class Line>
QString writeText(const WriterContext &context, const ListaTransferencia<Record> &lista, SaidaRoteirizador saida,
                  Line line)
{
    frame::Progress &progress = context.progress;
    const ArquivoRoteirizador arquivo = iniciaArquivoRoteirizador(context, saida, lista.count());
    // completeBaseName drops the last suffix that nomeArquivoRoteirizador added, and the writer
    // appends ".txt" again.
    TextFileWriter file(formats::FileName{arquivo.pasta, QFileInfo(arquivo.nome).completeBaseName(),
                                          QStringLiteral(".txt")});
    int i = 0;
    for (const auto &entry : lista) {
        progress.setPosition(i++);
        file.writeLine(line(*entry.registro));
        progress.paint();
    }
    // The returned name is taken from the committed path, not from arquivo.nome, because commit
    // may settle on a different name.
    const QString path = file.commit();
    // The bar ends full rather than one short of it.
    progress.setPosition(i);
    progress.paint();
    return QFileInfo(path).fileName();
}

} // namespace

// Two flags pick the prefix and the extension. For example, ClientesPlanilha gives pedidos false
// and texto false, so the name is "CLI" + stamp + ".xls". PedidosTexto gives "PED" + stamp +
// ".txt".
QString nomeArquivoRoteirizador(SaidaRoteirizador saida, const QDateTime &momentoServidor)
{
    const bool pedidos = saida == SaidaRoteirizador::PedidosTexto || saida == SaidaRoteirizador::PedidosPlanilha;
    const bool texto = saida == SaidaRoteirizador::PedidosTexto || saida == SaidaRoteirizador::ClientesTexto;
    return (pedidos ? QStringLiteral("PED") : QStringLiteral("CLI")) + formats::carimboArquivo(momentoServidor) +
           (texto ? QStringLiteral(".txt") : QStringLiteral(".xls"));
}

QString ArquivoRoteirizador::caminho() const
{
    return formats::joinPath(pasta, nome);
}

ArquivoRoteirizador iniciaArquivoRoteirizador(const WriterContext &context, SaidaRoteirizador saida, int registros)
{
    frame::Progress &progress = context.progress;
    ArquivoRoteirizador arquivo;
    arquivo.pasta = context.folder;
    // A folder made only of whitespace counts as unset. Each failure path hides the progress bar,
    // shows the message and throws SilentAbort, so callers stop without showing a second message.
    if (arquivo.pasta.trimmed().isEmpty()) {
        progress.hide();
        context.messages.error(folderNotSetMessage());
        throw frame::SilentAbort();
    }
    try {
        checkExportFolder(arquivo.pasta);
    } catch (const frame::Failure &e) {
        progress.hide();
        context.messages.error(e.message());
        throw frame::SilentAbort();
    }
    progress.setLabel(QStringLiteral("..."));
    // The maximum is the record count, so writeText's final setPosition(i), with i equal to that
    // count, fills the bar.
    progress.setMaximum(registros);
    progress.paint();
    // The name is made only after both checks pass, and it depends only on the output kind and the
    // server time.
    arquivo.nome = nomeArquivoRoteirizador(saida, context.serverTime);
    progress.setLabel(Tr::tr("Gerando Arquivo %1...").arg(arquivo.nome));
    return arquivo;
}

QString linhaPedidoRoteirizador(const TPedidoRoteirizador &pedido)
{
    return pedido.idCliente + pedido.numeroPedido + pedido.pedidoInativo + pedido.peso + pedido.volume;
}

QString linhaClienteRoteirizador(const TClienteRoteirizador &cliente)
{
    return cliente.id + cliente.nome + cliente.endereco + cliente.cidade + cliente.estado + cliente.cep +
           cliente.telefone + cliente.fax;
}

QString geraArquivoRoteirizador(const WriterContext &context, const ListaPedidosRoteirizador &lista)
{
    return writeText(context, lista, SaidaRoteirizador::PedidosTexto, linhaPedidoRoteirizador);
}

QString geraArquivoRoteirizador(const WriterContext &context, const ListaClientesRoteirizador &lista)
{
    return writeText(context, lista, SaidaRoteirizador::ClientesTexto, linhaClienteRoteirizador);
}

} // namespace nuvra::planners
