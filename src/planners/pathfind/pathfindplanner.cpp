/*
 * PathFind planner. Its export writes the client, product and order remittance files from staged
 * orders. Its import reads return files in the plain or the monitoring layout, chosen from the
 * parameters row. FallbackPlanner inherits both the export and the import but reports
 * Layout::Other, no caption, no return source and no initial loads. Each planner is a single
 * function-local static.
 */
#include "planners/pathfind/pathfindplanner.h"

#include "db/query.h"
#include "frame/core/rowset.h"
#include "planners/common/planner.h"
#include "planners/pathfind/importapathfind.h"
#include "planners/pathfind/remessapathfind.h"
#include "planners/pathfind/remessaqueries.h"
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersPlanner)
};
} // namespace

namespace nuvra::planners {

namespace {

class PathFindPlanner : public Planner {
public:
    Layout layout() const override { return Layout::PathFind; }
    QString consoleCaption() const override { return Tr::tr("Integração Pedidos Pathfind"); }
    bool offersInitialLoads() const override { return true; }
    bool readsStagedOrders() const override { return true; }

    std::unique_ptr<ExportBatch> newBatch(bool) const override { return std::make_unique<BatchRoteirizador>(); }

    // Clients, products, then the orders with their items; the order file's
    // full path is what the integration rows record.
    ExportOutput writeExport(const ExportJob &job) const override
    {
        ExportOutput out;
        // With no orders in the batch, nothing is written, not even clients, and falhou stays
        // empty.
        if (static_cast<const BatchRoteirizador &>(job.batch).pedidos.isEmpty())
            return out;
        // The four queries get only their SQL here, and each is passed to the writer that runs it.
        db::Query clientes, produtos, pedidos, itens;
        clientes.setSql(sqlRemessaCliente());
        produtos.setSql(sqlRemessaProduto());
        pedidos.setSql(sqlRemessaPedido());
        itens.setSql(sqlRemessaItensPedido());
        // The planner needs every file: one that fails ends the writing.
        if (geraRemessaCliente(job.context, job.codigoEmpresa, clientes).isEmpty())
            out.falhou = QStringLiteral("REMESSA_CLIENTE");
        else if (geraRemessaProduto(job.context, job.codigoEmpresa, ModoRemessa::Pedidos, produtos).isEmpty())
            out.falhou = QStringLiteral("REMESSA_PRODUTO");
        else if ((out.pedidos = geraRemessaPedido(job.context, job.codigoEmpresa, pedidos, itens)).isEmpty())
            out.falhou = QStringLiteral("REMESSA_PEDIDO");
        // The else-if chain stops at the first writer that returns an empty name. out.pedidos is
        // set only when the order writer ran, so it stays empty after a client or product failure.
        return out;
    }

    ReturnSource returnSource() const override { return ReturnSource::File; }
    QString returnFileFilter() const override { return filtroArquivosTexto(); }
    QString importWindow() const override { return QStringLiteral("F_ImportacaoPathFindRotas"); }

    // PathFind's own trip monitoring answers in the monitoring layout;
    // another monitoring system leaves the plain one.
    ImportOutcome importReturn(const ReturnJob &job, frame::Messages &messages,
                               frame::Progress &progress) const override
    {
        // Both parameters must match. For example, UTILIZA_MONITORAMENTO_VIAGEM 1 with
        // LAYOUT_INTEGRACAO "X" still takes the plain layout.
        const bool monitoramento =
            job.parametros.value(0, QStringLiteral("UTILIZA_MONITORAMENTO_VIAGEM")).toInt() == 1 &&
            job.parametros.value(0, QStringLiteral("LAYOUT_INTEGRACAO")).toString() == u"P";
        const ImportRequest request = fileImportRequest(job);
        return monitoramento ? processaRetornoPathFind14_6(request, messages, progress)
                             : processaRetornoPathFind(request, messages, progress);
    }
};

// Keeps PathFindPlanner's writeExport, importReturn and readsStagedOrders. Only the caption,
// layout, return source and initial loads differ.
class FallbackPlanner final : public PathFindPlanner {
public:
    Layout layout() const override { return Layout::Other; }
    QString consoleCaption() const override { return {}; }
    ReturnSource returnSource() const override { return ReturnSource::None; }
    bool offersInitialLoads() const override { return false; }
};

} // namespace

const Planner &pathFindPlanner()
{
    // A function-local static, built on the first call.
    static const PathFindPlanner planner;
    return planner;
}

const Planner &fallbackPlanner()
{
    static const FallbackPlanner planner;
    return planner;
}

} // namespace nuvra::planners
