// A company's run lock between two sessions: a second run waits, says why,
// can give the wait up, and takes the lock once the first lets it go; an
// import's lock goes with its transaction.
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/companylock.h"
#include "frame/core/errors.h"
#include "scripted.h"
#include "testdb.h"

#include <QTest>

#include <libpq-fe.h>

#include <functional>

using namespace nuvra;

namespace {

// Gives up after a number of tries, or runs something on a try.
class WaitingProgress : public test::RecordingProgress {
public:
    int tries = 0, overs = 0, giveUpAfter = 1000;
    std::function<void()> onTry;
    bool keepWaiting() override
    {
        ++tries;
        if (onTry)
            onTry();
        return tries < giveUpAfter;
    }
    void waitOver() override { ++overs; }
};

bool exec(PGconn *conn, const char *sql)
{
    PGresult *r = PQexec(conn, sql);
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    return ok;
}

} // namespace

class TestCompanyLock : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<db::Connection> m_conn;
    PGconn *m_other = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("companylock"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        m_other = m_db->openSession();
    }
    void cleanupTestCase()
    {
        m_conn.reset();
        m_db.reset();
    }

    void waitsThenGivesUpOrTakesIt_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<bool>("otherLetsGo");
        QTest::addColumn<QString>("said"); // the label while waiting, or the text of giving up
        QTest::newRow("export, given up") << int(frame::CompanyRun::Export) << false
                                          << "nenhum pedido foi marcado como enviado";
        QTest::newRow("export, taken") << int(frame::CompanyRun::Export) << true
                                       << "gerando os pedidos desta empresa";
        QTest::newRow("import, given up") << int(frame::CompanyRun::Import) << false << "nada foi importado";
        QTest::newRow("import, taken") << int(frame::CompanyRun::Import) << true
                                       << "importando um retorno desta empresa";
    }
    void waitsThenGivesUpOrTakesIt()
    {
        QFETCH(int, run);
        QFETCH(bool, otherLetsGo);
        QFETCH(QString, said);
        const auto kind = frame::CompanyRun(run);
        const QByteArray key = kind == frame::CompanyRun::Export ? "710022, 7" : "710023, 7";
        QVERIFY(exec(m_other, "begin"));
        QVERIFY(exec(m_other, QByteArray("select pg_advisory_xact_lock(" + key + ")").constData()));
        WaitingProgress progress;
        progress.giveUpAfter = 3;
        QString label;
        if (otherLetsGo)
            progress.onTry = [&] {
                label = progress.label;
                exec(m_other, "commit");
            };
        db::Transaction transaction(*m_conn);
        try {
            frame::CompanyLock lock(kind, 7, progress);
            QVERIFY(otherLetsGo);
            QVERIFY(lock.waited());
            QVERIFY2(label.contains(said), qPrintable(label));
            // Now the other session waits in vain.
            QVERIFY(exec(m_other, "begin"));
            PGresult *r = PQexec(m_other, QByteArray("select pg_try_advisory_xact_lock(" + key + ")").constData());
            QCOMPARE(QByteArray(PQgetvalue(r, 0, 0)), QByteArray("f"));
            PQclear(r);
            QVERIFY(exec(m_other, "rollback"));
        } catch (const frame::Failure &e) {
            QVERIFY(!otherLetsGo);
            QVERIFY2(e.message().contains(said), qPrintable(e.message()));
            QCOMPARE(progress.tries, 3);
            exec(m_other, "rollback");
        }
        QCOMPARE(progress.overs, 1);
        transaction.commit();
        // Whatever happened, the lock is free again once the run is over.
        QVERIFY(exec(m_other, "begin"));
        PGresult *r = PQexec(m_other, QByteArray("select pg_try_advisory_xact_lock(" + key + ")").constData());
        QCOMPARE(QByteArray(PQgetvalue(r, 0, 0)), QByteArray("t"));
        PQclear(r);
        QVERIFY(exec(m_other, "rollback"));
    }

    // Nobody else: taken at once, nothing said, nothing asked.
    void takenAtOnce()
    {
        WaitingProgress progress;
        frame::CompanyLock lock(frame::CompanyRun::Export, 7, progress);
        QVERIFY(!lock.waited());
        QCOMPARE(progress.tries, 0);
        QCOMPARE(progress.overs, 0);
        QVERIFY(progress.label.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCompanyLock)
#include "tst_companylock.moc"
