/*
 * Drives a DateField with real key presses in a window of three stacked fields and checks the text
 * it shows and the date it yields once editing ends. Each case sets the session language first
 * through inLanguage. The rows show day first for languages 1 and 2, and month first for the
 * English rows with 3. A case sets a known date, puts focus in by Tab or as a click does with the
 * cursor placed, types, and tabs out before comparing. Other cases cover the arrow keys, the popup
 * calendar and a language changed after the field was built.
 */
#include "frame/core/language.h"
#include "frame/widgets/datefield.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using nuvra::frame::DateField;

namespace {

// The language for one case, Portuguese again after it.
auto inLanguage(int language)
{
    // The language applies at once, and the guard that brings back 1 is returned by value, so the
    // caller must bind it to a named local. A discarded guard is destroyed at the end of the
    // statement and restores straight away.
    nuvra::frame::applyLanguage(language, QStringLiteral(NUVRA_BINARY_DIR));
    return qScopeGuard([] { nuvra::frame::applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR)); });
}

} // namespace

// Dates typed the way people type them: what the field shows when the
// typing ends is the date used.
class tst_DateField : public QObject {
    Q_OBJECT

    struct Window {
        // Declared first so it exists before the three children below take it as parent, since
        // members are built in declaration order. w deletes the children when the window goes.
        QWidget w;
        // Created before the field, so the default focus chain makes Tab from here land in the
        // field, and Tab from the field land in after.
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
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("cursor"); // -1: Tab into the field
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("used");
        // Every row starts from 15/12/2026, which shows day first in language 1. Cursor 3 is the
        // month's first digit, so typing 05 there gives 15/05/2026. Typing 3/25 there replaces the
        // month with 03, moves on to the year and makes it 2025, and keeps day 15.
        QTest::newRow("tab, with slashes") << 1 << -1 << "10/11/2026" << "10/11/2026" << QDate(2026, 11, 10);
        QTest::newRow("tab, digits only") << 1 << -1 << "10112026" << "10/11/2026" << QDate(2026, 11, 10);
        QTest::newRow("one-digit day and month, short year") << 1 << -1 << "1/2/26" << "01/02/2026" << QDate(2026, 2, 1);
        QTest::newRow("overwrite the month from the cursor") << 1 << 3 << "05" << "15/05/2026" << QDate(2026, 5, 15);
        QTest::newRow("overwrite the year from the cursor") << 1 << 6 << "2025" << "15/12/2025" << QDate(2025, 12, 15);
        QTest::newRow("overwrite one digit") << 1 << 1 << "8" << "18/12/2026" << QDate(2026, 12, 18);
        QTest::newRow("clicked at the start, a short date") << 1 << 0 << "1/11/26" << "01/11/2026" << QDate(2026, 11, 1);
        QTest::newRow("clicked at the start, day and month") << 1 << 0 << "1/11" << "01/11/2026" << QDate(2026, 11, 1);
        QTest::newRow("clicked in the month, a new month and year") << 1 << 3 << "3/25" << "15/03/2025" << QDate(2025, 3, 15);
        // An unfinished or impossible entry stays as typed, including the slash the field added
        // after 1. date() is then invalid rather than the starting date.
        QTest::newRow("half typed stays as typed") << 1 << -1 << "3/1" << "3/1/" << QDate();
        QTest::newRow("one-digit year is no year") << 1 << -1 << "20/02/5" << "20/02/5" << QDate();
        QTest::newRow("no such day") << 1 << -1 << "31/02/2026" << "31/02/2026" << QDate();
        QTest::newRow("letters are not taken") << 1 << -1 << "ab10/11/2026" << "10/11/2026" << QDate(2026, 11, 10);
        // English puts the month first, 12/15/2026 before typing.
        QTest::newRow("en: tab, with slashes") << 3 << -1 << "11/10/2026" << "11/10/2026" << QDate(2026, 11, 10);
        QTest::newRow("en: tab, digits only") << 3 << -1 << "01112026" << "01/11/2026" << QDate(2026, 1, 11);
        QTest::newRow("en: one-digit month and day, short year") << 3 << -1 << "1/11/26" << "01/11/2026" << QDate(2026, 1, 11);
        QTest::newRow("en: overwrite the day from the cursor") << 3 << 3 << "05" << "12/05/2026" << QDate(2026, 12, 5);
        QTest::newRow("en: clicked at the start, month and day") << 3 << 0 << "3/1" << "03/01/2026" << QDate(2026, 3, 1);
        QTest::newRow("en: clicked in the day, a new day and year") << 3 << 3 << "3/25" << "12/03/2025" << QDate(2025, 12, 3);
        QTest::newRow("en: half typed stays as typed") << 3 << -1 << "3/1" << "3/1/" << QDate();
        QTest::newRow("en: no such day") << 3 << -1 << "02/31/2026" << "02/31/2026" << QDate();
        QTest::newRow("es: one-digit day and month, short year") << 2 << -1 << "1/2/26" << "01/02/2026" << QDate(2026, 2, 1);
    }
    void typedKeys()
    {
        QFETCH(int, language);
        const auto back = inLanguage(language);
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
            // Focus comes with the reason a click gives, then the cursor is placed, so typing
            // overwrites from that position instead of starting as a Tab entry does.
            win.field->setFocus(Qt::MouseFocusReason);
            win.field->setCursorPosition(cursor);
        }
        QTest::keyClicks(win.field, keys);
        // Tab ends the editing, and QTRY waits for focus to reach the field below before text and
        // date are read.
        QTest::keyClick(win.field, Qt::Key_Tab);
        QTRY_VERIFY(win.after->hasFocus());
        QCOMPARE(win.field->text(), shown);
        QCOMPARE(win.field->date(), used);
    }

    // All rows start from 31/12/2026, so each step crosses a boundary. Day up gives 1 Jan 2027,
    // and month down gives 30 Nov because November has no 31st. In the English rows cursor 1 is in
    // the month and cursor 4 in the day.
    void arrowsMoveThePartUnderTheCursor_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("used");
        QTest::newRow("day up across the month") << 1 << 1 << int(Qt::Key_Up) << QDate(2027, 1, 1);
        QTest::newRow("month down") << 1 << 4 << int(Qt::Key_Down) << QDate(2026, 11, 30);
        QTest::newRow("year up") << 1 << 8 << int(Qt::Key_Up) << QDate(2027, 12, 31);
        QTest::newRow("en: month up, first") << 3 << 1 << int(Qt::Key_Up) << QDate(2027, 1, 31);
        QTest::newRow("en: day down, second") << 3 << 4 << int(Qt::Key_Down) << QDate(2026, 12, 30);
    }
    void arrowsMoveThePartUnderTheCursor()
    {
        QFETCH(int, language);
        const auto back = inLanguage(language);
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
        // The cursor stays put, so repeated presses keep changing the same part.
        QCOMPARE(win.field->cursorPosition(), cursor);
    }

    void calendarPicksADate()
    {
        Window win;
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        win.field->setDate(QDate(2026, 12, 15));
        win.field->setFocus();
        QSignalSpy finished(win.field, &QLineEdit::editingFinished);
        // Alt+Down opens the calendar, found as a child of the field. The spy is made before this,
        // so an emission from the pick is counted.
        QTest::keyClick(win.field, Qt::Key_Down, Qt::AltModifier);
        auto *calendar = win.field->findChild<QCalendarWidget *>();
        QTRY_VERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 15));
        // Emitting activated picks a day without finding its cell on screen. The calendar must
        // then close at once, write the date day first, report editingFinished once and hand focus
        // back.
        Q_EMIT calendar->activated(QDate(2026, 12, 3));
        QVERIFY(!calendar->isVisible());
        QCOMPARE(win.field->text(), QStringLiteral("03/12/2026"));
        QCOMPARE(finished.count(), 1);
        QTRY_VERIFY(win.field->hasFocus());
    }

    // A field made before the session's language was read takes its order
    // when next used, keeping its date.
    void followsALanguageSetAfterIt()
    {
        Window win;
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        // The date is set under the language in force before. After the switch to 3, tabbing in
        // already shows it month first, and 2/3/27 typed without leaving is read as 3 February.
        win.field->setDate(QDate(2026, 11, 1));
        const auto back = inLanguage(3);
        win.before->setFocus();
        QTest::keyClick(win.before, Qt::Key_Tab);
        QTRY_VERIFY(win.field->hasFocus());
        QCOMPARE(win.field->text(), QStringLiteral("11/01/2026"));
        QCOMPARE(win.field->date(), QDate(2026, 11, 1));
        QTest::keyClicks(win.field, QStringLiteral("2/3/27"));
        QCOMPARE(win.field->date(), QDate(2027, 2, 3));
    }
};

QTEST_MAIN(tst_DateField)
#include "tst_datefield.moc"
