/*
 * Stands in for the Ravex REST service on top of a FakeService, whose fallback hands every request
 * to answer(). answer() sorts each request into a kind by its path, lets the test's script answer
 * it first, and otherwise checks it in a fixed order: token and login, unknown paths, bearer
 * token, content type, method, then the body's keys. Each failed check goes through refuse(),
 * which records the reason in the shared problems list and answers 400. Sent orders and plates
 * feed a small planner, so GETs of the route list can return routes made from what the client sent
 * earlier.
 */
#include "ravexservice.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace nuvra::test {

namespace {

// One mutex for every instance; it guards m_problems, which is written from answer() on the
// server's thread and read by the test through problems().
QMutex problemsLock;

// HMAC key prefix for tokens; the password is appended, so changing senha makes every earlier
// token fail accepts().
const QByteArray signingKey = "ravex stand-in";

QString typeName(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String: return QStringLiteral("string");
    case QJsonValue::Bool: return QStringLiteral("bool");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Object: return QStringLiteral("object");
    case QJsonValue::Array: return QStringLiteral("array");
    // QJsonValue::Undefined, and any other type, gives "?".
    default: return QStringLiteral("?");
    }
}

// Tags each name as a string field, so "nome" becomes "nome:string", which matches the form
// keysInOrder() produces.
QStringList strings(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << n + QStringLiteral(":string");
    return out;
}

// The bodies the service takes, keys in order.
const QHash<QString, QStringList> &expectedBodies()
{
    // Keyed by kind; kindOf() also uses these keys to recognise single-segment resources under
    // /api. Mixed-type bodies are built by adding the non-string entries at the end, so their keys
    // are still checked in this order.
    static const QHash<QString, QStringList> bodies = {
        {QStringLiteral("grupos-referencia"), strings({QStringLiteral("nome")})},
        {QStringLiteral("pontos-referencia"),
         strings({QStringLiteral("codigo"), QStringLiteral("tipoPessoa"), QStringLiteral("cnPjCpf"),
                  QStringLiteral("numeroIdentificacao"), QStringLiteral("nome"), QStringLiteral("telefone"),
                  QStringLiteral("email"), QStringLiteral("contato"), QStringLiteral("endereco"),
                  QStringLiteral("complemento"), QStringLiteral("bairro"), QStringLiteral("cep"),
                  QStringLiteral("latitude"), QStringLiteral("longitude"), QStringLiteral("grupoReferenciaId")})},
        {QStringLiteral("produtos"), strings({QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("unidade"),
                                              QStringLiteral("pesoLiquido"), QStringLiteral("pesoBruto")})},
        {QStringLiteral("pedidos"),
         strings({QStringLiteral("numero"), QStringLiteral("estimativaEntrega"), QStringLiteral("dataPedido"),
                  QStringLiteral("pesoBruto"), QStringLiteral("pesoLiquido"), QStringLiteral("valorPedido"),
                  QStringLiteral("observacoes"), QStringLiteral("unidadeId"), QStringLiteral("pontoReferenciaId")})},
        {QStringLiteral("itens"), strings({QStringLiteral("quantidade"), QStringLiteral("valorUnitario"), QStringLiteral("produtoId")})},
        {QStringLiteral("tipos-veiculo"),
         strings({QStringLiteral("nome"), QStringLiteral("peso"), QStringLiteral("cubagem"), QStringLiteral("tara"),
                  QStringLiteral("descricao")}) +
             QStringList{QStringLiteral("ehCavalo:bool")}},
        {QStringLiteral("veiculos"),
         strings({QStringLiteral("transportadoraId"), QStringLiteral("tipoVeiculoId"), QStringLiteral("frota"),
                  QStringLiteral("placa"), QStringLiteral("peso"), QStringLiteral("cubagem"), QStringLiteral("tara"),
                  QStringLiteral("eixos")}) +
             QStringList{QStringLiteral("spot:bool"), QStringLiteral("estrangeiro:bool")}},
    };
    return bodies;
}

