// The routed returns from a terminal: list them, undo one.
#include "cli/returnscommand.h"

#include "cli/cliio.h"
#include "console/core/orderlists.h"
#include "console/core/routedreturns.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "planners/planners.h"

#include <QCommandLineParser>

#include <cstdio>

namespace nuvra::cli {

namespace {

// The company and period of the command, the console's defaults otherwise.
bool companyAndPeriod(const QCommandLineParser &args, int &company, QDate &from, QDate &to)
{
    bool ok = false;
    company = args.value(QStringLiteral("company")).toInt(&ok);
    if (!ok) {
        err(QStringLiteral("Informe a empresa: --company N."));
        return false;
    }
    to = frame::DataServidor().date();
    from = to.addDays(-30);
    for (const auto &[name, date] : {std::pair<const char *, QDate *>{"from", &from}, {"to", &to}}) {
        if (!args.isSet(QString::fromLatin1(name)))
            continue;
        *date = QDate::fromString(args.value(QString::fromLatin1(name)), QStringLiteral("dd/MM/yyyy"));
        if (!date->isValid()) {
            err(QStringLiteral("Data inválida em --%1 (dd/mm/aaaa).").arg(QLatin1String(name)));
            return false;
        }
    }
    if (to < from) {
        err(QStringLiteral("A data final não pode ser anterior à data inicial."));
        return false;
    }
    return true;
}

bool permitted(int company)
{
    if (db::Query::scalar(*db::Connection::byAlias(QStringLiteral("Data_Base")),
                          QStringLiteral("select nuvra.permissao_empresa(%1)").arg(company))
            .toInt() == 1)
        return true;
    err(QStringLiteral("A empresa %1 não está entre as empresas permitidas ao usuário.").arg(company));
    return false;
}

} // namespace

int runReturns(const QCommandLineParser &args)
{
    int company = 0;
    QDate from, to;
    if (!companyAndPeriod(args, company, from, to))
        return Usage;
    if (!permitted(company))
        return Failed;
    const frame::RowSet rows = console::readReturns(company, from, to);
    out(QStringLiteral("id\tdata\tsituação\tarquivo\tinconsistências"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        QString inconsistencias = rows.value(r, QStringLiteral("INCONSISTENCIAS")).toString();
        inconsistencias.replace(u'\r', u' ').replace(u'\n', u' ');
        out(QStringList{rows.value(r, QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).toString(),
                        rows.value(r, QStringLiteral("DATA_IMPORTACAO")).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                        rows.value(r, QStringLiteral("SITUACAODESC")).toString(),
                        rows.value(r, QStringLiteral("NOME_ARQUIVO")).toString(), inconsistencias}
                .join(u'\t'));
    }
    return Ok;
}

int runUndo(const QCommandLineParser &args, TerminalMessages &messages)
{
    const QStringList positional = args.positionalArguments();
    bool ok = false;
    const double id = positional.value(1).toDouble(&ok);
    if (positional.size() != 2 || !ok) {
        err(QStringLiteral("Informe o retorno: undo --company N ID."));
        return Usage;
    }
    int company = 0;
    QDate from, to;
    if (!companyAndPeriod(args, company, from, to))
        return Usage;
    if (!permitted(company))
        return Failed;
    const QVariant owner = db::Query::scalar(
        *db::Connection::byAlias(QStringLiteral("Data_Base")),
        QStringLiteral("select codigo_empresa from nuvra_ven.retorno_roteirizador where id_retorno_roteirizador = %1")
            .arg(qint64(id)));
    if (owner.isNull() || owner.toInt() != company) {
        err(QStringLiteral("O retorno %1 não é da empresa %2.").arg(qint64(id)).arg(company));
        return Failed;
    }
    if (!messages.confirm(QStringLiteral("Deseja desfazer a rota importada pelo sistema?")))
        return Declined;
    if (const QString refusal = planners::plannerFor(console::readParameters(company)).undoRefusal();
        !refusal.isEmpty()) {
        messages.information(refusal);
        return Failed;
    }
    console::desfazRoteirizados(id); // a database error it raises ends the command with its text
    const bool still = !db::Query::scalar(*db::Connection::byAlias(QStringLiteral("Data_Base")),
                                          QStringLiteral("select 1 from nuvra_ven.retorno_roteirizador"
                                                         " where id_retorno_roteirizador = %1")
                                              .arg(qint64(id)))
                            .isNull();
    if (still) {
        messages.error(QStringLiteral("A rota não pode ser desfeita, verifique o motivo no campo inconsistências."));
        return Failed;
    }
    messages.information(QStringLiteral("Processo desfazer rota concluído."));
    return Ok;
}

} // namespace nuvra::cli
