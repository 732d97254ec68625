// A file import is all or nothing against the real server: a statement made
// to fail, or the session ended from another connection, at several points
// of a run leaves no manifest, order link, return, return order, expense or
// coordinate of that run, and the run says so with -1.
#include "importfixture.h"
#include "scripted.h"

#include "import/widgets/tf_importacaopathfindrotas.h"
#include "import/widgets/tf_importacaoroadnetrotas.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace nuvra;

namespace {

// Where the run is stopped: a trigger (or the host's re-sequencing routine)
// that calls test_fault().
struct Point {
    // Names the row; fault_data also compares it as a string to skip cases and to choose the
    // expected result.
    const char *name;
    // SQL run right after test_fault and test_fault_now are created: it either installs the
    // trigger or replaces the host routine.
    const char *setup;
};

// The order-level triggers fire only for 880002 and 885002, the second order of the first route in
// the PathFind and Roadnet files. The fault therefore lands after that route's first order has
// been written. The last point is not a trigger, so it calls test_fault_now directly.
const Point points[] = {
    {"first manifest",
     "create trigger test_fault before insert on nuvra_ven.romaneio for each row execute function test_fault()"},
    {"middle of a route: the return-order record",
     "create trigger test_fault before insert on nuvra_ven.retorno_roteirizador_pedido for each row"
     " when (new.sequencial_pedido in (880002, 885002)) execute function test_fault()"},
    {"middle of a route: the order link",
     "create trigger test_fault before update on nuvra_ven.pedido for each row"
     " when (new.sequencial_pedido in (880002, 885002) and new.sequencial_romaneio is not null)"
     " execute function test_fault()"},
    {"the toll expense",
     "create trigger test_fault before insert on nuvra_fro.item_lancamento_despesa for each row"
     " execute function test_fault()"},
    {"the coordinates",
     "create trigger test_fault before update on nuvra_fin.cliente for each row execute function test_fault()"},
    {"the stored file",
     "create trigger test_fault before update of arquivo on nuvra_ven.retorno_roteirizador for each row"
     " execute function test_fault()"},
    {"the last statement: re-sequencing the manifests",
     "create or replace function pkg_romaneio.ajusta_sequencia_pedidos(p_sequencial_romaneio numeric)"
     " returns void language plpgsql as $$ begin perform test_fault_now(); end $$"},
};

} // namespace

