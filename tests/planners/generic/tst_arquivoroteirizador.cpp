// The generic planner's two text files, written from records built out of
// the real pending list of the generic-layout company (2) and read back as
// bytes. The expected lines are made by the server (lpad/rpad, to_char,
// convert_to WIN1252), a path that shares nothing with the writer.

#include "console/core/orderlists.h"
#include "db/connection.h"
#include "db/query.h"
#include "planners/generic/arquivoroteirizador.h"
#include "formats/text/filenames.h"
#include "frame/core/errors.h"
#include "frame/core/rowset.h"
#include "frame/core/helpers.h"
#include "frame/core/workstation.h"
#include "scripted.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace nuvra;
using namespace nuvra::formats;
using namespace nuvra::planners;

namespace {

const QString folderError = QStringLiteral(
    "error: OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos Parâmetros Venda "
    "aba \"Roteirização\". Por favor verifique.");

// A client name past 60 characters with an em dash (0x97 in the page) and
// an omega (not in it).
const QString longName =
    QStringLiteral("Hortifrúti Galpão Gaúcho — Ωmega Comércio Varejista de Produtos Alimentícios Ltda");

// Reads the file as raw bytes with no text decoding, so the CRs, the code page and a possible BOM
// stay visible; if the file cannot be opened, a marker comes back that matches no expected
// content, so the later comparison fails instead of throwing.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

// Splits on LF only, so every line keeps its trailing CR, e.g. "a\r\nb\r\n" gives "a\r" and "b\r";
// the empty piece after the final LF is dropped, so an empty file gives an empty list rather than
// one empty line.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// The fixture holds one database session, one temporary export directory, company 2's pending list
// and the recording message and progress doubles for all tests; init() clears the per-test parts
// before each one.
class TestArquivoRoteirizador : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    // Declared after m_db and reset before it in cleanupTestCase, so the connection never outlives
    // the database that opened its session.
    std::unique_ptr<db::Connection> m_conn;
    // exportFolder() is a subfolder of this directory, emptied and recreated by init(), so
    // orderFile can demand that its file is the folder's only entry.
    QTemporaryDir m_dir;
    frame::RowSet m_pending; // of company 2, the generic layout's
    test::ScriptedMessages m_messages;
    test::RecordingProgress m_progress;

    void sql(const QString &text) { db::Query(*m_conn, text).exec(); }

    QString exportFolder() const { return m_dir.filePath(QStringLiteral("generico")); }

    // The context takes the server time at the moment it is built; in orderFile that moment falls
    // between the before and after readings, so the file name's stamp must equal one of them.
    WriterContext context(const QVariant &folder)
    {
        return writerContext(parametros(folder), frame::DataServidor(), m_progress, m_messages);
    }

