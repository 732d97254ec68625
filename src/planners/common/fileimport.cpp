/*
 * Imports a route planner's return into the database as one transaction. placeRoutes parses the
 * return, opens a RunTransaction on the shared connection, takes the company's import lock,
 * refuses a repeated file, then drives a PlacementRun through its steps in a fixed order: record
 * the return, number the routes, write the ROMANEIO rows, accept stops, link orders, prune, update
 * coordinates, record inconsistencies, and conclude by committing or rolling back. PlacementPolicy
 * switches decide what each step does; orderFacts and vehicleCodes batch their lookups into one
 * statement each by passing JSON arrays. runFileImport reads the file, clears the IN-clause keys
 * and fills a policy before calling placeRoutes.
 */
#include "planners/common/fileimport.h"

#include "planners/common/returnfile.h"

#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "frame/core/companylock.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/userio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

#include <libpq-fe.h>
#include <QCoreApplication>

namespace {
// Gives tr() under the context PlannersFileImport, for the messages of this file.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersFileImport)
};
} // namespace

namespace nuvra::planners {

namespace {

// The first key of a company's import lock; the second is the company.

db::Connection &shared()
{
    // Every statement here runs on this one connection, so they all share the transaction that
    // placeRoutes opens on it.
    return *db::Connection::byAlias(QStringLiteral("Data_Base"));
}

// Compact JSON text, bound as a string and cast to JSONB inside each statement.
QString json(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A row list for JSONB_TO_RECORDSET written out row by row: the same text as
// json() of the whole array, but a return of tens of thousands of stops holds
// its rows once, as text, and never also as a tree of objects.
class JsonRows {
public:
    // The first row opens the bracket and every later one is preceded by a comma: two rows give
    // "[{...},{...}", closed only by text().
    void append(const QJsonObject &row)
    {
        m_text += m_text.isEmpty() ? '[' : ',';
        m_text += QJsonDocument(row).toJson(QJsonDocument::Compact);
    }
    // With no rows, "[]", so JSONB_TO_RECORDSET gets an empty array; text() leaves m_text
    // unchanged and may be called again.
    QString text() const { return QString::fromUtf8(m_text.isEmpty() ? QByteArray("[]") : m_text + ']'); }

private:
    QByteArray m_text;
};

} // namespace

// placeRoutes calls this right after opening its RunTransaction, so the lock covers every step of
// the run.
void lockCompanyImports(int codigoEmpresa, frame::Progress &progress)
{
    // Held to the end of the transaction.
    const frame::CompanyLock lock(frame::CompanyRun::Import, codigoEmpresa, progress);
}

namespace {

// Null or empty becomes "0"; any other value its text, so 12.5 gives "12.5".
QString frete(const QVariant &fretePadrao)
{
    const QString text = fretePadrao.isNull() ? QString() : fretePadrao.toString();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

} // namespace

// Inside a caller's transaction only the savepoint nuvra_importacao can be undone, leaving the
// caller's work alone; otherwise the run owns a transaction of its own.
RunTransaction::RunTransaction(db::Connection &connection) : m_connection(connection)
{
    m_savepoint = connection.inTransaction();
    if (m_savepoint)
        connection.execute(QStringLiteral("SAVEPOINT nuvra_importacao"));
    else
        connection.startTransaction();
}

// Reached without commit or rollback when an exception leaves placeRoutes; a destructor must not
// throw, so any failure of the rollback is dropped.
RunTransaction::~RunTransaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
            // A lost session has rolled back by itself.
        }
    }
}

void RunTransaction::commit()
{
    // m_done is set before the statement, so a failing commit is not followed by a rollback from
    // the destructor.
    m_done = true;
    if (m_savepoint)
        m_connection.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_importacao"));
    else
        m_connection.commit();
}

void RunTransaction::rollback()
{
    // Set first for the same reason as in commit().
    m_done = true;
    if (m_savepoint) {
        // ROLLBACK TO keeps the savepoint defined, so the RELEASE that follows is needed to remove
        // it.
        m_connection.execute(QStringLiteral("ROLLBACK TO SAVEPOINT nuvra_importacao"));
        m_connection.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_importacao"));
    } else {
        m_connection.rollback();
    }
}

// Runs statement under the savepoint nuvra_etapa and gives its error text, or nullopt on success;
// a cancellation is rethrown untouched.
std::optional<QString> tryStatement(db::Connection &connection, const std::function<void()> &statement)
{
    connection.execute(QStringLiteral("SAVEPOINT nuvra_etapa"));
    try {
        statement();
    } catch (const db::Cancelled &) {
        throw;
    } catch (const db::Error &e) {
        // Only the statement's own failure becomes a text; a session that is
        // gone ends the run.
        if (!connection.isOpen() || PQstatus(connection.handle()) != CONNECTION_OK)
            throw;
        // Undoing to the savepoint discards only the statement's effects and leaves the
        // transaction usable for the next statements.
        connection.execute(QStringLiteral("ROLLBACK TO SAVEPOINT nuvra_etapa"));
        connection.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_etapa"));
        return e.message();
    }
    connection.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_etapa"));
    return std::nullopt;
}

