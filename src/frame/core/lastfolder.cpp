/*
 * Remembers, per kind of file dialog, the folder where the user last chose a file, in an INI file
 * under the user's generic configuration location. rememberFolder stores the chosen file's folder,
 * and lastFolder reads it back only while it still exists. firstExistingFolder picks a starting
 * folder from candidates and falls back to the home folder.
 */
#include "frame/core/lastfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace nuvra::frame {

namespace {

QSettings settings()
{
    return QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/NUVRA/roteirizacao.ini"),
                     QSettings::IniFormat);
}

QString key(const QString &kind)
{
    // Slashes would make QSettings nest groups, so "retorno/empresa-5" becomes the single key
    // "pastas/retorno-empresa-5".
    return QStringLiteral("pastas/") + QString(kind).replace(u'/', u'-');
}

} // namespace

QString lastFolder(const QString &kind)
{
    const QString folder = settings().value(key(kind)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFolder(const QString &kind, const QString &chosenFile)
{
    // An empty path, such as a cancelled dialog, leaves the stored folder as it was.
    if (chosenFile.isEmpty())
        return;
    settings().setValue(key(kind), QFileInfo(chosenFile).absolutePath());
}

QString firstExistingFolder(std::initializer_list<QString> folders)
{
    for (const QString &folder : folders)
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

} // namespace nuvra::frame
