/*
 * Reads --company and, for commands with a period, --from and --to from the parsed command line
 * into a CommandTarget, then checks the company with the database's permission function. It
 * returns 0, or an exit code after printing the reason, so callers can return that code as it is.
 */
#include "cli/commandtarget.h"

#include "cli/cliio.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/helpers.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};
} // namespace

namespace nuvra::cli {

int readTarget(const QCommandLineParser &args, CommandTarget &target, bool withPeriod)
{
    bool ok = false;
    // toInt fails on empty or non-numeric text; zero and negatives are refused as well.
    target.company = args.value(QStringLiteral("company")).toInt(&ok);
    if (!ok || target.company <= 0) {
        err(Tr::tr("Informe a empresa: --company N."));
        return Usage;
    }
    const bool givenPeriod = args.isSet(QStringLiteral("from")) || args.isSet(QStringLiteral("to"));
    if (!withPeriod && givenPeriod) {
        err(Tr::tr("--from e --to não se aplicam a este comando."));
        return Usage;
    }
    if (withPeriod) {
        // Defaults come from the server's date: to is the server's today and from 30 days earlier,
        // each replaced only when its own option is given.
        target.to = frame::DataServidor().date();
        target.from = target.to.addDays(-30);
        for (const auto &[name, date] :
             {std::pair<const char *, QDate *>{"from", &target.from}, {"to", &target.to}}) {
            if (!args.isSet(QString::fromLatin1(name)))
                continue;
            *date = QDate::fromString(args.value(QString::fromLatin1(name)), QStringLiteral("dd/MM/yyyy"));
            if (!date->isValid()) {
                err(Tr::tr("Data inválida em --%1 (dd/mm/aaaa).").arg(QLatin1String(name)));
                return Usage;
            }
        }
        // Equal dates are allowed; only a reversed range is refused.
        if (target.to < target.from) {
            err(Tr::tr("A data final não pode ser anterior à data inicial."));
            return Usage;
        }
    }
    // Any result other than 1, null included, counts as not permitted, and gives Failed rather
    // than Usage.
    if (db::Query::scalar(*db::Connection::byAlias(QStringLiteral("Data_Base")),
                          QStringLiteral("select nuvra.permissao_empresa(:EMPRESA)"),
                          {{QStringLiteral("EMPRESA"), target.company}})
            .toInt() != 1) {
        err(Tr::tr("A empresa %1 não está entre as empresas permitidas ao usuário.").arg(target.company));
        return Failed;
    }
    return 0;
}

} // namespace nuvra::cli
