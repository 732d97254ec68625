#include "planners/ravex/ravexplanner.h"

#include "planners/common/planner.h"

namespace nuvra::planners {

namespace {

class RavexPlanner final : public Planner {
public:
    Layout layout() const override { return Layout::Ravex; }
    QString consoleCaption() const override { return QStringLiteral("Integração Pedidos Ravex 2.0"); }
    bool hasReturns() const override { return true; }
    bool offersInitialLoads() const override { return true; }
    InitialLoads initialLoads() const override { return {false, true, false}; }
    LoadTabsTiming loadTabsTiming() const override { return LoadTabsTiming::AtShowing; }
    bool sendsByService() const override { return true; }

    void addRecords(TransferLists &, const frame::RowSet &, int, bool) const override
    {
        notAvailable(QStringLiteral("A integração com o Ravex"));
    }
    ExportOutput writeExport(const ExportJob &) const override
    {
        notAvailable(QStringLiteral("A integração com o Ravex"));
    }
};

} // namespace

const Planner &ravexPlanner()
{
    static const RavexPlanner planner;
    return planner;
}

} // namespace nuvra::planners
