/*
 * Exercises db::Connection, db::Query, db::Transaction and the error types against a test
 * database. initTestCase attaches one shared connection under the alias "Data_Base" and creates
 * lock_probe and nul_probe. Many tests end by running "select 1" on that connection, so a test
 * that leaves it unusable fails itself. The tests cover value binding, cursors, SQL states, usage
 * errors, the wait hook, cancelling, transactions, and refusing handles or sessions whose settings
 * the library cannot read. The file-local run helper drives raw libpq sessions that act as other
 * clients.
 */
#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <libpq-fe.h>
#include <optional>
#include <thread>

using namespace nuvra;
using ConnectionAction = std::function<void(db::Connection &)>;
// Registered so that a lambda taking a connection can be a QTest data column.
Q_DECLARE_METATYPE(ConnectionAction)

namespace {

void run(PGconn *conn, const char *sql)
{
    // Used for the side sessions that set up locks. Any failure ends the program, since the tests
    // depending on them could not mean anything.
    PGresult *res = PQexec(conn, sql);
    const ExecStatusType status = PQresultStatus(res);
    // Copied before PQclear frees the result that owns the text.
    const QByteArray message = PQresultErrorMessage(res);
    PQclear(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        qFatal("%s: %s", sql, message.constData());
}

} // namespace

class TestQuery : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<db::Connection> m_conn;

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("query"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        // lock_probe's single row (1, 0) is the row the cancel tests lock. nul_probe must stay
        // empty, since the null-character test counts its rows.
        m_db->exec(QStringLiteral("create table lock_probe (id int primary key, n int);"
                                  "insert into lock_probe values (1, 0);"
                                  "create table nul_probe (t text)"));
    }
    void cleanupTestCase()
    {
        m_conn.reset();
        m_db.reset();
    }

    void aliasIsCaseInsensitive()
    {
        // byAlias finds the connection registered as "Data_Base" when asked for "data_base".
        QCOMPARE(db::Connection::byAlias(QStringLiteral("data_base")), m_conn.get());
    }

