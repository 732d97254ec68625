#include "planners/visilog/visilogplanner.h"

#include "planners/common/planner.h"

namespace nuvra::planners {

namespace {

class VisilogPlanner final : public Planner {
public:
    Layout layout() const override { return Layout::Visilog; }
    QString consoleCaption() const override { return QStringLiteral("Integração Pedidos - Visilog"); }
    bool hasReturns() const override { return true; }
    bool offersInitialLoads() const override { return false; }
    QString successMessage() const override { return QStringLiteral("Arquivo gerado com sucesso!"); }

    void addRecords(TransferLists &, const frame::RowSet &, int, bool) const override
    {
        notAvailable(QStringLiteral("A exportação para o Visilog"));
    }
    ExportOutput writeExport(const ExportJob &) const override
    {
        notAvailable(QStringLiteral("A exportação para o Visilog"));
    }
};

} // namespace

const Planner &visilogPlanner()
{
    static const VisilogPlanner planner;
    return planner;
}

} // namespace nuvra::planners
