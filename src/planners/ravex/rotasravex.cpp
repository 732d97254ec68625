/*
 * Turns the Ravex routes of one day into return records and manifests, and links each route's
 * orders to its manifest. processaRetorno runs OperacaoRoteirizadorRetorno inside
 * IntegracaoApi::executa, which validates the parameters and authenticates before calling
 * obterRotas. obterRotas opens one transaction, takes the company's import lock, asks for the
 * routes from the resource's pointer to one day later, and hands each route to processaRota.
 * processaRota skips a route that was already placed, opens a savepoint, inserts the return and
 * manifest rows, and lets obterItensRota link the orders one at a time. The transaction, the
 * open-savepoint flag, the last answer and the RotasRecebidas counts live in members shared by
 * these calls.
 */
#include "planners/ravex/rotasravex.h"

#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/userio.h"
#include "planners/common/fileimport.h"
#include "planners/common/returnfile.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QCoreApplication>

namespace {
// Gives tr() the PlannersRavex translation context, the same one the QT_TRANSLATE_NOOP texts below
// use.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersRavex)
};
} // namespace

namespace nuvra::planners::ravex {

namespace {

using Chamada = IntegracaoApi::Chamada;

// A number of the answer: a JSON number, or text with "." as the decimal
// separator, whatever the workstation's settings.
// texto empty: nothing came.
[[noreturn]] void naoNumero(const QString &texto, const QString &campo)
{
    const TextoDuplo frase = textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "O Ravex enviou %1 em \"%2\", que não é um número."));
    if (!texto.isEmpty())
        throw FalhaRavex(frase.arg(texto, campo));
    const TextoDuplo nada = textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "nada"));
    // With no text, the word "nada" goes into the stored form and its translation into the shown
    // form, so each form stays in a single language.
    throw FalhaRavex({frase.guardado.arg(nada.guardado, campo), frase.mostrado.arg(nada.mostrado, campo)});
}

double numeroDaResposta(const QString &texto, const QString &campo)
{
    // The text is trimmed before parsing. If parsing fails, non-empty text is quoted in the
    // message, and empty text becomes "nada".
    if (const std::optional<double> n = parseDecimal(texto.trimmed()))
        return *n;
    // naoNumero always throws, so the function needs no return after it.
    naoNumero(texto.isEmpty() ? QString() : u'"' + texto + u'"', campo);
}

double numeroDaResposta(const QJsonValue &v, const QString &campo)
{
    // A JSON number is returned unchanged, and a JSON string is parsed as text. Any other value
    // (null, bool, object, array) is named in the message by its compact JSON form. A missing key
    // is undefined and counts as nothing.
    if (v.isDouble())
        return v.toDouble();
    if (v.isString())
        return numeroDaResposta(v.toString(), campo);
    // The value is wrapped in a one-element array so it can be serialised, then the brackets are
    // cut off. For example, true gives "[true]", then mid(1) and chopped(1) leave "true".
    naoNumero(v.isUndefined() ? QString()
                              : QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1),
              campo);
}

// "2026-05-04T08:00:00.000Z": the pointer's time as it stands, no time zone.
QString iso8601(const QDateTime &t)
{
    // The 'Z' is a literal character: the time is written unchanged, with no conversion to UTC.
    return t.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

db::Connection &shared()
{
    // The "Data_Base" connection is dereferenced without a null check.
    return *db::Connection::byAlias(QStringLiteral("Data_Base"));
}

// Nothing to paint and no one to ask: a wait goes on.
class SemProgresso final : public frame::Progress {
public:
    void setLabel(const QString &) override {}
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void paint() override {}
    void hide() override {}
};

} // namespace

