/*
 * Checks the base form frame: the default title and exit button of the global and single forms,
 * Escape closing the window, Return moving focus on except in widgets that keep it, and handlers
 * attached with onSignal sending errors to the error sink instead of out of the slot. Form fills
 * the client layout with two line edits, a memo and a 2x3 table so the key tests have widgets to
 * move between. Key tests show the form, wait until it is exposed and activate it first, because
 * keys only reach the focused widget of an active window.
 */
#include "frame/core/errors.h"
#include "frame/widgets/handler.h"
#include "frame/widgets/tf_single_form5.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace nuvra::frame;

namespace {

// The widgets have the form as parent, so the form deletes them; the model is held by value and
// given to the grid by pointer.
struct Form : TF_Single_Form5 {
    QLineEdit *first = new QLineEdit(this);
    QLineEdit *second = new QLineEdit(this);
    QPlainTextEdit *memo = new QPlainTextEdit(this);
    QTableView *grid = new QTableView(this);
    QStandardItemModel model{2, 3};
    Form()
    {
        // The casts give the braced list one element type; with mixed pointer types the range-for
        // could not deduce it.
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second),
                           static_cast<QWidget *>(memo), static_cast<QWidget *>(grid)})
            clientLayout()->addWidget(w);
        grid->setModel(&model);
    }
};

} // namespace

class TestBaseForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frame()
    {
        // An untitled global form shows this placeholder until a caller sets a real title.
        TF_Global_Form5 global;
        QCOMPARE(global.windowTitle(), QStringLiteral("<Inserir um Título>"));
        Form form;
        QCOMPARE(form.B_Sair->text(), QStringLiteral("&Sair"));
        QCOMPARE(form.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
        // escapeCloses depends on this Escape shortcut on the exit action.
        QCOMPARE(form.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    }

    void escapeCloses()
    {
        Form form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.first->setFocus();
        QTest::keyClick(form.first, Qt::Key_Escape);
        // QTRY_VERIFY keeps processing events until the form hides or the timeout passes, so a
        // close that happens after keyClick returns still counts.
        QTRY_VERIFY(!form.isVisible());
    }

    void enterMovesOn()
    {
        Form form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QApplication::setActiveWindow(&form);

        form.first->setFocus();
        QTest::keyClick(form.first, Qt::Key_Return);
        // Return in a line edit moves focus to the next widget instead of triggering a default
        // button.
        QTRY_COMPARE(QApplication::focusWidget(), form.second);
        QVERIFY(form.isVisible()); // Enter is not the dialog's default button

        form.memo->setFocus();
        QTest::keyClicks(form.memo, QStringLiteral("a"));
        QTest::keyClick(form.memo, Qt::Key_Return);
        QTest::keyClicks(form.memo, QStringLiteral("b"));
        // The memo keeps Return as a line break: "a", Return, "b" gives "a\nb".
        QCOMPARE(form.memo->toPlainText(), QStringLiteral("a\nb"));

        form.grid->setFocus();
        form.grid->setCurrentIndex(form.model.index(1, 1));
        QTest::keyClick(form.grid, Qt::Key_Enter);
        // Enter in the grid moves one column right on the same row: (1,1) goes to (1,2).
        QCOMPARE(form.grid->currentIndex(), form.model.index(1, 2));
        QTest::keyClick(form.grid, Qt::Key_Return);
        // From the last column Return wraps to the first column of the same row, not to the next
        // row.
        QCOMPARE(form.grid->currentIndex(), form.model.index(1, 0));
        // On-screen order, hidden columns skipped.
        form.grid->horizontalHeader()->moveSection(2, 0); // shows 2, 0, 1
        form.grid->setColumnHidden(1, true);
        QTest::keyClick(form.grid, Qt::Key_Return);
        // The visible order is now 2, 0; from column 0, the last shown, Return wraps to column 2,
        // the first shown.
        QCOMPARE(form.grid->currentIndex(), form.model.index(1, 2));
        QTest::keyClick(form.grid, Qt::Key_Return);
        QCOMPARE(form.grid->currentIndex(), form.model.index(1, 0));

        // A read-only memo keeps Enter too.
        form.memo->setReadOnly(true);
        form.memo->setFocus();
        QTest::keyClick(form.memo, Qt::Key_Return);
        // Even read-only, the memo keeps focus on Return instead of passing it on.
        QCOMPARE(QApplication::focusWidget(), form.memo);
    }

    void handlersNeverLetErrorsThrough()
    {
        QStringList seen;
        // The sink captures the local list by reference, so resetErrorSink at the end is needed
        // before that list goes out of scope.
        setErrorSink([&](QObject *, const std::exception &e) { seen << errorText(e); });
        Form form;
        auto *fails = form.addToolButton(QStringLiteral("B_Falha"), QStringLiteral("Falha"), QString());
        auto *aborts = form.addToolButton(QStringLiteral("B_Aborta"), QStringLiteral("Aborta"), QString());
        onSignal(fails, &QToolButton::clicked, &form, [] { throw Failure(QStringLiteral("Deu errado")); });
        onSignal(aborts, &QToolButton::clicked, &form, [] { throw SilentAbort(); });
        fails->click();
        // The Failure is reported with its text, while the SilentAbort reports nothing, so only
        // one entry is expected.
        aborts->click();
        QCOMPARE(seen, QStringList{"Deu errado"});
        // "&Sair" stays the last button.
        QCOMPARE(form.ToolBar1->widgetForAction(form.ToolBar1->actions().constLast()), form.B_Sair);
        resetErrorSink();
    }
};

QTEST_MAIN(TestBaseForms)
#include "tst_baseforms.moc"