// One statement for all orders: DISTINCT drops repeated numbers and the LEFT JOINs keep a row for
// an order that is missing or of another company, with DA_EMPRESA false. An empty list returns an
// empty hash without a query.
QHash<double, OrderFacts> orderFacts(const QList<double> &pedidos, int codigoEmpresa)
{
    QHash<double, OrderFacts> out;
    if (pedidos.isEmpty())
        return out;
    QJsonArray values;
    for (double p : pedidos)
        values.append(p);
    // The three checks' statements at once: the order of the company, the
    // existing manifest it is on, its status.
    db::Query q(shared(), QStringLiteral(
                              "SELECT CAST(X.V AS NUMERIC) AS PEDIDO,\n"
                              "       P.SEQUENCIAL_PEDIDO IS NOT NULL AS DA_EMPRESA,\n"
                              "       R.SEQUENCIAL_ROMANEIO AS ROMANEIO,\n"
                              "       COALESCE(P.SITUACAO IN ('C','R'), FALSE) AS CANCELADO,\n"
                              "       P.SEQUENCIAL_LOCAL_ENTREGA AS LOCAL_ENTREGA\n"
                              "  FROM (SELECT DISTINCT V FROM JSONB_ARRAY_ELEMENTS_TEXT(CAST(:PEDIDOS AS JSONB)) AS J(V)) X\n"
                              "  LEFT JOIN NUVRA_VEN.PEDIDO P\n"
                              "         ON P.SEQUENCIAL_PEDIDO = CAST(X.V AS NUMERIC)\n"
                              "        AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                              "  LEFT JOIN NUVRA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"));
    q.bind(QStringLiteral("PEDIDOS"), json(values)).bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa).exec();
    const int cPedido = q.requireColumn(QStringLiteral("PEDIDO")), cEmpresa = q.requireColumn(QStringLiteral("DA_EMPRESA")),
              cRomaneio = q.requireColumn(QStringLiteral("ROMANEIO")),
              cCancelado = q.requireColumn(QStringLiteral("CANCELADO")),
              cLocal = q.requireColumn(QStringLiteral("LOCAL_ENTREGA"));
    for (int r = 0; r < q.rowCount(); ++r) {
        OrderFacts f;
        f.daEmpresa = q.value(r, cEmpresa).toBool();
        // Set only when the order's SEQUENCIAL_ROMANEIO matches a ROMANEIO row; otherwise the
        // optional stays empty.
        if (!q.isNull(r, cRomaneio))
            f.romaneio = q.value(r, cRomaneio).toDouble();
        // COALESCE makes this false for an order that was not found.
        f.cancelado = q.value(r, cCancelado).toBool();
        // A null LOCAL_ENTREGA reads as 0, which atualizaCoordenadas takes as "use the client".
        f.localEntrega = q.value(r, cLocal).toDouble();
        out.insert(q.value(r, cPedido).toDouble(), f);
    }
    return out;
}

// Plates are compared with '-' and spaces removed and ends trimmed on both sides, so "ABC-1234"
// matches a stored "ABC 1234"; only active equipment counts, and the lowest code wins when several
// match.
QHash<QString, int> vehicleCodes(const QStringList &placas)
{
    QHash<QString, int> out;
    if (placas.isEmpty())
        return out;
    QJsonArray values;
    for (const QString &p : placas)
        values.append(p);
    // codigoVeiculo's statement per plate; the plate index serves each.
    db::Query q(shared(), QStringLiteral(
                              "SELECT X.PLACA,\n"
                              "       (SELECT E.CODIGO_EQUIPAMENTO\n"
                              "          FROM NUVRA_FRO.EQUIPAMENTO E\n"
                              "         WHERE REPLACE(REPLACE(TRIM(E.NUMERO_PLACA), '-', ''), ' ', '') =\n"
                              "               REPLACE(REPLACE(TRIM(X.PLACA), '-', ''), ' ', '')\n"
                              "           AND E.ATIVO_INATIVO = 'A'\n"
                              "         ORDER BY E.CODIGO_EQUIPAMENTO\n"
                              "         LIMIT 1) AS CODIGO\n"
                              "  FROM JSONB_ARRAY_ELEMENTS_TEXT(CAST(:PLACAS AS JSONB)) AS X(PLACA)"));
    q.bind(QStringLiteral("PLACAS"), json(values)).exec();
    for (int r = 0; r < q.rowCount(); ++r)
        out.insert(q.text(r, 0), q.value(r, 1).toInt());
    return out;
}

namespace {

// A scheduled retry of a file already imported would place its routes again
// (or, with no stop, add one more empty return).
void recusaArquivoRepetido(const QByteArray &arquivo, int codigoEmpresa)
{
    // Compares the whole file content with the ARQUIVO column of the same company; conclui stores
    // that column only for runs without rejections, so only those are refused. The MIN gives the
    // earliest matching return.
    const QVariant id = db::Query::scalar(
        shared(),
        QStringLiteral("SELECT MIN(ID_RETORNO_ROTEIRIZADOR) FROM NUVRA_VEN.RETORNO_ROTEIRIZADOR\n"
                       " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ARQUIVO = :ARQUIVO"),
        {{QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa}, {QStringLiteral("ARQUIVO"), arquivo}});
    if (!id.isNull())
        throw ReturnFileError(
            Tr::tr("Este arquivo já foi processado no retorno %1.").arg(numberText(id.toDouble())));
}

// A stop placed by the run, with its route's ROMANEIO number and the order's LOCAL_ENTREGA, 0 when
// none; stop points into the ParsedReturn that placeRoutes keeps alive for the whole run.
struct Accepted {
    const ReturnStop *stop;
    double romaneio;
    double localEntrega;
};

// One run's steps over its routes, in the order they are taken.
class PlacementRun {
public:
    // The time and user are read once here and reused by every statement of the run.
    PlacementRun(const PlacementPolicy &policy, const ImportRequest &request, const ParsedReturn &parsed,
                 ImportOutcome &outcome)
        : m_policy(policy), m_parsed(parsed), m_outcome(outcome),
          m_run{request, {}, 0, frame::DataServidor(), frame::UsuarioAtual()}
    {
    }

    void gravaRetorno();
    void preparaRotas();
    void gravaRomaneios();
    // An optional hook of the policy; placeRoutes calls it after the ROMANEIO rows are written and
    // before any stop is accepted.
    void etapaPlanejador()
    {
        if (m_policy.etapaPlanejador)
            m_policy.etapaPlanejador(m_run);
    }
    void aceitaPedidos();
    void vinculaPedidos(frame::Progress &progress);
    void apagaRomaneiosVazios();
    void marcaUltimoRomaneio();
    void atualizaCoordenadas();
    void registraInconsistencias();
    // Commits or rolls back as the policy says; the result.
    double conclui(RunTransaction &transaction);

private:
    QJsonObject romaneioJson(const RunRoute &rr) const;
    // True when no route has vehicle or toll rows; stop rows are not looked at. conclui uses it to
    // tell a run whose only rejections are repeats.
    bool semOutrasLinhas() const
    {
        return std::all_of(m_run.routes.cbegin(), m_run.routes.cend(), [](const RunRoute &rr) {
            return rr.linhasVeiculo.isEmpty() && rr.linhasPedagio.isEmpty();
        });
    }

    const PlacementPolicy &m_policy;
    const ParsedReturn &m_parsed;
    ImportOutcome &m_outcome;
    RunContext m_run;
    // 0 until gravaRetorno; every later insert binds it.
    double m_idRetorno = 0;
    std::vector<Accepted> m_aceitas;
    int m_jaColocados = 0; // rejected as placed by an earlier return
    QList<double> m_mantidos; // manifests with orders, in route order
    // Inconsistency rows as the INSERT returned them, sorted; filled only when the policy is not
    // tudoOuNada.
    QList<InconsistencyRow> m_gravadas;
};

void PlacementRun::gravaRetorno()
{
    // The id is taken from the sequence before the insert, so the later statements of the run can
    // bind it.
    m_idRetorno = frame::ProximoSequencial(QStringLiteral("NUVRA_VEN.SQ_RETORNO_ROTEIRIZADOR"));
    db::Query q(shared(), QStringLiteral(
                              "INSERT INTO NUVRA_VEN.RETORNO_ROTEIRIZADOR\n"
                              "  (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO)\n"
                              "VALUES (:ID_RETORNO_ROTEIRIZADOR, :CODIGO_EMPRESA, :DATA_IMPORTACAO, :NOME_ARQUIVO, 'F')"));
    q.bind(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), m_idRetorno)
        .bind(QStringLiteral("CODIGO_EMPRESA"), m_run.request.codigoEmpresa)
        .bind(QStringLiteral("DATA_IMPORTACAO"), m_run.agora)
        .bind(QStringLiteral("NOME_ARQUIVO"), m_policy.nomeArquivo)
        .exec();
}

// A manifest number for every route, in route order; the vehicles of the
// plates in one statement.
void PlacementRun::preparaRotas()
{
    // A route counts as plateless only when the policy has a semPlaca message; with none, an empty
    // plate is looked up like any other.
    const auto semPlaca = [&](const ReturnRoute &route) {
        return !m_policy.semPlaca.isEmpty() && route.placa.isEmpty();
    };
    QStringList placas;
    QSet<QString> placasVistas;
    for (const ReturnRoute &route : m_parsed.routes) {
        // Each plate once, in the order first seen, for the single vehicleCodes lookup.
        if (!semPlaca(route) && !placasVistas.contains(route.placa)) {
            placasVistas.insert(route.placa);
            placas << route.placa;
        }
    }
    // One number per route, plateless ones included, paired by position through next; their
    // pending rows still carry a number.
    const QList<double> numeros =
        proximosSequenciais(QStringLiteral("NUVRA_VEN.SQ_ROMANEIO"), int(m_parsed.routes.size()));
    const QHash<QString, int> veiculos = vehicleCodes(placas);
    m_run.routes.reserve(m_parsed.routes.size());
    qsizetype next = 0;
    for (const ReturnRoute &route : m_parsed.routes) {
        RunRoute rr;
        rr.route = &route;
        rr.romaneio = numeros[next++];
        // A plateless route gets no ROMANEIO row and no accepted stops, one vehicle row with the
        // route's code in the message, and one rejection.
        if (semPlaca(route)) {
            rr.semRomaneio = true;
            rr.linhasVeiculo << PendingRow{route.placa, rr.romaneio, 0, m_policy.semPlaca.arg(route.codigo)};
            ++m_run.rejeitadas;
        } else {
            // An unknown plate gives 0; the route still gets its ROMANEIO row, and the vehicle row
            // alone does not count as a rejection.
            rr.veiculo = veiculos.value(route.placa);
            if (rr.veiculo == 0)
                rr.linhasVeiculo << PendingRow{route.placa, rr.romaneio, 0, textos::veiculoNaoCadastrado};
            // With apagaRomaneioVazio the outcome's list is filled only in conclui, from the
            // manifests that kept orders.
            if (!m_policy.apagaRomaneioVazio)
                m_outcome.romaneios << rr.romaneio;
        }
        m_run.routes << rr;
    }
}

// Two shapes matching the two recordsets of gravaRomaneios: the Terceiro one sends veiculo even
// when 0, the other sends null for 0 so CODIGO_VEICULO stays null, and a missing polyline becomes
// null.
QJsonObject PlacementRun::romaneioJson(const RunRoute &rr) const
{
    if (m_policy.romaneio == PlacementPolicy::Romaneio::Terceiro)
        return {{QStringLiteral("romaneio"), rr.romaneio},
                {QStringLiteral("veiculo"), rr.veiculo},
                {QStringLiteral("placa"), rr.route->placa}};
    return {{QStringLiteral("romaneio"), rr.romaneio},
            {QStringLiteral("km"), rr.route->kmFinal},
            {QStringLiteral("veiculo"), rr.veiculo > 0 ? QJsonValue(rr.veiculo) : QJsonValue()},
            {QStringLiteral("pedagio"), rr.route->valorPedagio},
            {QStringLiteral("polyline"), rr.route->polyline ? QJsonValue(*rr.route->polyline) : QJsonValue()}};
}

void PlacementRun::gravaRomaneios()
{
    QJsonArray romaneios;
    for (const RunRoute &rr : std::as_const(m_run.routes))
        if (!rr.semRomaneio)
            romaneios.append(romaneioJson(rr));
    // With no route holding a ROMANEIO nothing is inserted, and the reordena step below is skipped
    // too.
    if (romaneios.isEmpty())
        return;
    const QVariant &padrao = m_run.request.fretePadrao;
    // Without fretePadraoComoEsta, null or empty becomes "0"; with it, null stays null and
    // anything else passes as its text, so an empty string stays empty.
    const QVariant fretePadrao = !m_policy.fretePadraoComoEsta ? QVariant(frete(padrao))
                                 : padrao.isNull()              ? QVariant()
                                                                : QVariant(padrao.toString());
    // colunas and comuns are shared prefixes of the column list; each branch must give its values
    // in exactly the same order, and the bound FRETE_PADRAO lands in CODIGO_MODALIDADE_FRETE in
    // both.
    const QString colunas = QStringLiteral(
        "INSERT INTO NUVRA_VEN.ROMANEIO\n"
        "  (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, EXPORTACAO, TIPO_TRANSPORTE,\n"
        "   EXPEDIDO, LIBERADO, VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO,\n");
    const QString comuns = QStringLiteral("   IMPRESSO_FATURAMENTO, IMPRESSO_ESTOQUE, NAO_POSSUI_BO, NAO_POSSUI_CHEQUE,\n"
                                          "   PAGAR_DESCARGA, PAGAR_ENTREGA, DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM,\n");
    db::Query q(shared());
    if (m_policy.romaneio == PlacementPolicy::Romaneio::Terceiro) {
        // The carrier whose entity shares the taxpayer number of the
        // vehicle's owner; the first of several.
        q.setSql(colunas +
                 QStringLiteral("   CODIGO_MODALIDADE_FRETE, KM_INICIAL, KM_FINAL, VALE, SOBRA, EM_EXPEDICAO,\n") +
                 comuns +
                 QStringLiteral("   USUARIO_VISTO, CODIGO_VEICULO, SEQUENCIAL_TRANSPORTADORA, PLACA_VEICULO)\n"
                                "SELECT X.ROMANEIO, :CODIGO_EMPRESA, LOCALTIMESTAMP(0), LOCALTIMESTAMP(0), 0, 'TE',\n"
                                "       0, 1, 0, 'L', 0,\n"
                                "       :FRETE_PADRAO, 0, 0, 0, 0, 0,\n"
                                "       0, 0, 0, 0,\n"
                                "       0, 0, 0, 0,\n"
                                "       :USUARIO, X.VEICULO,\n"
                                "       (SELECT T.SEQUENCIAL_TRANSPORTADORA\n"
                                "          FROM NUVRA_FRO.EQUIPAMENTO Q\n"
                                "          JOIN NUVRA_FRO.PROPRIETARIO O ON O.CODIGO_PROPRIETARIO = Q.CODIGO_PROPRIETARIO\n"
                                "          JOIN NUVRA_VEN.ENTIDADE E ON E.CPF_CNPJ = O.CNPJ_CPF\n"
                                "          JOIN NUVRA_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = E.ID_ENTIDADE\n"
                                "         WHERE Q.CODIGO_EQUIPAMENTO = X.VEICULO\n"
                                "         ORDER BY T.SEQUENCIAL_TRANSPORTADORA\n"
                                "         LIMIT 1),\n"
                                "       X.PLACA\n"
                                "  FROM JSONB_TO_RECORDSET(CAST(:ROMANEIOS AS JSONB))\n"
                                "       AS X(ROMANEIO NUMERIC, VEICULO NUMERIC, PLACA TEXT)"));
    } else {
        q.setSql(colunas +
                 QStringLiteral("   CODIGO_MODALIDADE_FRETE, FRETE, KM_INICIAL, KM_FINAL, VALE, SOBRA, EM_EXPEDICAO,\n") +
                 comuns +
                 QStringLiteral("   USUARIO_VISTO, CODIGO_VEICULO, VALOR_PEDAGIO, POLYLINE_ROTEIRIZADOR)\n"
                                "SELECT X.ROMANEIO, :CODIGO_EMPRESA, LOCALTIMESTAMP(0), LOCALTIMESTAMP(0), 0, 'PR',\n"
                                "       0, 1, 0, 'L', 0,\n"
                                "       :FRETE_PADRAO, 'E', 0, X.KM, 0, 0, 0,\n"
                                "       0, 0, 0, 0,\n"
                                "       0, 0, 0, 0,\n"
                                "       :USUARIO, X.VEICULO, X.PEDAGIO, X.POLYLINE\n"
                                "  FROM JSONB_TO_RECORDSET(CAST(:ROMANEIOS AS JSONB))\n"
                                "       AS X(ROMANEIO NUMERIC, KM NUMERIC, VEICULO NUMERIC, PEDAGIO NUMERIC, POLYLINE TEXT)"));
    }
    q.bind(QStringLiteral("CODIGO_EMPRESA"), m_run.request.codigoEmpresa)
        .bind(QStringLiteral("FRETE_PADRAO"), fretePadrao)
        .bind(QStringLiteral("USUARIO"), m_run.usuario)
        .bind(QStringLiteral("ROMANEIOS"), json(romaneios))
        .exec();
    // Registers the outcome's list under ChaveRomaneios; with apagaRomaneioVazio that list is
    // still empty at this point.
    if (m_policy.reordena)
        frame::InsereClausulaIn(ChaveRomaneios, m_outcome.romaneios);
}

// Stop by stop in route order: an order placed earlier in the run is on that
// run's manifest for the later stops.
void PlacementRun::aceitaPedidos()
{
    // Every stop's order, plateless routes included, so one orderFacts call serves the whole
    // return.
    QList<double> pedidos;
    pedidos.reserve(m_parsed.stopCount());
    for (const ReturnRoute &route : m_parsed.routes)
        for (const ReturnStop &stop : route.stops)
            pedidos << stop.pedido;
    const QHash<double, OrderFacts> facts = orderFacts(pedidos, m_run.request.codigoEmpresa);
    // Orders placed earlier in this run, with the ROMANEIO number they got.
    QHash<double, double> colocados;
    m_aceitas.reserve(size_t(pedidos.size()));
    for (RunRoute &rr : m_run.routes) {
        if (rr.semRomaneio)
            continue;
        for (const ReturnStop &stop : rr.route->stops) {
            const OrderFacts f = facts.value(stop.pedido);
            const auto recusa = [&](const QString &mensagem) {
                rr.linhasParadas << PendingRow{stop.placaVerificacao, rr.romaneio, stop.pedido, mensagem};
                ++m_run.rejeitadas;
            };
            // The run's own placement wins over the stored one: an order found in routes 1 and 3
            // is placed in route 1 and refused in route 3 with route 1's number.
            std::optional<double> vinculado = f.romaneio;
            if (const auto it = colocados.constFind(stop.pedido); it != colocados.cend())
                vinculado = *it;
            // The order of the checks picks the one reason recorded: company, already linked,
            // cancelled, a different route id, then missing vehicle.
            if (!f.daEmpresa) {
                recusa(textos::pedidoOutraEmpresa);
            } else if (vinculado) {
                recusa(textos::pedidoVinculado.arg(numberText(*vinculado)));
                // Counts only refusals for a ROMANEIO of an earlier return, not repeats inside
                // this file; conclui compares it with the rejections.
                if (!colocados.contains(stop.pedido))
                    ++m_jaColocados;
            } else if (f.cancelado) {
                recusa(textos::pedidoCancelado);
            } else if (stop.rotaDiferente) {
                recusa(textoGuardado(guardados::outroIdRoute).arg(stop.rotaId, m_parsed.primeiraRotaId));
            } else if (rr.veiculo == 0 && m_policy.semVeiculoRecusaPedidos) {
                ++m_run.rejeitadas; // the route's "Veículo não cadastrado." row says why
            } else {
                // The stop sequence is read only for a placed order.
                if (!stop.ordem)
                    throw ReturnFileError(stop.ordemErro);
                colocados.insert(stop.pedido, rr.romaneio);
                m_aceitas.push_back({&stop, rr.romaneio, f.localEntrega});
            }
        }
    }
}

void PlacementRun::vinculaPedidos(frame::Progress &progress)
{
    // The label is shown even when nothing was accepted.
    if (!m_policy.rotuloVinculos.isEmpty()) {
        progress.setLabel(m_policy.rotuloVinculos);
        progress.paint();
    }
    if (m_aceitas.empty())
        return;
    // registros feeds RETORNO_ROTEIRIZADOR_PEDIDO and vinculos the PEDIDO update, both in
    // acceptance order.
    JsonRows registros, vinculos;
    for (const Accepted &a : m_aceitas) {
        QJsonObject r{{QStringLiteral("placa"), a.stop->placaRegistro},
                      {QStringLiteral("ordem"), *a.stop->ordem},
                      {QStringLiteral("pedido"), a.stop->pedido}};
        // The recordset always declares ROTA; the key only matters when the column list includes
        // CODIGO_ROTA_VISILOG.
        if (m_policy.codigoRotaVisilog)
            r.insert(QStringLiteral("rota"), a.stop->rotaVisilog);
        registros.append(r);
        QJsonObject v{{QStringLiteral("pedido"), a.stop->pedido}, {QStringLiteral("romaneio"), a.romaneio}};
        // Absent keys read as null in the recordset, but the SET below names only the columns
        // whose keys were inserted.
        if (m_policy.gravaOrdemNoPedido)
            v.insert(QStringLiteral("ordem"), *a.stop->ordem);
        if (m_policy.monitoramento) {
            v.insert(QStringLiteral("rota_id"), a.stop->rotaId);
            v.insert(QStringLiteral("rota_codigo"), a.stop->rotaCodigo);
            v.insert(QStringLiteral("poi"), a.stop->poi);
        }
        vinculos.append(v);
    }
    const bool rota = m_policy.codigoRotaVisilog;
    // Ids come from NEXTVAL per row inside the INSERT, unlike the other tables, whose ids are
    // reserved beforehand.
    db::Query q(shared(), QStringLiteral("INSERT INTO NUVRA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO\n"
                                         "  (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA,\n"
                                         "   ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO") +
                              (rota ? QStringLiteral(", CODIGO_ROTA_VISILOG)\n") : QStringLiteral(")\n")) +
                              QStringLiteral("SELECT NEXTVAL('NUVRA_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO'), "
                                             ":ID_RETORNO_ROTEIRIZADOR,\n"
                                             "       :CODIGO_EMPRESA, X.PLACA, X.ORDEM, X.PEDIDO") +
                              (rota ? QStringLiteral(", X.ROTA\n") : QStringLiteral("\n")) +
                              QStringLiteral("  FROM JSONB_TO_RECORDSET(CAST(:REGISTROS AS JSONB))\n"
                                             "       AS X(PLACA TEXT, ORDEM NUMERIC, PEDIDO NUMERIC, ROTA NUMERIC)"));
    q.bind(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), m_idRetorno)
        .bind(QStringLiteral("CODIGO_EMPRESA"), m_run.request.codigoEmpresa)
        .bind(QStringLiteral("REGISTROS"), registros.text())
        .exec();

    QString set = QStringLiteral("SEQUENCIAL_ROMANEIO = X.ROMANEIO, USUARIO_INCLUSAO_ROMANEIO = :USUARIO,\n"
                                 "       DATA_INCLUSAO_ROMANEIO = :DATA");
    if (m_policy.gravaOrdemNoPedido)
        set += QStringLiteral(",\n       ORDEM_CARREGAMENTO = X.ORDEM");
    if (m_policy.monitoramento)
        set += QStringLiteral(",\n       ROTA_MONITORAMENTO_ID = X.ROTA_ID, ROTA_MONITORAMENTO_CODIGO = X.ROTA_CODIGO,"
                              "\n       ROTA_MONITORAMENTO_POI = X.POI");
    q.setSql(QStringLiteral("UPDATE NUVRA_VEN.PEDIDO P\n   SET ") + set +
             QStringLiteral("\n  FROM JSONB_TO_RECORDSET(CAST(:VINCULOS AS JSONB))\n"
                            "       AS X(PEDIDO NUMERIC, ROMANEIO NUMERIC, ORDEM NUMERIC, ROTA_ID TEXT,\n"
                            "            ROTA_CODIGO TEXT, POI TEXT)\n"
                            " WHERE P.SEQUENCIAL_PEDIDO = X.PEDIDO"));
    q.bind(QStringLiteral("USUARIO"), m_run.usuario)
        .bind(QStringLiteral("DATA"), m_run.agora)
        .bind(QStringLiteral("VINCULOS"), vinculos.text())
        .exec();
}

