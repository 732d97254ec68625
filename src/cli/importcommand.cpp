// nuvra-roteirizacao import: a planner's return becomes load manifests, as
// "Processar Retorno" does: the file of the line, or the service's routes of
// a period.
#include "cli/cliio.h"
#include "cli/commandtarget.h"
#include "cli/ravexcommand.h"
#include "console/core/orderlists.h"
#include "console/core/processaretorno.h"
#include "db/connection.h"
#include "frame/core/rowset.h"
#include "planners/common/planner.h"
#include "planners/common/returnfile.h"
#include "planners/common/storedtexts.h"
#include "planners/planners.h"
#include "planners/ravex/rotasravex.h"
#include "frame/core/helpers.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};
} // namespace

namespace nuvra::cli {

namespace {

// The named field of the first row; an invalid QVariant when the field does not exist or there are
// no rows.
QVariant field(const frame::RowSet &rows, const char *name)
{
    const int f = rows.fieldIndex(QString::fromLatin1(name));
    return f < 0 || rows.rowCount() == 0 ? QVariant() : rows.value(0, f);
}

// The terminal's messages, the file of the line being the one chosen.
class LineFile final : public frame::Messages {
public:
    // Forwards each call to the terminal's messages except chooseOpenFile, which returns the file
    // from the command line whatever is asked, so the shared return processing reads that file
    // without a dialog.
    LineFile(TerminalMessages &terminal, const QString &file) : m_terminal(terminal), m_file(file) {}
    void information(const QString &text) override { m_terminal.information(text); }
    void warning(const QString &text) override { m_terminal.warning(text); }
    void error(const QString &text) override { m_terminal.error(text); }
    bool confirm(const QString &text, const QString &title) override { return m_terminal.confirm(text, title); }
    QString chooseSaveFile(const QString &title, const QString &filter, const QString &suffix,
                           const QString &folder) override
    {
        // Save dialogs stay refused: the terminal's answer is an empty name.
        return m_terminal.chooseSaveFile(title, filter, suffix, folder);
    }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return m_file; }

private:
    TerminalMessages &m_terminal;
    QString m_file;
};
// The return and its manifests, or the rejected orders; exit 0 only when imported.
int report(const planners::ImportOutcome &outcome, bool verbose)
{
    // A positive resultado is the return's number and means imported; zero means rejected, with
    // the inconsistencies listed; a negative value prints nothing here and gives Failed.
    if (outcome.resultado > 0) {
        out(Tr::tr("Retorno: %1").arg(planners::numberText(outcome.resultado)));
        out(rangeLine(Tr::tr("Romaneios"), outcome.romaneios, verbose));
        return Ok;
    }
    if (outcome.resultado == 0) {
        // Tab-separated, a header and then one line per rejected order, so scripts can cut
        // columns.
        out(Tr::tr("Pedido\tPlaca\tMensagem"));
        for (const planners::InconsistencyRow &r : std::as_const(outcome.inconsistencias))
            out(planners::numberText(r.sequencialPedido) + u'\t' + r.placa + u'\t' +
                planners::shownText(r.descricaoInconsistencia));
    }
    return Failed;
}

} // namespace

int runImport(const QCommandLineParser &args, TerminalMessages &messages, TerminalProgress &progress)
{
    CommandTarget target;
    // A nonzero result is already the exit code, its reason printed.
    if (const int refused = readTarget(args, target))
        return refused;
    const int company = target.company;
    const frame::RowSet parametros = console::readParameters(company);
    if (parametros.rowCount() == 0) {
        err(Tr::tr("A empresa %1 não tem parâmetros de roteirização.").arg(company));
        return Failed;
    }
    const planners::Planner &planner = planners::plannerFor(parametros);
    const planners::ReturnSource source = planner.returnSource();
    // None means the company's layout receives no return, so there is nothing to import; the
    // message names the layout value read from the parameters.
    if (source == planners::ReturnSource::None) {
        err(Tr::tr("A empresa %1 não recebe retorno (LAYOUT_EXPORTACAO_DADOS %2): o import serve "
                           "aos layouts 2 (Visilog), 3 (PathFind) e 5 (Roadnet).")
                .arg(company)
                .arg(field(parametros, "LAYOUT_EXPORTACAO_DADOS").toString()));
        return Failed;
    }
    const QStringList positional = args.positionalArguments();
    const QDate from = target.from, to = target.to;
    QString caminho;
    if (source == planners::ReturnSource::File) {
        // positional[0] is the command itself, so exactly two means one file name.
        if (positional.size() != 2) {
            err(Tr::tr("Informe um arquivo de retorno: import --company N ARQUIVO."));
            return Usage;
        }
        for (const char *option : {"all", "orders", "resend", "from", "to"}) {
            if (args.isSet(QString::fromLatin1(option))) {
                err(Tr::tr("--%1 não se aplica ao import de um arquivo.").arg(QString::fromLatin1(option)));
                return Usage;
            }
        }
        caminho = positional[1];
    } else if (source == planners::ReturnSource::Exchange) {
        // Routes come from the service, starting the day after the last fetch, so period, order
        // selection and --force are all refused, and no file may be given.
        for (const char *option : {"all", "orders", "resend", "from", "to", "force"}) {
            if (args.isSet(QString::fromLatin1(option))) {
                err(Tr::tr("--%1 não se aplica: as rotas vêm do dia seguinte à última busca.")
                        .arg(QString::fromLatin1(option)));
                return Usage;
            }
        }
        if (positional.size() != 1) {
            err(Tr::tr("O roteirizador da empresa não usa arquivo: import --company N."));
            return Usage;
        }
    } else if (positional.size() != 1) {
        err(Tr::tr("O roteirizador da empresa não usa arquivo: import --company N [--from dd/mm/aaaa --to dd/mm/aaaa]."));
        return Usage;
    } else if (args.isSet(QStringLiteral("force"))) {
        err(Tr::tr("--force só se aplica ao import de um arquivo."));
        return Usage;
    }

    // The company and its row given, never the session's company.
    LineFile lineMessages(messages, caminho);
    planners::ravex::RotasRecebidas recebidas;
    // processaRetorno gets the planner, the company's parameters and the company itself, a
    // callback that hands over the command's period instead of asking, the force flag, and a
    // callback that runs the service retrieval.
    const console::RetornoProcessado r = console::processaRetorno(
        {planner, parametros, company,
         [&](QDate &first, QDate &last) {
             first = from;
             last = to;
             return true;
         },
         args.isSet(QStringLiteral("force")),
         [&](const planners::ReturnJob &job) {
             // recebidas is captured by reference so the Exchange case can report the retrieval
             // after processaRetorno returns.
             recebidas = runRouteRetrieval(company, field(job.parametros, "FRETE_PADRAO"), progress);
             return planners::ravex::desfecho(recebidas);
         }},
        lineMessages, progress);
    switch (r.fim) {
    case console::RetornoProcessado::Fim::Importado:
        if (source == planners::ReturnSource::Exchange)
            return reportRouteRetrieval(recebidas, args.isSet(QStringLiteral("verbose")));
        if (r.importacao.semNovidade)
            return Ok; // a scheduled run that finds nothing new is no failure
        return report(r.importacao, args.isSet(QStringLiteral("verbose")));
    case console::RetornoProcessado::Fim::Recusado:
        // A confirmation refused without --yes becomes exit 3.
        return Declined;
    default:
        return Failed; // told already
    }
}

} // namespace nuvra::cli
