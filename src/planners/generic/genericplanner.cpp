/*
 * Planner for layout 1. It uses BatchRoteirizador batches and writes the clients' text file first,
 * then the orders' file. When a file fails, falhou receives the name that file would have had, and
 * the run's output stops there. genericPlanner hands out a single static instance.
 */
#include "planners/generic/genericplanner.h"

#include "frame/core/errors.h"
#include "planners/common/planner.h"
#include "planners/generic/arquivoroteirizador.h"
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersPlanner)
};
} // namespace

namespace nuvra::planners {

namespace {

class GenericPlanner final : public Planner {
public:
    Layout layout() const override { return Layout::Generic; }
    QString consoleCaption() const override { return Tr::tr("Integração Pedidos Roteirizador"); }
    bool offersInitialLoads() const override { return false; }
    QString successMessage() const override { return Tr::tr("Arquivo gerado com sucesso!"); }

    std::unique_ptr<ExportBatch> newBatch(bool) const override { return std::make_unique<BatchRoteirizador>(); }

    // Clients first; no integration rows are recorded for them. A file that
    // cannot be written says why and ends the run's output there.
    ExportOutput writeExport(const ExportJob &job) const override
    {
        // The cast relies on newBatch below having created every batch as a BatchRoteirizador.
        const auto &batch = static_cast<const BatchRoteirizador &>(job.batch);
        ExportOutput out;
        const QString heading = Tr::tr("Não foi possível gerar o arquivo do roteirizador! ");
        // The client file's returned name is discarded. On failure the name is recomputed from the
        // server time without any "_N" suffix, and the orders are never written.
        if (!batch.clientes.isEmpty() &&
            !frame::reportFailure(job.context.messages, heading,
                                  [&] { geraArquivoRoteirizador(job.context, batch.clientes); })) {
            out.falhou = nomeArquivoRoteirizador(SaidaRoteirizador::ClientesTexto, job.context.serverTime);
            return out;
        }
        // Only the order file's name goes into out.pedidos. An empty list or a failure leaves it
        // empty.
        if (!batch.pedidos.isEmpty() &&
            !frame::reportFailure(job.context.messages, heading,
                                  [&] { out.pedidos = geraArquivoRoteirizador(job.context, batch.pedidos); }))
            out.falhou = nomeArquivoRoteirizador(SaidaRoteirizador::PedidosTexto, job.context.serverTime);
        return out;
    }
};

} // namespace

const Planner &genericPlanner()
{
    // A function-local static, built on the first call; C++11 makes that first initialisation
    // thread-safe.
    static const GenericPlanner planner;
    return planner;
}

} // namespace nuvra::planners
