// The details of a processed return: its manifests with their vehicles, and
// under each its orders as they are now; "ID Ravex" only for Ravex.
#include "importfixture.h"
#include "scripted.h"

#include "frame/core/errors.h"
#include "frame/core/rowset.h"
#include "frame/widgets/handler.h"
#include "frame/widgets/datagrid.h"
#include "import/widgets/tf_importacaopathfindrotas.h"
#include "import/widgets/tf_roteirizadosdetalhes.h"

#include <QLabel>
#include <QTreeView>

using namespace nuvra;

class TestRoteirizadosDetalhes : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ImportDatabase> m_db;
    double m_retorno = 0;
    QList<double> m_romaneios;
    QStringList m_errors; // what escaped a handler

    // The console's list of returns, its current row on ours.
    std::unique_ptr<frame::DataGrid> consoleList()
    {
        auto grid = std::make_unique<frame::DataGrid>();
        frame::RowSet rows(QStringList{u"ID_RETORNO_ROTEIRIZADOR"_qs, u"CODIGO_EMPRESA"_qs});
        rows.appendRow({1.0, 1});
        rows.appendRow({m_retorno, 1});
        grid->setColumns({{u"ID_RETORNO_ROTEIRIZADOR"_qs, u"Código"_qs, true, QString(), -1}});
        grid->setRows(rows);
        grid->setCurrentRow(1);
        return grid;
    }

    static frame::RowSet parametros(int layout)
    {
        frame::RowSet rows(QStringList{u"CODIGO_EMPRESA"_qs, u"LAYOUT_EXPORTACAO_DADOS"_qs});
        rows.appendRow({1, double(layout)});
        return rows;
    }

    // Level 1 as "manifest: order, order..." and each manifest's cells.
    static QStringList levels(const frame::DataGrid &grid)
    {
        QStringList out;
        const frame::GridModel *m = grid.model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList pedidos;
            const QModelIndex parent = m->index(r, 0);
            for (int d = 0; d < m->rowCount(parent); ++d) {
                QStringList cells;
                for (int c = 0; c < 6; ++c)
                    if (c != 1)
                        cells << m->index(d, c, parent).data(Qt::DisplayRole).toString();
                pedidos << cells.join(u'|');
            }
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                if (c != 1)
                    cells << m->displayText(r, c);
            out << cells.join(u'|') + u" -> " + pedidos.join(u" ; ");
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        frame::setErrorSink([this](QObject *, const std::exception &e) { m_errors << frame::errorText(e); });
        m_db = std::make_unique<test::ImportDatabase>(QStringLiteral("detalhes"));
        m_db->sql(u"update nuvra_ven.pedido set valor = 1234.5 where sequencial_pedido = 880001"_qs);
        const QString path = m_db->file(
            u"RETORNO.txt"_qs,
            test::crlf({test::pathfindHeader(u"ABC1234"_qs, 2, u"10"_qs, u"0"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"2"_qs, u"880001"_qs, u"880001"_qs, u"1"_qs, u"2"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"1"_qs, u"880001"_qs, u"880003"_qs, u"1"_qs, u"2"_qs),
                        test::pathfindHeader(u"DEF5678"_qs, 2, u"20"_qs, u"0"_qs),
                        test::pathfindStop(u"DEF5678"_qs, u"1"_qs, u"880002"_qs, u"880009"_qs, u"1"_qs, u"2"_qs),
                        test::pathfindStop(u"DEF5678"_qs, u"2"_qs, u"880001"_qs, u"880004"_qs, u"1"_qs, u"2"_qs)}));
        test::ScriptedMessages messages;
        importing::TF_ImportacaoPathFindRotas importer;
        importer.setMessages(&messages);
        importer.idTipoDespesaPedagio = 0;
        m_retorno = importer.processaRetorno(path, 1);
        QVERIFY2(m_retorno > 0, qPrintable(messages.shown.join(u'\n')));
        m_romaneios = importer.ultimaImportacao().romaneios;
        m_db->sql(QStringLiteral("update nuvra_ven.romaneio set hora_saida = '07:30', id_integracao_ravex = 'RVX-%1'"
                                 " where sequencial_romaneio = %1")
                      .arg(qint64(m_romaneios[0])));
    }
    void cleanupTestCase()
    {
        frame::resetErrorSink();
        m_db.reset();
    }
    void cleanup()
    {
        const QStringList errors = std::exchange(m_errors, {});
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u"\n")));
    }

    void twoLevels_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("PathFind: no ID Ravex") << 3;
        QTest::newRow("Ravex: ID Ravex on both levels") << 4;
    }
    void twoLevels()
    {
        QFETCH(int, layout);
        const auto list = consoleList();
        const frame::RowSet params = parametros(layout);
        importing::TF_RoteirizadosDetalhes window;
        window.dsrRetorno = list.get();
        window.parametros = &params;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(window.windowTitle(), u"Pedidos Detalhes"_qs);
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        QCOMPARE(window.lblRetorno->text(), u"Retorno: "_qs + QString::number(qint64(m_retorno)));
        const frame::DataGrid &grid = *window.cxGridDetalhes;
        QCOMPARE(grid.view()->isColumnHidden(1), layout != 4);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"ID Ravex"_qs);
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"Romaneio\nPedido"_qs);
        QCOMPARE(grid.model()->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), u"Proprietário"_qs);
        const QString hoje = QDate::currentDate().toString(u"dd/MM/yyyy"_qs);
        const QString m1 = QString::number(qint64(m_romaneios[0])), m2 = QString::number(qint64(m_romaneios[1]));
        QCOMPARE(levels(grid),
                 (QStringList{m1 + u"|"_qs + hoje + u"|07:30|ABC 1234|Volkswagen Delivery 9.170|"
                                                    "Transportes Irmãos Gonçalves Ltda -> "
                                                    "880001|01/12/2026|Cliente Importação Um|1.234,50|2 ; "
                                                    "880003|01/12/2026|Cliente Importação Um|103,00|1"_qs,
                              m2 + u"|"_qs + hoje + u"||DEF-5678|| -> "
                                                    "880004|01/12/2026|Cliente Importação Um|104,00|2 ; "
                                                    "880009|01/12/2026|Cliente Importação Dois|109,00|1"_qs}));
        QCOMPARE(grid.model()->index(0, 1).data().toString(), u"RVX-"_qs + m1);
        window.grab().save(test::shotsDir() + QStringLiteral("/roteirizados_detalhes_layout%1.png").arg(layout));
    }

    // The orders as they are now: one moved to the other manifest shows
    // there; one taken off every manifest has no parent row.
    void presentManifests()
    {
        m_db->sql(QStringLiteral("update nuvra_ven.pedido set sequencial_romaneio = %1 where sequencial_pedido = 880003;"
                                 " update nuvra_ven.pedido set sequencial_romaneio = null where sequencial_pedido = 880004")
                      .arg(qint64(m_romaneios[1])));
        const auto list = consoleList();
        const frame::RowSet params = parametros(3);
        importing::TF_RoteirizadosDetalhes window;
        window.dsrRetorno = list.get();
        window.parametros = &params;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const frame::DataGrid &grid = *window.cxGridDetalhes;
        QCOMPARE(grid.model()->rowCount(), 2);
        QStringList under;
        for (int r = 0; r < 2; ++r) {
            QStringList pedidos;
            for (int d : grid.model()->detailRowsOf(r))
                pedidos << grid.model()->detailRows().value(d, u"SEQUENCIAL_PEDIDO"_qs).toString();
            under << pedidos.join(u',');
        }
        QCOMPARE(under, (QStringList{u"880001"_qs, u"880003,880009"_qs}));
        QCOMPARE(grid.model()->detailRows().rowCount(), 4); // 880004 read, under no manifest
    }
};

QTEST_MAIN(TestRoteirizadosDetalhes)
#include "tst_roteirizadosdetalhes.moc"
