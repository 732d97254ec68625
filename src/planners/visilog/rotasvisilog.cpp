/*
 * Talks SOAP 1.1 to the Visilog route service over HTTP. Settings come from the environment at
 * each use. criaServicoRotasVisilog fixes the transport's address and namespace, either from the
 * settings or from the WSDL description fetched through the same transport, and wraps the
 * transport in PortaRotasVisilog. Each port call builds an envelope and posts it through
 * VisilogTransport, which creates one net::ServiceClient on first use and ties its waiting to the
 * optional progress. The answer is then scanned for a fault or the operation's Result element.
 * consultaRotasVisilog runs one period query with the credentials from the parameters row and
 * keeps the password out of every message it throws.
 */
#include "planners/visilog/rotasvisilog.h"

#include "frame/core/userio.h"

#include "frame/core/errors.h"
#include "frame/core/rowset.h"
#include "net/serviceclient.h"

#include <QScopeGuard>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersVisilog)
};
} // namespace

namespace nuvra::planners {

namespace {

const QString soapEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString wsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString wsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");
// ASP.NET's default for web services.
const QString defaultNamespace = QStringLiteral("http://tempuri.org/");

// Addresses in messages never carry a user or password.
QString shown(const QUrl &url)
{
    return net::shownUrl(url);
}


// A service may echo what it was sent: its texts lose the secret in
// whatever form it travelled in.
QString withoutSecret(const QString &text, const QString &secret)
{
    return net::withoutSecrets(text, {secret});
}

// Returned rather than thrown, so descriptionOf and exchange throw the same message when the
// address is empty.
frame::Failure notConfigured()
{
    return frame::Failure(
        Tr::tr("O endereço do serviço de rotas do Visilog não está configurado (NUVRA_VISILOG_URL)."));
}

QUrl descriptionOf(QUrl address)
{
    if (address.isEmpty())
        throw notConfigured();
    address.setQuery(QStringLiteral("wsdl"));
    return address;
}

struct Description {
    QUrl location;
    QString targetNamespace;
};

// One streaming pass with two flags. inService is on between the start and end of the named
// service, and inPort is on inside a port of that name within it. Only the first soap:address met
// there is kept. The location is resolved against the description's own URL, so a relative one
// works.
Description readDescription(const QByteArray &wsdl, const QUrl &from)
{
    Description d;
    QXmlStreamReader xml(wsdl);
    bool inService = false;
    bool inPort = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            const auto ns = xml.namespaceUri();
            // targetNamespace is taken from the definitions element whichever services follow; an
            // empty one is ignored by the caller.
            if (ns == wsdlNs && name == u"definitions")
                d.targetNamespace = xml.attributes().value(QStringLiteral("targetNamespace")).toString();
            else if (ns == wsdlNs && name == u"service")
                inService = xml.attributes().value(QStringLiteral("name")) == u"VisiLog_Rotas_PRO_WS";
            else if (inService && ns == wsdlNs && name == u"port")
                inPort = xml.attributes().value(QStringLiteral("name")) == u"VisiLog_Rotas_PRO_WSSoap";
            else if (inPort && ns == wsdlSoapNs && name == u"address" && d.location.isEmpty())
                d.location = from.resolved(QUrl(xml.attributes().value(QStringLiteral("location")).toString()));
        } else if (xml.isEndElement()) {
            if (xml.namespaceUri() == wsdlNs && xml.name() == u"service")
                inService = false;
            else if (xml.namespaceUri() == wsdlNs && xml.name() == u"port")
                inPort = false;
        }
    }
    if (xml.hasError())
        throw frame::Failure(Tr::tr("A descrição do serviço de rotas do Visilog em %1 não pôde ser lida: %2")
                                 .arg(shown(from), xml.errorString()));
    // Also reached when the service or port is missing, or when no soap:address inside them had a
    // location.
    if (!d.location.isValid() || d.location.isEmpty())
        throw frame::Failure(Tr::tr("A descrição do serviço de rotas do Visilog em %1 não tem o serviço "
                                            "VisiLog_Rotas_PRO_WS com a porta VisiLog_Rotas_PRO_WSSoap.")
                                 .arg(shown(from)));
    // The credentials go where the description says: never less safely.
    if (from.scheme() == u"https" && d.location.scheme() != u"https")
        throw frame::Failure(Tr::tr("A descrição do serviço de rotas do Visilog em %1 indica um endereço sem "
                                            "criptografia (%2); a consulta não foi feita.")
                                 .arg(shown(from), shown(d.location)));
    return d;
}

