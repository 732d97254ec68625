#include "formats/text/filenames.h"

#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/workstation.h"

#include <QDir>
#include <QFileInfo>

namespace nuvra::formats {

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

QString fileNameDate(const QDate &date)
{
    return date.toString(frame::workstation().shortDateFormat).replace(u'/', u'-');
}

QString firstFreeFilePath(const QString &folder, const QString &prefix, const QDate &serverDate,
                          const QString &extension)
{
    const QString base = joinPath(folder, prefix + u'-' + fileNameDate(serverDate));
    QString path = base + extension;
    // A folder of that name counts as taken too: the file could not be created there.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = base + u'_' + QString::number(n) + extension;
    return path;
}

void ensureFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return;
    if (!QDir().mkpath(folder))
        throw frame::Failure(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
}

QString carimboArquivo(const QDateTime &momento)
{
    const frame::Workstation &ws = frame::workstation();
    QString text = momento.time() == QTime(0, 0) ? momento.date().toString(ws.shortDateFormat)
                                                  : momento.toString(ws.dateTimeFormat);
    text = frame::SubstituiTexto(text, QStringLiteral("/"), QString());
    text = frame::SubstituiTexto(text, QStringLiteral(":"), QString());
    return frame::SubstituiTexto(text, QStringLiteral(" "), QStringLiteral("_"));
}

} // namespace nuvra::formats