const QHash<QString, QString> &idPrefixes()
{
    // Prefix of the id returned for each created resource; the number after it comes from one
    // counter shared by all kinds.
    static const QHash<QString, QString> prefixes = {
        {QStringLiteral("grupos-referencia"), QStringLiteral("RVX-GR-")}, {QStringLiteral("pontos-referencia"), QStringLiteral("RVX-PR-")},
        {QStringLiteral("produtos"), QStringLiteral("RVX-PRD-")},         {QStringLiteral("pedidos"), QStringLiteral("RVX-PED-")},
        {QStringLiteral("itens"), QStringLiteral("RVX-ITM-")},            {QStringLiteral("tipos-veiculo"), QStringLiteral("RVX-TF-")},
        {QStringLiteral("veiculos"), QStringLiteral("RVX-VEI-")}};
    return prefixes;
}

FakeAnswer json(int status, const QJsonObject &body)
{
    FakeAnswer a;
    a.status = status;
    a.contentType = "application/json; charset=utf-8";
    // Compact JSON keeps the body on one line with no spaces.
    a.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return a;
}

// "success" ahead of "data", as Ravex writes it: the key lookup stops at an
// empty array, so an empty list written first would hide "success".
FakeAnswer dataAnswer(const QJsonArray &data)
{
    FakeAnswer a;
    a.contentType = "application/json; charset=utf-8";
    // The status stays at the default 200, and the body is built as text so that "success" is
    // always written first.
    a.body = R"({"success":true,"data":)" + QJsonDocument(data).toJson(QJsonDocument::Compact) + '}';
    return a;
}

} // namespace

RavexService::RavexService()
{
    http.setFallback([this](const FakeRequest &request) { return answer(request); });
}

bool RavexService::start(quint16 port)
{
    http.listenPort = port;
    return http.start();
}

QString RavexService::newToken()
{
    // Twelve random bytes encode as exactly 16 base64url characters with no padding, and that
    // alphabet has no '.', so the token always splits into three parts.
    QByteArray nonce(12, Qt::Uninitialized);
    for (char &c : nonce)
        c = char(QRandomGenerator::global()->bounded(256));
    const QByteArray part = nonce.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QByteArray mac = QMessageAuthenticationCode::hash(part, signingKey + senha.toUtf8(), QCryptographicHash::Sha256);
    // The token is "rvx." followed by the nonce, a '.', and the first 24 hex digits (12 bytes) of
    // the HMAC-SHA256 of that nonce.
    return QString::fromLatin1("rvx." + part + '.' + mac.toHex().left(24));
}

// Signed rather than remembered: a restarted stand-in still takes the
// token a database cached.
bool RavexService::accepts(const QString &token) const
{
    // Recomputes the MAC from the middle part and compares it with the last, so a token from any
    // instance that had the same senha passes.
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3 || parts[0] != u"rvx")
        return false;
    const QByteArray mac =
        QMessageAuthenticationCode::hash(parts[1].toLatin1(), signingKey + senha.toUtf8(), QCryptographicHash::Sha256);
    return parts[2].toLatin1() == mac.toHex().left(24);
}

QString RavexService::kindOf(const FakeRequest &request)
{
    const QString path = QString::fromUtf8(request.path);
    // Login paths are matched on their ending before the /api/ check, so they can sit under any
    // prefix.
    if (path.endsWith(u"/auth/login") || path.endsWith(u"/ws/autenticacao"))
        return QStringLiteral("login");
    if (!path.startsWith(u"/api/"))
        return QStringLiteral("?");
    // mid(5) drops "/api/". For example, "/api/rotas/RVX-ROTA-1/pedidos" splits into three parts
    // and gives "rota-pedidos", while "/api/produtos/" splits into "produtos" and "" and gives
    // "?".
    const QStringList parts = path.mid(5).split(u'/');
    if (parts.size() == 1 && (parts[0] == u"token" || parts[0] == u"rotas" || expectedBodies().contains(parts[0])))
        return parts[0];
    if (parts.size() == 3 && parts[0] == u"rotas" && parts[2] == u"pedidos")
        return QStringLiteral("rota-pedidos");
    // "/api/pedidos/42/itens" becomes "itens". A bare "/api/itens" also becomes "itens" through
    // expectedBodies(), and answer() later refuses it because it names no order.
    if (parts.size() == 3 && parts[0] == u"pedidos" && parts[2] == u"itens")
        return QStringLiteral("itens");
    // Any path with two or more segments under transportadoras, which lets the document that
    // follows contain '/'.
    if (parts[0] == u"transportadoras" && parts.size() >= 2)
        return QStringLiteral("transportadoras");
    return QStringLiteral("?");
}

