#pragma once

#include <QString>

#include <initializer_list>

namespace nuvra::frame {

// Where the user last chose a file of a kind ("retorno/empresa-5"), kept per
// user on the workstation, so the next dialog of that kind opens there.
// Empty when none was chosen or the folder is gone.
QString lastFolder(const QString &kind);
void rememberFolder(const QString &kind, const QString &chosenFile);

// The first of the folders given that exists, else the user's home.
QString firstExistingFolder(std::initializer_list<QString> folders);

} // namespace nuvra::frame
