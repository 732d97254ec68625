// What the importers share: the order checks and the vehicle lookup in
// their batched form, the key lists, the re-sequencing, and the
// inconsistency window with its spreadsheet export and printing.
#include "importfixture.h"
#include "scripted.h"
#include "workbookreader.h"

#include "db/connection.h"
#include "frame/widgets/datagrid.h"
#include "import/widgets/tf_importacaoroadnetrotas.h"
#include "planners/common/fileimport.h"
#include "planners/common/retornos.h"
#include "planners/common/returnfile.h"

#include <QJsonArray>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QToolButton>

using namespace nuvra;

namespace {

// Looks through the cells of the first sheet for the given row and column, both zero-based with
// the header in row 0, and returns the cell's value as text. A cell that is absent gives an empty
// string.
QString cellText(const QJsonObject &book, int row, int column)
{
    for (const QJsonValue &cell : book[u"sheets"].toArray()[0].toObject()[u"cells"].toArray()) {
        const QJsonObject c = cell.toObject();
        if (c[u"r"].toInt() == row && c[u"c"].toInt() == column)
            return c[u"v"].toVariant().toString();
    }
    return {};
}

} // namespace

class TestRetornos : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ImportDatabase> m_db;

    QVariant scalar(const QString &sql) { return m_db->scalar(sql); }

    // What the Roadnet run lists for a one-line file of that order on a
    // registered vehicle ("" when it places the order).
    QString fileRunMessage(double pedido)
    {
        // One Roadnet line putting the order on vehicle ABC1234. numberText writes the order
        // number, so 880001.5 reaches the file with its fraction.
        const QString path = m_db->file(u"um.txt"_qs, test::crlf({test::roadnetLine(
                                                          u"ABC1234"_qs, u"1"_qs, u"1"_qs, u"2026-12-14"_qs,
                                                          planners::numberText(pedido), u"1"_qs)}));
        test::ScriptedMessages messages;
        importing::TF_ImportacaoRoadnetRotas window;
        window.setMessages(&messages);
        const double result = window.processaRetorno(path, 1);
        if (result > 0) {
            // An accepted order is placed on a manifest. Undoing it frees the order for the rows
            // that follow.
            m_db->sql(QStringLiteral("select pkg_romaneio.desfazer_roteirizados(%1)").arg(qint64(result)));
            return {};
        }
        const auto &rows = window.ultimaImportacao().inconsistencias;
        // Returns the first inconsistency's text. "<no row>" tells a failed run with no rows apart
        // from an accepted one, which returns an empty string.
        return rows.isEmpty() ? u"<no row>"_qs : rows[0].descricaoInconsistencia;
    }

