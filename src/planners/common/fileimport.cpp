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

#include <libpq-fe.h>

namespace nuvra::planners {

namespace {

// The first key of a company's import lock; the second is the company.

db::Connection &shared()
{
    return *db::Connection::byAlias(QStringLiteral("Data_Base"));
}

QString json(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

void lockCompanyImports(int codigoEmpresa, frame::Progress &progress)
{
    // Held to the end of the transaction.
    const frame::CompanyLock lock(frame::CompanyRun::Import, codigoEmpresa, progress);
}

namespace {

QString frete(const QVariant &fretePadrao)
{
    const QString text = fretePadrao.isNull() ? QString() : fretePadrao.toString();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

} // namespace

RunTransaction::RunTransaction(db::Connection &connection) : m_connection(connection)
{
    m_savepoint = connection.inTransaction();
    if (m_savepoint)
        connection.execute(QStringLiteral("SAVEPOINT nuvra_importacao"));
    else
        connection.startTransaction();
}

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
    m_done = true;
    if (m_savepoint)
        m_connection.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_importacao"));
    else
        m_connection.commit();
}

void RunTransaction::rollback()
{
    m_done = true;
    if (m_savepoint) {
        m_connection.execute(QStringLiteral("ROLLBACK TO SAVEPOINT nuvra_importacao"));
        m_connection.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_importacao"));
    } else {
        m_connection.rollback();
    }
}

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
        connection.execute(QStringLiteral("ROLLBACK TO SAVEPOINT nuvra_etapa"));
        connection.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_etapa"));
        return e.message();
    }
    connection.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_etapa"));
    return std::nullopt;
}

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
        if (!q.isNull(r, cRomaneio))
            f.romaneio = q.value(r, cRomaneio).toDouble();
        f.cancelado = q.value(r, cCancelado).toBool();
        f.localEntrega = q.value(r, cLocal).toDouble();
        out.insert(q.value(r, cPedido).toDouble(), f);
    }
    return out;
}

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