QStringList RavexService::kinds() const
{
    QStringList out;
    // Kinds are worked out again from the recorded requests each time, so the list stays in
    // arrival order and follows any clearRequests() on http.
    for (const FakeRequest &r : http.requests())
        out << kindOf(r);
    return out;
}

QList<FakeRequest> RavexService::requestsOf(const QString &kind) const
{
    QList<FakeRequest> out;
    for (const FakeRequest &r : http.requests())
        if (kindOf(r) == kind)
            out << r;
    return out;
}

QStringList RavexService::problems() const
{
    QMutexLocker lock(&problemsLock);
    return m_problems;
}

// Clears only what was recorded; the id counter and the planning state (sent orders, planned
// routes, last plate) carry on.
void RavexService::clear()
{
    http.clearRequests();
    QMutexLocker lock(&problemsLock);
    m_problems.clear();
}

QStringList RavexService::keysInOrder(const QByteArray &text)
{
    // The full parse checks that the text is a valid object and supplies each key's type; the scan
    // below supplies only the order.
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject())
        return {};
    const QJsonObject object = doc.object();
    // QJsonObject sorts its keys: the order comes from the text.
    QStringList out;
    int depth = 0;
    bool inString = false;
    QByteArray current;
    // A small scanner that tracks bracket depth outside strings. A string closed at depth 1 and
    // followed, after optional whitespace, by ':' is a top-level key. For {"a":"x","b":{"c":1}}
    // this gives "a:string" and "b:object": "x" is followed by ',', and "c" is at depth 2.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Escapes are copied raw, with the escaped character kept, so an escaped quote does
            // not end the string.
            if (c == '\\') {
                current += c;
                if (++i < text.size())
                    current += text[i];
            } else if (c == '"') {
                inString = false;
                qsizetype j = i + 1;
                while (j < text.size() && QByteArrayView(" \t\r\n").contains(text[j]))
                    ++j;
                if (depth == 1 && j < text.size() && text[j] == ':') {
                    // Turns the raw escapes into the real key by parsing it as the only element of
                    // a JSON array.
                    const QString key = QJsonDocument::fromJson("[\"" + current + "\"]").array().at(0).toString();
                    out << key + u':' + typeName(object.value(key));
                }
            } else {
                current += c;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            current.clear();
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return out;
}

FakeAnswer RavexService::refuse(const QString &why)
{
    {
        // Scoped so the lock is released before the answer is built.
        QMutexLocker lock(&problemsLock);
        m_problems << why;
    }
    return json(400, {{QStringLiteral("success"), false}, {QStringLiteral("message"), why}});
}