void PlacementRun::apagaRomaneiosVazios()
{
    // Without this switch every ROMANEIO row stays, with or without orders.
    if (!m_policy.apagaRomaneioVazio)
        return;
    QSet<double> comPedidos;
    for (const Accepted &a : m_aceitas)
        comPedidos.insert(a.romaneio);
    QJsonArray vazios;
    for (const RunRoute &rr : std::as_const(m_run.routes)) {
        if (rr.semRomaneio)
            continue;
        // m_mantidos keeps route order for the outcome's list.
        if (comPedidos.contains(rr.romaneio))
            m_mantidos << rr.romaneio;
        else
            vazios.append(rr.romaneio);
    }
    if (vazios.isEmpty())
        return;
    db::Query q(shared(), QStringLiteral("DELETE FROM NUVRA_VEN.ROMANEIO\n"
                                         " WHERE SEQUENCIAL_ROMANEIO IN (SELECT CAST(V AS NUMERIC)\n"
                                         "   FROM JSONB_ARRAY_ELEMENTS_TEXT(CAST(:ROMANEIOS AS JSONB)) AS J(V))"));
    q.bind(QStringLiteral("ROMANEIOS"), json(vazios)).exec();
}

// Key 3 holds the orders of the manifest started last.
void PlacementRun::marcaUltimoRomaneio()
{
    // constLast is the last route with a plate, in route order.
    if (!m_policy.reordena || m_outcome.romaneios.isEmpty())
        return;
    // Cleared first so the key holds only this run's orders.
    frame::LimpaClausulaIn(ChavePedidosRomaneio);
    QList<double> ultimos;
    for (const Accepted &a : m_aceitas)
        if (a.romaneio == m_outcome.romaneios.constLast())
            ultimos << a.stop->pedido;
    frame::InsereClausulaIn(ChavePedidosRomaneio, ultimos);
}

