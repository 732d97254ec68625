#pragma once

#include "frame/core/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// A planner's return file as the importers read it: the bytes as stored in
// ARQUIVO, the lines in Windows-1252, and the field readers. QtCore only, so
// the fuzz targets build it alone.
namespace nuvra::planners {

// A return of 10 000 stops is about 1.5 MB; a path line a few tens of KB
// per route. Anything far larger is not a planner's return.
constexpr qint64 maxReturnFileBytes = 64ll * 1024 * 1024;
// A hundred times the largest return seen; keeps a file of tiny lines from
// taking gigabytes as a list of lines.
constexpr qsizetype maxReturnFileLines = 1000000;

// What makes a file's content unreadable as a return: the text is the user's.
class ReturnFileError : public frame::Failure {
public:
    using frame::Failure::Failure;
};

// A refusal shown as an information message before the run is abandoned;
// the error message that follows names no cause of its own.
class AbandonedRunError : public ReturnFileError {
public:
    using ReturnFileError::ReturnFileError;
};

struct ReturnFile {
    QString path;
    QString fileName;   // without its folder
    qint64 size = 0;
    QByteArray bytes;   // empty when the file is above the limit (not kept)
    QString recusa;     // why it is no return file at all: a device, a pipe, a folder
};

// Reads the whole file, at most one byte past the limit. A file that cannot
// be opened or read throws a frame::Failure naming it; one that is not a
// regular file (links followed) is not read and carries its refusal.
ReturnFile readReturnFile(const QString &path);

// The file's lines: Windows-1252, each ended by LF or CR LF (the CR goes).
// Refuses with ReturnFileError what is not a regular file, an empty file, a
// file above the limit, one holding NUL bytes (not a text file) and one of
// more than maxReturnFileLines lines.
QStringList returnLines(const ReturnFile &file);
QStringList returnLines(const QByteArray &bytes);

// Trims as the desktop did: every character up to the blank, no more (a
// no-break space stays).
QStringView trimField(QStringView text);

// Characters start..start+width-1 (from 1) of a line, trimmed; empty where
// the line is shorter.
QStringView fixedField(QStringView line, int start, int width);

// A number with "." as the decimal separator whatever the workstation's
// settings: optional sign, digits, optional fraction and exponent; finite.
std::optional<double> parseDecimal(QStringView text);

// "Linha n: ..." errors of one field.
[[noreturn]] void throwFieldError(int line, const QString &field, QStringView text);

// A field's number, or the field error.
double numberField(int line, const QString &field, QStringView text);

// An order number or a distance as the messages show it: whole numbers
// without a fraction.
QString numberText(double value);

} // namespace nuvra::planners
