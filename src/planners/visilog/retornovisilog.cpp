#include "planners/visilog/retornovisilog.h"

#include "planners/common/fileimport.h"

#include "planners/common/returnfile.h"

#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/userio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace nuvra::planners {

namespace {

db::Connection &shared()
{
    return *db::Connection::byAlias(QStringLiteral("Data_Base"));
}

QString ondeRota(qsizetype rota)
{
    return QStringLiteral("na rota %1").arg(rota + 1);
}

QString ondePedido(qsizetype rota, qsizetype pedido)
{
    return QStringLiteral("no pedido %1 da rota %2").arg(pedido + 1).arg(rota + 1);
}

[[noreturn]] void recusa(const QString &texto)
{
    throw frame::Failure(QStringLiteral("O retorno do Visilog é inválido: ") + texto);
}

const QJsonValue &exige(const QJsonObject &objeto, const QString &chave, const QString &onde, QJsonValue &guarda)
{
    guarda = objeto.value(chave);
    if (guarda.isUndefined())
        recusa(QStringLiteral("falta o campo %1 %2.").arg(chave, onde));
    return guarda;
}

// A number, or a text holding one (the service is not strict about it).
double numero(const QJsonObject &objeto, const QString &chave, const QString &onde)
{
    QJsonValue v;
    exige(objeto, chave, onde, v);
    if (v.isDouble())
        return v.toDouble();
    if (v.isString())
        if (const std::optional<double> d = parseDecimal(v.toString().trimmed()))
            return *d;
    recusa(QStringLiteral("o campo %1 %2 não é um número.").arg(chave, onde));
}

// A text, or a number written as text (the service sends either).
QString texto(const QJsonValue &v, const QString &chave, const QString &onde)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return numberText(v.toDouble());
    if (v.isNull())
        return QString();
    recusa(QStringLiteral("o campo %1 %2 não é um texto nem um número.").arg(chave, onde));
}

} // namespace

QList<VisilogRoute> leRotasVisilog(const QString &arquivoJSon)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(arquivoJSon.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        recusa(QStringLiteral("o texto não é JSON (%1, posição %2).").arg(erro.errorString()).arg(erro.offset));
    if (!doc.isArray())
        recusa(QStringLiteral("o texto não é uma lista de rotas."));
    const QJsonArray rotas = doc.array();
    QList<VisilogRoute> out;
    out.reserve(rotas.size());
    for (qsizetype r = 0; r < rotas.size(); ++r) {
        if (!rotas[r].isObject())
            recusa(QStringLiteral("a rota %1 não é um objeto.").arg(r + 1));
        const QJsonObject rota = rotas[r].toObject();
        VisilogRoute route;
        QJsonValue v;
        route.placa = texto(exige(rota, QStringLiteral("ROT_PLACA"), ondeRota(r), v), QStringLiteral("ROT_PLACA"),
                            ondeRota(r));
        // Without a plate the route is only named in its row: its orders are not read.
        if (route.placa.isEmpty()) {
            route.codigo = texto(exige(rota, QStringLiteral("ROT_CODROTA"), ondeRota(r), v),
                                 QStringLiteral("ROT_CODROTA"), ondeRota(r));
            out << route;
            continue;
        }
        v = rota.value(QStringLiteral("ROT_LISTPED"));
        if (v.isUndefined()) {
            out << route; // a route without orders
            continue;
        }
        if (!v.isArray())
            recusa(QStringLiteral("o campo ROT_LISTPED %1 não é uma lista de pedidos.").arg(ondeRota(r)));
        const QJsonArray pedidos = v.toArray();
        for (qsizetype p = 0; p < pedidos.size(); ++p) {
            if (!pedidos[p].isObject())
                recusa(QStringLiteral("o pedido %1 da rota %2 não é um objeto.").arg(p + 1).arg(r + 1));
            const QJsonObject pedido = pedidos[p].toObject();
            VisilogOrder order;
            order.pedido = numero(pedido, QStringLiteral("PED_DOC"), ondePedido(r, p));
            order.sequencia = numero(pedido, QStringLiteral("PED_ROTA_SEQ"), ondePedido(r, p));
            order.rotaVisilog = numero(pedido, QStringLiteral("PED_ROTA"), ondePedido(r, p));
            route.pedidos << order;
        }
        out << route;
    }
    return out;
}

