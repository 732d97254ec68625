#pragma once

#include <QString>
#include <QStringList>
#include <functional>

typedef struct pg_conn PGconn;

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

    // Transactions on the shared session.
    bool inTransaction() const;
    void startTransaction(); // no-op when one is active
    void commit();
    void rollback();

    // Runs a statement without parameters or results.
    void execute(const QString &sql);

private:
    void requireOpen() const;

    QString m_alias;
    PGconn *m_conn = nullptr;
    bool m_owned = false;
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
