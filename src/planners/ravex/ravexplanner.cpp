#include "planners/ravex/ravexplanner.h"

#include "frame/core/errors.h"
#include "frame/core/userio.h"
#include "planners/common/planner.h"

namespace nuvra::planners {

namespace {

class RavexPlanner final : public Planner {
public:
    Layout layout() const override { return Layout::Ravex; }
    QString consoleCaption() const override { return QStringLiteral("Integração Pedidos Ravex 2.0"); }
    bool offersInitialLoads() const override { return true; }
    InitialLoads initialLoads() const override { return {false, true, false}; }
    LoadTabsTiming loadTabsTiming() const override { return LoadTabsTiming::AtShowing; }
    bool sendsByService() const override { return true; }

    std::unique_ptr<ExportBatch> newBatch(bool) const override { notAvailable(QStringLiteral("A integração com o Ravex")); }
    ExportOutput writeExport(const ExportJob &) const override
    {
        notAvailable(QStringLiteral("A integração com o Ravex"));
    }

    ReturnSource returnSource() const override { return ReturnSource::Exchange; }
    QString undoRefusal() const override { return QStringLiteral("Processo desfazer rota Ravex não permitido."); }
    bool showsIntegrationIds() const override { return true; }

    // The retrieval of the routes comes with the REST client; till then the
    // user is told plainly, not through the error window.
    ImportOutcome importReturn(const ReturnJob &, frame::Messages &messages, frame::Progress &) const override
    {
        messages.information(QStringLiteral("A busca das rotas no Ravex ainda não está disponível nesta versão."));
        throw frame::SilentAbort();
    }
};

} // namespace

const Planner &ravexPlanner()
{
    static const RavexPlanner planner;
    return planner;
}

} // namespace nuvra::planners
