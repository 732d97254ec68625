// The "Carga Inicial" lists on a small fixture of their own, and the staging
// of the ticked rows that the product and vehicle statements read.
#include "console/core/initialloads.h"
#include "console/core/orderlists.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/rowset.h"
#include "frame/core/helpers.h"
#include "scripted.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace nuvra;

namespace {

// The period covers January 2031. Order 99007 was issued inside it but billed in March, and order
// 99008 was billed inside it but issued in December 2030, so the billing-date filter and the
// issue-date filter each keep exactly one of those two clients.
const QDate from(2031, 1, 1), to(2031, 1, 31);
// The street is 60 characters, "RUA " plus 56 X. The client expectations cut it to 46 characters
// when the number is 123 and to 49 when there is no number, so the street, comma and number come
// to 50 characters either way.
const QString street60 = QStringLiteral("RUA ") + QString(56, u'X');

qint64 num(const QVariant &v)
{
    return qint64(v.toDouble());
}

// The rows of a list whose key column is at least 9900: the fixture's own.
QList<int> fixtureRows(const frame::RowSet &rows, const QString &key)
{
    // Every fixture key is 9900 or above, for example family 9901 or client 99001. That keeps rows
    // other data may have put in the test database out of the comparisons.
    QList<int> out;
    for (int r = 0; r < rows.rowCount(); ++r)
        if (num(rows.value(r, key)) >= 9900)
            out << r;
    return out;
}

} // namespace

// Each test reads through the connection named "Data_Base" on a session of its own test database,
// and the loads write into one folder per company under a temporary directory.
class TestInitialLoads : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    // Declared after m_db, but cleanupTestCase still resets it first, so the session is never left
    // pointing at a closed database.
    std::unique_ptr<db::Connection> m_conn;
    // The temporary directory, with every company folder in it, is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;

    // initTestCase stores this path as the company's export folder in nuvra_ven.parametros, so the
    // loads write where written() reads.
    QString folderOf(int company) { return QDir(m_dir.path()).filePath(QStringLiteral("empresa%1").arg(company)); }
    // The files the company's loads wrote, by name, with their bytes.
    QMap<QString, QByteArray> written(int company)
    {
        // Keyed by file name in a QMap, so firstKey is the alphabetically first file. The tests
        // first check that there is only one.
        QMap<QString, QByteArray> out;
        // A folder that was never created lists no entries, so a load that wrote nothing gives an
        // empty map.
        const QDir dir(folderOf(company));
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
            QFile f(dir.filePath(name));
            out[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        }
        return out;
    }
    // Sets SELECIONADO on every row, fixture or not. It is 1 when the row's group name is in the
    // list and 0 otherwise, so no tick is left over from an earlier read.
    frame::RowSet tickedGroups(const QStringList &groups)
    {
        frame::RowSet rows = console::readProductGroups();
        const int tick = rows.requireField(QStringLiteral("SELECIONADO"));
        for (int r = 0; r < rows.rowCount(); ++r)
            rows.setValue(r, tick, groups.contains(rows.value(r, QStringLiteral("GRUPO")).toString()) ? 1 : 0);
        return rows;
    }

    void sql(const QString &text) { db::Query(*m_conn, text).exec(); }
    // Returns the numbers staged under one key in nuvra.clausula_in, in ascending order. The tests
    // expect families under 3, groups under 4 and vehicles under 2.
    QList<qint64> staged(int key)
    {
        db::Query q(*m_conn, QStringLiteral("select numero from nuvra.clausula_in where chave = %1 order by 1").arg(key));
        q.exec();
        const frame::RowSet rows = frame::RowSet::fromQuery(q);
        QList<qint64> out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << num(rows.value(r, 0));
        return out;
    }