private Q_SLOTS:
    void initTestCase() { m_db = std::make_unique<test::ImportDatabase>(QStringLiteral("retornos")); }
    void cleanupTestCase() { m_db.reset(); }

    void orderChecks_data()
    {
        QTest::addColumn<double>("pedido");
        QTest::addColumn<QString>("message"); // empty: accepted
        // 880041 points at a manifest that does not exist and is accepted. For 880050, which is on
        // a manifest and cancelled, the manifest message is the one given.
        QTest::newRow("free order") << 880001.0 << QString();
        QTest::newRow("free order delivered at a place") << 880009.0 << QString();
        QTest::newRow("order of another company") << 880030.0 << u"O pedido não é da empresa selecionada."_qs;
        QTest::newRow("order that does not exist") << 123456789.0 << u"O pedido não é da empresa selecionada."_qs;
        QTest::newRow("fractional order number") << 880001.5 << u"O pedido não é da empresa selecionada."_qs;
        QTest::newRow("order on a manifest") << 880040.0 << u"O pedido já está vinculado ao romaneio 88001."_qs;
        QTest::newRow("order on a manifest that does not exist") << 880041.0 << QString();
        QTest::newRow("status C") << 880020.0 << u"O pedido está cancelado ou reprovado."_qs;
        QTest::newRow("status R") << 880021.0 << u"O pedido está cancelado ou reprovado."_qs;
        QTest::newRow("on a manifest and cancelled") << 880050.0 << u"O pedido já está vinculado ao romaneio 88001."_qs;
    }
    // The placement run's checks, through a one-line file.
    void orderChecks()
    {
        QFETCH(double, pedido);
        QFETCH(QString, message);
        QCOMPARE(fileRunMessage(pedido), message);
    }

    // A file import's rejection leaves the order's stored rows of earlier
    // runs as they were.
    void earlierRowsOfAnOrder()
    {
        // A row stored by an earlier run for 880020, to show that the new rejection neither
        // removes it nor adds its own row.
        m_db->sql(u"insert into nuvra_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_pedido,"
                  " descricao_inconsistencia, codigo_empresa) values (990990, 880020, 'de antes', 1)"_qs);
        QCOMPARE(fileRunMessage(880020), u"O pedido está cancelado ou reprovado."_qs);
        QCOMPARE(scalar(u"select string_agg(descricao_inconsistencia, ',') from nuvra_ven.retorno_roteirizador_inconsis"
                        " where sequencial_pedido = 880020"_qs)
                     .toString(),
                 u"de antes"_qs);
        // Removes the stored row so later tests see only their own rows.
        m_db->sql(u"delete from nuvra_ven.retorno_roteirizador_inconsis where id_inconsistencia = 990990"_qs);
    }

    void vehicleLookup_data()
    {
        QTest::addColumn<QString>("placa");
        QTest::addColumn<int>("codigo");
        // Blanks, hyphens and padding are ignored when matching, but case is not. Inactive and
        // unregistered plates and an empty plate give no vehicle.
        QTest::newRow("as stored, with a blank") << u"ABC 1234"_qs << 8801;
        QTest::newRow("as the vehicle file writes it") << u"ABC1234"_qs << 8801;
        QTest::newRow("with a hyphen") << u"ABC-1234"_qs << 8801;
        QTest::newRow("padded") << u"  ABC1234 "_qs << 8801;
        QTest::newRow("stored with a hyphen, asked with a blank") << u"DEF 5678"_qs << 8802;
        QTest::newRow("lower case") << u"abc1234"_qs << 0;
        QTest::newRow("inactive") << u"GHI9012"_qs << 0;
        QTest::newRow("two active vehicles: the first") << u"JKL3456"_qs << 8804;
        QTest::newRow("not registered") << u"ZZZ0000"_qs << 0;
        QTest::newRow("empty") << u""_qs << 0;
    }
    void vehicleLookup()
    {
        QFETCH(QString, placa);
        QFETCH(int, codigo);
        // A plate with no match reads as 0 here.
        QCOMPARE(planners::vehicleCodes({placa}).value(placa), codigo);
    }

    void resequencing()
    {
        // Nothing under key 2: nothing changes.
        frame::LimpaClausulaIn(planners::ChaveRomaneios);
        const test::Traces before = m_db->traces();
        planners::AjustaOrdemPedidos();
        QCOMPARE(m_db->traces(), before);

        // A manifest under key 2: its orders numbered from 1 in the stops' order.
        m_db->sql(u"insert into nuvra_ven.romaneio (sequencial_romaneio, codigo_empresa) values (88002, 1);"
                  " update nuvra_ven.pedido set sequencial_romaneio = 88002, ordem_carregamento = case sequencial_pedido"
                  " when 880005 then 9 when 880006 then 5 end where sequencial_pedido in (880005, 880006)"_qs);
        frame::InsereClausulaIn(planners::ChaveRomaneios, 88002);
        planners::AjustaOrdemPedidos();
        // Renumbered from 1 while keeping their relative order: 880006 (5) becomes 1, and 880005
        // (9) becomes 2.
        QCOMPARE(scalar(u"select string_agg(sequencial_pedido || ':' || ordem_carregamento, ',' order by sequencial_pedido)"
                        " from nuvra_ven.pedido where sequencial_romaneio = 88002"_qs)
                     .toString(),
                 u"880005:2,880006:1"_qs);
        // Detaches the orders, deletes the manifest and clears the key, so other tests start with
        // no manifest 88002.
        m_db->sql(u"update nuvra_ven.pedido set sequencial_romaneio = null, ordem_carregamento = null"
                  " where sequencial_romaneio = 88002; delete from nuvra_ven.romaneio where sequencial_romaneio = 88002"_qs);
        frame::LimpaClausulaIn(planners::ChaveRomaneios);
    }

    // The list the console shows: stored rows under key 1 first, then the
    // run's; three columns; the message cut to 250 characters; exported and
    // printed as shown.
    void inconsistencyWindow()
    {
        test::ScriptedMessages messages;
        importing::TF_ImportacaoRoadnetRotas window;
        window.setMessages(&messages);
        const QString path = m_db->file(
            u"rejeitado.txt"_qs,
            test::crlf({test::roadnetLine(u"ABC1234"_qs, u"1"_qs, u"1"_qs, u"2026-12-14"_qs, u"880020"_qs, u"1"_qs),
                        test::roadnetLine(u"QQQ-1111"_qs, u"1"_qs, u"1"_qs, u"2026-12-14"_qs, u"880001"_qs, u"2"_qs)}));
        // Both lines are rejected, one for a cancelled order and one for an unregistered vehicle,
        // so the run returns 0.
        QCOMPARE(window.processaRetorno(path, 1), 0.0);
        QCOMPARE(window.windowTitle(), u"Importação Roadnet Inconsistências"_qs);

        // A stored row under key 1 (as a Visilog run leaves them) and a long message.
        m_db->sql(u"insert into nuvra_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_pedido, placa,"
                  " descricao_inconsistencia, codigo_empresa) values (990991, 1, 'GRAVADA', 'gravada antes', 1)"_qs);
        // Lists the stored row under the inconsistency key, so the window shows it ahead of the
        // run's rows.
        frame::InsereClausulaIn(planners::ChaveInconsistencias, 990991);
        QList<planners::InconsistencyRow> rows = window.ultimaImportacao().inconsistencias;
        rows[0].descricaoInconsistencia = QString(300, u'x');
        // Three rows: the stored one first, then the run's 880020 row with its 300 characters,
        // then QQQ-1111's.
        window.abreInconsistencias(rows);
        const frame::DataGrid *grid = window.cxGridInconsistencia;
        QCOMPARE(grid->model()->columnCount(), 3);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"Pedido"_qs);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"Placa"_qs);
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), u"Mensagem"_qs);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->displayText(0, 1), u"GRAVADA"_qs);
        // The 300-character message is shown as its first 250 characters.
        QCOMPARE(grid->model()->displayText(1, 2), QString(250, u'x'));
        QCOMPARE(grid->model()->displayText(2, 2), u"Veículo não cadastrado."_qs);
        // These fields stay in the row set though not shown as columns.
        for (const QString &field : {u"ID_INCONSISTENCIA"_qs, u"SEQUENCIAL_ROMANEIO"_qs, u"CODIGO_EMPRESA"_qs,
                                    u"DATA_IMPORTACAO"_qs})
            QVERIFY2(grid->rows().fieldIndex(field) >= 0, qPrintable(field));
        m_db->sql(u"delete from nuvra_ven.retorno_roteirizador_inconsis where id_inconsistencia = 990991"_qs);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab().save(test::shotsDir() + u"/importacao_inconsistencias.png"_qs);

        // Both spreadsheet formats must write the same cells: row 0 holds the headers and row 3
        // the last shown row.
        for (const QString &name : {u"inconsistencias.xlsx"_qs, u"inconsistencias.xls"_qs}) {
            const QString file = m_db->dir.filePath(name);
            messages.shown.clear();
            messages.fileAnswers = {file};
            window.btnExportar->click();
            QCOMPARE(messages.shown, (QStringList{u"save: Exportar dados do grid"_qs,
                                                  u"information: Exportação do grid concluída."_qs}));
            const QJsonObject book = test::readWorkbook(file);
            QCOMPARE(cellText(book, 0, 0), u"Pedido"_qs);
            QCOMPARE(cellText(book, 0, 2), u"Mensagem"_qs);
            QCOMPARE(cellText(book, 3, 1), u"QQQ-1111"_qs);
            QCOMPARE(cellText(book, 3, 2), u"Veículo não cadastrado."_qs);
        }

        const QString pdf = test::shotsDir() + u"/importacao_inconsistencias.pdf"_qs;
        QFile::remove(pdf);
        // Prints to a PDF, and pdftotext reads its text back, keeping the layout. The test fails
        // if the tool does not finish within 30 seconds.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        window.imprime(&printer);
        QProcess text;
        text.start(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(u"Importação Roadnet Inconsistências"_qs), qPrintable(printed));
        // Whose list, of which file: a printed page lies among others.
        QVERIFY2(printed.contains(u"Empresa: 1 — Arquivo: "_qs + path), qPrintable(printed));
        // The stored row's message appears in print along with the run's rows.
        for (const QString &shown : {u"Mensagem"_qs, u"gravada antes"_qs, u"QQQ-1111"_qs, u"Veículo não cadastrado."_qs})
            QVERIFY2(printed.contains(shown), qPrintable(printed));
    }
};

QTEST_MAIN(TestRetornos)
#include "tst_retornos.moc"
