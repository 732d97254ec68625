/*
 * Runs blocking HTTP exchanges and cleans what they report. exchange sends one request, then waits
 * in a nested event loop until the reply finishes, a deadline passes, the caller's stop check
 * fires or the body outgrows maxAnswerBytes. It then sorts the result into an Outcome with a
 * message naming the service and the address, both stripped of user info and secrets. InFlight is
 * the stack state that reply handlers and cancel() share while m_inFlight points at it, and only
 * one exchange runs at a time. Result::text decodes a body by its declared charset, and jsonString
 * writes a JSON string literal.
 */
#include "net/serviceclient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringDecoder>
#include <QTimer>

#include <memory>

namespace nuvra::net {

// Flags set by timers, handlers and cancel() while an exchange waits. exchange reads them after
// the loop to choose the outcome.
struct ServiceClient::InFlight {
    QPointer<QNetworkReply> reply;
    bool cancelled = false;
    bool expired = false;
    bool tooLarge = false;
    QStringList tlsProblems;

    // The flag is set before abort, because aborting finishes the reply and ends the wait, and
    // exchange must already know why. A reply that is already deleted only sets the flag.
    void stop(bool &why)
    {
        why = true;
        if (reply)
            reply->abort();
    }
};

namespace {

// Any recorded TLS problem makes the outcome Tls, whatever the network error code says.
Outcome outcomeOf(QNetworkReply::NetworkError error, bool tls)
{
    if (tls || error == QNetworkReply::SslHandshakeFailedError)
        return Outcome::Tls;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return Outcome::Unreachable;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return Outcome::TimedOut;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::UnknownNetworkError:
        return Outcome::Dropped;
    default:
        return Outcome::Failed;
    }
}

// Whitespace is collapsed over at most 2000 characters, and the result is cut to 300 plus an
// ellipsis. A 5000-character error page becomes at most 301 characters.
QString excerpt(const QString &text)
{
    QString out = text.left(2000).simplified();
    if (out.size() > 300)
        out = out.left(300) + QStringLiteral("…");
    return out;
}

} // namespace

// A declared charset is used whenever Qt knows its name, even if the body does not decode cleanly.
// An unknown name falls through to the UTF-8 check.
QString Result::text() const
{
    const QByteArray lower = contentType.toLower();
    const qsizetype from = lower.indexOf("charset=");
    if (from >= 0) {
        // The search runs on a lowercased copy, and the name is cut from the original at the same
        // offset. For example, "text/html; charset=\"ISO-8859-1\"" gives ISO-8859-1 once the
        // quotes are removed.
        QByteArray name = contentType.mid(from + 8).split(';').value(0).trimmed();
        name.replace('"', "");
        // Stateless: a sequence cut at the end is an error, not a pending state.
        QStringDecoder named(name.constData(), QStringDecoder::Flag::Stateless);
        if (named.isValid())
            return named(body);
    }
    // Stateless, so a multi-byte sequence cut off at the end counts as an error here too and sends
    // the body to Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(body);
    if (utf8.hasError()) // a server that does not say and is not UTF-8 speaks Latin-1
        return QString::fromLatin1(body);
    return decoded;
}

