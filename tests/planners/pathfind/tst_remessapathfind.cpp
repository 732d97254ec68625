/*
 * Tests the fixed-width remessa writers against a staged database. Each test stages orders of a
 * company through RemessaDatabase, sets a writer's SQL on a db::Query and runs the writer with a
 * context built from a temporary subfolder, scripted messages and a logging progress. It then
 * compares the file's CRLF lines byte for byte with records built by L, Z, zeros and itemPart.
 * Other tests check that the layout tables tile their records, and cover company binding, file
 * naming, failure handling and the shape of the demo orders. Several tests also check that a
 * writer leaves its queries closed and which message it shows.
 */
#include "orders/itemrules.h"
#include "planners/pathfind/layouts.h"
#include "planners/pathfind/remessapathfind.h"
#include "planners/pathfind/remessaqueries.h"
#include "planners/roadnet/remessaroadnet.h"
#include "formats/text/filenames.h"
#include "planners/common/plannerfixture.h"
#include "scripted.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace nuvra;
using namespace nuvra::formats;
using namespace nuvra::planners;

namespace {

// Left-justifies text with blanks to exactly width bytes and cuts longer text, because truncate is
// true. L("SP", 5) gives "SP   " and L("abcdef", 3) gives "abc".
QByteArray L(const QByteArray &text, int width)
{
    return text.leftJustified(width, ' ', true);
}

// Pads text on the left with '0' to width bytes, as numeric fields are written; Z("6.000", 15)
// gives "00000000006.000". Text longer than width is cut to its first width bytes.
QByteArray Z(const QByteArray &text, int width)
{
    return text.rightJustified(width, '0', true);
}

// A run of n ASCII zeros, as the records carry in numeric fields that hold no value.
QByteArray zeros(int n)
{
    return QByteArray(n, '0');
}

// Representative name as expected order records carry it, kept as raw bytes so that non-ASCII
// bytes are compared exactly; L pads it to its 40-byte field.
const QByteArray representante = "REPRESENTACOES A\xe7\xe3o ?\xf3" "d?";

// Builds one 68-byte item part of an order record: the product padded to 15, the weight
// zero-padded to 15, 31 zeros, then the units zero-padded to 7. itemPart("T-MEIO", "6.000",
// "12.00") ends in "0012.00".
QByteArray itemPart(const QByteArray &produto, const QByteArray &peso, const QByteArray &unidades)
{
    return L(produto, 15) + Z(peso, 15) + zeros(15) + zeros(16) + Z(unidades, 7);
}

} // namespace

// One database and one temporary folder serve every test. Each test stages its own orders and
// writes into a subfolder named for it, so files of one test never take names from another.
class TestRemessaPathFind : public QObject {
    Q_OBJECT
    std::unique_ptr<test::RemessaDatabase> m_db;
    // Removed with its contents when the test object is destroyed; every writer's output lives
    // under it.
    QTemporaryDir m_dir;

    // Path of a subfolder of the temporary folder. It is not created here, since the writers
    // create missing folders themselves.
    QString folder(const QString &name) { return QDir(m_dir.path()).filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The tag names the database for this test program; all tests share it and stage over it.
        m_db = std::make_unique<test::RemessaDatabase>(QStringLiteral("remessapathfind"));
    }
    void cleanupTestCase() { m_db.reset(); }

