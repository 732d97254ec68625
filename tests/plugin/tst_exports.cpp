// Loads the plug-in as the host does and calls its three exports.
#include "nuvra_roteirizacao.h"
#include "testdb.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <dlfcn.h>
#include <libpq-fe.h>

class TestExports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs the host's order of calls in one slot: session rows written, library loaded, DBSync,
    // console opened and closed, then LibExit and dlclose, with the host's connection checked
    // last.
    void hostLifecycle()
    {
        nuvra::test::TestDatabase db(QStringLiteral("exports"));
        PGconn *conn = db.openSession();
        // Rows DBSync must read: language 1 and default company 1, on which the title check below
        // depends.
        PGresult *res = PQexec(conn, "insert into nuvra.nuvra_session (name, c_value, n_value) values "
                                     "('*BDE*LANGUAGE', '1', 1), ('*BDE*DEFAULT COMPANY', '1', 2)");
        QCOMPARE(PQresultStatus(res), PGRES_COMMAND_OK);
        PQclear(res);

        // RTLD_NOW resolves every undefined symbol at load time, so a missing dependency fails
        // here with dlerror's text instead of at a later call. RTLD_LOCAL keeps the plug-in's
        // symbols out of the global namespace.
        void *lib = dlopen(NUVRA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(lib, dlerror());
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
        auto open = reinterpret_cast<Ex_F_IntegracaoPedidosRoteirizacaoFn>(
            dlsym(lib, "Ex_F_IntegracaoPedidosRoteirizacao"));
        auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
        QVERIFY(dbSync && open && libExit);
        QVERIFY(!dlsym(lib, "LibInit")); // the load routine stays inside

        dbSync(qApp, conn, nullptr);
        res = PQexec(conn, "select count(*) from nuvra.nuvra_session");
        // A count of 0 after DBSync: the test expects the plug-in to consume every row the host
        // wrote.
        QCOMPARE(QByteArray(PQgetvalue(res, 0, 0)), QByteArray("0"));
        PQclear(res);

        open(qApp, 0);
        // Guarded pointer, so the window's deletion after close shows up as the pointer turning
        // null.
        QPointer<QWidget> console;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"F_IntegracaoPedidosRoteirizacao")
                console = w;
        QVERIFY(console);
        QVERIFY(console->isVisible());
        QCOMPARE(console->windowTitle(), QStringLiteral("Integração Pedidos Pathfind")); // company 1 plans with PathFind
        console->close();
        // QTRY_VERIFY keeps the event loop running until the deferred deletion happens, so the
        // window must delete itself on close.
        QTRY_VERIFY(console.isNull());

        libExit();
        // LibExit runs while the library is still mapped; dlclose returning 0 means the unload
        // itself succeeded.
        QCOMPARE(dlclose(lib), 0);
        QCOMPARE(PQstatus(conn), CONNECTION_OK); // the host's session is the host's
    }
};

QTEST_MAIN(TestExports)
#include "tst_exports.moc"
