#include "edocserver.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace nuvra::test {

namespace {

QString digits(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

EdocAnswer problem(int status, const QByteArray &text)
{
    EdocAnswer a;
    a.status = status;
    a.body = text;
    a.contentType = "text/plain; charset=utf-8";
    return a;
}

// A query value decoded as a server does ("+" is a space in a query).
QString decodeQueryValue(QByteArray raw)
{
    raw.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

const QHash<QString, QString> &codigoUf()
{
    static const QHash<QString, QString> codes = {{QStringLiteral("SP"), QStringLiteral("35")}, {QStringLiteral("RJ"), QStringLiteral("33")},
                                                  {QStringLiteral("MG"), QStringLiteral("31")}, {QStringLiteral("PR"), QStringLiteral("41")},
                                                  {QStringLiteral("RS"), QStringLiteral("43")}, {QStringLiteral("SC"), QStringLiteral("42")}};
    return codes;
}

} // namespace

QString EdocRequest::queryValue(const QString &name) const
{
    for (const auto &[n, v] : query)
        if (n == name)
            return v;
    return {};
}

EdocServer::EdocServer(QObject *parent) : QObject(parent) {}

EdocServer::~EdocServer() = default;

QString EdocServer::key(const QString &cnpj, const QString &uf)
{
    return digits(cnpj) + u'/' + uf;
}

void EdocServer::registra(const QString &cnpj, const QString &uf, const QList<Registro> &registros)
{
    QMutexLocker lock(&m_lock);
    m_registry.insert(key(cnpj, uf), registros);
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

void EdocServer::useTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_tls = true;
    m_certificate = certificate;
    m_key = key;
}

bool EdocServer::start()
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
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_server->serverPort();
    return true;
}

QList<EdocRequest> EdocServer::requests() const
{
    QMutexLocker lock(&m_lock);
    return m_requests;
}

void EdocServer::clearRequests()
{
    QMutexLocker lock(&m_lock);
    m_requests.clear();
    m_count = 0;
}

void EdocServer::serve(QTcpSocket *socket)
{
    // HTTP/1.1: the connection stays open for the client's next request.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        for (qsizetype end = buffer->indexOf("\r\n\r\n"); end >= 0; end = buffer->indexOf("\r\n\r\n")) {
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->remove(0, end + 4);
            respond(socket, parse(lines));
        }
    });
}

EdocRequest EdocServer::parse(const QList<QByteArray> &lines)
{
    EdocRequest request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    const QByteArray target = first.value(1);
    const qsizetype q = target.indexOf('?');
    request.path = q < 0 ? target : target.left(q);
    request.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
    for (const QByteArray &pair : request.rawQuery.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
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
        request.basic = colon >= 0;
        request.user = pair.left(colon);
        request.password = pair.mid(colon + 1);
    }
    return request;
}

void EdocServer::respond(QTcpSocket *socket, const EdocRequest &request)
{
    QElapsedTimer received;
    received.start();
    {
        QMutexLocker lock(&m_lock);
        m_requests.append(request);
    }
    ++m_count;
    const EdocAnswer a = answer(request);
    if (a.never)
        return;
    if (a.hangUp) {
        socket->disconnectFromHost();
        return;
    }
    const bool close = request.headers.value("connection").toLower() == "close";
    const auto reply = [socket, a, close] {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reasonOf(a.status) + "\r\n";
        head += "Content-Type: " + a.contentType + "\r\n";
        if (a.status == 401)
            head += "WWW-Authenticate: Basic realm=\"ManagerAPIWeb\"\r\n";
        head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        if (a.trickleMs > 0) {
            const QByteArray whole = head + a.body;
            const qsizetype piece = (whole.size() + 9) / 10;
            for (int i = 0; i * piece < whole.size(); ++i)
                QTimer::singleShot(i * a.trickleMs, Qt::PreciseTimer, socket,
                                   [socket, part = whole.mid(i * piece, piece)] { socket->write(part); });
            return;
        }
        socket->write(head + a.body);
        if (close)
            socket->disconnectFromHost();
    };
    const int delay = a.delayMs > 0 ? a.delayMs : delayMs;
    if (delay > 0 && sleeps) {
        QThread::usleep(ulong(delay) * 1000 - ulong(received.nsecsElapsed() / 1000));
        reply();
    } else if (delay > 0) {
        QTimer::singleShot(delay, Qt::PreciseTimer, socket, reply);
    } else {
        reply();
    }
}

EdocAnswer EdocServer::answer(const EdocRequest &request) const
{
    QMutexLocker lock(&m_lock);
    if (m_handler)
        return m_handler(request);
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
    if (const auto fixed = m_fixed.constFind(key(consultado, uf)); fixed != m_fixed.cend())
        return *fixed;
    EdocAnswer a;
    a.body = retConsCad(uf, digits(consultado), m_registry.value(key(consultado, uf)));
    return a;
}

QByteArray EdocServer::retConsCad(const QString &uf, const QString &cnpj, const QList<Registro> &registros)
{
    QString cStat, xMotivo;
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
        if (r.ender)
            xml += QStringLiteral("<ender>") + element("xLgr", r.xLgr) + element("nro", r.nro) + element("xCpl", r.xCpl) +
                   element("xBairro", r.xBairro) + element("cMun", r.cMun) + element("xMun", r.xMun) +
                   element("CEP", r.cep) + QStringLiteral("</ender>");
        xml += QStringLiteral("</infCad>");
    }
    xml += QStringLiteral("</infCons></retConsCad>");
    return xml.toUtf8();
}

QString makeTestCertificates(const QString &dir, const QStringList &subjectAltNames)
{
    const auto run = [&dir](const QStringList &args) -> QString {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), args);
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
                                    QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=edoc test server")});
    if (!error.isEmpty())
        return error;
    return run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")});
}

} // namespace nuvra::test
