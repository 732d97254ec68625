// nuvra-roteirizacao import: a planner's return becomes load manifests, as
// "Processar Retorno" does for a company of layout 2 (Visilog's routes of a
// period), 3 (PathFind) or 5 (Roadnet).
#include "cli/cliio.h"
#include "console/core/orderlists.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/rowset.h"
#include "planners/common/planner.h"
#include "planners/common/returnfile.h"
#include "planners/pathfind/importapathfind.h"
#include "planners/roadnet/importaroadnet.h"
#include "planners/visilog/retornovisilog.h"
#include "planners/visilog/rotasvisilog.h"
#include "frame/core/helpers.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

namespace nuvra::cli {

namespace {

QVariant field(const frame::RowSet &rows, const char *name)
{
    const int f = rows.fieldIndex(QString::fromLatin1(name));
    return f < 0 || rows.rowCount() == 0 ? QVariant() : rows.value(0, f);
}

planners::ImportOutcome processaPathFind(const planners::ImportRequest &request, const frame::RowSet &parametros,
                                         TerminalMessages &messages, TerminalProgress &progress)
{
    // The console's choice: the monitoring layout with PathFind's own trip monitoring.
    const bool monitoring = field(parametros, "UTILIZA_MONITORAMENTO_VIAGEM").toInt() == 1 &&
                            field(parametros, "LAYOUT_INTEGRACAO").toString() == u"P";
    return planners::processaRetornoPathFind(
        request, monitoring ? planners::PathFindLayout::Monitoring : planners::PathFindLayout::Plain, messages, progress);
}

// The return and its manifests, or the rejected orders; exit 0 only when imported.
int report(const planners::ImportOutcome &outcome)
{
    if (outcome.resultado > 0) {
        QStringList romaneios;
        for (double r : std::as_const(outcome.romaneios))
            romaneios << planners::numberText(r);
        out(QStringLiteral("Retorno: %1").arg(planners::numberText(outcome.resultado)));
        out(QStringLiteral("Romaneios: %1").arg(romaneios.isEmpty() ? QStringLiteral("nenhum") : romaneios.join(u", ")));
        return Ok;
    }
    if (outcome.resultado == 0) {
        out(QStringLiteral("Pedido\tPlaca\tMensagem"));
        QList<planners::InconsistencyRow> rows = outcome.inconsistencias;
        if (rows.isEmpty()) {
            // The Visilog import keeps its rows in the table, staged under key 1.
            db::Query q;
            q.setSql(QStringLiteral("select sequencial_pedido, placa, descricao_inconsistencia"
                                    "  from nuvra_ven.retorno_roteirizador_inconsis"
                                    " where id_inconsistencia in (select numero from nuvra.clausula_in where chave = 1)"
                                    " order by sequencial_pedido"));
            q.exec();
            for (int r = 0; r < q.rowCount(); ++r)
                out(q.text(r, 0) + u'\t' + q.text(r, 1) + u'\t' + q.text(r, 2));
        }
        for (const planners::InconsistencyRow &r : std::as_const(rows))
            out(planners::numberText(r.sequencialPedido) + u'\t' + r.placa + u'\t' + r.descricaoInconsistencia);
    }
    return Failed;
}

// Layout 2: the routes of the period from the Visilog service, then imported.
int runVisilogImport(const QCommandLineParser &args, int company, const frame::RowSet &parametros,
                     TerminalMessages &messages, TerminalProgress &progress)
{
    if (args.positionalArguments().size() != 1) {
        err(QStringLiteral("O Visilog não usa arquivo: import --company N [--from dd/mm/aaaa --to dd/mm/aaaa]."));
        return Usage;
    }
    QDate to = frame::DataServidor().date(), from = to.addDays(-30);
    for (const auto &[name, date] : {std::pair<const char *, QDate *>{"from", &from}, {"to", &to}}) {
        if (!args.isSet(QString::fromLatin1(name)))
            continue;
        *date = QDate::fromString(args.value(QString::fromLatin1(name)), QStringLiteral("dd/MM/yyyy"));
        if (!date->isValid()) {
            err(QStringLiteral("Data inválida em --%1 (dd/mm/aaaa).").arg(QLatin1String(name)));
            return Usage;
        }
    }
    if (!messages.confirm(QStringLiteral("Deseja Confirmar o Processo de Retorno?")))
        return Declined;
    const QString rotas = planners::consultaRotasVisilog(parametros, from, to);
    if (rotas == u"[]") {
        messages.warning(QStringLiteral("Não foi Encontrada rotas Ativas nesse Período!"));
        return Failed;
    }
    // The company and its row given, never the session's company.
    return report(planners::processaRetornoVisilog({rotas, company, field(parametros, "FRETE_PADRAO")}, messages,
                                                   progress));
}

} // namespace

int runImport(const QCommandLineParser &args, TerminalMessages &messages, TerminalProgress &progress)
{
    bool ok = false;
    const int company = args.value(QStringLiteral("company")).toInt(&ok);
    if (!ok) {
        err(QStringLiteral("Informe a empresa: --company N."));
        return Usage;
    }
    if (db::Query::scalar(*db::Connection::byAlias(QStringLiteral("Data_Base")),
                          QStringLiteral("select nuvra.permissao_empresa(:EMPRESA)"),
                          {{QStringLiteral("EMPRESA"), company}})
            .toInt() != 1) {
        err(QStringLiteral("A empresa %1 não está entre as empresas permitidas ao usuário.").arg(company));
        return Failed;
    }
    const frame::RowSet parametros = console::readParameters(company);
    if (parametros.rowCount() == 0) {
        err(QStringLiteral("A empresa %1 não tem parâmetros de roteirização.").arg(company));
        return Failed;
    }
    const planners::Layout layout = planners::layoutOf(parametros);
    if (layout == planners::Layout::Visilog)
        return runVisilogImport(args, company, parametros, messages, progress);
    if (layout != planners::Layout::PathFind && layout != planners::Layout::Roadnet) {
        err(QStringLiteral("A empresa %1 não recebe retorno (LAYOUT_EXPORTACAO_DADOS %2): o import serve "
                           "aos layouts 2 (Visilog), 3 (PathFind) e 5 (Roadnet).")
                .arg(company)
                .arg(field(parametros, "LAYOUT_EXPORTACAO_DADOS").toString()));
        return Failed;
    }
    const QStringList positional = args.positionalArguments();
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
    const QString caminho = positional[1];
    if (!messages.confirm(QStringLiteral("Deseja Confirmar o Processo de Retorno?")))
        return Declined;

    planners::ImportRequest request;
    request.caminho = caminho;
    request.codigoEmpresa = company;
    request.fretePadrao = field(parametros, "FRETE_PADRAO");
    const QVariant tipo = field(parametros, "ID_TIPO_DESPESA_PEDAGIO");
    request.idTipoDespesaPedagio = tipo.isNull() ? QVariant(0) : tipo;

    return report(layout == planners::Layout::Roadnet
                      ? planners::processaRetornoRoadnet(request, messages, progress)
                      : processaPathFind(request, parametros, messages, progress));
}

} // namespace nuvra::cli