ImportOutcome processaRetornoVisilog(const VisilogImportRequest &request, frame::Messages &messages,
                                     frame::Progress &progress)
{
    ImportOutcome outcome;
    db::Connection &conn = shared();
    int contagem = 0;
    try {
        frame::LimpaClausulaIn(ChaveInconsistencias);
        // The whole answer is read before anything is written.
        const QList<VisilogRoute> rotas = leRotasVisilog(request.arquivoJSon);

        RunTransaction transaction(conn);
        const int empresa = request.codigoEmpresa;
        // The file importers' lock: a Visilog run and a file run of one company wait for each other.
        lockCompanyImports(empresa, progress);
        progress.setLabel(QStringLiteral("Gravando os romaneios..."));
        progress.paint();
        const QVariant &frete = request.fretePadrao;
        const QDateTime agora = frame::DataServidor();
        const QString usuario = frame::UsuarioAtual();

        const double idRetorno = frame::ProximoSequencial(QStringLiteral("NUVRA_VEN.SQ_RETORNO_ROTEIRIZADOR"));
        db::Query q(conn, QStringLiteral(
                              "INSERT INTO NUVRA_VEN.RETORNO_ROTEIRIZADOR\n"
                              "  (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO)\n"
                              "VALUES (:ID_RETORNO_ROTEIRIZADOR, :CODIGO_EMPRESA, :DATA_IMPORTACAO, :NOME_ARQUIVO, 'F')"));
        q.bind(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), idRetorno)
            .bind(QStringLiteral("CODIGO_EMPRESA"), empresa)
            .bind(QStringLiteral("DATA_IMPORTACAO"), agora)
            .bind(QStringLiteral("NOME_ARQUIVO"), nomeArquivoVisilog)
            .exec();

        Inconsistencias inconsistencias(Importador::Visilog);
        VerificacoesRetorno verificacoes(inconsistencias);
        for (const VisilogRoute &rota : rotas) {
            // Reserved also for a route without plate: its rows name it.
            const double romaneio = frame::ProximoSequencial(QStringLiteral("NUVRA_VEN.SQ_ROMANEIO"));
            if (rota.placa.isEmpty()) {
                inconsistencias.registra(rota.placa, empresa, romaneio, 0, placaNaoCadastrada + rota.codigo);
                ++contagem;
                continue;
            }
            const int veiculo = verificacoes.codigoVeiculo(rota.placa, empresa, romaneio);
            // The carrier whose entity shares the taxpayer number of the
            // vehicle's owner; the first of several.
            q.setSql(QStringLiteral(
                "INSERT INTO NUVRA_VEN.ROMANEIO\n"
                "  (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, EXPORTACAO, TIPO_TRANSPORTE,\n"
                "   EXPEDIDO, LIBERADO, VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO,\n"
                "   CODIGO_MODALIDADE_FRETE, KM_INICIAL, KM_FINAL, VALE, SOBRA, EM_EXPEDICAO,\n"
                "   IMPRESSO_FATURAMENTO, IMPRESSO_ESTOQUE, NAO_POSSUI_BO, NAO_POSSUI_CHEQUE,\n"
                "   PAGAR_DESCARGA, PAGAR_ENTREGA, DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM,\n"
                "   USUARIO_VISTO, CODIGO_VEICULO, SEQUENCIAL_TRANSPORTADORA, PLACA_VEICULO)\n"
                "SELECT :ROMANEIO, :CODIGO_EMPRESA, LOCALTIMESTAMP(0), LOCALTIMESTAMP(0), 0, 'TE',\n"
                "       0, 1, 0, 'L', 0,\n"
                "       :FRETE_PADRAO, 0, 0, 0, 0, 0,\n"
                "       0, 0, 0, 0,\n"
                "       0, 0, 0, 0,\n"
                "       :USUARIO, :VEICULO,\n"
                "       (SELECT T.SEQUENCIAL_TRANSPORTADORA\n"
                "          FROM NUVRA_FRO.EQUIPAMENTO Q\n"
                "          JOIN NUVRA_FRO.PROPRIETARIO O ON O.CODIGO_PROPRIETARIO = Q.CODIGO_PROPRIETARIO\n"
                "          JOIN NUVRA_VEN.ENTIDADE E ON E.CPF_CNPJ = O.CNPJ_CPF\n"
                "          JOIN NUVRA_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = E.ID_ENTIDADE\n"
                "         WHERE Q.CODIGO_EQUIPAMENTO = :VEICULO\n"
                "         ORDER BY T.SEQUENCIAL_TRANSPORTADORA\n"
                "         LIMIT 1),\n"
                "       :PLACA"));
            q.bind(QStringLiteral("ROMANEIO"), romaneio)
                .bind(QStringLiteral("CODIGO_EMPRESA"), empresa)
                .bind(QStringLiteral("FRETE_PADRAO"), frete.isNull() ? QVariant() : QVariant(frete.toString()))
                .bind(QStringLiteral("USUARIO"), usuario)
                .bind(QStringLiteral("VEICULO"), veiculo)
                .bind(QStringLiteral("PLACA"), rota.placa)
                .exec();

            int aceitos = 0;
            const qsizetype total = rota.pedidos.size();
            for (const VisilogOrder &pedido : rota.pedidos) {
                // The planner's last stop is loaded first.
                const double ordem = double(total) - pedido.sequencia + 1;
                if (verificacoes.pedidoRejeitado(rota.placa, empresa, pedido.pedido, romaneio)) {
                    ++contagem;
                    continue;
                }
                q.setSql(QStringLiteral(
                    "INSERT INTO NUVRA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO\n"
                    "  (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA,\n"
                    "   ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO, CODIGO_ROTA_VISILOG)\n"
                    "VALUES (NEXTVAL('NUVRA_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO'), :ID_RETORNO_ROTEIRIZADOR,\n"
                    "        :CODIGO_EMPRESA, :PLACA, :ORDEM, :PEDIDO, :ROTA)"));
                q.bind(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), idRetorno)
                    .bind(QStringLiteral("CODIGO_EMPRESA"), empresa)
                    .bind(QStringLiteral("PLACA"), rota.placa)
                    .bind(QStringLiteral("ORDEM"), ordem)
                    .bind(QStringLiteral("PEDIDO"), pedido.pedido)
                    .bind(QStringLiteral("ROTA"), pedido.rotaVisilog)
                    .exec();
                q.setSql(QStringLiteral("UPDATE NUVRA_VEN.PEDIDO\n"
                                        "   SET SEQUENCIAL_ROMANEIO = :ROMANEIO, USUARIO_INCLUSAO_ROMANEIO = :USUARIO,\n"
                                        "       DATA_INCLUSAO_ROMANEIO = :DATA, ORDEM_CARREGAMENTO = :ORDEM\n"
                                        " WHERE SEQUENCIAL_PEDIDO = :PEDIDO"));
                q.bind(QStringLiteral("ROMANEIO"), romaneio)
                    .bind(QStringLiteral("USUARIO"), usuario)
                    .bind(QStringLiteral("DATA"), agora)
                    .bind(QStringLiteral("ORDEM"), ordem)
                    .bind(QStringLiteral("PEDIDO"), pedido.pedido)
                    .exec();
                ++aceitos;
            }
            if (aceitos == 0) {
                q.setSql(QStringLiteral("DELETE FROM NUVRA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO"));
                q.bind(QStringLiteral("ROMANEIO"), romaneio).exec();
            } else {
                outcome.romaneios << romaneio;
            }
        }
        // What could be placed stays, whatever was rejected.
        transaction.commit();
        outcome.resultado = contagem < 1 ? idRetorno : 0;
    } catch (const std::exception &e) {
        progress.hide();
        messages.error(textos::naoFoiPossivelImportar + frame::errorText(e));
        outcome.resultado = -1;
        outcome.romaneios.clear();
        return outcome;
    }
    progress.hide();
    if (outcome.resultado > 0)
        messages.information(textos::importadoComSucesso);
    else
        messages.error(textos::pedidosNaoImportados);
    return outcome;
}

} // namespace nuvra::planners
