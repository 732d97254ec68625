/*
 * Answers requests made to a FakeService the way a registry consult is answered. The constructor
 * hands answer() to the service as its fallback and copies each EdocAnswer into a FakeAnswer.
 * answer() checks path, credentials, headers and query values, then returns a fixed answer set by
 * respondeCom or builds retConsCad from the registrations given to registra. One recursive mutex
 * guards the registry, the fixed answers and the handler, so they can be changed while requests
 * are being answered.
 */
#include "edocserver.h"

#include <QDateTime>
#include <QMutexLocker>

namespace nuvra::test {

namespace {

// Keeps digit characters only, so '11.111.111/0001-11' and '11111111000111' give the same key.
QString digits(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

EdocAnswer problem(int status, const QByteArray &text)
{
    EdocAnswer a;
    a.status = status;
    a.body = text;
    a.contentType = "text/plain; charset=utf-8";
    return a;
}

// Six states' codes, built once on first use; retConsCad uses the SP entry's code for any state
// not listed.
const QHash<QString, QString> &codigoUf()
{
    static const QHash<QString, QString> codes = {{QStringLiteral("SP"), QStringLiteral("35")}, {QStringLiteral("RJ"), QStringLiteral("33")},
                                                  {QStringLiteral("MG"), QStringLiteral("31")}, {QStringLiteral("PR"), QStringLiteral("41")},
                                                  {QStringLiteral("RS"), QStringLiteral("43")}, {QStringLiteral("SC"), QStringLiteral("42")}};
    return codes;
}

} // namespace

EdocServer::EdocServer(QObject *parent) : QObject(parent), m_service(new FakeService(this))
{
    m_service->setFallback([this](const EdocRequest &request) {
        const EdocAnswer a = answer(request);
        FakeAnswer out;
        out.status = a.status;
        out.body = a.body;
        out.contentType = a.contentType;
        // A delay set on the answer wins; otherwise the server-wide delayMs applies, so an answer
        // with 0 under delayMs = 400 waits 400 ms.
        out.delayMs = a.delayMs > 0 ? a.delayMs : delayMs;
        out.never = a.never;
        out.hangUp = a.hangUp;
        out.trickleMs = a.trickleMs;
        // A 401 carries a Basic challenge naming the realm, as HTTP authentication expects.
        if (a.status == 401)
            out.extraHeaders = "WWW-Authenticate: Basic realm=\"ManagerAPIWeb\"\r\n";
        return out;
    });
}

EdocServer::~EdocServer() = default;

// The key is the CNPJ's digits, then '/', then the state as given: '22.222.222/0001-22' in SP
// gives '22222222000122/SP', and 'sp' would be a different key.
QString EdocServer::key(const QString &cnpj, const QString &uf)
{
    return digits(cnpj) + u'/' + uf;
}

void EdocServer::registra(const QString &cnpj, const QString &uf, const QList<Registro> &registros)
{
    QMutexLocker lock(&m_lock);
    m_registry.insert(key(cnpj, uf), registros);
    // Registering drops any fixed answer for the same key, so the registry decides again.
    m_fixed.remove(key(cnpj, uf));
}

void EdocServer::respondeCom(const QString &cnpj, const QString &uf, const EdocAnswer &answer)
{
    QMutexLocker lock(&m_lock);
    m_fixed.insert(key(cnpj, uf), answer);
}

void EdocServer::setHandler(std::function<EdocAnswer(const EdocRequest &)> handler)
{
    QMutexLocker lock(&m_lock);
    m_handler = std::move(handler);
}

bool EdocServer::start()
{
    // sleeps reaches the service only here, so it must be set before start.
    m_service->sleeps = sleeps;
    return m_service->start();
}

EdocAnswer EdocServer::answer(const EdocRequest &request) const
{
    // The lock stays held during a handler call too; because it is recursive, the handler can call
    // registra or respondeCom without deadlock.
    QMutexLocker lock(&m_lock);
    if (m_handler)
        return m_handler(request);
    // Checks run in this order and the first failure decides: method or path gives 404,
    // credentials 401, then 400 for the encode header, the group, the issuer and missing
    // parameters. Group and issuer must match both as query values and as headers.
    if (request.method != "GET" || request.path != "/ManagerAPIWeb/nfe/conscad")
        return problem(404, "Recurso inexistente");
    if (!request.basic || request.user != usuario || request.password != senha)
        return problem(401, "Credenciais recusadas");
    if (request.headers.value("encode") != "true")
        return problem(400, "Cabeçalho encode ausente");
    const QString cnpj = request.queryValue(QStringLiteral("cnpj"));
    const QString grupoPedido = request.queryValue(QStringLiteral("grupo"));
    if (grupoPedido != grupo || QString::fromUtf8(request.headers.value("grupo")) != grupo)
        return problem(400, "Grupo desconhecido");
    if (cnpj != cnpjEmpresa || QString::fromUtf8(request.headers.value("cnpj")) != cnpjEmpresa)
        return problem(400, "Emitente desconhecido no grupo");
    const QString consultado = request.queryValue(QStringLiteral("CNPJConsCad"));
    const QString uf = request.queryValue(QStringLiteral("UF"));
    if (consultado.isEmpty() || uf.isEmpty())
        return problem(400, "CNPJConsCad e UF são obrigatórios");
    // A fixed answer beats the registry, even for a registered CNPJ.
    if (const auto fixed = m_fixed.constFind(key(consultado, uf)); fixed != m_fixed.cend())
        return *fixed;
    EdocAnswer a;
    // The body is built from the digits and the state as queried; an unknown key gives an empty
    // list and so the 259 answer.
    a.body = retConsCad(uf, digits(consultado), m_registry.value(key(consultado, uf)));
    return a;
}

QByteArray EdocServer::retConsCad(const QString &uf, const QString &cnpj, const QList<Registro> &registros)
{
    QString cStat, xMotivo;
    // Status by count of registrations: none gives 259, one 111, more 112, each with its reason
    // text.
    if (registros.isEmpty()) {
        cStat = QStringLiteral("259");
        xMotivo = QStringLiteral("Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF");
    } else if (registros.size() == 1) {
        cStat = QStringLiteral("111");
        xMotivo = QStringLiteral("Consulta cadastro com uma ocorrência");
    } else {
        cStat = QStringLiteral("112");
        xMotivo = QStringLiteral("Consulta cadastro com mais de uma ocorrência");
    }
    const auto element = [](const char *name, const QString &value) {
        // An empty value leaves its element out altogether. Values are inserted as given, without
        // escaping, so entities in a Registro stay as written.
        return value.isEmpty() ? QString() : QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value);
    };
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
                                 "<verAplic>SP_NFE_PL009_V4</verAplic>") +
                  element("cStat", cStat) + element("xMotivo", xMotivo) + element("UF", uf) + element("CNPJ", cnpj) +
                  element("dhCons", QDateTime::currentDateTime().toString(Qt::ISODate) + QStringLiteral("-03:00")) +
                  element("cUF", codigoUf().value(uf, QStringLiteral("35")));
    for (const Registro &r : registros) {
        xml += QStringLiteral("<infCad>") + element("IE", r.ie) + element("CNPJ", r.cnpj) + element("UF", r.uf) +
               element("cSit", r.cSit) + element("indCredNFe", QStringLiteral("1")) +
               element("indCredCTe", QStringLiteral("4")) + element("xNome", r.xNome) + element("xFant", r.xFant) +
               element("xRegApur", r.xRegApur) + element("CNAE", r.cnae) + element("dIniAtiv", QStringLiteral("2001-03-15"));
        // With ender false the address block is left out; the credit indicators are the same fixed
        // values for every registration.
        if (r.ender)
            xml += QStringLiteral("<ender>") + element("xLgr", r.xLgr) + element("nro", r.nro) + element("xCpl", r.xCpl) +
                   element("xBairro", r.xBairro) + element("cMun", r.cMun) + element("xMun", r.xMun) +
                   element("CEP", r.cep) + QStringLiteral("</ender>");
        xml += QStringLiteral("</infCad>");
    }
    xml += QStringLiteral("</infCons></retConsCad>");
    return xml.toUtf8();
}

} // namespace nuvra::test
