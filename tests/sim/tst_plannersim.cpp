// The planner simulator: how it plans, and the round trip of every return
// layout on the test database: the export run writes the files, the
// simulator answers them, the project's importer takes the answer in.
#include "console/core/exportrun.h"
#include "console/core/orderlists.h"
#include "console/core/processaretorno.h"
#include "db/connection.h"
#include "db/query.h"
#include "exchange.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "planners/planners.h"
#include "registry/core/tf_sefaz.h"
#include "routing.h"
#include "services.h"
#include "scripted.h"
#include "simulator.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

using namespace nuvra;

namespace {

// Order lists are read between these two dates, so every pending order in the test database falls
// inside the window whatever its date.
const QDate wide0(2000, 1, 1), wide1(2100, 1, 1);
// This is the inconsistency text that roundTrip expects the importer to give for each order number
// that the simulator wrote under a number no company has.
const QString unknownOrder = QStringLiteral("O pedido não é da empresa selecionada.");

} // namespace

// All cases share one test database, one connection named Data_Base and one temporary root; every
// export folder, return folder and settings file is created under that root.
class TestPlannerSim : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    // The connection is declared after the database, and cleanupTestCase resets it first, so it
    // never outlives its session.
    std::unique_ptr<db::Connection> m_conn;
    // QTemporaryDir removes the whole tree when the test object is destroyed, which also clears
    // the folders the export run and the simulator write.
    QTemporaryDir m_dir;

    QVariant scalar(const QString &sql) { return db::Query::scalar(*m_conn, sql); }
    void sql(const QString &text) { db::Query(*m_conn, text).exec(); }
    // Names a per-company subfolder of the temporary root; for example, folder("exporta", 5) gives
    // "<root>/exporta5".
    QString folder(const QString &what, int company)
    {
        return QDir(m_dir.path()).filePath(QStringLiteral("%1%2").arg(what).arg(company));
    }

    // The active fleet, as ./dev lists it for the demo.
    QList<sim::Vehicle> fleet()
    {
        // The query collapses the fleet into one string such as "ABC1234|1500;XYZ9876|800",
        // ordered by equipment code. Each piece gives its plate from the text before the bar and
        // its capacity from the text after it.
        QList<sim::Vehicle> out;
        const QStringList rows =
            scalar(u"select string_agg(numero_placa || '|' || capacidade_carga, ';' order by codigo_equipamento)"
                   " from nuvra_fro.equipamento where ativo_inativo = 'A'"_qs)
                .toString()
                .split(u';');
        // If no vehicle is active, string_agg yields null, the split gives one empty string, and
        // the list holds a single vehicle with an empty plate and capacity 0.
        for (const QString &r : rows)
            out << sim::Vehicle{r.section(u'|', 0, 0), r.section(u'|', 1).toDouble()};
        return out;
    }

    // Builds the simulator settings for one company. It uses the same export folder that
    // initTestCase wrote into the company's parameters, so the simulator picks up the file the
    // export run wrote.
    sim::CompanySettings settingsOf(int company, sim::FileLayout layout)
    {
        sim::CompanySettings c;
        c.company = company;
        c.layout = layout;
        c.exportFolder = folder(u"exporta"_qs, company);
        c.returnFolder = folder(u"retorno"_qs, company);
        // Every company shares this one depot position; routes start and end there.
        c.depotLat = -23.55, c.depotLon = -46.63;
        // Company 7 has no trip category for a toll's expense.
        c.tolls = company == 1;
        c.vehicles = fleet();
        return c;
    }

    // The pending orders of the company sent through the export run: the
    // order file and the orders.
    std::pair<QString, QList<qint64>> exportOrders(int company, int howMany)
    {
        // The parameters and the pending list are read exactly as the console would read them. The
        // export run then receives both together with the indexes of the ticked rows.
        const frame::RowSet parametros = console::readParameters(company);
        const frame::RowSet rows = console::readOrderList(console::OrderList::Pendentes, company, wide0, wide1);
        QList<int> ticked;
        QList<qint64> orders;
        // The first howMany pending rows are ticked, and their order numbers are kept in the same
        // order so that callers can build SQL in-lists from them.
        for (int r = 0; r < rows.rowCount() && r < howMany; ++r) {
            ticked << r;
            orders << qint64(rows.value(r, u"SEQUENCIAL_PEDIDO"_qs).toDouble());
        }
        // The export asks one confirmation, and it is answered yes.
        test::ScriptedMessages messages;
        messages.confirmAnswers = {true};
        test::RecordingProgress progress;
        QDir().mkpath(folder(u"exporta"_qs, company)); // Visilog's workbooks need it there
        console::ExportResult result;
        // A SilentAbort means the run stopped after showing a message. qFatal ends the whole test
        // run and prints the messages, since no later case can work without the export.
        try {
            result = console::gerarRemessa({parametros, company, rows, ticked, false, frame::DataServidor()}, messages,
                                           progress);
        } catch (const frame::SilentAbort &) {
            qFatal("export of company %d stopped: %s", company, qPrintable(messages.shown.join(u'\n')));
        }
        // The export must have run and written exactly as many orders as were ticked; otherwise
        // the later round-trip checks would compare against the wrong set.
        if (!result.ran || result.pedidosGravados != orders.size())
            qFatal("export of company %d: %s", company, qPrintable(messages.shown.join(u'\n')));
        // Returns the order file path the export wrote, which the simulator must pick up, together
        // with the order numbers sent.
        return {result.output.pedidos, orders};
    }

    // Runs the console's return processing with scripted answers: yes to its confirmation, the
    // given file for its file prompt, and the last 30 days for its date prompt. The planner is
    // chosen from the company's parameters.
    console::RetornoProcessado importReturn(int company, const QString &file, QStringList *shown = nullptr)
    {
        const frame::RowSet parametros = console::readParameters(company);
        test::ScriptedMessages messages;
        // The guard copies the shown messages out even when processaRetorno throws.
        // visilogRoundTrip's catch relies on this to print them.
        const auto keep = qScopeGuard([&] {
            if (shown)
                *shown = messages.shown;
        });
        messages.confirmAnswers = {true};
        messages.fileAnswers = {file};
        test::RecordingProgress progress;
        const console::RetornoProcessado r = console::processaRetorno(
            {planners::plannerFor(parametros), parametros, company,
             [](QDate &from, QDate &to) {
                 from = QDate::currentDate().addDays(-30), to = QDate::currentDate();
                 return true;
             }}, messages,
            progress);
        if (shown)
            *shown = messages.shown;
        return r;
    }

    // Joins order numbers for an SQL in-list; for example, {41, 42} gives "41,42".
    static QString keys(const QList<qint64> &orders)
    {
        QStringList out;
        for (qint64 o : orders)
            out << QString::number(o);
        return out.join(u',');
    }

