// Visilog's route service against a real HTTP server on 127.0.0.1 that
// plays the service: it checks what arrives (method, path, SOAPAction,
// content type, the envelope and its parameters, the credential document)
// and answers with routes, "[]", a text without "T", a SOAP fault, an HTTP
// error, a redirect, or nothing at all. The credentials come from the
// Visilog company's parameters row in PostgreSQL, with a double quote, a
// backslash and XML's special characters in the password.

#include "db/connection.h"
#include "db/query.h"
#include "fakeservice.h"
#include "frame/core/errors.h"
#include "frame/core/rowset.h"
#include "planners/visilog/rotasvisilog.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace nuvra;
using namespace nuvra::planners;

namespace {

// Drives consultaRotasVisilog, documentoCredencialVisilog and criaServicoRotasVisilog against a
// FakeService whose fallback handler builds every answer and whose recorded requests are inspected
// afterwards. The code under test gets its settings only from the NUVRA_VISILOG_* environment
// variables, so each test calls setSettings before it calls the service. initTestCase stores the
// user and password in company 3's parameters row and reads that row back into m_parametros, which
// every consulta call passes on. checkRequest parses the recorded envelope with
// operationParameters and compares it field by field, and checkNoPassword scans any failure text
// for forms of the password.
const QString password = QStringLiteral("Vis\"log\\#2024<&>");
// The accented letter must stay as it is in credentialDocument, while each double quote must be
// escaped.
const QString user = QStringLiteral("logística \"norte\"");
// Written out by hand: no spaces, members in order, quote and backslash escaped.
const QString credentialDocument = QStringLiteral(
    "[{\"AUT_CONTA\":212,\"AUT_LOCAL\":\"001\",\"AUT_SENHA\":\"Vis\\\"log\\\\#2024<&>\","
    "\"AUT_USUARIO\":\"logística \\\"norte\\\"\"}]");
// Serves both as the namespace that the operation and its parameters must use and as the
// SOAPAction prefix, so the action for getRotasPer is ns immediately followed by the operation
// name, inside double quotes.
const QString ns = QStringLiteral("http://visilog.test/rotas/");

using Request = test::FakeRequest;
using Response = test::FakeAnswer;
using test::FakeService;

// Only the body and the SOAP 1.1 content type are set here; the other FakeAnswer fields keep their
// defaults unless failures overrides them.
Response xmlAnswer(const QByteArray &body)
{
    Response r;
    r.body = body;
    r.contentType = "text/xml; charset=utf-8";
    return r;
}

// toHtmlEscaped replaces <, >, & and the double quote with entities, which is enough for element
// text.
QByteArray xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// The result travels as escaped element text, so a route code such as R<2>& arrives as
// R&lt;2&gt;&amp;, and the code under test must unescape it before it can equal the routes column.
QByteArray resultEnvelope(const QString &result)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
           "<soap:Body><getRotasPerResponse xmlns=\"" + ns.toUtf8() + "\"><getRotasPerResult>" +
           xmlEscaped(result) + "</getRotasPerResult></getRotasPerResponse></soap:Body></soap:Envelope>";
}

// The reason is escaped as well, so a password echoed into a fault reaches the client as entities,
// and the client has to decode them before it can mask the password.
QByteArray faultEnvelope(const QString &reason)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
           "<faultcode>soap:Server</faultcode><faultstring>" + xmlEscaped(reason) +
           "</faultstring><detail /></soap:Fault></soap:Body></soap:Envelope>";
}

// The parameters of the operation as the server reads them, in order.
QList<std::pair<QString, QString>> operationParameters(const QByteArray &envelope, QString *operation)
{
    QList<std::pair<QString, QString>> out;
    QXmlStreamReader xml(envelope);
    // depth counts the open elements: 1 is Envelope, 2 is Body, 3 is the operation element whose
    // local name goes to *operation, and 4 is each parameter. A wrong name or namespace at any of
    // these depths returns an empty list, which then fails the comparison in checkRequest.
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 1 && (xml.name() != u"Envelope" ||
                               xml.namespaceUri() != u"http://schemas.xmlsoap.org/soap/envelope/"))
                return {};
            if (depth == 2 && (xml.name() != u"Body" ||
                               xml.namespaceUri() != u"http://schemas.xmlsoap.org/soap/envelope/"))
                return {};
            if (depth == 3) {
                if (xml.namespaceUri() != ns)
                    return {};
                *operation = xml.name().toString();
            }
            if (depth == 4) {
                if (xml.namespaceUri() != ns)
                    return {};
                // readElementText reads through the parameter's end element, so that end element
                // never reaches the isEndElement branch, and this decrement stands in for it. An
                // empty element such as Lote gives an empty string.
                out.append({xml.name().toString(), xml.readElementText()});
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // A truncated or ill-formed body gives an empty list, even if some parameters were already
    // read.
    if (xml.hasError())
        return {};
    return out;
}

} // namespace

