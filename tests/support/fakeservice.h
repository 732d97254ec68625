#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <atomic>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace nuvra::test {

// One request as the server received it.
struct FakeRequest {
    QByteArray method;
    QByteArray target; // path and query, as sent
    QByteArray path;
    QByteArray rawQuery;
    QList<std::pair<QString, QString>> query; // decoded, in order
    QHash<QByteArray, QByteArray> headers;    // names in lower case
    QByteArray body;
    bool basic = false; // basic credentials came with the request
    QString user;
    QString password;

    QString queryValue(const QString &name) const;
};

struct FakeAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray reason;       // the status's usual phrase when empty
    QByteArray extraHeaders; // whole lines, "Name: value\r\n" each
    int delayMs = 0;
    bool never = false;   // keeps the connection open without a word
    bool hangUp = false;  // closes the connection without a word
    int trickleMs = 0;    // drip-feeds head and body in ten pieces, this far apart
    qint64 padding = 0;   // this many more bytes of body, written as the peer reads them
    bool length = true;   // without it the body ends when the connection closes
};

// An HTTP/1.1 (or HTTPS) server on 127.0.0.1 standing in for an outside
// service: answers by method and path, records every request. It runs on
// the thread it lives in: the test's, driven by the client's own wait, or
// its own (moveToThread, then start through a queued call).
class FakeService : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeAnswer(const FakeRequest &)>;

    explicit FakeService(QObject *parent = nullptr);
    ~FakeService() override;

    // An empty method or path matches any; the first route added wins.
    void route(const QByteArray &method, const QByteArray &path, Handler handler);
    void route(const QByteArray &method, const QByteArray &path, const FakeAnswer &answer);
    // For requests no route takes (404 when unset).
    void setFallback(Handler handler);
    void clearRoutes();

    // Delays by sleeping, which is exact; only for a server in a thread of its own.
    bool sleeps = false;

    void useTls(const QSslCertificate &certificate, const QSslKey &key);
    // 0: any free port.
    quint16 listenPort = 0;
    Q_INVOKABLE bool start();
    quint16 port() const { return m_port; }
    QString url(const QString &path = {}) const;

    int requestCount() const { return m_count.load(); }
    QList<FakeRequest> requests() const;
    void clearRequests();

    static QByteArray reasonOf(int status);

private:
    void serve(QTcpSocket *socket);
    static FakeRequest parse(const QByteArray &head);
    void respond(QTcpSocket *socket, const FakeRequest &request);
    FakeAnswer answer(const FakeRequest &request) const;

    struct Route {
        QByteArray method, path;
        Handler handler;
    };
    QTcpServer *m_server = nullptr;
    bool m_tls = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
    quint16 m_port = 0;
    std::atomic<int> m_count = 0;
    mutable QMutex m_lock;
    QList<FakeRequest> m_requests;
    QList<Route> m_routes;
    Handler m_fallback;
};

// Test certificates made with openssl in dir: ca.pem (an authority),
// server.pem / server.key signed by it for hosts, and other-ca.pem, an
// authority that signed nothing here. Empty text when all went well.
QString makeTestCertificates(const QString &dir, const QStringList &subjectAltNames);

} // namespace nuvra::test
