// The planner interface: what the console offers per layout, and an export
// job of each file planner over real pending orders.
#include "console/core/orderlists.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "planners/planners.h"
#include "scripted.h"
#include "testdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nuvra;
using namespace nuvra::planners;

// Registering Layout and LoadTabsTiming as metatypes lets QTest hold them in data columns, so
// QFETCH and QCOMPARE can use them below.
Q_DECLARE_METATYPE(nuvra::planners::Layout)
Q_DECLARE_METATYPE(nuvra::planners::LoadTabsTiming)

class TestPlanners : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    // The connection is attached to a session opened on m_db in initTestCase, so it must not
    // outlive that database.
    std::unique_ptr<db::Connection> m_conn;

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("planners"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
    }
    void cleanupTestCase()
    {
        // The connection is released first, while the database that opened its session still
        // exists.
        m_conn.reset();
        m_db.reset();
    }

    // Each row gives a LAYOUT_EXPORTACAO_DADOS value and what the planner picked for it must
    // report. Values 9 and 3.5, null and text all fall to Layout::Other, with an empty caption and
    // no features.
    void whatTheConsoleOffers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("returns");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<LoadTabsTiming>("timing");
        QTest::addColumn<bool>("byService");
        const auto never = LoadTabsTiming::Never;
        QTest::newRow("1") << QVariant(1.0) << Layout::Generic << "Integração Pedidos Roteirizador" << false << false
                           << never << false;
        QTest::newRow("2") << QVariant(2.0) << Layout::Visilog << "Integração Pedidos - Visilog" << true << false
                           << never << false;
        QTest::newRow("3") << QVariant(3.0) << Layout::PathFind << "Integração Pedidos Pathfind" << true << true
                           << never << false;
        QTest::newRow("4") << QVariant(4.0) << Layout::Ravex << "Integração Pedidos Ravex 2.0" << true << true
                           << LoadTabsTiming::AtShowing << true;
        QTest::newRow("5") << QVariant(5.0) << Layout::Roadnet << "Integração Pedidos Roadnet" << true << true
                           << LoadTabsTiming::OnEnteringPage << false;
        QTest::newRow("9") << QVariant(9.0) << Layout::Other << "" << false << false << never << false;
        // 3.5 is neither rounded nor truncated to 3: only the listed whole values pick a named
        // layout.
        QTest::newRow("3.5") << QVariant(3.5) << Layout::Other << "" << false << false << never << false;
        QTest::newRow("null") << QVariant() << Layout::Other << "" << false << false << never << false;
        QTest::newRow("text") << QVariant(QStringLiteral("x")) << Layout::Other << "" << false << false << never << false;
    }
    void whatTheConsoleOffers()
    {
        QFETCH(QVariant, value);
        QFETCH(Layout, layout);
        QFETCH(QString, caption);
        QFETCH(bool, returns);
        QFETCH(bool, loads);
        QFETCH(LoadTabsTiming, timing);
        QFETCH(bool, byService);
        // A one-column, one-row parameter set, which is all plannerFor needs here to read the
        // layout value.
        frame::RowSet parametros(QStringList{QStringLiteral("LAYOUT_EXPORTACAO_DADOS")});
        parametros.appendRow({value});
        const Planner &planner = plannerFor(parametros);
        QCOMPARE(planner.layout(), layout);
        QCOMPARE(planner.consoleCaption(), caption);
        QCOMPARE(planner.hasReturns(), returns);
        QCOMPARE(planner.offersInitialLoads(), loads);
        QCOMPARE(planner.loadTabsTiming(), timing);
        QCOMPARE(planner.sendsByService(), byService);
        // plannerFor returns references, so comparing addresses shows that a set with no rows
        // yields the same shared planner as Layout::Other.
        QCOMPARE(&plannerFor(frame::RowSet()), &plannerFor(Layout::Other));
    }

    // Each row gives the file-name prefix of the orders file and how many files end up in the
    // folder: the generic layout writes 2, and the others write 3. Layout::Other names its file
    // like PathFind.
    void exportJobs_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("files");
        QTest::newRow("generic") << Layout::Generic << "PED" << 2;
        QTest::newRow("PathFind") << Layout::PathFind << "REMESSA_PEDIDO-" << 3;
        QTest::newRow("Roadnet") << Layout::Roadnet << "Pedido-" << 3;
        QTest::newRow("other value") << Layout::Other << "REMESSA_PEDIDO-" << 3;
    }
    void exportJobs()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, prefix);
        QFETCH(int, files);
        db::Query q;
        // Pending orders of company 1 over a date range wide enough to take any seeded order. The
        // export below needs at least three.
        q.setSql(console::orderListSql(console::OrderList::Pendentes));
        q.bind(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        q.bind(QStringLiteral("DATA_INICIAL"), QDate(2000, 1, 1));
        q.bind(QStringLiteral("DATA_FINAL"), QDate(2100, 1, 1));
        q.exec();
        const frame::RowSet rows = frame::RowSet::fromQuery(q);
        QVERIFY(rows.rowCount() >= 3);

        const Planner &planner = plannerFor(layout);
        const auto batch = planner.newBatch(false);
        // List 1 is emptied first, so only the three orders added in the loop are in it for this
        // data row.
        frame::LimpaClausulaIn(1);
        for (int r = 0; r < 3; ++r) {
            batch->add(rows, r);
            frame::InsereClausulaIn(1, rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toInt());
        }
        QTemporaryDir dir;
        test::ScriptedMessages messages;
        test::RecordingProgress progress;
        // The writer gets the temporary folder, the server date, and the recording progress and
        // message doubles, then the batch of three orders.
        const ExportOutput out = planner.writeExport(
            {WriterContext{dir.path(), frame::DataServidor(), progress, messages}, 1, false, *batch});

        QVERIFY2(QFileInfo(out.pedidos).fileName().startsWith(prefix), qPrintable(out.pedidos));
        QVERIFY(out.clientes.isEmpty()); // only Visilog records its clients
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), files);
        // The path is rebuilt from the file name inside the temporary folder, so the read looks
        // only there, whatever form out.pedidos takes.
        QFile orders(QDir(dir.path()).filePath(QFileInfo(out.pedidos).fileName()));
        QVERIFY(orders.open(QIODevice::ReadOnly));
        const QByteArray bytes = orders.readAll();
        // Each order's SEQUENCIAL_PEDIDO must appear as Latin-1 text in the orders file.
        for (int r = 0; r < 3; ++r)
            QVERIFY(bytes.contains(rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toString().toLatin1()));
        // The progress must end at its own maximum, so every step it announced was reported.
        QCOMPARE(progress.position, progress.maximum);
    }

    // Ravex's own send records each order it integrated: a run over the
    // ticked orders records none of them itself.
    void ravexRunRecordsNothingItself()
    {
        // A minimal row set: SEQUENCIAL_PEDIDO is the only column the batch is given.
        frame::RowSet rows(QStringList{QStringLiteral("SEQUENCIAL_PEDIDO")});
        rows.appendRow({1});
        const auto batch = plannerFor(Layout::Ravex).newBatch(false);
        batch->add(rows, 0);
        QVERIFY(batch->sentOrders().isEmpty());
        QVERIFY(batch->sentClients().isEmpty());
    }
};

// Builds a main that runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestPlanners)
#include "tst_planners.moc"