ImportOutcome desfecho(const RotasRecebidas &recebidas)
{
    // The manifests are always passed on. When the retrieval ended with no return records, the
    // outcome is "nothing new". When return records exist, resultado is the last one only if the
    // retrieval ended and nothing was refused; otherwise it is 0. For example, with retornos [501,
    // 502], concluida set and recusados 0, resultado is 502; with recusados 1, it is 0. When the
    // retrieval did not end and there are no return records, the outcome stays default.
    ImportOutcome outcome;
    outcome.romaneios = recebidas.romaneios;
    if (recebidas.concluida && recebidas.retornos.isEmpty())
        outcome.semNovidade = true; // no route, or only routes placed before
    else if (!recebidas.retornos.isEmpty())
        outcome.resultado = recebidas.concluida && recebidas.recusados == 0 ? recebidas.retornos.constLast() : 0;
    return outcome;
}

RotasRavex::RotasRavex(IntegracaoApi &api, frame::Progress *progress) : m_api(api), m_progress(progress) {}

RotasRavex::~RotasRavex() = default;

RotasRecebidas RotasRavex::processaRetorno()
{
    // Cleared first, so a second run does not add its counts to the first run's.
    m_recebidas = {};
    m_api.executa([this](const QString &layout, int idApi) { OperacaoRoteirizadorRetorno(layout, idApi); });
    return m_recebidas;
}

void RotasRavex::OperacaoRoteirizadorRetorno(const QString &AIntegracao, int AIdAPI)
{
    // When validation or authentication fails, the flow stops here with no message of its own.
    if (!m_api.ValidaParametrizacao(AIntegracao, AIdAPI) || !m_api.Autenticacao(QStringLiteral("Authenticate"), AIdAPI))
        return;
    obterRotas(QStringLiteral("obterRotas"), AIdAPI);
}

bool RotasRavex::obterRotas(const QString &ARecurso, int AIdAPI)
{
    // The whole retrieval is one transaction under the company's import
    // lock, so another workstation reads the pointer only once this one has
    // moved it; each route is a savepoint of its own.
    db::Connection &session = shared();
    // The flag is cleared so that encerraTransacao commits this new transaction exactly once.
    m_transacao = std::make_unique<RunTransaction>(session);
    m_transacaoEncerrada = false;
    const auto fim = qScopeGuard([this] { m_transacao.reset(); }); // rolls back what is still open
    SemProgresso semProgresso;
    lockCompanyImports(m_api.vCodigoEmpresa, m_progress ? *m_progress : semProgresso);

    Chamada c;
    c.progresso = Tr::tr("Localizando Rotas");
    c.recurso = ARecurso;
    c.metodo = "GET";
    const RecursoApi recurso = m_api.abreRecurso(ARecurso, AIdAPI);
    // The date window is sent only when the resource exists and has a non-null user and password.
    // Otherwise the GET carries no query.
    if (recurso.existe && !recurso.usuario.isNull() && !recurso.senha.isNull()) {
        // The pointer must be in dd/MM/yyyy HH:mm:ss form. The window runs from the pointer to the
        // same time on the next day.
        const QDateTime inicio =
            QDateTime::fromString(recurso.dataInicial, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!inicio.isValid())
            throw FalhaRavex(textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex",
                                                          "O ponteiro do recurso %1 não é uma data e hora (dd/mm/aaaa "
                                                          "hh:mm:ss): corrija-o no Console de Integração."))
                                 .arg(ARecurso));
        c.consulta = QStringLiteral("pDataInicial=") + iso8601(inicio) + QStringLiteral("&pDataFinal=") +
                     iso8601(inicio.addDays(1));
    }
    // The answer is kept in m_ultima so the catch below can quote it.
    m_ultima = m_api.chamaRecurso(c, AIdAPI);
    const IntegracaoApi::Resposta rotas = m_ultima;
    try {
        // A failed call passes through the catch as a SilentAbort, so the failure message quotes
        // the answer's own text.
        if (!rotas.sucesso)
            throw frame::SilentAbort();
        // The answer is checked here for a "data" array. The routes are then taken out as text, so
        // each route keeps its keys in the answer's order.
        const QJsonObject resposta = QJsonDocument::fromJson(rotas.conteudo.toUtf8()).object();
        if (!resposta.value(QStringLiteral("data")).isArray())
            throw FalhaRavex(textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "A resposta do Ravex não traz a lista de rotas em \"data\".")));
        const QStringList lista = elementosJson(membroJson(rotas.conteudo, QStringLiteral("data")));
        // Counts every listed route, including routes that are skipped as already placed.
        m_recebidas.rotas = int(lista.size());
        if (lista.isEmpty()) {
            m_api.exibirLog(Tr::tr("Nenhuma Roteirização Disponível..."), LogColour::Highlight);
        } else {
            m_api.exibirLog(Tr::tr("Rotas Localizadas"), LogColour::Black);
            for (const QString &rota : lista) {
                // processaRota returns false when any order of the route was refused. In that case
                // concluida stays false and no log row moves the pointer.
                if (!processaRota(rota, AIdAPI)) {
                    encerraTransacao(); // the routes placed so far stay; the pointer does not move
                    return false;
                }
            }
        }
        // This row moves the pointer: the next retrieval asks from now.
        m_api.vStatusCode = 200;
        m_api.gravarLogIntegracao(ARecurso, 0, QStringLiteral("Rotas finalizada e Concluído"), rotas.conteudo,
                                  QStringLiteral("{}"), getCamposJsonString(rotas.conteudo, QStringLiteral("id")), 200,
                                  AIdAPI);
        // Commits the routes placed so far and releases the import lock taken above.
        encerraTransacao();
        m_recebidas.concluida = true;
        return true;
    } catch (const std::exception &e) {
        // The route in progress is undone; the routes placed before it stay,
        // as their orders are linked and the next retrieval skips them.
        if (m_rotaAberta) {
            m_rotaAberta = false;
            session.execute(QStringLiteral("ROLLBACK TO SAVEPOINT nuvra_rota_ravex"));
        }
        encerraTransacao();
        // A stop already told shows the last answer; any other error its own text.
        const bool jaDito = dynamic_cast<const frame::SilentAbort *>(&e) != nullptr;
        m_api.falha(m_ultima, QStringLiteral("Atualização de Rotas Pendente"),
                    Tr::tr("Atenção! Falha na Atualização de Rotas - %1, verifique no console de integração")
                        .arg(jaDito ? m_ultima.texto() : frame::errorText(e)));
        // The error goes up as a SilentAbort because falha has already been given its text.
        throw frame::SilentAbort();
    }
}

