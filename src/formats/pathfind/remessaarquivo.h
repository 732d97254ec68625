#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace nuvra::db {
class Query;
}
namespace nuvra::frame {
class Messages;
class Progress;
class RowSet;
} // namespace nuvra::frame

// What the PathFind and Roadnet writers share: the export folder, the query
// reopened for the company, the progress they show and how a failure ends
// them (shown, swallowed, the file keeping what it took).
namespace nuvra::formats {

// CAMINHO_GRAVACAO_ARQUIVO_EXP of the company's parameters row, as it stands.
QString pastaExportacao(const frame::RowSet &parametros);

namespace remessa {

// Closes the query, binds CODIGO_EMPRESA when a company is given (other
// parameters keep what the caller bound) and runs it again.
void reabre(db::Query &query, std::optional<int> codigoEmpresa);

// "..." with the maximum and a repaint, then "Gerando arquivo <path>...".
void iniciaProgresso(frame::Progress &progress, int maximo, const QString &caminho);
// The bar ends full, not one short.
void concluiProgresso(frame::Progress &progress, int maximo);

// cabecalho, CR, "Ocorreu o seguinte erro: " and the error's text.
QString textoFalha(const QString &cabecalho, const QString &erro);

// Runs corpo; any failure is shown with textoFalha and goes no further.
void executaProtegido(frame::Messages &messages, const QString &cabecalho, const std::function<void()> &corpo);

// Appends the record of a row of the open query to the line.
using MontaLinha = std::function<void(const db::Query &query, int row, QString &linha)>;

// A file of one line per row of its query.
struct ArquivoPorLinha {
    QString pasta;
    QString prefixo;                    // "REMESSA_CLIENTE"...
    QString cabecalhoFalha;             // "Não foi possível gerar o arquivo de remessa para ...! "
    std::optional<int> codigoEmpresa;   // bound as CODIGO_EMPRESA when set
    QString sucesso;                    // shown after the last line; empty shows nothing
    // Called on the first row, once the query's columns are known.
    std::function<MontaLinha(const db::Query &query)> prepara;
};

// The writer's steps: reopen, folder, first free name, progress, lines, the
// message. Returns the file's path, also when writing failed partway (empty
// when it failed before the name was chosen). The query is closed at the end.
QString escreveArquivoPorLinha(const ArquivoPorLinha &arquivo, db::Query &query, frame::Progress &progress,
                               frame::Messages &messages);

// The items of an open item query by order (rows ordered by
// SEQUENCIAL_PEDIDO): the first row and the count of each order's items.
class ItensPorPedido {
public:
    explicit ItensPorPedido(const db::Query &itens);
    std::pair<int, int> doPedido(const QString &sequencialPedido) const;

private:
    QHash<QString, std::pair<int, int>> m_faixas;
};

} // namespace remessa

} // namespace nuvra::formats