void PlacementRun::atualizaCoordenadas()
{
    // The parameter query runs only when the policy asks and stops were accepted; the value must
    // be exactly 1, and a missing row reads as 0, skipping the update.
    if (!m_policy.atualizaCoordenadas || m_aceitas.empty() ||
        db::Query::scalar(shared(),
                          QStringLiteral("SELECT ATUALIZAR_COORDENADAS_CLIENTE FROM NUVRA_VEN.PARAMETROS\n"
                                         " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"),
                          {{QStringLiteral("CODIGO_EMPRESA"), m_run.request.codigoEmpresa}})
                .toInt() != 1)
        return;
    // The last stop of a place or client sets its coordinates.
    QHash<double, qsizetype> porLocal, porCliente;
    QJsonArray locais, clientes;
    for (const Accepted &a : m_aceitas) {
        // Keyed by LOCAL_ENTREGA when the order has one, else by the stop's client code, each in
        // its own list.
        const QJsonObject o{{QStringLiteral("chave"), a.localEntrega > 0 ? a.localEntrega : a.stop->codigoCliente},
                            {QStringLiteral("latitude"), a.stop->latitude},
                            {QStringLiteral("longitude"), a.stop->longitude}};
        QHash<double, qsizetype> &seen = a.localEntrega > 0 ? porLocal : porCliente;
        QJsonArray &list = a.localEntrega > 0 ? locais : clientes;
        const double key = o.value(QStringLiteral("chave")).toDouble();
        // A later stop for a key overwrites the earlier entry in place: client 7 at stops 2 and 5
        // keeps stop 5's coordinates in stop 2's slot. Each key appears once, so UPDATE ... FROM
        // never meets two matching rows.
        if (const auto it = seen.constFind(key); it != seen.cend()) {
            list[*it] = o;
        } else {
            seen.insert(key, list.size());
            list.append(o);
        }
    }
    db::Query q(shared());
    if (!locais.isEmpty()) {
        q.setSql(QStringLiteral("UPDATE NUVRA_FIN.LOCAL_ENTREGA L\n"
                                "   SET LATITUDE = X.LATITUDE, LONGITUDE = X.LONGITUDE\n"
                                "  FROM JSONB_TO_RECORDSET(CAST(:LOCAIS AS JSONB))\n"
                                "       AS X(CHAVE NUMERIC, LATITUDE TEXT, LONGITUDE TEXT)\n"
                                " WHERE L.SEQUENCIAL_LOCAL_ENTREGA = X.CHAVE"));
        q.bind(QStringLiteral("LOCAIS"), json(locais)).exec();
    }
    if (!clientes.isEmpty()) {
        q.setSql(QStringLiteral("UPDATE NUVRA_FIN.CLIENTE C\n"
                                "   SET LATITUDE = X.LATITUDE, LONGITUDE = X.LONGITUDE\n"
                                "  FROM JSONB_TO_RECORDSET(CAST(:CLIENTES AS JSONB))\n"
                                "       AS X(CHAVE NUMERIC, LATITUDE TEXT, LONGITUDE TEXT)\n"
                                " WHERE C.CODIGO_CLIENTE = X.CHAVE"));
        q.bind(QStringLiteral("CLIENTES"), json(clientes)).exec();
    }
}

