#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
typedef struct pg_cancel PGcancel;

namespace nuvra::db {

// The library's one database connection. Normally it borrows the host's
// libpq handle (attach/detach); it owns a handle only when asked to connect
// by itself, and only then runs the after-connect hook.
class Connection {
public:
    explicit Connection(const QString &alias = {});
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Statements find their connection by alias, matched without regard to case.
    static Connection *byAlias(const QString &alias);
    QString alias() const { return m_alias; }

    void attach(PGconn *handle);
    void detach();
    bool isAttached() const { return m_conn && !m_owned; }

    // Connects with the parameter list (name=value lines turned into libpq
    // keywords) or with the given libpq connection string.
    void connect(const QString &conninfo = {});
    void close();
    bool isOpen() const { return m_conn != nullptr; }
    PGconn *handle() const;

    // name=value lines; may only change while no handle is attached.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &params);
    QString param(const QString &name) const;

    void setAfterConnect(std::function<void(Connection &)> hook) { m_afterConnect = std::move(hook); }

    // Called about every 50 ms while a statement runs, so a window can paint
    // during a long list; it must not run statements itself.
    void setWaitHook(std::function<void()> hook) { m_waitHook = std::move(hook); }
    const std::function<void()> &waitHook() const { return m_waitHook; }

    // Asks the server to stop the statement now running; that statement then
    // throws Cancelled. Safe from the wait hook and from other threads.
    // False when no statement runs or the request could not be sent.
    bool cancelRunningStatement();

    // Transactions on the shared session.
    bool inTransaction() const;
    void startTransaction(); // no-op when one is active
    void commit();
    void rollback();

    // Runs a statement without parameters or results.
    void execute(const QString &sql);

private:
    friend class Query;
    void requireOpen() const;
    void adopt(PGconn *conn, bool owned);
    // Why statements on this session would be misread, or empty.
    static QString sessionProblem(PGconn *conn, bool stringsOnly);
    // Bracket each statement, so a cancel request reaches only that one.
    void beginStatement();
    void endStatement();
    // The error of a failed statement (res may be null).
    [[noreturn]] void throwStatementError(const PGresult *res, const QString &statement) const;

    QString m_alias;
    PGconn *m_conn = nullptr;
    bool m_owned = false;
    std::mutex m_cancelLock; // guards m_cancel and m_running against a cancelling thread
    PGcancel *m_cancel = nullptr;
    bool m_running = false;
    std::atomic<bool> m_cancelRequested = false;
    QStringList m_params;
    std::function<void(Connection &)> m_afterConnect;
    std::function<void()> m_waitHook;
};

// Ends a transaction it started: rolls back unless committed. Joins one
// that is already active without ending it.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();

private:
    Connection &m_connection;
    bool m_owner = false;
    bool m_done = false;
};

} // namespace nuvra::db
