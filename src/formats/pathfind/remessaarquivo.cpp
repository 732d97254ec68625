/*
 * Shared steps of the export writers. Each run reopens its query, creates the folder, picks a free
 * file name, writes one record per row while moving the progress bar, and turns any exception into
 * a message instead of letting it travel further. escreveArquivoPorLinha chains these steps for
 * files of one line per row, getting its column binding from the ArquivoPorLinha's prepara only
 * once the query has run. ItensPorPedido indexes an item query by order, so the order writers find
 * each order's items without scanning the query again.
 */
#include "formats/pathfind/remessaarquivo.h"

#include "db/query.h"
#include "formats/text/filenames.h"
#include "formats/text/textfile.h"
#include "frame/errors.h"
#include "frame/grid/rowset.h"
#include "frame/userio.h"

namespace nuvra::formats {

QString pastaExportacao(const frame::RowSet &parametros)
{
    // With no parameters row the folder comes back empty instead of reading row 0 of an empty set.
    if (parametros.rowCount() == 0)
        return {};
    return parametros.value(0, QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString();
}

namespace remessa {

void reabre(db::Query &query, std::optional<int> codigoEmpresa)
{
    // Closing first makes exec run the statement again with the current bindings, so a query left
    // open by an earlier export gives fresh rows.
    query.close();
    if (codigoEmpresa)
        query.bind(QStringLiteral("CODIGO_EMPRESA"), double(*codigoEmpresa));
    query.exec();
}

void iniciaProgresso(frame::Progress &progress, int maximo, const QString &caminho)
{
    progress.setLabel(QStringLiteral("..."));
    progress.setMaximum(maximo);
    progress.paint();
    // This label is set after the paint, so it first shows on the first row's repaint.
    progress.setLabel(QStringLiteral("Gerando arquivo ") + caminho + QStringLiteral("..."));
}

void concluiProgresso(frame::Progress &progress, int maximo)
{
    progress.setPosition(maximo);
    progress.paint();
}

QString textoFalha(const QString &cabecalho, const QString &erro)
{
    return cabecalho + u'\r' + QStringLiteral("Ocorreu o seguinte erro: ") + erro;
}

void executaProtegido(frame::Messages &messages, const QString &cabecalho, const std::function<void()> &corpo)
{
    // A std::exception gives its text through frame::errorText, anything else a fixed text; either
    // way nothing is rethrown, and the caller goes on with whatever the body had assigned before
    // the throw.
    try {
        corpo();
    } catch (const std::exception &e) {
        messages.error(textoFalha(cabecalho, frame::errorText(e)));
    } catch (...) {
        messages.error(textoFalha(cabecalho, QStringLiteral("Erro desconhecido.")));
    }
}

QString escreveArquivoPorLinha(const ArquivoPorLinha &arquivo, db::Query &query, frame::Progress &progress,
                               frame::Messages &messages)
{
    QString caminho;
    // caminho is assigned inside the body as soon as the name is chosen, so a throw after that
    // still leaves it set for the return below.
    executaProtegido(messages, arquivo.cabecalhoFalha, [&] {
        reabre(query, arquivo.codigoEmpresa);
        ensureFolder(arquivo.pasta);
        caminho = firstFreeFilePath(arquivo.pasta, arquivo.prefixo);
        TextFileWriter saida(caminho);
        const int total = query.rowCount();
        iniciaProgresso(progress, total, caminho);
        MontaLinha monta;
        QString linha;
        for (int row = 0; row < total; ++row) {
            progress.setPosition(row);
            // prepara runs once, on row 0, after exec has made the columns known; an empty result
            // never calls it and the file gets no lines.
            if (!monta)
                monta = arquivo.prepara(query);
            linha.clear();
            monta(query, row, linha);
            saida.writeLine(linha);
            progress.paint();
        }
        concluiProgresso(progress, total);
        saida.close();
        if (!arquivo.sucesso.isEmpty()) {
            progress.hide();
            messages.information(arquivo.sucesso);
        }
    });
    // Reached on success and on failure alike, since executaProtegido never rethrows.
    query.close();
    return caminho;
}

ItensPorPedido::ItensPorPedido(const db::Query &itens)
{
    const int coluna = itens.requireColumn(QStringLiteral("SEQUENCIAL_PEDIDO"));
    const int total = itens.rowCount();
    // Each pass consumes one run of equal SEQUENCIAL_PEDIDO values: for A, A, B the result is A →
    // {0, 2} and B → {2, 1}. A value that shows up again later replaces its earlier range in the
    // hash.
    for (int row = 0; row < total;) {
        const QString pedido = itens.text(row, coluna);
        const int primeiro = row;
        while (row < total && itens.text(row, coluna) == pedido)
            ++row;
        m_faixas.insert(pedido, {primeiro, row - primeiro});
    }
}

std::pair<int, int> ItensPorPedido::doPedido(const QString &sequencialPedido) const
{
    // An order with no items gets {0, 0}, so the callers' item loops run zero times.
    return m_faixas.value(sequencialPedido, {0, 0});
}

} // namespace remessa

} // namespace nuvra::formats