class PortaRotasVisilog final : public VisiLog_Rotas_PRO_WSSoap {
public:
    // The port owns the transport; its url and targetNamespace are already set by
    // criaServicoRotasVisilog.
    explicit PortaRotasVisilog(std::unique_ptr<VisilogTransport> transport) : m_transport(std::move(transport)) {}

    QString getRotas(const QString &SeacAut, const QString &Lote, const QString &status, const QString &codRota,
                     const QString &date) override
    {
        return call(QStringLiteral("getRotas"), {{QStringLiteral("SeacAut"), SeacAut},
                                                 {QStringLiteral("Lote"), Lote},
                                                 {QStringLiteral("status"), status},
                                                 {QStringLiteral("codRota"), codRota},
                                                 {QStringLiteral("date"), date}});
    }
    QString deletePedidosLote(const QString &SeacAut, const QString &Lote, const QString &Justificativa) override
    {
        return call(QStringLiteral("deletePedidosLote"), {{QStringLiteral("SeacAut"), SeacAut},
                                                          {QStringLiteral("Lote"), Lote},
                                                          {QStringLiteral("Justificativa"), Justificativa}});
    }
    QString getRotasPer(const QString &SeacAut, const QString &Lote, const QString &status, const QString &codRota,
                        const QString &dateI, const QString &dateF) override
    {
        return call(QStringLiteral("getRotasPer"), {{QStringLiteral("SeacAut"), SeacAut},
                                                    {QStringLiteral("Lote"), Lote},
                                                    {QStringLiteral("status"), status},
                                                    {QStringLiteral("codRota"), codRota},
                                                    {QStringLiteral("dateI"), dateI},
                                                    {QStringLiteral("dateF"), dateF}});
    }

private:
    using Parameters = QList<std::pair<QString, QString>>;

    // Writes Envelope/Body/operation with one text child per parameter, in the order given, all in
    // the target namespace made the default one. writeEndDocument closes every element still open.
    // For getRotasPer that gives six children, SeacAut first.
    QByteArray envelope(const QString &operation, const Parameters &parameters) const
    {
        const QString &ns = m_transport->targetNamespace;
        QByteArray out;
        QXmlStreamWriter xml(&out);
        xml.writeStartDocument();
        xml.writeNamespace(soapEnvelopeNs, QStringLiteral("soap"));
        xml.writeStartElement(soapEnvelopeNs, QStringLiteral("Envelope"));
        xml.writeStartElement(soapEnvelopeNs, QStringLiteral("Body"));
        xml.writeDefaultNamespace(ns);
        xml.writeStartElement(ns, operation);
        for (const auto &[name, value] : parameters)
            xml.writeTextElement(ns, name, value);
        xml.writeEndDocument();
        if (xml.hasError())
            throw frame::Failure(Tr::tr("Não foi possível montar a consulta ao serviço de rotas do Visilog."));
        return out;
    }