FakeAnswer RavexService::answer(const FakeRequest &request)
{
    const QString kind = kindOf(request);
    FakeAnswer a = [&]() -> FakeAnswer {
        // A scripted answer skips every check below, and nothing it returns is recorded in
        // problems().
        if (script)
            if (const std::optional<FakeAnswer> scripted = script(kind, request))
                return *scripted;
        // Only the media type is compared: "application/json; charset=utf-8" becomes
        // "application/json".
        const QByteArray contentType = request.headers.value("content-type").split(';').value(0).trimmed();
        if (kind == u"token") {
            if (request.method != "POST" || contentType != "application/x-www-form-urlencoded")
                return refuse(QStringLiteral("token: POST form-encoded expected, got %1 %2")
                                  .arg(QString::fromLatin1(request.method), QString::fromLatin1(contentType)));
            QStringList names;
            const QUrlQuery form(QString::fromUtf8(request.body));
            for (const auto &[name, value] : form.queryItems(QUrl::FullyDecoded))
                names << name;
            // The exact form is required: these three fields in this order, with no duplicates and
            // nothing extra.
            if (names != QStringList{QStringLiteral("password"), QStringLiteral("username"), QStringLiteral("grant_type")})
                return refuse(QStringLiteral("token: fields %1").arg(names.join(u',')));
            if (form.queryItemValue(QStringLiteral("grant_type")) != u"password")
                return json(400, {{QStringLiteral("error"), QStringLiteral("unsupported_grant_type")}});
            // A wrong user or password is answered 401 like a real OAuth server, not recorded as a
            // problem.
            if (form.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded) != usuario ||
                form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded) != senha)
                return json(401, {{QStringLiteral("error"), QStringLiteral("invalid_grant")}});
            return json(200, {{QStringLiteral("access_token"), newToken()},
                              {QStringLiteral("token_type"), QStringLiteral("bearer")},
                              {QStringLiteral("expires_in"), 7200}});
        }
        if (kind == u"login") {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            // Any mismatch, including the method or content type, gets the same 401 and is not
            // recorded in problems().
            if (request.method != "POST" || contentType != "application/json" || body.value(QStringLiteral("uuid")) != senha)
                return json(401, {{QStringLiteral("message"), QStringLiteral("login recusado")}});
            return json(200, {{QStringLiteral("token"), newToken()}});
        }
        // Unknown paths are answered 404 before the token check, so they need no authorization.
        if (kind == u"?")
            return json(404, {{QStringLiteral("success"), false}, {QStringLiteral("message"), QStringLiteral("recurso inexistente")}});
        const QByteArray authorization = request.headers.value("authorization");
        // "Bearer " is seven characters; the rest must be a token accepted by accepts().
        if (!authorization.startsWith("Bearer ") || !accepts(QString::fromLatin1(authorization.mid(7))))
            return json(401, {{QStringLiteral("success"), false}, {QStringLiteral("message"), QStringLiteral("token inválido")}});
        // Checked for GETs too, because the client sends a JSON content type and a "{}" body even
        // on lookups.
        if (contentType != "application/json")
            return refuse(kind + QStringLiteral(": content type ") + QString::fromLatin1(contentType));
        if (kind == u"transportadoras") {
            if (request.method != "GET" || request.body != "{}")
                return refuse(QStringLiteral("transportadoras: GET with {} expected"));
            const QString documento =
                QString::fromUtf8(QByteArray::fromPercentEncoding(request.path.mid(int(sizeof("/api/transportadoras/")) - 1)));
            if (!transportadoras.contains(documento))
                return json(404, {{QStringLiteral("success"), false},
                                  {QStringLiteral("message"), QStringLiteral("Transportadora não encontrada")}});
            return json(200, {{QStringLiteral("success"), true},
                              {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), transportadoras.value(documento)},
                                                                  {QStringLiteral("documento"), documento}}}});
        }
        if (kind == u"rotas" || kind == u"rota-pedidos") {
            if (request.method != "GET" || request.body != "{}")
                return refuse(kind + QStringLiteral(": GET with {} expected"));
            if (kind == u"rotas")
                return rotasDoPeriodo(request);
            // Splitting "/api/rotas/ID/pedidos" on '/' gives "", "api", "rotas", "ID", "pedidos";
            // index 3 is the route id.
            return pedidosDaRota(QString::fromUtf8(QByteArray::fromPercentEncoding(request.path.split('/').value(3))));
        }
        if (request.method != "POST")
            return refuse(kind + QStringLiteral(": POST expected"));
        // Keys and their JSON types must match expectedBodies() in both order and count; extra,
        // missing, reordered or wrongly typed fields are all refused.
        const QStringList keys = keysInOrder(request.body);
        if (keys != expectedBodies().value(kind))
            return refuse(kind + QStringLiteral(": body ") + keys.join(u','));
        if (kind == u"itens") {
            const QByteArray pedido = request.path.split('/').value(3);
            // Index 3 of "/api/pedidos/N/itens" is the order segment; it is refused when empty or
            // when it starts with ':'.
            if (pedido.isEmpty() || pedido.startsWith(':'))
                return refuse(QStringLiteral("itens: no order in ") + QString::fromUtf8(request.path));
        }
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // Saved for the route planner in rotasDoPeriodo(): each order number sent, and the plate
        // of the latest vehicle.
        if (kind == u"pedidos")
            m_pedidosEnviados << body.value(QStringLiteral("numero"));
        else if (kind == u"veiculos")
            m_ultimaPlaca = body.value(QStringLiteral("placa")).toString();
        // For example, the first request is a produto and gets "RVX-PRD-1"; a pedido after it gets
        // "RVX-PED-2".
        const QString id = idPrefixes().value(kind) + QString::number(++m_next);
        return json(200, {{QStringLiteral("success"), true}, {QStringLiteral("data"), id}});
    }();
    // An answer's own delay wins; otherwise refusals and scripted answers are delayed by the
    // service's delayMs too.
    if (a.delayMs == 0)
        a.delayMs = delayMs;
    return a;
}

