#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace nuvra::frame {

// A date as a person types it, its parts in the order of the session's
// language (dd/MM/yyyy, MM/dd/yyyy in English): digits overwrite from the
// cursor, the slashes are skipped whether typed or not, a day or month of one digit
// and a year of two are taken, and the field shows exactly the date that
// will be used once the typing ends. A half-typed date stays as typed and
// date() is invalid, so the caller can refuse it. Alt+Down, F4 or the
// button at the end open a calendar in the session's language.
class DateField final : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    // Invalid while the text is not a whole date.
    QDate date() const;
    void setDate(QDate date);
    // Rewrites a whole date in full (dd/MM/yyyy or the language's order);
    // leaves anything else.
    void normalize();

    void showCalendar();

    // The date the text makes in the language's order, or an invalid one.
    static QDate parse(const QString &text);

Q_SIGNALS:
    void dateChanged(QDate date);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void step(int direction);
    void nextPart();
    void textWasEdited();
    void followLanguage();

    QString m_format; // the one the mask was made for
    QDate m_last;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace nuvra::frame