    // Expected record length per layout index. The index picks from the array in the test, so
    // these rows and that array must stay in the same order.
    void layoutsAddUpToTheirRecords_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("length");
        QTest::newRow("client") << 0 << 237;
        QTest::newRow("client, Roadnet") << 1 << 237;
        QTest::newRow("product") << 2 << 153;
        QTest::newRow("order part") << 3 << 118;
        QTest::newRow("item part") << 4 << 68;
        QTest::newRow("vehicle") << 5 << 71;
    }
    // Fields must tile their record with no gap or overlap. Starts are 1-based, each start equals
    // the previous start plus its width, and the last field ends at the record length; a first
    // field of width 2 makes the second start at 3.
    void layoutsAddUpToTheirRecords()
    {
        QFETCH(int, layout);
        QFETCH(int, length);
        const std::span<const FixedField> layouts[] = {layoutCliente(), layoutClienteRoadnet(), layoutProduto(),
                                                         layoutPedido(), layoutItemPedido(), layoutVeiculo()};
        const auto fields = layouts[layout];
        int next = 1;
        for (const FixedField &f : fields) {
            QCOMPARE(f.start, next);
            next += f.width;
        }
        // next ends one past the last byte, hence the minus one, and recordWidth must agree with
        // the sum.
        QCOMPARE(next - 1, length);
        QCOMPARE(recordWidth(fields), length);
    }

    void clientFileFromTheExamples()
    {
        // Four orders of company 1 are staged but only two client lines come out, sorted by name.
        m_db->stage(1, {990001, 990002, 990003, 990004});
        const QString dir = folder(QStringLiteral("clientes"));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        db::Query q;
        q.setSql(sqlRemessaCliente());
        // The writer binds company 1 into CODIGO_EMPRESA itself, as the failure test's division by
        // company minus one shows, and returns the path it wrote.
        const QString path = geraRemessaCliente(test::contexto(dir, progress, messages), 1, q);

        QCOMPARE(path, m_db->expectedPath(dir, QStringLiteral("REMESSA_CLIENTE")));
        const QByteArray bytes = test::readBytes(path);
        const QList<QByteArray> lines = test::crlfLines(bytes);
        // By name; the client abroad and the other company's order stay out.
        QCOMPARE(lines.size(), 2);
        // Client record of 237 bytes: type "10", code, name, address, city, district, state,
        // postal code, a five-byte field, a one-byte flag, two signed decimal fields each followed
        // by a blank, two four-digit zero fields and a 14-byte field. The '&' is dropped from the
        // name, leaving its two blanks, and the comma before the number is removed.
        QCOMPARE(lines[0], "10" + L("990002", 15) + L("MERCEARIA CONCEICAO  FILHOS", 30) +
                               L("Avenida Doutor Francisco Junqueira de Andrade 123", 50) + L("Ribeirao Preto", 30) +
                               L("Jardim Iraja", 30) + L("SP", 20) + L("14025090", 10) + L("", 5) + "1" +
                               L("-21.1775", 10) + " " + L("-47.81032", 10) + " " + "0000" + "0000" + L("", 14));
        // Accented letters come out plain. The name loses its '&' and is padded back to 30, and
        // the address loses its trailing comma, which leaves 49 bytes and one blank of padding.
        QCOMPARE(lines[1], "10" + L("990001", 15) + "Padaria Sao Jose  Filhos Ltda " +
                               L("Rua das Palmeiras Imperiais do Jardim Botanico Se", 50) + L("Sao Paulo", 30) +
                               L("Centro", 30) + L("SP", 20) + L("01310100", 10) + "ATACA" + "0" + "-23.550520" +
                               " " + "-46.633308" + " " + "0000" + "0000" + "12345678000195");
        // A client file on its own shows no message.
        QVERIFY(messages.shown.isEmpty());
        // Progress shows a label and a maximum of two rows, then the file label, then a position
        // before the first row and after each row, each followed by a repaint.
        QCOMPARE(progress.log, (QStringList{QStringLiteral("label:..."), QStringLiteral("max:2"), QStringLiteral("paint"),
                                            QStringLiteral("label:Gerando arquivo ") + path + QStringLiteral("..."),
                                            QStringLiteral("pos:0"), QStringLiteral("paint"), QStringLiteral("pos:1"),
                                            QStringLiteral("paint"), QStringLiteral("pos:2"), QStringLiteral("paint")}));
        QCOMPARE(q.rowCount(), 0); // closed again
    }

    // The statement itself cuts the street so that ",number" fits in 50 bytes: 46 bytes of street
    // plus ",123" make 50. With no number the comma still ends the field, and the writer later
    // removes it, as the second client line shows.
    void clientAddressMakesRoomForTheNumber()
    {
        m_db->stage(1, {990001, 990002});
        db::Query q;
        q.setSql(sqlRemessaCliente());
        // bind returns the query, so exec chains onto it; no writer runs here.
        q.bind(QStringLiteral("CODIGO_EMPRESA"), 1.0).exec();
        QCOMPARE(q.rowCount(), 2);
        QCOMPARE(q.text(0, q.requireColumn(QStringLiteral("ENDERECO"))),
                 QStringLiteral("Avenida Doutor Francisco Junqueira de Andrade ,123"));
        QCOMPARE(q.text(1, q.requireColumn(QStringLiteral("ENDERECO"))),
                 QStringLiteral("Rua das Palmeiras Imperiais do Jardim Botânico Se,"));
        QCOMPARE(q.text(1, q.requireColumn(QStringLiteral("RAZAO_SOCIAL"))),
                 QStringLiteral("Padaria São José & Filhos Ltda"));
    }

    void productFileFromTheExamples()
    {
        const QString dir = folder(QStringLiteral("produtos"));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        db::Query q;
        q.setSql(sqlRemessaProduto());

        // Product record of 153 bytes: code 15, a 10-byte field, description 60, two blanks, box
        // quantity 5, then two 15-byte weights with two decimals, 30 zeros and the status 'A'. A
        // ';' inside the description is kept as written.
        const QByteArray cco = L("T-CCO", 15) + L("7", 10) + L("Carne; com ponto", 60) + "  " + "01.00" +
                               "000000000002.00" + "000000000002.00" + zeros(30) + "A";
        const QByteArray meio = L("T-MEIO", 15) + L("3", 10) + L("Meio quilo", 60) + "  " + "12.00" +
                                "000000000000.50" + "000000000000.50" + zeros(30) + "A";
        // With no value, the 10-byte field comes out as blanks and the box quantity as five zeros.
        const QByteArray val = L("T-VAL", 15) + L("", 10) + L("Valor alto", 60) + "  " + "00000" +
                               "000000000001.00" + "000000000001.00" + zeros(30) + "A";

        // Per order by description; the inactive product stays out.
        m_db->stage(1, {990001, 990002, 990004});
        // The returned path is ignored; expectedPath computes the same name for the checks.
        geraRemessaProduto(test::contexto(dir, progress, messages), 1, ModoRemessa::Pedidos, q);
        QCOMPARE(test::crlfLines(test::readBytes(m_db->expectedPath(dir, QStringLiteral("REMESSA_PRODUTO")))),
                 (QList<QByteArray>{cco, meio, val, meio}));
        QVERIFY(messages.shown.isEmpty());
        // Only the tail of the log is checked: four rows were written, so the last position is 4.
        QCOMPARE(progress.log.mid(progress.log.size() - 2), (QStringList{QStringLiteral("pos:4"), QStringLiteral("paint")}));

        // The same product twice in one order: once per distinct quantity.
        m_db->stage(1, {990005});
        // Same folder and same day, so the previous file holds the first name and this one must
        // take the suffix _1.
        geraRemessaProduto(test::contexto(dir, progress, messages), 1, ModoRemessa::Pedidos, q);
        QCOMPARE(test::crlfLines(test::readBytes(m_db->expectedPath(dir, QStringLiteral("REMESSA_PRODUTO"), QStringLiteral("_1")))),
                 (QList<QByteArray>{meio, meio, val}));
    }

    void orderFileFromTheExamples()
    {
        m_db->stage(1, {990001, 990002, 990004});
        const QString dir = folder(QStringLiteral("pedidos"));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        db::Query pedidos, itens;
        pedidos.setSql(sqlRemessaPedido());
        itens.setSql(sqlRemessaItensPedido());
        const QString path = geraRemessaPedido(test::contexto(dir, progress, messages), 1, pedidos, itens);

        QCOMPARE(path, m_db->expectedPath(dir, QStringLiteral("REMESSA_PEDIDO")));
        const QList<QByteArray> lines = test::crlfLines(test::readBytes(path));
        QCOMPARE(lines.size(), 2);
        // A header of 118 bytes and one 68-byte part per item; this order has three items.
        QCOMPARE(lines[0].size(), 118 + 3 * 68);
        // Header: 19 blanks, client 15, "O", the delivery year, month and day, the order sequence
        // zero-padded to 15, three blanks, representative code 8, representative name 40, total 9.
        QCOMPARE(lines[0], QByteArray(19, ' ') + L("990001", 15) + "O" + "2026" + "12" + "13" + "000000000990001" +
                               "   " + "00000990" + L(representante, 40) + "1234567.8" +
                               itemPart("T-CCO", "1234.500", "617.00") + itemPart("T-MEIO", "6.000", "12.00") +
                               // twelve units, no volume
                               L("T-VAL", 15) + "00000000001.000" + "000000000000000" + "0000000000000000" + "0001.00");
        // The second item part starts after the 118-byte header and the first 68-byte part.
        QCOMPARE(lines[0].mid(118 + 68, 68), L("T-MEIO", 15) + "00000000006.000" + zeros(31) + "0012.00");
        // No delivery date: the issue date; no representative: zeros and blanks.
        QCOMPARE(lines[1], QByteArray(19, ' ') + L("990002", 15) + "O" + "2026" + "11" + "05" + "000000000990002" +
                               "   " + "00000000" + L("", 40) + "000000.30" + itemPart("T-INA", "0.000", "0.00") +
                               itemPart("T-MEIO", "3.000", "6.00"));
        // The order writer announces success with the plural wording, unlike the vehicle and
        // product writers.
        QCOMPARE(messages.shown, QStringList{QStringLiteral("information: Arquivos gerados com sucesso!")});
        QCOMPARE(progress.log.mid(0, 4),
                 (QStringList{QStringLiteral("label:..."), QStringLiteral("max:2"), QStringLiteral("paint"),
                              QStringLiteral("label:Gerando arquivo ") + path + QStringLiteral("...")}));
        // After the last row the progress is hidden, which the client writer's log does not show.
        QCOMPARE(progress.log.mid(4), (QStringList{QStringLiteral("pos:0"), QStringLiteral("paint"),
                                                   QStringLiteral("pos:1"), QStringLiteral("paint"),
                                                   QStringLiteral("pos:2"), QStringLiteral("paint"),
                                                   QStringLiteral("hide")}));
        // Both queries must be closed again, whether the writer succeeded or failed.
        QCOMPARE(pedidos.rowCount(), 0);
        QCOMPARE(itens.rowCount(), 0);
    }

    // An item shipped with no shipping mode (null or empty) is not a bulk
    // shipment: the files count what left, in units and in weight, while the
    // console's lists keep their own rule (weight by what left only with a mode).
    void shippedWithoutModeCountsWhatLeft_data()
    {
        QTest::addColumn<bool>("roadnet");
        QTest::addColumn<QList<QByteArray>>("orderLines");
        QTest::addColumn<QList<QByteArray>>("itemLines");
        // The plain writer puts one order line for order 990006, with item parts carrying weights
        // 5.5 and 3.5 and units 5 and 4, and writes no separate item file.
        QTest::newRow("PathFind") << false
                                  << QList<QByteArray>{QByteArray(19, ' ') + L("990001", 15) + "O" + "2026" + "12" +
                                                       "02" + "000000000990006" + "   " + "00000990" +
                                                       L(representante, 40) + "000012.50" +
                                                       itemPart("T-CCO", "5.500", "5.00") +
                                                       itemPart("T-VAL", "3.500", "4.00")}
                                  << QList<QByteArray>{};
        // geraRemessaPedidoRoadnet writes ';'-separated lines with comma decimals: one order line,
        // plus one line per item in the file named "Produto".
        QTest::newRow("Roadnet") << true << QList<QByteArray>{"990006;990001;990;" + representante + ";9,000;5,500;9,00"}
                                 << QList<QByteArray>{"990006;T-CCO;5,500;5,500;5,00;1",
                                                      "990006;T-VAL;3,500;0,000;4,00;2"};
    }
    // The files and the item-totals SQL read the same order 990006. The files count 9 units and
    // 9.000 of weight from what left, while itemTotalsSql reports weight 16 with quantity 9, so
    // the two rules must stay apart.
    void shippedWithoutModeCountsWhatLeft()
    {
        QFETCH(bool, roadnet);
        QFETCH(QList<QByteArray>, orderLines);
        QFETCH(QList<QByteArray>, itemLines);
        m_db->stage(1, {990006});
        // A separate folder per row, so one writer's file never pushes the other onto a suffixed
        // name.
        const QString dir = folder(roadnet ? QStringLiteral("semmodo_roadnet") : QStringLiteral("semmodo_pathfind"));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        db::Query pedidos, itens;
        pedidos.setSql(sqlRemessaPedido());
        itens.setSql(sqlRemessaItensPedido());
        const QString path = roadnet ? geraRemessaPedidoRoadnet(test::contexto(dir, progress, messages), 1, pedidos, itens)
                                     : geraRemessaPedido(test::contexto(dir, progress, messages), 1, pedidos, itens);
        QCOMPARE(test::crlfLines(test::readBytes(path)), orderLines);
        if (roadnet)
            QCOMPARE(test::crlfLines(test::readBytes(m_db->expectedPath(dir, QStringLiteral("Produto")))), itemLines);
        QCOMPARE(messages.shown, QStringList{QStringLiteral("information: Arquivos gerados com sucesso!")});

        // itemTotalsSql takes the set of orders as the text of a subselect; a one-row literal
        // limits it to 990006.
        db::Query lists(*m_db->conn, orders::itemTotalsSql(QStringLiteral("(select 990006 as sequencial_pedido)")));
        lists.exec();
        QCOMPARE(lists.value(QStringLiteral("TOTAL_PESO")).toDouble(), 16.0);
        QCOMPARE(lists.value(QStringLiteral("TOTAL_QTDE")).toDouble(), 9.0);
    }

    void vehicleFileFromTheExamples()
    {
        // Company 2 this time. The vehicle writer takes no company argument.
        m_db->stage(2, {990001, 990002, 990003, 990004});
        const QString dir = folder(QStringLiteral("veiculos"));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        db::Query q;
        q.setSql(sqlRemessaVeiculo());
        geraRemessaVeiculo(test::contexto(dir, progress, messages), q);
        // By plate, a plate of blanks (none) last; the inactive vehicle stays
        // out; capacities carry two implied decimals.
        QCOMPARE(test::crlfLines(test::readBytes(m_db->expectedPath(dir, QStringLiteral("REMESSA_VEICULO")))),
                 (QList<QByteArray>{
                     "AAA-0001            000000000990003000000000050000000000000000000000000",
                     "ABC1234             000000000990001000000150000000000000000000000001650",
                     "                    000000000990004000000010000000000000000000000000100"}));
        // The vehicle writer announces success with the singular wording.
        QCOMPARE(messages.shown, QStringList{QStringLiteral("information: Arquivo gerado com sucesso!")});
    }

    // Where CODIGO_EMPRESA is bound: the caller's binding must survive where
    // the writer does not set it.
    void companyParameter_data()
    {
        // writer 0 runs geraRemessaProduto and 1 runs geraRemessaProdutoRoadnet, and modo is cast
        // to ModoRemessa. Both writers bind company 1 on an export run and keep the caller's
        // company 2 on an initial load. Only the first writer's export run shows no message.
        QTest::addColumn<int>("writer");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QByteArray>("firstCode");
        QTest::addColumn<QStringList>("shown");
        const QStringList none;
        const QStringList generated{QStringLiteral("information: Arquivo gerado com sucesso!")};
        // Orders 990001 (company 1, first product T-CCO) and 990004 (company 2, T-INA) are staged;
        // the caller bound company 2, the writer is given company 1.
        QTest::newRow("PathFind products, export run") << 0 << 0 << QByteArray("T-CCO") << none;
        QTest::newRow("PathFind products, initial load") << 0 << 1 << QByteArray("T-INA") << generated;
        QTest::newRow("Roadnet products, export run") << 1 << 0 << QByteArray("T-CCO") << generated;
        QTest::newRow("Roadnet products, initial load") << 1 << 1 << QByteArray("T-INA") << generated;
    }
    void companyParameter()
    {
        QFETCH(int, writer);
        QFETCH(int, modo);
        QFETCH(QByteArray, firstCode);
        QFETCH(QStringList, shown);
        m_db->stage(1, {990001, 990004});
        // The export-run statement without its filter on active products, so
        // company 2's inactive product shows.
        QString sql = sqlRemessaProduto();
        // Without the filter on active products, company 2's inactive product T-INA appears, so
        // the first code tells which company the statement ran for. The replace needs this exact
        // text; if the statement's text differs, nothing is removed.
        sql.replace(QStringLiteral(" where pr.situacao = 0\n"), QStringLiteral("\n"));
        db::Query q;
        q.setSql(sql);
        // The caller's binding, which the writer may overwrite with its own company 1.
        q.bind(QStringLiteral("CODIGO_EMPRESA"), 2.0);
        // One folder per writer and mode, so no row's file takes a suffixed name.
        const QString dir = folder(QStringLiteral("empresa_%1_%2").arg(writer).arg(modo));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        if (writer == 0)
            geraRemessaProduto(test::contexto(dir, progress, messages), 1, ModoRemessa(modo), q);
        else
            geraRemessaProdutoRoadnet(test::contexto(dir, progress, messages), 1, ModoRemessa(modo), q);
        const QList<QByteArray> lines =
            test::crlfLines(test::readBytes(m_db->expectedPath(dir, QStringLiteral("REMESSA_PRODUTO"))));
        QVERIFY(!lines.isEmpty());
        // QVERIFY2 prints the first line when the check fails.
        QVERIFY2(lines[0].startsWith(firstCode), lines[0].constData());
        QCOMPARE(messages.shown, shown);
    }

    void writersWithoutACompanyParameter()
    {
        // The initial load's statements need no company; binding one would fail.
        m_db->stage(1, {990001});
        db::Query produtos;
        // A statement with no :CODIGO_EMPRESA placeholder. Its text values show the formatting:
        // '1.00' becomes "01.00" and '.50' becomes "000000000000.50".
        produtos.setSql(QStringLiteral("select 'P1' as codigo_produto, 1 as sequencial_linha, 'X' as descricao,"
                                       " '1.00' as quantidade_caixa, '.50' as peso_bruto, '.50' as peso_liquido,"
                                       " 'A' as situacao"));
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        const QString dir = folder(QStringLiteral("semempresa"));
        // The initial-load mode must not bind a company here, or exec would fail on the missing
        // placeholder.
        geraRemessaProduto(test::contexto(dir, progress, messages), 1, ModoRemessa::CargaInicial, produtos);
        QCOMPARE(messages.shown, QStringList{QStringLiteral("information: Arquivo gerado com sucesso!")});
        // value(0) yields an empty array when the file has no line, so the comparison fails
        // instead of reading out of range.
        QCOMPARE(test::crlfLines(test::readBytes(m_db->expectedPath(dir, QStringLiteral("REMESSA_PRODUTO")))).value(0),
                 L("P1", 15) + L("1", 10) + L("X", 60) + "  " + "01.00" + "000000000000.50" + "000000000000.50" +
                     zeros(30) + "A");
    }

    void firstFreeNameInACreatedFolder()
    {
        m_db->stage(1, {990001});
        const QString dir = folder(QStringLiteral("nova/pasta/exportacao"));
        // This folder is made beforehand so that the taken files can be written into it.
        QVERIFY(QDir().mkpath(dir));
        // With the base name and _1 taken, the writer must pick _2 and leave the existing files
        // untouched.
        for (const QString &taken : {m_db->expectedPath(dir, QStringLiteral("REMESSA_CLIENTE")),
                                     m_db->expectedPath(dir, QStringLiteral("REMESSA_CLIENTE"), QStringLiteral("_1"))}) {
            QFile f(taken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ocupado");
        }
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        db::Query q;
        q.setSql(sqlRemessaCliente());
        QCOMPARE(geraRemessaCliente(test::contexto(dir, progress, messages), 1, q),
                 m_db->expectedPath(dir, QStringLiteral("REMESSA_CLIENTE"), QStringLiteral("_2")));
        QCOMPARE(test::readBytes(m_db->expectedPath(dir, QStringLiteral("REMESSA_CLIENTE"), QStringLiteral("_1"))),
                 QByteArray("ocupado"));

        // The names on 13/12/2026, as PathFind's examples show them.
        for (const char *taken : {"REMESSA_CLIENTE-13-12-2026.txt", "REMESSA_CLIENTE-13-12-2026_1.txt"}) {
            QFile f(QDir(dir).filePath(QLatin1String(taken)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(firstFreeFilePath(dir, QStringLiteral("REMESSA_CLIENTE"), QDate(2026, 12, 13)),
                 QDir(dir).filePath(QStringLiteral("REMESSA_CLIENTE-13-12-2026_2.txt")));

        // Missing parents are created.
        const QString fresh = folder(QStringLiteral("ainda/nao/existe"));
        // q is reused; the writer binds it again for this run.
        QCOMPARE(geraRemessaCliente(test::contexto(fresh, progress, messages), 1, q),
                 m_db->expectedPath(fresh, QStringLiteral("REMESSA_CLIENTE")));
        QCOMPARE(test::crlfLines(test::readBytes(m_db->expectedPath(fresh, QStringLiteral("REMESSA_CLIENTE")))).size(), 1);
        // Neither successful client run shows any message.
        QVERIFY(messages.shown.isEmpty());
    }

    void failuresAreShownAndLeaveNoFile()
    {
        m_db->stage(1, {990001, 990002});
        const QString dir = folder(QStringLiteral("falhas"));
        // parametrosCom builds the parameters row set holding dir, which contexto takes in place
        // of a bare folder.
        const frame::RowSet parametros = test::parametrosCom(dir);
        // Each error message is the writer's own text, then a carriage return and this prefix,
        // then the database's error.
        const QString reason = QStringLiteral("\rOcorreu o seguinte erro: ");

        // The statement fails before any name is chosen: no path, no file.
        {
            test::ScriptedMessages messages;
            test::LoggingProgress progress;
            db::Query q;
            // This statement fails only under company 1, which the writer binds: 1 / (1 - 1)
            // divides by zero.
            q.setSql(QStringLiteral("select 1 / (:CODIGO_EMPRESA::int - 1) as codigo_cliente"));
            QCOMPARE(geraRemessaCliente(test::contexto(parametros, progress, messages), 1, q), QString());
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY2(messages.shown[0].startsWith(
                         QStringLiteral("error: Não foi possível gerar o arquivo de remessa para clientes! ") + reason),
                     qPrintable(messages.shown[0]));
            QVERIFY(messages.shown[0].contains(QStringLiteral("division by zero")));
            // The statement runs before any name is chosen, so the folder is not even created.
            QVERIFY(!QFileInfo::exists(dir));
        }
        // A row without the client's columns: no path and nothing under the name.
        {
            test::ScriptedMessages messages;
            test::LoggingProgress progress;
            db::Query q;
            // Runs fine but returns a single column, so the writer fails when it reads the
            // client's other columns.
            q.setSql(QStringLiteral("select :CODIGO_EMPRESA::int as codigo_cliente"));
            const QString path = geraRemessaCliente(test::contexto(parametros, progress, messages), 1, q);
            QCOMPARE(path, QString());
            QVERIFY(!QFileInfo::exists(m_db->expectedPath(dir, QStringLiteral("REMESSA_CLIENTE"))));
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY(messages.shown[0].startsWith(
                QStringLiteral("error: Não foi possível gerar o arquivo de remessa para clientes! ") + reason));
        }
        // The item statement fails after the first order's part: no order file at all.
        {
            test::ScriptedMessages messages;
            test::LoggingProgress progress;
            db::Query pedidos, itens;
            pedidos.setSql(sqlRemessaPedido());
            // The order statement succeeds and the item statement divides by zero. The folder must
            // then hold no file, hidden ones included, so no partial file remains.
            itens.setSql(QStringLiteral("select 1 / (:CODIGO_EMPRESA::int - 1) as sequencial_pedido"));
            const QString path = geraRemessaPedido(test::contexto(parametros, progress, messages), 1, pedidos, itens);
            QCOMPARE(path, QString());
            QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList());
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY(messages.shown[0].startsWith(
                QStringLiteral("error: Não foi possível gerar o arquivo de remessa para pedidos! ") + reason));
            QCOMPARE(pedidos.rowCount(), 0);
            QCOMPARE(itens.rowCount(), 0);
        }
        // The other two writers' own words.
        {
            test::ScriptedMessages messages;
            test::LoggingProgress progress;
            db::Query q;
            // This fails whatever is bound, since the vehicle writer takes no company. The same q
            // then gets a new statement for the product writer.
            q.setSql(QStringLiteral("select 1 / 0 as codigo"));
            geraRemessaVeiculo(test::contexto(parametros, progress, messages), q);
            q.setSql(QStringLiteral("select 1 / (:CODIGO_EMPRESA::int - 1) as codigo_produto"));
            geraRemessaProduto(test::contexto(parametros, progress, messages), 1, ModoRemessa::Pedidos, q);
            QCOMPARE(messages.shown.size(), 2);
            QVERIFY(messages.shown[0].startsWith(
                QStringLiteral("error: Não foi possível gerar o arquivo de remessa para veículos! ") + reason));
            QVERIFY(messages.shown[1].startsWith(
                QStringLiteral("error: Não foi possível gerar o arquivo de remessa para produtos! ") + reason));
        }
    }

    // The generated orders of company 1: every line at its record's length,
    // numbers where numbers belong, the right clients and orders.
    void demoDataRecords()
    {
        // Replaces the rows of nuvra.clausula_in with key 1 by every company 1 order below 990000,
        // the same range the check queries below select, which leaves the staged orders from
        // 990000 up outside.
        db::Query(*m_db->conn, QStringLiteral("delete from nuvra.clausula_in")).exec();
        db::Query(*m_db->conn, QStringLiteral("insert into nuvra.clausula_in (chave, numero) select 1, sequencial_pedido"
                                              " from nuvra_ven.pedido where codigo_empresa = 1"
                                              " and sequencial_pedido < 990000"))
            .exec();
        const QString dir = folder(QStringLiteral("demo"));
        const frame::RowSet parametros = test::parametrosCom(dir);
        test::ScriptedMessages messages;
        test::LoggingProgress progress;
        db::Query clientes, produtos, pedidos, itens;
        clientes.setSql(sqlRemessaCliente());
        produtos.setSql(sqlRemessaProduto());
        pedidos.setSql(sqlRemessaPedido());
        itens.setSql(sqlRemessaItensPedido());
        const QString clientFile = geraRemessaCliente(test::contexto(parametros, progress, messages), 1, clientes);
        geraRemessaProduto(test::contexto(parametros, progress, messages), 1, ModoRemessa::Pedidos, produtos);
        const QString orderFile = geraRemessaPedido(test::contexto(parametros, progress, messages), 1, pedidos, itens);
        QCOMPARE(messages.shown, QStringList{QStringLiteral("information: Arquivos gerados com sucesso!")});

        // Matches an optional minus, digits, an optional dot and digits. An empty or all-dot field
        // also matches, so numeric checks a field's shape, not that it holds a value.
        const QRegularExpression number(QStringLiteral("^-?[0-9]*\\.?[0-9]*$"));
        const QRegularExpression digitsThenBlanks(QStringLiteral("^[0-9]* *$"));
        // start is 1-based as in the layouts, hence start - 1 for mid. The width check fails a
        // field cut short by the end of the line; numeric(line, 88, 5) reads 0-based bytes 87 to
        // 91.
        const auto numeric = [&](const QByteArray &line, int start, int width) {
            const QByteArray field = line.mid(start - 1, width);
            return field.size() == width && number.match(QString::fromLatin1(field)).hasMatch();
        };

        // Clients: the consignees of the orders, less those abroad.
        QSet<QString> expectedClients;
        // The consignee is the order's delivery client if set, else its client. Clients whose
        // state, taken from the delivery place when there is one and otherwise from the client, is
        // "EX" are left out.
        db::Query c(*m_db->conn,
                    QStringLiteral("select distinct coalesce(p.codigo_cliente_remessa, p.codigo_cliente)::text"
                                   "  from nuvra_ven.pedido p"
                                   "  join nuvra_fin.cliente c on c.codigo_cliente = coalesce(p.codigo_cliente_remessa, p.codigo_cliente)"
                                   "  left join nuvra_fin.local_entrega l on l.sequencial_local_entrega = p.sequencial_local_entrega"
                                   " where p.codigo_empresa = 1 and p.sequencial_pedido < 990000"
                                   "   and upper(coalesce(case when l.sequencial_local_entrega is null then c.uf else l.uf end, '')) <> 'EX'"));
        c.exec();
        for (int r = 0; r < c.rowCount(); ++r)
            expectedClients << c.text(r, 0);
        QSet<QString> clients;
        const QList<QByteArray> clientLines = test::crlfLines(test::readBytes(clientFile));
        // Lines are counted before their codes go into a set, and the two sets must then match
        // exactly.
        QVERIFY(clientLines.size() >= expectedClients.size());
        for (const QByteArray &line : clientLines) {
            QCOMPARE(line.size(), 237);
            QVERIFY(line.startsWith("10"));
            // Offsets here are 0-based: 203 and 214 are the blanks after the two signed decimal
            // fields, 192 is the flag, 215 to 222 are the two zero fields and 177 to 186 the
            // postal code.
            QCOMPARE(line[203], ' ');
            QCOMPARE(line[214], ' ');
            QVERIFY(line.mid(192, 1) == "0" || line.mid(192, 1) == "1");
            QCOMPARE(line.mid(215, 8), QByteArray("00000000"));
            QVERIFY(digitsThenBlanks.match(QString::fromLatin1(line.mid(177, 10))).hasMatch()); // postal code
            // Bytes 2 to 177 cover the text fields, where no ',' or '&' may survive.
            QVERIFY(!line.mid(2, 176).contains(',') && !line.mid(2, 176).contains('&'));
            clients << QString::fromLatin1(line.mid(2, 15).trimmed());
        }
        QCOMPARE(clients, expectedClients);

        for (const QByteArray &line : test::crlfLines(test::readBytes(m_db->expectedPath(dir, QStringLiteral("REMESSA_PRODUTO"))))) {
            QCOMPARE(line.size(), 153);
            // 0-based 85 and 86 are the blanks; the 1-based starts 88, 93 and 108 are the box
            // quantity and the two weights, and 0-based 122 to 151 the zeros before the status.
            QCOMPARE(line.mid(85, 2), QByteArray("  "));
            QVERIFY(numeric(line, 88, 5) && numeric(line, 93, 15) && numeric(line, 108, 15));
            QCOMPARE(line.mid(122, 30), zeros(30));
            QCOMPARE(line.back(), 'A');
        }

        // Orders with items, by consignee and order number, each line as long as its items ask.
        db::Query o(*m_db->conn, QStringLiteral("select p.sequencial_pedido::text, count(*)"
                                                "  from nuvra_ven.pedido p"
                                                "  join nuvra_ven.item_pedido i on i.sequencial_pedido = p.sequencial_pedido"
                                                " where p.codigo_empresa = 1 and p.sequencial_pedido < 990000"
                                                " group by p.sequencial_pedido"
                                                " order by coalesce(p.codigo_cliente_remessa, p.codigo_cliente), p.numero_pedido"));
        o.exec();
        const QList<QByteArray> orderLines = test::crlfLines(test::readBytes(orderFile));
        QCOMPARE(orderLines.size(), o.rowCount());
        // More than 100 orders, so the checks cover a sizeable set and not a handful.
        QVERIFY(orderLines.size() > 100);
        for (int r = 0; r < o.rowCount(); ++r) {
            const QByteArray &line = orderLines[r];
            const int items = o.text(r, 1).toInt();
            QCOMPARE(line.size(), 118 + 68 * items);
            QCOMPARE(line.left(19), QByteArray(19, ' '));
            QCOMPARE(line.mid(34, 1), QByteArray("O"));
            // The order sequence starts at 0-based byte 43, zero-padded to 15.
            QCOMPARE(line.mid(43, 15), Z(o.text(r, 0).toLatin1(), 15));
            QCOMPARE(line.mid(58, 3), QByteArray("   "));
            // The 1-based starts 36, 40 and 42 are the year, month and day, 62 is the
            // representative code and 110 the total.
            QVERIFY(numeric(line, 36, 4) && numeric(line, 40, 2) && numeric(line, 42, 2) && numeric(line, 62, 8) &&
                    numeric(line, 110, 9));
            for (int k = 0; k < items; ++k) {
                // The 1-based start of item k: 119 for the first part, 187 for the second.
                const int part = 119 + 68 * k;
                QVERIFY(numeric(line, part + 15, 15));
                // Offsets 30 to 60 within the part are its 31 zeros; the weight starts at offset
                // 15 and the units at 61.
                QCOMPARE(line.mid(part + 29, 31), zeros(31));
                QVERIFY(numeric(line, part + 61, 7));
                // Whole units; an item without any quantity has none.
                const QByteArray unidades = line.mid(part + 60, 7);
                // The units field is 0-based part + 60, that is offset 61 within the part, and
                // holds whole units or seven zeros.
                QVERIFY2(unidades.endsWith(".00") || unidades == zeros(7), unidades.constData());
            }
        }
    }
};

// Runs the test object without a GUI application object.
QTEST_GUILESS_MAIN(TestRemessaPathFind)
#include "tst_remessapathfind.moc"
