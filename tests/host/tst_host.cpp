// The demo host as a user drives it: its window over the real plug-in, and
// the unattended screenshot run as a process of its own.
#include "hostsession.h"
#include "hostwindow.h"
#include "testdb.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Collects visible top-level windows with the console's object name. They are held as QPointer so
// a later check sees them become null once deleted.
QList<QPointer<QWidget>> openConsoles()
{
    QList<QPointer<QWidget>> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"F_IntegracaoPedidosRoteirizacao" && w->isVisible())
            out << w;
    return out;
}

} // namespace

class TestHost : public QObject {
    Q_OBJECT
    std::unique_ptr<nuvra::test::TestDatabase> m_db;

    // Every case connects to the test database as this user.
    QString conninfo() const { return m_db->conninfo() + QStringLiteral(" user=logistica"); }

private Q_SLOTS:
    void initTestCase() { m_db = std::make_unique<nuvra::test::TestDatabase>(QStringLiteral("host")); }
    void cleanupTestCase() { m_db.reset(); }

    void sairClosesTheConsolesAndEnds()
    {
        HostSession session;
        QString error;
        // The fourth argument is the session language, as the menu case shows.
        QVERIFY2(openHostSession(session, conninfo(), "1", "1", QStringLiteral(NUVRA_PLUGIN_PATH), error),
                 qPrintable(error));
        QList<QPointer<QWidget>> consoles;
        int rc = -1;
        {
            HostWindow window(session);
            window.show();
            auto *naoModal = window.findChild<QAction *>(QStringLiteral("actConsoleNaoModal"));
            auto *sair = window.findChild<QAction *>(QStringLiteral("actSair"));
            QVERIFY(naoModal && sair);
            // Queued with 0 so it runs once exec has started the loop. Two non-modal consoles open
            // and are collected, then Sair must end the loop with 0.
            QTimer::singleShot(0, &window, [&] {
                naoModal->trigger();
                naoModal->trigger();
                consoles = openConsoles();
                sair->trigger();
            });
            // Left running, the loop would wait for the consoles to be closed by hand.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(99); });
            rc = QCoreApplication::exec();
        }
        QCOMPARE(consoles.size(), 2);
        QCOMPARE(rc, 0);
        // QTRY keeps processing events until every pointer is null, so consoles deleted later in
        // the loop still count.
        QTRY_VERIFY(std::all_of(consoles.cbegin(), consoles.cend(), [](const QPointer<QWidget> &w) { return w.isNull(); }));
        closeHostSession(session);
    }

    // The ERP stand-in speaks the session's language; an unknown one is Portuguese.
    void menuInTheSessionLanguage_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("exit");
        QTest::newRow("Portuguese") << QByteArray("1") << QStringLiteral("Sair");
        QTest::newRow("Spanish") << QByteArray("2") << QStringLiteral("Salir");
        QTest::newRow("English") << QByteArray("3") << QStringLiteral("Exit");
        QTest::newRow("unknown") << QByteArray("9") << QStringLiteral("Sair");
    }
    void menuInTheSessionLanguage()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, exit);
        HostSession session;
        QString error;
        QVERIFY2(openHostSession(session, conninfo(), "1", language, QStringLiteral(NUVRA_PLUGIN_PATH), error),
                 qPrintable(error));
        {
            HostWindow window(session);
            // Read while the window lives, and the scope ends the window before the session
            // closes.
            QCOMPARE(window.findChild<QAction *>(QStringLiteral("actSair"))->text(), exit);
        }
        closeHostSession(session);
    }

    // Nobody is there to answer: every message is printed and answered, and the run ends.
    void screenshotRunEnds_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("message");
        // Company 8 is outside the user's list, so the run must meet a message box and answer it
        // by itself.
        QTest::newRow("company not in the user's list") << "8" << true;
        QTest::newRow("company in the list") << "1" << false;
    }
    void screenshotRunEnds()
    {
        QFETCH(QString, company);
        QFETCH(bool, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString png = dir.filePath(QStringLiteral("console.png"));
        QProcess host;
        // The process gets a time limit of 100, and the test waits up to 120000 ms. If it has not
        // ended by then, it is killed and reaped so it does not outlive the case.
        host.start(QStringLiteral(NUVRA_HOST_PATH), {conninfo(), QStringLiteral("--screenshot"), png,
                                                     QStringLiteral("--company"), company,
                                                     QStringLiteral("--plugin"), QStringLiteral(NUVRA_PLUGIN_PATH),
                                                     QStringLiteral("--time-limit"), QStringLiteral("100")});
        const bool ended = host.waitForFinished(120000);
        if (!ended) {
            host.kill();
            host.waitForFinished();
        }
        // Standard error carries the failure text for the checks as well as the line printed for
        // each answered message.
        const QString err = QString::fromUtf8(host.readAllStandardError());
        QVERIFY2(ended, qPrintable(err));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QVERIFY2(host.exitCode() == 0, qPrintable(QStringLiteral("exit code %1\n").arg(host.exitCode()) + err));
        // The error window's text, answered with its OK.
        static const QRegularExpression answered(QStringLiteral("^Janela \"Mensagem\": .+ \\[OK\\]$"),
                                                 QRegularExpression::MultilineOption);
        QVERIFY2(answered.match(err).hasMatch() == message, qPrintable(err));
        // A non-empty screenshot is expected in both rows.
        QVERIFY2(QFileInfo(png).size() > 0, qPrintable(err));
    }
};

QTEST_MAIN(TestHost)
#include "tst_host.moc"