// The first header with the name in any case. A missing header and an empty one both give an empty
// array.
QByteArray Result::header(const QByteArray &name) const
{
    for (const auto &[n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

ServiceClient::ServiceClient(QString service) : service(std::move(service)) {}

ServiceClient::~ServiceClient() = default;

// Empty and repeated secrets are ignored.
void ServiceClient::addSecret(const QString &secret)
{
    if (!secret.isEmpty() && !m_secrets.contains(secret))
        m_secrets << secret;
}

// Has an effect only while an exchange is waiting, for example when called from a handler run by
// its event loop. At any other time it does nothing.
void ServiceClient::cancel()
{
    if (m_inFlight)
        m_inFlight->stop(m_inFlight->cancelled);
}

// Takes a copy of the stored secrets and adds this request's own: the password in the address and,
// with basic auth, the password and the Base64 of "user:password", the exact text the
// Authorization header carries.
Result ServiceClient::exchange(const Request &request)
{
    Result result;
    QStringList secrets = m_secrets;
    secrets << request.url.password();
    if (request.basicAuth) {
        secrets << request.password;
        secrets << QString::fromLatin1((request.user + u':' + request.password).toUtf8().toBase64());
    }
    const QString where = shownUrl(request.url);
    // When the address holds user info, its full and decoded forms are first replaced by the shown
    // form, and the secrets are masked after that.
    const auto clean = [&](QString text) {
        // Qt's own texts may spell the address out, user info and all.
        for (const auto format : {QUrl::FullyEncoded, QUrl::PrettyDecoded})
            if (!request.url.userInfo().isEmpty())
                text.replace(request.url.toString(format), where);
        return withoutSecrets(text, secrets);
    };
    // Every return goes through here, so cause and message are always cleaned. The message has the
    // form "service (address): cause", with ": " and a cleaned excerpt appended when detail is
    // given.
    const auto finish = [&](Outcome outcome, const QString &cause, const QString &detail = {}) {
        result.outcome = outcome;
        result.cause = clean(cause);
        result.message = service + QStringLiteral(" (") + where + QStringLiteral("): ") + result.cause;
        if (!detail.isEmpty())
            result.message += QStringLiteral(": ") + excerpt(clean(detail));
        return result;
    };

    // One at a time: a handler run while waiting must not start another.
    if (m_inFlight)
        return finish(Outcome::Invalid, QStringLiteral("another exchange is still waiting"));
    // Only absolute http and https addresses with a host are accepted. A valid address of another
    // scheme is reported as "not HTTP".
    if (!request.url.isValid() || request.url.host().isEmpty() ||
        (request.url.scheme() != u"http" && request.url.scheme() != u"https"))
        return finish(Outcome::Invalid, QStringLiteral("Invalid address: ") +
                                            (request.url.isValid() ? QStringLiteral("not HTTP") : request.url.errorString()));
    QNetworkRequest nr(request.url);
    for (const auto &[name, value] : request.headers) {
        // A line break in a value would start a header of its own.
        if (name.contains('\r') || name.contains('\n') || value.contains('\r') || value.contains('\n'))
            return finish(Outcome::Invalid,
                          QStringLiteral("Header \"%1\" holds a line break").arg(QString::fromLatin1(name.simplified())));
        nr.setRawHeader(name, value);
    }
    // Set after the caller's headers, so it replaces any Authorization header the caller supplied.
    if (request.basicAuth)
        nr.setRawHeader("Authorization", "Basic " + (request.user + u':' + request.password).toUtf8().toBase64());
    // HTTP/2 is switched off for every request.
    nr.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Redirects are not followed: a 3xx answer comes back as the result and, being outside 200 to
    // 299, is reported as HttpError.
    nr.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (request.url.scheme() == u"https") {
        // Peer verification is required. extraCas are trusted in addition to the default
        // authorities, not in place of them.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!extraCas.isEmpty())
            tls.addCaCertificates(extraCas);
        nr.setSslConfiguration(tls);
    }

    // The state lives on this stack frame. The Clear guard nulls m_inFlight on every way out,
    // thrown exceptions included, so cancel() never reaches a dead frame.
    InFlight state;
    m_inFlight = &state;
    struct Clear {
        InFlight *&slot;
        ~Clear() { slot = nullptr; }
    } clear{m_inFlight};

    // The network manager is created on first use and reused by later exchanges.
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkAccessManager &network = *m_network;
    QNetworkReply *sent = nullptr;
    // A GET with a body goes through sendCustomRequest so that the body is sent.
    if (request.method == "GET" && request.body.isEmpty())
        sent = network.get(nr);
    else if (request.method == "POST")
        sent = network.post(nr, request.body);
    else
        sent = network.sendCustomRequest(nr, request.method, request.body);
    // Declared after state and clear, so the reply is deleted first when the function returns. The
    // handlers connected to it, which hold references to state and body, go with it.
    const std::unique_ptr<QNetworkReply> reply(sent);
    state.reply = sent;
    // A negative limit counts as 0. Reading one byte past the limit is how an oversize answer is
    // caught.
    const qint64 cap = std::max<qint64>(0, maxAnswerBytes);
    // Qt's own buffer holds no more than the cap either.
    reply->setReadBufferSize(cap + 1);

    QByteArray &body = result.body;
    const auto take = [&] {
        // With cap 1000, the reads stop once the body holds 1001 bytes, and reaching 1001 aborts
        // the reply as too large.
        const qint64 room = cap + 1 - body.size();
        if (room > 0)
            body += reply->read(room);
        // Aborts only once, even if more data arrives after abort.
        if (body.size() > cap && !state.tooLarge)
            state.stop(state.tooLarge);
    };
    QObject::connect(sent, &QNetworkReply::readyRead, sent, take);
    // A declared Content-Length over the limit aborts before any body is read.
    QObject::connect(sent, &QNetworkReply::metaDataChanged, sent, [&] {
        bool known = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > cap && !state.tooLarge)
            state.stop(state.tooLarge);
    });
    // The errors are only recorded, never ignored, so the handshake still fails. They later add
    // detail to the Tls message.
    QObject::connect(sent, &QNetworkReply::sslErrors, sent, [&state](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            state.tlsProblems << e.errorString();
    });

    // A reply that has already finished skips the loop altogether.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(sent, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // One deadline from the connection to the last byte: a peer that
        // trickles its answer gets no more time than a silent one.
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, sent, [&state] { state.stop(state.expired); });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, sent, [&] {
            if (stopRequested && stopRequested())
                state.stop(state.cancelled);
            else if (whileWaiting)
                whileWaiting();
        });
        // The deadline is at least 1 ms. It covers the whole exchange, from the request to the
        // last byte.
        deadline.start(std::max(1, timeoutMs));
        // The poll timer runs only when the caller gave a stop check or a waiting callback. The
        // stop check is asked first, and a requested stop skips whileWaiting for that tick.
        if (stopRequested || whileWaiting)
            poll.start(std::max(1, pollMs));
        // Checked again before entering the loop. User input is held back while waiting unless
        // letInputThrough allows it.
        if (!reply->isFinished())
            loop.exec(letInputThrough ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    // Drains bytes still buffered when the reply finished. A reply stopped for any reason is not
    // read again.
    if (!state.cancelled && !state.expired && !state.tooLarge)
        take();

    // When several flags are set, cancellation wins over size, and size wins over the deadline. An
    // oversize body is never returned.
    if (state.cancelled)
        return finish(Outcome::Cancelled, QStringLiteral("cancelled"));
    if (state.tooLarge) {
        body.clear();
        return finish(Outcome::TooLarge, QStringLiteral("answer larger than %1 bytes").arg(cap));
    }
    if (state.expired)
        return finish(Outcome::TimedOut, QStringLiteral("no answer within %1 ms").arg(timeoutMs));

    // HTTP status, reason, content type and headers are read only for replies that were not
    // stopped.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.headers = reply->rawHeaderPairs();
    const QNetworkReply::NetworkError error = reply->error();
    // A content or server error still comes with the server's answer.
    const bool answered = result.status != 0 &&
                          (error == QNetworkReply::NoError || (error >= QNetworkReply::ContentAccessDenied &&
                                                               error <= QNetworkReply::UnknownServerError));
    // Any 2xx is Ok with an empty cause. Other answers report "HTTP 404 Not Found", or "HTTP 404"
    // when the reason is empty, with the decoded body as a cleaned excerpt.
    if (answered) {
        if (result.status >= 200 && result.status <= 299)
            return finish(Outcome::Ok, {});
        return finish(Outcome::HttpError,
                      QStringLiteral("HTTP %1 %2").arg(result.status).arg(QString::fromUtf8(result.reason)).trimmed(),
                      result.text());
    }
    // Without a server answer, the body is discarded and the outcome comes from the network error
    // and any recorded TLS problems.
    body.clear();
    const Outcome outcome = outcomeOf(error, !state.tlsProblems.isEmpty());
    if (outcome == Outcome::Tls && !state.tlsProblems.isEmpty())
        return finish(outcome, reply->errorString() + QStringLiteral(": ") + state.tlsProblems.join(QStringLiteral("; ")));
    return finish(outcome, reply->errorString());
}

QString jsonString(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'"';
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

} // namespace nuvra::net
