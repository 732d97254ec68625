#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace nuvra::formats {

// Writes an OLE2 compound file (version 3, 512-byte sectors) whose root
// storage holds a single stream: all that an Excel 97-2003 workbook needs.
//
// A stream shorter than the 4096-byte mini-stream cutoff would have to be
// kept in the mini stream; instead it is padded with zero bytes up to 4096,
// as Excel does with its own small workbooks, so every stream lives in
// regular sectors and no mini FAT is written.
class CompoundFile {
public:
    static constexpr qint64 kSectorSize = 512;
    static constexpr qint64 kMinimumStreamSize = 4096;
    // Offsets inside a BIFF stream are 32-bit; stay well clear of the edge.
    static constexpr qint64 kMaximumStreamSize = 0x7FFFFFFF;

    // Size of the file that write() produces for a stream of that size.
    static qint64 fileSize(qint64 streamSize);

    // Throws std::invalid_argument for a stream name that is empty or longer
    // than 31 characters or a stream over kMaximumStreamSize, and
    // std::runtime_error when the device does not take every byte.
    static void write(QIODevice &device, const QString &streamName, QByteArrayView stream);

    // The same file made in place: file holds kSectorSize bytes of room for
    // the header, then the stream; the header is filled in and the sectors
    // after the stream appended, so the stream is never copied.
    static void completeAroundStream(QByteArray &file, const QString &streamName);
};

} // namespace nuvra::formats
