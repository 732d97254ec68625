/*
 * Runs the Ravex planner's commands from a terminal: sending the selected orders and fetching
 * routes back. Both runs build an IntegracaoApi on the "Data_Base" connection for the company,
 * with a PrintedLog that writes each integration line to standard output and the terminal's
 * progress. Sending asks for confirmation first and collects the numbers of orders whose send
 * returned false. Retrieval returns the RotasRecebidas that reportRouteRetrieval prints and turns
 * into an exit code.
 */
#include "cli/ravexcommand.h"

#include "cli/cliio.h"
#include "db/connection.h"
#include "planners/ravex/enviosravex.h"
#include "planners/ravex/integracaoapi.h"
#include "planners/ravex/rotasravex.h"

#include <QStringList>
#include <QCoreApplication>

namespace {
// Gives tr() under the "Cli" context to the file's messages.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};
} // namespace

namespace nuvra::cli {

namespace {

// The integration window's log, one line each on standard output.
class PrintedLog : public planners::ravex::LogLines {
public:
    // The colour is dropped: each line is printed as it comes.
    void exibirLog(const QString &texto, planners::ravex::LogColour) override { out(texto); }
};

} // namespace

int runServiceSend(int company, const QList<double> &orders, TerminalMessages &messages, TerminalProgress &progress)
{
    // An empty list ends with Ok before anything is asked or sent.
    if (orders.isEmpty()) {
        out(Tr::tr("Nenhum pedido a enviar."));
        return Ok;
    }
    if (!messages.confirm(Tr::tr("Confirma o envio ao Ravex dos pedidos selecionados?")))
        return Declined;
    PrintedLog log;
    planners::ravex::IntegracaoApi api(*db::Connection::byAlias(QStringLiteral("Data_Base")), company, log, &progress);
    planners::ravex::EnviosRavex envios(api);
    QStringList pending;
    for (double order : orders) {
        const QString number = planners::ravex::numeroTexto(order);
        out(Tr::tr("Pedido %1:").arg(number));
        // A failed order does not stop the loop. For orders 10, 11 and 12 with 11 failing, 10 and
        // 12 are still sent, and the command ends with "Pedidos não integrados: 11" and Failed.
        if (!envios.enviaPedido(order))
            pending << number;
    }
    if (pending.isEmpty())
        return Ok;
    err(Tr::tr("Pedidos não integrados: %1").arg(pending.join(QStringLiteral(", "))));
    return Failed;
}

planners::ravex::RotasRecebidas runRouteRetrieval(int company, const QVariant &fretePadrao, TerminalProgress &progress)
{
    PrintedLog log;
    planners::ravex::IntegracaoApi api(*db::Connection::byAlias(QStringLiteral("Data_Base")), company, log, &progress);
    planners::ravex::RotasRavex rotas(api, &progress);
    // Set before processaRetorno, which is what reads it.
    rotas.fretePadrao = fretePadrao;
    return rotas.processaRetorno();
}

int reportRouteRetrieval(const planners::ravex::RotasRecebidas &recebidas, bool verbose)
{
    out(Tr::tr("Rotas: %1").arg(recebidas.rotas));
    out(rangeLine(Tr::tr("Retornos"), recebidas.retornos, verbose));
    out(rangeLine(Tr::tr("Romaneios"), recebidas.romaneios, verbose));
    out(Tr::tr("Pedidos vinculados: %1; recusados: %2").arg(recebidas.aceitos).arg(recebidas.recusados));
    // An unfinished retrieval is Failed even after its counts were printed.
    if (recebidas.concluida)
        return Ok;
    err(Tr::tr("A busca das rotas não foi concluída: as rotas seguintes serão buscadas na próxima vez."));
    return Failed;
}

} // namespace nuvra::cli
