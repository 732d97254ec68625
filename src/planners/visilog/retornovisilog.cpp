/*
 * Turns the route service's JSON answer into routes and stops for the common placement run, then
 * hands them to placeRoutes with the Visilog policy. leRotasVisilog walks the array route by
 * route. The helpers below name where each field sits, counted from one, and send any malformed
 * value to recusa, so parsing stops at the first fault with one frame::Failure.
 * processaRetornoVisilog copies the request's company and default freight, sets the policy and
 * passes parsing as a callback, so the answer is read inside the placement run.
 */
#include "planners/visilog/retornovisilog.h"

#include "planners/common/returnfile.h"

#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/userio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersVisilog)
};
} // namespace

namespace nuvra::planners {

namespace {

// Routes are counted from zero in the loop and from one in messages: the route at index 0 is told
// as "na rota 1".
QString ondeRota(qsizetype rota)
{
    return Tr::tr("na rota %1").arg(rota + 1);
}

QString ondePedido(qsizetype rota, qsizetype pedido)
{
    return Tr::tr("no pedido %1 da rota %2").arg(pedido + 1).arg(rota + 1);
}

// Every parse fault ends here; being noreturn lets numero and texto end without a return after
// calling it.
[[noreturn]] void recusa(const QString &texto)
{
    throw frame::Failure(Tr::tr("O retorno do Visilog é inválido: %1").arg(texto));
}

// The value is stored in the caller's guarda and a reference to it is returned, so the result
// outlives the call and can go straight into texto. A key present with null counts as present;
// only an absent key is refused.
const QJsonValue &exige(const QJsonObject &objeto, const QString &chave, const QString &onde, QJsonValue &guarda)
{
    guarda = objeto.value(chave);
    if (guarda.isUndefined())
        recusa(Tr::tr("falta o campo %1 %2.").arg(chave, onde));
    return guarda;
}

// A number, or a text holding one (the service is not strict about it).
double numero(const QJsonObject &objeto, const QString &chave, const QString &onde)
{
    QJsonValue v;
    exige(objeto, chave, onde, v);
    if (v.isDouble())
        return v.toDouble();
    // A text is trimmed before parseDecimal, so " 12 " reads as 12; a text it cannot parse falls
    // through to the refusal.
    if (v.isString())
        if (const std::optional<double> d = parseDecimal(v.toString().trimmed()))
            return *d;
    recusa(Tr::tr("o campo %1 %2 não é um número.").arg(chave, onde));
}

// A text, or a number written as text (the service sends either).
QString texto(const QJsonValue &v, const QString &chave, const QString &onde)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return numberText(v.toDouble());
    // A null gives an empty text; for ROT_PLACA that sends the route down the unplated branch
    // below.
    if (v.isNull())
        return QString();
    recusa(Tr::tr("o campo %1 %2 não é um texto nem um número.").arg(chave, onde));
}

} // namespace

ParsedReturn leRotasVisilog(const QString &arquivoJSon)
{
    QJsonParseError erro;
    // fromJson takes bytes, so the text is encoded to UTF-8 first; the offset in the message is a
    // position in those bytes.
    const QJsonDocument doc = QJsonDocument::fromJson(arquivoJSon.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        recusa(Tr::tr("o texto não é JSON (%1, posição %2).").arg(erro.errorString()).arg(erro.offset));
    if (!doc.isArray())
        recusa(Tr::tr("o texto não é uma lista de rotas."));
    const QJsonArray rotas = doc.array();
    ParsedReturn out;
    out.routes.reserve(rotas.size());
    for (qsizetype r = 0; r < rotas.size(); ++r) {
        if (!rotas[r].isObject())
            recusa(Tr::tr("a rota %1 não é um objeto.").arg(r + 1));
        const QJsonObject rota = rotas[r].toObject();
        ReturnRoute route;
        QJsonValue v;
        // ROT_PLACA is required on every route; a null or empty value both lead to the unplated
        // branch.
        route.placa = texto(exige(rota, QStringLiteral("ROT_PLACA"), ondeRota(r), v), QStringLiteral("ROT_PLACA"),
                            ondeRota(r));
        // Without a plate the route is only named in its row: its orders are not read.
        if (route.placa.isEmpty()) {
            route.codigo = texto(exige(rota, QStringLiteral("ROT_CODROTA"), ondeRota(r), v),
                                 QStringLiteral("ROT_CODROTA"), ondeRota(r));
            out.routes << route;
            continue;
        }
        v = rota.value(QStringLiteral("ROT_LISTPED"));
        if (v.isUndefined()) {
            out.routes << route; // a route without orders
            continue;
        }
        if (!v.isArray())
            recusa(Tr::tr("o campo ROT_LISTPED %1 não é uma lista de pedidos.").arg(ondeRota(r)));
        const QJsonArray pedidos = v.toArray();
        for (qsizetype p = 0; p < pedidos.size(); ++p) {
            if (!pedidos[p].isObject())
                recusa(Tr::tr("o pedido %1 da rota %2 não é um objeto.").arg(p + 1).arg(r + 1));
            const QJsonObject pedido = pedidos[p].toObject();
            ReturnStop stop;
            // Each stop carries the route's plate in both plate fields.
            stop.placaVerificacao = stop.placaRegistro = route.placa;
            stop.pedido = numero(pedido, QStringLiteral("PED_DOC"), ondePedido(r, p));
            // The planner's last stop is loaded first.
            stop.ordem = double(pedidos.size()) - numero(pedido, QStringLiteral("PED_ROTA_SEQ"), ondePedido(r, p)) + 1;
            stop.rotaVisilog = numero(pedido, QStringLiteral("PED_ROTA"), ondePedido(r, p));
            route.stops << stop;
        }
        out.routes << route;
    }
    return out;
}

ImportOutcome processaRetornoVisilog(const VisilogImportRequest &request, frame::Messages &messages,
                                     frame::Progress &progress)
{
    // Only the company and the default freight go into the run; the JSON text is read in the
    // callback below.
    ImportRequest run;
    run.codigoEmpresa = request.codigoEmpresa;
    run.fretePadrao = request.fretePadrao;
    PlacementPolicy policy;
    policy.nomeArquivo = nomeArquivoVisilog;
    policy.tudoOuNada = false;
    // Unplated routes are recorded with this text, its %1 filled with the route.
    policy.semPlaca = placaNaoCadastrada;
    policy.semVeiculoRecusaPedidos = false;
    policy.romaneio = PlacementPolicy::Romaneio::Terceiro;
    policy.fretePadraoComoEsta = true;
    policy.apagaRomaneioVazio = true;
    policy.ignoraRepeticao = true; // the service gives the whole period at every call
    policy.reordena = false;
    policy.gravaOrdemNoPedido = true;
    policy.codigoRotaVisilog = true;
    // The whole answer is read before anything is written; the file
    // importers' lock makes a Visilog run and a file run of one company wait
    // for each other.
    return placeRoutes(
        policy, run,
        [&] {
            // The clearing runs inside the callback, just before parsing, so it happens only when
            // placeRoutes asks for the routes.
            frame::LimpaClausulaIn(ChaveInconsistencias);
            return leRotasVisilog(request.arquivoJSon);
        },
        messages, progress);
}

} // namespace nuvra::planners
