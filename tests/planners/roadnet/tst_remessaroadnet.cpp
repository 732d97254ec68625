/*
 * Checks the Roadnet send files written from company 1's staged orders: the fixed-width client
 * file, the semicolon product file, and the pair of order and item files. Each test stages orders
 * through RemessaDatabase and writes into its own folder under one temporary directory. It then
 * compares the bytes, read back as CRLF lines, and the messages and progress calls recorded by the
 * scripted doubles. writeOrders reports "<queries left open>" when either query still holds rows
 * after the writer returns, so a writer that leaves its queries open fails the test. The failure
 * tests check that nothing is left on disk and that each writer shows its own error.
 */
#include "planners/pathfind/remessaqueries.h"
#include "planners/roadnet/remessaroadnet.h"
#include "planners/common/plannerfixture.h"
#include "scripted.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace nuvra;
using namespace nuvra::formats;
using namespace nuvra::planners;

namespace {

// Pads with spaces or truncates to exactly width bytes, as a fixed-width field does. For example,
// L("SP", 20) is SP followed by 18 spaces.
QByteArray L(const QByteArray &text, int width)
{
    return text.leftJustified(width, ' ', true);
}

} // namespace

class TestRemessaRoadnet : public QObject {
    Q_OBJECT
    std::unique_ptr<test::RemessaDatabase> m_db;
    // One temporary directory serves the whole class; each test names its own sub-folder so files
    // never mix.
    QTemporaryDir m_dir;

    QString folder(const QString &name) { return QDir(m_dir.path()).filePath(name); }

    QString writeOrders(const QString &dir, test::ScriptedMessages &messages, test::LoggingProgress &progress,
                        const QString &itemSql = sqlRemessaItensPedido())
    {
        db::Query pedidos, itens;
        pedidos.setSql(sqlRemessaPedido());
        itens.setSql(itemSql);
        const QString path = geraRemessaPedidoRoadnet(test::contexto(dir, progress, messages), 1, pedidos, itens);
        // Both queries must come back with no rows, so leaving them open counts as a failure.
        if (pedidos.rowCount() != 0 || itens.rowCount() != 0)
            return QStringLiteral("<queries left open>");
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<test::RemessaDatabase>(QStringLiteral("remessaroadnet"));
    }
    void cleanupTestCase() { m_db.reset(); }

    void clientFileWithDecimalCommas()
    {
        // Four orders are staged, and the client file holds two lines.
        m_db->stage(1, {990001, 990002, 990003, 990004});
        const QString dir = folder(QStringLiteral("clientes"));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        db::Query q;
        q.setSql(sqlRemessaCliente());
        const QString path = geraRemessaClienteRoadnet(test::contexto(dir, progress, messages), 1, q);
        QCOMPARE(path, m_db->expectedPath(dir, QStringLiteral("REMESSA_CLIENTE")));
        const QList<QByteArray> lines = test::crlfLines(test::readBytes(path));
        QCOMPARE(lines.size(), 2);
        // Coordinates keep decimal commas in two 10-byte fields with one space between them: 21
        // bytes from offset 193 of the first line.
        QCOMPARE(lines[0].mid(193, 21), L("-21,1775", 10) + " " + L("-47,81032", 10));
        // The second line laid out field by field. Fixed widths come from L, and the name exactly
        // fills its field.
        QCOMPARE(lines[1], "10" + L("990001", 15) + "Padaria Sao Jose  Filhos Ltda " +
                               L("Rua das Palmeiras Imperiais do Jardim Botanico Se", 50) + L("Sao Paulo", 30) +
                               L("Centro", 30) + L("SP", 20) + L("01310100", 10) + "ATACA" + "0" + "-23,550520" +
                               " " + "-46,633308" + " " + "0000" + "0000" + "12345678000195");
        QCOMPARE(messages.shown, QStringList{QStringLiteral("information: Arquivo gerado com sucesso!")});
        // Progress ends at position 2, then a paint, then hide.
        QCOMPARE(progress.log.last(3), (QStringList{QStringLiteral("pos:2"), QStringLiteral("paint"), QStringLiteral("hide")}));
    }

