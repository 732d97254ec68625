// nuvra-roteirizacao import: a planner's return becomes load manifests, as
// "Processar Retorno" does: the file of the line, or the service's routes of
// a period.
#include "cli/cliio.h"
#include "cli/commandtarget.h"
#include "console/core/orderlists.h"
#include "console/core/processaretorno.h"
#include "db/connection.h"
#include "frame/core/rowset.h"
#include "planners/common/planner.h"
#include "planners/common/returnfile.h"
#include "planners/planners.h"
#include "frame/core/helpers.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace nuvra::cli {

namespace {

QVariant field(const frame::RowSet &rows, const char *name)
{
    const int f = rows.fieldIndex(QString::fromLatin1(name));
    return f < 0 || rows.rowCount() == 0 ? QVariant() : rows.value(0, f);
}

// The terminal's messages, the file of the line being the one chosen.
class LineFile final : public frame::Messages {
public:
    LineFile(TerminalMessages &terminal, const QString &file) : m_terminal(terminal), m_file(file) {}
    void information(const QString &text) override { m_terminal.information(text); }
    void warning(const QString &text) override { m_terminal.warning(text); }
    void error(const QString &text) override { m_terminal.error(text); }
    bool confirm(const QString &text, const QString &title) override { return m_terminal.confirm(text, title); }
    QString chooseSaveFile(const QString &title, const QString &filter, const QString &suffix,
                           const QString &folder) override
    {
        return m_terminal.chooseSaveFile(title, filter, suffix, folder);
    }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return m_file; }

private:
    TerminalMessages &m_terminal;
    QString m_file;
};
// The manifests of a run: how many and from which to which, one line
// whatever their number (a return of a thousand routes is a thousand
// numbers); --verbose adds every number.
QString manifestLine(const QList<double> &romaneios, bool verbose)
{
    if (romaneios.isEmpty())
        return QStringLiteral("Romaneios: nenhum");
    const auto [low, high] = std::minmax_element(romaneios.cbegin(), romaneios.cend());
    QString line = QStringLiteral("Romaneios: %1 (%2)")
                       .arg(romaneios.size())
                       .arg(*low == *high ? planners::numberText(*low)
                                          : planners::numberText(*low) + QStringLiteral(" a ") + planners::numberText(*high));
    if (verbose) {
        QStringList all;
        all.reserve(romaneios.size());
        for (double r : romaneios)
            all << planners::numberText(r);
        line += QStringLiteral(": ") + all.join(u", ");
    }
    return line;
}

// The return and its manifests, or the rejected orders; exit 0 only when imported.
int report(const planners::ImportOutcome &outcome, bool verbose)
{
    if (outcome.resultado > 0) {
        out(QStringLiteral("Retorno: %1").arg(planners::numberText(outcome.resultado)));
        out(manifestLine(outcome.romaneios, verbose));
        return Ok;
    }
    if (outcome.resultado == 0) {
        out(QStringLiteral("Pedido\tPlaca\tMensagem"));
        for (const planners::InconsistencyRow &r : std::as_const(outcome.inconsistencias))
            out(planners::numberText(r.sequencialPedido) + u'\t' + r.placa + u'\t' + r.descricaoInconsistencia);
    }
    return Failed;
}

} // namespace

int runImport(const QCommandLineParser &args, TerminalMessages &messages, TerminalProgress &progress)
{
    CommandTarget target;
    if (const int refused = readTarget(args, target))
        return refused;
    const int company = target.company;
    const frame::RowSet parametros = console::readParameters(company);
    if (parametros.rowCount() == 0) {
        err(QStringLiteral("A empresa %1 não tem parâmetros de roteirização.").arg(company));
        return Failed;
    }
    const planners::Planner &planner = planners::plannerFor(parametros);
    const planners::ReturnSource source = planner.returnSource();
    if (source == planners::ReturnSource::None) {
        err(QStringLiteral("A empresa %1 não recebe retorno (LAYOUT_EXPORTACAO_DADOS %2): o import serve "
                           "aos layouts 2 (Visilog), 3 (PathFind) e 5 (Roadnet).")
                .arg(company)
                .arg(field(parametros, "LAYOUT_EXPORTACAO_DADOS").toString()));
        return Failed;
    }
    const QStringList positional = args.positionalArguments();
    const QDate from = target.from, to = target.to;
    QString caminho;
    if (source == planners::ReturnSource::File) {
        if (positional.size() != 2) {
            err(QStringLiteral("Informe um arquivo de retorno: import --company N ARQUIVO."));
            return Usage;
        }
        for (const char *option : {"all", "orders", "resend", "from", "to"}) {
            if (args.isSet(QString::fromLatin1(option))) {
                err(QStringLiteral("--%1 não se aplica ao import de um arquivo.").arg(QString::fromLatin1(option)));
                return Usage;
            }
        }
        caminho = positional[1];
    } else if (positional.size() != 1) {
        err(QStringLiteral("O roteirizador da empresa não usa arquivo: import --company N [--from dd/mm/aaaa --to dd/mm/aaaa]."));
        return Usage;
    } else if (args.isSet(QStringLiteral("force"))) {
        err(QStringLiteral("--force só se aplica ao import de um arquivo."));
        return Usage;
    }

    // The company and its row given, never the session's company.
    LineFile lineMessages(messages, caminho);
    const console::RetornoProcessado r = console::processaRetorno(
        {planner, parametros, company,
         [&](QDate &first, QDate &last) {
             first = from;
             last = to;
             return true;
         },
         args.isSet(QStringLiteral("force"))},
        lineMessages, progress);
    switch (r.fim) {
    case console::RetornoProcessado::Fim::Importado:
        if (r.importacao.semNovidade)
            return Ok; // a scheduled run that finds nothing new is no failure
        return report(r.importacao, args.isSet(QStringLiteral("verbose")));
    case console::RetornoProcessado::Fim::Recusado:
        return Declined;
    default:
        return Failed; // told already
    }
}

} // namespace nuvra::cli
