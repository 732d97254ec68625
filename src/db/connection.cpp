/*
 * Wraps one PostgreSQL connection through libpq: it opens its own from key=value parameter lines
 * or borrows an outside handle, checks the session settings that text results rely on, and runs
 * statements while tracking whether one is running so another caller can cancel it. Connections
 * with an alias sit in a process-wide registry, where the newest instance of an alias answers
 * lookups. Transaction is a scope that opens a transaction only when none is open, and rolls back
 * on destruction unless it was committed or rolled back first.
 */
#include "db/connection.h"

#include "db/error.h"

#include <QHash>
#include <libpq-fe.h>
#include <memory>

namespace nuvra::db {

namespace {

// The newest connection of an alias answers for it; when it goes, the one
// before it answers again.
QHash<QString, QList<Connection *>> &registry()
{
    // Built on first use. Keys are upper-cased aliases, so lookups ignore case.
    static QHash<QString, QList<Connection *>> connections;
    return connections;
}

QString lastError(PGconn *conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

QString setting(PGconn *conn, const char *name)
{
    const char *value = PQparameterStatus(conn, name);
    // A setting the server does not report reads as "?", which fails every check below.
    return value ? QString::fromLatin1(value) : QStringLiteral("?");
}

} // namespace

QString Connection::sessionProblem(PGconn *conn, bool stringsOnly)
{
    // With it off the server takes a backslash in '...' for an escape; the
    // parameter parser does not, and would see strings end elsewhere.
    if (setting(conn, "standard_conforming_strings") != u"on")
        return QStringLiteral("The database session must have standard_conforming_strings on (it has %1)")
            .arg(setting(conn, "standard_conforming_strings"));
    // connect sets the client encoding itself and checks only strings; attach, which takes a
    // handle made elsewhere, checks all three settings.
    if (stringsOnly)
        return {};
    // Results are read as text: dates need ISO output, texts UTF-8.
    const QString dateStyle = setting(conn, "DateStyle");
    const QString encoding = setting(conn, "client_encoding");
    // DateStyle is reported with its order too (for example "ISO, MDY"), hence the prefix test.
    if (!dateStyle.startsWith(u"ISO") || encoding != u"UTF8")
        return QStringLiteral("The database session must use DateStyle ISO and client encoding UTF8 (it has %1, %2)")
            .arg(dateStyle, encoding);
    return {};
}

Connection::Connection(const QString &alias) : m_alias(alias)
{
    // An empty alias is never registered, so byAlias cannot find this instance.
    if (!alias.isEmpty())
        registry()[alias.toUpper()].append(this);
}

Connection::~Connection()
{
    close();
    // Only this instance leaves the list, so the previous instance of the alias becomes the last
    // one and answers again.
    if (!m_alias.isEmpty())
        registry()[m_alias.toUpper()].removeOne(this);
}

Connection *Connection::byAlias(const QString &alias)
{
    const QList<Connection *> list = registry().value(alias.toUpper());
    // The key may remain with an empty list after its connections are destroyed; that case throws
    // as well.
    Connection *c = list.isEmpty() ? nullptr : list.constLast();
    if (!c)
        throw UsageError(QStringLiteral("Database alias not found: %1").arg(alias));
    return c;
}

void Connection::attach(PGconn *handle)
{
    if (!handle)
        throw Error(QStringLiteral("Database handle is null"));
    if (PQstatus(handle) != CONNECTION_OK)
        throw Error(QStringLiteral("Database handle is not connected: %1").arg(lastError(handle)));
    // The handle is checked before close, so a rejected handle leaves the current connection open.
    if (const QString problem = sessionProblem(handle, false); !problem.isEmpty())
        throw Error(problem);
    close();
    // Not owned: close and detach drop the handle without PQfinish, so the caller still owns it.
    adopt(handle, false);
}

void Connection::detach()
{
    // An owned connection stays open; only a borrowed handle is let go.
    if (!m_owned)
        adopt(nullptr, false);
}

void Connection::adopt(PGconn *conn, bool owned)
{
    // The lock keeps cancelRunningStatement from using a cancel object while it is being freed or
    // replaced.
    std::lock_guard lock(m_cancelLock);
    if (m_cancel)
        PQfreeCancel(m_cancel);
    m_cancel = conn ? PQgetCancel(conn) : nullptr;
    m_conn = conn;
    m_owned = owned;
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
            // Skips lines with no '=' and lines whose key is empty.
            if (eq <= 0)
                continue;
            const QString key = line.left(eq).trimmed().toLower();
            static const QStringList known = {u"host"_qs, u"hostaddr"_qs, u"port"_qs, u"dbname"_qs, u"user"_qs,
                                              u"password"_qs, u"passfile"_qs, u"connect_timeout"_qs,
                                              u"sslmode"_qs, u"application_name"_qs, u"options"_qs};
            if (!known.contains(key))
                continue;
            QString value = line.mid(eq + 1);
            // Backslashes are doubled before quotes are escaped, so the added backslashes are not
            // doubled again: a value a'b becomes password='a\'b'.
            value.replace(u'\\', u"\\\\"_qs).replace(u'\'', u"\\'"_qs);
            parts << key + u"='"_qs + value + u'\'';
        }
        info = parts.join(u' ');
    }
    PGconn *conn = PQconnectdb(info.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        // The message is read before PQfinish frees the handle that holds it.
        const QString message = lastError(conn);
        PQfinish(conn);
        throw Error(message);
    }
    PQsetClientEncoding(conn, "UTF8");
    if (const QString problem = sessionProblem(conn, true); !problem.isEmpty()) {
        PQfinish(conn);
        throw Error(problem);
    }
    adopt(conn, true);
    if (m_afterConnect) {
        try {
            // The hook runs on the adopted connection; if it throws, the connection is closed and
            // the exception passes on.
            m_afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Connection::close()
{
    // Read before adopt resets m_owned, which would otherwise hide whether this connection must be
    // finished.
    PGconn *owned = m_owned ? m_conn : nullptr;
    adopt(nullptr, false);
    if (owned)
        PQfinish(owned);
}

PGconn *Connection::handle() const
{
    requireOpen();
    return m_conn;
}

void Connection::setParams(const QStringList &params)
{
    // The parameters are only read by connect, so changing them on an open connection would have
    // no effect.
    if (m_conn)
        throw UsageError(QStringLiteral("Cannot change the parameters of an open database connection"));
    m_params = params;
}

QString Connection::param(const QString &name) const
{
    // The '=' in the prefix keeps "host" from matching "hostaddr=..."; the first matching line
    // wins, and a missing name gives an empty string.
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
    // ACTIVE counts too, since a command is still running; IDLE and UNKNOWN do not.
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
    beginStatement();
    // PQexec is called directly rather than through execute, so the command status can be
    // inspected afterwards.
    const std::unique_ptr<PGresult, void (*)(PGresult *)> res(PQexec(m_conn, "COMMIT"), PQclear);
    endStatement();
    if (PQresultStatus(res.get()) != PGRES_COMMAND_OK)
        throwStatementError(res.get(), QStringLiteral("COMMIT"));
    // A failed transaction answers COMMIT by rolling back, without an error.
    if (QByteArray(PQcmdStatus(res.get())) == "ROLLBACK")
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
    beginStatement();
    const std::unique_ptr<PGresult, void (*)(PGresult *)> res(PQexec(m_conn, sql.toUtf8().constData()), PQclear);
    endStatement();
    const ExecStatusType status = PQresultStatus(res.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throwStatementError(res.get(), sql);
}

bool Connection::cancelRunningStatement()
{
    std::lock_guard lock(m_cancelLock);
    if (!m_running || !m_cancel)
        return false;
    // Set first: the answer may come back before PQcancel returns.
    m_cancelRequested = true;
    char reason[256];
    // PQcancel returns 0 when the request could not be sent; the reason text is not used.
    if (!PQcancel(m_cancel, reason, sizeof reason)) {
        m_cancelRequested = false;
        return false;
    }
    return true;
}

void Connection::beginStatement()
{
    std::lock_guard lock(m_cancelLock);
    m_running = true;
    // Cleared for each statement, so a cancel asked for earlier cannot mark a later failure as
    // Cancelled.
    m_cancelRequested = false;
}

void Connection::endStatement()
{
    std::lock_guard lock(m_cancelLock);
    m_running = false;
}

void Connection::throwStatementError(const PGresult *res, const QString &statement) const
{
    QString message = res ? QString::fromUtf8(PQresultErrorMessage(res)).trimmed() : QString();
    if (message.isEmpty())
        message = lastError(m_conn);
    const char *state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    const QString sqlState = QString::fromLatin1(state ? state : "");
    // 57014 also comes from statement_timeout or another session's
    // pg_cancel_backend: only a stop asked for here is a Cancelled.
    if (sqlState == u"57014" && m_cancelRequested)
        throw Cancelled(message, statement);
    throw Error(message, sqlState, statement);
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
    // Inside a transaction that is already open, this scope is no owner: commit and rollback only
    // mark it done, and the outer code decides the outcome.
    m_owner = !connection.inTransaction();
    if (m_owner)
        connection.startTransaction();
}

Transaction::~Transaction()
{
    if (m_owner && !m_done) {
        try {
            // Errors are swallowed, since a destructor must not throw, for instance while the
            // stack unwinds from the error that caused the rollback.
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
