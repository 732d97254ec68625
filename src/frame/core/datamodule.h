#pragma once

#include "db/connection.h"

#include <QString>

namespace nuvra::frame {

// Holds the one connection every statement of the plug-in runs on, under
// the alias "Data_Base", and the session's language.
class TDataModule_Library {
public:
    TDataModule_Library();

    db::Connection Database1{QStringLiteral("Data_Base")};
    int activeLanguage = 1; // 1 Portuguese, 2 Spanish, 3 English

    // Optional translation file of the grid texts beside the host's executable.
    QString gridTranslationFile;
    int gridTranslationLanguage = 0;

    void DataModuleCreate(const QString &hostExecutableDir);
    void SetEmpresa(double company);
    void Database1AfterConnect();
};

} // namespace nuvra::frame
