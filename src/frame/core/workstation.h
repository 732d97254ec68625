#pragma once

#include <QChar>
#include <QString>

namespace nuvra::frame {

// What the desktop took from the workstation's regional settings. Files,
// file names, SQL and whatever a peer reads keep these in every language.
struct Workstation {
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString dateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QString codePage = QStringLiteral("Windows-1252");
};

Workstation &workstation();

// How dates and numbers are shown to a person: the workstation's own in
// Portuguese, the session language's otherwise (applyLanguage sets it).
struct DisplayConventions {
    QString shortDateFormat;
    QString dateTimeFormat;
    QChar decimalSeparator;
    QChar thousandSeparator;
};

DisplayConventions displayConventions();
// 2 Spanish, 3 English; anything else is the workstation's.
void setDisplayLanguage(int language);

} // namespace nuvra::frame
