#include "planners/generic/genericplanner.h"

#include "planners/common/planner.h"
#include "planners/generic/arquivoroteirizador.h"

namespace nuvra::planners {

namespace {

class GenericPlanner final : public Planner {
public:
    Layout layout() const override { return Layout::Generic; }
    QString consoleCaption() const override { return QStringLiteral("Integração Pedidos Roteirizador"); }
    bool hasReturns() const override { return false; }
    bool offersInitialLoads() const override { return false; }
    QString successMessage() const override { return QStringLiteral("Arquivo gerado com sucesso!"); }

    void addRecords(TransferLists &lists, const frame::RowSet &rows, int row, bool) const override
    {
        addPedidoRoteirizador(lists, rows, row);
    }

    // Clients first; no integration rows are recorded for them.
    ExportOutput writeExport(const ExportJob &job) const override
    {
        ExportOutput out;
        if (!job.lists.clientes.isEmpty())
            geraArquivoRoteirizador(job.context, job.lists.clientes);
        if (!job.lists.pedidos.isEmpty())
            out.pedidos = geraArquivoRoteirizador(job.context, job.lists.pedidos);
        return out;
    }
};

} // namespace

const Planner &genericPlanner()
{
    static const GenericPlanner planner;
    return planner;
}

} // namespace nuvra::planners
