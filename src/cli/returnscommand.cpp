// The routed returns from a terminal: list them, undo one.
#include "cli/returnscommand.h"

#include "cli/cliio.h"
#include "cli/commandtarget.h"
#include "console/core/orderlists.h"
#include "console/core/routedreturns.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "frame/core/workstation.h"
#include "planners/planners.h"

#include <QCommandLineParser>

#include <cstdio>
#include <QCoreApplication>

namespace {
// Gives tr() under the "Cli" context to the file's messages.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};
} // namespace

namespace nuvra::cli {

namespace {

} // namespace

// Lists the company's returns for the target's period as tab-separated columns under a header
// line. A nonzero code from readTarget is returned as is.
int runReturns(const QCommandLineParser &args)
{
    CommandTarget target;
    if (const int refused = readTarget(args, target))
        return refused;
    const frame::RowSet rows = console::readReturns(target.company, target.from, target.to);
    out(Tr::tr("id\tdata\tsituação\tarquivo\tinconsistências"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        QString inconsistencias = rows.value(r, QStringLiteral("INCONSISTENCIAS")).toString();
        // Line breaks inside the inconsistencies become spaces, so each return stays on one output
        // line and the tab columns line up.
        inconsistencias.replace(u'\r', u' ').replace(u'\n', u' ');
        out(QStringList{rows.value(r, QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).toString(),
                        rows.value(r, QStringLiteral("DATA_IMPORTACAO")).toDateTime().toString(frame::displayConventions().dateTimeFormat),
                        rows.value(r, QStringLiteral("SITUACAODESC")).toString(),
                        rows.value(r, QStringLiteral("NOME_ARQUIVO")).toString(), inconsistencias}
                .join(u'\t'));
    }
    return Ok;
}

int runUndo(const QCommandLineParser &args, TerminalMessages &messages)
{
    const QStringList positional = args.positionalArguments();
    // A return's id is a whole number: "28.9", "1e300" or "nan" are no id.
    bool ok = false;
    const qint64 whole = positional.value(1).toLongLong(&ok);
    // The positionals must be exactly the command and the id, and the id must be above zero. For
    // example, "undo 0" or "undo 5 6" ends with Usage.
    if (positional.size() != 2 || !ok || whole <= 0) {
        err(Tr::tr("Informe o retorno: undo --company N ID (um número inteiro)."));
        return Usage;
    }
    // The id goes to the queries and to desfazRoteirizados as a double; qint64(id) prints it back
    // without a decimal point.
    const double id = double(whole);
    CommandTarget target;
    if (const int refused = readTarget(args, target))
        return refused;
    const int company = target.company;
    const QVariant owner = db::Query::scalar(
        *db::Connection::byAlias(QStringLiteral("Data_Base")),
        QStringLiteral("select codigo_empresa from nuvra_ven.retorno_roteirizador where id_retorno_roteirizador = :ID"),
        {{QStringLiteral("ID"), id}});
    // No row means the return does not exist. Both ownership checks run before the confirmation,
    // so the user is never asked about a return that cannot be undone.
    if (owner.isNull()) {
        err(Tr::tr("O retorno %1 não existe (já foi desfeito?).").arg(qint64(id)));
        return Failed;
    }
    if (owner.toInt() != company) {
        err(Tr::tr("O retorno %1 não é da empresa %2.").arg(qint64(id)).arg(company));
        return Failed;
    }
    if (!messages.confirm(Tr::tr("Deseja desfazer a rota importada pelo sistema?")))
        return Declined;
    // The planner chosen from the company's parameters may refuse undoing. Its text is shown as
    // information and the command fails without touching the return.
    if (const QString refusal = planners::plannerFor(console::readParameters(company)).undoRefusal();
        !refusal.isEmpty()) {
        messages.information(refusal);
        return Failed;
    }
    console::desfazRoteirizados(id); // a database error it raises ends the command with its text
    // The undo can end without raising and still leave the return in place. A row still present
    // afterwards means it was refused, with the reason written in the inconsistencies field.
    const bool still = !db::Query::scalar(*db::Connection::byAlias(QStringLiteral("Data_Base")),
                                          QStringLiteral("select 1 from nuvra_ven.retorno_roteirizador"
                                                         " where id_retorno_roteirizador = %1")
                                              .arg(qint64(id)))
                            .isNull();
    if (still) {
        messages.error(Tr::tr("A rota não pode ser desfeita, verifique o motivo no campo inconsistências."));
        return Failed;
    }
    messages.information(Tr::tr("Processo desfazer rota concluído."));
    return Ok;
}

} // namespace nuvra::cli
