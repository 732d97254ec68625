/*
 * Gives each test its own PostgreSQL database. adminExec runs single statements through a
 * connection to the postgres maintenance database. The constructor clones the template under a
 * name built from the tag and the process id. Sessions opened through openSession, including those
 * opened by each exec call, stay open until the destructor closes them all and drops the clone.
 * shotsDir picks and creates the folder for pictures.
 */
#include "testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <libpq-fe.h>
#include <stdexcept>
#include <unistd.h>

namespace nuvra::test {

namespace {

void adminExec(const QString &sql)
{
    // Only the database is named, so host, port and user come from the PG* environment; each
    // statement gets a connection of its own.
    PGconn *conn = PQconnectdb("dbname=postgres");
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("Test cluster unreachable (run through ./dev test): " + message);
    }
    PGresult *res = PQexec(conn, sql.toUtf8().constData());
    // Only PGRES_COMMAND_OK counts as success here; the error text is copied before PQclear frees
    // the result.
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    const std::string message = PQresultErrorMessage(res);
    PQclear(res);
    PQfinish(conn);
    if (!ok)
        throw std::runtime_error(message);
}

} // namespace

TestDatabase::TestDatabase(const QString &tag)
{
    const QString base = qEnvironmentVariable("NUVRA_TEST_TEMPLATE", QStringLiteral("nuvra_template"));
    // The process id keeps parallel test processes apart, e.g. tag Orders in process 4242 gives
    // t_orders_4242. The forced drop first clears any database left under that name.
    m_name = QStringLiteral("t_%1_%2").arg(tag.toLower()).arg(getpid());
    adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
    adminExec(QStringLiteral("create database %1 template %2").arg(m_name, base));
}

TestDatabase::~TestDatabase()
{
    for (PGconn *c : m_sessions)
        PQfinish(c);
    // Errors are swallowed because a destructor must not throw.
    try {
        adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
    } catch (...) {
    }
}

QString TestDatabase::conninfo() const
{
    return QStringLiteral("dbname=%1").arg(m_name);
}

PGconn *TestDatabase::openSession()
{
    PGconn *conn = PQconnectdb(conninfo().toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error(message);
    }
    PQsetClientEncoding(conn, "UTF8");
    m_sessions.push_back(conn);
    return conn;
}

void TestDatabase::exec(const QString &sql)
{
    // Every call opens a new session that stays open until destruction, so repeated exec calls add
    // connections.
    PGconn *conn = openSession();
    PGresult *res = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(res);
    const std::string message = PQresultErrorMessage(res);
    PQclear(res);
    // Rows returned are accepted as well, so fixture SQL may end in a select.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(message);
}

QString shotsDir()
{
    QString dir = qEnvironmentVariable("NUVRA_SHOTS");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("nuvra-shots-%1").arg(getuid()));
    QDir().mkpath(dir);
    return dir;
}

} // namespace nuvra::test
