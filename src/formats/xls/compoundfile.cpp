/*
 * Lays out and emits a version 3 compound file that holds one stream: the header sector, the
 * stream sectors, one directory sector, then the FAT and DIFAT sectors. layoutFor derives every
 * sector position from the stream size alone, and header, directory, fat and difat each build one
 * region from that Layout. As a result, write and completeAroundStream differ only in whether the
 * stream is sent to a device or left in place in a buffer. Sector numbers count from the first
 * sector after the header, so the stream begins at sector 0.
 */
#include "formats/xls/compoundfile.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace nuvra::formats {

namespace {

constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;

constexpr int kEntriesPerSector = int(CompoundFile::kSectorSize / 4);
constexpr int kHeaderDifatEntries = 109;
// The last entry of a DIFAT sector chains to the next one.
constexpr int kDifatEntriesPerSector = kEntriesPerSector - 1;
constexpr int kDirectoryEntrySize = 128;

struct Layout {
    qint64 declaredStreamSize = 0;
    quint32 streamSectors = 0;
    quint32 directorySector = 0;
    quint32 firstFatSector = 0;
    quint32 fatSectors = 0;
    quint32 firstDifatSector = 0;
    quint32 difatSectors = 0;

    // Counts the sectors after the header: stream, the single directory sector, FAT and DIFAT;
    // fileSize adds one for the header.
    quint32 totalSectors() const { return streamSectors + 1 + fatSectors + difatSectors; }
};

quint32 ceilDiv(quint64 a, quint64 b) { return quint32((a + b - 1) / b); }

// Stream first, then the directory, then the FAT and DIFAT that describe
// them; the FAT must also cover its own sectors and the DIFAT ones, hence
// the fixed-point loop.
Layout layoutFor(qint64 streamSize)
{
    if (streamSize < 0 || streamSize > CompoundFile::kMaximumStreamSize)
        throw std::invalid_argument("CompoundFile: stream of " + std::to_string(streamSize)
                                    + " bytes is larger than a compound file stream may be");
    Layout l;
    l.declaredStreamSize = std::max(streamSize, CompoundFile::kMinimumStreamSize);
    l.streamSectors = ceilDiv(quint64(l.declaredStreamSize), CompoundFile::kSectorSize);
    // Each round recounts the FAT and DIFAT from the total they must cover, until nothing changes.
    // For a 4096-byte stream, 8 stream sectors plus the directory make 9, so 1 FAT sector; the
    // total is then 10, which still needs 1 FAT sector and no DIFAT, so the second round stops.
    for (;;) {
        const quint32 fat = ceilDiv(l.totalSectors(), kEntriesPerSector);
        // The header lists the first 109 FAT sectors, and each further 127 need one DIFAT sector.
        const quint32 difat = fat > quint32(kHeaderDifatEntries)
                                  ? ceilDiv(fat - kHeaderDifatEntries, kDifatEntriesPerSector)
                                  : 0;
        if (fat == l.fatSectors && difat == l.difatSectors)
            break;
        l.fatSectors = fat;
        l.difatSectors = difat;
    }
    l.directorySector = l.streamSectors;
    l.firstFatSector = l.directorySector + 1;
    l.firstDifatSector = l.firstFatSector + l.fatSectors;
    return l;
}

void put16(QByteArray &b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }
void put64(QByteArray &b, qsizetype at, quint64 v) { qToLittleEndian(v, b.data() + at); }

void writeAll(QIODevice &device, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 n = device.write(data, size);
        if (n <= 0)
            throw std::runtime_error("CompoundFile: write failed: " + device.errorString().toStdString());
        data += n;
        size -= n;
    }
}

void writeAll(QIODevice &device, const QByteArray &bytes) { writeAll(device, bytes.constData(), bytes.size()); }

QByteArray header(const Layout &l)
{
    static const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // Zero-filled, so every field not set below is zero.
    QByteArray h(CompoundFile::kSectorSize, '\0');
    std::copy(std::begin(signature), std::end(signature), h.begin());
    put16(h, 24, 0x003E); // minor version
    put16(h, 26, 0x0003); // major version: 512-byte sectors
    put16(h, 28, 0xFFFE); // little-endian
    put16(h, 30, 9);      // sector size 2^9
    put16(h, 32, 6);      // mini sector size 2^6
    put32(h, 40, 0);      // directory sector count: always 0 in version 3
    put32(h, 44, l.fatSectors);
    put32(h, 48, l.directorySector);
    put32(h, 52, 0);      // transaction signature
    // The mini-stream cutoff equals the size every stream is padded to, so the stream is always
    // read as a regular one.
    put32(h, 56, quint32(CompoundFile::kMinimumStreamSize));
    put32(h, 60, kEndOfChain); // no mini FAT
    put32(h, 64, 0);
    put32(h, 68, l.difatSectors ? l.firstDifatSector : kEndOfChain);
    put32(h, 72, l.difatSectors);
    for (int i = 0; i < kHeaderDifatEntries; ++i)
        put32(h, 76 + 4 * i, quint32(i) < l.fatSectors ? l.firstFatSector + i : kFreeSector);
    return h;
}

