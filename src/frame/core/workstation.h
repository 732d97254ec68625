#pragma once

#include <QChar>
#include <QString>

namespace nuvra::frame {

// What the desktop took from the workstation's regional settings.
struct Workstation {
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString dateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QString codePage = QStringLiteral("Windows-1252");
};

Workstation &workstation();

} // namespace nuvra::frame