// The period is the day from the start asked: both ends in ISO 8601 with
// milliseconds and "Z".
FakeAnswer RavexService::rotasDoPeriodo(const FakeRequest &request)
{
    const QString formato = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");
    const QDateTime inicio = QDateTime::fromString(request.queryValue(QStringLiteral("pDataInicial")), formato);
    const QDateTime fim = QDateTime::fromString(request.queryValue(QStringLiteral("pDataFinal")), formato);
    // The end must be exactly one day after the start, both in the format above, or the request is
    // refused and recorded.
    if (!inicio.isValid() || !fim.isValid() || inicio.addDays(1) != fim)
        return refuse(QStringLiteral("rotas: period ") + QString::fromUtf8(request.rawQuery));
    QList<Rota> lista = rotas;
    // Planning runs only when no fixed routes are set and orders have arrived since the last plan;
    // otherwise an empty fixed list gives an empty data array.
    if (lista.isEmpty() && m_planejados < m_pedidosEnviados.size()) {
        Rota r;
        r.id = QStringLiteral("RVX-ROTA-%1").arg(m_planejadas.size() + 1);
        r.placa = m_ultimaPlaca.isEmpty() ? placaPadrao : m_ultimaPlaca;
        // Takes every unplanned order with loading order 1, 2, and so on. m_planejados moves
        // forward past them, so each order is planned exactly once.
        for (int ordem = 1; m_planejados < m_pedidosEnviados.size(); ++ordem)
            r.paradas << Parada{m_pedidosEnviados[m_planejados++], ordem};
        // The distance grows with the number of stops: three orders give 37501.5 metres.
        r.distancia = 12500.5 * double(r.paradas.size());
        m_planejadas << r;
        lista << r;
    }
    QJsonArray data;
    for (const Rota &r : std::as_const(lista))
        data.append(QJsonObject{{QStringLiteral("id"), r.id},
                                {QStringLiteral("distanciaAjustadaemMetros"), r.distancia},
                                {QStringLiteral("veiculo"), QJsonObject{{QStringLiteral("Placa"), r.placa}}}});
    return dataAnswer(data);
}

FakeAnswer RavexService::pedidosDaRota(const QString &id)
{
    // Fixed routes are searched before planned ones, so a fixed route shadows a planned route with
    // the same id.
    for (const QList<Rota> *lista : {&rotas, &m_planejadas}) {
        for (const Rota &r : *lista) {
            if (r.id != id)
                continue;
            QJsonArray data;
            int sequencia = 0;
            for (const Parada &p : r.paradas) {
                QJsonObject pedido{{QStringLiteral("numero"), p.numero}};
                // ordemCarregamento is written only when semOrdem is false; a null ordem still
                // writes the key with a null value.
                if (!p.semOrdem)
                    pedido.insert(QStringLiteral("ordemCarregamento"), p.ordem);
                // The sequence numbers stops from 1 in list order, separately from their loading
                // order.
                data.append(QJsonObject{{QStringLiteral("sequencia"), ++sequencia}, {QStringLiteral("pedido"), pedido}});
            }
            return dataAnswer(data);
        }
    }
    return json(404, {{QStringLiteral("success"), false}, {QStringLiteral("message"), QStringLiteral("Rota não encontrada")}});
}

} // namespace nuvra::test
