/*
 * Runs a small HTTP/1.1 server on localhost for tests, over plain TCP or TLS, and adds a helper
 * that makes test certificates with openssl. Handlers are registered by method and path and
 * matched in order of registration, an empty method or path matching anything; if none matches,
 * the fallback answers, and without a fallback the reply is 404. Each connection buffers its
 * bytes, cuts complete requests at the blank line plus Content-Length, parses them, records them
 * and answers them in turn. An answer can be delayed, sent in timed pieces, padded, cut off or
 * never sent. Routes, fallback and recorded requests share one mutex; useTls has to come before
 * start.
 */
#include "fakeservice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <memory>

namespace nuvra::test {

namespace {

// A query value decoded as a server does ("+" is a space in a query).
QString decodeQueryValue(QByteArray raw)
{
    // Plus signs become spaces before percent decoding, so an encoded %2B stays a plus; for
    // example, "a+b%2Bc" decodes to "a b+c".
    raw.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

// Writes the padding as the peer takes it, never much at once.
void pad(QTcpSocket *socket, qint64 bytes, bool closeAfter)
{
    // The remaining count is shared by every call of the refill, so the bytesWritten handler and
    // the first call draw from the same budget.
    auto left = std::make_shared<qint64>(bytes);
    const auto more = [socket, left, closeAfter] {
        constexpr qint64 chunk = 64 * 1024;
        // Tops the socket's queue up to at most 64 KiB in chunks of at most 64 KiB; for example,
        // 200000 bytes go out as three full chunks and then 3392 bytes, each refill waiting for
        // earlier bytes to be written.
        while (*left > 0 && socket->bytesToWrite() < chunk) {
            const qint64 n = std::min(*left, chunk);
            socket->write(QByteArray(n, 'x'));
            *left -= n;
        }
        // Setting the count to -1 after closing keeps later bytesWritten signals from writing or
        // disconnecting again.
        if (*left == 0 && closeAfter) {
            *left = -1;
            socket->disconnectFromHost();
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

} // namespace

// Returns the first value for the name, so later duplicates are ignored; a missing name gives a
// null string.
QString FakeRequest::queryValue(const QString &name) const
{
    for (const auto &[n, v] : query)
        if (n == name)
            return v;
    return {};
}

FakeService::FakeService(QObject *parent) : QObject(parent) {}

FakeService::~FakeService() = default;

// Standard reason phrases for the statuses the tests use; any other status gets the word "Status".
QByteArray FakeService::reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Routes are appended, so for overlapping patterns the one registered first wins in answer().
void FakeService::route(const QByteArray &method, const QByteArray &path, Handler handler)
{
    QMutexLocker lock(&m_lock);
    m_routes.append({method, path, std::move(handler)});
}

// Wraps a fixed answer in a handler that returns a copy of it for every request.
void FakeService::route(const QByteArray &method, const QByteArray &path, const FakeAnswer &answer)
{
    route(method, path, [answer](const FakeRequest &) { return answer; });
}

void FakeService::setFallback(Handler handler)
{
    QMutexLocker lock(&m_lock);
    m_fallback = std::move(handler);
}

void FakeService::clearRoutes()
{
    QMutexLocker lock(&m_lock);
    m_routes.clear();
}

void FakeService::useTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_tls = true;
    m_certificate = certificate;
    m_key = key;
}

// TLS uses the stored certificate and key and does not ask clients for certificates. Whichever
// server is used, every pending connection is drained on each signal.
bool FakeService::start()
{
    if (m_tls) {
        auto *server = new QSslServer(this);
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(m_certificate);
        conf.setPrivateKey(m_key);
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(conf);
        m_server = server;
    } else {
        m_server = new QTcpServer(this);
    }
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (m_server->hasPendingConnections())
            serve(m_server->nextPendingConnection());
    });
    if (!m_server->listen(QHostAddress::LocalHost, listenPort))
        return false;
    // The port actually bound is kept, since url() and callers need it when listenPort lets the
    // system choose.
    m_port = m_server->serverPort();
    return true;
}

QString FakeService::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port).arg(path);
}

QList<FakeRequest> FakeService::requests() const
{
    QMutexLocker lock(&m_lock);
    return m_requests;
}

// Also resets the request counter together with the list.
void FakeService::clearRequests()
{
    QMutexLocker lock(&m_lock);
    m_requests.clear();
    m_count = 0;
}

// The buffer is shared between readyRead calls, so a request split across packets is put back
// together; the socket deletes itself on disconnect.
void FakeService::serve(QTcpSocket *socket)
{
    // HTTP/1.1: the connection stays open for the client's next request.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    const auto read = [this, socket, buffer] {
        buffer->append(socket->readAll());
        for (;;) {
            // Waits until the head is complete, then until the body named by Content-Length has
            // arrived; for example, a head ending at 100 with length 20 needs 124 buffered bytes.
            // A missing length counts as 0.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            FakeRequest request = parse(buffer->left(end));
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, length);
            // The consumed request is removed and the loop goes on, so several requests arriving
            // together are answered in order.
            buffer->remove(0, end + 4 + length);
            respond(socket, request);
        }
    };
    connect(socket, &QTcpSocket::readyRead, socket, read);
    // Bytes that arrived before the connection to readyRead was made would otherwise never trigger
    // a read.
    if (socket->bytesAvailable())
        read();
}

