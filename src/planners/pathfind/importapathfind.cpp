/*
 * Imports PathFind return files and turns the toll of each tolled manifest into a fleet expense.
 * processaRetornoPathFind fills a FileImportJob with a parser and a planner step, and
 * runFileImport drives it. The step builds a DespesaPedagio, whose constructor reads the category,
 * expense group, approval situation and supplier once. lancaDespesas then upserts the headers and
 * items of all tolled routes in two statements fed by JSON arrays. If that batch fails, each route
 * is redone through lancaDespesaPedagio so every error is tied to its manifest. Problems become
 * PendingRow entries and rejection counts rather than exceptions.
 */
#include "planners/pathfind/importapathfind.h"

#include "db/connection.h"
#include "db/query.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace nuvra::planners {

namespace {

// Every statement in this file runs on the connection registered under this alias.
db::Connection &shared()
{
    return *db::Connection::byAlias(QStringLiteral("Data_Base"));
}

// Both rejection texts are read once, during static initialisation.
const QString semCategoria = textoGuardado(guardados::semCategoriaViagem);
const QString semFornecedor = textoGuardado(guardados::semFornecedor);

// The header of a manifest's expense: updated when there is one, else
// inserted with the next control number. Rows of ROTAS: romaneio, veiculo,
// km, entregas.
const char *const cabecalhoSql =
    "WITH X AS (\n"
    "  SELECT * FROM JSONB_TO_RECORDSET(CAST(:ROTAS AS JSONB))\n"
    "         AS X(ROMANEIO NUMERIC, VEICULO NUMERIC, KM NUMERIC, ENTREGAS NUMERIC)\n"
    "), U AS (\n"
    "  UPDATE NUVRA_FRO.LANCAMENTO_DESPESA L\n"
    "     SET CODIGO_EQUIPAMENTO = X.VEICULO, KM_INICIAL = :KM_INICIAL, KM_FINAL = X.KM,\n"
    "         DATA_FINAL_VIAGEM = :DATA_FIM, QUANTIDADE_ENTREGA = X.ENTREGAS\n"
    "    FROM X WHERE L.SEQUENCIAL_ROMANEIO = X.ROMANEIO\n"
    "  RETURNING L.SEQUENCIAL_ROMANEIO\n"
    ")\n"
    "INSERT INTO NUVRA_FRO.LANCAMENTO_DESPESA\n"
    "  (SEQUENCIAL_CONTROLE, CODIGO_EQUIPAMENTO, CODIGO_PROPRIETARIO, DATA_VIAGEM, DATA_FINAL_VIAGEM,\n"
    "   QUANTIDADE_ENTREGA, KM_INICIAL, KM_FINAL, SEQUENCIAL_ROMANEIO, ID_CATEGORIA_VIAGEM)\n"
    "SELECT NEXTVAL('NUVRA_FRO.SQ_LANCAMENTO_DESPESA'), X.VEICULO,\n"
    "       (SELECT E.CODIGO_PROPRIETARIO FROM NUVRA_FRO.EQUIPAMENTO E WHERE E.CODIGO_EQUIPAMENTO = X.VEICULO LIMIT 1),\n"
    "       :DATA_INICIO, :DATA_FIM, X.ENTREGAS, :KM_INICIAL, X.KM, X.ROMANEIO, :ID_CATEGORIA_VIAGEM\n"
    "  FROM X\n"
    " WHERE NOT EXISTS (SELECT 1 FROM NUVRA_FRO.LANCAMENTO_DESPESA L WHERE L.SEQUENCIAL_ROMANEIO = X.ROMANEIO)";

// The item of each header: updated when there is one of the toll type,
// else inserted. Rows of ITENS: romaneio, valor; the header is the
// manifest's, read again.
const char *const itemSql =
    "WITH X AS (\n"
    "  SELECT X.VALOR,\n"
    "         (SELECT L.SEQUENCIAL_CONTROLE FROM NUVRA_FRO.LANCAMENTO_DESPESA L\n"
    "           WHERE L.SEQUENCIAL_ROMANEIO = X.ROMANEIO) AS CONTROLE\n"
    "    FROM JSONB_TO_RECORDSET(CAST(:ITENS AS JSONB)) AS X(ROMANEIO NUMERIC, VALOR NUMERIC)\n"
    "), U AS (\n"
    "  UPDATE NUVRA_FRO.ITEM_LANCAMENTO_DESPESA I\n"
    "     SET DATA_OCORRENCIA = :HOJE, VALOR_DESPESA = X.VALOR, ID_GRUPO_DESPESA = :ID_GRUPO_DESPESA,\n"
    "         ORIGEM = 'A', CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR, SITUACAO_APROVACAO = :SITUACAO_APROVACAO,\n"
    "         DATA_CRIACAO = LOCALTIMESTAMP(0), USUARIO_CRIACAO = SESSION_USER\n"
    "    FROM X\n"
    "   WHERE I.SEQUENCIAL_CONTROLE = X.CONTROLE AND I.SEQUENCIAL_TIPO_DESPESA = :TIPO\n"
    "  RETURNING I.SEQUENCIAL_CONTROLE\n"
    ")\n"
    "INSERT INTO NUVRA_FRO.ITEM_LANCAMENTO_DESPESA\n"
    "  (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, SEQUENCIAL_TIPO_DESPESA, DATA_OCORRENCIA, VALOR_DESPESA,\n"
    "   ID_GRUPO_DESPESA, ORIGEM, CODIGO_FORNECEDOR, SITUACAO_APROVACAO, DATA_CRIACAO, USUARIO_CRIACAO)\n"
    "SELECT NEXTVAL('NUVRA_FRO.SQ_ITEM_LANCAMENTO_DESPESA'), X.CONTROLE, :TIPO, :HOJE, X.VALOR,\n"
    "       :ID_GRUPO_DESPESA, 'A', :CODIGO_FORNECEDOR, :SITUACAO_APROVACAO, LOCALTIMESTAMP(0), SESSION_USER\n"
    "  FROM X\n"
    " WHERE NOT EXISTS (SELECT 1 FROM U WHERE U.SEQUENCIAL_CONTROLE IS NOT DISTINCT FROM X.CONTROLE)";

// Compact JSON text is bound as a string, and the SQL casts it to JSONB and unpacks it with
// JSONB_TO_RECORDSET.
QString json(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

// m_request is kept as a reference, so the request must outlive the object. A type that is not
// numeric converts to 0, and both expense methods then return without doing anything.
DespesaPedagio::DespesaPedagio(const ImportRequest &request, const QDateTime &agora)
    : m_request(request), m_idTipo(request.idTipoDespesaPedagio.toDouble()), m_hoje(agora.date())
{
    db::Connection &conn = shared();
    db::Query q(conn, QStringLiteral("SELECT ID_CATEGORIA_VIAGEM FROM NUVRA_VEN.PARAMETROS\n"
                                     " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), request.codigoEmpresa).exec();
    // With no PARAMETROS row for the company, m_categoria stays null; linhasPrevias reports that
    // for each manifest.
    if (!q.isEmpty())
        m_categoria = q.value(0, 0);

    q.setSql(QStringLiteral("SELECT ID_GRUPO_DESPESA, NECESSITA_APROVACAO FROM NUVRA_FRO.TIPO_DESPESA\n"
                            " WHERE SEQUENCIAL_TIPO_DESPESA = :TIPO"));
    q.bind(QStringLiteral("TIPO"), m_idTipo).exec();
    // The situation defaults to "A" and becomes "P" only when NECESSITA_APROVACAO is 1. With no
    // TIPO_DESPESA row, the group stays null and the situation stays "A".
    m_situacao = QStringLiteral("A");
    if (!q.isEmpty()) {
        m_grupoDespesa = q.value(0, 0);
        if (q.value(0, 1).toInt() == 1)
            m_situacao = QStringLiteral("P");
    }

    // Finds suppliers whose entity's CPF/CNPJ equals the company's CGC. The ORDER BY makes the
    // lowest supplier code win when there are several.
    q.setSql(QStringLiteral("SELECT F.CODIGO_FORNECEDOR\n"
                            "  FROM NUVRA_MAT.FORNECEDOR F\n"
                            "  JOIN NUVRA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
                            "  JOIN NUVRA_FIS.EMPRESA EM ON EM.CGC = E.CPF_CNPJ\n"
                            " WHERE EM.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                            " ORDER BY F.CODIGO_FORNECEDOR"));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), request.codigoEmpresa).exec();
    if (!q.isEmpty())
        m_fornecedor = q.value(0, 0);
}

void DespesaPedagio::linhasPrevias(const QString &placa, double romaneio, int &rejeitadas,
                                   QList<PendingRow> &linhas) const
{
    // A missing category counts as a rejection, but the caller still runs the header statement,
    // binding a null category.
    if (m_categoria.isNull()) {
        linhas << PendingRow{placa, romaneio, 0, semCategoria};
        ++rejeitadas;
    }
}

void DespesaPedagio::linhaFornecedor(const QString &placa, double romaneio, int &rejeitadas,
                                     QList<PendingRow> &linhas) const
{
    if (m_fornecedor.isNull()) {
        linhas << PendingRow{placa, romaneio, 0, semFornecedor};
        ++rejeitadas;
    }
}

void DespesaPedagio::lancaDespesaPedagio(const QString &placa, int &rejeitadas, const QDate &dataInicio,
                                         const QDate &dataFim, double pedagio, double entregas, double km,
                                         double kmInicial, double empresa, double veiculo, double romaneio,
                                         QList<PendingRow> &linhas)
{
    // The company is taken as a parameter but not used.
    Q_UNUSED(empresa);
    // With no toll type configured, the method adds no rows and no rejections.
    if (m_idTipo <= 0)
        return;
    db::Connection &conn = shared();
    linhasPrevias(placa, romaneio, rejeitadas, linhas);
    // A one-element array lets the same set-based statement used by lancaDespesas serve a single
    // manifest.
    const QJsonArray rota{QJsonObject{{QStringLiteral("romaneio"), romaneio},
                                      {QStringLiteral("veiculo"), veiculo},
                                      {QStringLiteral("km"), km},
                                      {QStringLiteral("entregas"), entregas}}};
    // tryStatement hands back an error text when the statement fails. The text becomes the
    // manifest's row, and the item is still attempted.
    if (const std::optional<QString> erro = tryStatement(conn, [&] {
            db::Query q(conn, QString::fromLatin1(cabecalhoSql));
            q.bind(QStringLiteral("ROTAS"), json(rota))
                .bind(QStringLiteral("KM_INICIAL"), kmInicial)
                .bind(QStringLiteral("DATA_INICIO"), dataInicio)
                .bind(QStringLiteral("DATA_FIM"), dataFim)
                .bind(QStringLiteral("ID_CATEGORIA_VIAGEM"), m_categoria)
                .exec();
        })) {
        linhas << PendingRow{placa, romaneio, 0, *erro};
        ++rejeitadas;
    }
    // The supplier check sits between the two statements, so a manifest's rows appear in this
    // order: category, header error, supplier, item error.
    linhaFornecedor(placa, romaneio, rejeitadas, linhas);
    // The item finds its header through romaneio, so it sees a header that the statement above has
    // just inserted.
    const QJsonArray item{QJsonObject{{QStringLiteral("romaneio"), romaneio}, {QStringLiteral("valor"), pedagio}}};
    if (const std::optional<QString> erro = tryStatement(conn, [&] {
            db::Query q(conn, QString::fromLatin1(itemSql));
            q.bind(QStringLiteral("ITENS"), json(item))
                .bind(QStringLiteral("HOJE"), m_hoje)
                .bind(QStringLiteral("ID_GRUPO_DESPESA"), m_grupoDespesa)
                .bind(QStringLiteral("CODIGO_FORNECEDOR"), m_fornecedor)
                .bind(QStringLiteral("SITUACAO_APROVACAO"), m_situacao)
                .bind(QStringLiteral("TIPO"), m_idTipo)
                .exec();
        })) {
        linhas << PendingRow{placa, romaneio, 0, *erro};
        ++rejeitadas;
    }
}

// Collects pointers into run.routes, so that list must not change size while this method runs.
// Routes without a positive toll are left out.
void DespesaPedagio::lancaDespesas(RunContext &run)
{
    if (m_idTipo <= 0)
        return;
    QList<RunRoute *> tolled;
    for (RunRoute &rr : run.routes)
        if (rr.route->valorPedagio > 0)
            tolled << &rr;
    if (tolled.isEmpty())
        return;

    // The second lookup of the vehicle gives its own row when it is missing.
    for (RunRoute *rr : tolled)
        if (rr->veiculo == 0)
            rr->linhasPedagio << PendingRow{rr->route->placa, rr->romaneio, 0, textos::veiculoNaoCadastrado};

    db::Connection &conn = shared();
    // The two arrays are filled in the same order, one entry per tolled route. For example, routes
    // with tolls 12.5 and 0 put only the first route into each array.
    QJsonArray rotas, itens;
    for (const RunRoute *rr : tolled) {
        rotas.append(QJsonObject{{QStringLiteral("romaneio"), rr->romaneio},
                                 {QStringLiteral("veiculo"), rr->veiculo},
                                 {QStringLiteral("km"), rr->route->kmFinal},
                                 {QStringLiteral("entregas"), rr->route->quantidadeEntrega}});
        itens.append(QJsonObject{{QStringLiteral("romaneio"), rr->romaneio},
                                 {QStringLiteral("valor"), rr->route->valorPedagio}});
    }
    // Both statements run inside one tryStatement. The per-manifest redo can run again over
    // headers the batch already wrote, because each statement updates an existing row instead of
    // inserting a second one.
    const std::optional<QString> falhou = tryStatement(conn, [&] {
        db::Query q(conn, QString::fromLatin1(cabecalhoSql));
        q.bind(QStringLiteral("ROTAS"), json(rotas))
            .bind(QStringLiteral("KM_INICIAL"), 0)
            .bind(QStringLiteral("DATA_INICIO"), m_hoje)
            .bind(QStringLiteral("DATA_FIM"), m_hoje)
            .bind(QStringLiteral("ID_CATEGORIA_VIAGEM"), m_categoria)
            .exec();
        // The item statement must follow the header statement, because it reads the
        // SEQUENCIAL_CONTROLE of headers the first statement may have just inserted.
        q.setSql(QString::fromLatin1(itemSql));
        q.bind(QStringLiteral("ITENS"), json(itens))
            .bind(QStringLiteral("HOJE"), m_hoje)
            .bind(QStringLiteral("ID_GRUPO_DESPESA"), m_grupoDespesa)
            .bind(QStringLiteral("CODIGO_FORNECEDOR"), m_fornecedor)
            .bind(QStringLiteral("SITUACAO_APROVACAO"), m_situacao)
            .bind(QStringLiteral("TIPO"), m_idTipo)
            .exec();
    });
    // On success, each route's category and supplier rows are added afterwards. On failure,
    // lancaDespesaPedagio adds those rows itself, so no route gets them twice.
    if (!falhou) {
        for (RunRoute *rr : tolled) {
            linhasPrevias(rr->route->placa, rr->romaneio, run.rejeitadas, rr->linhasPedagio);
            linhaFornecedor(rr->route->placa, rr->romaneio, run.rejeitadas, rr->linhasPedagio);
        }
        return;
    }
    // Which manifest failed, and why, is told one by one.
    for (RunRoute *rr : tolled)
        lancaDespesaPedagio(rr->route->placa, run.rejeitadas, m_hoje, m_hoje, rr->route->valorPedagio,
                            rr->route->quantidadeEntrega, rr->route->kmFinal, 0, m_request.codigoEmpresa, rr->veiculo,
                            rr->romaneio, rr->linhasPedagio);
}

// Runs the shared file import with PathFind's parser for the given layout. Coordinates are always
// updated, and the toll step runs once the routes are known.
ImportOutcome processaRetornoPathFind(const ImportRequest &request, PathFindLayout layout, frame::Messages &messages,
                                      frame::Progress &progress)
{
    FileImportJob job;
    job.request = request;
    // The layout is captured by value so the parser keeps it after this function returns.
    job.parse = [layout](const QStringList &lines) { return parseRetornoPathFind(lines, layout); };
    // The monitoring flag is set only for the Monitoring layout; Plain leaves it false.
    job.monitoramento = layout == PathFindLayout::Monitoring;
    job.atualizaCoordenadas = true;
    job.etapaPlanejador = [](RunContext &run) {
        // Repeats the checks that lancaDespesas makes, but before the constructor, so its three
        // lookups are skipped when no toll is due.
        if (run.request.idTipoDespesaPedagio.toDouble() <= 0 ||
            std::none_of(run.routes.cbegin(), run.routes.cend(),
                         [](const RunRoute &rr) { return rr.route->valorPedagio > 0; }))
            return;
        DespesaPedagio despesa(run.request, run.agora);
        despesa.lancaDespesas(run);
    };
    return runFileImport(job, messages, progress);
}

ImportOutcome processaRetornoPathFind(const ImportRequest &request, frame::Messages &messages,
                                      frame::Progress &progress)
{
    // The plain layout entry point.
    return processaRetornoPathFind(request, PathFindLayout::Plain, messages, progress);
}

ImportOutcome processaRetornoPathFind14_6(const ImportRequest &request, frame::Messages &messages,
                                          frame::Progress &progress)
{
    // The monitoring layout entry point.
    return processaRetornoPathFind(request, PathFindLayout::Monitoring, messages, progress);
}

} // namespace nuvra::planners
