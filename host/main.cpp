// Plays the ERP for the routing plug-in: opens the database session, writes
// the session rows the plug-in reads, loads the library and calls its exports.
#include "hostwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <dlfcn.h>
#include <libpq-fe.h>

namespace {

bool run(PGconn *conn, const char *sql, const std::vector<QByteArray> &params = {})
{
    std::vector<const char *> values;
    for (const QByteArray &p : params)
        values.push_back(p.constData());
    PGresult *res = PQexecParams(conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    if (!ok)
        qCritical("%s", PQresultErrorMessage(res));
    PQclear(res);
    return ok;
}

QByteArray scalar(PGconn *conn, const char *sql)
{
    PGresult *res = PQexec(conn, sql);
    QByteArray out = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0 ? QByteArray(PQgetvalue(res, 0, 0))
                                                                                   : QByteArray();
    PQclear(res);
    return out;
}

// What the ERP writes before it hands its session over.
bool writeSessionRows(PGconn *conn, const QByteArray &company, const QByteArray &language)
{
    const QByteArray user = scalar(conn, "select current_user");
    const std::vector<std::pair<QByteArray, QByteArray>> rows = {
        {"*BDE*USER NAME", user},  {"*BDE*LANGUAGE", language},    {"*BDE*DEFAULT COMPANY", company},
        {"*BDE*SERVER NAME", PQdb(conn)}, {"*BDE*SQLQRYMODE", "SERVER"},
    };
    int position = 1;
    for (const auto &[name, value] : rows)
        if (!run(conn, "insert into nuvra.nuvra_session (name, c_value, n_value) values ($1, $2, $3)",
                 {name, value, QByteArray::number(position++)}))
            return false;
    return run(conn, "select nuvra.set_nls_parameters()") &&
           run(conn, "select pkg_nuvra.set_empresa($1)", {company});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("NUVRA ERP stand-in that hosts the routing plug-in"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("conninfo"),
                                 QStringLiteral("libpq connection string or URI (default: PG* environment)"));
    QCommandLineOption companyOpt(QStringLiteral("company"), QStringLiteral("Session's current company."),
                                  QStringLiteral("code"), QStringLiteral("1"));
    QCommandLineOption languageOpt(QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                   QStringLiteral("n"), QStringLiteral("1"));
    QCommandLineOption openOpt(QStringLiteral("open"), QStringLiteral("Open the console at start: modal or nonmodal."),
                               QStringLiteral("mode"));
    QCommandLineOption shotOpt(QStringLiteral("screenshot"),
                               QStringLiteral("Open the console, save it as a PNG file and exit."),
                               QStringLiteral("file"));
    QCommandLineOption pageOpt(QStringLiteral("page"),
                               QStringLiteral("With --screenshot: the order page to show after \"Localizar\" "
                                              "(pendentes, inconsistentes, enviados) or \"none\"."),
                               QStringLiteral("page"), QStringLiteral("pendentes"));
    QCommandLineOption pluginOpt(QStringLiteral("plugin"), QStringLiteral("Path of the plug-in library."),
                                 QStringLiteral("file"));
    parser.addOptions({companyOpt, languageOpt, openOpt, shotOpt, pageOpt, pluginOpt});
    parser.process(app);

    const QString conninfo = parser.positionalArguments().value(0);
    HostSession session;
    session.conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(session.conn) != CONNECTION_OK) {
        qCritical("Cannot open the database session: %s", PQerrorMessage(session.conn));
        PQfinish(session.conn);
        return 2;
    }
    PQsetClientEncoding(session.conn, "UTF8");
    if (!writeSessionRows(session.conn, parser.value(companyOpt).toUtf8(), parser.value(languageOpt).toUtf8())) {
        PQfinish(session.conn);
        return 2;
    }

    const QString plugin = parser.isSet(pluginOpt)
                               ? parser.value(pluginOpt)
                               : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(NUVRA_PLUGIN_FILE));
    session.library = dlopen(QFile::encodeName(plugin).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!session.library) {
        qCritical("Cannot load the plug-in: %s", dlerror());
        PQfinish(session.conn);
        return 2;
    }
    session.dbSync = reinterpret_cast<DBSyncFn>(dlsym(session.library, "DBSync"));
    session.openConsole =
        reinterpret_cast<Ex_F_IntegracaoPedidosRoteirizacaoFn>(dlsym(session.library, "Ex_F_IntegracaoPedidosRoteirizacao"));
    session.libExit = reinterpret_cast<LibExitFn>(dlsym(session.library, "LibExit"));
    if (!session.dbSync || !session.openConsole || !session.libExit) {
        qCritical("The plug-in lacks an entry point");
        return 2;
    }
    session.dbSync(&app, session.conn, nullptr);

    int rc = 0;
    if (parser.isSet(shotOpt)) {
        session.openConsole(&app, 0);
        QWidget *console = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"F_IntegracaoPedidosRoteirizacao" && w->isVisible())
                console = w;
        if (!console) {
            qCritical("The console did not open");
            rc = 1;
        } else {
            // A desktop-sized window, and the list a user would look at.
            console->setWindowState(Qt::WindowNoState);
            console->resize(1440, 860);
            const QString page = parser.value(pageOpt);
            if (page != u"none") {
                const QStringList pages{QStringLiteral("pendentes"), QStringLiteral("inconsistentes"), QStringLiteral("enviados")};
                if (auto *tabs = console->findChild<QTabWidget *>(QStringLiteral("pgPedidos")))
                    tabs->setCurrentIndex(qMax(0, int(pages.indexOf(page))));
                if (auto *find = console->findChild<QAbstractButton *>(QStringLiteral("B_Localizar")))
                    find->click();
            }
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            const QString file = parser.value(shotOpt);
            if (!console->grab().save(file)) {
                qCritical("Cannot save %s", qPrintable(file));
                rc = 1;
            } else {
                qInfo("Saved %s", qPrintable(QFileInfo(file).absoluteFilePath()));
            }
            console->close();
        }
    } else {
        HostWindow window(session);
        window.show();
        if (parser.value(openOpt) == u"modal")
            QTimer::singleShot(0, &window, [&] { session.openConsole(&app, 1); });
        else if (parser.value(openOpt) == u"nonmodal")
            QTimer::singleShot(0, &window, [&] { session.openConsole(&app, 0); });
        rc = app.exec();
    }
    // The application owns the consoles still open. Deleting one deletes its
    // own top-level children (menus), so pick them all out first.
    QList<QPointer<QWidget>> consoles;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"F_IntegracaoPedidosRoteirizacao")
            consoles << w;
    for (const QPointer<QWidget> &w : consoles)
        delete w.data();
    session.libExit();
    dlclose(session.library);
    PQfinish(session.conn);
    return rc;
}
