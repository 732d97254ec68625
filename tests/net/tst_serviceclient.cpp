// The service client against real servers on 127.0.0.1: each way an
// exchange can end, and what its texts may say.

#include "fakeservice.h"
#include "net/serviceclient.h"

#include <QFile>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <QTimer>

using namespace nuvra;
using net::Outcome;
using test::FakeAnswer;
using test::FakeService;

Q_DECLARE_METATYPE(net::Outcome)

namespace {

const QString secret = QStringLiteral("Pa$s \"wörd\"/<&>+x");

FakeAnswer answerWith(int status, const QByteArray &body)
{
    FakeAnswer a;
    a.status = status;
    a.body = body;
    return a;
}

} // namespace

class TestServiceClient : public QObject {
    Q_OBJECT
    QTemporaryDir m_certs;
    QSslCertificate m_ca;

    std::unique_ptr<FakeService> secureService()
    {
        QFile cert(m_certs.filePath(QStringLiteral("server.pem"))), key(m_certs.filePath(QStringLiteral("server.key")));
        if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
            return {};
        auto service = std::make_unique<FakeService>();
        service->useTls(QSslCertificate(&cert, QSsl::Pem), QSslKey(&key, QSsl::Ec, QSsl::Pem));
        return service;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_certs.isValid());
        const QString error = test::makeTestCertificates(m_certs.path(), {QStringLiteral("IP:127.0.0.1")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_ca = QSslCertificate::fromPath(m_certs.filePath(QStringLiteral("ca.pem"))).value(0);
        QVERIFY(!m_ca.isNull());
    }

    // Sent as asked, credentials with the first request, answer whole.
    void answered()
    {
        FakeService service;
        FakeAnswer latin1 = answerWith(200, "caf\xe9");
        latin1.contentType = "text/plain";
        service.route("POST", "/rotas", latin1);
        service.route("POST", "/rotas", answerWith(200, "second route never used"));
        QVERIFY(service.start());
        net::ServiceClient client(QStringLiteral("Rotas"));
        client.maxAnswerBytes = 4; // exactly the cap is still an answer
        net::Request request;
        request.method = "POST";
        request.url = QUrl(service.url(QStringLiteral("/rotas?a=1")));
        request.headers = {{"X-Lote", "7"}, {"Content-Type", "application/json"}};
        request.body = "{\"x\":1}";
        request.basicAuth = true;
        request.user = QStringLiteral("u");
        request.password = secret;
        const net::Result r = client.exchange(request);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QByteArray("caf\xe9"));
        QCOMPARE(r.text(), QStringLiteral("café")); // not UTF-8: Latin-1
        QCOMPARE(service.requestCount(), 1);
        const test::FakeRequest got = service.requests().first();
        QCOMPARE(got.target, QByteArray("/rotas?a=1"));
        QCOMPARE(got.body, request.body);
        QCOMPARE(got.headers.value("x-lote"), QByteArray("7"));
        QVERIFY(got.basic);
        QCOMPARE(got.password, secret);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("requests"); // how many the server saw; -1 at least one
        QTest::newRow("refused") << "refused" << Outcome::Unreachable << "Connection refused" << 0;
        QTest::newRow("deadline against a drip-feeding peer") << "drip" << Outcome::TimedOut << "no answer within 400 ms" << 1;
        QTest::newRow("never answers") << "never" << Outcome::TimedOut << "no answer within 400 ms" << 1;
        QTest::newRow("hangs up") << "hang-up" << Outcome::Dropped << "closed" << -1; // Qt may try a dropped request again
        QTest::newRow("cap exceeded, length declared") << "huge" << Outcome::TooLarge << "larger than 65536 bytes" << 1;
        QTest::newRow("cap exceeded, no length") << "huge unannounced" << Outcome::TooLarge << "larger than 65536 bytes" << 1;
        QTest::newRow("redirect refused") << "redirect" << Outcome::HttpError << "HTTP 302 Found" << 1;
        QTest::newRow("untrusted certificate") << "untrusted" << Outcome::Tls
                                               << "The issuer certificate of a locally looked up certificate could not be found" << 0;
        QTest::newRow("cancelled by a handler") << "cancel" << Outcome::Cancelled << "cancelled" << 1;
        QTest::newRow("stop requested") << "stop" << Outcome::Cancelled << "cancelled" << 1;
        QTest::newRow("a second exchange while one waits") << "nested" << Outcome::Cancelled << "cancelled" << 1;
        QTest::newRow("line break in a header") << "header" << Outcome::Invalid << "Header \"X-Bad\" holds a line break" << 0;
    }
    // A gibibyte offered, with no length said: the client stops at its cap
    // and its memory stays about that size, not the offer's.
    void hugeAnswerCostsItsCapNotItsSize()
    {
        FakeService service;
        FakeAnswer a = answerWith(200, "x");
        a.padding = qint64(1) << 30;
        a.length = false;
        service.route({}, {}, a);
        QVERIFY(service.start());
        net::ServiceClient client(QStringLiteral("Serviço de teste"));
        client.timeoutMs = 60000;
        client.maxAnswerBytes = 64 * 1024 * 1024;
        net::Request request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(service.port()));
        rusage before {};
        getrusage(RUSAGE_SELF, &before);
        const net::Result r = client.exchange(request);
        rusage after {};
        getrusage(RUSAGE_SELF, &after);
        QCOMPARE(r.outcome, Outcome::TooLarge);
        const long grownMb = (after.ru_maxrss - before.ru_maxrss) / 1024; // kB on Linux
        QVERIFY2(grownMb < 400, qPrintable(QStringLiteral("peak memory grew by %1 MB").arg(grownMb)));
    }

    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(Outcome, outcome);
        QFETCH(QString, cause);
        QFETCH(int, requests);
        std::unique_ptr<FakeService> service = kind == u"untrusted" ? secureService() : std::make_unique<FakeService>();
        QVERIFY(service);
        FakeAnswer a = answerWith(200, "ok");
        a.never = kind == u"never" || kind == u"cancel" || kind == u"stop" || kind == u"nested";
        a.hangUp = kind == u"hang-up";
        if (kind == u"drip") {
            a.body = QByteArray(200, 'd');
            a.trickleMs = 150; // always something new within the time-out, never the whole in it
        } else if (kind.startsWith(u"huge")) {
            a.padding = 10 * 1024 * 1024;
            a.length = kind == u"huge";
        } else if (kind == u"redirect") {
            a = answerWith(302, {});
            a.extraHeaders = "Location: /elsewhere\r\n";
        }
        service->route("GET", "/elsewhere", answerWith(200, "followed"));
        service->route({}, {}, a);
        QVERIFY(service->start());
        quint16 port = service->port();
        if (kind == u"refused")
            service.reset(); // the port was just free

        net::ServiceClient client(QStringLiteral("Serviço de teste"));
        client.timeoutMs = 400;
        client.maxAnswerBytes = 64 * 1024;
        net::Request request;
        request.url = QUrl(QStringLiteral("%1://127.0.0.1:%2/x").arg(kind == u"untrusted" ? "https" : "http").arg(port));
        if (kind == u"header")
            request.headers = {{"X-Bad", "a\r\nX-Injected: 1"}};
        if (kind == u"cancel") {
            client.timeoutMs = 60000;
            QTimer::singleShot(50, service.get(), [&client] { client.cancel(); });
        }
        int polls = 0, waits = 0;
        if (kind == u"stop") {
            client.timeoutMs = 60000;
            client.stopRequested = [&polls] { return ++polls == 3; };
            client.whileWaiting = [&waits] { ++waits; };
        }
        net::Result nested;
        if (kind == u"nested") {
            client.timeoutMs = 60000;
            QTimer::singleShot(50, service.get(), [&] {
                nested = client.exchange(request);
                client.cancel();
            });
        }
        const net::Result r = client.exchange(request);
        if (kind == u"stop")
            QCOMPARE(waits, 2); // each poll before the stop
        if (kind == u"nested") {
            QCOMPARE(nested.outcome, Outcome::Invalid);
            QVERIFY2(nested.cause.contains(u"another exchange"), qPrintable(nested.cause));
        }
        QCOMPARE(r.outcome, outcome);
        QVERIFY2(r.cause.contains(cause, Qt::CaseInsensitive), qPrintable(r.cause));
        QVERIFY2(r.message.startsWith(QStringLiteral("Serviço de teste (%1): ").arg(request.url.toString())),
                 qPrintable(r.message));
        QVERIFY(r.body.size() <= client.maxAnswerBytes + 1);
        if (service && requests < 0)
            QVERIFY(service->requestCount() >= 1);
        else if (service)
            QCOMPARE(service->requestCount(), requests);
        QCOMPARE(r.silent(), outcome == Outcome::Unreachable || outcome == Outcome::TimedOut || outcome == Outcome::Dropped);

        // The same client goes on working after any of these.
        if (service && kind != u"untrusted" && kind != u"header") {
            service->clearRoutes();
            service->route({}, {}, answerWith(200, "again"));
            client.timeoutMs = 5000;
            client.stopRequested = {};
            const net::Result next = client.exchange(request);
            QVERIFY2(next.ok(), qPrintable(next.message));
            QCOMPARE(next.body, QByteArray("again"));
        }
    }

    // The extra authority makes the same server trusted.
    void extraAuthority()
    {
        auto service = secureService();
        QVERIFY(service && service->start());
        service->route({}, {}, answerWith(200, "seguro"));
        net::ServiceClient client(QStringLiteral("Registro"));
        client.extraCas = {m_ca};
        net::Request request;
        request.url = QUrl(service->url(QStringLiteral("/")));
        const net::Result r = client.exchange(request);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.body, QByteArray("seguro"));
    }

    // A fault that echoes what it was sent, in every spelling a service
    // might use, and an address with user info: none of it reaches a text.
    void secretInAFaultEcho()
    {
        const QByteArray basic = ("u:" + secret).toUtf8().toBase64();
        const QByteArray echo = "<fault>raw " + secret.toUtf8() + " | upper " + secret.toUpper().toUtf8() +
                                " | query " + QUrl::toPercentEncoding(secret).toLower() + " | form " +
                                QUrl::toPercentEncoding(secret).replace("%20", "+") + " | json " +
                                "Pa$s \\\"w\\u00f6rd\\\"\\/<&>+x" + " | xml " + secret.toHtmlEscaped().toUtf8() +
                                " | json in xml Pa$s \\&quot;w&#246;rd\\&quot;/&lt;&amp;&gt;+x | header " + basic +
                                " | url http://u:" + QUrl::toPercentEncoding(QStringLiteral("tok3n")) + "@h/</fault>";
        FakeService service;
        service.route({}, {}, answerWith(500, echo));
        QVERIFY(service.start());
        net::ServiceClient client(QStringLiteral("Ravex"));
        client.addSecret(QStringLiteral("tok3n"));
        net::Request request;
        request.url = QUrl(QStringLiteral("http://u:tok3n@127.0.0.1:%1/x").arg(service.port()));
        request.basicAuth = true;
        request.user = QStringLiteral("u");
        request.password = secret;
        const net::Result r = client.exchange(request);
        QCOMPARE(r.outcome, Outcome::HttpError);
        QCOMPARE(r.body, echo); // the body itself is the caller's
        QVERIFY2(r.message.contains(QStringLiteral("HTTP 500 Internal Server Error: <fault>raw *** | upper *** | query *** | "
                                                   "form *** | json *** | xml *** | json in xml *** | header *** | url")),
                 qPrintable(r.message));
        for (const QString &piece : {QStringLiteral("tok3n"), QStringLiteral("Pa$s"), QStringLiteral("rd\""),
                                     QString::fromLatin1(basic), QStringLiteral("@127.0.0.1")})
            QVERIFY2(!r.message.contains(piece, Qt::CaseInsensitive), qPrintable(r.message));
    }

    void withoutSecrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        QTest::newRow("percent, either hex case") << "a=ab%2Fc%2fd&" << "a=***&";
        QTest::newRow("UTF-8 and Latin-1 escapes") << "x%C3%A9y x%E9y" << "*** ***";
        QTest::newRow("JSON surrogate pair") << "\\ud83d\\ude00!" << "***";
        QTest::newRow("numeric references") << "&#x3C;q&#62;" << "***";
        QTest::newRow("letter case") << "AB/C/D" << "***";
        QTest::newRow("a near miss stays") << "ab/c/ ab%2Fc" << "ab/c/ ab%2Fc";
    }
    void withoutSecrets()
    {
        QFETCH(QString, text);
        QFETCH(QString, clean);
        const QStringList secrets = {QStringLiteral("ab/c/d"), QStringLiteral("xéy"), QString::fromUtf8("\xF0\x9F\x98\x80!"),
                                     QStringLiteral("<q>")};
        QCOMPARE(net::withoutSecrets(text, secrets), clean);
    }
};

QTEST_GUILESS_MAIN(TestServiceClient)
#include "tst_serviceclient.moc"