    void bindsRoundTrip_data()
    {
        QTest::addColumn<QString>("cast");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("float") << "float8" << QVariant(1234.5678) << QVariant(1234.5678);
        QTest::newRow("float to numeric") << "numeric" << QVariant(0.1) << QVariant(0.1);
        QTest::newRow("integer") << "int4" << QVariant(-42) << QVariant(-42);
        // A uchar of 200 must reach the server as the number 200, not as a character.
        QTest::newRow("byte") << "int4" << QVariant::fromValue<uchar>(200) << QVariant(200);
        QTest::newRow("big integer") << "int8" << QVariant(qlonglong(1) << 40) << QVariant(qlonglong(1) << 40);
        QTest::newRow("text with accents") << "text" << QVariant(QStringLiteral("Padaria São José & Filhos"))
                                           << QVariant(QStringLiteral("Padaria São José & Filhos"));
        QTest::newRow("quotes and backslash") << "text" << QVariant(QStringLiteral("a'b\\c%_\"d"))
                                              << QVariant(QStringLiteral("a'b\\c%_\"d"));
        // An empty string binds as empty text, and "vazio" stays false.
        QTest::newRow("empty text is not null") << "text" << QVariant(QString("")) << QVariant(QString(""));
        QTest::newRow("date") << "date" << QVariant(QDate(2026, 12, 13)) << QVariant(QDate(2026, 12, 13));
        QTest::newRow("date and time") << "timestamp"
                                       << QVariant(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58)))
                                       << QVariant(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58)));
        QTest::newRow("bytes") << "bytea" << QVariant(QByteArray("\0\x01\xff'\\", 5))
                               << QVariant(QByteArray("\0\x01\xff'\\", 5));
        QTest::newRow("null") << "text" << QVariant() << QVariant();
        // An invalid QDate or QDateTime binds as null. value then returns an invalid QVariant and
        // "vazio" is true.
        QTest::newRow("invalid date is null") << "date" << QVariant(QDate()) << QVariant();
        QTest::newRow("invalid date-time is null") << "timestamp" << QVariant(QDateTime()) << QVariant();
        // 23:59:59.700 read back from timestamp(0) must give 23:59:59. Rounding would carry it
        // into the next day.
        QTest::newRow("milliseconds are cut, not rounded")
            << "timestamp(0)" << QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 700)))
            << QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
        QTest::newRow("boolean") << "bool" << QVariant(true) << QVariant(true);
    }
    void bindsRoundTrip()
    {
        QFETCH(QString, cast);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        // :v appears twice, once cast by the row's type and once tested for null. Column names are
        // then looked up in other cases than written.
        db::Query q(*m_conn, QStringLiteral("select :v::%1 as Valor, :v is null as vazio").arg(cast));
        q.bind(QStringLiteral("V"), value).exec();
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.isNull(QStringLiteral("VALOR")), !expected.isValid());
        QCOMPARE(q.value(QStringLiteral("valor")), expected);
        QCOMPARE(q.value(QStringLiteral("VAZIO")).toBool(), !expected.isValid());
    }

    void decimalsMatchNumericColumns()
    {
        // Both rows must match, so the doubles 0.3 and 1234.56 have to compare equal to the same
        // numeric values.
        db::Query q(*m_conn, QStringLiteral("select count(*) as n from (values (0.3::numeric), (1234.56)) v(x)"
                                            " where x = :a or x = :b"));
        q.bind(QStringLiteral("a"), 0.3).bind(QStringLiteral("b"), 1234.56).exec();
        QCOMPARE(q.value(QStringLiteral("n")).toInt(), 2);
    }

    void everyOccurrenceGetsTheValue()
    {
        // :n and :N are one parameter, so a single bind fills all three places: 7 + 7 = 14 and 7 ×
        // 3 = 21.
        db::Query q(*m_conn, QStringLiteral("select :n::int + :N::int as dobro, :n::int * 3 as triplo"));
        q.bind(QStringLiteral("n"), 7).exec();
        QCOMPARE(q.value(QStringLiteral("dobro")).toInt(), 14);
        QCOMPARE(q.value(QStringLiteral("triplo")).toInt(), 21);
    }

    void wordWithQuotesNeverChangesTheStatement()
    {
        // The bound word contains a quote, a semicolon and a comment start. It stays one value
        // compared with 'a', so no row matches. check's exec throws if config_nuvra is gone.
        const QString word = QStringLiteral("x'); drop table nuvra.config_nuvra; --");
        db::Query q(*m_conn, QStringLiteral("select count(*) as n from (values ('a')) v(t) where t = :w"));
        q.bind(QStringLiteral("w"), word).exec();
        QCOMPARE(q.value(QStringLiteral("n")).toInt(), 0);
        db::Query check(*m_conn, QStringLiteral("select count(*) as n from nuvra.config_nuvra"));
        check.exec();
    }

    void largeValuesBothWays()
    {
        // Byte i is i*31+7 cut to a char, so the 3 MiB cycle through every byte value. The 200000
        // 'ç' are 400000 bytes of UTF-8.
        QByteArray blob(3 * 1024 * 1024, Qt::Uninitialized);
        for (int i = 0; i < blob.size(); ++i)
            blob[i] = char(i * 31 + 7);
        const QString longText = QString(200000, u'ç');
        db::Query q(*m_conn, QStringLiteral("select :b::bytea as b, length(:b::bytea) as n, :t::text as t"));
        q.bind(QStringLiteral("b"), blob).bind(QStringLiteral("t"), longText).exec();
        QCOMPARE(q.value(QStringLiteral("n")).toInt(), blob.size());
        QCOMPARE(q.value(QStringLiteral("b")).toByteArray(), blob);
        QCOMPARE(q.text(QStringLiteral("t")), longText);
    }

    void cursorAndColumns()
    {
        db::Query q(*m_conn, QStringLiteral("select g as Numero, 'r' || g as Texto from generate_series(1, 3) g"));
        q.exec();
        QStringList seen;
        // eof turns true after the third row, so the loop collects exactly three texts.
        for (; !q.eof(); q.next())
            seen << q.text(QStringLiteral("TEXTO"));
        QCOMPARE(seen, (QStringList{"r1", "r2", "r3"}));
        QCOMPARE(q.columnIndex(QStringLiteral("numero")), 0);
        // A missing column gives -1 from columnIndex, unlike value, which throws.
        QCOMPARE(q.columnIndex(QStringLiteral("missing")), -1);
    }

    void errorsCarryMessageAndState_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("fragment");
        // 42601 is a syntax error, 42P01 an undefined table and 22012 division by zero.
        QTest::newRow("syntax") << "selec 1" << "42601" << "syntax error";
        QTest::newRow("missing table") << "select * from nuvra.nao_existe" << "42P01" << "nao_existe";
        QTest::newRow("division by zero") << "select 1/0" << "22012" << "division by zero";
        QTest::newRow("missing sequence") << "select nextval('nuvra.seq_nao_existe')" << "42P01" << "seq_nao_existe";
    }
    void errorsCarryMessageAndState()
    {
        QFETCH(QString, sql);
        QFETCH(QString, state);
        QFETCH(QString, fragment);
        db::Query q(*m_conn, sql);
        try {
            q.exec();
            QFAIL("no error");
        } catch (const db::Error &e) {
            QCOMPARE(e.sqlState(), state);
            QVERIFY2(e.message().contains(fragment), qPrintable(e.message()));
            // statement() returns the text exactly as it was given to the Query.
            QCOMPARE(e.statement(), sql);
        }
        // After a failed exec the query holds no rows.
        QCOMPARE(q.rowCount(), 0);
        // The connection is still usable afterwards.
        QCOMPARE(db::Query::scalar(*m_conn, QStringLiteral("select 1")).toInt(), 1);
    }

    void waitHookRunsWhileAStatementRuns()
    {
        int calls = 0;
        // The hook counts the calls made while the 0.3 s sleep runs, and at least three are
        // required.
        m_conn->setWaitHook([&] { ++calls; });
        db::Query slow(*m_conn, QStringLiteral("select pg_sleep(0.3), :n::int * 2 as dobro"));
        slow.bind(QStringLiteral("n"), 21).exec();
        QCOMPARE(slow.value(QStringLiteral("dobro")).toInt(), 42);
        QVERIFY2(calls >= 3, qPrintable(QString::number(calls)));
        // An error raised during a hooked wait still arrives as db::Error with its SQL state.
        db::Query bad(*m_conn, QStringLiteral("select 1/0"));
        try {
            bad.exec();
            QFAIL("no error");
        } catch (const db::Error &e) {
            QCOMPARE(e.sqlState(), QStringLiteral("22012"));
        }
        // Cleared before the test returns, since the hook refers to the local calls.
        m_conn->setWaitHook({});
        QCOMPARE(db::Query::scalar(*m_conn, QStringLiteral("select 1")).toInt(), 1);
    }

    // Mistakes of the calling code are UsageError, apart from what the server says.
    void usageMistakes_data()
    {
        QTest::addColumn<ConnectionAction>("action");
        QTest::addColumn<QString>("fragment");
        // Each action must throw UsageError with the fragment in its message. The unknown name
        // shows as written, 'b', while the unbound name shows upper-cased, 'B'.
        QTest::newRow("unknown parameter") << ConnectionAction([](db::Connection &c) {
            db::Query(c, QStringLiteral("select :a::int")).bind(QStringLiteral("b"), 1);
        }) << "'b'";
        QTest::newRow("no value bound") << ConnectionAction([](db::Connection &c) {
            db::Query q(c, QStringLiteral("select :a::int, :b::int"));
            q.bind(QStringLiteral("a"), 1).exec();
        }) << "'B'";
        QTest::newRow("field not found") << ConnectionAction([](db::Connection &c) {
            db::Query q(c, QStringLiteral("select 1 as numero"));
            q.exec().value(QStringLiteral("numro"));
        }) << "'numro'";
        QTest::newRow("past the last row") << ConnectionAction([](db::Connection &c) {
            db::Query q(c, QStringLiteral("select 1 as numero"));
            q.exec().next();
            q.value(QStringLiteral("numero"));
        }) << "No current row";
        QTest::newRow("no rows at all") << ConnectionAction([](db::Connection &c) {
            db::Query q(c, QStringLiteral("select 1 as numero where false"));
            q.exec().isNull(QStringLiteral("numero"));
        }) << "No current row";
        QTest::newRow("column index out of range") << ConnectionAction([](db::Connection &c) {
            db::Query q(c, QStringLiteral("select 1 as numero"));
            q.exec().value(0, 1);
        }) << "No column 1";
        // A Query made from an alias that no connection uses is refused, and the message names the
        // alias.
        QTest::newRow("alias not found") << ConnectionAction([](db::Connection &) {
            db::Query q(QStringLiteral("Outra_Base"));
        }) << "Outra_Base";
        // Changing the parameters of the open shared connection is refused.
        QTest::newRow("parameters of an open connection") << ConnectionAction([](db::Connection &c) {
            c.setParams({QStringLiteral("dbname=x")});
        }) << "open database connection";
    }
    void usageMistakes()
    {
        QFETCH(ConnectionAction, action);
        QFETCH(QString, fragment);
        try {
            action(*m_conn);
            QFAIL("no error");
        } catch (const db::UsageError &e) {
            QVERIFY2(e.message().contains(fragment), qPrintable(e.message()));
        }
        QCOMPARE(db::Query::scalar(*m_conn, QStringLiteral("select 1")).toInt(), 1);
    }

    // libpq would send the text only up to the character.
    void textWithNullCharacterIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        // U+0000 at three positions: inside, alone and last.
        QTest::newRow("inside") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
        QTest::newRow("alone") << QString(QChar(0));
        QTest::newRow("at the end") << QStringLiteral("abc") + QChar(0);
    }
    void textWithNullCharacterIsRefused()
    {
        QFETCH(QString, text);
        // Two rows in one insert. The valid first row must not be stored either, so the count
        // afterwards is 0.
        db::Query q(*m_conn, QStringLiteral("insert into nul_probe values (:ok), (:texto)"));
        q.bind(QStringLiteral("ok"), QStringLiteral("a")).bind(QStringLiteral("texto"), text);
        try {
            q.exec();
            QFAIL("sent");
        } catch (const db::Error &e) {
            // The message names the parameter upper-cased and mentions null. The state is 22021.
            QVERIFY2(e.message().contains(QStringLiteral("'TEXTO'")) && e.message().contains(QStringLiteral("null")),
                     qPrintable(e.message()));
            QCOMPARE(e.sqlState(), QStringLiteral("22021"));
        }
        QCOMPARE(db::Query::scalar(*m_conn, QStringLiteral("select count(*) from nul_probe")).toInt(), 0);
    }

    // Session B holds the row, so the update waits until it is cancelled.
    void cancelStopsTheRunningStatement_data()
    {
        QTest::addColumn<bool>("fromOtherThread");
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("from the wait hook") << false << false;
        QTest::newRow("from the wait hook, inside a transaction") << false << true;
        QTest::newRow("from another thread, no wait hook") << true << false;
    }
    void cancelStopsTheRunningStatement()
    {
        QFETCH(bool, fromOtherThread);
        QFETCH(bool, inTransaction);
        // holder locks row 1 in an open transaction, so the update below waits for that lock.
        PGconn *holder = m_db->openSession();
        run(holder, "begin");
        run(holder, "select n from lock_probe where id = 1 for update");
        // A cancel that never arrives fails as a timeout, not as a hang.
        m_conn->execute(QStringLiteral("set statement_timeout = '20s'"));

        QElapsedTimer clock;
        clock.start();
        // Atomic because in the thread case the canceller writes it while the main thread later
        // reads it.
        std::atomic<bool> sent = false;
        std::thread canceller;
        if (fromOtherThread) {
            // After 200 ms the other thread asks for the cancel while the main thread is blocked
            // in exec, with no wait hook set.
            canceller = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                sent = m_conn->cancelRunningStatement();
            });
        } else {
            // The hook asks for the cancel once, 200 ms in. sent stops it from asking again on
            // later calls.
            m_conn->setWaitHook([&] {
                if (!sent && clock.elapsed() >= 200)
                    sent = m_conn->cancelRunningStatement();
            });
        }
        QString failure;
        {
            std::optional<db::Transaction> transaction;
            if (inTransaction) {
                // Row 2 is inserted inside the transaction, so its absence at the end shows the
                // rollback.
                transaction.emplace(*m_conn);
                m_conn->execute(QStringLiteral("insert into lock_probe values (2, 0)"));
            }
            db::Query update(*m_conn, QStringLiteral("update lock_probe set n = n + 1 where id = :id"));
            update.bind(QStringLiteral("id"), 1);
            try {
                update.exec();
                // Outcomes are stored in failure, not checked here, so that the thread is joined
                // and the hook cleared even when the test fails.
                failure = QStringLiteral("the update finished");
            } catch (const db::Cancelled &e) {
                // A Cancelled must carry 57014 and the update's own text. Anything else is
                // recorded.
                if (e.sqlState() != u"57014" || e.statement() != update.sql())
                    failure = e.sqlState() + u' ' + e.statement();
            } catch (const db::Error &e) {
                failure = QStringLiteral("not a Cancelled: ") + e.message();
            }
        } // leaving the transaction rolls it back
        if (canceller.joinable())
            canceller.join();
        m_conn->setWaitHook({});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(sent);
        // Well under 5 s shows the cancel ended the wait, long before the 20 s timeout.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));

        // After the cancel, no transaction is left open on the connection.
        QVERIFY(!m_conn->inTransaction());
        QCOMPARE(db::Query::scalar(*m_conn, QStringLiteral("select 1")).toInt(), 1);
        m_conn->execute(QStringLiteral("reset statement_timeout"));
        // holder's rollback releases the lock. n of row 1 still being 0 shows the cancelled update
        // never applied.
        run(holder, "rollback");
        QCOMPARE(db::Query::scalar(*m_conn, QStringLiteral("select count(*) from lock_probe where id = 2")).toInt(), 0);
        QCOMPARE(db::Query::scalar(*m_conn, QStringLiteral("select n from lock_probe where id = 1")).toInt(), 0);
    }

    void onlyARequestedStopIsCancelled()
    {
        // The server's own statement_timeout answers 57014 too.
        m_conn->setWaitHook([] {});
        // The server's 100 ms timeout stops the sleep with 57014, but nobody asked for a cancel.
        // So it must come as a plain db::Error. Cancelled is caught first to catch a wrong
        // classification.
        m_conn->execute(QStringLiteral("set statement_timeout = 100"));
        db::Query slow(*m_conn, QStringLiteral("select pg_sleep(5)"));
        QString failure = QStringLiteral("no error");
        try {
            slow.exec();
        } catch (const db::Cancelled &) {
            failure = QStringLiteral("a timeout came as Cancelled");
        } catch (const db::Error &e) {
            failure = e.sqlState() == u"57014" ? QString() : e.message();
        }
        m_conn->execute(QStringLiteral("reset statement_timeout"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // Nothing runs: nothing to cancel, and the next statement runs whole.
        QVERIFY(!m_conn->cancelRunningStatement());
        QCOMPARE(db::Query::scalar(*m_conn, QStringLiteral("select 7 from pg_sleep(0.2)")).toInt(), 7);
        m_conn->setWaitHook({});
    }

    void transactions()
    {
        m_conn->execute(QStringLiteral("create temp table tx (n int)"));
        QVERIFY(!m_conn->inTransaction());
        // A second startTransaction joins the open one, so a single rollback ends both and the
        // insert is lost.
        m_conn->startTransaction();
        QVERIFY(m_conn->inTransaction());
        m_conn->startTransaction(); // joins the active one
        m_conn->execute(QStringLiteral("insert into tx values (1)"));
        m_conn->rollback();
        QVERIFY(!m_conn->inTransaction());
        QCOMPARE(db::Query::scalar(*m_conn, QStringLiteral("select count(*) from tx")).toInt(), 0);

        {
            // The first Transaction commits 2. The second leaves its scope without commit, so 3 is
            // rolled back and only "2" remains.
            db::Transaction t(*m_conn);
            m_conn->execute(QStringLiteral("insert into tx values (2)"));
            t.commit();
        }
        {
            db::Transaction t(*m_conn);
            m_conn->execute(QStringLiteral("insert into tx values (3)"));
            // leaves without commit: rolled back
        }
        QCOMPARE(db::Query::scalar(*m_conn, QStringLiteral("select string_agg(n::text, ',') from tx")).toString(),
                 QStringLiteral("2"));

        // A failed statement spoils the transaction: committing it is an error, not a silent rollback.
        m_conn->startTransaction();
        m_conn->execute(QStringLiteral("insert into tx values (4)"));
        // Inserting 'x' into an int column throws but leaves the transaction open. The commit then
        // throws 25P02, ends the transaction and discards row 4.
        QVERIFY_THROWS_EXCEPTION(db::Error, m_conn->execute(QStringLiteral("insert into tx values ('x')")));
        QVERIFY(m_conn->inTransaction());
        try {
            m_conn->commit();
            QFAIL("commit of a failed transaction succeeded");
        } catch (const db::Error &e) {
            QCOMPARE(e.sqlState(), QStringLiteral("25P02"));
        }
        QVERIFY(!m_conn->inTransaction());
        QCOMPARE(db::Query::scalar(*m_conn, QStringLiteral("select count(*) from tx where n = 4")).toInt(), 0);
    }

    void badHandles()
    {
        db::Connection c;
        try {
            // A null handle is refused with exactly this message.
            c.attach(nullptr);
            QFAIL("attached a null handle");
        } catch (const db::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Database handle is null"));
        }
        // Connecting to a socket directory that does not exist gives a handle in a failed state.
        // attach refuses it, and the test finishes the handle itself.
        PGconn *dead = PQconnectdb("host=/nonexistent-socket-dir dbname=x connect_timeout=2");
        QVERIFY_THROWS_EXCEPTION(db::Error, c.attach(dead));
        PQfinish(dead);
        QVERIFY(!c.isOpen());
        // A statement on a connection that never opened throws db::Error.
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Query(c, QStringLiteral("select 1")).exec());
    }

    // Sessions whose text the library would misread.
    void unreadableSessionsAreRefused_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("dates not ISO") << "DateStyle=SQL,DMY" << "DateStyle"; // would read back empty
        QTest::newRow("client encoding not UTF8") << "client_encoding=LATIN1" << "UTF8";
        // With it off, a backslash in '...' escapes the next character.
        QTest::newRow("backslash escapes in plain strings") << "standard_conforming_strings=off"
                                                             << "standard_conforming_strings";
    }
    void unreadableSessionsAreRefused()
    {
        QFETCH(QString, setting);
        QFETCH(QString, fragment);
        // The setting splits at the first '=': "DateStyle=SQL,DMY" gives DateStyle and "SQL,DMY".
        // With false, set_config keeps the value for the whole session.
        const QString name = setting.section(u'=', 0, 0);
        const QString value = setting.section(u'=', 1);
        const QByteArray set = QStringLiteral("select set_config('%1', '%2', false)").arg(name, value).toUtf8();

        db::Connection c;
        PGconn *session = m_db->openSession();
        // The setting is applied to the raw session before attach, so the attach itself must
        // refuse it.
        run(session, set.constData());
        try {
            c.attach(session);
            QFAIL("attached");
        } catch (const db::Error &e) {
            QVERIFY2(e.message().contains(fragment), qPrintable(e.message()));
        }
        QVERIFY(!c.isOpen());

        // Changed after the attach: statements with parameters stop.
        if (name == u"standard_conforming_strings") {
            PGconn *later = m_db->openSession();
            c.attach(later);
            // Turned off through the attached connection, the bound query throws. After reset the
            // same query runs and gives "a\c", with the backslash kept literal.
            c.execute(QString::fromUtf8(set));
            db::Query q(c, QStringLiteral("select 'a\\' || :b::text"));
            q.bind(QStringLiteral("b"), QStringLiteral("c"));
            QVERIFY_THROWS_EXCEPTION(db::Error, q.exec());
            c.execute(QStringLiteral("reset standard_conforming_strings"));
            QCOMPARE(q.exec().text(0, 0), QStringLiteral("a\\c"));
            c.detach();

            // An own connection is refused before its hook runs.
            int hooks = 0;
            c.setAfterConnect([&](db::Connection &) { ++hooks; });
            try {
                // options '-c ...' applies the setting when the session starts. The connection is
                // refused before the after-connect hook runs, so hooks stays 0.
                c.connect(QStringLiteral("dbname=%1 options='-c %2'").arg(m_db->name(), setting));
                QFAIL("connected");
            } catch (const db::Error &e) {
                QVERIFY2(e.message().contains(fragment), qPrintable(e.message()));
            }
            QVERIFY(!c.isOpen());
            QCOMPARE(hooks, 0);
        }
    }

    void ownConnectionRunsHookOnlyWhenConnecting()
    {
        int hooks = 0;
        db::Connection c;
        c.setAfterConnect([&](db::Connection &) { ++hooks; });
        // attach does not run the after-connect hook. connect runs it exactly once.
        c.attach(m_db->openSession());
        QCOMPARE(hooks, 0);
        c.detach();
        // An entry named "USER NAME" among the parameters does not stop connect. current_database
        // then shows the dbname entry was used.
        c.setParams({QStringLiteral("dbname=") + m_db->name(), QStringLiteral("USER NAME=ignored")});
        c.connect();
        QCOMPARE(hooks, 1);
        QCOMPARE(db::Query::scalar(c, QStringLiteral("select current_database()")).toString(), m_db->name());
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