// The rows in the order the host's run recorded them, then their ids, all
// under key 1. Stored, an order's rejection first removes that order's
// earlier rows, of earlier runs and of this one.
void PlacementRun::registraInconsistencias()
{
    // Flattened route by route as vehicle, toll, then stop rows; recusas marks the stop rows, the
    // only ones that are refusals of an order.
    QList<PendingRow> pendentes;
    QList<bool> recusas;
    for (const RunRoute &rr : std::as_const(m_run.routes)) {
        for (const QList<PendingRow> *linhas : {&rr.linhasVeiculo, &rr.linhasPedagio, &rr.linhasParadas}) {
            pendentes << *linhas;
            // Appends linhas->size() copies of the flag, keeping recusas aligned with pendentes.
            recusas.insert(recusas.size(), linhas->size(), linhas == &rr.linhasParadas);
        }
    }
    // One reserved id per pending row, paired by position with pendentes.
    const QList<double> ids =
        proximosSequenciais(QStringLiteral("NUVRA_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON"), int(pendentes.size()));
    const double empresa = m_run.request.codigoEmpresa;
    if (!m_policy.tudoOuNada) {
        QList<bool> vale(pendentes.size(), true);
        QHash<double, QList<qsizetype>> porPedido; // by the number as its column holds it
        QJsonArray limpos, linhas;
        QSet<double> jaLimpos;
        for (qsizetype i = 0; i < pendentes.size(); ++i) {
            const double pedido = pendentes[i].pedido;
            // A refusal drops this run's earlier rows of the same order and lists the order once
            // for deleting its stored rows: refusals of order 42 in routes 1 and 2 keep only route
            // 2's row.
            if (recusas[i]) {
                for (qsizetype j : porPedido.take(pedido))
                    vale[j] = false;
                if (!jaLimpos.contains(pedido)) {
                    jaLimpos.insert(pedido);
                    limpos.append(pedido);
                }
            }
            porPedido[std::round(pedido)] << i;
        }
        for (qsizetype i = 0; i < pendentes.size(); ++i) {
            if (!vale[i])
                continue;
            const PendingRow &p = pendentes[i];
            linhas.append(QJsonObject{{QStringLiteral("id"), ids[i]},
                                      {QStringLiteral("romaneio"), p.romaneio},
                                      {QStringLiteral("pedido"), p.pedido},
                                      {QStringLiteral("mensagem"), p.mensagem},
                                      {QStringLiteral("placa"), p.placa.isEmpty() ? QJsonValue() : QJsonValue(p.placa)}});
        }
        db::Query q(shared());
        // Stored rows are deleted by order number alone.
        if (!limpos.isEmpty()) {
            q.setSql(QStringLiteral("DELETE FROM NUVRA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS\n"
                                    " WHERE SEQUENCIAL_PEDIDO IN (SELECT CAST(V AS NUMERIC)\n"
                                    "   FROM JSONB_ARRAY_ELEMENTS_TEXT(CAST(:PEDIDOS AS JSONB)) AS J(V))"));
            q.bind(QStringLiteral("PEDIDOS"), json(limpos)).exec();
        }
        if (!linhas.isEmpty()) {
            // Read back as stored: the columns round the numbers.
            q.setSql(QStringLiteral(
                "INSERT INTO NUVRA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS\n"
                "  (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA,\n"
                "   CODIGO_EMPRESA, DATA_IMPORTACAO, PLACA)\n"
                "SELECT X.ID, X.ROMANEIO, X.PEDIDO, X.MENSAGEM, :CODIGO_EMPRESA, :DATA_IMPORTACAO, X.PLACA\n"
                "  FROM JSONB_TO_RECORDSET(CAST(:LINHAS AS JSONB))\n"
                "       AS X(ID NUMERIC, ROMANEIO NUMERIC, PEDIDO NUMERIC, MENSAGEM TEXT, PLACA TEXT)\n"
                "RETURNING ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA, PLACA"));
            // Here the import date is bound as a date; the tudoOuNada branch keeps the full time.
            q.bind(QStringLiteral("CODIGO_EMPRESA"), empresa)
                .bind(QStringLiteral("DATA_IMPORTACAO"), m_run.agora.date())
                .bind(QStringLiteral("LINHAS"), json(linhas))
                .exec();
            for (int r = 0; r < q.rowCount(); ++r)
                m_gravadas << InconsistencyRow{q.value(r, 0).toDouble(), q.value(r, 1).toDouble(),
                                               q.value(r, 2).toDouble(), q.text(r, 3), empresa, m_run.agora.date(),
                                               q.text(r, 4)};
            // Grouped by order, then by id within an order.
            std::sort(m_gravadas.begin(), m_gravadas.end(), [](const InconsistencyRow &a, const InconsistencyRow &b) {
                return a.sequencialPedido != b.sequencialPedido ? a.sequencialPedido < b.sequencialPedido
                                                                : a.idInconsistencia < b.idInconsistencia;
            });
        }
    } else {
        // Nothing is stored; the rows go to the outcome with their reserved ids, and conclui rolls
        // back when any rejection exists.
        for (qsizetype i = 0; i < pendentes.size(); ++i) {
            const PendingRow &p = pendentes[i];
            m_outcome.inconsistencias << InconsistencyRow{ids[i], p.romaneio, p.pedido, p.mensagem, empresa,
                                                          m_run.agora, p.placa};
        }
    }
    // All reserved ids, in either branch.
    frame::InsereClausulaIn(ChaveInconsistencias, ids);
}