ImportOutcome runFileImport(const FileImportJob &job, frame::Messages &messages, frame::Progress &progress)
{
    const ImportRequest &request = job.request;
    ImportOutcome outcome;
    db::Connection &conn = shared();

    // A file that cannot be read fails here, before anything is written.
    const ReturnFile file = readReturnFile(request.caminho);
    frame::LimpaClausulaIn(ChaveInconsistencias);
    frame::LimpaClausulaIn(ChaveRomaneios);

    bool ultimaRotaDiferente = false;
    try {
        progress.setLabel(QStringLiteral("Lendo o arquivo de retorno..."));
        progress.paint();
        const ParsedReturn parsed = job.parse(returnLines(file));

        RunTransaction transaction(conn);
        lockCompanyImports(request.codigoEmpresa, progress);
        progress.setLabel(QStringLiteral("Gravando os romaneios..."));
        progress.paint();

        RunContext run{request, {}, 0, frame::DataServidor(), frame::UsuarioAtual()};
        const double idRetorno = frame::ProximoSequencial(QStringLiteral("NUVRA_VEN.SQ_RETORNO_ROTEIRIZADOR"));
        {
            db::Query q(conn, QStringLiteral(
                                  "INSERT INTO NUVRA_VEN.RETORNO_ROTEIRIZADOR\n"
                                  "  (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO)\n"
                                  "VALUES (:ID_RETORNO_ROTEIRIZADOR, :CODIGO_EMPRESA, :DATA_IMPORTACAO, :NOME_ARQUIVO, 'F')"));
            q.bind(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), idRetorno)
                .bind(QStringLiteral("CODIGO_EMPRESA"), request.codigoEmpresa)
                .bind(QStringLiteral("DATA_IMPORTACAO"), run.agora)
                .bind(QStringLiteral("NOME_ARQUIVO"), file.fileName)
                .exec();
        }

        // Manifest numbers in file order, one per route.
        const int manifests = int(parsed.routes.size());
        QStringList placas;
        QSet<QString> placasVistas;
        for (const ReturnRoute &route : parsed.routes) {
            if (!placasVistas.contains(route.placa)) {
                placasVistas.insert(route.placa);
                placas << route.placa;
            }
        }
        const QList<double> numeros = proximosSequenciais(QStringLiteral("NUVRA_VEN.SQ_ROMANEIO"), manifests);
        const QHash<QString, int> veiculos = vehicleCodes(placas);

        QJsonArray romaneiosJson;
        int next = 0;
        for (const ReturnRoute &route : parsed.routes) {
            RunRoute rr;
            rr.route = &route;
            rr.romaneio = numeros[next++];
            rr.veiculo = veiculos.value(route.placa);
            if (rr.veiculo == 0)
                rr.linhasVeiculo << PendingRow{route.placa, rr.romaneio, 0, textos::veiculoNaoCadastrado};
            outcome.romaneios << rr.romaneio;
            romaneiosJson.append(QJsonObject{
                {QStringLiteral("romaneio"), rr.romaneio},
                {QStringLiteral("km"), route.kmFinal},
                {QStringLiteral("veiculo"), rr.veiculo > 0 ? QJsonValue(rr.veiculo) : QJsonValue()},
                {QStringLiteral("pedagio"), route.valorPedagio},
                {QStringLiteral("polyline"), route.polyline ? QJsonValue(*route.polyline) : QJsonValue()},
            });
            run.routes << rr;
        }
        if (!romaneiosJson.isEmpty()) {
            db::Query q(conn, QStringLiteral(
                                  "INSERT INTO NUVRA_VEN.ROMANEIO\n"
                                  "  (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, EXPORTACAO, TIPO_TRANSPORTE,\n"
                                  "   EXPEDIDO, LIBERADO, VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO,\n"
                                  "   CODIGO_MODALIDADE_FRETE, FRETE, KM_INICIAL, KM_FINAL, VALE, SOBRA, EM_EXPEDICAO,\n"
                                  "   IMPRESSO_FATURAMENTO, IMPRESSO_ESTOQUE, NAO_POSSUI_BO, NAO_POSSUI_CHEQUE,\n"
                                  "   PAGAR_DESCARGA, PAGAR_ENTREGA, DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM,\n"
                                  "   USUARIO_VISTO, CODIGO_VEICULO, VALOR_PEDAGIO, POLYLINE_ROTEIRIZADOR)\n"
                                  "SELECT X.ROMANEIO, :CODIGO_EMPRESA, LOCALTIMESTAMP(0), LOCALTIMESTAMP(0), 0, 'PR',\n"
                                  "       0, 1, 0, 'L', 0,\n"
                                  "       :FRETE_PADRAO, 'E', 0, X.KM, 0, 0, 0,\n"
                                  "       0, 0, 0, 0,\n"
                                  "       0, 0, 0, 0,\n"
                                  "       :USUARIO, X.VEICULO, X.PEDAGIO, X.POLYLINE\n"
                                  "  FROM JSONB_TO_RECORDSET(CAST(:ROMANEIOS AS JSONB))\n"
                                  "       AS X(ROMANEIO NUMERIC, KM NUMERIC, VEICULO NUMERIC, PEDAGIO NUMERIC, POLYLINE TEXT)"));
            q.bind(QStringLiteral("CODIGO_EMPRESA"), request.codigoEmpresa)
                .bind(QStringLiteral("FRETE_PADRAO"), frete(request.fretePadrao))
                .bind(QStringLiteral("USUARIO"), run.usuario)
                .bind(QStringLiteral("ROMANEIOS"), json(romaneiosJson))
                .exec();
            frame::InsereClausulaIn(ChaveRomaneios, outcome.romaneios);
        }

        if (job.etapaPlanejador)
            job.etapaPlanejador(run);

        // The order acceptance, stop by stop in file order: an order placed
        // earlier in the run is on that run's manifest for the later lines.
        QList<double> pedidos;
        pedidos.reserve(parsed.stopCount());
        for (const ReturnRoute &route : parsed.routes)
            for (const ReturnStop &stop : route.stops)
                pedidos << stop.pedido;
        const QHash<double, OrderFacts> facts = orderFacts(pedidos, request.codigoEmpresa);
        QHash<double, double> colocados;
        struct Accepted {
            const ReturnStop *stop;
            double romaneio;
            double localEntrega;
        };
        std::vector<Accepted> aceitas;
        aceitas.reserve(size_t(pedidos.size()));
        for (RunRoute &rr : run.routes) {
            for (const ReturnStop &stop : rr.route->stops) {
                const OrderFacts f = facts.value(stop.pedido);
                const auto recusa = [&](const QString &mensagem) {
                    rr.linhasParadas << PendingRow{stop.placaVerificacao, rr.romaneio, stop.pedido, mensagem};
                    ++run.rejeitadas;
                };
                std::optional<double> vinculado = f.romaneio;
                if (const auto it = colocados.constFind(stop.pedido); it != colocados.cend())
                    vinculado = *it;
                if (!f.daEmpresa) {
                    recusa(textos::pedidoOutraEmpresa);
                } else if (vinculado) {
                    recusa(textos::pedidoVinculado + numberText(*vinculado) + u'.');
                } else if (f.cancelado) {
                    recusa(textos::pedidoCancelado);
                } else if (stop.rotaDiferente) {
                    recusa(QStringLiteral("O pedido é do idRoute %1; todos os pedidos devem ter o mesmo idRoute (%2).")
                               .arg(stop.rotaId, parsed.primeiraRotaId));
                } else if (rr.veiculo == 0) {
                    ++run.rejeitadas; // the route's "Veículo não cadastrado." row says why
                } else {
                    // The stop sequence is read only for a placed order.
                    if (!stop.ordem)
                        throw ReturnFileError(stop.ordemErro);
                    colocados.insert(stop.pedido, rr.romaneio);
                    aceitas.push_back({&stop, rr.romaneio, f.localEntrega});
                }
            }
        }

        progress.setLabel(QStringLiteral("Vinculando os pedidos aos romaneios..."));
        progress.paint();
        if (!aceitas.empty()) {
            QJsonArray registros, vinculos;
            for (const Accepted &a : aceitas) {
                registros.append(QJsonObject{{QStringLiteral("placa"), a.stop->placaRegistro},
                                             {QStringLiteral("ordem"), *a.stop->ordem},
                                             {QStringLiteral("pedido"), a.stop->pedido}});
                QJsonObject v{{QStringLiteral("pedido"), a.stop->pedido}, {QStringLiteral("romaneio"), a.romaneio}};
                if (job.gravaOrdemNoPedido)
                    v.insert(QStringLiteral("ordem"), *a.stop->ordem);
                if (job.monitoramento) {
                    v.insert(QStringLiteral("rota_id"), a.stop->rotaId);
                    v.insert(QStringLiteral("rota_codigo"), a.stop->rotaCodigo);
                    v.insert(QStringLiteral("poi"), a.stop->poi);
                }
                vinculos.append(v);
            }
            db::Query q(conn, QStringLiteral(
                                  "INSERT INTO NUVRA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO\n"
                                  "  (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA,\n"
                                  "   ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO)\n"
                                  "SELECT NEXTVAL('NUVRA_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO'), :ID_RETORNO_ROTEIRIZADOR,\n"
                                  "       :CODIGO_EMPRESA, X.PLACA, X.ORDEM, X.PEDIDO\n"
                                  "  FROM JSONB_TO_RECORDSET(CAST(:REGISTROS AS JSONB))\n"
                                  "       AS X(PLACA TEXT, ORDEM NUMERIC, PEDIDO NUMERIC)"));
            q.bind(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), idRetorno)
                .bind(QStringLiteral("CODIGO_EMPRESA"), request.codigoEmpresa)
                .bind(QStringLiteral("REGISTROS"), json(registros))
                .exec();

            QString set = QStringLiteral("SEQUENCIAL_ROMANEIO = X.ROMANEIO, USUARIO_INCLUSAO_ROMANEIO = :USUARIO,\n"
                                         "       DATA_INCLUSAO_ROMANEIO = :DATA");
            if (job.gravaOrdemNoPedido)
                set += QStringLiteral(",\n       ORDEM_CARREGAMENTO = X.ORDEM");
            if (job.monitoramento)
                set += QStringLiteral(",\n       ROTA_MONITORAMENTO_ID = X.ROTA_ID, ROTA_MONITORAMENTO_CODIGO = X.ROTA_CODIGO,"
                                      "\n       ROTA_MONITORAMENTO_POI = X.POI");
            q.setSql(QStringLiteral("UPDATE NUVRA_VEN.PEDIDO P\n   SET ") + set +
                     QStringLiteral("\n  FROM JSONB_TO_RECORDSET(CAST(:VINCULOS AS JSONB))\n"
                                    "       AS X(PEDIDO NUMERIC, ROMANEIO NUMERIC, ORDEM NUMERIC, ROTA_ID TEXT,\n"
                                    "            ROTA_CODIGO TEXT, POI TEXT)\n"
                                    " WHERE P.SEQUENCIAL_PEDIDO = X.PEDIDO"));
            q.bind(QStringLiteral("USUARIO"), run.usuario)
                .bind(QStringLiteral("DATA"), run.agora)
                .bind(QStringLiteral("VINCULOS"), json(vinculos))
                .exec();
        }

        // Key 3 holds the orders of the manifest started last.
        if (!outcome.romaneios.isEmpty()) {
            frame::LimpaClausulaIn(ChavePedidosRomaneio);
            QList<double> ultimos;
            for (const Accepted &a : aceitas)
                if (a.romaneio == outcome.romaneios.constLast())
                    ultimos << a.stop->pedido;
            frame::InsereClausulaIn(ChavePedidosRomaneio, ultimos);
        }

        if (job.atualizaCoordenadas && !aceitas.empty() &&
            db::Query::scalar(conn,
                              QStringLiteral("SELECT ATUALIZAR_COORDENADAS_CLIENTE FROM NUVRA_VEN.PARAMETROS\n"
                                             " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"),
                              {{QStringLiteral("CODIGO_EMPRESA"), request.codigoEmpresa}})
                    .toInt() == 1) {
            // The last stop of a place or client sets its coordinates.
            QHash<double, qsizetype> porLocal, porCliente;
            QJsonArray locais, clientes;
            for (const Accepted &a : aceitas) {
                const QJsonObject o{{QStringLiteral("chave"), a.localEntrega > 0 ? a.localEntrega : a.stop->codigoCliente},
                                    {QStringLiteral("latitude"), a.stop->latitude},
                                    {QStringLiteral("longitude"), a.stop->longitude}};
                QHash<double, qsizetype> &seen = a.localEntrega > 0 ? porLocal : porCliente;
                QJsonArray &list = a.localEntrega > 0 ? locais : clientes;
                const double key = o.value(QStringLiteral("chave")).toDouble();
                if (const auto it = seen.constFind(key); it != seen.cend()) {
                    list[*it] = o;
                } else {
                    seen.insert(key, list.size());
                    list.append(o);
                }
            }
            db::Query q(conn);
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

        // The rows in the order the host's run recorded them, then their ids.
        QList<PendingRow> pendentes;
        for (const RunRoute &rr : std::as_const(run.routes))
            pendentes << rr.linhasVeiculo << rr.linhasPedagio << rr.linhasParadas;
        const QList<double> ids =
            proximosSequenciais(QStringLiteral("NUVRA_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON"), int(pendentes.size()));
        for (qsizetype i = 0; i < pendentes.size(); ++i) {
            const PendingRow &p = pendentes[i];
            outcome.inconsistencias << InconsistencyRow{ids[i], p.romaneio, p.pedido, p.mensagem,
                                                        double(request.codigoEmpresa), run.agora, p.placa};
        }
        frame::InsereClausulaIn(ChaveInconsistencias, ids);

        if (run.rejeitadas > 0) {
            transaction.rollback();
            ultimaRotaDiferente = parsed.ultimaRotaDiferente;
            outcome.resultado = 0;
        } else {
            // The file and the new order of the manifests go with the run:
            // -1 then always means that nothing of it remains.
            db::Query q(conn, QStringLiteral("UPDATE NUVRA_VEN.RETORNO_ROTEIRIZADOR SET ARQUIVO = :ARQUIVO\n"
                                             " WHERE ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO_ROTEIRIZADOR"));
            q.bind(QStringLiteral("ARQUIVO"), file.bytes)
                .bind(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), idRetorno)
                .exec();
            AjustaOrdemPedidos();
            transaction.commit();
            outcome.resultado = idRetorno;
        }
    } catch (const std::exception &e) {
        progress.hide();
        if (const auto *abandoned = dynamic_cast<const AbandonedRunError *>(&e)) {
            messages.information(abandoned->message());
            messages.error(textos::naoFoiPossivelImportar + QString::fromUtf8(frame::SilentAbort().what()));
        } else {
            messages.error(textos::naoFoiPossivelImportar + frame::errorText(e));
        }
        outcome.resultado = -1;
        return outcome;
    }

    progress.hide();
    if (outcome.resultado > 0) {
        messages.information(textos::importadoComSucesso);
    } else if (ultimaRotaDiferente) {
        messages.error(QStringLiteral("Atenção, todos os pedidos devem ter o mesmo idRoute."));
        outcome.resultado = -1;
    } else {
        messages.error(textos::pedidosNaoImportados);
    }
    return outcome;
}

} // namespace nuvra::planners