// Each test function starts its own FakeService, so requestCount and requests() only cover that
// test.
class TestRotasVisilog : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<db::Connection> m_conn;
    // Holds the row read after the update, so it carries the stored user and password rather than
    // whatever the fixture had.
    frame::RowSet m_parametros;

    // All four variables are written on every call, so no address, timeout or description flag
    // carries over from an earlier test. The timeout is given as text in seconds, and "0.5"
    // reappears in the expected no-answer message.
    static void setSettings(const QString &url, const QByteArray &timeout = "5", bool wsdl = false)
    {
        qputenv("NUVRA_VISILOG_URL", url.toUtf8());
        qputenv("NUVRA_VISILOG_NAMESPACE", ns.toUtf8());
        qputenv("NUVRA_VISILOG_TIMEOUT_S", timeout);
        qputenv("NUVRA_VISILOG_WSDL", wsdl ? "1" : "0");
    }

    // The two dates must reach the service as dateI and dateF in day/month/year form with
    // two-digit day and month, as checkRequest expects.
    QString consulta() { return consultaRotasVisilog(m_parametros, QDate(2026, 12, 1), QDate(2026, 12, 31)); }

    // Everything the service must be sent, checked on the request it got.
    static void checkRequest(const Request &r, const QByteArray &path)
    {
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.target, path);
        QCOMPARE(r.headers.value("soapaction"), "\"" + ns.toUtf8() + "getRotasPer\"");
        QCOMPARE(r.headers.value("content-type").toLower(), QByteArray("text/xml; charset=utf-8"));
        QVERIFY(r.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QString operation;
        const auto parameters = operationParameters(r.body, &operation);
        QCOMPARE(operation, QStringLiteral("getRotasPer"));
        const QList<std::pair<QString, QString>> expected = {
            {"SeacAut", credentialDocument}, {"Lote", ""}, {"status", ""}, {"codRota", ""},
            {"dateI", "01/12/2026"}, {"dateF", "31/12/2026"}};
        // The comparison covers the whole list, so order matters: SeacAut first, then Lote, status
        // and codRota sent empty, then the two dates. Any extra or missing parameter also fails
        // here.
        QCOMPARE(parameters, expected);
        // The document is the JSON it claims to be, with the values as stored.
        QJsonParseError error;
        // When the list is empty, value(0) gives an empty pair, so a bad envelope shows up as a
        // parse error instead of a crash.
        const QJsonDocument doc = QJsonDocument::fromJson(parameters.value(0).second.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject auth = doc.array().at(0).toObject();
        QCOMPARE(doc.array().size(), 1);
        // JSON numbers read back as double, so the account number is compared as 212.0.
        QCOMPARE(auth.value(QStringLiteral("AUT_CONTA")).toDouble(), 212.0);
        QCOMPARE(auth.value(QStringLiteral("AUT_LOCAL")).toString(), QStringLiteral("001"));
        QCOMPARE(auth.value(QStringLiteral("AUT_SENHA")).toString(), password);
        QCOMPARE(auth.value(QStringLiteral("AUT_USUARIO")).toString(), user);
        // XML's special characters escaped in the body itself.
        QVERIFY(!r.body.contains("<&>"));
    }

    static void checkNoPassword(const QString &text)
    {
        // The forms checked are the raw password, its JSON-escaped text without the tail, the part
        // before the backslash, the tail alone and the percent-encoded form. The match ignores
        // case, so an upper-cased echo is caught too.
        for (const QString &form : {password, QStringLiteral("Vis\\\"log\\\\#2024"), QStringLiteral("Vis\"log"),
                                    QStringLiteral("#2024"), QString::fromLatin1(QUrl::toPercentEncoding(password))})
            QVERIFY2(!text.contains(form, Qt::CaseInsensitive), qPrintable(text));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("rotasvisilog"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        db::Query(*m_conn, QStringLiteral("update nuvra_ven.parametros set usuario_ws_visilog = :u,"
                                          " senha_ws_visilog = :s where codigo_empresa = 3"))
            .bind(QStringLiteral("u"), user)
            .bind(QStringLiteral("s"), password)
            .exec();
        db::Query q(*m_conn, QStringLiteral("select * from nuvra_ven.parametros where codigo_empresa = 3"));
        q.exec();
        m_parametros = frame::RowSet::fromQuery(q);
        // RowSet reports the column names in upper case, hence SENHA_WS_VISILOG.
        QCOMPARE(m_parametros.value(0, QStringLiteral("SENHA_WS_VISILOG")).toString(), password);
    }

    void cleanupTestCase()
    {
        // The connection is released before the database that provides its session.
        m_conn.reset();
        m_db.reset();
    }

    void credentialDocumentIsExact()
    {
        QCOMPARE(documentoCredencialVisilog(user, password), credentialDocument);
        QCOMPARE(documentoCredencialVisilog(QString(), QStringLiteral("a\tb\x01")),
                 QStringLiteral("[{\"AUT_CONTA\":212,\"AUT_LOCAL\":\"001\",\"AUT_SENHA\":\"a\\tb\\u0001\","
                                "\"AUT_USUARIO\":\"\"}]"));
    }

    void routes_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("routes");
        const QString json = QStringLiteral(
            "[{\"ROT_CODROTA\":\"R-1\",\"ROT_PLACA\":\"ABC-1234\",\"ROT_LISTPED\":[{\"PED_DOC\":990001,"
            "\"PED_ROTA_SEQ\":1,\"PED_ROTA\":77}]},{\"ROT_CODROTA\":\"R<2>&\",\"ROT_PLACA\":\"São\",\"ROT_LISTPED\":[]}]");
        // answer is the text inside getRotasPerResult, and routes is what consulta must return. A
        // leading T plus one separator is dropped, while text without a leading T, including a
        // bare "[]", comes back unchanged.
        QTest::newRow("T, a separator and routes") << QStringLiteral("T|") + json << json;
        QTest::newRow("T and no routes") << QStringLiteral("T;[]") << QStringLiteral("[]");
        QTest::newRow("no routes") << QStringLiteral("[]") << QStringLiteral("[]");
        QTest::newRow("a text without T") << QStringLiteral("Falha: usuário não autorizado")
                                          << QStringLiteral("Falha: usuário não autorizado");
    }
    void routes()
    {
        QFETCH(QString, answer);
        QFETCH(QString, routes);
        FakeService service;
        QVERIFY(service.start());
        // The lambda captures answer by reference, which holds because service and its handler end
        // with this function.
        service.setFallback([&](const Request &) { return xmlAnswer(resultEnvelope(answer)); });
        // A bare address: the service's path is added.
        setSettings(service.url());
        QCOMPARE(consulta(), routes);
        QCOMPARE(service.requestCount(), 1);
        // The bare address in setSettings still has to produce a request on visilogServicePath().
        checkRequest(service.requests()[0], visilogServicePath().toUtf8());
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("extraHeaders");
        QTest::addColumn<bool>("silent");
        // reason only has to appear inside the message; checkNoPassword separately rules out every
        // leak.
        QTest::addColumn<QString>("reason"); // part of the failure's text
        // A fault that echoes what it was sent, password and all.
        QTest::newRow("SOAP fault") << 500
                                    << faultEnvelope(QStringLiteral("Servidor indisponível; recebido ") + credentialDocument +
                                                     QStringLiteral(" senha ") + password)
                                    << QByteArray() << false
                                    << QStringLiteral("recusou a consulta: Servidor indisponível; recebido ");
        // The same, spelt as a service might when it reports what it got.
        QTest::newRow("SOAP fault echoing it re-encoded")
            << 500
            << faultEnvelope(QStringLiteral("Senha inválida: ") + password.toUpper() + u' ' +
                             QString::fromLatin1(QUrl::toPercentEncoding(password)) + u' ' + password.toHtmlEscaped())
            << QByteArray() << false << QStringLiteral("recusou a consulta: Senha inválida: *** *** ***");
        QTest::newRow("HTTP error") << 404 << QByteArray("<html>Not here</html>") << QByteArray() << false
                                    << QStringLiteral("respondeu com HTTP 404");
        QTest::newRow("not the operation's answer") << 200 << QByteArray("ok") << QByteArray() << false
                                                    << QStringLiteral("não deu a resposta de getRotasPer");
        // The Location points at port 9, not at the fake, and requestCount stays 1, so the 302 is
        // reported rather than followed.
        QTest::newRow("redirect not followed") << 302 << QByteArray()
                                               << QByteArray("Location: http://127.0.0.1:9/elsewhere\r\n") << false
                                               << QStringLiteral("HTTP 302");
        // Two hundred thousand unclosed elements; the failure must name the 64-level limit, and
        // the elapsed-time bound checks that the body did not stall the parse.
        QTest::newRow("nested without end") << 200 << QByteArray("<a>").repeated(200000) << QByteArray() << false
                                            << QStringLiteral("aninhados em mais de 64 níveis");
        // With never set, the fake never answers, so only the 0.5-second timeout ends the call.
        QTest::newRow("no answer") << 200 << QByteArray() << QByteArray() << true
                                   << QStringLiteral("não respondeu em 0.5 segundos");
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, extraHeaders);
        QFETCH(bool, silent);
        QFETCH(QString, reason);
        FakeService service;
        QVERIFY(service.start());
        // Status, reason phrase and headers replace the defaults from xmlAnswer, so one handler
        // serves every data row.
        Response response = xmlAnswer(body);
        response.status = status;
        response.reason = "Reason";
        response.extraHeaders = extraHeaders;
        response.never = silent;
        service.setFallback([&](const Request &) { return response; });
        // Unlike routes, this passes the full address including the path.
        setSettings(service.url(visilogServicePath()), "0.5");
        QElapsedTimer clock;
        clock.start();
        QString text;
        try {
            consulta();
            QFAIL("no failure");
        } catch (const frame::Failure &e) {
            text = e.message();
        }
        QVERIFY2(text.contains(reason), qPrintable(text));
        checkNoPassword(text);
        QCOMPARE(service.requestCount(), 1);
        checkRequest(service.requests()[0], visilogServicePath().toUtf8());
        // Even the silent and deeply nested rows must finish well within 4 seconds, since the
        // timeout is 0.5 seconds.
        QVERIFY(clock.elapsed() < 4000);
    }

    // HTTPS with a certificate nobody vouches for: no request goes out.
    // Once the test trusts that certificate, the same server answers.
    void tlsPeerIsVerified()
    {
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                       dir.filePath(QStringLiteral("cert.pem"))});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            QSKIP("no openssl to make a certificate");
        QFile certFile(dir.filePath(QStringLiteral("cert.pem")));
        QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        const QSslCertificate certificate(&certFile, QSsl::Pem);
        const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
        QVERIFY(!certificate.isNull() && !key.isNull());
        FakeService service;
        // TLS is configured before start, so the listener speaks HTTPS from its first connection.
        service.useTls(certificate, key);
        QVERIFY(service.start());
        service.setFallback([&](const Request &) { return xmlAnswer(resultEnvelope(QStringLiteral("T;[]"))); });
        setSettings(service.url());
        try {
            consulta();
            QFAIL("an unverified server was trusted");
        } catch (const frame::Failure &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível comunicar")), qPrintable(e.message()));
            checkNoPassword(e.message());
        }
        // Zero requests means the handshake failed before any HTTP request, so the credential
        // document never left the client.
        QCOMPARE(service.requestCount(), 0);

        // The default SSL configuration is process-wide, so it is saved here and restored on both
        // the failure path and the success path.
        const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = saved;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
        QString routes;
        try {
            routes = consulta();
        } catch (const frame::Failure &e) {
            // Restored before QFAIL, because QFAIL returns from the test function at once.
            QSslConfiguration::setDefaultConfiguration(saved);
            QFAIL(qPrintable(e.message()));
        }
        QSslConfiguration::setDefaultConfiguration(saved);
        QCOMPARE(routes, QStringLiteral("[]"));
        QCOMPARE(service.requestCount(), 1);
        checkRequest(service.requests()[0], visilogServicePath().toUtf8());
    }

    void unreachableService()
    {
        // The port belongs to a service destroyed at the end of the block, so nothing from this
        // test listens there when consulta runs.
        quint16 port = 0;
        {
            FakeService gone;
            QVERIFY(gone.start());
            port = gone.port();
        }
        setSettings(QStringLiteral("http://127.0.0.1:%1").arg(port));
        try {
            consulta();
            QFAIL("no failure");
        } catch (const frame::Failure &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível comunicar com o serviço de rotas do "
                                                           "Visilog em http://127.0.0.1:%1").arg(port)),
                     qPrintable(e.message()));
        }
    }

    void addressNotSet()
    {
        setSettings(QString());
        // The call is repeated below only to reach the message, which QVERIFY_THROWS_EXCEPTION
        // does not expose.
        QVERIFY_THROWS_EXCEPTION(frame::Failure, consulta());
        try {
            consulta();
        } catch (const frame::Failure &e) {
            QVERIFY(e.message().contains(QStringLiteral("NUVRA_VISILOG_URL")));
        }
    }

    // With the description setting the address comes from "?wsdl": service
    // VisiLog_Rotas_PRO_WS, port VisiLog_Rotas_PRO_WSSoap, not the others.
    void addressFromTheDescription()
    {
        FakeService service;
        QVERIFY(service.start());
        // The decoy service holds a port with the right name but sits under another service, and
        // the right service also has a SOAP 1.2 port. Only /Producao/Rotas.asmx may receive the
        // POST.
        const QByteArray wsdl =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
            "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\" "
            "targetNamespace=\"" + ns.toUtf8() + "\">"
            "<wsdl:service name=\"Outro_WS\"><wsdl:port name=\"VisiLog_Rotas_PRO_WSSoap\" binding=\"x\">"
            "<soap:address location=\"" + service.url(QStringLiteral("/errado.asmx")).toUtf8() + "\"/></wsdl:port></wsdl:service>"
            "<wsdl:service name=\"VisiLog_Rotas_PRO_WS\">"
            "<wsdl:port name=\"VisiLog_Rotas_PRO_WSSoap12\" binding=\"y\">"
            "<soap12:address location=\"" + service.url(QStringLiteral("/soap12.asmx")).toUtf8() + "\"/></wsdl:port>"
            "<wsdl:port name=\"VisiLog_Rotas_PRO_WSSoap\" binding=\"z\">"
            "<soap:address location=\"" + service.url(QStringLiteral("/Producao/Rotas.asmx")).toUtf8() + "\"/></wsdl:port>"
            "</wsdl:service></wsdl:definitions>";
        // The GET for the description gets the WSDL, and any other request gets a result with a
        // space as the separator after T.
        service.setFallback([&](const Request &r) {
            if (r.method == "GET")
                return xmlAnswer(wsdl);
            return xmlAnswer(resultEnvelope(QStringLiteral("T []")));
        });
        setSettings(service.url(visilogServicePath()), "5", true);
        QCOMPARE(consulta(), QStringLiteral("[]"));
        // Exactly two requests: the description fetched from the configured path plus ?wsdl, then
        // the operation posted to the address the description gave.
        QCOMPARE(service.requestCount(), 2);
        QCOMPARE(service.requests()[0].method, QByteArray("GET"));
        QCOMPARE(service.requests()[0].target, visilogServicePath().toUtf8() + "?wsdl");
        checkRequest(service.requests()[1], "/Producao/Rotas.asmx");
    }

    void descriptionWithoutThePort()
    {
        FakeService service;
        QVERIFY(service.start());
        service.setFallback([&](const Request &) {
            return xmlAnswer("<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\"/>");
        });
        setSettings(service.url(), "5", true);
        try {
            consulta();
            QFAIL("no failure");
        } catch (const frame::Failure &e) {
            QVERIFY2(e.message().contains(QStringLiteral("VisiLog_Rotas_PRO_WSSoap")), qPrintable(e.message()));
        }
        // The only request is the GET for the description; with no matching port, the code stops
        // before posting anything.
        QCOMPARE(service.requestCount(), 1); // no credentials sent anywhere
    }

    // The interface on its own: an address given wins over the setting, and
    // the operations it does not use still reach the service.
    void givenAddressAndOtherOperations()
    {
        FakeService service;
        QVERIFY(service.start());
        // Echoes the operation's name and its parameter count, so getRotas with five arguments
        // answers 5 and deletePedidosLote with three answers 3.
        service.setFallback([&](const Request &r) {
            QString operation;
            const auto parameters = operationParameters(r.body, &operation);
            return xmlAnswer("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
                                operation.toUtf8() + "Response xmlns=\"" + ns.toUtf8() + "\"><" + operation.toUtf8() +
                                "Result>" + QByteArray::number(parameters.size()) + "</" + operation.toUtf8() +
                                "Result></" + operation.toUtf8() + "Response></soap:Body></soap:Envelope>");
        });
        // The setting points at port 9, so a request that reached /dado.asmx proves the given
        // address took precedence.
        setSettings(QStringLiteral("http://127.0.0.1:9/nada"));
        const auto port = criaServicoRotasVisilog(false, service.url(QStringLiteral("/dado.asmx")));
        QCOMPARE(port->getRotas("a", "b", "c", "d", "e"), QStringLiteral("5"));
        QCOMPARE(port->deletePedidosLote("a", "b", "c"), QStringLiteral("3"));
        QCOMPARE(service.requestCount(), 2);
        QCOMPARE(service.requests()[0].target, QByteArray("/dado.asmx"));
        QCOMPARE(service.requests()[0].headers.value("soapaction"), "\"" + ns.toUtf8() + "getRotas\"");
        QCOMPARE(service.requests()[1].headers.value("soapaction"), "\"" + ns.toUtf8() + "deletePedidosLote\"");
    }
};

QTEST_GUILESS_MAIN(TestRotasVisilog)
#include "tst_rotasvisilog.moc"
