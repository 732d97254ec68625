#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Names of the planners' files. Callers pass the server's date and time
// (DataServidor), never the workstation clock: every workstation of a
// company must produce the same names.
namespace nuvra::formats {

struct FileName;

// folder + "/" + name, without doubling a separator the folder ends with.
QString joinPath(const QString &folder, const QString &name);

// The date in the workstation's short date format with "/" as "-"
// ("13-12-2026" under Brazilian settings).
QString fileNameDate(const QDate &date);

// prefix-<date><extension> in the folder, numbered "_1", "_2"... when taken.
FileName plannerFileName(const QString &folder, const QString &prefix, const QDate &serverDate,
                         const QString &extension = QStringLiteral(".txt"));

// folder/prefix-<date><extension>; when that is taken, prefix-<date>_1,
// then _2 and so on: the first free number. Existing files are never
// reused.
QString firstFreeFilePath(const QString &folder, const QString &prefix, const QDate &serverDate,
                          const QString &extension = QStringLiteral(".txt"));

// Creates the folder with any missing parents; frame::Failure when it cannot.
void ensureFolder(const QString &folder);

// The stamp of the generic planner's and Visilog's names: the date and time
// in the workstation's format without "/" and ":", blanks as "_"
// ("13122026_101530"); at exactly midnight the date alone ("13122026"),
// as the desktop wrote a date-time with no time part.
QString carimboArquivo(const QDateTime &momento);

} // namespace nuvra::formats
