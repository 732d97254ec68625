/*
 * Converts between QString and Windows-1252 bytes, one UTF-16 unit to one byte, using a single
 * 32-entry table for 0x80..0x9F in both directions.
 */
#include "formats/text/windows1252.h"

namespace nuvra::formats {

namespace {

// 0x80..0x9F of Windows-1252; the unassigned bytes map to their own C1 value.
constexpr char16_t highControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeUnit(char16_t c)
{
    // ASCII and 0xA0..0xFF have the same values in Unicode and in the page, so they pass straight
    // through. Any other unit is looked up in the table and otherwise becomes '?', including each
    // half of a surrogate pair.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (highControls[i] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

QByteArray encodeWindows1252(QStringView text)
{
    QByteArray out;
    out.resize(text.size());
    char *p = out.data();
    for (const QChar c : text)
        *p++ = encodeUnit(c.unicode());
    return out;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *p = out.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *p++ = QChar(u >= 0x80 && u < 0xA0 ? highControls[u - 0x80] : char16_t(u));
    }
    return out;
}

} // namespace nuvra::formats
