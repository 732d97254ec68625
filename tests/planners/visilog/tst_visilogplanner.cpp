// The Visilog planner on the real pending and sent lists of the Visilog
// company (3): which clients a run sends and as what, and the two
// workbooks of a run with the names the integration rows record.

#include "console/core/orderlists.h"
#include "db/connection.h"
#include "db/query.h"
#include "formats/text/filenames.h"
#include "frame/core/rowset.h"
#include "planners/planners.h"
#include "planners/visilog/visilogplanner.h"
#include "scripted.h"
#include "testdb.h"
#include "workbookreader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace nuvra;
using namespace nuvra::planners;

namespace {

// Builds batches with the planner for Layout::Visilog from company 3's pending and sent order
// lists, then inspects either the BatchVisilog lists or the workbooks that writeExport writes.
// initTestCase copies the first pending order, with its items, into order 990001 so that m_client
// has two pending orders, then marks both as sent in pedido_integracao so they also appear in the
// sent list. Before each clientEntry row, setSituation rewrites the client's integration row.
// serverTime supplies the day, month, year, hours, minutes and seconds that form the digits of the
// expected workbook names.
const QDateTime serverTime(QDate(2026, 12, 13), QTime(10, 15, 30));

QJsonObject onlySheet(const QString &path)
{
    // Only the first sheet of the JSON from test::readWorkbook is returned; both workbooks are
    // expected to have exactly one.
    return test::readWorkbook(path).value(QStringLiteral("sheets")).toArray().at(0).toObject();
}

// Column c of the rows below the header, as xlrd reads them.
QStringList columnTexts(const QJsonObject &sheet, int c)
{
    // Keying by row sorts the texts by row index whatever order the cells arrive in. Row 0, the
    // header, is skipped, and a row without a cell in column c adds nothing.
    QMap<int, QString> byRow;
    for (const QJsonValue &v : sheet.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject cell = v.toObject();
        if (cell.value(QStringLiteral("c")).toInt() == c && cell.value(QStringLiteral("r")).toInt() > 0)
            byRow.insert(cell.value(QStringLiteral("r")).toInt(), cell.value(QStringLiteral("v")).toString());
    }
    return byRow.values();
}

} // namespace

