/*
 * Path helpers for export files: joining a folder and a name, a date fit for file names, the
 * numbered planner name and its first free path, creating the target folder, and a date-time
 * stamp. Date and time formats come from the workstation settings, so the names follow them.
 */
#include "formats/text/filenames.h"

#include "formats/text/textfile.h"

#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/workstation.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(FormatsTextFile)
};
} // namespace

namespace nuvra::formats {

QString joinPath(const QString &folder, const QString &name)
{
    // An empty folder gives the bare name, a relative path; a folder ending in '\' keeps that
    // separator.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

QString fileNameDate(const QDate &date)
{
    // Only '/' is replaced; any other separator of the short date format stays in the name.
    return date.toString(frame::workstation().shortDateFormat).replace(u'/', u'-');
}

FileName plannerFileName(const QString &folder, const QString &prefix, const QDate &serverDate,
                         const QString &extension)
{
    return {folder, prefix + u'-' + fileNameDate(serverDate), extension};
}

QString firstFreeFilePath(const QString &folder, const QString &prefix, const QDate &serverDate,
                          const QString &extension)
{
    return plannerFileName(folder, prefix, serverDate, extension).firstFree();
}

void ensureFolder(const QString &folder)
{
    // An existing directory returns at once. A plain file of that name is not a directory, so
    // mkpath fails and Failure is thrown.
    if (QFileInfo(folder).isDir())
        return;
    if (!QDir().mkpath(folder))
        throw frame::Failure(Tr::tr("Não foi possível criar a pasta \"%1\".").arg(folder));
}

QString carimboArquivo(const QDateTime &momento)
{
    const frame::Workstation &ws = frame::workstation();
    // Only an exact midnight takes the date-only format; 00:00:01 already takes the date-time
    // format.
    QString text = momento.time() == QTime(0, 0) ? momento.date().toString(ws.shortDateFormat)
                                                  : momento.toString(ws.dateTimeFormat);
    // Only '/', ':' and blanks are touched; any other character of the format, such as '-' or '.',
    // stays in the stamp.
    text = frame::SubstituiTexto(text, QStringLiteral("/"), QString());
    text = frame::SubstituiTexto(text, QStringLiteral(":"), QString());
    return frame::SubstituiTexto(text, QStringLiteral(" "), QStringLiteral("_"));
}

} // namespace nuvra::formats