private Q_SLOTS:
    // The fixture sets up several cases. Family E has only group 9902. Group 9906 is inactive.
    // Product 99015 has status 1. Vehicle 9902 has no model, owner or name, and vehicle 9903 is
    // inactive. Groups 9904 and 9902 are inserted in reverse order so the sort is really tested.
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("initialloads"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        m_db->exec(QStringLiteral(
            "insert into nuvra_mat.familia (codigo_familia, nome) values (9901, 'FAM A'), (9903, 'FAM C'), (9905, 'FAM E');"
            "insert into nuvra_mat.grupo (codigo_familia, codigo_grupo, nome, ativo) values"
            " (9901, 9904, 'A4', 1), (9901, 9902, 'A2', 1), (9901, 9906, 'A6 INATIVO', 0),"
            " (9903, 9902, 'C2', 1), (9903, 9904, 'C4', 1), (9905, 9902, 'E2', 1);"
            "insert into nuvra_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo) values"
            " (99012, 'm', 9901, 9902), (99014, 'm', 9901, 9904), (99032, 'm', 9903, 9902), (99034, 'm', 9903, 9904),"
            " (99052, 'm', 9905, 9902);"
            "insert into nuvra_ven.produto (sequencial_produto, codigo_produto, codigo_material, sequencial_linha,"
            " descricao, quantidade_caixa, peso_bruto, peso_liquido, situacao) values"
            " (99012, 'P12', 99012, 7, 'PRODUTO A2 COM UMA DESCRICAO MUITO LONGA', 12, 1234.5, 0, 0),"
            " (99014, 'P14', 99014, 7, 'PRODUTO A4', 1, 1, 1, 0),"
            " (99015, 'P15', 99014, 7, 'PRODUTO A4 INATIVO', 1, 1, 1, 1),"
            " (99032, 'P32', 99032, 7, 'PRODUTO C2', 1, 1, 1, 0),"
            " (99034, 'P34', 99034, 7, 'PRODUTO C4', 1, 1, 1, 0),"
            " (99052, 'P52', 99052, 7, 'PRODUTO E2', 1, 1, 1, 0);"
            "insert into nuvra_fro.modelo (codigo_modelo, descricao) values (9901, 'MODELO X');"
            "insert into nuvra_fro.proprietario (codigo_proprietario, descricao) values (9901, 'DONO');"
            "insert into nuvra_fro.denominacao (codigo_denominacao, descricao) values (9901, 'TRUCK');"
            "insert into nuvra_fro.equipamento (codigo_equipamento, numero_placa, uf_placa, codigo_modelo,"
            " codigo_proprietario, codigo_denominacao, ativo_inativo, id_integracao_ravex) values"
            " (9901, 'ABC 1234', 'SP', 9901, 9901, 9901, 'A', 'rx-1'), (9902, 'DEF5678', 'MG', null, null, null, 'A', null),"
            " (9903, 'GHI9012', 'PR', 9901, 9901, 9901, 'I', null);"
            "insert into nuvra_fin.tipo_cadastro (id_tipo_cadastro, codigo, descricao) values (9901, 'VAREJO', 'Varejo');"));
        // Clients: two delivery places; abroad; a long street alone; a
        // consignee; one only in a cancelled order; one dated per filter.
        m_db->exec(QStringLiteral(
                       "insert into nuvra_fin.cliente (codigo_cliente, razao_social, cgc, endereco, numero, bairro, cidade,"
                       " uf, cep, latitude, longitude, situacao, id_tipo_cadastro) values"
                       " (99001, 'AÇÃO E PÕE COMERCIO DE ALIMENTOS LTDA', '12.345.678/0001-90', 'RUA DO CLIENTE', '1',"
                       "  'CENTRO', 'CIDADE DO CLIENTE', 'SP', '01.234-567', '-23.5012345', '-46.6012345', 'A', 9901),"
                       " (99002, 'B EXTERIOR', null, 'CALLE', '5', 'B', 'BUENOS AIRES', 'ex', null, null, null, 'A', null),"
                       " (99003, 'C RUA LONGA', null, '%1', null, 'B', 'C', 'MG', '30000000', null, null, 'I', null),"
                       " (99004, 'D CONSIGNATARIO', null, 'RUA D', '4', 'B', 'C', 'PR', null, null, null, 'A', null),"
                       " (99005, 'E COMPRADOR', null, 'RUA E', '5', 'B', 'C', 'PR', null, null, null, 'A', null),"
                       " (99006, 'F CANCELADO', null, 'RUA F', '6', 'B', 'C', 'PR', null, null, null, 'A', null),"
                       " (99007, 'G EMITIDO NO PERIODO', null, 'RUA G', '7', 'B', 'C', 'PR', null, null, null, 'A', null),"
                       " (99008, 'H FATURADO NO PERIODO', null, 'RUA H', '8', 'B', 'C', 'PR', null, null, null, 'A', null);"
                       "insert into nuvra_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero,"
                       " bairro, cidade, uf, cep, latitude, longitude) values"
                       " (99011, 99001, '  %1  ', ' 123 ', 'BAIRRO L1', 'CIDADE L1', 'RJ', '20000-000', '-1', '-2'),"
                       " (99012, 99001, '%1', null, 'BAIRRO L2', 'CIDADE L2', 'ES', '29000000', null, null);"
                       "insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente,"
                       " codigo_cliente_remessa, situacao, data_emissao, data_faturamento) values"
                       " (99001, 1, 99001, 99001, null, 'A', '2031-01-10', '2031-01-10'),"
                       " (99002, 1, 99002, 99001, null, 'A', '2031-01-11', '2031-01-11'),"
                       " (99003, 1, 99003, 99002, null, 'A', '2031-01-10', '2031-01-10'),"
                       " (99004, 1, 99004, 99003, null, 'A', '2031-01-10', '2031-01-10'),"
                       " (99005, 1, 99005, 99005, 99004, 'A', '2031-01-10', '2031-01-10'),"
                       " (99006, 1, 99006, 99006, null, 'C', '2031-01-10', '2031-01-10'),"
                       " (99007, 1, 99007, 99007, null, 'A', '2031-01-10', '2031-03-10'),"
                       " (99008, 1, 99008, 99008, null, 'A', '2030-12-10', '2031-01-10'),"
                       " (99009, 2, 99009, 99006, null, 'A', '2031-01-10', '2031-01-10');")
                       .arg(street60));
        // Company 1 writes in the fixed-width layout and company 5 in the semicolon layout. Each
        // gets a folder of its own, so the files of one never show up in the other's checks.
        for (int company : {1, 5})
            sql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = '%1'"
                               " where codigo_empresa = %2")
                    .arg(folderOf(company))
                    .arg(company));
    }
    // Runs after each test, and after each data row. Emptying the folders makes written() see only
    // the files the current run produced.
    void cleanup()
    {
        for (int company : {1, 5})
            QDir(folderOf(company)).removeRecursively();
    }
    // The connection goes first because it holds a session that m_db opened.
    void cleanupTestCase()
    {
        m_conn.reset();
        m_db.reset();
    }

    // Sorted by family, then group, even though 9904 was inserted before 9902. The inactive group
    // 9906 is left out, and every row starts unticked.
    void productGroupsByFamilyThenGroup()
    {
        const frame::RowSet rows = console::readProductGroups();
        QStringList got;
        for (int r : fixtureRows(rows, QStringLiteral("CODIGO_FAMILIA")))
            got << QStringLiteral("%1/%2 %3 %4 %5")
                       .arg(num(rows.value(r, QStringLiteral("CODIGO_FAMILIA"))))
                       .arg(num(rows.value(r, QStringLiteral("CODIGO_GRUPO"))))
                       .arg(rows.value(r, QStringLiteral("FAMILIA")).toString(),
                            rows.value(r, QStringLiteral("GRUPO")).toString())
                       .arg(num(rows.value(r, QStringLiteral("SELECIONADO"))));
        QCOMPARE(got, (QStringList{u"9901/9902 FAM A A2 0"_qs, u"9901/9904 FAM A A4 0"_qs, u"9903/9902 FAM C C2 0"_qs,
                                   u"9903/9904 FAM C C4 0"_qs, u"9905/9902 FAM E E2 0"_qs}));
    }

    // Families and groups are two sets: ticking A2 and C4 also sends A4 and
    // C2, but nothing of family E nor an inactive product.
    void productsOfTickedFamiliesAndGroups()
    {
        // Only fixture rows are set here, so other rows keep whatever tick the fresh read gave
        // them.
        frame::RowSet rows = console::readProductGroups();
        const int tick = rows.requireField(QStringLiteral("SELECIONADO"));
        for (int r : fixtureRows(rows, QStringLiteral("CODIGO_FAMILIA"))) {
            const QString grupo = rows.value(r, QStringLiteral("GRUPO")).toString();
            rows.setValue(r, tick, grupo == u"A2"_qs || grupo == u"C4"_qs ? 1 : 0);
        }
        // Ticking A2 (9901/9902) and C4 (9903/9904) counts 2 rows. It stages families {9901, 9903}
        // and groups {9902, 9904} apart from each other, which is why every pairing of them is
        // sent.
        QCOMPARE(console::preparaProdutosSelecionados(rows), 2);
        QCOMPARE(staged(3), (QList<qint64>{9901, 9903}));
        QCOMPARE(staged(4), (QList<qint64>{9902, 9904}));

        // The product statement reads the staged keys. P12, P14, P32 and P34 match both sets. P52
        // is in family 9905, which was not staged, and P15 is inactive.
        db::Query q(*m_conn, console::initialLoadProductsSql());
        q.exec();
        const frame::RowSet products = frame::RowSet::fromQuery(q);
        QStringList got;
        for (int r = 0; r < products.rowCount(); ++r) {
            QStringList fields;
            for (int f = 0; f < products.fieldCount(); ++f)
                fields << products.value(r, f).toString();
            got << fields.join(u'|');
        }
        // The description is cut to 30 characters, quantities and weights get two decimals, and
        // status 0 is written as A.
        QCOMPARE(got, (QStringList{u"P12|7|PRODUTO A2 COM UMA DESCRICAO M|12.00|1234.50|0.00|A"_qs,
                                   u"P14|7|PRODUTO A4|1.00|1.00|1.00|A"_qs, u"P32|7|PRODUTO C2|1.00|1.00|1.00|A"_qs,
                                   u"P34|7|PRODUTO C4|1.00|1.00|1.00|A"_qs}));
        QCOMPARE(products.fieldNames().join(u','),
                 u"CODIGO_PRODUTO,SEQUENCIAL_LINHA,DESCRICAO,QUANTIDADE_CAIXA,PESO_BRUTO,PESO_LIQUIDO,SITUACAO"_qs);

        // Nothing ticked: the earlier staging is gone too.
        rows = console::readProductGroups();
        // Even a fresh read with nothing ticked clears the earlier staging, and so does an empty
        // RowSet. Each returns 0.
        QCOMPARE(console::preparaProdutosSelecionados(rows), 0);
        QCOMPARE(console::preparaProdutosSelecionados(frame::RowSet()), 0);
        QVERIFY(staged(3).isEmpty() && staged(4).isEmpty());
    }

    void vehiclesActiveWithWhatIsPresent()
    {
        // Only active vehicles are listed. Vehicle 9902 still appears, with empty model, owner and
        // name, so the joins to those tables are optional.
        frame::RowSet rows = console::readVehicles();
        QStringList got;
        for (int r : fixtureRows(rows, QStringLiteral("CODIGO"))) {
            QStringList fields;
            for (const char *f : {"CODIGO", "NUMERO_PLACA", "UF_PLACA", "MODELO", "PROPRIETARIO", "DENOMINACAO",
                                  "ID_INTEGRACAO_RAVEX", "SELECIONADO"})
                fields << rows.value(r, QLatin1String(f)).toString();
            got << fields.join(u'|');
        }
        // Sorted because the order of the vehicle list is not part of what is checked.
        got.sort();
        QCOMPARE(got, (QStringList{u"9901|ABC 1234|SP|MODELO X|DONO|TRUCK|rx-1|0"_qs, u"9902|DEF5678|MG|||||0"_qs}));

        const int tick = rows.requireField(QStringLiteral("SELECIONADO"));
        for (int r : fixtureRows(rows, QStringLiteral("CODIGO")))
            rows.setValue(r, tick, 1);
        // Ticking both fixture vehicles stages 9901 and 9902 under key 2. A fresh, unticked read
        // then clears them and returns 0.
        QCOMPARE(console::preparaVeiculosSelecionados(rows), 2);
        QCOMPARE(staged(2), (QList<qint64>{9901, 9902}));
        QCOMPARE(console::preparaVeiculosSelecionados(console::readVehicles()), 0);
        QVERIFY(staged(2).isEmpty());
    }

    // One row per client and delivery place, by name, nobody abroad.
    void clientsOfThePeriod_data()
    {
        // filter is the value stored in roteirizar_pedidos_filtro; expected lists the fixture
        // lines in the order the statement returns them.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        const QString s46 = street60.left(46), s49 = street60.left(49);
        const QStringList common = {
            u"99001|ACAO E POE COMERCIO DE ALIMENT|"_qs + s46 + u",123|CIDADE L1|BAIRRO L1|RJ|20000000|VAREJ|0|-23.501234|-46.601234|0000|0000|12345678000190"_qs,
            u"99001|ACAO E POE COMERCIO DE ALIMENT|"_qs + s49 + u",|CIDADE L2|BAIRRO L2|ES|29000000|VAREJ|0|-23.501234|-46.601234|0000|0000|12345678000190"_qs,
            u"99003|C RUA LONGA|"_qs + s49 + u",|C|B|MG|30000000||1|||0000|0000|"_qs,
            u"99004|D CONSIGNATARIO|RUA D,4|C|B|PR|||0|||0000|0000|"_qs};
        // F filters on the billing date, so H, billed 2031-01-10, joins the four common lines. The
        // abroad client 99002 and client 99006, whose company-1 order is cancelled, are left out.
        QTest::newRow("billing date") << "F"
                                      << common + QStringList{u"99008|H FATURADO NO PERIODO|RUA H,8|C|B|PR|||0|||0000|0000|"_qs};
        // E filters on the issue date, so G, issued 2031-01-10, comes in instead of H.
        QTest::newRow("issue date") << "E"
                                    << QStringList{common.mid(0, 4) + QStringList{u"99007|G EMITIDO NO PERIODO|RUA G,7|C|B|PR|||0|||0000|0000|"_qs}};
    }
    void clientsOfThePeriod()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        // Only company 1's parameter is changed, because every fixture order except 99009 belongs
        // to company 1.
        sql(QStringLiteral("update nuvra_ven.parametros set roteirizar_pedidos_filtro = '%1' where codigo_empresa = 1")
                .arg(filter));
        const frame::RowSet rows = console::readInitialLoadClients(1, from, to);
        QStringList got;
        for (int r : fixtureRows(rows, QStringLiteral("CODIGO_CLIENTE"))) {
            QStringList fields;
            // The code goes through num because it may come back as a decimal, while the other
            // columns are compared as text.
            fields << QString::number(num(rows.value(r, 0)));
            for (int f = 1; f < rows.fieldCount(); ++f)
                fields << rows.value(r, f).toString();
            got << fields.join(u'|');
        }
        QCOMPARE(got, expected);
        QCOMPARE(rows.fieldNames().join(u','),
                 u"CODIGO_CLIENTE,RAZAO_SOCIAL,ENDERECO,MUNICIPIO,BAIRRO,ESTADO,CEP,CANAL,SITUACAO,LATITUDE,LONGITUDE,"
                 "HORA_INICIAL,HORA_FINAL,CNPJ"_qs);
    }

    // The loads per layout: 1 is PathFind, 5 Roadnet; products and clients
    // of Roadnet are semicolon lines, vehicles always PathFind's fixed width.
    void productLoadPerLayout_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QByteArray>("bytes");
        // Code 15, line 10, description 60, 2 blanks, numbers zero-filled
        // to 5, 15, 15 (and two unused of 15), the status.
        const auto fixed = [](const char *code, const char *description, const char *box, const char *gross,
                              const char *net) -> QByteArray {
            return QByteArray(code).leftJustified(15) + QByteArray("7").leftJustified(10) +
                   QByteArray(description).leftJustified(60) + "  " + QByteArray(box).rightJustified(5, '0') +
                   QByteArray(gross).rightJustified(15, '0') + QByteArray(net).rightJustified(15, '0') +
                   QByteArray(30, '0') + "A\r\n";
        };
        QTest::newRow("PathFind") << 1
                                  << fixed("P12", "PRODUTO A2 COM UMA DESCRICAO M", "12.00", "1234.50", "0.00") +
                                         fixed("P14", "PRODUTO A4", "1.00", "1.00", "1.00") +
                                         fixed("P32", "PRODUTO C2", "1.00", "1.00", "1.00") +
                                         fixed("P34", "PRODUTO C4", "1.00", "1.00", "1.00");
        // The semicolon layout writes only the code and description, each followed by a semicolon.
        QTest::newRow("Roadnet") << 5
                                 << QByteArray("P12;PRODUTO A2 COM UMA DESCRICAO M;\r\nP14;PRODUTO A4;\r\n"
                                               "P32;PRODUTO C2;\r\nP34;PRODUTO C4;\r\n");
    }
    void productLoadPerLayout()
    {
        QFETCH(int, company);
        QFETCH(QByteArray, bytes);
        const frame::RowSet parametros = console::readParameters(company);
        test::ScriptedMessages messages;
        // One confirmation answered Yes is enough for the whole products load.
        messages.confirmAnswers = {true};
        test::RecordingProgress progress;
        QVERIFY(console::cargaProdutos({parametros, company, frame::DataServidor(), u"Console"_qs},
                                       tickedGroups({u"A2"_qs, u"C4"_qs}), messages, progress));
        const auto files = written(company);
        // Exactly one file is written, named with the product prefix. The part after the hyphen is
        // not checked.
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.firstKey().startsWith(u"REMESSA_PRODUTO-"_qs), qPrintable(files.firstKey()));
        QCOMPARE(files.first(), bytes);
        // Once the file is written, the user sees the question and then the success notice, and
        // nothing else.
        QCOMPARE(messages.shown, (QStringList{u"confirm: Deseja gerar a carga inicial dos produtos selecionados?"_qs,
                                              u"information: Arquivo gerado com sucesso!"_qs}));
    }

    // Nothing ticked: refused, nothing written; No to the question: nothing asked of the lists.
    void nothingTickedIsRefused_data()
    {
        QTest::addColumn<bool>("vehicles");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("products") << false << u"OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. Por favor verifique."_qs;
        QTest::newRow("vehicles") << true << u"OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique."_qs;
    }
    void nothingTickedIsRefused()
    {
        QFETCH(bool, vehicles);
        QFETCH(QString, refusal);
        const frame::RowSet parametros = console::readParameters(1);
        const console::InitialLoad load{parametros, 1, frame::DataServidor(), u"Console"_qs};
        test::ScriptedMessages messages;
        // The first call is answered Yes and gets the refusal, so messages 0 and 1 are the
        // question and the error. The second call is answered No and shows nothing more, which
        // makes 3 messages in all.
        messages.confirmAnswers = {true, false};
        test::RecordingProgress progress;
        // A fresh read is used, so nothing in the rows is ticked.
        const frame::RowSet rows = vehicles ? console::readVehicles() : console::readProductGroups();
        const auto loadIt = [&] {
            return vehicles ? console::cargaVeiculos(load, rows, messages, progress)
                            : console::cargaProdutos(load, rows, messages, progress);
        };
        QVERIFY(!loadIt());
        QVERIFY(!loadIt());
        QCOMPARE(messages.shown.size(), 3);
        QCOMPARE(messages.shown[1], u"error: "_qs + refusal);
        QVERIFY(written(1).isEmpty());
    }

    void vehicleLoadWritesTheTickedVehicles()
    {
        const frame::RowSet parametros = console::readParameters(1);
        frame::RowSet rows = console::readVehicles();
        const int tick = rows.requireField(QStringLiteral("SELECIONADO"));
        for (int r : fixtureRows(rows, QStringLiteral("CODIGO")))
            rows.setValue(r, tick, 1);
        test::ScriptedMessages messages;
        messages.confirmAnswers = {true};
        test::RecordingProgress progress;
        QVERIFY(console::cargaVeiculos({parametros, 1, frame::DataServidor(), u"Console"_qs}, rows, messages, progress));
        const auto files = written(1);
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.firstKey().startsWith(u"REMESSA_VEICULO-"_qs), qPrintable(files.firstKey()));
        // Two vehicles with a newline after each split into 3 pieces, and the last one is empty.
        const QList<QByteArray> lines = files.first().split('\n');
        QCOMPARE(lines.size(), 3);
        // The plate is written without its space, so "ABC 1234" becomes "ABC1234", padded to 20
        // characters.
        QVERIFY2(lines[0].startsWith("ABC1234             ") && lines[1].startsWith("DEF5678             "),
                 files.first().constData());
    }

    void clientLoadPerLayout_data()
    {
        QTest::addColumn<int>("company");
        QTest::newRow("PathFind") << 1;
        QTest::newRow("Roadnet") << 5;
    }
    void clientLoadPerLayout()
    {
        QFETCH(int, company);
        // The fixture orders are moved to the company under test so that its billing-date filter
        // finds them. The Roadnet row leaves them at company 5, which is why commandLine moves
        // them back.
        sql(QStringLiteral("update nuvra_ven.parametros set roteirizar_pedidos_filtro = 'F' where codigo_empresa = %1")
                .arg(company));
        sql(QStringLiteral("update nuvra_ven.pedido set codigo_empresa = %1 where sequencial_pedido between 99001 and 99008")
                .arg(company));
        const frame::RowSet parametros = console::readParameters(company);
        test::ScriptedMessages messages;
        test::RecordingProgress progress;
        console::cargaClientes({parametros, company, frame::DataServidor(), u"Console"_qs}, from, to, messages, progress);
        const auto files = written(company);
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.firstKey().startsWith(u"REMESSA_CLIENTE-"_qs), qPrintable(files.firstKey()));
        // The five lines match the billing-date case: two delivery places of 99001, then 99003,
        // 99004 and 99008.
        QCOMPARE(files.first().count("\r\n"), 5);
        // Shows that the transliterated, cut name is written and that the abroad client 99002
        // never is.
        QVERIFY2(files.first().contains("ACAO E POE COMERCIO DE ALIMENT") && !files.first().contains("B EXTERIOR"),
                 files.first().constData());
    }

    // The command line ticks what it is given, writes through the same
    // loads and prints the files' names; keys not in the list are refused.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("file"); // how the file's name starts
        QTest::addColumn<int>("lines");
        // Groups are family:group pairs. 9901:9902 and 9903:9904 stage the same sets as ticking A2
        // and C4 did, so 4 products.
        QTest::newRow("products") << QStringList{u"products"_qs, u"--groups"_qs, u"9901:9902,9903:9904"_qs} << 0
                                  << u"REMESSA_PRODUTO-"_qs << 4;
        QTest::newRow("vehicles") << QStringList{u"vehicles"_qs, u"--vehicles"_qs, u"9902"_qs} << 0
                                  << u"REMESSA_VEICULO-"_qs << 1;
        QTest::newRow("clients") << QStringList{u"clients"_qs, u"--from"_qs, u"01/01/2031"_qs, u"--to"_qs,
                                                u"31/01/2031"_qs}
                                 << 0 << u"REMESSA_CLIENTE-"_qs << 5;
        // Group 9906 is inactive and not in the list, so the pair is refused with exit code 2 and
        // nothing is written.
        QTest::newRow("unknown group") << QStringList{u"products"_qs, u"--groups"_qs, u"9901:9906"_qs} << 2 << QString()
                                       << 0;
        // Without --all or a list of vehicles, the command exits with 2 before writing anything.
        QTest::newRow("neither --all nor a list") << QStringList{u"vehicles"_qs} << 2 << QString() << 0;
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, file);
        QFETCH(int, lines);
        sql(u"update nuvra_ven.parametros set roteirizar_pedidos_filtro = 'F' where codigo_empresa = 1"_qs);
        sql(u"update nuvra_ven.pedido set codigo_empresa = 1 where sequencial_pedido between 99001 and 99008"_qs);
        // Runs the built binary against the same database as user logistica. --yes stands in for
        // the confirmation the GUI loads ask for.
        QProcess cli;
        cli.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"),
                  QStringList{u"load"_qs} + args +
                      QStringList{u"--company"_qs, u"1"_qs, u"--yes"_qs, u"--db"_qs, m_db->conninfo() + u" user=logistica"_qs});
        // Waits up to 60 seconds. Standard error is shown only when the exit code does not match.
        QVERIFY(cli.waitForFinished(60000));
        const QString printed = QString::fromUtf8(cli.readAllStandardOutput());
        QVERIFY2(cli.exitCode() == exitCode, qPrintable(printed + QString::fromUtf8(cli.readAllStandardError())));
        const auto files = written(1);
        // A refused run writes no file, and there is nothing more to check.
        if (file.isEmpty()) {
            QVERIFY(files.isEmpty());
            return;
        }
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.firstKey().startsWith(file), qPrintable(files.firstKey()));
        QCOMPARE(files.first().count("\r\n"), lines);
        // The writer's own message may come first; the name is the last line.
        QCOMPARE(printed.trimmed().split(u'\n').last(), QDir(folderOf(1)).filePath(files.firstKey()));
    }
};

// A test main without a GUI application. Because Q_OBJECT is declared in this .cpp, its moc output
// has to be included at the end.
QTEST_GUILESS_MAIN(TestInitialLoads)
#include "tst_initialloads.moc"
