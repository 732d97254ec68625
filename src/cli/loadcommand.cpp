// The initial loads from a terminal: the same lists, ticks and writers as
// the console's "Carga Inicial" page.
#include "cli/loadcommand.h"

#include "cli/cliio.h"
#include "cli/commandtarget.h"
#include "console/core/initialloads.h"
#include "console/core/orderlists.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "db/connection.h"
#include "planners/common/plannerfiles.h"
#include "planners/ravex/enviosravex.h"
#include "planners/ravex/integracaoapi.h"

#include <QCommandLineParser>
#include <QDir>
#include <QSet>

#include <functional>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};
} // namespace

namespace nuvra::cli {

namespace {

// The files of the folder; the writers name theirs by the first free name,
// so what is new afterwards is what they wrote.
QSet<QString> filesIn(const QString &folder)
{
    // Names only, not paths, and only files, not subfolders.
    const QStringList names = QDir(folder).entryList(QDir::Files);
    return {names.begin(), names.end()};
}

// Ticks the rows whose keys are listed; false (said) when a key is not in the list.
bool tick(frame::RowSet &rows, const QStringList &keys, const std::function<QString(int row)> &keyOf)
{
    const int selecionado = rows.requireField(QStringLiteral("SELECIONADO"));
    // Every listed key starts as missing and is struck off when a row has it, so what is left
    // never matched. An empty key list, as --all gives, ticks every row. Example: keys "1:2" and
    // "9:9" with rows 1:2 and 3:4 tick only the first row and report "9:9".
    QSet<QString> missing(keys.begin(), keys.end());
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString key = keyOf(r);
        missing.remove(key);
        // Every row is written, listed ones with 1 and the others with 0.
        rows.setValue(r, selecionado, keys.isEmpty() || keys.contains(key) ? 1 : 0);
    }
    if (missing.isEmpty())
        return true;
    QStringList unknown(missing.begin(), missing.end());
    unknown.sort();
    err(Tr::tr("Não estão na lista: %1.").arg(unknown.join(QStringLiteral(", "))));
    return false;
}

// The integration window's log, one line each on standard output.
class PrintedLog : public planners::ravex::LogLines {
public:
    void exibirLog(const QString &texto, planners::ravex::LogColour) override { out(texto); }
};

// Layout 4: each ticked vehicle sent to Ravex in turn, its log printed.
int sendVehicles(const frame::RowSet &rows, int company, TerminalMessages &messages, TerminalProgress &progress)
{
    // The question comes before the check for ticked vehicles; without --yes nothing is sent and
    // the exit is Declined.
    if (!messages.confirm(Tr::tr("Deseja gerar a carga inicial dos veículos selecionados?")))
        return Declined;
    QList<double> ticked;
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.value(r, QStringLiteral("SELECIONADO")).toInt() == 1)
            ticked << rows.value(r, QStringLiteral("CODIGO")).toDouble();
    if (ticked.isEmpty()) {
        messages.error(Tr::tr("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. "
                                      "Por favor verifique."));
        return Failed;
    }
    PrintedLog log;
    // Uses the Data_Base connection; log lines go to standard output through PrintedLog.
    planners::ravex::IntegracaoApi api(*db::Connection::byAlias(QStringLiteral("Data_Base")), company, log, &progress);
    planners::ravex::EnviosRavex envios(api);
    // One vehicle at a time, in list order, each log preceded by a heading line with its code.
    for (double vehicle : std::as_const(ticked)) {
        out(Tr::tr("Veículo %1:").arg(qint64(vehicle)));
        envios.enviaCarga(vehicle);
    }
    return Ok;
}

QString whole(const QVariant &v)
{
    // Through double and qint64, so a numeric field holding 12.0 keys as "12", matching what is
    // typed on the command line.
    return QString::number(qint64(v.toDouble()));
}

} // namespace

int runLoad(const QCommandLineParser &args, TerminalMessages &messages, TerminalProgress &progress)
{
    // main has already checked that this is products, vehicles or clients.
    const QString what = args.positionalArguments().value(1);
    const bool clients = what == u"clients";
    CommandTarget target;
    // Only clients takes a period; for products and vehicles --from and --to are refused.
    if (const int refused = readTarget(args, target, clients))
        return refused;
    const frame::RowSet parametros = console::readParameters(target.company);
    if (parametros.rowCount() == 0) {
        err(Tr::tr("A empresa %1 não tem parâmetros de roteirização.").arg(target.company));
        return Failed;
    }
    const QString folder = planners::exportFolder(parametros);
    // Snapshot of the folder before the writers run, compared afterwards to find the files they
    // wrote.
    const QSet<QString> before = filesIn(folder);
    const QDateTime now = frame::DataServidor();
    const console::InitialLoad load{parametros, target.company, now, QStringLiteral("Carga Inicial")};

    if (clients) {
        // Without a period: the page's own, the server's last 360 days.
        QDate from = target.from, to = target.to;
        // If either option is set, readTarget's dates are kept, the unset end still at its 30-day
        // default.
        if (!args.isSet(QStringLiteral("from")) && !args.isSet(QStringLiteral("to"))) {
            to = now.date();
            from = to.addDays(-360);
        }
        console::cargaClientes(load, from, to, messages, progress);
    } else {
        const bool products = what == u"products";
        const QString listOption = products ? QStringLiteral("groups") : QStringLiteral("vehicles");
        // Exactly one of --all and the list option: both or neither is a usage error.
        if (args.isSet(QStringLiteral("all")) == args.isSet(listOption)) {
            err(products ? Tr::tr("Informe --all ou --groups F:G,...")
                         : Tr::tr("Informe --all ou --vehicles A,B,..."));
            return Usage;
        }
        // SkipEmptyParts gives an empty list for --all, which tick reads as every row.
        const QStringList keys = args.value(listOption).split(u',', Qt::SkipEmptyParts);
        frame::RowSet rows = products ? console::readProductGroups() : console::readVehicles();
        const auto keyOf = [&rows, products](int r) {
            return products ? whole(rows.value(r, QStringLiteral("CODIGO_FAMILIA"))) + u':' +
                                  whole(rows.value(r, QStringLiteral("CODIGO_GRUPO")))
                            : whole(rows.value(r, QStringLiteral("CODIGO")));
        };
        if (!tick(rows, keys, keyOf))
            return Usage;
        // Layout 4 vehicles go through the service rather than a file, so no file listing follows
        // and the exit code is sendVehicles'.
        if (!products && parametros.value(0, QStringLiteral("LAYOUT_EXPORTACAO_DADOS")).toInt() == 4)
            return sendVehicles(rows, target.company, messages, progress);
        const bool ran = products ? console::cargaProdutos(load, rows, messages, progress)
                                  : console::cargaVeiculos(load, rows, messages, progress);
        // Checked before the run's result, so a refused confirmation exits 3 rather than 1.
        if (messages.declined())
            return Declined;
        if (!ran)
            return Failed;
    }
    QStringList written;
    // Only names absent before the run are listed, as full paths, sorted.
    for (const QString &name : filesIn(folder))
        if (!before.contains(name))
            written << QDir(folder).filePath(name);
    written.sort();
    for (const QString &path : std::as_const(written))
        out(path);
    // Ok needs no reported error and at least one new file; a load that wrote nothing exits 1.
    return messages.errors() == 0 && !written.isEmpty() ? Ok : Failed;
}

} // namespace nuvra::cli