private Q_SLOTS:
    // Orders by bearing onto the vehicles up to their capacity, stops by
    // nearest neighbour from the depot, kilometres on the great circle (a
    // degree of the equator is 111.2 km).
    void planning_data()
    {
        // Orders lie at latitude 0, so one degree between stops is 111.2 km. Each route's km
        // includes the return to the depot at (0, 0).
        QTest::addColumn<QList<double>>("longitudes"); // of orders 1, 2, 3... on the equator
        QTest::addColumn<QList<double>>("weights");
        QTest::addColumn<QList<double>>("capacities"); // vehicles A, B, C...
        QTest::addColumn<QStringList>("routes");       // "vehicle: orders in stop order: km"
        // A takes orders 1 and 2, for 20 kg; adding order 3 would make 30, more than 25. A's km is
        // 111.2 out, 111.2 between the stops and 222.4 back, which is 444.8. B takes order 3
        // alone: 333.6 out and back, which is 667.2.
        QTest::newRow("filled up to capacity") << QList<double>{1, 2, 3} << QList<double>{10, 10, 10}
                                               << QList<double>{25, 25}
                                               << QStringList{u"A: 1 2: 444.8"_qs, u"B: 3: 667.2"_qs};
        // Order 2 at longitude 1 is nearest the depot, then order 3 at 2, then order 1 at 3. That
        // is 3 degrees out and 3 back, 667.2 km.
        QTest::newRow("nearest first") << QList<double>{3, 1, 2} << QList<double>{1, 1, 1} << QList<double>{100}
                                       << QStringList{u"A: 2 3 1: 667.2"_qs};
        // Order 2 weighs 50 kg, more than the only vehicle's 20, so it still rides alone on A and
        // is flagged overloaded, at 2 degrees out and back, 444.8 km.
        QTest::newRow("too heavy rides alone") << QList<double>{1, 2} << QList<double>{5, 50} << QList<double>{20}
                                               << QStringList{u"A: 1: 222.4"_qs, u"A: 2: 444.8 overloaded"_qs};
        // Each 8 kg order fills a 10 kg vehicle. A and B take orders 1 and 2, and the third order
        // goes back to A as a new route.
        QTest::newRow("vehicles start a second trip")
            << QList<double>{1, 1, 1} << QList<double>{8, 8, 8} << QList<double>{10, 10}
            << QStringList{u"A: 1: 222.4"_qs, u"B: 2: 222.4"_qs, u"A: 3: 222.4"_qs};
        // Order 2's client gets no position, so it sits at the depot: it is visited first at 0 km,
        // then order 1 at 1 degree, for 222.4 km.
        QTest::newRow("a client unknown to the map is at the depot")
            << QList<double>{1, qQNaN()} << QList<double>{1, 1} << QList<double>{10}
            << QStringList{u"A: 2 1: 222.4"_qs};
    }
    // Builds orders numbered from 1 with client codes 100, 101 and so on, and vehicles lettered A,
    // B and so on. It plans with tolls off and seed 1 and renders each route as "plate: stop
    // orders: km" to one decimal.
    void planning()
    {
        QFETCH(QList<double>, longitudes);
        QFETCH(QList<double>, weights);
        QFETCH(QList<double>, capacities);
        QFETCH(QStringList, routes);
        QList<sim::Order> orders;
        QHash<QString, sim::Client> clients;
        for (qsizetype i = 0; i < longitudes.size(); ++i) {
            const QString code = QString::number(100 + i);
            orders << sim::Order{i + 1, code, weights[i]};
            sim::Client c{code, {}, {}, {}};
            // A NaN longitude leaves the client without a position, which the planner treats as
            // the depot.
            if (!qIsNaN(longitudes[i]))
                c.where = sim::Point{0, longitudes[i]};
            clients.insert(code, c);
        }
        QList<sim::Vehicle> vehicles;
        for (qsizetype i = 0; i < capacities.size(); ++i)
            vehicles << sim::Vehicle{QString(QChar(char16_t(u'A' + i))), capacities[i]};
        QStringList got;
        for (const sim::Route &r : sim::planRoutes(orders, clients, {0, 0}, vehicles, false, 1)) {
            QStringList stops;
            for (const sim::Stop &s : r.stops)
                stops << QString::number(s.order.number);
            got << r.vehicle.plate + u": "_qs + stops.join(u' ') + u": "_qs + QString::number(r.km, 'f', 1) +
                       (r.overloaded ? u" overloaded"_qs : QString());
            // Tolls are off, so every route must carry a toll of exactly zero.
            QCOMPARE(r.toll, 0.0);
        }
        QCOMPARE(got, routes);
    }

    // Tolls come from the seed: the same input gives the same file.
    void tollsBySeed()
    {
        // One client at longitude 1, so the only route runs 222.4 km out and back.
        QHash<QString, sim::Client> clients{{u"1"_qs, sim::Client{u"1"_qs, {}, {}, sim::Point{0, 1}}}};
        const QList<sim::Order> orders{{7, u"1"_qs, 1}};
        const QList<sim::Vehicle> vehicles{{u"A"_qs, 10}};
        const double toll = sim::planRoutes(orders, clients, {0, 0}, vehicles, true, 1).value(0).toll;
        // The toll must be positive and at most 15% of the route's km, which here is 33.36.
        QVERIFY(toll > 0 && toll <= 222.4 * 0.15);
        // Planning again with the same seed must give the identical toll.
        QCOMPARE(sim::planRoutes(orders, clients, {0, 0}, vehicles, true, 1).value(0).toll, toll);
        QSet<double> others;
        // Seeds 2 to 11 must not all give the same toll; at least two different values are
        // required.
        for (quint64 seed = 2; seed < 12; ++seed)
            others << sim::planRoutes(orders, clients, {0, 0}, vehicles, true, seed).value(0).toll;
        QVERIFY(others.size() > 1);
    }

    // A file is answered once it stays the same between two looks, and once.
    void completeFilesOnly()
    {
        // Separate in and out folders under the temporary root, so the answer never lands where
        // the simulator looks for order files.
        const QString from = QDir(m_dir.path()).filePath(u"settle/in"_qs), to = QDir(m_dir.path()).filePath(u"settle/out"_qs);
        QVERIFY(QDir().mkpath(from));
        sim::CompanySettings c;
        c.company = 9;
        c.layout = sim::FileLayout::Roadnet;
        c.exportFolder = from;
        c.returnFolder = to;
        c.vehicles = {{u"ABC1234"_qs, 100}};
        sim::Settings s;
        s.companies = {c};
        sim::Simulator simulator(s);
        const QString file = QDir(from).filePath(u"Pedido-15-12-2026.txt"_qs);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The Roadnet order file is written in two steps, one order line each, flushed, so the
        // simulator sees its size change between looks.
        f.write("41;7;1;Rep;10,5;0,000;1\r\n");
        f.flush();
        // The first look only notes the file and answers nothing.
        QCOMPARE(simulator.look().size(), 0); // first seen
        f.write("42;7;1;Rep;1,5;0,000;1\r\n");
        f.flush();
        // The size differs from the last look, so it still waits.
        QCOMPARE(simulator.look().size(), 0); // grew meanwhile
        // The size is the same as at the last look, so this third look answers the file with both
        // lines.
        const QList<sim::Handled> h = simulator.look();
        QCOMPARE(h.size(), 1);
        QCOMPARE(h[0].orders, 2);
        QFile answer(h[0].returnFile);
        QVERIFY(answer.open(QIODevice::ReadOnly));
        const QByteArray today = QDate::currentDate().toString(u"yyyy-MM-dd"_qs).toLatin1();
        // Each order gets one line in file order, carrying stop numbers 1 and 2 and the current
        // date, so the expected text is built from today at run time.
        QCOMPARE(answer.readAll(), "ABC1234;0,0;1;" + today + ";41;1\r\nABC1234;0,0;2;" + today + ";42;1\r\n");
        // The file has been answered already, so another look returns nothing.
        QCOMPARE(simulator.look().size(), 0); // answered already
        // Only the final return name exists in the out folder, with the order file name prefixed
        // by RETORNO_.
        QCOMPARE(QDir(to).entryList(QDir::Files), QStringList{u"RETORNO_Pedido-15-12-2026.txt"_qs}); // no temporary left
    }

    // An order named to be left out is missing from the return, and said so.
    void leftOut()
    {
        const QString from = QDir(m_dir.path()).filePath(u"omit/in"_qs);
        QVERIFY(QDir().mkpath(from));
        QFile f(QDir(from).filePath(u"Pedido-15-12-2026.txt"_qs));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Three orders, 41 to 43, written and closed before the simulator looks.
        f.write("41;7;1;Rep;1,0;0,000;1\r\n42;7;1;Rep;1,0;0,000;1\r\n43;7;1;Rep;1,0;0,000;1\r\n");
        f.close();
        sim::CompanySettings c;
        c.company = 9;
        c.layout = sim::FileLayout::Roadnet;
        c.exportFolder = from;
        c.returnFolder = QDir(m_dir.path()).filePath(u"omit/out"_qs);
        c.vehicles = {{u"ABC1234"_qs, 100}};
        c.omit.orders = {42};
        sim::Settings s;
        s.companies = {c};
        // With true, a single look answers the file, where completeFilesOnly needed three plain
        // looks.
        const QList<sim::Handled> h = sim::Simulator(s).look(true);
        QCOMPARE(h.size(), 1);
        QCOMPARE(h[0].injected, QStringList{u"42 left out"_qs});
        QFile answer(h[0].returnFile);
        QVERIFY(answer.open(QIODevice::ReadOnly));
        QStringList orders;
        // The fifth field of each return line is the order number, as in the line layout checked
        // in completeFilesOnly.
        for (const QByteArray &line : answer.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                orders << QString::fromLatin1(line.split(';').value(4));
        QCOMPARE(orders, (QStringList{u"41"_qs, u"43"_qs}));
    }

    void initTestCase()
    {
        // A dedicated test database; the connection is then attached to a session on it.
        m_db = std::make_unique<test::TestDatabase>(u"plannersim"_qs);
        m_conn = std::make_unique<db::Connection>(u"Data_Base"_qs);
        m_conn->attach(m_db->openSession());
        // Companies 5 (Roadnet) and 7 (PathFind with monitoring) take a dozen
        // of company 1's pending orders each, pending for them.
        for (int company : {5, 7}) {
            // Picks the first 12 of company 1's closed pending orders that have no manifest and
            // are not in situation C or R. After company 5 has taken its 12, those orders no
            // longer belong to company 1, so company 7 gets the next 12.
            sql(QStringLiteral("create temp table moved as select sequencial_pedido from nuvra_ven.pedido"
                               " where codigo_empresa = 1 and sequencial_romaneio is null and situacao not in ('C','R')"
                               " and fechado = 1 order by sequencial_pedido limit 12"));
            // The items move to the new company along with their orders.
            sql(QStringLiteral("update nuvra_ven.item_pedido set codigo_empresa = %1"
                               " where sequencial_pedido in (select sequencial_pedido from moved)")
                    .arg(company));
            // Each moved order takes the situation that the new company's parameters use for
            // orders to be planned, so it shows as pending there.
            sql(QStringLiteral("update nuvra_ven.pedido p set codigo_empresa = %1, situacao = par.roteirizar_pedidos,"
                               " situacao_sintegra = 'N' from nuvra_ven.parametros par where par.codigo_empresa = %1"
                               " and p.sequencial_pedido in (select sequencial_pedido from moved)")
                    .arg(company));
            // The temp table is dropped so that the next company's pass can create it again.
            sql(u"drop table moved"_qs);
        }
        // All of company 3's orders without a manifest become pending and closed, so the Visilog
        // export finds them.
        sql(QStringLiteral("update nuvra_ven.pedido p set situacao = par.roteirizar_pedidos, fechado = 1,"
                           " situacao_sintegra = 'N' from nuvra_ven.parametros par"
                           " where par.codigo_empresa = p.codigo_empresa and p.codigo_empresa = 3"
                           " and p.sequencial_romaneio is null"));
        // Each company's export path in its parameters is pointed at its folder under the
        // temporary root, the same one settingsOf gives the simulator.
        for (int company : {1, 3, 5, 7})
            sql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = '%1'"
                               " where codigo_empresa = %2")
                    .arg(folder(u"exporta"_qs, company))
                    .arg(company));
    }
    void cleanupTestCase()
    {
        // The connection is released before the database it is attached to.
        m_conn.reset();
        m_db.reset();
    }

    // Each layout: an answer with two orders written under numbers no
    // company has is refused, listing exactly those two and keeping nothing;
    // the answer without them places every order sent.
    void roundTrip_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("layout");
        // Only the Roadnet row answers through the built executable; the others call the simulator
        // in-process.
        QTest::addColumn<bool>("program"); // the clean answer by the built program
        QTest::newRow("PathFind (1), plain") << 1 << int(sim::FileLayout::PathFind) << false;
        QTest::newRow("PathFind (7), monitoring") << 7 << int(sim::FileLayout::PathFindMonitoring) << false;
        QTest::newRow("Roadnet (5)") << 5 << int(sim::FileLayout::Roadnet) << true;
    }
    void roundTrip()
    {
        QFETCH(int, company);
        QFETCH(int, layout);
        QFETCH(bool, program);
        // Ten pending orders are exported; at least six must be sent for the route and manifest
        // checks to mean anything.
        const auto [orderFile, orders] = exportOrders(company, 10);
        QVERIFY(orders.size() >= 6);
        sim::CompanySettings settings = settingsOf(company, sim::FileLayout(layout));
        // Small vehicles, so the orders need several routes.
        for (sim::Vehicle &v : settings.vehicles)
            v.capacity = 1;
        settings.vehicles = settings.vehicles.mid(0, 4);
        // The manifest count before the refused import, to prove that nothing is kept.
        const qint64 manifestsBefore = scalar(u"select count(*) from nuvra_ven.romaneio"_qs).toLongLong();

        // Two orders made inconsistent.
        settings.unknown.count = 2;
        sim::Settings injected;
        injected.seed = 7;
        injected.companies = {settings};
        // Seed 7 makes the simulator's choices repeatable between runs.
        QList<sim::Handled> handled = sim::Simulator(injected).look(true);
        QCOMPARE(handled.size(), 1);
        QCOMPARE(handled[0].orderFile, orderFile);
        // An empty return file means the simulator could not answer; its problem text is printed.
        QVERIFY2(!handled[0].returnFile.isEmpty(), qPrintable(handled[0].problem));
        QCOMPARE(handled[0].injected.size(), 2);
        QStringList shown;
        console::RetornoProcessado r = importReturn(company, handled[0].returnFile, &shown);
        QCOMPARE(int(r.fim), int(console::RetornoProcessado::Fim::Importado));
        // A result of 0 means the import kept nothing, while the run still ends as imported.
        QVERIFY2(r.importacao.resultado == 0, qPrintable(shown.join(u'\n')));
        QStringList listed, expected;
        for (const auto &row : r.importacao.inconsistencias)
            listed << QStringLiteral("%1 %2").arg(qint64(row.sequencialPedido)).arg(row.descricaoInconsistencia);
        // Each injected note ends with the number the order was written as; the importer must list
        // exactly those numbers with the unknown-order text, in any order.
        for (const QString &what : handled[0].injected) // "order written as number"
            expected << what.section(u' ', -1) + u' ' + unknownOrder;
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
        // The refused import must not have created a manifest.
        QCOMPARE(scalar(u"select count(*) from nuvra_ven.romaneio"_qs).toLongLong(), manifestsBefore);

        // The same file answered whole.
        QVERIFY(QFile::remove(handled[0].returnFile));
        settings.unknown = {};
        QString returnFile;
        int routes = 0;
        if (program) {
            sim::Settings clean;
            clean.seed = 7;
            clean.companies = {settings};
            QJsonArray vehicles;
            for (const sim::Vehicle &v : settings.vehicles)
                vehicles << QJsonObject{{u"plate"_qs, v.plate}, {u"capacity"_qs, v.capacity}};
            // The settings file mirrors the in-process settings: seed 7, the company, the layout
            // by name, both folders, the depot, the toll flag and the shrunken fleet.
            const QJsonObject json{
                {u"seed"_qs, 7},
                {u"companies"_qs,
                 QJsonArray{QJsonObject{{u"company"_qs, company},
                                        {u"layout"_qs, sim::layoutName(settings.layout)},
                                        {u"exportFolder"_qs, settings.exportFolder},
                                        {u"returnFolder"_qs, settings.returnFolder},
                                        {u"depot"_qs, QJsonObject{{u"lat"_qs, settings.depotLat}, {u"lon"_qs, settings.depotLon}}},
                                        {u"tolls"_qs, settings.tolls},
                                        {u"vehicles"_qs, vehicles}}}}};
            const QString file = QDir(m_dir.path()).filePath(u"sim.json"_qs);
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QJsonDocument(json).toJson());
            f.close();
            QProcess p;
            // --once asks the executable to answer what is in the export folder and exit; it is
            // built into NUVRA_BINARY_DIR.
            p.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-planner-sim"), {u"--settings"_qs, file, u"--once"_qs});
            QVERIFY(p.waitForFinished(60000));
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(p.exitCode() == 0, qPrintable(out + QString::fromUtf8(p.readAllStandardError())));
            // Exactly one output line is expected, for the one order file.
            QCOMPARE(out.count(u'\n'), 1); // one line for the one file
            returnFile = QDir(settings.returnFolder).filePath(sim::returnName(QFileInfo(orderFile).fileName()));
            QVERIFY2(out.contains(returnFile), qPrintable(out));
            // The route count is the word just before " routes" in that line; for example, "... 10
            // routes" gives 10.
            routes = out.section(u" routes"_qs, 0, 0).section(u' ', -1).toInt();
        } else {
            sim::Settings clean;
            clean.seed = 7;
            clean.companies = {settings};
            handled = sim::Simulator(clean).look(true);
            QCOMPARE(handled.size(), 1);
            QVERIFY(handled[0].injected.isEmpty());
            returnFile = handled[0].returnFile;
            routes = handled[0].routes;
        }
        QVERIFY(QFile::exists(returnFile));
        // One order per route, so the route count equals the number of orders sent.
        QCOMPARE(routes, int(orders.size())); // a kilogram's capacity: one order a route
        r = importReturn(company, returnFile, &shown);
        // A positive result is the import's identifier; visilogRoundTrip uses it to find the
        // import's rows.
        QVERIFY2(r.importacao.resultado > 0, qPrintable(shown.join(u'\n')));
        // One manifest per planned route.
        QCOMPARE(r.importacao.romaneios.size(), routes);
        const QString in = keys(orders);
        // Every order sent must now belong to a manifest.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_ven.pedido where sequencial_romaneio is not null"
                                       " and sequencial_pedido in (%1)")
                            .arg(in))
                     .toInt(),
                 int(orders.size()));
        // Each manifest: a vehicle of the fleet; PathFind's its path. A client
        // without coordinates is at the depot, so only the sum of the distances
        // is sure to be above 0.
        const QString manifests =
            QStringLiteral("select sequencial_romaneio from nuvra_ven.pedido where sequencial_pedido in (%1)").arg(in);
        // This counts the manifests that have a vehicle, together with whether their km add up to
        // more than zero. For Roadnet the path condition is replaced by true; for PathFind each
        // manifest must also carry a non-empty path. The expected value is "routes:true".
        QCOMPARE(scalar(QStringLiteral("select count(*) || ':' || (sum(km_final) > 0) from nuvra_ven.romaneio"
                                       " where sequencial_romaneio in (%1) and codigo_veiculo is not null"
                                       " and (%2 or polyline_roteirizador <> '')")
                            .arg(manifests, layout == int(sim::FileLayout::Roadnet) ? u"true"_qs : u"false"_qs))
                     .toString(),
                 QStringLiteral("%1:true").arg(routes));
        // Company 1's tolls became its fleet expenses.
        const int tolled = scalar(QStringLiteral("select count(*) from nuvra_ven.romaneio where sequencial_romaneio in (%1)"
                                                 " and valor_pedagio > 0")
                                      .arg(manifests))
                               .toInt();
        // A tolled manifest is expected only for company 1, and each one must have exactly one
        // fleet expense row.
        QCOMPARE(tolled > 0, company == 1);
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_fro.lancamento_despesa where sequencial_romaneio in (%1)")
                            .arg(manifests))
                     .toInt(),
                 tolled);
        // With monitoring, all the orders share one monitoring route id and each order has its own
        // point, giving "1:N".
        if (layout == int(sim::FileLayout::PathFindMonitoring))
            QCOMPARE(scalar(QStringLiteral("select count(distinct rota_monitoramento_id) || ':' || count(rota_monitoramento_poi)"
                                           " from nuvra_ven.pedido where sequencial_pedido in (%1)")
                                .arg(in))
                         .toString(),
                     QStringLiteral("1:%1").arg(orders.size()));
    }

    // Visilog: the export run's workbooks planned by the route service,
    // fetched and placed by the console's return processing.
    void visilogRoundTrip()
    {
        // Company 3's export writes the workbooks that the route service picks up.
        const auto [workbook, orders] = exportOrders(3, 10);
        QVERIFY(orders.size() >= 2);
        sim::CompanySettings company = settingsOf(3, sim::FileLayout::Visilog);
        // Two vehicles of capacity 1, so each order gets its own route.
        company.vehicles = company.vehicles.mid(0, 2);
        for (sim::Vehicle &v : company.vehicles)
            v.capacity = 1; // one order a route
        QStringList said;
        // The service uses seed 7 and reports each planning it does through the callback into
        // said.
        sim::VisilogService service(company, 7, [&](const QString &line) { said << line; });
        QVERIFY(service.start(0));
        // The importer reaches the service through this variable; it is cleared on both paths,
        // since QFAIL returns from the test at once.
        qputenv("NUVRA_VISILOG_URL", service.url().toUtf8());
        QStringList shown;
        console::RetornoProcessado r;
        try {
            // No file is given, because the return is fetched from the service rather than read
            // from disk.
            r = importReturn(3, {}, &shown);
        } catch (const std::exception &e) {
            qunsetenv("NUVRA_VISILOG_URL");
            QFAIL(qPrintable(frame::errorText(e) + u'\n' + shown.join(u'\n') + said.join(u'\n')));
        }
        qunsetenv("NUVRA_VISILOG_URL");
        // Exactly one planning is reported, naming as many orders as routes.
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(QStringLiteral("%1 orders, %1 routes").arg(orders.size())), qPrintable(said[0]));
        QVERIFY2(r.importacao.resultado > 0, qPrintable(shown.join(u'\n')));
        QCOMPARE(r.importacao.romaneios.size(), orders.size());
        // Every order is stored under this import's id with loading order 1 and a Visilog route
        // code.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_ven.retorno_roteirizador_pedido"
                                       " where id_retorno_roteirizador = %1 and ordem_carregamento = 1"
                                       " and codigo_rota_visilog is not null and sequencial_pedido in (%2)")
                            .arg(qint64(r.importacao.resultado))
                            .arg(keys(orders)))
                     .toInt(),
                 int(orders.size()));
        Q_UNUSED(workbook);
    }

    // The registry consult answers by its table: enabled, blocked, unknown,
    // and the default for a taxpayer it does not list.
    void registryConsult_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<int>("result");
        // The table holds digits only, while the consult receives formatted numbers; each row
        // expects the answer its table entry names.
        QTest::newRow("enabled") << "11.222.333/0001-81" << registry::TF_SEFAZ::Habilitado;
        QTest::newRow("blocked") << "12.345.678/0001-95" << registry::TF_SEFAZ::NaoHabilitado;
        QTest::newRow("unknown") << "00.000.000/0001-91" << registry::TF_SEFAZ::SemCadastro;
        // A number missing from the table gets taxpayerDefault, here blocked.
        QTest::newRow("not listed: the default") << "33.000.167/0001-01" << registry::TF_SEFAZ::NaoHabilitado;
    }
    void registryConsult()
    {
        QFETCH(QString, cnpj);
        QFETCH(int, result);
        sim::ServiceSettings settings;
        // User and group match the values the parameters update writes for company 1.
        settings.edocUser = u"edoc"_qs;
        settings.edocGroup = u"NUVRA"_qs;
        settings.taxpayers = {{u"11222333000181"_qs, u"enabled"_qs},
                              {u"12345678000195"_qs, u"blocked"_qs},
                              {u"00000000000191"_qs, u"unknown"_qs}};
        settings.taxpayerDefault = u"blocked"_qs;
        QStringList said;
        sim::EdocService service(settings, [&](const QString &line) { said << line; });
        QVERIFY(service.start(0));
        // Company 1's registry settings are pointed at the local service's port with a password of
        // its own, which the service's log line must not reveal.
        db::Query q(*m_conn, u"update nuvra_nfe.parametros set edoc_host = '127.0.0.1', edoc_porta = :p,"
                             " edoc_grupo = 'NUVRA', edoc_usuario = 'edoc', edoc_senha = 'outra'"
                             " where codigo_empresa = 1"_qs);
        q.bind(u"p"_qs, int(service.port()));
        q.exec();
        // The registry cache is emptied so the consult has to ask the service.
        sql(u"delete from nuvra.cache_cadastro"_qs);
        registry::TF_SEFAZ sefaz;
        QCOMPARE(sefaz.ConsultaCNPJ(cnpj, u"SP"_qs, 1), result);
        // Exactly one request reaches the service per consult.
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].startsWith(u"edoc: conscad "_qs) && !said[0].contains(u"outra"_qs), qPrintable(said[0]));
    }
};

QTEST_GUILESS_MAIN(TestPlannerSim)
#include "tst_plannersim.moc"
