#include "console/core/exportrun.h"

#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "frame/core/userio.h"
#include "planners/planners.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

namespace nuvra::console {

namespace {

// The first key of the run lock; the second is the company.
constexpr int exportRunLockClass = 710022;

const char *const nenhumSelecionado =
    "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.";

QString numbersArray(const QList<double> &numbers)
{
    QStringList parts;
    parts.reserve(numbers.size());
    for (double n : numbers)
        parts << QString::number(qint64(n));
    return u'{' + parts.join(u',') + u'}';
}

QString json(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

double orderOf(const frame::RowSet &rows, int row)
{
    return rows.value(row, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
}

// Ticked orders that a run of another workstation sent while this one waited.
QList<double> sentMeanwhile(const QList<double> &pedidos)
{
    db::Query q;
    q.setSql(QStringLiteral("select pi.sequencial_pedido from nuvra_ven.pedido_integracao pi"
                            " where pi.sequencial_pedido = any (cast(:PEDIDOS as numeric[]))"));
    q.bind(QStringLiteral("PEDIDOS"), numbersArray(pedidos));
    q.exec();
    QList<double> out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << q.value(r, 0).toDouble();
    return out;
}

} // namespace

CompanyRunLock::CompanyRunLock(int codigoEmpresa, frame::Progress &progress) : m_company(codigoEmpresa)
{
    db::Query q;
    q.setSql(QStringLiteral("select pg_try_advisory_lock(:CLASSE, :EMPRESA)"));
    q.bind(QStringLiteral("CLASSE"), exportRunLockClass);
    q.bind(QStringLiteral("EMPRESA"), codigoEmpresa);
    q.exec();
    if (q.value(0, 0).toBool())
        return;
    progress.setLabel(QStringLiteral("Outro usuário está gerando os pedidos desta empresa. Aguardando o término..."));
    progress.paint();
    db::Connection &conn = *db::Connection::byAlias(QStringLiteral("Data_Base"));
    const auto previous = conn.waitHook();
    conn.setWaitHook([&progress] { progress.paint(); });
    const auto restore = qScopeGuard([&] { conn.setWaitHook(previous); });
    q.setSql(QStringLiteral("select pg_advisory_lock(:CLASSE, :EMPRESA)"));
    q.bind(QStringLiteral("CLASSE"), exportRunLockClass);
    q.bind(QStringLiteral("EMPRESA"), codigoEmpresa);
    q.exec();
    progress.setLabel(QStringLiteral("..."));
}

CompanyRunLock::~CompanyRunLock()
{
    try {
        db::Query q;
        q.setSql(QStringLiteral("select pg_advisory_unlock(:CLASSE, :EMPRESA)"));
        q.bind(QStringLiteral("CLASSE"), exportRunLockClass);
        q.bind(QStringLiteral("EMPRESA"), m_company);
        q.exec();
    } catch (...) {
        // A lost session released it already.
    }
}

int preparaPedidosSelecionados(const QList<double> &pedidos)
{
    frame::LimpaClausulaIn(1);
    frame::InsereClausulaIn(1, pedidos);
    return int(pedidos.size());
}

void gravaPedidoIntegracao(const QList<planners::SentOrder> &pedidos, const QString &nomeArquivo)
{
    if (pedidos.isEmpty())
        return;
    QJsonArray rows;
    for (const planners::SentOrder &p : pedidos)
        rows.append(QJsonObject{{QStringLiteral("sequencial_pedido"), p.sequencialPedido},
                                {QStringLiteral("situacao_pedido"), p.situacaoPedido},
                                {QStringLiteral("situacao_integracao"), p.situacaoIntegracao}});
    // A sequence value for every record, also those that only update.
    db::Query q;
    q.setSql(QStringLiteral(
        "with v as materialized (\n"
        "  select nextval('nuvra_ven.sq_pedido_integracao') as id, x.sequencial_pedido, x.situacao_pedido,\n"
        "         x.situacao_integracao\n"
        "    from jsonb_to_recordset(cast(:PEDIDOS as jsonb))\n"
        "         as x(sequencial_pedido numeric, situacao_pedido text, situacao_integracao text)\n"
        "),\n"
        "upd as (\n"
        "  update nuvra_ven.pedido_integracao pi\n"
        "     set situacao_pedido = v.situacao_pedido, situacao_integracao = v.situacao_integracao,\n"
        "         nome_arquivo = :NOME_ARQUIVO\n"
        "    from v where pi.sequencial_pedido = v.sequencial_pedido\n"
        "  returning pi.sequencial_pedido\n"
        ")\n"
        "insert into nuvra_ven.pedido_integracao\n"
        "       (id_pedido_integracao, sequencial_pedido, situacao_pedido, situacao_integracao, nome_arquivo)\n"
        "select v.id, v.sequencial_pedido, v.situacao_pedido, v.situacao_integracao, :NOME_ARQUIVO\n"
        "  from v where not exists (select 1 from upd where upd.sequencial_pedido = v.sequencial_pedido)"));
    q.bind(QStringLiteral("PEDIDOS"), json(rows));
    q.bind(QStringLiteral("NOME_ARQUIVO"), nomeArquivo);
    q.exec();
}

void gravaClienteIntegracao(const QList<planners::SentClient> &clientes, const QString &nomeArquivo)
{
    if (clientes.isEmpty())
        return;
    QJsonArray rows;
    for (const planners::SentClient &c : clientes)
        rows.append(QJsonObject{{QStringLiteral("codigo_cliente"), c.codigoCliente},
                                {QStringLiteral("situacao_integracao"), c.situacaoIntegracao}});
    db::Query q;
    q.setSql(QStringLiteral(
        "with v as materialized (\n"
        "  select nextval('nuvra_ven.sq_cliente_integracao') as id, cast(x.codigo_cliente as numeric) as codigo_cliente,\n"
        "         x.situacao_integracao\n"
        "    from jsonb_to_recordset(cast(:CLIENTES as jsonb)) as x(codigo_cliente text, situacao_integracao text)\n"
        "),\n"
        "upd as (\n"
        "  update nuvra_ven.cliente_integracao ci\n"
        "     set situacao_integracao = v.situacao_integracao, nome_arquivo = :NOME_ARQUIVO\n"
        "    from v where ci.codigo_cliente = v.codigo_cliente\n"
        "  returning ci.codigo_cliente\n"
        ")\n"
        "insert into nuvra_ven.cliente_integracao (id_cliente_integracao, codigo_cliente, situacao_integracao, nome_arquivo)\n"
        "select v.id, v.codigo_cliente, v.situacao_integracao, :NOME_ARQUIVO\n"
        "  from v where not exists (select 1 from upd where upd.codigo_cliente = v.codigo_cliente)"));
    q.bind(QStringLiteral("CLIENTES"), json(rows));
    q.bind(QStringLiteral("NOME_ARQUIVO"), nomeArquivo);
    q.exec();
}

ExportResult gerarRemessa(const ExportRequest &request, frame::Messages &messages, frame::Progress &progress,
                          bool *outputWritten)
{
    ExportResult result;
    const QString question =
        request.reenvio
            ? QStringLiteral("Confima a geração dos Arquivos de Remessa para os pedidos selecionados?")
            : QStringLiteral("Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?");
    if (!messages.confirm(question))
        return result;

    const planners::Planner &planner = planners::plannerFor(request.parametros);
    if (planner.readsStagedOrders() && planners::exportFolder(request.parametros).trimmed().isEmpty()) {
        messages.error(planners::folderNotSetMessage());
        progress.hide();
        throw frame::SilentAbort();
    }

    // From the staging of the orders to the end of their recording, one
    // run per company at a time.
    CompanyRunLock lock(request.codigoEmpresa, progress);

    QList<int> ticked = request.ticked;
    if (!request.reenvio && !ticked.isEmpty()) {
        QList<double> pedidos;
        for (int row : std::as_const(ticked))
            pedidos << orderOf(request.rows, row);
        const QList<double> gone = sentMeanwhile(pedidos);
        if (!gone.isEmpty()) {
            QStringList names;
            for (double n : gone)
                names << QString::number(qint64(n));
            ticked.removeIf([&](int row) { return gone.contains(orderOf(request.rows, row)); });
            result.deixadosDeFora = names;
            messages.information(QStringLiteral("Os pedidos %1 foram enviados por outro usuário enquanto esta "
                                                "geração aguardava e ficaram de fora.")
                                     .arg(names.join(QStringLiteral(", "))));
        }
    }

    planners::TransferLists lists;
    QList<double> pedidos;
    for (int row : std::as_const(ticked)) {
        planner.addRecords(lists, request.rows, row, request.reenvio);
        pedidos << orderOf(request.rows, row);
    }
    if (planner.readsStagedOrders()) {
        // The files carry exactly the orders the run records.
        if (preparaPedidosSelecionados(pedidos) == 0) {
            messages.error(QString::fromUtf8(nenhumSelecionado));
            progress.hide();
            throw frame::SilentAbort();
        }
    } else if (pedidos.isEmpty()) {
        return result;
    }

    const planners::WriterContext context =
        planners::writerContext(request.parametros, request.serverTime, progress, messages);
    result.output = planner.writeExport({context, request.codigoEmpresa, request.reenvio, lists});
    result.ran = true;
    if (outputWritten)
        *outputWritten = true;

    // Only what was written is recorded, and all of it or nothing.
    const QList<planners::SentClient> clientes =
        result.output.clientes.isEmpty() ? QList<planners::SentClient>() : planners::sentClients(lists);
    const QList<planners::SentOrder> enviados =
        result.output.pedidos.isEmpty() ? QList<planners::SentOrder>() : planners::sentOrders(lists);
    try {
        db::Transaction transaction(*db::Connection::byAlias(QStringLiteral("Data_Base")));
        gravaClienteIntegracao(clientes, result.output.clientes);
        gravaPedidoIntegracao(enviados, result.output.pedidos);
        transaction.commit();
    } catch (const db::Error &e) {
        progress.hide();
        messages.error(QStringLiteral("Os arquivos foram gerados, mas não foi possível registrar o envio: nenhum "
                                      "pedido desta geração foi marcado como enviado.\rOcorreu o seguinte erro: ") +
                       e.message());
        throw frame::SilentAbort();
    }
    result.clientesGravados = int(clientes.size());
    result.pedidosGravados = int(enviados.size());
    if (!enviados.isEmpty() && !planner.successMessage().isEmpty()) {
        progress.hide();
        messages.information(planner.successMessage());
    }
    return result;
}

} // namespace nuvra::console
