#include "frame/core/workstation.h"

#include <QLocale>
#include <QStringList>

namespace nuvra::frame {

namespace {

// The locale's order of day, month and year and its separator, but always
// dd, MM and yyyy: a short year or a one-digit day reads ambiguously.
QString fullDateFormat(const QLocale &locale)
{
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QString order;
    QChar separator;
    for (const QChar c : shortFormat) {
        if (c == u'd' || c == u'M' || c == u'y') {
            if (!order.contains(c))
                order += c;
        } else if (separator.isNull() && !order.isEmpty() && !c.isLetter()) {
            separator = c;
        }
    }
    if (order.size() != 3 || separator.isNull())
        return QStringLiteral("dd/MM/yyyy");
    QStringList parts;
    for (const QChar c : order)
        parts << (c == u'd' ? QStringLiteral("dd") : c == u'M' ? QStringLiteral("MM") : QStringLiteral("yyyy"));
    return parts.join(separator);
}

DisplayConventions conventionsOf(const QLocale &locale)
{
    DisplayConventions c;
    c.shortDateFormat = fullDateFormat(locale);
    c.dateTimeFormat = c.shortDateFormat + QStringLiteral(" HH:mm:ss");
    c.decimalSeparator = locale.decimalPoint().at(0);
    c.thousandSeparator = locale.groupSeparator().at(0);
    return c;
}

int &displayLanguage()
{
    static int language = 1;
    return language;
}

} // namespace

Workstation &workstation()
{
    static Workstation settings;
    return settings;
}

void setDisplayLanguage(int language)
{
    displayLanguage() = language;
}

DisplayConventions displayConventions()
{
    switch (displayLanguage()) {
    case 2: {
        static const DisplayConventions spanish = conventionsOf(QLocale(QLocale::Spanish, QLocale::Spain));
        return spanish;
    }
    case 3: {
        static const DisplayConventions english = conventionsOf(QLocale(QLocale::English, QLocale::UnitedStates));
        return english;
    }
    default: {
        // Read each time: the workstation's settings are the desktop's to change.
        const Workstation &ws = workstation();
        return {ws.shortDateFormat, ws.dateTimeFormat, ws.decimalSeparator, ws.thousandSeparator};
    }
    }
}

} // namespace nuvra::frame