    // Reads company 2's real parameter row and overwrites only the export path column of row 0, so
    // every other setting stays as stored; folder may be a null QVariant, an empty string or
    // blanks.
    frame::RowSet parametros(const QVariant &folder)
    {
        db::Query q(*m_conn, QStringLiteral("select p.* from nuvra_ven.parametros p where p.codigo_empresa = 2"));
        q.exec();
        frame::RowSet row = frame::RowSet::fromQuery(q);
        row.setValue(0, row.requireField(QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")), folder);
        return row;
    }

    // The console's pending list of every order the company has.
    frame::RowSet pendingOf(int company)
    {
        // Uses the console's own pending-list SQL with a date window wide enough that every
        // pending order of the company falls inside it.
        db::Query q(*m_conn, console::orderListSql(console::OrderList::Pendentes));
        q.bind(QStringLiteral("CODIGO_EMPRESA"), double(company))
            .bind(QStringLiteral("DATA_INICIAL"), QDate(2000, 1, 1))
            .bind(QStringLiteral("DATA_FINAL"), QDate(2100, 1, 1))
            .exec();
        return frame::RowSet::fromQuery(q);
    }

    // Every row ticked, in list order.
    static void buildLists(const frame::RowSet &rows, ListaPedidosRoteirizador &pedidos,
                           ListaClientesRoteirizador &clientes)
    {
        // Row indexes are kept in list order, so orderFile can match file line i to list row i.
        for (int row = 0; row < rows.rowCount(); ++row)
            adicionaPedidoCliente(pedidos, clientes, rows, row);
    }
    void buildLists(ListaPedidosRoteirizador &pedidos, ListaClientesRoteirizador &clientes)
    {
        buildLists(m_pending, pedidos, clientes);
    }

    // The pending list again, each row turned into its expected line by the server.
    QList<QByteArray> expectedLines(const QString &lineSql, int company = 2)
    {
        // Wraps the list SQL as a subquery, applies lineSql to each row and orders by order
        // sequence; the omega is turned into '?' before convert_to, because the conversion to
        // WIN1252 would raise an error on a character outside that page.
        db::Query q(*m_conn, QStringLiteral("select convert_to(translate(%1, 'Ω', '?'), 'WIN1252') from (\n%2\n) l order by l.sequencial_pedido")
                                 .arg(lineSql, console::orderListSql(console::OrderList::Pendentes)));
        q.bind(QStringLiteral("CODIGO_EMPRESA"), double(company))
            .bind(QStringLiteral("DATA_INICIAL"), QDate(2000, 1, 1))
            .bind(QStringLiteral("DATA_FINAL"), QDate(2100, 1, 1))
            .exec();
        QList<QByteArray> lines;
        // Rows whose expression is null are skipped; clientFile's case expression uses this to
        // keep a single line per client.
        for (; !q.eof(); q.next())
            if (!q.isNull(q.row(), 0))
                lines << q.value(q.row(), 0).toByteArray();
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(exportFolder()));
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("arqroteirizador"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        // The database is changed below through m_db, and m_pending is read only afterwards, so it
        // already holds copy 900001 and the scaled totals of order 159.
        m_conn->attach(m_db->openSession());
        // Client 13 gets a long name; order 297 delivers to its delivery place,
        // the copy 900001 (same client, later in the list) to the client's own
        // address, so the client line must carry 297's.
        m_db->exec(QStringLiteral(
                       "update nuvra_fin.cliente set razao_social = '%1' where codigo_cliente = 13;\n"
                       "create temp table p as select * from nuvra_ven.pedido where sequencial_pedido = 297;\n"
                       "update p set sequencial_pedido = 900001, numero_pedido = 900001, sequencial_local_entrega = null;\n"
                       "insert into nuvra_ven.pedido select * from p;\n"
                       "create temp table i as select * from nuvra_ven.item_pedido where sequencial_pedido = 297;\n"
                       "update i set sequencial_item_pedido = sequencial_item_pedido + 9000000, sequencial_pedido = 900001;\n"
                       "insert into nuvra_ven.item_pedido select * from i;\n"
                       // totals of four integer digits and more
                       "update nuvra_ven.item_pedido set quantidade = quantidade * 1000 where sequencial_pedido = 159;")
                       .arg(longName));

        m_pending = pendingOf(2);
        // Needs at least three rows; if there are fewer, the failure message prints the count.
        QVERIFY2(m_pending.rowCount() >= 3, qPrintable(QString::number(m_pending.rowCount())));
    }

    void cleanupTestCase()
    {
        m_conn.reset();
        m_db.reset();
    }

    void init()
    {
        // The global workstation is reset so that no state from an earlier test reaches the
        // writer.
        frame::workstation() = frame::Workstation();
        m_messages.shown.clear();
        m_progress = test::RecordingProgress();
        // Removing and recreating the folder leaves only the current test's files in it.
        QDir(exportFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(exportFolder()));
    }

    void orderFile_data()
    {
        QTest::addColumn<int>("company");
        QTest::newRow("generic layout's company") << 2;
        // Company 1's list is read fresh on each run, while company 2 reuses the fixture's list.
        QTest::newRow("a long list") << 1;
    }
    void orderFile()
    {
        QFETCH(int, company);
        const frame::RowSet rows = company == 2 ? m_pending : pendingOf(company);
        ListaPedidosRoteirizador pedidos;
        ListaClientesRoteirizador clientes;
        buildLists(rows, pedidos, clientes);
        QVERIFY(!pedidos.isEmpty());

        const QDateTime before = frame::DataServidor();
        const QString name = geraArquivoRoteirizador(context(exportFolder()), pedidos);
        const QDateTime after = frame::DataServidor();

        // Capture 1 is the stamp, eight digits with an optional underscore and six digits.
        const QRegularExpression pattern(QStringLiteral("^PED(\\d{8}(_\\d{6})?)\\.txt$"));
        const auto match = pattern.match(name);
        QVERIFY2(match.hasMatch(), qPrintable(name));
        QVERIFY(match.captured(1) == carimboArquivo(before) || match.captured(1) == carimboArquivo(after));
        QCOMPARE(QDir(exportFolder()).entryList(QDir::Files), QStringList{name});
        QVERIFY(m_messages.shown.isEmpty());

        const QByteArray bytes = readBytes(joinPath(exportFolder(), name));
        // The file must not start with a UTF-8 BOM.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        const QList<QByteArray> lines = linesOf(bytes);
        QCOMPARE(lines.size(), pedidos.count());
        for (int i = 0; i < lines.size(); ++i) {
            const QByteArray &line = lines[i];
            // 63 = 15 client + 15 order + 1 flag + 16 weight + 16 quantity.
            QCOMPARE(line.size(), 63 + 1); // and its CR
            QVERIFY(line.endsWith('\r'));
            QCOMPARE(line.count('\r'), 1);
            // Fields at their start positions, read back against the list row.
            const frame::RowSet &r = rows;
            // The client code is right-aligned in 15 columns, so column 0 is blank whenever the
            // code has fewer than 15 digits.
            QCOMPARE(line.mid(0, 15).trimmed().toDouble(), r.value(i, QStringLiteral("CODIGO_CLIENTE")).toDouble());
            QVERIFY(line.at(0) == ' ');
            QCOMPARE(line.mid(15, 15).trimmed().toDouble(), r.value(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble());
            QCOMPARE(line.at(30), ' '); // the list shows open orders only
            // Each number has nine integer digits, a comma at index 9 and six decimals, e.g. 12.5
            // gives "000000012,500000".
            const QByteArray weight = line.mid(31, 16);
            const QByteArray quantity = line.mid(47, 16);
            QCOMPARE(weight.at(9), ',');
            QCOMPARE(quantity.at(9), ',');
            // The list value is rounded to six decimals because the field keeps only six.
            QCOMPARE(QByteArray(weight).replace(',', '.').toDouble(),
                     std::round(r.value(i, QStringLiteral("TOTAL_PESO")).toDouble() * 1e6) / 1e6);
            QCOMPARE(QByteArray(quantity).replace(',', '.').toDouble(),
                     std::round(r.value(i, QStringLiteral("TOTAL_QTDE")).toDouble() * 1e6) / 1e6);
        }
        // The whole file against the server's own formatting.
        const QList<QByteArray> expected = expectedLines(QStringLiteral(
            "lpad(l.codigo_cliente::text, 15) || lpad(l.sequencial_pedido::text, 15)"
            " || rpad(coalesce(l.pedido_inativo, ''), 1)"
            " || replace(to_char(l.total_peso, 'FM000000000.000000'), '.', ',')"
            " || replace(to_char(l.total_qtde, 'FM000000000.000000'), '.', ',')"),
            company);
        // A byte-for-byte match: lines joined with CRLF plus a final CRLF, in the server's order
        // by order sequence.
        QCOMPARE(bytes, expected.join("\r\n") + "\r\n");

        // Progress: the label names the file and the bar ends full.
        QCOMPARE(m_progress.label, QStringLiteral("Gerando Arquivo ") + name + QStringLiteral("..."));
        // One progress step per order, and the bar ends on the maximum.
        QCOMPARE(m_progress.maximum, pedidos.count());
        QCOMPARE(m_progress.position, pedidos.count());
        QVERIFY(m_progress.paints >= pedidos.count());
    }

    void clientFile()
    {
        ListaPedidosRoteirizador pedidos;
        ListaClientesRoteirizador clientes;
        buildLists(pedidos, clientes);
        // Order 900001 belongs to client 13 like order 297, so there is one client fewer than
        // there are orders.
        QVERIFY(clientes.count() < pedidos.count()); // client 13 twice

        const QString name = geraArquivoRoteirizador(context(exportFolder()), clientes);
        QVERIFY2(QRegularExpression(QStringLiteral("^CLI\\d{8}(_\\d{6})?\\.txt$")).match(name).hasMatch(),
                 qPrintable(name));
        const QByteArray bytes = readBytes(joinPath(exportFolder(), name));
        const QList<QByteArray> lines = linesOf(bytes);
        QCOMPARE(lines.size(), clientes.count());
        // Field starts for widths 15, 60, 50, 30, 20, 10, 20 and 20; the last entry, 225, is the
        // line length without its CR.
        const int starts[] = {0, 15, 75, 125, 155, 175, 185, 205, 225};
        for (const QByteArray &line : lines) {
            QCOMPARE(line.size(), 225 + 1);
            QVERIFY(line.endsWith('\r'));
            // Right-aligned fields end in a non-blank or are all blanks;
            // left-aligned ones start with a non-blank or are all blanks.
            for (const int f : {0, 5, 6, 7}) {
                // Fields 0, 5, 6 and 7 (code, cep, telefone, fax) are lpad'ed in the expected SQL,
                // so their last byte is not a blank unless the whole field is blank.
                const QByteArray field = line.mid(starts[f], starts[f + 1] - starts[f]);
                QVERIFY2(field.trimmed().isEmpty() || field.back() != ' ', field.constData());
            }
            for (const int f : {1, 2, 3, 4}) {
                // Fields 1 to 4 (name, address, city, state) are rpad'ed, so their first byte is
                // not a blank unless the whole field is blank.
                const QByteArray field = line.mid(starts[f], starts[f + 1] - starts[f]);
                QVERIFY2(field.trimmed().isEmpty() || field.front() != ' ', field.constData());
            }
        }
        // The long name: cut at 60, accents and the em dash kept, omega as '?'.
        const QByteArray name13 = lines.at(clientes.indexOf(QStringLiteral("             13"))).mid(15, 60);
        QCOMPARE(name13, QByteArray("Hortifr\xFAti Galp\xE3o Ga\xFA" "cho \x97 ?mega Com\xE9rcio Varejista de Produ"));

        // row_number() = 1 keeps only the first order of each client in order-sequence order; the
        // other rows give null and are skipped, so a client's address comes from its first order.
        const QList<QByteArray> expected = expectedLines(QStringLiteral(
            "case when row_number() over (partition by l.codigo_cliente order by l.sequencial_pedido) = 1 then"
            " lpad(l.codigo_cliente::text, 15) || rpad(coalesce(l.razao_social, ''), 60)"
            " || rpad(coalesce(l.endereco, ''), 50) || rpad(coalesce(l.cidade, ''), 30)"
            " || rpad(coalesce(l.estado, ''), 20) || lpad(coalesce(l.cep, ''), 10)"
            " || lpad(coalesce(l.telefone, ''), 20) || lpad(coalesce(l.fax, ''), 20) end"));
        // Checks that the number of non-null rows equals the number of clients the writer saw.
        QCOMPARE(expected.size(), clientes.count());
        QCOMPARE(bytes, expected.join("\r\n") + "\r\n");
        // Client 13 carries the address of its first order (the delivery place of 297).
        const QString street = db::Query::scalar(*m_conn, QStringLiteral(
            "select l.endereco from nuvra_ven.pedido p join nuvra_fin.local_entrega l"
            " on l.sequencial_local_entrega = p.sequencial_local_entrega where p.sequencial_pedido = 297")).toString();
        QVERIFY(!street.isEmpty());
        // Uses startsWith, so the field may hold more text after the delivery place's street.
        QVERIFY(clientes.find(QStringLiteral("             13"))->endereco.startsWith(street));
    }

    void theExampleLine()
    {
        // A hand-built row with known values, so the exact bytes of a line can be written out in
        // the test.
        frame::RowSet rows({QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("SEQUENCIAL_PEDIDO"),
                            QStringLiteral("PEDIDO_INATIVO"), QStringLiteral("TOTAL_PESO"), QStringLiteral("TOTAL_QTDE"),
                            QStringLiteral("SITUACAO")});
        rows.appendRow({42.0, 1001.0, QString(), 12.5, 3.0, QStringLiteral("L")});
        ListaPedidosRoteirizador pedidos;
        pedidos.append(QStringLiteral("           1001"), TPedidoRoteirizador::fromRow(rows, 0));
        const QString name = geraArquivoRoteirizador(context(exportFolder()), pedidos);
        // 13 blanks + "42" and 11 blanks + "1001" fill the two 15-column fields; the null flag
        // becomes a single blank.
        QCOMPARE(readBytes(joinPath(exportFolder(), name)),
                 QByteArray(13, ' ') + "42" + QByteArray(11, ' ') + "1001" + " " + "000000012,500000" +
                     "000000003,000000" + "\r\n");
    }

    void emptyListGivesAnEmptyFile()
    {
        // An empty list still creates a file with zero bytes, and the progress maximum stays at
        // zero.
        const QString name = geraArquivoRoteirizador(context(exportFolder()), ListaClientesRoteirizador());
        QCOMPARE(readBytes(joinPath(exportFolder(), name)), QByteArray());
        QCOMPARE(m_progress.maximum, 0);
    }

    void folderNotSet_data()
    {
        QTest::addColumn<QVariant>("folder");
        // Three forms of an unset folder: null, empty and blanks only.
        QTest::newRow("null") << QVariant();
        QTest::newRow("empty") << QVariant(QString());
        QTest::newRow("blanks") << QVariant(QStringLiteral("   "));
    }
    void folderNotSet()
    {
        QFETCH(QVariant, folder);
        ListaPedidosRoteirizador pedidos;
        ListaClientesRoteirizador clientes;
        buildLists(pedidos, clientes);
        const frame::RowSet params = parametros(folder);
        // Each call throws SilentAbort after showing the message once, so the two calls leave two
        // copies of it.
        QVERIFY_THROWS_EXCEPTION(frame::SilentAbort, geraArquivoRoteirizador(writerContext(params, frame::DataServidor(), m_progress, m_messages), pedidos));
        QVERIFY_THROWS_EXCEPTION(frame::SilentAbort, geraArquivoRoteirizador(writerContext(params, frame::DataServidor(), m_progress, m_messages), clientes));
        QCOMPARE(m_messages.shown, QStringList({folderError, folderError}));
        // The maximum stays at zero, so both calls stop before any progress range is set.
        QCOMPARE(m_progress.maximum, 0);
        QVERIFY(m_progress.hidden); // the panel goes before the message
        // The empty folder shows that neither call wrote a file.
        QVERIFY(QDir(exportFolder()).isEmpty());
    }

    void missingFolderIsNotCreated()
    {
        ListaPedidosRoteirizador pedidos;
        ListaClientesRoteirizador clientes;
        buildLists(pedidos, clientes);
        const QString missing = m_dir.filePath(QStringLiteral("nao_existe"));
        // The writer does not create a missing folder; it throws Failure, and the check below
        // confirms that the path still does not exist.
        QVERIFY_THROWS_EXCEPTION(frame::Failure,
                                 geraArquivoRoteirizador(context(missing), pedidos));
        QVERIFY(!QFileInfo::exists(missing));
        QVERIFY(m_messages.shown.isEmpty()); // the run ends without a message
    }

    void sameSecondReplacesTheFile()
    {
        ListaClientesRoteirizador clientes;
        ListaPedidosRoteirizador pedidos;
        buildLists(pedidos, clientes);
        // Longer junk under every name the next seconds can give.
        const QDateTime now = frame::DataServidor();
        // Junk files cover the next 30 seconds of names, so whichever second the writer stamps, a
        // longer file is already there.
        for (int s = 0; s < 30; ++s) {
            QFile junk(joinPath(exportFolder(), nomeArquivoRoteirizador(SaidaRoteirizador::PedidosTexto, now.addSecs(s))));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(100000, 'x'));
        }
        const QString name = geraArquivoRoteirizador(context(exportFolder()), pedidos);
        const QByteArray bytes = readBytes(joinPath(exportFolder(), name));
        // 65 bytes per order (63 plus CRLF), which shows that the old content was truncated rather
        // than written over only at the start.
        QCOMPARE(bytes.size(), pedidos.count() * 65);
        QVERIFY(!bytes.contains('x'));
    }

    void namesOfTheFourKinds()
    {
        const QDateTime t(QDate(2026, 12, 13), QTime(10, 15, 30));
        // The prefix follows the kind (PED or CLI) and the extension follows the output (txt or
        // xls); the stamp is day, month and year, then an underscore and hour, minute and second.
        QCOMPARE(nomeArquivoRoteirizador(SaidaRoteirizador::PedidosTexto, t), QStringLiteral("PED13122026_101530.txt"));
        QCOMPARE(nomeArquivoRoteirizador(SaidaRoteirizador::ClientesTexto, t), QStringLiteral("CLI13122026_101530.txt"));
        QCOMPARE(nomeArquivoRoteirizador(SaidaRoteirizador::PedidosPlanilha, t), QStringLiteral("PED13122026_101530.xls"));
        QCOMPARE(nomeArquivoRoteirizador(SaidaRoteirizador::ClientesPlanilha, t), QStringLiteral("CLI13122026_101530.xls"));
        const QDateTime midnight(QDate(2026, 12, 13), QTime(0, 0));
        // At a zero time of day the underscore and time part are left out, which matches the
        // optional group in orderFile's pattern.
        QCOMPARE(nomeArquivoRoteirizador(SaidaRoteirizador::PedidosTexto, midnight), QStringLiteral("PED13122026.txt"));
    }
};

// Runs the test object without creating a GUI application.
QTEST_GUILESS_MAIN(TestArquivoRoteirizador)
#include "tst_arquivoroteirizador.moc"
