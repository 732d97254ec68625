#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace nuvra::formats {

// The workstation's ANSI code page of the planners' files. Our own table:
// QStringEncoder (ICU) writes 0x1A for what the page lacks, the planners
// expect '?'.
//
// One byte per UTF-16 unit: a character outside the BMP becomes "??", so a
// field padded to n units stays n bytes wide.
QByteArray encodeWindows1252(QStringView text);
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, unassigned in the page, read as the
// C1 controls of the same value, as Windows reads them.
QString decodeWindows1252(QByteArrayView bytes);

} // namespace nuvra::formats