class TestImportFaults : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ImportDatabase> m_db;
    // Holds the output of pg_get_functiondef, a complete "create or replace" statement, so running
    // it again restores the routine that the last point replaces.
    QString m_ajusta; // the host's routine, put back after each case
    // Lives for the whole class; the directory and its special files are deleted when it is
    // destroyed.
    QTemporaryDir m_especiais; // a FIFO, a folder, links to a device

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::ImportDatabase>(QStringLiteral("importfaults"));
        m_ajusta = m_db->scalar(u"select pg_get_functiondef('pkg_romaneio.ajusta_sequencia_pedidos(numeric)'::regprocedure)"_qs)
                       .toString();
        QVERIFY(!m_ajusta.isEmpty());
        const QDir dir(m_especiais.path());
        // A FIFO with mode 0600; opening it for reading would block until a writer appeared.
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(u"fila.txt"_qs)).constData(), 0600) == 0);
        QVERIFY(dir.mkdir(u"pasta.txt"_qs));
        // A .txt name pointing at /dev/zero, which never ends when read.
        QVERIFY(QFile::link(u"/dev/zero"_qs, dir.filePath(u"zero.txt"_qs)));
        // A link to a link: what counts is what the last one points to.
        QVERIFY(QFile::link(dir.filePath(u"zero.txt"_qs), dir.filePath(u"zero2.txt"_qs)));
    }
    void cleanupTestCase() { m_db.reset(); }

    void fault_data()
    {
        QTest::addColumn<QString>("planner");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("terminate");
        QTest::addColumn<double>("result");
        // PathFind gets all seven points and Roadnet five, each in two modes: 24 rows.
        for (const char *planner : {"Roadnet", "PathFind"}) {
            for (const Point &p : points) {
                const bool roadnet = QByteArray(planner) == "Roadnet";
                // Roadnet has no toll and no coordinates.
                if (roadnet && (QByteArray(p.name) == "the toll expense" || QByteArray(p.name) == "the coordinates"))
                    continue;
                for (const bool terminate : {false, true}) {
                    // A failing toll statement is one more inconsistency: 0, nothing kept.
                    const double result = !terminate && QByteArray(p.name) == "the toll expense" ? 0 : -1;
                    QTest::addRow("%s, %s, %s", planner, p.name, terminate ? "session ended" : "statement fails")
                        << QString::fromLatin1(planner) << QString::fromLatin1(p.setup) << terminate << result;
                }
            }
        }
    }
    void fault()
    {
        QFETCH(QString, planner);
        QFETCH(QString, setup);
        QFETCH(bool, terminate);
        QFETCH(double, result);

        // The statement fails at once, or waits until the test ends the session.
        const QString body = terminate ? u"perform pg_sleep(20)"_qs : u"raise exception 'falha injetada'"_qs;
        // test_fault_now holds the body, and test_fault wraps it as a trigger function that
        // returns new. Both are redefined in every case, and the point's setup runs in the same
        // call.
        m_db->sql(QStringLiteral("create or replace function test_fault_now() returns void language plpgsql as $$ begin %1; end $$;"
                                 "create or replace function test_fault() returns trigger language plpgsql as $$"
                                 " begin perform test_fault_now(); return new; end $$;")
                      .arg(body) +
                  setup);
        // Drops the trigger from every table that any point uses, whichever one was created, and
        // restores the host routine. This also happens when a check leaves the slot early.
        const auto restore = qScopeGuard([&] {
            for (const char *table : {"nuvra_ven.romaneio", "nuvra_ven.retorno_roteirizador_pedido", "nuvra_ven.pedido",
                                      "nuvra_fro.item_lancamento_despesa", "nuvra_fin.cliente",
                                      "nuvra_ven.retorno_roteirizador"})
                m_db->sql(QStringLiteral("drop trigger if exists test_fault on %1").arg(QString::fromLatin1(table)));
            m_db->sql(m_ajusta);
        });

        const bool roadnet = planner == u"Roadnet";
        // Roadnet: three lines on ABC1234 and one on DEF5678. PathFind: a three-stop route with an
        // indented POLY line, then a second route with one stop.
        const QByteArray bytes =
            roadnet ? test::crlf({test::roadnetLine(u"ABC1234"_qs, u"10"_qs, u"10"_qs, u"2026-12-14"_qs, u"885001"_qs, u"1"_qs),
                                  test::roadnetLine(u"ABC1234"_qs, u"10"_qs, u"20"_qs, u"2026-12-14"_qs, u"885002"_qs, u"1"_qs),
                                  test::roadnetLine(u"ABC1234"_qs, u"10"_qs, u"30"_qs, u"2026-12-14"_qs, u"885003"_qs, u"1"_qs),
                                  test::roadnetLine(u"DEF5678"_qs, u"20"_qs, u"10"_qs, u"2026-12-14"_qs, u"885004"_qs, u"2"_qs)})
                    : test::crlf({test::pathfindHeader(u"ABC1234"_qs, 3, u"10"_qs, u"7.50"_qs),
                                  QString(16, u' ') + u"POLYcaminho"_qs,
                                  test::pathfindStop(u"ABC1234"_qs, u"3"_qs, u"880001"_qs, u"880001"_qs, u"-1"_qs, u"-2"_qs),
                                  test::pathfindStop(u"ABC1234"_qs, u"5"_qs, u"880002"_qs, u"880002"_qs, u"-3"_qs, u"-4"_qs),
                                  test::pathfindStop(u"ABC1234"_qs, u"9"_qs, u"880001"_qs, u"880003"_qs, u"-5"_qs, u"-6"_qs),
                                  test::pathfindHeader(u"DEF5678"_qs, 1, u"20"_qs, u"0"_qs),
                                  test::pathfindStop(u"DEF5678"_qs, u"1"_qs, u"880001"_qs, u"880004"_qs, u"-7"_qs, u"-8"_qs)});
        const QString path = m_db->file(u"retorno.txt"_qs, bytes);
        const test::Traces before = m_db->traces();

        // Ends the run's session from another connection while the statement waits.
        bool ended = false;
        if (terminate) {
            // The backend of the fixture connection that the hook is set on; that session is the
            // one ended.
            const int pid = PQbackendPID(m_db->conn->handle());
            const QString conninfo = m_db->db->conninfo();
            // Runs while the connection waits for a result. The ended flag makes it act only once,
            // opening a separate admin connection from the same conninfo to terminate the waiting
            // backend.
            m_db->conn->setWaitHook([&ended, pid, conninfo] {
                if (ended)
                    return;
                ended = true;
                PGconn *admin = PQconnectdb(conninfo.toUtf8().constData());
                PQclear(PQexec(admin, QStringLiteral("select pg_terminate_backend(%1)").arg(pid).toUtf8().constData()));
                PQfinish(admin);
            });
        }

        test::ScriptedMessages messages;
        double got = 0;
        QStringList listed;
        if (roadnet) {
            importing::TF_ImportacaoRoadnetRotas window;
            window.setMessages(&messages);
            got = window.processaRetorno(path, 5);
            for (const planners::InconsistencyRow &r : window.ultimaImportacao().inconsistencias)
                listed << r.descricaoInconsistencia;
        } else {
            importing::TF_ImportacaoPathFindRotas window;
            window.setMessages(&messages);
            // Gives the PathFind importer an expense type for the toll, which the toll-expense
            // point needs.
            window.idTipoDespesaPedagio = 1;
            got = window.processaRetorno(path, 1);
            for (const planners::InconsistencyRow &r : window.ultimaImportacao().inconsistencias)
                listed << r.descricaoInconsistencia;
        }
        // If the hook never ran, the case tested nothing. Reconnecting is needed because the
        // fixture's session was ended, and traces and the restore guard still use it.
        if (terminate) {
            QVERIFY2(ended, "the run never waited on the injected statement");
            m_db->connect();
        }

        QCOMPARE(got, result);
        // Each run must show exactly one message, whatever the fault.
        QCOMPARE(messages.shown.size(), 1);
        if (result < 0) {
            QVERIFY2(messages.shown[0].startsWith(
                         u"error: Não foi possível importar o arquivo. Ocorreu o seguinte erro: "_qs),
                     qPrintable(messages.shown[0]));
            if (!terminate)
                QVERIFY2(messages.shown[0].contains(u"falha injetada"_qs), qPrintable(messages.shown[0]));
        } else {
            QCOMPARE(messages.shown[0], u"error: Os pedidos listados não foram importados, existe(m) "
                                        "inconsistência(s) nos dados! Favor verique.\n"
                                        "Nenhum romaneio foi gerado; corrija o arquivo e importe novamente."_qs);
            // In the 0 case, the injected error is the single listed inconsistency.
            QVERIFY2(listed.size() == 1 && listed[0].contains(u"falha injetada"_qs), qPrintable(listed.join(u'\n')));
        }
        // Whatever the point and mode, nothing from the run remains.
        QCOMPARE(m_db->traces(), before);
    }

    // Whatever the file, a run ends with its result and one clear message:
    // nothing remains unless it returned an id. The fuzz seeds, through the
    // database, in every importer.
    void anyFileThroughTheImporters_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("importer"); // 0 Roadnet, 1 PathFind plain, 2 PathFind monitoring
        QTest::addColumn<QString>("refused"); // the whole error, when it is known
        for (const char *planner : {"roadnet", "pathfind"}) {
            // Both planners' fuzz corpora go through all three importers, so each importer also
            // receives files in the other planner's format.
            const QDir dir(QStringLiteral(NUVRA_SOURCE_DIR "/tests/planners/%1/fuzz_corpus").arg(QString::fromLatin1(planner)));
            for (const QString &file : dir.entryList(QDir::Files, QDir::Name))
                for (int importer = 0; importer < 3; ++importer)
                    QTest::addRow("%s/%s, importer %d", planner, qPrintable(file), importer)
                        << dir.filePath(file) << importer << QString();
        }
        // Not a file at all: read, they would never end (or never start).
        const QDir dir(m_especiais.path());
        const struct {
            const char *tag;
            QString path;
            const char *what;
        } especiais[] = {
            {"/dev/zero", u"/dev/zero"_qs, "um dispositivo"},
            {"a .txt link to /dev/zero", dir.filePath(u"zero.txt"_qs), "um dispositivo"},
            {"a link to that link", dir.filePath(u"zero2.txt"_qs), "um dispositivo"},
            {"a FIFO", dir.filePath(u"fila.txt"_qs), "um pipe (FIFO)"},
            {"a folder", dir.filePath(u"pasta.txt"_qs), "uma pasta"},
        };
        for (const auto &e : especiais)
            for (int importer = 0; importer < 3; ++importer)
                QTest::addRow("%s, importer %d", e.tag, importer)
                    << e.path << importer
                    << u"error: Não foi possível importar o arquivo. Ocorreu o seguinte erro: \"%1\" não é um "
                       "arquivo comum, e sim %2."_qs.arg(e.path, QString::fromUtf8(e.what));
    }
    void anyFileThroughTheImporters()
    {
        QFETCH(QString, path);
        QFETCH(int, importer);
        QFETCH(QString, refused);
        const test::Traces before = m_db->traces();
        test::ScriptedMessages messages;
        double result = 0;
        if (importer == 0) {
            importing::TF_ImportacaoRoadnetRotas window;
            window.setMessages(&messages);
            result = window.processaRetorno(path, 5);
        } else {
            importing::TF_ImportacaoPathFindRotas window;
            window.setMessages(&messages);
            window.idTipoDespesaPedagio = 1;
            // Importer 2 is processaRetorno14_6 for company 7, the monitoring layout.
            result = importer == 1 ? window.processaRetorno(path, 1) : window.processaRetorno14_6(path, 7);
        }
        // A run shows one or two messages; the last one carries its outcome.
        QVERIFY(!messages.shown.isEmpty() && messages.shown.size() <= 2);
        const QString last = messages.shown.last();
        // Special files must be refused with exactly that one message and a result of -1, before
        // anything is written.
        if (!refused.isEmpty()) {
            QCOMPARE(result, -1.0);
            QCOMPARE(messages.shown, QStringList{refused});
            QCOMPARE(m_db->traces(), before);
            return;
        }
        // A positive result is the new return's id; the stored arquivo must equal the file's bytes
        // exactly, and the return is then undone.
        if (result > 0) {
            QCOMPARE(last, u"information: Arquivo importado com sucesso!"_qs);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(m_db->scalar(u"select arquivo from nuvra_ven.retorno_roteirizador where id_retorno_roteirizador = %1"_qs
                                      .arg(qint64(result)))
                         .toByteArray(),
                     f.readAll());
            m_db->sql(u"select pkg_romaneio.desfazer_roteirizados(%1)"_qs.arg(qint64(result)));
            return;
        }
        // 0 means inconsistencies. A negative result must end in one of three refusals; in the
        // third, the parts of the message are separated by \r.
        if (result == 0)
            QCOMPARE(last, u"error: Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! "
                           "Favor verique.\n"
                           "Nenhum romaneio foi gerado; corrija o arquivo e importe novamente."_qs);
        else
            QVERIFY2(last.startsWith(u"error: Não foi possível importar o arquivo. Ocorreu o seguinte erro: "_qs) ||
                         last == u"error: Atenção, todos os pedidos devem ter o mesmo idRoute."_qs ||
                         (last.startsWith(u"error: Não foi possível importar o arquivo!\r"_qs) &&
                          last.endsWith(u"\rO arquivo não é um retorno deste roteirizador; nada foi importado."_qs)),
                     qPrintable(last));
        // Every result that is not a return id leaves the traces as they were.
        QCOMPARE(m_db->traces(), before);
    }
};

QTEST_MAIN(TestImportFaults)
#include "tst_importfaults.moc"
