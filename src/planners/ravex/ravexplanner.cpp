/*
 * Exports ticked orders one by one through the Ravex service and imports its routes as manifests,
 * for callers that have no integration window. BatchRavex collects the order numbers of the ticked
 * rows. writeExport builds an IntegracaoApi on the shared "Data_Base" connection and an
 * EnviosRavex over it, then sends each order and collects the ones whose send returned false.
 * importReturn runs RotasRavex with the FRETE_PADRAO parameter and maps its result through
 * desfecho. In both flows, LinhasGuardadas keeps every logged line and shows them together at the
 * end, as a warning if any line was red.
 */
#include "planners/ravex/ravexplanner.h"

#include "db/connection.h"
#include "frame/core/rowset.h"
#include "frame/core/userio.h"
#include "planners/common/planner.h"
#include "planners/ravex/enviosravex.h"
#include "planners/ravex/integracaoapi.h"
#include "planners/ravex/rotasravex.h"
#include <QCoreApplication>

namespace {
// Gives tr() the PlannersPlanner translation context.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersPlanner)
};
} // namespace

namespace nuvra::planners {

namespace {

using ravex::LogColour;

// The integration's lines, for a caller with no window to show them as
// they come: the progress shows the step, the messages the rest once.
class LinhasGuardadas final : public ravex::LogLines {
public:
    explicit LinhasGuardadas(frame::Progress &progress) : m_progress(progress) {}
    void exibirLog(const QString &texto, LogColour cor) override
    {
        // Only black lines, which are the step lines, change the progress label. Lines of the
        // other colours are only kept.
        if (cor == LogColour::Black)
            m_progress.setLabel(texto);
        // A single red line turns the whole summary into a warning.
        if (cor == LogColour::Red)
            vermelhas = true;
        linhas << texto;
        m_progress.paint();
    }
    void mostra(frame::Messages &messages) const
    {
        if (linhas.isEmpty())
            return;
        // The lines are joined with carriage returns into one message. When nothing was logged, no
        // message is shown at all.
        const QString texto = linhas.join(u'\r');
        if (vermelhas)
            messages.warning(texto);
        else
            messages.information(texto);
    }
    QStringList linhas;
    bool vermelhas = false;

private:
    frame::Progress &m_progress;
};

// The ticked orders, each sent in turn: Ravex's own send records the
// order's integration row, the run records nothing.
class BatchRavex final : public ExportBatch {
public:
    void add(const frame::RowSet &rows, int row) override
    {
        // Only the order number is kept. For example, a row with SEQUENCIAL_PEDIDO 1234 adds
        // 1234.0.
        pedidos << rows.value(row, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
    }
    QList<SentOrder> sentOrders() const override { return {}; }
    QList<double> pedidos;
};

class RavexPlanner final : public Planner {
public:
    Layout layout() const override { return Layout::Ravex; }
    QString consoleCaption() const override { return Tr::tr("Integração Pedidos Ravex 2.0"); }
    bool offersInitialLoads() const override { return true; }
    InitialLoads initialLoads() const override { return {false, true, false}; }
    LoadTabsTiming loadTabsTiming() const override { return LoadTabsTiming::AtShowing; }
    bool sendsByService() const override { return true; }

    std::unique_ptr<ExportBatch> newBatch(bool) const override { return std::make_unique<BatchRavex>(); }
    ExportOutput writeExport(const ExportJob &job) const override
    {
        LinhasGuardadas linhas(job.context.progress);
        ravex::IntegracaoApi api(*db::Connection::byAlias(QStringLiteral("Data_Base")), job.codigoEmpresa, linhas,
                                 &job.context.progress);
        ravex::EnviosRavex envios(api);
        QStringList pendentes;
        // The cast holds because newBatch here only ever returns a BatchRavex. An order that fails
        // does not stop the loop; its number is added to pendentes.
        for (double pedido : static_cast<const BatchRavex &>(job.batch).pedidos)
            if (!envios.enviaPedido(pedido))
                pendentes << ravex::numeroTexto(pedido);
        if (!pendentes.isEmpty())
            linhas.linhas << Tr::tr("Pedidos não integrados: %1").arg(pendentes.join(QStringLiteral(", ")));
        linhas.mostra(job.context.messages);
        // Returns an empty ExportOutput: nothing is written to a file.
        return {};
    }

    ReturnSource returnSource() const override { return ReturnSource::Exchange; }
    QString undoRefusal() const override { return Tr::tr("Processo desfazer rota Ravex não permitido."); }
    bool showsIntegrationIds() const override { return true; }

    ImportOutcome importReturn(const ReturnJob &job, frame::Messages &messages, frame::Progress &progress) const override
    {
        LinhasGuardadas linhas(progress);
        ravex::IntegracaoApi api(*db::Connection::byAlias(QStringLiteral("Data_Base")), job.codigoEmpresa, linhas,
                                 &progress);
        ravex::RotasRavex rotas(api, &progress);
        // FRETE_PADRAO is read from the first parameters row. A null or empty value becomes
        // freight "0" in processaRota.
        rotas.fretePadrao = job.parametros.value(0, QStringLiteral("FRETE_PADRAO"));
        const ravex::RotasRecebidas recebidas = rotas.processaRetorno();
        // The progress is hidden before the summary appears.
        progress.hide();
        linhas.mostra(messages);
        return ravex::desfecho(recebidas);
    }
};

} // namespace

const Planner &ravexPlanner()
{
    // A single planner is built on the first call and returned by every later call.
    static const RavexPlanner planner;
    return planner;
}

} // namespace nuvra::planners