    QString call(const QString &operation, const Parameters &parameters)
    {
        const VisilogTransport::Answer answer =
            m_transport->post((m_transport->targetNamespace + operation).toUtf8(), envelope(operation, parameters));
        // An answer nested without end would cost far more memory than its
        // size (the reader keeps every open element): a SOAP answer is a
        // few levels deep.
        if (nesting(answer.body) > maxNesting)
            throw frame::Failure(Tr::tr("O serviço de rotas do Visilog em %1 deu uma resposta que não é um "
                                                "envelope SOAP (elementos aninhados em mais de %2 níveis).")
                                     .arg(shown(m_transport->url))
                                     .arg(maxNesting));
        // Elements are matched by local name only, except the SOAP Fault itself. For getRotas the
        // reader looks for getRotasResponse and, inside it, getRotasResult; that element's text,
        // child elements included, is the result.
        QXmlStreamReader xml(answer.body);
        bool inFault = false;
        bool inResponse = false;
        bool responded = false;
        QString fault;
        QString result;
        const QString responseName = operation + QStringLiteral("Response");
        const QString resultName = operation + QStringLiteral("Result");
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.namespaceUri() == soapEnvelopeNs && xml.name() == u"Fault")
                inFault = true;
            else if (inFault && xml.name() == u"faultstring")
                fault = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.name() == responseName)
                inResponse = responded = true;
            else if (inResponse && xml.name() == resultName)
                result = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        // The fault is checked before the HTTP status because a fault comes with status 500, so
        // the service's faultstring is shown instead of the bare status. With no faultstring, the
        // transport's error stands in. SeacAut's value is removed, since a fault may echo it.
        if (inFault)
            throw frame::Failure(withoutSecrets(Tr::tr("O serviço de rotas do Visilog recusou a consulta: ") +
                                                    (fault.isEmpty() ? answer.error : fault),
                                                parameters));
        // A non-success status without a fault ends here, with the transport's error.
        if (!answer.ok)
            throw frame::Failure(Tr::tr("O serviço de rotas do Visilog em %1 respondeu com %2.")
                                     .arg(shown(m_transport->url), answer.error));
        // A reply with an empty Result still counts as answered when its Response element came;
        // only a missing Response or broken XML is refused.
        if (xml.hasError() || !responded)
            throw frame::Failure(Tr::tr("O serviço de rotas do Visilog em %1 não deu a resposta de %2.")
                                     .arg(shown(m_transport->url), operation));
        return result;
    }

    static constexpr int maxNesting = 64;

    // How deep the elements of an XML text go, by a plain scan: comments,
    // declarations and self-closed elements open nothing.
    static int nesting(const QByteArray &text)
    {
        // Counts '<' openings without parsing. In "<a><b/></a>" the depth goes to 1 at <a>, <b/>
        // is skipped for the '/' before its '>', and </a> brings it back to 0, so 1 is returned.
        // The scan stops once the depth passes maxNesting, or when a '<' has no '>' after it.
        int depth = 0, deepest = 0;
        for (qsizetype i = text.indexOf('<'); i >= 0; i = text.indexOf('<', i + 1)) {
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (next == '/') {
                --depth;
                continue;
            }
            if (next == '?' || next == '!')
                continue;
            const qsizetype end = text.indexOf('>', i);
            if (end < 0)
                break;
            if (text[end - 1] != '/')
                deepest = std::max(deepest, ++depth);
            if (deepest > maxNesting)
                break;
        }
        return deepest;
    }

    // Only the SeacAut parameter is treated as secret; the other values stay in the text.
    static QString withoutSecrets(QString text, const Parameters &parameters)
    {
        for (const auto &[name, value] : parameters)
            if (name == u"SeacAut")
                text = withoutSecret(text, value);
        return text;
    }

    std::unique_ptr<VisilogTransport> m_transport;
};

} // namespace

QString visilogServicePath()
{
    return QStringLiteral("/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx");
}

VisilogServiceSettings VisilogServiceSettings::fromEnvironment()
{
    VisilogServiceSettings s;
    const QString url = qEnvironmentVariable("NUVRA_VISILOG_URL").trimmed();
    if (!url.isEmpty()) {
        s.address = QUrl(url, QUrl::StrictMode);
        if (s.address.isValid() && (s.address.path().isEmpty() || s.address.path() == u"/"))
            s.address.setPath(visilogServicePath());
    }
    s.targetNamespace = qEnvironmentVariable("NUVRA_VISILOG_NAMESPACE").trimmed();
    if (s.targetNamespace.isEmpty())
        s.targetNamespace = defaultNamespace;
    bool ok = false;
    // The time-out stays at 60000 ms unless the text is a positive number whose milliseconds fit
    // an int. It is then rounded and kept at 1 ms or more, so 2.5 gives 2500 and 0.0004 gives 1.
    const double seconds = qEnvironmentVariable("NUVRA_VISILOG_TIMEOUT_S").toDouble(&ok);
    if (ok && seconds > 0 && seconds * 1000 < INT_MAX)
        s.timeoutMs = std::max(1, int(std::lround(seconds * 1000)));
    // Only the exact text "1", after trimming, turns the description on.
    s.useDescription = qEnvironmentVariable("NUVRA_VISILOG_WSDL").trimmed() == u"1";
    return s;
}

