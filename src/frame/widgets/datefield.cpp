#include "frame/widgets/datefield.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(DateField)
};
} // namespace

namespace nuvra::frame {

namespace {

const QString kFormat = QStringLiteral("dd/MM/yyyy");

} // namespace

DateField::DateField(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    QAction *open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("calendario"));
    open->setToolTip(Tr::tr("Calendário (Alt+Seta abaixo)"));
    connect(open, &QAction::triggered, this, &DateField::showCalendar);
    connect(this, &QLineEdit::textChanged, this, &DateField::textWasEdited);
    // Room for the whole date and the button, in any font.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 40);
}

QDate DateField::parse(const QString &text)
{
    // text() drops the mask's blanks: "1/11/26" is what "1_/11/26__" says.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += 2000;
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QDate DateField::date() const
{
    return parse(text());
}

void DateField::setDate(QDate date)
{
    setText(date.isValid() ? date.toString(kFormat) : QString());
}

void DateField::normalize()
{
    const QDate d = date();
    if (d.isValid() && text() != d.toString(kFormat)) {
        const int cursor = cursorPosition();
        setText(d.toString(kFormat));
        setCursorPosition(cursor);
    }
}

void DateField::textWasEdited()
{
    const QDate d = date();
    if (d != m_last) {
        m_last = d;
        Q_EMIT dateChanged(d);
    }
}

void DateField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Coming in by keyboard, the first digit typed starts a new date.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        selectAll();
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason)
        normalize();
    QLineEdit::focusOutEvent(event);
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    if (event->text().size() == 1 && QStringLiteral("/.-").contains(event->text()) && !hasSelectedText()) {
        nextPart();
        return;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && event->modifiers() == Qt::NoModifier) {
        step(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    // Written in full first: the mask holds editingFinished back while
    // "1/2/26" has blanks.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        normalize();
    QLineEdit::keyPressEvent(event);
}

// A slash ends the part being typed: what is left of it goes ("1/" is day
// 1, not 15 after clicking on "15"), and the next part starts afresh.
void DateField::nextPart()
{
    const int pos = cursorPosition();
    QString shown = displayText(); // dd/MM/yyyy, '_' where blank
    const auto blank = [&shown](int from, int to) {
        for (int i = from; i < to; ++i)
            shown[i] = u'_';
    };
    const auto partEnd = [](int start) { return start == 0 ? 2 : start == 3 ? 5 : 10; };
    int cursor = pos;
    if (pos == 0 || pos == 3 || pos == 6) {
        // Right after a part Qt already stepped past: the slash is that part's end.
        blank(pos, partEnd(pos));
    } else if (pos == 2 || pos == 5) {
        cursor = pos + 1;
        blank(cursor, partEnd(cursor));
    } else {
        const int end = pos < 2 ? 2 : pos < 5 ? 5 : 10;
        if (end == 10)
            return;
        cursor = end + 1;
        blank(pos, end);
        blank(cursor, partEnd(cursor));
    }
    const auto part = [&shown](int from, int length) { return shown.mid(from, length).remove(u'_'); };
    setText(part(0, 2) + u'/' + part(3, 2) + u'/' + part(6, 4));
    setCursorPosition(cursor);
}

// Up and Down move the part under the cursor, as the platform's date fields do.
void DateField::step(int direction)
{
    normalize();
    const QDate d = date();
    if (!d.isValid())
        return;
    const int cursor = cursorPosition();
    const QDate moved = cursor <= 2 ? d.addDays(direction) : cursor <= 5 ? d.addMonths(direction) : d.addYears(direction);
    setDate(moved);
    setCursorPosition(cursor);
}

void DateField::showCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("calendarioPopup"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate picked) {
            setDate(picked);
            m_calendar->close();
            setFocus(Qt::PopupFocusReason);
            Q_EMIT editingFinished();
        });
        connect(m_calendar, &QCalendarWidget::clicked, m_calendar, &QCalendarWidget::activated);
    }
    m_calendar->setLocale(QLocale()); // the session's language, set after this field was made
    const QDate d = date();
    m_calendar->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    m_calendar->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        if (at.y() + m_calendar->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_calendar->height());
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - m_calendar->width())));
    }
    m_calendar->move(at);
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

} // namespace nuvra::frame
