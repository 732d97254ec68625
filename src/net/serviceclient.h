#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>

class QNetworkAccessManager;

// Blocking HTTP exchanges with the outside services (registry, route
// planners): one policy for all of them. QtCore and QtNetwork only.
namespace nuvra::net {

struct Request {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Basic credentials, sent with the request itself rather than after a
    // challenge; the password counts as a secret of the exchange.
    bool basicAuth = false;
    QString user;
    QString password;
};

enum class Outcome {
    Ok,          // a 2xx answer, whole
    HttpError,   // an answer with another status (redirects included), body kept
    Unreachable, // refused, unknown host, no route
    TimedOut,    // the deadline passed before the answer was whole
    Dropped,     // the peer closed the connection without a whole answer
    Tls,         // the peer's certificate or the handshake failed
    TooLarge,    // the answer exceeded the cap
    Cancelled,   // stopped by the caller
    Invalid,     // nothing sent: the request itself is unusable
    Failed,      // any other network failure
};

struct Result {
    Outcome outcome = Outcome::Failed;
    int status = 0;
    QByteArray reason;
    QByteArray contentType;
    QList<std::pair<QByteArray, QByteArray>> headers; // as received
    QByteArray body;
    // The cause alone ("Connection refused", "HTTP 404 Not Found: ..."),
    // and the same behind the service's name and address; secrets removed.
    QString cause;
    QString message;

    bool ok() const { return outcome == Outcome::Ok; }
    // The server sent an HTTP answer, whatever its status.
    bool answered() const { return outcome == Outcome::Ok || outcome == Outcome::HttpError; }
    // Nothing came back: a later request to the same server would fare the same.
    bool silent() const
    {
        return outcome == Outcome::Unreachable || outcome == Outcome::TimedOut || outcome == Outcome::Dropped;
    }
    // The body as text: the charset the answer names, else UTF-8, else Latin-1.
    QString text() const;
    QByteArray header(const QByteArray &name) const;
};

// One exchange at a time, in a local event loop on the calling thread:
//   - TLS peers verified against the system's authorities and extraCas;
//   - redirects are answers, never followed (credentials stay where sent);
//   - one deadline for connecting, sending and receiving;
//   - the answer read as it comes and refused past maxAnswerBytes;
//   - cancel() (from a handler run by the loop) or stopRequested ends it;
//   - every text it gives is free of the secrets, in any of their forms.
class ServiceClient {
public:
    // service: how messages name it ("Serviço de rotas do Visilog").
    explicit ServiceClient(QString service);
    ~ServiceClient();
    ServiceClient(const ServiceClient &) = delete;
    ServiceClient &operator=(const ServiceClient &) = delete;

    QString service;
    int timeoutMs = 30000;
    qint64 maxAnswerBytes = 16 * 1024 * 1024;
    QList<QSslCertificate> extraCas;
    // While waiting the loop paints; with letInputThrough it also delivers
    // input, for a window whose own cancel button must work.
    bool letInputThrough = false;
    // Polled while waiting; true stops the exchange as cancelled.
    std::function<bool()> stopRequested;
    // Called while waiting, at each poll.
    std::function<void()> whileWaiting;
    int pollMs = 50;

    void addSecret(const QString &secret);
    const QStringList &secrets() const { return m_secrets; }

    // Not re-entrant: called while another waits, it fails as Invalid.
    Result exchange(const Request &request);
    // Ends the exchange in flight as cancelled; later exchanges still run.
    void cancel();
    bool busy() const { return m_inFlight != nullptr; }

private:
    struct InFlight;
    InFlight *m_inFlight = nullptr;
    // Kept for the client's life: the next exchange reuses the connection.
    std::unique_ptr<QNetworkAccessManager> m_network;
    QStringList m_secrets;
};

// text without any of the secrets: raw, percent-encoded (either case of hex,
// "+" or "%20" for spaces), JSON-escaped, XML/HTML-escaped and in Base64,
// matched in any letter case; each becomes "***".
QString withoutSecrets(QString text, const QStringList &secrets);

// An address fit for a message: no user, no password.
QString shownUrl(const QUrl &url);

// A JSON string literal of value, quotes included, for a request body.
QString jsonString(const QString &value);

} // namespace nuvra::net
