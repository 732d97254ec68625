#include "frame/widgets/datefield.h"

#include "frame/core/workstation.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QCoreApplication>
#include <QStringList>

#include <array>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(DateField)
};
} // namespace

namespace nuvra::frame {

namespace {

// The parts of the date as the session's language orders them: two digits
// for day and month, four for the year, one separator between them.
struct Layout {
    QString format = QStringLiteral("dd/MM/yyyy");
    QChar separator = u'/';
    std::array<QChar, 3> kind{u'd', u'M', u'y'};
    std::array<int, 3> start{0, 3, 6};
    std::array<int, 3> end{2, 5, 10};
};

Layout layoutOf(const QString &format)
{
    Layout l;
    QChar separator;
    for (const QChar c : format) {
        if (!c.isLetter()) {
            separator = c;
            break;
        }
    }
    const QStringList parts = separator.isNull() ? QStringList() : format.split(separator);
    std::array<QChar, 3> kind;
    int at = 0;
    for (int i = 0; i < parts.size() && i < 3; ++i) {
        kind[size_t(i)] = parts[i].isEmpty() ? QChar() : parts[i][0];
        if (parts[i] != QString(parts[i].size(), kind[size_t(i)]))
            return l; // anything else is read as the day first
    }
    const QString kinds = QString(kind.data(), 3);
    if (parts.size() != 3 || !kinds.contains(u'd') || !kinds.contains(u'M') || !kinds.contains(u'y'))
        return l;
    l.separator = separator;
    l.kind = kind;
    QStringList full;
    for (size_t i = 0; i < 3; ++i) {
        const int length = kind[i] == u'y' ? 4 : 2;
        l.start[i] = at;
        l.end[i] = at + length;
        at += length + 1;
        full << QString(length, kind[i]);
    }
    l.format = full.join(separator);
    return l;
}

QDate parseIn(const QString &text, const Layout &l)
{
    // text() drops the mask's blanks: "1/11/26" is what "1_/11/26__" says.
    const QStringList parts = text.trimmed().split(l.separator);
    if (parts.size() != 3)
        return {};
    int day = 0, month = 0, year = 0;
    for (size_t i = 0; i < 3; ++i) {
        const QString &part = parts[qsizetype(i)];
        static const QRegularExpression dayOrMonth(QStringLiteral("^\\d{1,2}$"));
        static const QRegularExpression yearForm(QStringLiteral("^(\\d{2}|\\d{4})$"));
        if (!(l.kind[i] == u'y' ? yearForm : dayOrMonth).match(part).hasMatch())
            return {};
        const int n = part.toInt();
        if (l.kind[i] == u'd')
            day = n;
        else if (l.kind[i] == u'M')
            month = n;
        else
            year = part.size() == 2 ? 2000 + n : n;
    }
    return QDate(year, month, day);
}

QString maskOf(const Layout &l)
{
    QString mask;
    for (size_t i = 0; i < 3; ++i) {
        if (i > 0)
            mask += QStringLiteral("\\") + l.separator;
        mask += QString(l.end[i] - l.start[i], u'9');
    }
    return mask + QStringLiteral(";_");
}

} // namespace

DateField::DateField(QWidget *parent)
    : QLineEdit(parent)
{
    followLanguage();
    QAction *open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("calendario"));
    open->setToolTip(Tr::tr("Calendário (Alt+Seta abaixo)"));
    connect(open, &QAction::triggered, this, &DateField::showCalendar);
    connect(this, &QLineEdit::textChanged, this, &DateField::textWasEdited);
    // Room for the whole date and the button, in any font.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 40);
}

// The language may come after the field was made (the session's is read
// at each DBSync): the date stays, its parts move.
void DateField::followLanguage()
{
    const Layout l = layoutOf(displayConventions().shortDateFormat);
    if (l.format == m_format)
        return;
    const QDate d = date();
    m_format = l.format;
    setInputMask(maskOf(l));
    if (d.isValid())
        setText(d.toString(m_format));
}

QDate DateField::parse(const QString &text)
{
    return parseIn(text, layoutOf(displayConventions().shortDateFormat));
}

QDate DateField::date() const
{
    return parseIn(text(), layoutOf(m_format));
}

void DateField::setDate(QDate date)
{
    followLanguage();
    setText(date.isValid() ? date.toString(m_format) : QString());
}

void DateField::normalize()
{
    const QDate d = date();
    if (d.isValid() && text() != d.toString(m_format)) {
        const int cursor = cursorPosition();
        setText(d.toString(m_format));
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
    followLanguage();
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
    const QString typed = event->text();
    if (typed.size() == 1 && (QStringLiteral("/.-").contains(typed) || typed[0] == layoutOf(m_format).separator) &&
        !hasSelectedText()) {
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
    const Layout l = layoutOf(m_format);
    const int pos = cursorPosition();
    QString shown = displayText(); // the parts in full, '_' where blank
    const auto blank = [&shown, &l](size_t part, int from) {
        for (int i = from; i < l.end[part]; ++i)
            shown[i] = u'_';
    };
    int cursor = pos;
    if (pos == l.start[0] || pos == l.start[1] || pos == l.start[2]) {
        // Right after a part Qt already stepped past: the slash is that part's end.
        blank(pos == l.start[0] ? 0 : pos == l.start[1] ? 1 : 2, pos);
    } else if (pos == l.end[0] || pos == l.end[1]) {
        const size_t next = pos == l.end[0] ? 1 : 2;
        cursor = l.start[next];
        blank(next, cursor);
    } else {
        const size_t part = pos < l.end[0] ? 0 : pos < l.end[1] ? 1 : 2;
        if (part == 2)
            return;
        cursor = l.start[part + 1];
        blank(part, pos);
        blank(part + 1, cursor);
    }
    QStringList parts;
    for (size_t i = 0; i < 3; ++i)
        parts << shown.mid(l.start[i], l.end[i] - l.start[i]).remove(u'_');
    setText(parts.join(l.separator));
    setCursorPosition(cursor);
}

// Up and Down move the part under the cursor, as the platform's date fields do.
void DateField::step(int direction)
{
    normalize();
    const QDate d = date();
    if (!d.isValid())
        return;
    const Layout l = layoutOf(m_format);
    const int cursor = cursorPosition();
    const QChar kind = l.kind[cursor <= l.end[0] ? 0 : cursor <= l.end[1] ? 1 : 2];
    const QDate moved = kind == u'd' ? d.addDays(direction) : kind == u'M' ? d.addMonths(direction) : d.addYears(direction);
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
