#include "frame/widgets/datefield.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using nuvra::frame::DateField;

// Dates typed the way people type them: what the field shows when the
// typing ends is the date used.
class tst_DateField : public QObject {
    Q_OBJECT

    struct Window {
        QWidget w;
        QLineEdit *before = new QLineEdit(&w);
        DateField *field = new DateField(&w);
        QLineEdit *after = new QLineEdit(&w);
        Window()
        {
            auto *l = new QVBoxLayout(&w);
            l->addWidget(before);
            l->addWidget(field);
            l->addWidget(after);
            w.show();
            w.activateWindow();
        }
    };

private Q_SLOTS:
    void typedKeys_data()
    {
        QTest::addColumn<int>("cursor"); // -1: Tab into the field
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("used");
        QTest::newRow("tab, with slashes") << -1 << "10/11/2026" << "10/11/2026" << QDate(2026, 11, 10);
        QTest::newRow("tab, digits only") << -1 << "10112026" << "10/11/2026" << QDate(2026, 11, 10);
        QTest::newRow("one-digit day and month, short year") << -1 << "1/2/26" << "01/02/2026" << QDate(2026, 2, 1);
        QTest::newRow("overwrite the month from the cursor") << 3 << "05" << "15/05/2026" << QDate(2026, 5, 15);
        QTest::newRow("overwrite the year from the cursor") << 6 << "2025" << "15/12/2025" << QDate(2025, 12, 15);
        QTest::newRow("overwrite one digit") << 1 << "8" << "18/12/2026" << QDate(2026, 12, 18);
        QTest::newRow("clicked at the start, a short date") << 0 << "1/11/26" << "01/11/2026" << QDate(2026, 11, 1);
        QTest::newRow("clicked at the start, day and month") << 0 << "1/11" << "01/11/2026" << QDate(2026, 11, 1);
        QTest::newRow("clicked in the month, a new month and year") << 3 << "3/25" << "15/03/2025" << QDate(2025, 3, 15);
        QTest::newRow("half typed stays as typed") << -1 << "3/1" << "3/1/" << QDate();
        QTest::newRow("one-digit year is no year") << -1 << "20/02/5" << "20/02/5" << QDate();
        QTest::newRow("no such day") << -1 << "31/02/2026" << "31/02/2026" << QDate();
        QTest::newRow("letters are not taken") << -1 << "ab10/11/2026" << "10/11/2026" << QDate(2026, 11, 10);
    }
    void typedKeys()
    {
        QFETCH(int, cursor);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QDate, used);
        Window win;
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        win.field->setDate(QDate(2026, 12, 15));
        if (cursor < 0) {
            win.before->setFocus();
            QTest::keyClick(win.before, Qt::Key_Tab);
            QTRY_VERIFY(win.field->hasFocus());
        } else {
            win.field->setFocus(Qt::MouseFocusReason);
            win.field->setCursorPosition(cursor);
        }
        QTest::keyClicks(win.field, keys);
        QTest::keyClick(win.field, Qt::Key_Tab);
        QTRY_VERIFY(win.after->hasFocus());
        QCOMPARE(win.field->text(), shown);
        QCOMPARE(win.field->date(), used);
    }

    void arrowsMoveThePartUnderTheCursor_data()
    {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("used");
        QTest::newRow("day up across the month") << 1 << int(Qt::Key_Up) << QDate(2027, 1, 1);
        QTest::newRow("month down") << 4 << int(Qt::Key_Down) << QDate(2026, 11, 30);
        QTest::newRow("year up") << 8 << int(Qt::Key_Up) << QDate(2027, 12, 31);
    }
    void arrowsMoveThePartUnderTheCursor()
    {
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(QDate, used);
        Window win;
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        win.field->setDate(QDate(2026, 12, 31));
        win.field->setFocus();
        win.field->setCursorPosition(cursor);
        QTest::keyClick(win.field, Qt::Key(key));
        QCOMPARE(win.field->date(), used);
        QCOMPARE(win.field->cursorPosition(), cursor);
    }

    void calendarPicksADate()
    {
        Window win;
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        win.field->setDate(QDate(2026, 12, 15));
        win.field->setFocus();
        QSignalSpy finished(win.field, &QLineEdit::editingFinished);
        QTest::keyClick(win.field, Qt::Key_Down, Qt::AltModifier);
        auto *calendar = win.field->findChild<QCalendarWidget *>();
        QTRY_VERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 15));
        Q_EMIT calendar->activated(QDate(2026, 12, 3));
        QVERIFY(!calendar->isVisible());
        QCOMPARE(win.field->text(), QStringLiteral("03/12/2026"));
        QCOMPARE(finished.count(), 1);
        QTRY_VERIFY(win.field->hasFocus());
    }
};

QTEST_MAIN(tst_DateField)
#include "tst_datefield.moc"