VisilogTransport::VisilogTransport(const VisilogServiceSettings &settings)
    : url(settings.address), targetNamespace(settings.targetNamespace), timeoutMs(settings.timeoutMs)
{
}

VisilogTransport::~VisilogTransport() = default;

VisilogTransport::Answer VisilogTransport::post(const QByteArray &soapAction, const QByteArray &envelope)
{
    return exchange(url, &envelope, soapAction);
}

QByteArray VisilogTransport::get(const QUrl &from)
{
    // Unlike post, any non-success status is a failure here: a description is only used when it
    // came whole.
    Answer answer = exchange(from, nullptr, {});
    if (!answer.ok)
        throw frame::Failure(Tr::tr("A descrição do serviço de rotas do Visilog em %1 não pôde ser obtida: %2")
                                 .arg(shown(from), answer.error));
    return answer.body;
}

VisilogTransport::Answer VisilogTransport::exchange(const QUrl &to, const QByteArray *envelope,
                                                    const QByteArray &soapAction)
{
    if (to.isEmpty())
        throw notConfigured();
    // Checked at every exchange, because the url may come straight from the environment or from a
    // description's location.
    if (!to.isValid() || (to.scheme() != u"http" && to.scheme() != u"https") || to.host().isEmpty())
        throw frame::Failure(Tr::tr("O endereço do serviço de rotas do Visilog (%1) não é um endereço HTTP.")
                                 .arg(shown(to)));
    // The client is created on first use and then reused. The time-out and size limit are set on
    // each call, since the public timeoutMs can change between calls.
    if (!m_client)
        m_client = std::make_unique<net::ServiceClient>(QStringLiteral("Serviço de rotas do Visilog"));
    m_client->timeoutMs = timeoutMs;
    m_client->maxAnswerBytes = MaxAnswerBytes;

    net::Request request;
    request.url = to;
    // Without an envelope the request keeps net::Request's defaults, which is how get fetches the
    // description. The SOAPAction value is wrapped in double quotes.
    if (envelope) {
        request.method = "POST";
        request.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", '"' + soapAction + '"'}};
        request.body = *envelope;
    }
    net::Result result;
    if (progress) {
        progress->setLabel(Tr::tr("Consultando as rotas do Visilog..."));
        progress->paint();
        m_client->whileWaiting = [this] { progress->paint(); };
        m_client->stopRequested = [this] { return !progress->keepWaiting(); };
        // The guard ends the wait and clears both callbacks even when the exchange throws, so the
        // client is not left calling into the progress after this call.
        const auto over = qScopeGuard([this] {
            progress->waitOver();
            m_client->whileWaiting = nullptr;
            m_client->stopRequested = nullptr;
        });
        result = m_client->exchange(request);
    } else {
        result = m_client->exchange(request);
    }
    switch (result.outcome) {
    case net::Outcome::Cancelled:
        throw frame::Failure(Tr::tr("A consulta ao serviço de rotas do Visilog foi interrompida; nada foi importado."));
    case net::Outcome::Ok:
    // An HTTP error status is passed on with its body, so call can still read a SOAP fault from
    // it.
    case net::Outcome::HttpError:
        break;
    case net::Outcome::TimedOut:
        throw frame::Failure(Tr::tr("O serviço de rotas do Visilog em %1 não respondeu em %2 segundos.")
                                 .arg(shown(to), QString::number(timeoutMs / 1000.0)));
    case net::Outcome::TooLarge:
        throw frame::Failure(Tr::tr("A resposta do serviço de rotas do Visilog em %1 passou de %2 MB.")
                                 .arg(shown(to))
                                 .arg(MaxAnswerBytes / (1024 * 1024)));
    default:
        throw frame::Failure(Tr::tr("Não foi possível comunicar com o serviço de rotas do Visilog em %1: %2")
                                 .arg(shown(to), result.cause));
    }
    Answer answer;
    answer.body = result.body;
    // ok stays true only for a successful result; otherwise the body is kept and the cause goes in
    // error.
    if (!result.ok()) {
        answer.ok = false;
        answer.error = result.cause;
    }
    return answer;
}