void putDirectoryEntry(QByteArray &sector, int index, const QString &name, quint8 type,
                       quint32 child, quint32 start, quint64 size)
{
    const qsizetype at = qsizetype(index) * kDirectoryEntrySize;
    // The name goes in as UTF-16LE, and the zero-filled sector supplies its terminator, which the
    // length field counts: "Workbook" gives (8 + 1) * 2 = 18. An empty name gives length 0, which
    // marks an unused entry.
    for (qsizetype i = 0; i < name.size(); ++i)
        put16(sector, at + 2 * i, name.at(i).unicode());
    put16(sector, at + 64, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
    sector[at + 66] = char(type);
    sector[at + 67] = char(name.isEmpty() ? 0 : 1); // black: a one-node tree is trivially balanced
    put32(sector, at + 68, kNoStream);               // left sibling
    put32(sector, at + 72, kNoStream);               // right sibling
    put32(sector, at + 76, child);
    put32(sector, at + 116, start);
    put64(sector, at + 120, size);
}

QByteArray directory(const Layout &l, const QString &streamName)
{
    QByteArray d(CompoundFile::kSectorSize, '\0');
    // Entry 0 is the root storage, with entry 1 as its only child and, since there is no mini
    // stream, an end-of-chain start and size 0. Entry 1 is the stream, starting at sector 0 with
    // its padded size.
    putDirectoryEntry(d, 0, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    putDirectoryEntry(d, 1, streamName, 2, kNoStream, 0, quint64(l.declaredStreamSize));
    for (int i = 2; i < int(CompoundFile::kSectorSize / kDirectoryEntrySize); ++i)
        putDirectoryEntry(d, i, QString(), 0, kNoStream, 0, 0);
    return d;
}

QByteArray fat(const Layout &l)
{
    // Every byte is 0xFF, so every entry not set below reads as free, including those past
    // totalSectors in the last FAT sector.
    QByteArray f(qsizetype(l.fatSectors) * CompoundFile::kSectorSize, char(0xFF)); // all free
    quint32 sector = 0;
    // Chains stream sectors 0, 1, 2... and points the last one to end-of-chain. There are at least
    // 8 of them, so sector stops at streamSectors - 1.
    for (; sector + 1 < l.streamSectors; ++sector)
        put32(f, 4 * sector, sector + 1);
    put32(f, 4 * sector, kEndOfChain);
    put32(f, 4 * qsizetype(l.directorySector), kEndOfChain);
    for (quint32 i = 0; i < l.fatSectors; ++i)
        put32(f, 4 * qsizetype(l.firstFatSector + i), kFatSector);
    for (quint32 i = 0; i < l.difatSectors; ++i)
        put32(f, 4 * qsizetype(l.firstDifatSector + i), kDifatSector);
    return f;
}

QByteArray difat(const Layout &l)
{
    QByteArray d(qsizetype(l.difatSectors) * CompoundFile::kSectorSize, char(0xFF));
    // The header slots hold FAT sectors 0 to 108, so the DIFAT continues from index 109 with 127
    // per sector. Each DIFAT sector ends with the next DIFAT sector's number or end-of-chain.
    quint32 fatIndex = kHeaderDifatEntries;
    for (quint32 s = 0; s < l.difatSectors; ++s) {
        const qsizetype base = qsizetype(s) * CompoundFile::kSectorSize;
        for (int i = 0; i < kDifatEntriesPerSector && fatIndex < l.fatSectors; ++i, ++fatIndex)
            put32(d, base + 4 * i, l.firstFatSector + fatIndex);
        put32(d, base + 4 * kDifatEntriesPerSector,
              s + 1 < l.difatSectors ? l.firstDifatSector + s + 1 : kEndOfChain);
    }
    return d;
}

void checkStreamName(const QString &streamName)
{
    // A directory name holds 32 UTF-16 units including its terminator.
    if (streamName.isEmpty() || streamName.size() > 31)
        throw std::invalid_argument("CompoundFile: a stream name has 1 to 31 characters");
}

} // namespace

qint64 CompoundFile::fileSize(qint64 streamSize)
{
    // Throws through layoutFor for the same sizes write refuses, which is what save relies on.
    return kSectorSize * (1 + qint64(layoutFor(streamSize).totalSectors()));
}

void CompoundFile::write(QIODevice &device, const QString &streamName, QByteArrayView stream)
{
    // The name and size are checked before the first byte goes out, so a refused request leaves
    // the device untouched.
    checkStreamName(streamName);
    const Layout l = layoutFor(stream.size());

    // Regions go out in sector order: header, stream, zero padding to whole sectors and to at
    // least 4096 bytes, directory, FAT, DIFAT.
    writeAll(device, header(l));
    writeAll(device, stream.data(), stream.size());
    const qint64 padding = qint64(l.streamSectors) * kSectorSize - stream.size();
    if (padding > 0)
        writeAll(device, QByteArray(padding, '\0'));
    writeAll(device, directory(l, streamName));
    writeAll(device, fat(l));
    writeAll(device, difat(l));
}

void CompoundFile::completeAroundStream(QByteArray &file, const QString &streamName)
{
    checkStreamName(streamName);
    if (file.size() < kSectorSize)
        throw std::invalid_argument("CompoundFile: no room for the header before the stream");
    // Everything after the first sector counts as the stream. The result holds the same bytes
    // write() would send for it.
    const qint64 streamSize = file.size() - kSectorSize;
    const Layout l = layoutFor(streamSize);
    const QByteArray h = header(l);
    std::memcpy(file.data(), h.constData(), size_t(kSectorSize));
    const qint64 padding = qint64(l.streamSectors) * kSectorSize - streamSize;
    if (padding > 0) {
        const qsizetype at = file.size();
        // resize leaves the new bytes uninitialized, hence the zero fill.
        file.resize(at + padding);
        std::memset(file.data() + at, 0, size_t(padding));
    }
    file += directory(l, streamName);
    file += fat(l);
    file += difat(l);
}

} // namespace nuvra::formats
