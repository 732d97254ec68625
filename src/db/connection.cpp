#include "db/connection.h"

#include "db/error.h"

#include <QHash>
#include <libpq-fe.h>

namespace nuvra::db {

namespace {

// The newest connection of an alias answers for it; when it goes, the one
// before it answers again.
QHash<QString, QList<Connection *>> &registry()
{
    static QHash<QString, QList<Connection *>> connections;
    return connections;
}

QString lastError(PGconn *conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

} // namespace

Connection::Connection(const QString &alias) : m_alias(alias)
{
    if (!alias.isEmpty())
        registry()[alias.toUpper()].append(this);
}

Connection::~Connection()
{
    close();
    if (!m_alias.isEmpty())
        registry()[m_alias.toUpper()].removeOne(this);
}

Connection *Connection::byAlias(const QString &alias)
{
    const QList<Connection *> list = registry().value(alias.toUpper());
    Connection *c = list.isEmpty() ? nullptr : list.constLast();
    if (!c)
        throw Error(QStringLiteral("Database alias not found: %1").arg(alias));
    return c;
}

void Connection::attach(PGconn *handle)
{
    if (!handle)
        throw Error(QStringLiteral("Database handle is null"));
    if (PQstatus(handle) != CONNECTION_OK)
        throw Error(QStringLiteral("Database handle is not connected: %1").arg(lastError(handle)));
    // Results are read as text: dates need ISO output, texts UTF-8.
    const char *dateStyle = PQparameterStatus(handle, "DateStyle");
    const char *encoding = PQparameterStatus(handle, "client_encoding");
    if (!dateStyle || !QByteArray(dateStyle).startsWith("ISO") || !encoding || QByteArray(encoding) != "UTF8")
        throw Error(QStringLiteral("The database session must use DateStyle ISO and client encoding UTF8 (it has %1, %2)")
                        .arg(QString::fromLatin1(dateStyle ? dateStyle : "?"), QString::fromLatin1(encoding ? encoding : "?")));
    close();
    m_conn = handle;
    m_owned = false;
}

void Connection::detach()
{
    if (!m_owned)
        m_conn = nullptr;
}

void Connection::connect(const QString &conninfo)
{
    close();
    QString info = conninfo;
    if (info.isEmpty()) {
        // The parameter list uses the host's names; only libpq keywords pass.
        QStringList parts;
        for (const QString &line : m_params) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq <= 0)
                continue;
            const QString key = line.left(eq).trimmed().toLower();
            static const QStringList known = {u"host"_qs, u"hostaddr"_qs, u"port"_qs, u"dbname"_qs, u"user"_qs,
                                              u"password"_qs, u"passfile"_qs, u"connect_timeout"_qs,
                                              u"sslmode"_qs, u"application_name"_qs, u"options"_qs};
            if (!known.contains(key))
                continue;
            QString value = line.mid(eq + 1);
            value.replace(u'\\', u"\\\\"_qs).replace(u'\'', u"\\'"_qs);
            parts << key + u"='"_qs + value + u'\'';
        }
        info = parts.join(u' ');
    }
    PGconn *conn = PQconnectdb(info.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = lastError(conn);
        PQfinish(conn);
        throw Error(message);
    }
    PQsetClientEncoding(conn, "UTF8");
    m_conn = conn;
    m_owned = true;
    if (m_afterConnect) {
        try {
            m_afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Connection::close()
{
    if (m_conn && m_owned)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_owned = false;
}

PGconn *Connection::handle() const
{
    requireOpen();
    return m_conn;
}

void Connection::setParams(const QStringList &params)
{
    if (m_conn)
        throw Error(QStringLiteral("Cannot change the parameters of an open database connection"));
    m_params = params;
}

QString Connection::param(const QString &name) const
{
    const QString prefix = name + u'=';
    for (const QString &line : m_params)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return {};
}

bool Connection::inTransaction() const
{
    if (!m_conn)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void Connection::startTransaction()
{
    if (!inTransaction())
        execute(QStringLiteral("BEGIN"));
}

void Connection::commit()
{
    requireOpen();
    PGresult *res = PQexec(m_conn, "COMMIT");
    const ExecStatusType status = PQresultStatus(res);
    const QByteArray tag = res ? QByteArray(PQcmdStatus(res)) : QByteArray();
    const QString message = res ? QString::fromUtf8(PQresultErrorMessage(res)).trimmed() : lastError(m_conn);
    const QString state = res ? QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QString();
    PQclear(res);
    if (status != PGRES_COMMAND_OK)
        throw Error(message.isEmpty() ? lastError(m_conn) : message, state, QStringLiteral("COMMIT"));
    // A failed transaction answers COMMIT by rolling back, without an error.
    if (tag == "ROLLBACK")
        throw Error(QStringLiteral("The transaction was rolled back: a statement in it had failed"),
                    QStringLiteral("25P02"), QStringLiteral("COMMIT"));
}

void Connection::rollback()
{
    execute(QStringLiteral("ROLLBACK"));
}

void Connection::execute(const QString &sql)
{
    requireOpen();
    PGresult *res = PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const QString message = res ? QString::fromUtf8(PQresultErrorMessage(res)).trimmed() : lastError(m_conn);
        const QString state = res ? QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QString();
        PQclear(res);
        throw Error(message.isEmpty() ? lastError(m_conn) : message, state, sql);
    }
    PQclear(res);
}

void Connection::requireOpen() const
{
    if (!m_conn)
        throw Error(QStringLiteral("Database connection is not open"));
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw Error(QStringLiteral("Database connection lost: %1").arg(lastError(m_conn)));
}

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    m_owner = !connection.inTransaction();
    if (m_owner)
        connection.startTransaction();
}

Transaction::~Transaction()
{
    if (m_owner && !m_done) {
        try {
            m_connection.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (m_owner && !m_done)
        m_connection.commit();
    m_done = true;
}

void Transaction::rollback()
{
    if (m_owner && !m_done)
        m_connection.rollback();
    m_done = true;
}

} // namespace nuvra::db