std::unique_ptr<VisiLog_Rotas_PRO_WSSoap> criaServicoRotasVisilog(bool usaDescricao, const QString &endereco,
                                                                 std::unique_ptr<VisilogTransport> transporte)
{
    // The settings are read even when a transport is given, because their address is the fallback
    // in both branches.
    const VisilogServiceSettings settings = VisilogServiceSettings::fromEnvironment();
    if (!transporte)
        transporte = std::make_unique<VisilogTransport>(settings);
    // endereco is trimmed; a blank one gives an empty URL, which selects the setting.
    const QUrl dado = endereco.trimmed().isEmpty() ? QUrl() : QUrl(endereco.trimmed(), QUrl::StrictMode);
    if (usaDescricao) {
        // With no endereco, the description comes from the address setting plus "?wsdl";
        // descriptionOf throws when that setting is empty too.
        const QUrl from = dado.isEmpty() ? descriptionOf(settings.address) : dado;
        const Description d = readDescription(transporte->get(from), from);
        transporte->url = d.location;
        // An empty targetNamespace in the description keeps the transport's own one.
        if (!d.targetNamespace.isEmpty())
            transporte->targetNamespace = d.targetNamespace;
    } else {
        // An empty address is not refused here; the first call throws notConfigured.
        transporte->url = dado.isEmpty() ? settings.address : dado;
    }
    return std::make_unique<PortaRotasVisilog>(std::move(transporte));
}

QString documentoCredencialVisilog(const QString &usuario, const QString &senha)
{
    // The password and the user go through net::jsonString, so quotes or backslashes in them
    // cannot break the JSON array.
    return QStringLiteral("[{\"AUT_CONTA\":212,\"AUT_LOCAL\":\"001\",\"AUT_SENHA\":") + net::jsonString(senha) +
           QStringLiteral(",\"AUT_USUARIO\":") + net::jsonString(usuario) + QStringLiteral("}]");
}

QString consultaRotasVisilog(const frame::RowSet &parametros, const QDate &dataInicial, const QDate &dataFinal,
                             frame::Progress *progress)
{
    // An empty parameters row set gives empty credentials rather than an error.
    const auto field = [&parametros](const char *name) {
        return parametros.rowCount() == 0 ? QString() : parametros.value(0, QLatin1String(name)).toString();
    };
    const QString usuario = field("USUARIO_WS_VISILOG");
    const QString senha = field("SENHA_WS_VISILOG");
    // The service reads day/month/year whatever the workstation shows.
    const QString formato = QStringLiteral("dd/MM/yyyy");
    QString resposta;
    try {
        auto transporte = std::make_unique<VisilogTransport>();
        transporte->progress = progress;
        // The new transport carries the progress into every exchange, including the description
        // fetch when useDescription is on.
        const auto servico = criaServicoRotasVisilog(VisilogServiceSettings::fromEnvironment().useDescription, {},
                                                     std::move(transporte));
        // Lote, status and codRota are sent empty: only the two dates select the routes.
        resposta = servico->getRotasPer(documentoCredencialVisilog(usuario, senha), QString(), QString(), QString(),
                                        dataInicial.toString(formato), dataFinal.toString(formato));
    } catch (const frame::Failure &e) {
        // Messages from the address, the description or the transport may hold the password; it is
        // removed before the rethrow.
        throw frame::Failure(withoutSecret(e.message(), senha));
    }
    // An answer made of "T", one more character and then the JSON keeps only the JSON; an answer
    // not starting with "T" is returned unchanged.
    if (resposta.startsWith(u'T'))
        return resposta.mid(2);
    return resposta;
}

} // namespace nuvra::planners
