/*
 * Turns a value into display text under a list's display format and a set of date and number
 * conventions. formatWith picks the case from the value's type and the format's characters, and
 * hands numbered formats to groupThousands for rounding and grouping. formatForDisplay supplies
 * the session's conventions, and formatForWorkstation builds them from the workstation's settings.
 */
#include "frame/core/displayformat.h"

#include "frame/core/workstation.h"

#include <QDateTime>
#include <cfloat>
#include <cmath>

namespace nuvra::frame {

namespace {

// Rounds the magnitude, prints it with a '.' point, then splits off the fraction and inserts the
// thousand separator every three digits counted from the right. For example, 1234567.891 with 2
// decimals gives "1234567.89", then fraction "<dec>89" and digits "1234567", which become
// "1<th>234<th>567<dec>89".
QString groupThousands(double value, int decimals, const DisplayConventions &shown)
{
    // Half away from zero, as the desktop's number formats round.
    const double scale = std::pow(10.0, decimals);
    // The nudge of a few epsilons lifts values stored just below a half, such as 2.675 held as
    // 2.67499…, so they round up as written.
    const double rounded = std::floor(std::fabs(value) * scale * (1 + 4 * DBL_EPSILON) + 0.5) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    // The sign is tested on the rounded text, so -0.001 with 2 decimals prints as plain zero.
    const bool negative = value < 0 && digits.toDouble() != 0; // no "-0,00"
    QString fraction;
    if (decimals > 0) {
        fraction = shown.decimalSeparator + digits.mid(digits.size() - decimals);
        // Drops the fraction digits and the '.' that QString::number put before them.
        digits.chop(decimals + 1);
    }
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + fraction.size() + 1);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit that still has a multiple of three digits at or after
        // it: with 7 digits, that is before positions 1 and 4.
        if (i > 0 && (n - i) % 3 == 0)
            grouped += shown.thousandSeparator;
        grouped += digits[i];
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + fraction;
}

QString formatWith(const QVariant &value, const QString &displayFormat, const DisplayConventions &shown)
{
    // Null or invalid values show as empty text, whatever the format.
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    const bool isNumber = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong ||
                          type == QMetaType::Float;
    // Only formats with '#' are grouped; the decimals are the characters after the first '.', so
    // "##,##0.00" (dot at 6, size 9) gives 2.
    if (isNumber && displayFormat.contains(u'#')) {
        const qsizetype dot = displayFormat.indexOf(u'.');
        const int decimals = dot < 0 ? 0 : int(displayFormat.size() - dot - 1);
        return groupThousands(value.toDouble(), decimals, shown);
    }
    if (type == QMetaType::QDate) {
        return value.toDate().toString(shown.shortDateFormat);
    }
    if (type == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // With no format, a date-time at midnight shows only its date; a format without 'h' also
        // keeps only the date.
        if (displayFormat.isEmpty() && dt.time() == QTime(0, 0))
            return dt.date().toString(shown.shortDateFormat);
        if (displayFormat.isEmpty() || displayFormat.contains(u'h'))
            return dt.toString(shown.dateTimeFormat);
        return dt.date().toString(shown.shortDateFormat);
    }
    // Floating values without a '#' format keep up to 15 significant digits and only swap the
    // decimal point; integers fall through to their plain text.
    if (type == QMetaType::Double || type == QMetaType::Float) {
        QString text = QString::number(value.toDouble(), 'g', 15);
        text.replace(u'.', shown.decimalSeparator);
        return text;
    }
    return value.toString();
}

} // namespace

QString formatForDisplay(const QVariant &value, const QString &displayFormat)
{
    return formatWith(value, displayFormat, displayConventions());
}

QString formatForWorkstation(const QVariant &value, const QString &displayFormat)
{
    const Workstation &ws = workstation();
    return formatWith(value, displayFormat,
                      {ws.shortDateFormat, ws.dateTimeFormat, ws.decimalSeparator, ws.thousandSeparator});
}

} // namespace nuvra::frame
