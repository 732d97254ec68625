/*
 * Tests ExportaGridExcel over one DataGrid that initTestCase fills with 50 orders from a test
 * database, in five columns of which the last is left out of the export. Some cases answer the
 * prompts through test::ScriptedMessages, queueing file and confirm answers and comparing the
 * prompts it records in shown. Others run the real QFileDialog and QMessageBox through QtMessages,
 * answered by a 20 ms timer that inspects the active modal widget. Written workbooks are read back
 * as JSON by test::readWorkbook. The grid, its column widths and the folder the dialog remembers
 * carry over from case to case.
 */
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/gridexport.h"
#include "frame/widgets/qtuserio.h"
#include "scripted.h"
#include "testdb.h"
#include "workbookreader.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QScopeGuard>
#include <QFileSystemModel>
#include <QStandardPaths>
#include <QTreeView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace nuvra;
using namespace nuvra::frame;

namespace {

// Scans the cells of the first sheet for a zero-based row and column, with row 0 holding the
// captions. A missing cell gives an empty string, which the cases use to show that a hidden column
// or a row past the data was not written. Numbers come back as text, so callers convert them.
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

// The grid is a member, so it is built before initTestCase fills it and lives through every case.
class TestGridExport : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<db::Connection> m_conn;
    DataGrid m_grid;

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves the standard locations to test ones, so folders the dialog remembers
        // between runs stay apart from the user's.
        QStandardPaths::setTestModeEnabled(true); // the remembered folders
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("gridexport"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        // Ordered and limited to 50, so grid rows 0 to 49 become workbook rows 1 to 50 under the
        // caption row.
        db::Query q(*m_conn, QStringLiteral("select p.sequencial_pedido, c.razao_social, p.valor, p.data_emissao, p.situacao"
                                            "  from nuvra_ven.pedido p join nuvra_fin.cliente c using (codigo_cliente)"
                                            " order by 1 limit 50"));
        q.exec();
        // Only SITUACAO has false in the third place, and the export case expects its column to be
        // empty in the workbook.
        m_grid.setColumns({{"SEQUENCIAL_PEDIDO", "Pedido", true, {}, -1},
                           {"RAZAO_SOCIAL", "Razão Social", true, {}, -1},
                           {"VALOR", "Valor", true, "##,##0.00", -1},
                           {"DATA_EMISSAO", "Emissão", true, "dd/mm/yyyy", -1},
                           {"SITUACAO", "Situação", false, {}, -1}});
        m_grid.setRows(RowSet::fromQuery(q));
    }
    void cleanupTestCase()
    {
        // The connection is released before the database it was attached to.
        m_conn.reset();
        m_db.reset();
    }

    void exportsEveryShownRowReadBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xls") << "pedidos.xls";
        QTest::newRow("xlsx, upper case") << "pedidos.XLSX";
    }
    void exportsEveryShownRowReadBack()
    {
        QFETCH(QString, name);
        // As the user dragged them; the workbook's columns follow.
        const QList<int> pixels{60, 250, 91, 77};
        // Each width is expected back in characters as pixels divided by 7, within 0.01. For
        // example, 91 pixels give 13.0 and 77 give 11.0.
        for (int c = 0; c < pixels.size(); ++c)
            m_grid.view()->header()->resizeSection(c, pixels[c]);
        QTemporaryDir dir;
        test::ScriptedMessages messages;
        const QString file = dir.filePath(name);
        messages.fileAnswers << file;
        // The scripted save dialog answers with file. The expected prompts are the save title and
        // then the completion message.
        ExportaGridExcel(m_grid, messages);
        QCOMPARE(messages.shown,
                 (QStringList{"save: Exportar dados do grid", "information: Exportação do grid concluída."}));
        const QJsonObject book = test::readWorkbook(file);
        QCOMPARE(cellText(book, 0, 1), QStringLiteral("Razão Social"));
        QCOMPARE(cellText(book, 0, 3), QStringLiteral("Emissão"));
        QCOMPARE(cellText(book, 0, 4), QString()); // hidden columns stay out
        const RowSet &rows = m_grid.rows();
        // Grid row 49, the last, is workbook row 50 because of the caption row, and row 51 must be
        // empty.
        QCOMPARE(cellText(book, 50, 1), rows.value(49, QStringLiteral("RAZAO_SOCIAL")).toString());
        QCOMPARE(cellText(book, 1, 0).toDouble(), rows.value(0, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble());
        QCOMPARE(cellText(book, 51, 0), QString());
        const QJsonObject widths = book[u"sheets"].toArray()[0].toObject()[u"widths"].toObject();
        for (int c = 0; c < pixels.size(); ++c) {
            const double width = widths[QString::number(c)].toDouble();
            QVERIFY2(qAbs(width - pixels[c] / 7.0) < 0.01,
                     qPrintable(QStringLiteral("column %1: %2 characters for %3 pixels").arg(c).arg(width).arg(pixels[c])));
        }
    }

    // The real save dialog: a name typed without an extension takes the
    // chosen filter's, and the list is written there.
    void typedNameTakesTheChosenFiltersExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter"); // 0 "Excel XLSX", 1 "Excel XLS"
        QTest::addColumn<QString>("written");
        QTest::newRow("xlsx chosen") << "pedidos" << 0 << "pedidos.xlsx";
        QTest::newRow("xls chosen") << "pedidos" << 1 << "pedidos.xls";
        QTest::newRow("extension typed") << "pedidos.XLS" << 0 << "pedidos.XLS";
    }
    void typedNameTakesTheChosenFiltersExtension()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QTemporaryDir dir;
        QStringList filters, boxes;
        QTimer answer;
        // The export blocks inside the modal dialog's own loop. The timer ticks every 20 ms within
        // that loop and answers whichever modal is up.
        connect(&answer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                // A non-empty filter list marks this dialog as answered, so ticks that come while
                // it closes do nothing.
                if (!filters.isEmpty())
                    return; // already answered, closing
                filters = dialog->nameFilters();
                dialog->setDirectory(dir.path());
                auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                // Each Down moves the type combo one filter on from the first, so filter 1 selects
                // XLS before the name is typed.
                for (int i = 0; i < filter; ++i)
                    QTest::keyClick(types, Qt::Key_Down);
                // fileTypeCombo and fileNameEdit are child names in Qt's widget-based file dialog.
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                name->setFocus();
                QTest::keyClicks(name, typed);
                QTest::keyClick(name, Qt::Key_Return);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes << box->text();
                box->accept();
            }
        });
        answer.start(20);
        QtMessages messages;
        ExportaGridExcel(m_grid, messages);
        answer.stop();

        QCOMPARE(filters, (QStringList{"Excel XLSX (*.xlsx *.XLSX)", "Excel XLS (*.xls *.XLS)"}));
        QCOMPARE(boxes, QStringList{"Exportação do grid concluída."});
        // Exactly one file must exist. A typed extension is kept even when it differs from the
        // chosen filter, as with pedidos.XLS under XLSX.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(cellText(test::readWorkbook(dir.filePath(written)), 0, 1), QStringLiteral("Razão Social"));
    }

    // The dialog opens where the user last saved one, and its list speaks
    // the session's language whatever the desktop's.
    void dialogOpensInTheLastFolderInTheSessionsLanguage()
    {
        QTemporaryDir dir;
        QFile old(dir.filePath(QStringLiteral("antigo.xlsx"))); // of the first filter
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("x");
        QVERIFY(old.flush()); // a later write would stamp it again
        const QDateTime stamp(QDate(2026, 3, 4), QTime(5, 6));
        // A fixed time lets the dialog's date column be compared as text.
        QVERIFY(old.setFileTime(stamp, QFileDevice::FileModificationTime));
        old.close();
        const QLocale before;
        // The default locale becomes Brazilian Portuguese and is restored afterwards. The expected
        // 04/03/2026 05:06 is day first.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });

        QStringList opened, dates;
        QTimer answer;
        // round is 0 for the first export and 1 for the second. opened.size() > round stops a
        // second record in the same round.
        int round = 0;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                box->accept();
                return;
            }
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || opened.size() > round)
                return;
            opened << dialog->directory().absolutePath();
            if (round == 0) {
                // The first dialog saves novo.xls into dir, where the second dialog should then
                // open. The completion box is accepted by the branch above.
                dialog->setDirectory(dir.path());
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                name->setText(QStringLiteral("novo.xls"));
                QTest::keyClick(name, Qt::Key_Return);
                return;
            }
            // Column 3 of QFileSystemModel holds the modification date. The stamp check waits
            // until the model has read the file's real time.
            auto *files = qobject_cast<QFileSystemModel *>(dialog->proxyModel()->sourceModel());
            const QModelIndex source = files->index(old.fileName(), 3);
            if (!source.isValid() || files->lastModified(source) != stamp) {
                opened.removeLast(); // the list is still being read
                return;
            }
            dates << dialog->proxyModel()->mapFromSource(source).data().toString();
            dialog->reject();
        });
        answer.start(20);
        QtMessages messages;
        ExportaGridExcel(m_grid, messages);
        ++round;
        ExportaGridExcel(m_grid, messages);
        answer.stop();

        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1], QDir(dir.path()).absolutePath());
        QCOMPARE(dates, QStringList{QStringLiteral("04/03/2026 05:06")});
    }

    void refusalsAndQuestions()
    {
        QTemporaryDir dir;
        test::ScriptedMessages messages;
        // A .csv name must throw Failure with this message and leave no file behind.
        messages.fileAnswers << dir.filePath(QStringLiteral("pedidos.csv"));
        try {
            ExportaGridExcel(m_grid, messages);
            QFAIL("exported");
        } catch (const Failure &e) {
            QCOMPARE(e.message(), QStringLiteral("Extensão de arquivo não suportada!"));
        }
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pedidos.csv"))));

        // An existing file: No ends quietly and keeps it.
        const QString existing = dir.filePath(QStringLiteral("antigo.xls"));
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("antigo");
        f.close();
        messages.shown.clear();
        messages.fileAnswers << existing;
        // Refusing to replace must end after the confirm prompt and leave the 6-byte file
        // untouched.
        messages.confirmAnswers << false;
        ExportaGridExcel(m_grid, messages);
        QCOMPARE(messages.shown, (QStringList{"save: Exportar dados do grid",
                                              "confirm: Arquivo já existe. Deseja substituí-lo?"}));
        QCOMPARE(QFileInfo(existing).size(), 6);

        // Cancel: nothing at all.
        messages.shown.clear();
        // No file answer is queued for this call, and the expected prompts end at the save dialog.
        ExportaGridExcel(m_grid, messages);
        QCOMPARE(messages.shown, QStringList{"save: Exportar dados do grid"});
    }
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
