// The stand-in host database: its scripts load into an empty database, and
// the generator gives the same rows for the same seed, size and day.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <libpq-fe.h>
#include <memory>
#include <unistd.h>

namespace {

// Owns one libpq connection, opened by database name and closed in the destructor. run executes a
// script, and value reads the first cell of a result.
class Session {
public:
    explicit Session(const QString &dbname)
        : m_conn(PQconnectdb(QStringLiteral("dbname=%1").arg(dbname).toUtf8().constData()))
    {
    }
    ~Session() { PQfinish(m_conn); }
    // Runs a script of one or more statements; the server's message when it fails.
    QString run(const QByteArray &sql)
    {
        // PQexec sends the whole text at once, so a script with several statements separated by
        // semicolons runs in one call.
        PGresult *res = PQexec(m_conn, sql.constData());
        const ExecStatusType status = PQresultStatus(res);
        // Both COMMAND_OK and TUPLES_OK count as success, so a script ending in a select passes.
        // An empty string means success.
        const QString error = (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
                                  ? QString()
                                  : QString::fromUtf8(PQresultErrorMessage(res));
        PQclear(res);
        return error;
    }
    QByteArray value(const QByteArray &sql)
    {
        PGresult *res = PQexec(m_conn, sql.constData());
        // A failed statement, no rows and a null cell all give an empty array. A caller such as
        // the pg_stat_activity poll therefore treats a failed query like an unexpected value.
        const QByteArray out = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) ? PQgetvalue(res, 0, 0) : "";
        PQclear(res);
        return out;
    }

private:
    PGconn *m_conn;
};

QByteArray script(const char *name)
{
    QFile f(QStringLiteral(NUVRA_SOURCE_DIR "/hostdb/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestHostDb : public QObject {
    Q_OBJECT
    QStringList m_databases;
    QString m_sessionsDb; // schema and routines only

    // The session tables' rows of one session key, in all three base tables.
    static QByteArray rowsOf(Session &admin, const QByteArray &key)
    {
        // The three counts come back as one text value, "parameters,keys,inconsistencies", such as
        // "1,1,1". The key is spliced in as a literal, so it has to be a value read from
        // sessao_id.
        return admin.value("select (select count(*) from nuvra.sessao_parametro where sessao = '" + key +
                           "') || ',' || (select count(*) from nuvra.sessao_clausula_in where sessao = '" + key +
                           "') || ',' || (select count(*) from nuvra_fis.sessao_inconsistencia_contabil"
                           " where sessao = '" + key + "')");
    }

    QString freshDatabase(const QString &tag)
    {
        // The process id keeps test runs on the same server apart: tag "a" in process 4321 gives
        // t_hostdb_a_4321.
        const QString name = QStringLiteral("t_hostdb_%1_%2").arg(tag).arg(getpid());
        Session admin(QStringLiteral("postgres"));
        // Drops any leftover database of the same name, forcing off its sessions. The result is
        // ignored.
        admin.run(QStringLiteral("drop database if exists %1 with (force)").arg(name).toUtf8());
        const QString error = admin.run(QStringLiteral("create database %1").arg(name).toUtf8());
        // A failed create ends the whole test program, since no test can run without its database.
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        // Recorded so that cleanupTestCase drops it.
        m_databases << name;
        return name;
    }

    // Every generated table's rows, in key order, as one digest.
    QByteArray fingerprint(const QString &dbname)
    {
        Session s(dbname);
        // Tables come back as one comma-separated cell, sorted by schema and name, so two
        // databases list them in the same order.
        const QByteArray tables = s.value(
            "select string_agg(format('%I.%I', table_schema, table_name), ',' order by table_schema, table_name)"
            "  from information_schema.tables"
            " where table_type = 'BASE TABLE' and table_schema like 'nuvra%' and table_schema <> 'nuvra_gen'"
            // Session-private rows belong to whichever sessions ran, not to the data.
            "   and format('%I.%I', table_schema, table_name)::regclass not in"
            "       (select oid from pg_class where relpersistence = 'u')");
        // One line per table, so a mismatch names the table.
        QByteArray out;
        // Each table's rows are cast to text, sorted and hashed. coalesce gives an empty table a
        // digest too, so it still gets a line.
        for (const QByteArray &table : tables.split(','))
            out += table + ' ' +
                   s.value("select md5(coalesce(string_agg(t::text, '|' order by t::text), '')) from " + table + " t") +
                   '\n';
        return out;
    }

    // A session that wrote one row to each session table and ended; its key
    // (empty on failure). Nothing else starts a session meanwhile.
    QByteArray endedSession(Session &admin)
    {
        // Held in a unique_ptr so that reset closes this connection at a chosen moment, before the
        // wait for its backend to exit.
        auto dead = std::make_unique<Session>(m_sessionsDb);
        for (const char *sql : {"insert into nuvra.nuvra_session (name, c_value) values ('*BDE*PASSWORD', 'segredo')",
                                "insert into nuvra.clausula_in (chave, numero) values (1, 10)",
                                "insert into nuvra_fis.inconsistencia_contabilizacao (descricao_erro) values ('x')"})
            if (!dead->run(sql).isEmpty())
                return {};
        // The key and the backend pid are read before disconnecting, since neither can be asked
        // for afterwards.
        const QByteArray key = dead->value("select nuvra.sessao_id()");
        const QByteArray pid = dead->value("select pg_backend_pid()");
        dead.reset();
        QElapsedTimer clock;
        clock.start();
        // The client's close returns before the server process exits. Polling every 20 ms, for at
        // most 10 s, until the pid leaves pg_stat_activity makes the session ended before the
        // caller starts the next one.
        while (admin.value("select count(*) from pg_stat_activity where pid = " + pid) != "0") {
            if (clock.elapsed() > 10000)
                return {};
            QThread::msleep(20);
        }
        // The rows must still be there, so that a later "0,0,0" shows a new session removed them
        // and not the end of this one.
        return rowsOf(admin, key) == "1,1,1" ? key : QByteArray();
    }

private Q_SLOTS:
    // The shared database gets schema and routines but no generated data. A failed load names its
    // file.
    void initTestCase()
    {
        m_sessionsDb = freshDatabase(QStringLiteral("sessions"));
        Session s(m_sessionsDb);
        for (const char *file : {"schema.sql", "routines.sql"}) {
            const QString error = s.run(script(file));
            QVERIFY2(error.isEmpty(), qPrintable(QLatin1String(file) + u": " + error));
        }
    }

    void cleanupTestCase()
    {
        Session admin(QStringLiteral("postgres"));
        // Drops every database freshDatabase made, including the three from
        // generatorIsDeterministic. Errors are ignored.
        for (const QString &name : m_databases)
            admin.run(QStringLiteral("drop database if exists %1 with (force)").arg(name).toUtf8());
    }

    void generatorIsDeterministic()
    {
        QList<QByteArray> prints;
        // Databases a and b use seed 7 and c uses seed 8. Each loads all three scripts and
        // generates 120 orders for the same day.
        for (const QString &tag : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            const QString db = freshDatabase(tag);
            Session s(db);
            for (const char *file : {"schema.sql", "routines.sql", "generator.sql"}) {
                const QString error = s.run(script(file));
                QVERIFY2(error.isEmpty(), qPrintable(QLatin1String(file) + u": " + error));
            }
            const int seed = tag == u"c" ? 8 : 7;
            const QString error = s.run(QStringLiteral("select nuvra_gen.gerar(%1, 120, date '2026-12-13')").arg(seed).toUtf8());
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // 120 rows in pedido show that the size argument reached the generator.
            QCOMPARE(s.value("select count(*) from nuvra_ven.pedido"), QByteArray("120"));
            prints << fingerprint(db);
        }
        // Same seed, size and day must give identical digests for every table. Seed 8 must differ
        // in at least one table.
        QCOMPARE(prints[0], prints[1]);
        QVERIFY(prints[0] != prints[2]); // another seed, other rows
    }

    // The host writes the login's password there: it must stay out of the
    // write-ahead log (and so out of replicas and WAL archives).
    void sessionTablesAreUnlogged()
    {
        Session s(m_sessionsDb);
        // Finds each ordinary table with a column default that calls sessao_id(). relpersistence
        // 'u' marks an unlogged table, and exactly these three must be listed.
        const QByteArray tables = s.value(
            "select string_agg(format('%s %s', c.oid::regclass, c.relpersistence), ', '"
            "                  order by c.oid::regclass::text)"
            "  from pg_class c join pg_attrdef d on d.adrelid = c.oid"
            " where c.relkind = 'r' and pg_get_expr(d.adbin, d.adrelid) like '%sessao_id()%'");
        QCOMPARE(tables, QByteArray("nuvra.sessao_clausula_in u, nuvra.sessao_parametro u, "
                                    "nuvra_fis.sessao_inconsistencia_contabil u"));
    }

    void deadSessionRowsGoWhenASessionStarts_data()
    {
        // Each row is a different first statement with which a new session touches the session
        // tables.
        QTest::addColumn<QByteArray>("first");
        QTest::newRow("host writes its parameters")
            << QByteArray("insert into nuvra.nuvra_session (name, c_value) values ('*BDE*USER NAME', 'y')");
        QTest::newRow("library reads them as nuvra_user")
            << QByteArray("set role nuvra_user; select count(*) from nuvra.nuvra_session");
        QTest::newRow("key list in a read-only transaction")
            << QByteArray("begin read only; select count(*) from nuvra.clausula_in; commit");
    }
    void deadSessionRowsGoWhenASessionStarts()
    {
        QFETCH(QByteArray, first);
        Session admin(m_sessionsDb);
        Session alive(m_sessionsDb);
        // alive writes one key row and stays connected, so its rows must survive the clean-up as
        // "0,1,0".
        QVERIFY(alive.run("insert into nuvra.clausula_in (chave, numero) values (2, 20)").isEmpty());
        const QByteArray aliveKey = alive.value("select nuvra.sessao_id()");
        const QByteArray deadKey = endedSession(admin);
        QVERIFY(!deadKey.isEmpty());

        // next is the first session to start after the dead one ended, and its first statement
        // should remove the dead rows.
        Session next(m_sessionsDb);
        const QString error = next.run(first);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const bool readOnly = first.startsWith("begin read only");
        // A read-only transaction cannot delete, so the dead rows stay at "1,1,1" until
        // set_nls_parameters runs outside it.
        QCOMPARE(rowsOf(admin, deadKey), QByteArray(readOnly ? "1,1,1" : "0,0,0"));
        QCOMPARE(rowsOf(admin, aliveKey), QByteArray("0,1,0"));
        // Read-only, the clean-up waits for the host's set_nls_parameters.
        if (readOnly) {
            QVERIFY(next.run("select nuvra.set_nls_parameters()").isEmpty());
            QCOMPARE(rowsOf(admin, deadKey), QByteArray("0,0,0"));
        }
    }

    // Another session's open transaction holds the dead rows: the new
    // session starts anyway and leaves them for later.
    void sessionStartDoesNotWaitForLockedRows()
    {
        Session admin(m_sessionsDb);
        const QByteArray deadKey = endedSession(admin);
        QVERIFY(!deadKey.isEmpty());
        Session holder(m_sessionsDb);
        // holder locks every sessao_parametro row in an open transaction, the dead session's row
        // included.
        QVERIFY(holder.run("begin; select * from nuvra.sessao_parametro for update").isEmpty());

        Session next(m_sessionsDb);
        // The 5 s statement_timeout turns a start that blocks on the lock into an error instead of
        // a hang.
        const QString error = next.run("set statement_timeout = '5s';"
                                       "insert into nuvra.nuvra_session (name, c_value) values ('*BDE*USER NAME', 'y')");
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Only the locked parameter row stays. The dead rows in the other two tables are gone.
        QCOMPARE(rowsOf(admin, deadKey), QByteArray("1,0,0"));
        QVERIFY(holder.run("rollback").isEmpty());
        // Once rollback has released the lock, set_nls_parameters removes the remaining row.
        QVERIFY(next.run("select nuvra.set_nls_parameters()").isEmpty());
        QCOMPARE(rowsOf(admin, deadKey), QByteArray("0,0,0"));
    }
};

QTEST_GUILESS_MAIN(TestHostDb)
#include "tst_hostdb.moc"