void RotasRavex::encerraTransacao()
{
    // Idempotent: after one commit, any later call does nothing. This is what lets the catch in
    // obterRotas run after localizarVeiculoPlaca has already committed.
    if (m_transacao && !m_transacaoEncerrada) {
        m_transacaoEncerrada = true;
        m_transacao->commit();
    }
}

bool RotasRavex::processaRota(const QString &rota, int AIdAPI)
{
    db::Connection &session = shared();
    m_api.exibirLog(Tr::tr("Iniciando Roteirização"), LogColour::Black);
    const int empresa = m_api.vCodigoEmpresa;

    // A route an earlier retrieval placed (one that ended before moving the
    // pointer) is not placed twice.
    const QString id = getCamposJsonString(rota, QStringLiteral("id"));
    // Finds the lowest manifest number among this company's Ravex return records whose manifest
    // carries this route id.
    const QVariant existente = db::Query::scalar(
        session,
        QStringLiteral("select min(m.sequencial_romaneio) from nuvra_ven.retorno_roteirizador r"
                       " join nuvra_ven.romaneio m on m.id_retorno_roteirizador = r.id_retorno_roteirizador"
                       " where r.codigo_empresa = :empresa and r.nome_arquivo = 'Retorno Integração RAVEX'"
                       " and m.id_integracao_ravex = :id"),
        {{QStringLiteral("empresa"), empresa}, {QStringLiteral("id"), id}});
    // An empty id never matches, so a route without an id is always placed again.
    if (!id.isEmpty() && !existente.isNull()) {
        m_api.exibirLog(Tr::tr("Rota id: %1 já importada no romaneio %2.").arg(id, numeroTexto(existente.toDouble())),
                        LogColour::Highlight);
        return true;
    }

    // The savepoint has a fixed name, so only one route can be open at a time. m_rotaAberta tracks
    // it for the rollback paths.
    session.execute(QStringLiteral("SAVEPOINT nuvra_rota_ravex"));
    m_rotaAberta = true;
    // A null or empty freight parameter becomes "0".
    const QString frete = fretePadrao.isNull() || fretePadrao.toString().isEmpty() ? QStringLiteral("0")
                                                                                   : fretePadrao.toString();
    const double romaneio = m_api.Sequence(QStringLiteral("NUVRA_VEN.SQ_ROMANEIO"));
    m_api.vSequencialRomaneio = romaneio;
    const QString placa = getCamposJsonString(membroJson(rota, QStringLiteral("veiculo")), QStringLiteral("Placa"));
    // The distance comes in metres and is stored in km: for example, "12500" gives 12.5. A missing
    // field is empty text, which throws a "nada" failure.
    const double km = numeroDaResposta(getCamposJsonString(rota, QStringLiteral("distanciaAjustadaemMetros")),
                                       QStringLiteral("distanciaAjustadaemMetros")) /
                      1000;
    // The vehicle is resolved before any row is inserted. An unknown plate throws from inside
    // localizarVeiculoPlaca.
    const int veiculo = localizarVeiculoPlaca(placa, empresa, romaneio);
    vIdRota = id;

    // The time is kept in m_agora so that obterItensRota stamps the orders with the same time as
    // their manifest.
    m_agora = frame::DataServidor();
    const QDateTime &agora = m_agora;
    const double retorno = m_api.Sequence(QStringLiteral("NUVRA_VEN.SQ_RETORNO_ROTEIRIZADOR"));
    // One statement inserts the return record and selects the manifest from it, so the two rows
    // are written together or not at all.
    db::Query registro(session, QStringLiteral(R"(
        with retorno as (
          insert into nuvra_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, data_importacao,
                                                      nome_arquivo, situacao)
          values (:retorno, :empresa, :agora, 'Retorno Integração RAVEX', 'F')
          returning id_retorno_roteirizador)
        insert into nuvra_ven.romaneio (id_integracao_ravex, id_retorno_roteirizador, sequencial_romaneio, codigo_empresa,
                                        exportacao, tipo_transporte, expedido, liberado, valor_frete, local_expedicao,
                                        possui_romaneio_transbordo, codigo_modalidade_frete, frete, data, data_saida,
                                        km_final, km_inicial, vale, sobra, em_expedicao, impresso_faturamento,
                                        impresso_estoque, nao_possui_bo, nao_possui_cheque, pagar_descarga,
                                        pagar_entrega, despesa_adicional_frete, expedicao_palm, usuario_visto,
                                        codigo_veiculo, valor_pedagio)
        select :id_rota, id_retorno_roteirizador, :romaneio, :empresa, 0, 'PR', 0, 1, 0, 'L', 0, :frete, 'E',
               :agora, :agora, :km, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :usuario, :veiculo, 0
          from retorno)"));
    registro.bind(QStringLiteral("retorno"), retorno)
        .bind(QStringLiteral("empresa"), empresa)
        .bind(QStringLiteral("agora"), agora)
        .bind(QStringLiteral("id_rota"), vIdRota)
        .bind(QStringLiteral("romaneio"), romaneio)
        .bind(QStringLiteral("frete"), frete)
        .bind(QStringLiteral("km"), km)
        .bind(QStringLiteral("usuario"), frame::UsuarioAtual())
        .bind(QStringLiteral("veiculo"), veiculo)
        .exec();

    // The orders are linked inside the route's savepoint, against the return record just inserted.
    const bool todos = obterItensRota(QStringLiteral("obterItensRota"), placa, retorno, AIdAPI);
    // The route stands with the orders it took, whatever was refused.
    m_rotaAberta = false;
    // The savepoint is released even when some orders were refused, so the route and its accepted
    // orders stay.
    session.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_rota_ravex"));
    // The route is recorded before the early return, so desfecho counts it even when orders were
    // refused.
    m_recebidas.retornos << retorno;
    m_recebidas.romaneios << romaneio;
    if (!todos)
        return false;
    m_api.exibirLog(Tr::tr("Roteirização id: %1 concluída...").arg(vIdRota), LogColour::Green);
    return true;
}