double PlacementRun::conclui(RunTransaction &transaction)
{
    // The run's writes are undone, yet the outcome keeps the rows registraInconsistencias handed
    // to it.
    if (m_policy.tudoOuNada && m_run.rejeitadas > 0) {
        transaction.rollback();
        return 0;
    }
    // Holds only when nothing was accepted and every rejection is an order placed by an earlier
    // return: three stops all on earlier manifests give 3 rejections and 3 repeats, so
    // semNovidade.
    if (m_policy.ignoraRepeticao && m_aceitas.empty() && m_jaColocados > 0 && m_run.rejeitadas == m_jaColocados &&
        semOutrasLinhas()) {
        // A return without a manifest would look like a real one.
        transaction.rollback();
        m_outcome.semNovidade = true;
        return -1;
    }
    // Only clean runs store the file, so recusaArquivoRepetido never refuses a file whose import
    // had rejections.
    if (m_policy.arquivo && m_run.rejeitadas == 0) {
        // The file and the new order of the manifests go with the run: -1
        // then always means that nothing of it remains.
        db::Query q(shared(), QStringLiteral("UPDATE NUVRA_VEN.RETORNO_ROTEIRIZADOR SET ARQUIVO = :ARQUIVO\n"
                                             " WHERE ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO_ROTEIRIZADOR"));
        q.bind(QStringLiteral("ARQUIVO"), *m_policy.arquivo)
            .bind(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), m_idRetorno)
            .exec();
    }
    // Before the commit, so its changes share the run's transaction.
    if (m_policy.reordena)
        AjustaOrdemPedidos();
    transaction.commit();
    // The outcome's lists change only after a successful commit.
    if (m_policy.apagaRomaneioVazio)
        m_outcome.romaneios = m_mantidos;
    if (!m_policy.tudoOuNada) {
        m_outcome.inconsistencias = m_gravadas;
        m_outcome.inconsistenciasGravadas = true;
    }
    // The return's id when nothing was refused, 0 when some stop was refused but the run
    // committed.
    return m_run.rejeitadas > 0 ? 0 : m_idRetorno;
}

} // namespace

