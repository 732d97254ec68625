/*
 * Plays the ERP's side of loading the routing plug-in. `openHostSession` runs four steps in order:
 * it connects with libpq, writes the `nuvra_session` rows and company setup, `dlopen`s the
 * library, and resolves `DBSync`, `Ex_F_IntegracaoPedidosRoteirizacao` and `LibExit`. It finishes
 * by handing the application and connection to `DBSync`. Any failing step goes through `fail`,
 * which unloads, disconnects and resets the session, and `error` then says why. `closeHostSession`
 * tears down in reverse: consoles first, then `LibExit`, then unloading, then the connection.
 */
#include "hostsession.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <vector>

namespace {

// Parameters go as text with no declared types, so the server infers them. Both command and
// row-returning results count as success.
bool run(PGconn *conn, const char *sql, QString &error, const std::vector<QByteArray> &params = {})
{
    std::vector<const char *> values;
    for (const QByteArray &p : params)
        values.push_back(p.constData());
    PGresult *res = PQexecParams(conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    if (!ok)
        error = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    PQclear(res);
    return ok;
}

// Yields the first field of the first row, or an empty array on error or no rows.
QByteArray scalar(PGconn *conn, const char *sql)
{
    PGresult *res = PQexec(conn, sql);
    QByteArray out = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0 ? QByteArray(PQgetvalue(res, 0, 0))
                                                                                   : QByteArray();
    PQclear(res);
    return out;
}

// What the ERP writes before it hands its session over.
bool writeSessionRows(PGconn *conn, const QByteArray &company, const QByteArray &language, QString &error)
{
    const QByteArray user = scalar(conn, "select current_user");
    const std::vector<std::pair<QByteArray, QByteArray>> rows = {
        {"*BDE*USER NAME", user},  {"*BDE*LANGUAGE", language},    {"*BDE*DEFAULT COMPANY", company},
        {"*BDE*SERVER NAME", PQdb(conn)}, {"*BDE*SQLQRYMODE", "SERVER"},
    };
    // Each row's `n_value` is its 1-based position, 1 to 5 in list order.
    int position = 1;
    for (const auto &[name, value] : rows)
        if (!run(conn, "insert into nuvra.nuvra_session (name, c_value, n_value) values ($1, $2, $3)", error,
                 {name, value, QByteArray::number(position++)}))
            return false;
    // `&&` short-circuits, so the company is only set once `set_nls_parameters` succeeded.
    return run(conn, "select nuvra.set_nls_parameters()", error) &&
           run(conn, "select pkg_nuvra.set_empresa($1)", error, {company});
}

// Resets the struct afterwards, so the caller sees null pointers and `closeHostSession` returns at
// once.
void fail(HostSession &session)
{
    if (session.library)
        dlclose(session.library);
    PQfinish(session.conn);
    session = HostSession();
}

} // namespace

bool openHostSession(HostSession &session, const QString &conninfo, const QByteArray &company,
                     const QByteArray &language, const QString &pluginPath, QString &error)
{
    session = HostSession();
    session.conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(session.conn) != CONNECTION_OK) {
        error = QStringLiteral("Cannot open the database session: ") + QString::fromUtf8(PQerrorMessage(session.conn)).trimmed();
        fail(session);
        return false;
    }
    PQsetClientEncoding(session.conn, "UTF8");
    // Any value other than "2" or "3" gives 1; "abc" converts to 0 and so gives 1 as well. The
    // session rows still receive the raw bytes.
    session.language = language.toInt() == 2 || language.toInt() == 3 ? language.toInt() : 1;
    if (!writeSessionRows(session.conn, company, language, error)) {
        fail(session);
        return false;
    }
    // `RTLD_NOW` resolves every symbol at load, so unresolved dependencies fail here rather than
    // on a later call. `RTLD_LOCAL` keeps the library's symbols out of the global namespace.
    session.library = dlopen(QFile::encodeName(pluginPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!session.library) {
        error = QStringLiteral("Cannot load the plug-in: ") + QString::fromLocal8Bit(dlerror());
        fail(session);
        return false;
    }
    session.dbSync = reinterpret_cast<DBSyncFn>(dlsym(session.library, "DBSync"));
    session.openConsole =
        reinterpret_cast<Ex_F_IntegracaoPedidosRoteirizacaoFn>(dlsym(session.library, "Ex_F_IntegracaoPedidosRoteirizacao"));
    session.libExit = reinterpret_cast<LibExitFn>(dlsym(session.library, "LibExit"));
    if (!session.dbSync || !session.openConsole || !session.libExit) {
        error = QStringLiteral("The plug-in lacks an entry point");
        fail(session);
        return false;
    }
    session.dbSync(qApp, session.conn, nullptr);
    return true;
}

void closeHostSession(HostSession &session)
{
    // A session that never opened, or was already closed, has no library, so a second call does
    // nothing.
    if (!session.library)
        return;
    // The application owns the consoles still open. Deleting one deletes its
    // own top-level children (menus), so pick them all out first.
    QList<QPointer<QWidget>> consoles;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"F_IntegracaoPedidosRoteirizacao")
            consoles << w;
    for (const QPointer<QWidget> &w : consoles)
        delete w.data();
    // `LibExit` runs after the consoles are deleted and before `dlclose`, while the library's code
    // is still mapped.
    session.libExit();
    dlclose(session.library);
    PQfinish(session.conn);
    session = HostSession();
}