int RotasRavex::localizarVeiculoPlaca(const QString &placa, int empresa, double romaneio)
{
    // A plate that is missing from the map gives 0, so any value not above 0 counts as no vehicle.
    const int veiculo = vehicleCodes({placa}).value(placa);
    if (veiculo > 0)
        return veiculo;
    // The row stays: it is why the retrieval stopped.
    db::Connection &session = shared();
    // The half-placed route is undone first, so the commit below keeps the earlier routes and the
    // inconsistency row without this route's rows.
    if (m_rotaAberta) {
        m_rotaAberta = false;
        session.execute(QStringLiteral("ROLLBACK TO SAVEPOINT nuvra_rota_ravex"));
        session.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_rota_ravex"));
    }
    db::Query q(session, QStringLiteral(R"(
        insert into nuvra_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_romaneio, sequencial_pedido,
                                                             descricao_inconsistencia, codigo_empresa, data_importacao,
                                                             placa)
        values (:id, :romaneio, 0, :descricao, :empresa, :agora, :placa))"));
    // The manifest number recorded here is the one drawn for the route that was just undone.
    q.bind(QStringLiteral("id"), m_api.Sequence(QStringLiteral("NUVRA_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON")))
        .bind(QStringLiteral("romaneio"), romaneio)
        .bind(QStringLiteral("descricao"), textos::veiculoNaoCadastrado)
        .bind(QStringLiteral("empresa"), empresa)
        .bind(QStringLiteral("agora"), frame::DataServidor())
        .bind(QStringLiteral("placa"), placa)
        .exec();
    // After this commit, the SilentAbort reaches the catch in obterRotas. That catch finds no
    // savepoint open and nothing left to commit.
    encerraTransacao();
    m_api.exibirLog(Tr::tr("Atenção! Veículo não cadastrado, verifique no console de integração"), LogColour::Red);
    throw frame::SilentAbort();
}

