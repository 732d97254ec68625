#pragma once

#include "planners/common/fileimport.h"
#include "planners/common/plannerfiles.h"
#include "planners/common/transferrecords.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace nuvra::frame {
class Messages;
class Progress;
class RowSet;
} // namespace nuvra::frame

// One interface over the company's route planners, driven by the console and
// the command line alike: what the console offers for the planner, which
// records an export run builds and what it writes, where its return comes
// from and how it is imported.
namespace nuvra::planners {

// LAYOUT_EXPORTACAO_DADOS of the company's parameters row.
enum class Layout { Other = 0, Generic = 1, Visilog = 2, PathFind = 3, Ravex = 4, Roadnet = 5 };

// A whole number is its layout (plannerFor gives the fallback planner to one
// no planner registered); null, empty, text and fractions are Other, and so
// is a missing parameters row.
Layout layoutOf(const QVariant &value);
Layout layoutOf(const frame::RowSet &parametros);

// The tabs of the console's "Carga Inicial" page.
struct InitialLoads {
    bool produtos = false;
    bool veiculos = false;
    bool clientes = false;
};

// When the console fits the "Carga Inicial" tabs to the planner.
enum class LoadTabsTiming { Never, AtShowing, OnEnteringPage };

// What an export run wrote: the names its integration rows record, empty
// for an output that was not written.
struct ExportOutput {
    QString pedidos;
    QString clientes;
    // The first file that was not written whole ("REMESSA_CLIENTE"...); the
    // writers stop there and the run records nothing. Empty when all were.
    QString falhou;
};

// What the user answered before the run took the company's lock: the
// writers ask nothing while it is held.
struct ExportAnswers {
    QStringList substituir; // bare names of outputs the user agreed to replace
};

// What the integration rows record of the run's records.
struct SentOrder {
    double sequencialPedido = 0;
    QString situacaoPedido;
    QString situacaoIntegracao;
};
struct SentClient {
    QString codigoCliente;
    QString situacaoIntegracao;
};
// The transfer records of one export run, of the planner's own kinds and
// lists (listaPedidos, listaClientes): the run adds the ticked rows and asks
// it what to record.
class ExportBatch {
public:
    virtual ~ExportBatch() = default;
    // The records of one ticked row of the pending (or, re-sending, the sent) list.
    virtual void add(const frame::RowSet &rows, int row) = 0;
    // The orders recorded as sent, in list order.
    virtual QList<SentOrder> sentOrders() const = 0;
    // The clients recorded as sent (CLIENTE_INTEGRACAO), in list order.
    virtual QList<SentClient> sentClients() const { return {}; }
};

// The batch of the generic planner and PathFind: TPedidoRoteirizador and
// TClienteRoteirizador records.
class BatchRoteirizador final : public ExportBatch {
public:
    void add(const frame::RowSet &rows, int row) override;
    QList<SentOrder> sentOrders() const override;
    ListaPedidosRoteirizador pedidos;
    ListaClientesRoteirizador clientes;
};

struct ExportJob {
    WriterContext context;
    int codigoEmpresa = 0;
    bool reenvio = false; // a re-send from the sent list
    const ExportBatch &batch; // made by the planner's newBatch
    const ExportAnswers *answers = nullptr; // given: the writers ask nothing
};

// Where a planner's return comes from.
enum class ReturnSource {
    None,         // the planner sends no routes back
    File,         // a text file the user picks (returnFileFilter)
    RouteService, // the period's routes from the planner's web service (fetchRoutes)
    Exchange,     // the planner's own REST exchange, run by the import
};

// The file planners' return files.
// "Arquivos de Texto (*.txt)|*.TXT", in the session's language.
QString filtroArquivosTexto();

// One return to import, for the company of the parameters row.
struct ReturnJob {
    const frame::RowSet &parametros;
    int codigoEmpresa = 0;
    QString retorno; // the file's full path, or the routes' text; empty for an exchange
    bool aceitaRepetido = false; // a file a kept return holds already is imported again
};

class Planner {
public:
    virtual ~Planner() = default;

    virtual Layout layout() const = 0;

    // The console's caption at showing; empty keeps the window's own.
    virtual QString consoleCaption() const = 0;
    // "&Processar Retorno" and the "Roteirizados" tab.
    bool hasReturns() const { return returnSource() != ReturnSource::None; }
    // The "Carga Inicial" page, and its tabs when the console fits them.
    virtual bool offersInitialLoads() const = 0;
    virtual InitialLoads initialLoads() const { return {true, true, true}; }
    virtual LoadTabsTiming loadTabsTiming() const { return LoadTabsTiming::Never; }
    // Orders go one by one through the planner's service ("Enviar"), not in a run.
    virtual bool sendsByService() const { return false; }

    // Whether the writers read the ticked orders staged under key 1.
    virtual bool readsStagedOrders() const { return false; }
    // An empty batch for a run over the pending (or, re-sending, the sent) list.
    virtual std::unique_ptr<ExportBatch> newBatch(bool reenvio) const = 0;
    // Asks what the writers would otherwise ask while writing, before the
    // run takes the company's lock. False: the user declined, the run ends.
    virtual bool askBeforeWriting(const ExportJob &, ExportAnswers &) const { return true; }
    // Writes the run's output; writers show their own messages. Stops at the
    // first file that is not written and names it in falhou.
    virtual ExportOutput writeExport(const ExportJob &job) const = 0;
    // Shown once the run's orders are recorded, for planners whose writers
    // say nothing themselves.
    virtual QString successMessage() const { return {}; }

    // The return side.
    virtual ReturnSource returnSource() const { return ReturnSource::None; }
    // The open dialog's filter for a return file.
    virtual QString returnFileFilter() const { return {}; }
    // The routes of the period as the service gives them, "[]" when none.
    virtual QString fetchRoutes(const frame::RowSet &parametros, const QDate &from, const QDate &to,
                                frame::Progress &progress) const;
    // Imports a return: its id, 0 with the rejected orders (in the outcome,
    // or stored under key 1 for the importer's window to read), -1 after an
    // error already shown. Every outcome is told through messages.
    virtual ImportOutcome importReturn(const ReturnJob &job, frame::Messages &messages,
                                       frame::Progress &progress) const;
    // The importer's window that lists the rejected orders, by its object
    // name ("F_ImportacaoPathFindRotas").
    virtual QString importWindow() const { return {}; }
    // Why a processed return may not be undone here; empty when it may.
    virtual QString undoRefusal() const { return {}; }
    // Its returns' manifests and orders carry the planner's own ids ("ID Ravex").
    virtual bool showsIntegrationIds() const { return false; }
};

// The order number of a padded key ("           1234").
double orderNumber(const QString &key);

// A file importer's request: the job's file and company, FRETE_PADRAO and
// ID_TIPO_DESPESA_PEDAGIO (0 when null) of its parameters row.
ImportRequest fileImportRequest(const ReturnJob &job);

// An error for what a planner does not do yet.
[[noreturn]] void notAvailable(const QString &what);

} // namespace nuvra::planners
