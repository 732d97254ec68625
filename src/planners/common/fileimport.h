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

// The file importers' run (Roadnet and PathFind): the file becomes one
// manifest per route with its accepted orders, all in one transaction that
// commits only when no line was rejected. UI-free: the importer windows and
// the command line drive it.
namespace nuvra::planners {

// Imports of the same company wait for each other, saying why, so an order
// is never placed by two runs at once; the lock ends with the transaction.
void lockCompanyImports(int codigoEmpresa, frame::Progress &progress);

struct ImportRequest {
    QString caminho;                   // full path of the return file
    int codigoEmpresa = 0;
    QVariant fretePadrao;              // FRETE_PADRAO of the parameters row
    QVariant idTipoDespesaPedagio = 0; // ID_TIPO_DESPESA_PEDAGIO, 0 when null
};

struct ImportOutcome {
    // The new return's id; 0 when lines were rejected; -1 after an error.
    double resultado = -1;
    QList<InconsistencyRow> inconsistencias;
    QList<double> romaneios; // the run's manifests, in file order (stored only with an id)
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
    double romaneio = 0;
    int veiculo = 0;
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
