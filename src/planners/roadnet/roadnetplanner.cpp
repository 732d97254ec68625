/*
 * Defines the Roadnet planner. Its batches gather orders and clients, and its export writes the
 * client file and then the Pedido/Produto pair from the PathFind queries. Its return is read from
 * a text file by processaRetornoRoadnet. roadnetPlanner hands out one shared instance.
 */
#include "planners/roadnet/roadnetplanner.h"

#include "db/query.h"
#include "planners/common/planner.h"
#include "planners/pathfind/remessaqueries.h"
#include "planners/roadnet/importaroadnet.h"
#include "planners/roadnet/remessaroadnet.h"
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersPlanner)
};
} // namespace

namespace nuvra::planners {

namespace {

// TPedidoRoadnet orders (the sent list has no representative) and
// TClienteRoteirizador clients.
class BatchRoadnet final : public ExportBatch {
public:
    explicit BatchRoadnet(bool reenvio) : m_reenvio(reenvio) {}
    void add(const frame::RowSet &rows, int row) override
    {
        // Each added row goes to adicionaPedidoCliente with this batch's resend flag.
        adicionaPedidoCliente(pedidos, clientes, rows, row, m_reenvio);
    }
    QList<SentOrder> sentOrders() const override
    {
        // One entry per collected order, in list order, carrying its number and both situations.
        QList<SentOrder> out;
        for (const auto &e : pedidos)
            out.push_back({orderNumber(e.registro->numeroPedido), e.registro->situacaoPedido,
                           e.registro->situacaoIntegracao});
        return out;
    }
    ListaPedidosRoadnet pedidos;
    ListaClientesRoteirizador clientes;

private:
    bool m_reenvio;
};

class RoadnetPlanner final : public Planner {
public:
    Layout layout() const override { return Layout::Roadnet; }
    QString consoleCaption() const override { return Tr::tr("Integração Pedidos Roadnet"); }
    bool offersInitialLoads() const override { return true; }
    InitialLoads initialLoads() const override { return {true, false, true}; }
    LoadTabsTiming loadTabsTiming() const override { return LoadTabsTiming::OnEnteringPage; }
    bool readsStagedOrders() const override { return true; }

    std::unique_ptr<ExportBatch> newBatch(bool reenvio) const override { return std::make_unique<BatchRoadnet>(reenvio); }

    ExportOutput writeExport(const ExportJob &job) const override
    {
        ExportOutput out;
        // The batch is the BatchRoadnet made by newBatch. With no orders nothing is written, and
        // out comes back as constructed, with falhou unset.
        if (static_cast<const BatchRoadnet &>(job.batch).pedidos.isEmpty())
            return out;
        db::Query clientes, pedidos, itens;
        clientes.setSql(sqlRemessaCliente());
        pedidos.setSql(sqlRemessaPedido());
        itens.setSql(sqlRemessaItensPedido());
        // The planner needs every file: one that fails ends the writing.
        if (geraRemessaClienteRoadnet(job.context, job.codigoEmpresa, clientes).isEmpty())
            out.falhou = QStringLiteral("REMESSA_CLIENTE");
        else if ((out.pedidos = geraRemessaPedidoRoadnet(job.context, job.codigoEmpresa, pedidos, itens)).isEmpty())
            out.falhou = QStringLiteral("Pedido e Produto");
        return out;
    }

    ReturnSource returnSource() const override { return ReturnSource::File; }
    QString returnFileFilter() const override { return filtroArquivosTexto(); }
    QString importWindow() const override { return QStringLiteral("F_ImportacaoRoadnetRotas"); }

    // The toll type reaches the importer too, which has no use for it.
    ImportOutcome importReturn(const ReturnJob &job, frame::Messages &messages,
                               frame::Progress &progress) const override
    {
        return processaRetornoRoadnet(fileImportRequest(job), messages, progress);
    }
};

} // namespace

const Planner &roadnetPlanner()
{
    // A function-local static, built on the first call and shared by every caller.
    static const RoadnetPlanner planner;
    return planner;
}

} // namespace nuvra::planners