// Lines are split on the newline alone and trimmed, which drops each trailing carriage return.
// Header names are lowercased, so lookups use lowercase keys.
FakeRequest FakeService::parse(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    FakeRequest request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    const qsizetype q = request.target.indexOf('?');
    request.path = q < 0 ? request.target : request.target.left(q);
    request.rawQuery = q < 0 ? QByteArray() : request.target.mid(q + 1);
    for (const QByteArray &pair : request.rawQuery.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        // A pair without "=" keeps its decoded name with a null value.
        request.query.append({decodeQueryValue(eq < 0 ? pair : pair.left(eq)),
                              eq < 0 ? QString() : decodeQueryValue(pair.mid(eq + 1))});
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const QByteArray authorization = request.headers.value("authorization");
    if (authorization.startsWith("Basic ")) {
        const QString pair = QString::fromUtf8(QByteArray::fromBase64(authorization.mid(6)));
        const qsizetype colon = pair.indexOf(u':');
        // basic is set only when the decoded credentials contain a colon; user is what comes
        // before the first colon and password is everything after it.
        request.basic = colon >= 0;
        request.user = pair.left(colon);
        request.password = pair.mid(colon + 1);
    }
    return request;
}

// The handler is copied under the lock and called after releasing it, so a handler can itself call
// route(), requests() or clearRoutes() without blocking on the mutex.
FakeAnswer FakeService::answer(const FakeRequest &request) const
{
    Handler handler;
    {
        QMutexLocker lock(&m_lock);
        for (const Route &r : m_routes) {
            if ((r.method.isEmpty() || r.method == request.method) && (r.path.isEmpty() || r.path == request.path)) {
                handler = r.handler;
                break;
            }
        }
        if (!handler)
            handler = m_fallback;
    }
    if (handler)
        return handler(request);
    FakeAnswer a;
    a.status = 404;
    a.body = "Recurso inexistente";
    return a;
}

void FakeService::respond(QTcpSocket *socket, const FakeRequest &request)
{
    // Timed from receipt, so a blocking delay subtracts the time already spent handling the
    // request.
    QElapsedTimer received;
    received.start();
    {
        QMutexLocker lock(&m_lock);
        m_requests.append(request);
    }
    ++m_count;
    const FakeAnswer a = answer(request);
    // never leaves the request unanswered with the connection open; hangUp closes without a reply.
    if (a.never)
        return;
    if (a.hangUp) {
        socket->disconnectFromHost();
        return;
    }
    // Without Content-Length the client can only find the body's end when the connection closes,
    // so the connection is closed; it is also closed when the client asked for that.
    const bool close = !a.length || request.headers.value("connection").toLower() == "close";
    const auto reply = [socket, a, close] {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' +
                          (a.reason.isEmpty() ? reasonOf(a.status) : a.reason) + "\r\n";
        head += "Content-Type: " + a.contentType + "\r\n";
        if (a.length)
            head += "Content-Length: " + QByteArray::number(a.body.size() + a.padding) + "\r\n";
        head += a.extraHeaders;
        head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        if (a.trickleMs > 0) {
            const QByteArray whole = head + a.body;
            // Head and body are cut into ten pieces, rounded up; for example, 95 bytes make ten
            // pieces of 10, the last holding 5, written trickleMs apart.
            const qsizetype piece = (whole.size() + 9) / 10;
            for (int i = 0; i * piece < whole.size(); ++i)
                QTimer::singleShot(i * a.trickleMs, Qt::PreciseTimer, socket,
                                   [socket, part = whole.mid(i * piece, piece)] { socket->write(part); });
            return;
        }
        socket->write(head + a.body);
        if (a.padding > 0)
            pad(socket, a.padding, close);
        else if (close)
            socket->disconnectFromHost();
    };
    // With sleeps set, the thread blocks for the rest of the delay; for example, with delayMs 200
    // and 30 ms already elapsed it sleeps 170000 microseconds. Otherwise a timer sends the reply
    // later without blocking.
    if (a.delayMs > 0 && sleeps) {
        const qint64 left = qint64(a.delayMs) * 1000 - received.nsecsElapsed() / 1000;
        if (left > 0)
            QThread::usleep(ulong(left));
        reply();
    } else if (a.delayMs > 0) {
        QTimer::singleShot(a.delayMs, Qt::PreciseTimer, socket, reply);
    } else {
        reply();
    }
}

// Returns an empty string on success, else the failing openssl command with its merged output. It
// makes two P-256 authorities, ca and other-ca, valid for two days, then a server key and request
// that only ca signs, with the given alternative names.
QString makeTestCertificates(const QString &dir, const QStringList &subjectAltNames)
{
    const auto run = [&dir](const QStringList &args) -> QString {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), args);
        // Each openssl run gets 60 seconds; a timeout or a non-zero exit both count as failure.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("openssl %1: %2").arg(args.join(u' '), QString::fromLocal8Bit(p.readAll()));
        return {};
    };
    const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    const QStringList caExt = {QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                               QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")};
    for (const char *name : {"ca", "other-ca"}) {
        const QString n = QString::fromLatin1(name);
        const QString error = run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec + caExt +
                                  QStringList{QStringLiteral("-keyout"), n + QStringLiteral(".key"), QStringLiteral("-out"),
                                              n + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                              QStringLiteral("-subj"), QStringLiteral("/CN=NUVRA test authority ") + n});
        if (!error.isEmpty())
            return error;
    }
    QFile ext(dir + QStringLiteral("/server.ext"));
    if (!ext.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + ext.fileName();
    ext.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyAgreement\n"
              "extendedKeyUsage=serverAuth\nsubjectAltName=" +
              subjectAltNames.join(u',').toLatin1() + "\n");
    ext.close();
    QString error = run(QStringList{QStringLiteral("req")} + ec +
                        QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                                    QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=test server")});
    if (!error.isEmpty())
        return error;
    return run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")});
}

} // namespace nuvra::test