// The parse runs inside the try, before the transaction opens, so its failures become messages and
// nothing is written.
ImportOutcome placeRoutes(const PlacementPolicy &policy, const ImportRequest &request,
                          const std::function<ParsedReturn()> &le, frame::Messages &messages, frame::Progress &progress)
{
    ImportOutcome outcome;
    bool ultimaRotaDiferente = false;
    try {
        const ParsedReturn parsed = le();

        // Declared inside the try: on any exception its destructor rolls back before the catch
        // runs.
        RunTransaction transaction(shared());
        lockCompanyImports(request.codigoEmpresa, progress);
        // Under the lock, so that a retry waits for the run it repeats.
        if (policy.arquivo && !request.aceitaRepetido)
            recusaArquivoRepetido(*policy.arquivo, request.codigoEmpresa);
        progress.setLabel(Tr::tr("Gravando os romaneios..."));
        progress.paint();

        PlacementRun run(policy, request, parsed, outcome);
        run.gravaRetorno();
        run.preparaRotas();
        run.gravaRomaneios();
        run.etapaPlanejador();
        run.aceitaPedidos();
        run.vinculaPedidos(progress);
        run.apagaRomaneiosVazios();
        run.marcaUltimoRomaneio();
        run.atualizaCoordenadas();
        run.registraInconsistencias();
        // -1 for no news, 0 for rejections, else the return's id.
        outcome.resultado = run.conclui(transaction);
        // The route-id warning is only chosen for a result of 0.
        if (outcome.resultado == 0)
            ultimaRotaDiferente = parsed.ultimaRotaDiferente;
    } catch (const std::exception &e) {
        progress.hide();
        // An AbandonedRunError gets its own message, joined to the explanation by '\r'.
        if (const auto *abandoned = dynamic_cast<const AbandonedRunError *>(&e)) {
            // One message that says why; a second one would only add the
            // platform's "Operation aborted".
            messages.error(abandoned->message() + u'\r' +
                           Tr::tr("O arquivo não é um retorno deste roteirizador; nada foi importado."));
        } else {
            messages.error(Tr::tr("Não foi possível importar o arquivo. Ocorreu o seguinte erro: %1").arg(frame::errorText(e)));
        }
        // Any exception gives -1.
        outcome.resultado = -1;
        return outcome;
    }

    progress.hide();
    if (outcome.semNovidade) {
        messages.information(Tr::tr("Nenhuma rota nova no período."));
    } else if (outcome.resultado > 0) {
        messages.information(Tr::tr("Arquivo importado com sucesso!"));
    } else if (ultimaRotaDiferente) {
        messages.error(Tr::tr("Atenção, todos os pedidos devem ter o mesmo idRoute."));
        // The result becomes -1 here for this warning.
        outcome.resultado = -1;
    } else if (policy.tudoOuNada) {
        // The listed orders are a few of the file's, but none was placed.
        messages.error(Tr::tr("Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.") +
                       u'\n' + Tr::tr("Nenhum romaneio foi gerado; corrija o arquivo e importe novamente."));
    } else {
        messages.error(Tr::tr("Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique."));
    }
    return outcome;
}

// The file is read first, then the two keys are cleared and the policy filled; its other switches
// keep their defaults, and the parse lambda captures file by reference, which outlives
// placeRoutes.
ImportOutcome runFileImport(const FileImportJob &job, frame::Messages &messages, frame::Progress &progress)
{
    // A file that cannot be read fails here, before anything is written.
    const ReturnFile file = readReturnFile(job.request.caminho);
    frame::LimpaClausulaIn(ChaveInconsistencias);
    frame::LimpaClausulaIn(ChaveRomaneios);

    PlacementPolicy policy;
    policy.nomeArquivo = file.fileName;
    policy.arquivo = file.bytes;
    policy.gravaOrdemNoPedido = job.gravaOrdemNoPedido;
    policy.monitoramento = job.monitoramento;
    policy.atualizaCoordenadas = job.atualizaCoordenadas;
    policy.rotuloVinculos = Tr::tr("Vinculando os pedidos aos romaneios...");
    policy.etapaPlanejador = job.etapaPlanejador;
    return placeRoutes(
        policy, job.request,
        [&] {
            progress.setLabel(Tr::tr("Lendo o arquivo de retorno..."));
            progress.paint();
            return job.parse(returnLines(file));
        },
        messages, progress);
}

} // namespace nuvra::planners