class TestVisilogPlanner : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<db::Connection> m_conn;
    QTemporaryDir m_dir;
    frame::RowSet m_pending;
    frame::RowSet m_sent;
    QVariant m_client; // a client with two pending orders
    test::ScriptedMessages m_messages;
    test::RecordingProgress m_progress;

    const Planner &planner() { return plannerFor(Layout::Visilog); }

    frame::RowSet list(console::OrderList which)
    {
        // The company is bound as a double, and the date range is wide enough that no order of
        // company 3 is left out because of its date.
        db::Query q(*m_conn, console::orderListSql(which));
        q.bind(QStringLiteral("CODIGO_EMPRESA"), 3.0)
            .bind(QStringLiteral("DATA_INICIAL"), QDate(2000, 1, 1))
            .bind(QStringLiteral("DATA_FINAL"), QDate(2100, 1, 1))
            .exec();
        return frame::RowSet::fromQuery(q);
    }

    void setSituation(const QVariant &codigoCliente, const QVariant &situacao)
    {
        db::Query(*m_conn, QStringLiteral("delete from nuvra_ven.cliente_integracao where codigo_cliente = :c"))
            .bind(QStringLiteral("c"), codigoCliente)
            .exec();
        // A null situation leaves the client with no integration row, which is the new-to-Visilog
        // case.
        if (situacao.isNull())
            return;
        db::Query(*m_conn, QStringLiteral("insert into nuvra_ven.cliente_integracao (id_cliente_integracao,"
                                          " codigo_cliente, situacao_integracao, nome_arquivo) values"
                                          " (nextval('nuvra_ven.sq_cliente_integracao'), :c, :s, 'CLI.xls')"))
            .bind(QStringLiteral("c"), codigoCliente)
            .bind(QStringLiteral("s"), situacao)
            .exec();
    }

    QList<int> rowsOf(const frame::RowSet &rows, const QVariant &client)
    {
        QList<int> out;
        // Codes are compared as doubles, so a numeric column matches whatever QVariant type it
        // comes back as.
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, QStringLiteral("CODIGO_CLIENTE")).toDouble() == client.toDouble())
                out << r;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("visilogplanner"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        m_pending = list(console::OrderList::Pendentes);
        QVERIFY(m_pending.rowCount() >= 2);
        // A second pending order of the first row's client, and both sent too.
        const QString first = m_pending.value(0, QStringLiteral("SEQUENCIAL_PEDIDO")).toString();
        // The copy gets order number 990001, and its items are shifted by 90000000 so their keys
        // cannot collide with the originals.
        m_db->exec(QStringLiteral(
                       "create temp table p as select * from nuvra_ven.pedido where sequencial_pedido = %1;\n"
                       "update p set sequencial_pedido = 990001, numero_pedido = 990001;\n"
                       "insert into nuvra_ven.pedido select * from p;\n"
                       "create temp table i as select * from nuvra_ven.item_pedido where sequencial_pedido = %1;\n"
                       "update i set sequencial_item_pedido = sequencial_item_pedido + 90000000,"
                       " sequencial_pedido = 990001;\n"
                       "insert into nuvra_ven.item_pedido select * from i;")
                       .arg(first));
        m_pending = list(console::OrderList::Pendentes);
        m_client = m_pending.value(0, QStringLiteral("CODIGO_CLIENTE"));
        // Both orders get an integration row with situation E, which puts them on the sent list.
        m_db->exec(QStringLiteral("insert into nuvra_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido,"
                                  " situacao_pedido, situacao_integracao, nome_arquivo)"
                                  " select nextval('nuvra_ven.sq_pedido_integracao'), p.sequencial_pedido, p.situacao,"
                                  " 'E', 'PED.xls' from nuvra_ven.pedido p"
                                  " where p.sequencial_pedido in (%1, 990001)").arg(first));
        m_sent = list(console::OrderList::Enviados);
        QVERIFY(rowsOf(m_pending, m_client).size() == 2);
        QVERIFY(m_sent.rowCount() >= 3);
    }

    void cleanupTestCase()
    {
        m_conn.reset();
        m_db.reset();
    }

    void init()
    {
        // Reset before each test run, including each data row, so shown messages, confirmation
        // answers and progress never leak between runs.
        m_messages = test::ScriptedMessages();
        m_progress = test::RecordingProgress();
    }

    void clientEntry_data()
    {
        QTest::addColumn<QVariant>("situacao"); // of CLIENTE_INTEGRACAO; null: no row
        QTest::addColumn<bool>("reenvio");
        QTest::addColumn<QString>("idEntrada"); // empty: the client is not sent
        QTest::newRow("new to Visilog") << QVariant() << false << QStringLiteral("I");
        QTest::newRow("marked to go again") << QVariant(QStringLiteral("P")) << false << QStringLiteral("A");
        QTest::newRow("already sent") << QVariant(QStringLiteral("E")) << false << QString();
        QTest::newRow("any other state") << QVariant(QStringLiteral("X")) << false << QString();
        QTest::newRow("re-send, new") << QVariant() << true << QStringLiteral("A");
        QTest::newRow("re-send, already sent") << QVariant(QStringLiteral("E")) << true << QStringLiteral("A");
    }
    void clientEntry()
    {
        QFETCH(QVariant, situacao);
        QFETCH(bool, reenvio);
        QFETCH(QString, idEntrada);
        setSituation(m_client, situacao);
        frame::RowSet rows = m_pending;
        const QList<int> mine = rowsOf(rows, m_client);
        QVERIFY(mine.size() >= 2);
        // A house number past 15 characters: a re-send cuts it.
        const QString longNumber = QStringLiteral("1234 fundos bloco C");
        for (int r : mine)
            rows.setValue(r, rows.requireField(QStringLiteral("NUMERO")), longNumber);

        // The rows are fed as a copy of the pending list with the number overwritten, so m_pending
        // itself stays untouched.
        const auto batch = planner().newBatch(reenvio);
        for (int r : mine)
            batch->add(rows, r);
        // A batch of any other type makes this reference cast throw std::bad_cast.
        const auto &lists = dynamic_cast<const BatchVisilog &>(*batch);

        QCOMPARE(lists.pedidos.count(), mine.size()); // one per order, the client's too
        for (int i = 0; i < mine.size(); ++i) {
            // Each order's key is its SEQUENCIAL_PEDIDO as text, in the order the rows were added.
            QCOMPARE(lists.pedidos.chave(i), rows.value(mine[i], QStringLiteral("SEQUENCIAL_PEDIDO")).toString());
            QCOMPARE(lists.pedidos.at(i).Numero, reenvio ? longNumber.left(15) : longNumber);
        }
        // The client's key is the code as an integer with no decimals, and the CNPJ field is
        // expected to hold the same text.
        const QString key = QString::number(m_client.toLongLong());
        // From the data rows: no integration row gives I, situation P gives A, E or any other
        // situation sends no client, and a re-send always gives A.
        if (idEntrada.isEmpty()) {
            QCOMPARE(lists.clientes.count(), 0);
            return;
        }
        QCOMPARE(lists.clientes.count(), 1); // a client once, however many orders
        QCOMPARE(lists.clientes.chave(0), key);
        const TClienteRastreador &cliente = lists.clientes.at(0);
        QCOMPARE(cliente.IDEntrada, idEntrada);
        QCOMPARE(cliente.CNPJ, key);
        QCOMPARE(cliente.Numero, reenvio ? longNumber.left(15) : longNumber);
        QCOMPARE(cliente.situacaoIntegracao, QStringLiteral("E"));
    }

    // A re-send of the sent list: both workbooks, clients first, every
    // order and client in list order, and the names to record.
    void run()
    {
        const auto batch = planner().newBatch(true);
        for (int r = 0; r < m_sent.rowCount(); ++r)
            batch->add(m_sent, r);
        const QString folder = m_dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(folder));
        // Fields in order: folder, time, progress, messages, the company, the re-send flag and the
        // batch.
        const ExportJob job{WriterContext{folder, serverTime, m_progress, m_messages}, 3, true, *batch};
        const ExportOutput out = planner().writeExport(job);
        QCOMPARE(out.clientes, QStringLiteral("CLI13122026_101530.xls"));
        QCOMPARE(out.pedidos, QStringLiteral("PED13122026_101530.xls"));
        // No message is shown, because none of the files exists beforehand, so no confirmation is
        // asked.
        QVERIFY(m_messages.shown.isEmpty());

        QStringList documentos, clientes;
        // The expected orders keep every row in list order, while the expected clients keep only
        // the first occurrence of each code.
        for (int r = 0; r < m_sent.rowCount(); ++r) {
            documentos << m_sent.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toString();
            const QString c = m_sent.value(r, QStringLiteral("CODIGO_CLIENTE")).toString();
            if (!clientes.contains(c))
                clientes << c;
        }
        const QJsonObject pedidos = onlySheet(formats::joinPath(folder, out.pedidos));
        QCOMPARE(pedidos.value(QStringLiteral("name")).toString(), QStringLiteral("Pedidos_xls"));
        QCOMPARE(columnTexts(pedidos, 0), documentos);
        const QJsonObject sheet = onlySheet(formats::joinPath(folder, out.clientes));
        QCOMPARE(sheet.value(QStringLiteral("name")).toString(), QStringLiteral("Clientes_xls"));
        QCOMPARE(columnTexts(sheet, 1), clientes);
        // Every client row of a re-send carries A in the first column.
        QCOMPARE(columnTexts(sheet, 0), QStringList(clientes.size(), QStringLiteral("A")));
    }

    // The user keeps an older order workbook: no order workbook is written
    // and no name comes back for it, so no order is recorded as sent by it.
    void declinedOrderWorkbookGivesNoName()
    {
        const auto batch = planner().newBatch(true);
        for (int r = 0; r < m_sent.rowCount(); ++r)
            batch->add(m_sent, r);
        const QString folder = m_dir.filePath(QStringLiteral("declined"));
        QVERIFY(QDir().mkpath(folder));
        // The same name the run would produce, so writeExport finds the file already there.
        QFile old(formats::joinPath(folder, QStringLiteral("PED13122026_101530.xls")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older");
        old.close();
        // The single scripted answer declines the overwrite confirmation.
        m_messages.confirmAnswers = {false};
        const ExportJob job{WriterContext{folder, serverTime, m_progress, m_messages}, 3, true, *batch};
        const ExportOutput out = planner().writeExport(job);
        QCOMPARE(out.clientes, QStringLiteral("CLI13122026_101530.xls"));
        QCOMPARE(out.pedidos, QString());
        // falhou names the workbook that was not written, and only the client workbook's name
        // comes back.
        QCOMPARE(out.falhou, QStringLiteral("PED13122026_101530.xls")); // the run then records nothing
        QCOMPARE(m_messages.shown.size(), 1);
        QVERIFY(m_messages.shown[0].startsWith(QStringLiteral("confirm: O Arquivo informado já existe.")));
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The old file keeps its content, so declining overwrites nothing.
        QCOMPARE(old.readAll(), QByteArray("older"));
    }
};

QTEST_GUILESS_MAIN(TestVisilogPlanner)
#include "tst_visilogplanner.moc"
