// The stand-in host database: its scripts load into an empty database, and
// the generator gives the same rows for the same seed, size and day.
#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <libpq-fe.h>
#include <unistd.h>

namespace {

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
        PGresult *res = PQexec(m_conn, sql.constData());
        const ExecStatusType status = PQresultStatus(res);
        const QString error = (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
                                  ? QString()
                                  : QString::fromUtf8(PQresultErrorMessage(res));
        PQclear(res);
        return error;
    }
    QByteArray value(const QByteArray &sql)
    {
        PGresult *res = PQexec(m_conn, sql.constData());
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

    QString freshDatabase(const QString &tag)
    {
        const QString name = QStringLiteral("t_hostdb_%1_%2").arg(tag).arg(getpid());
        Session admin(QStringLiteral("postgres"));
        admin.run(QStringLiteral("drop database if exists %1 with (force)").arg(name).toUtf8());
        const QString error = admin.run(QStringLiteral("create database %1").arg(name).toUtf8());
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        m_databases << name;
        return name;
    }

    // Every generated table's rows, in key order, as one digest.
    QByteArray fingerprint(const QString &dbname)
    {
        Session s(dbname);
        const QByteArray tables = s.value(
            "select string_agg(format('%I.%I', table_schema, table_name), ',' order by 1, 2)"
            "  from information_schema.tables"
            " where table_type = 'BASE TABLE' and table_schema like 'nuvra%' and table_schema <> 'nuvra_gen'");
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QByteArray &table : tables.split(',')) {
            hash.addData(table);
            hash.addData(s.value("select md5(coalesce(string_agg(t::text, '|' order by t::text), ''))"
                                 " from " + table + " t"));
        }
        return hash.result().toHex();
    }

private Q_SLOTS:
    void cleanupTestCase()
    {
        Session admin(QStringLiteral("postgres"));
        for (const QString &name : m_databases)
            admin.run(QStringLiteral("drop database if exists %1 with (force)").arg(name).toUtf8());
    }

    void generatorIsDeterministic()
    {
        QList<QByteArray> prints;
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
            QCOMPARE(s.value("select count(*) from nuvra_ven.pedido"), QByteArray("120"));
            prints << fingerprint(db);
        }
        QCOMPARE(prints[0], prints[1]);
        QVERIFY(prints[0] != prints[2]); // another seed, other rows
    }
};

QTEST_GUILESS_MAIN(TestHostDb)
#include "tst_hostdb.moc"