    void productFileAsTheQueryGivesIt_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("export run") << 0;
        QTest::newRow("initial load") << 1;
    }
    void productFileAsTheQueryGivesIt()
    {
        QFETCH(int, modo);
        m_db->stage(1, {990001, 990002});
        const QString dir = folder(QStringLiteral("produtos%1").arg(modo));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        db::Query q;
        q.setSql(sqlRemessaProduto());
        q.bind(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        // The same lines are expected for both modes, and the duplicate T-MEIO is written twice,
        // as the query returns it.
        geraRemessaProdutoRoadnet(test::contexto(dir, progress, messages), 1, ModoRemessa(modo), q);
        // A semicolon in a description goes out as it is.
        QCOMPARE(test::crlfLines(test::readBytes(m_db->expectedPath(dir, QStringLiteral("REMESSA_PRODUTO")))),
                 (QList<QByteArray>{"T-CCO;Carne; com ponto;", "T-MEIO;Meio quilo;", "T-VAL;Valor alto;",
                                    "T-MEIO;Meio quilo;"}));
        QCOMPARE(messages.shown, QStringList{QStringLiteral("information: Arquivo gerado com sucesso!")});
    }

    void orderAndItemFiles()
    {
        m_db->stage(1, {990001, 990002, 990004});
        const QString dir = folder(QStringLiteral("pedidos"));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        const QString path = writeOrders(dir, messages, progress);
        QCOMPARE(path, m_db->expectedPath(dir, QStringLiteral("Pedido")));
        // Decimal commas with dot thousands, as in 1.234,500. An empty field stays empty, and 0.50
        // is written as ,50 with no leading zero.
        QCOMPARE(test::crlfLines(test::readBytes(path)),
                 (QList<QByteArray>{"990001;990001;990;REPRESENTACOES A\xe7\xe3o ?\xf3" "d?;1241,500;1.234,500;630,25",
                                    "990002;990002;;;3,000;0,000;,50"}));
        // Two orders of three and two items: five lines numbered across the file.
        QCOMPARE(test::crlfLines(test::readBytes(m_db->expectedPath(dir, QStringLiteral("Produto")))),
                 (QList<QByteArray>{"990001;T-CCO;1234,500;1.234,500;617,00;1", "990001;T-MEIO;6,000;0,000;12,00;2",
                                    "990001;T-VAL;1,000;0,000;1,00;3", "990002;T-INA;0,000;0,000;0,00;4",
                                    "990002;T-MEIO;3,000;0,000;6,00;5"}));
        QCOMPARE(messages.shown, QStringList{QStringLiteral("information: Arquivos gerados com sucesso!")});
        // The maximum is the order count, 2, and the position is painted at 0, 1 and 2 before
        // hide.
        QCOMPARE(progress.log,
                 (QStringList{QStringLiteral("label:..."), QStringLiteral("max:2"), QStringLiteral("paint"),
                              QStringLiteral("label:Gerando arquivo ") + path + QStringLiteral("..."),
                              QStringLiteral("pos:0"), QStringLiteral("paint"), QStringLiteral("pos:1"),
                              QStringLiteral("paint"), QStringLiteral("pos:2"), QStringLiteral("paint"), QStringLiteral("hide")}));
    }

    void eachFileTakesItsOwnFreeName()
    {
        m_db->stage(1, {990001});
        const QString dir = folder(QStringLiteral("nomes"));
        QVERIFY(QDir().mkpath(dir));
        // An empty file already holds the order file's name.
        QFile taken(m_db->expectedPath(dir, QStringLiteral("Pedido")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        // The order file takes the _1 name, while the item file keeps its plain name because that
        // one is free. The file that was already there stays empty.
        QCOMPARE(writeOrders(dir, messages, progress), m_db->expectedPath(dir, QStringLiteral("Pedido"), QStringLiteral("_1")));
        QCOMPARE(test::crlfLines(test::readBytes(m_db->expectedPath(dir, QStringLiteral("Produto")))).size(), 3);
        QVERIFY(!QFileInfo::exists(m_db->expectedPath(dir, QStringLiteral("Produto"), QStringLiteral("_1"))));
        QCOMPARE(test::readBytes(taken.fileName()), QByteArray());
    }

    void failingItemsLeaveNeitherFile()
    {
        m_db->stage(1, {990001, 990002});
        const QString dir = folder(QStringLiteral("falha"));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        // The item query divides by zero for company 1, since 1 - 1 is 0.
        const QString path = writeOrders(dir, messages, progress,
                                         QStringLiteral("select 1 / (:CODIGO_EMPRESA::int - 1) as sequencial_pedido"));
        QCOMPARE(path, QString());
        // Neither file, nor any hidden file, remains in the folder after the failure.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(messages.shown.size(), 1);
        // The error text joins its two sentences with a carriage return.
        QVERIFY2(messages.shown[0].startsWith(QStringLiteral(
                     "error: Não foi possível gerar o arquivo de remessa para pedidos! \rOcorreu o seguinte erro: ")),
                 qPrintable(messages.shown[0]));
        QVERIFY(messages.shown[0].contains(QStringLiteral("division by zero")));

        // Clients and products in their own words; nothing chosen, no path.
        test::ScriptedMessages others;
        db::Query q;
        // The same failing query is given to the client writer and the product writer, so each
        // shows its own error.
        q.setSql(QStringLiteral("select 1 / (:CODIGO_EMPRESA::int - 1) as x"));
        QCOMPARE(geraRemessaClienteRoadnet(test::contexto(dir, progress, others), 1, q), QString());
        geraRemessaProdutoRoadnet(test::contexto(dir, progress, others), 1, ModoRemessa::Pedidos, q);
        QCOMPARE(others.shown.size(), 2);
        QVERIFY(others.shown[0].startsWith(QStringLiteral(
            "error: Não foi possível gerar o arquivo de remessa para clientes! \rOcorreu o seguinte erro: ")));
        QVERIFY(others.shown[1].startsWith(QStringLiteral(
            "error: Não foi possível gerar o arquivo de remessa para produtos! \rOcorreu o seguinte erro: ")));
    }

    // The generated orders of company 1: one order line per order with
    // items, every item once, numbered 1..n in order-file order.
    void demoDataLines()
    {
        // Fills nuvra.clausula_in under key 1 with each company 1 order below 990000, leaving out
        // the staged 99000x orders.
        db::Query(*m_db->conn, QStringLiteral("delete from nuvra.clausula_in")).exec();
        db::Query(*m_db->conn, QStringLiteral("insert into nuvra.clausula_in (chave, numero) select 1, sequencial_pedido"
                                              " from nuvra_ven.pedido where codigo_empresa = 1"
                                              " and sequencial_pedido < 990000"))
            .exec();
        const QString dir = folder(QStringLiteral("demo"));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        const QString path = writeOrders(dir, messages, progress);
        const QList<QByteArray> orders = test::crlfLines(test::readBytes(path));
        const QList<QByteArray> items = test::crlfLines(test::readBytes(m_db->expectedPath(dir, QStringLiteral("Produto"))));
        const int itemCount = m_db->scalar(QStringLiteral("select count(*) from nuvra_ven.item_pedido i"
                                                          " join nuvra_ven.pedido p using (sequencial_pedido)"
                                                          " where p.codigo_empresa = 1 and p.sequencial_pedido < 990000"))
                                  .toInt();
        // Every item of those orders appears exactly once.
        QCOMPARE(items.size(), itemCount);
        QVERIFY(orders.size() > 100);

        QStringList orderSequence;
        for (const QByteArray &line : orders) {
            const QList<QByteArray> fields = line.split(';');
            QVERIFY2(fields.size() >= 7, line.constData());
            // The last order field must never use a dot.
            QVERIFY(!fields.last().contains('.'));
            orderSequence << QString::fromLatin1(fields[0]);
        }
        QStringList itemOrders;
        for (int n = 0; n < items.size(); ++n) {
            const QList<QByteArray> fields = items[n].split(';');
            QCOMPARE(fields.size(), 6);
            QCOMPARE(fields[5], QByteArray::number(n + 1));
            QVERIFY(!fields[2].contains('.') && !fields[4].contains('.'));
            // Consecutive item lines of one order collapse into a single entry. The resulting list
            // must equal the order file's sequence, so items are grouped and follow order-file
            // order.
            if (itemOrders.isEmpty() || itemOrders.last() != QString::fromLatin1(fields[0]))
                itemOrders << QString::fromLatin1(fields[0]);
        }
        QCOMPARE(itemOrders, orderSequence);
    }
};

QTEST_GUILESS_MAIN(TestRemessaRoadnet)
#include "tst_remessaroadnet.moc"