bool RotasRavex::obterItensRota(const QString &ARecurso, const QString &APlaca, double idRetornoRoterizador, int AIdAPI)
{
    Chamada c;
    c.progresso = Tr::tr("Localizando Ítens Rotas...");
    c.recurso = ARecurso;
    c.metodo = "GET";
    // The ":id_rota" placeholder in the resource is replaced with the id of the route in progress.
    c.trocas = {{QStringLiteral(":id_rota"), vIdRota}};
    m_ultima = m_api.chamaRecurso(c, AIdAPI);
    const IntegracaoApi::Resposta itens = m_ultima;
    // falhou always throws, so no path continues after it is called.
    const auto falhou = [&](const QString &texto) {
        m_api.falha(itens, QStringLiteral("Atualização de Ítens Rotas Pendente"),
                    Tr::tr("Atenção! Falha na Atualização de Ítens Rotas - %1, verifique no console de integração").arg(texto));
        throw frame::SilentAbort();
    };
    if (!itens.sucesso)
        falhou(itens.texto());

    db::Connection &session = shared();
    const int empresa = m_api.vCodigoEmpresa;
    // Every log row written for these items uses the same key, the "id" of the answer.
    const QString chave = getCamposJsonString(itens.conteudo, QStringLiteral("id"));
    bool result = true;
    try {
        const QJsonValue data = QJsonDocument::fromJson(itens.conteudo.toUtf8()).object().value(QStringLiteral("data"));
        if (!data.isArray())
            throw FalhaRavex(textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "A resposta do Ravex não traz os pedidos da rota em \"data\".")));
        // m_agora is set by processaRota. The server time is used only when it is not set.
        const QDateTime agora = m_agora.isValid() ? m_agora : frame::DataServidor();
        const QString usuario = frame::UsuarioAtual();
        // A null ordemCarregamento reuses the previous value, and the first default is 0. For
        // example, values 1, null, 3 store 1, 1, 3.
        double ordem = 0;
        for (const QJsonValue &elemento : data.toArray()) {
            const QJsonObject pedido = elemento.toObject().value(QStringLiteral("pedido")).toObject();
            const double numero = numeroDaResposta(pedido.value(QStringLiteral("numero")), QStringLiteral("numero"));
            const QJsonValue ordemCarregamento = pedido.value(QStringLiteral("ordemCarregamento"));
            if (!ordemCarregamento.isNull()) // left open by Ravex: the stop before it's
                ordem = numeroDaResposta(ordemCarregamento, QStringLiteral("ordemCarregamento"));

            // The checks run in a fixed order: other company, then already on a manifest, then
            // cancelled. The first one that matches names the refusal.
            const OrderFacts f = orderFacts({numero}, empresa).value(numero);
            QString recusa;
            if (!f.daEmpresa)
                recusa = Tr::tr("Pedido não é da empresa corrente");
            else if (f.romaneio)
                recusa = Tr::tr("Pedido já está vinculado a um romaneio");
            else if (f.cancelado)
                recusa = Tr::tr("Pedido cancelado");
            if (recusa.isEmpty()) {
                // Placed whole or not at all: a refusal by the database undoes only this order.
                const std::optional<QString> erro = tryStatement(session, [&] {
                    db::Query q(session, QStringLiteral(R"(
                        with registro as (
                          insert into nuvra_ven.retorno_roteirizador_pedido (id_retorno_roteirizador_pedido,
                                 id_retorno_roteirizador, codigo_empresa, placa, ordem_carregamento, sequencial_pedido)
                          values (nextval('nuvra_ven.sq_retorno_roteirizador_pedido'), :retorno, :empresa, :placa,
                                  :ordem, :pedido))
                        update nuvra_ven.pedido
                           set sequencial_romaneio = :romaneio, usuario_inclusao_romaneio = :usuario,
                               data_inclusao_romaneio = :agora
                         where sequencial_pedido = :pedido)"));
                    q.bind(QStringLiteral("retorno"), idRetornoRoterizador)
                        .bind(QStringLiteral("empresa"), empresa)
                        .bind(QStringLiteral("placa"), APlaca)
                        .bind(QStringLiteral("ordem"), ordem)
                        .bind(QStringLiteral("pedido"), numero)
                        .bind(QStringLiteral("romaneio"), m_api.vSequencialRomaneio)
                        .bind(QStringLiteral("usuario"), usuario)
                        .bind(QStringLiteral("agora"), agora)
                        .exec();
                    m_api.gravarLogIntegracao(ARecurso, 0, QStringLiteral("Atualização de Ítens Rotas Concluído"),
                                              itens.conteudo, QStringLiteral("{}"), chave, 200, AIdAPI);
                });
                if (!erro) {
                    ++m_recebidas.aceitos;
                    continue;
                }
                // A database refusal is handled like a check refusal, with the database's text
                // added.
                recusa = Tr::tr("Pedido %1 não foi vinculado ao romaneio: %2").arg(numeroTexto(numero), *erro);
            }
            // The order is left as it was; the route keeps the others.
            ++m_recebidas.recusados;
            result = false;
            m_api.exibirLog(recusa, LogColour::Red);
            m_api.gravarLogIntegracao(ARecurso, 0, QStringLiteral("Atualização de Ítens Rotas Pendente"), itens.conteudo,
                                      QStringLiteral("{}"), chave, 999, AIdAPI);
        }
    } catch (const frame::SilentAbort &) {
        // A SilentAbort passes through unchanged. Any other error, including a bad number, goes to
        // falhou.
        throw;
    } catch (const std::exception &e) {
        falhou(frame::errorText(e));
    }
    // Returns false when at least one order was refused, true otherwise.
    return result;
}

} // namespace nuvra::planners::ravex
