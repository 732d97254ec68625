#pragma once

#include <QString>

namespace nuvra::frame {

// The session's language: 1 Portuguese, 2 Spanish, 3 English. Installs our
// own catalogue (nuvra_roteirizacao_<es|en>.qm from folder), Qt's for its own
// texts (dialogs, print preview, key names), the locale and the
// displayConventions() of the dates and numbers shown. What is stored or
// sent to a planner is never translated: those texts do not go through the
// catalogues, and files keep the workstation's conventions.
void applyLanguage(int language, const QString &folder);
// Takes the catalogues out again and gives back the locale found before;
// dates and numbers are shown in Portuguese again.
void removeLanguage();

// 1, 2 or 3 from a language setting such as "es", "es_AR.UTF-8", "en_US" or
// "pt_BR"; 0 when it names none of them.
int languageFromName(const QString &name);
// The first of LC_ALL, LC_MESSAGES and LANG that is set, as the usual tools
// read them; 1 when none names one of the three.
int languageFromEnvironment();

} // namespace nuvra::frame
