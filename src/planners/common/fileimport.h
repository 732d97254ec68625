#pragma once

#include "planners/common/retornos.h"
#include "planners/common/returnroutes.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace nuvra::db {
class Connection;
}
namespace nuvra::frame {
class Messages;
class Progress;
} // namespace nuvra::frame

// The route importers' placement run: a planner's routes become one manifest
// per route with its accepted orders, in one transaction, each planner's
// differences given as a policy. The file importers (Roadnet, PathFind) run
// it all-or-nothing; Visilog keeps what it placed. UI-free: the importer
// windows and the command line drive it.
namespace nuvra::planners {

// Imports of the same company wait for each other, saying why, so an order
// is never placed by two runs at once; the lock ends with the transaction.
void lockCompanyImports(int codigoEmpresa, frame::Progress &progress);

struct ImportRequest {
    QString caminho;                   // full path of the return file
    int codigoEmpresa = 0;
    QVariant fretePadrao;              // FRETE_PADRAO of the parameters row
    QVariant idTipoDespesaPedagio = 0; // ID_TIPO_DESPESA_PEDAGIO, 0 when null
    // Imports a file whose bytes a kept return of the company holds already
    // (the command line's --force); otherwise such a file is refused.
    bool aceitaRepetido = false;
};

struct ImportOutcome {
    // The new return's id; 0 when lines were rejected; -1 after an error.
    double resultado = -1;
    // The file importers': every row, in recording order. Visilog's: the rows
    // it stored, as its list shows them (by order, then id).
    QList<InconsistencyRow> inconsistencias;
    // The rows are in the table already, under key 1 (Visilog).
    bool inconsistenciasGravadas = false;
    // Nothing new came: no order placed and every rejection an order that
    // an earlier return placed. Nothing was stored; resultado is -1.
    bool semNovidade = false;
    // The file importers': every manifest of the run in file order (stored
    // only with an id). Visilog's: the manifests it kept.
    QList<double> romaneios;
};

// An inconsistency found during the run, before its id is drawn.
struct PendingRow {
    QString placa;
    double romaneio = 0;
    double pedido = 0;
    QString mensagem;
};

struct RunRoute {
    const ReturnRoute *route = nullptr;
    double romaneio = 0; // drawn for every route, also one that gets no manifest
    int veiculo = 0;
    bool semRomaneio = false; // a route without plate, for a policy that refuses it
    // In the order the host's run recorded them.
    QList<PendingRow> linhasVeiculo;
    QList<PendingRow> linhasPedagio;
    QList<PendingRow> linhasParadas;
};

// What a planner's own stage (PathFind's toll) sees of the run.
struct RunContext {
    const ImportRequest &request;
    QList<RunRoute> routes;
    int rejeitadas = 0;
    QDateTime agora;   // the server's date and time of the run
    QString usuario;   // the database user
};

struct FileImportJob {
    ImportRequest request;
    // The file's lines as routes; throws ReturnFileError.
    std::function<ParsedReturn(const QStringList &)> parse;
    bool gravaOrdemNoPedido = false; // the order's ORDEM_CARREGAMENTO (Roadnet)
    bool monitoramento = false;      // the order's monitoring fields (PathFind 14_6)
    bool atualizaCoordenadas = false; // per ATUALIZAR_COORDENADAS_CLIENTE (PathFind)
    // Runs once the manifests are stored, before the orders are placed.
    std::function<void(RunContext &)> etapaPlanejador;
};

// processaRetorno of the file importers. The file is read first: one that
// cannot be opened or read throws (the caller's error window shows it). Every
// other failure is shown and gives -1 with nothing of the run left; rejected
// lines are shown and give 0 with nothing left; otherwise the return's id.
ImportOutcome runFileImport(const FileImportJob &job, frame::Messages &messages, frame::Progress &progress);

// What sets one planner's placement apart.
struct PlacementPolicy {
    QString nomeArquivo;                // NOME_ARQUIVO of the return
    std::optional<QByteArray> arquivo;  // ARQUIVO, written with a run that placed everything
    // A rejection takes the whole run back (file importers); otherwise what
    // was placed is committed and the rows are stored (Visilog).
    bool tudoOuNada = true;
    // The text (%1 the route's code) of the row of a route without plate,
    // which then gets no manifest and counts; empty: such a route is looked
    // up as any other.
    QString semPlaca;
    // The orders of a route whose plate has no vehicle count as rejected
    // (the route's row says why); otherwise they are placed with vehicle 0.
    bool semVeiculoRecusaPedidos = true;
    enum class Romaneio {
        Roteirizado, // 'PR': distance, toll and path of the planner, FRETE 'E'
        Terceiro,    // 'TE': the plate and the carrier of the vehicle's owner
    } romaneio = Romaneio::Roteirizado;
    // FRETE_PADRAO as it stands; otherwise "0" when null or empty.
    bool fretePadraoComoEsta = false;
    bool apagaRomaneioVazio = false; // a manifest left without orders is deleted
    // A service that gives the whole period again: a run that only meets
    // orders placed by earlier returns stores nothing (see semNovidade).
    bool ignoraRepeticao = false;
    // Keys 2 and 3 and the manifests' re-sequencing at commit.
    bool reordena = true;
    bool gravaOrdemNoPedido = false;  // the order's ORDEM_CARREGAMENTO
    bool monitoramento = false;       // the order's monitoring fields
    bool atualizaCoordenadas = false; // per ATUALIZAR_COORDENADAS_CLIENTE
    bool codigoRotaVisilog = false;   // CODIGO_ROTA_VISILOG of the return-order record
    QString rotuloVinculos;           // the progress label while linking; empty: none
    std::function<void(RunContext &)> etapaPlanejador;
};

// The placement run: reads the routes (le throws; its failure is told like
// any other), writes the return, its manifests and links, checks the orders
// in one statement, records the rows and ends as the policy says. Every
// failure is shown and gives -1 with nothing of the run left; rejections are
// shown and give 0; otherwise the return's id.
ImportOutcome placeRoutes(const PlacementPolicy &policy, const ImportRequest &request,
                          const std::function<ParsedReturn()> &le, frame::Messages &messages,
                          frame::Progress &progress);

// A transaction of one run: its own, or a savepoint inside the caller's so
// that a rejected run leaves nothing there either.
class RunTransaction {
public:
    explicit RunTransaction(db::Connection &connection);
    ~RunTransaction();
    RunTransaction(const RunTransaction &) = delete;
    RunTransaction &operator=(const RunTransaction &) = delete;
    void commit();
    void rollback();

private:
    db::Connection &m_connection;
    bool m_savepoint = false;
    bool m_done = false;
};

// Runs a statement that may fail without ending the run: a failure rolls
// back to before it and comes back as its text; a lost connection still
// throws.
std::optional<QString> tryStatement(db::Connection &connection, const std::function<void()> &statement);

// The facts the order checks read, for many orders in one statement.
struct OrderFacts {
    bool daEmpresa = false;
    std::optional<double> romaneio; // an existing manifest it is on
    bool cancelado = false;
    double localEntrega = 0;
};
QHash<double, OrderFacts> orderFacts(const QList<double> &pedidos, int codigoEmpresa);

// The first active vehicle of each plate (0 for none), in one statement.
QHash<QString, int> vehicleCodes(const QStringList &placas);

} // namespace nuvra::planners
