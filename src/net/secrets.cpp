/*
 * Masks secrets in text before it is shown. withoutSecrets replaces each secret, plus its standard
 * and URL-safe Base64 forms, with "***". Matching allows each character of the secret to be
 * spelled raw, as "+" for a space, percent-encoded, as a JSON escape or as an XML or HTML
 * character reference, with case folded. choicesAt lists the spellings possible at one position,
 * matchFrom walks the secret's code points through them with backtracking, and replaceSpellings
 * scans the text from left to right. shownUrl gives an address without its user info.
 */
#include "net/serviceclient.h"

#include <QVarLengthArray>

#include <algorithm>

namespace nuvra::net {

namespace {

// One way to read a character at a position: the code point, and how many UTF-16 units of the text
// that spelling takes.
struct Decoded {
    char32_t cp;
    qsizetype length; // units of the text it took
};
using Choices = QVarLengthArray<Decoded, 6>;

// Value of one hex digit in either case, or -1 for any other character.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The number written in hex at text[p, p + digits), or -1.
long hexAt(const QString &text, qsizetype p, int digits)
{
    // A run that would reach past the end of the text fails instead of reading out of range. For
    // example, hexAt("%4", 1, 2) is -1, while hexAt("%41", 1, 2) is 0x41.
    if (p + digits > text.size())
        return -1;
    long value = 0;
    for (int i = 0; i < digits; ++i) {
        const int h = hexValue(text[p + i]);
        if (h < 0)
            return -1;
        value = value * 16 + h;
    }
    return value;
}

// A surrogate pair is read as one code point of length 2. A lone surrogate is returned as it
// stands, with length 1.
Decoded rawAt(const QString &text, qsizetype p)
{
    const QChar c = text[p];
    if (c.isHighSurrogate() && p + 1 < text.size() && text[p + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[p + 1]), 2};
    return {c.unicode(), 1};
}

// A percent-encoded character: its UTF-8 bytes, or one Latin-1 byte.
void percentAt(const QString &text, qsizetype p, Choices &out)
{
    // Both readings are offered: the single byte as a Latin-1 character taking 3 units, and, when
    // it leads a UTF-8 sequence, the whole sequence. For example, "%C3%A9" gives U+00C3 of length
    // 3 and U+00E9 of length 6.
    const long first = text[p] == u'%' ? hexAt(text, p + 1, 2) : -1;
    if (first < 0)
        return;
    out.append({char32_t(first), 3});
    int extra = 0;
    char32_t cp = 0;
    // The lead byte gives the number of continuation bytes (1 to 3) and its payload bits. Any
    // other byte stops at the Latin-1 reading.
    if ((first & 0xE0) == 0xC0) {
        extra = 1;
        cp = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        extra = 2;
        cp = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        extra = 3;
        cp = first & 0x07;
    }
    qsizetype q = p + 3;
    // Each continuation must be "%" plus two hex digits with the top bits 10. One bad byte drops
    // the multi-byte reading and leaves the Latin-1 one.
    for (int i = 0; i < extra; ++i, q += 3) {
        const long next = q < text.size() && text[q] == u'%' ? hexAt(text, q + 1, 2) : -1;
        if (next < 0 || (next & 0xC0) != 0x80)
            return;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Continuing the example, 0xC3 leaves 0x03, and 0xA9 adds its low six bits 0x29, so the result
    // is (0x03 << 6) | 0x29 = 0xE9.
    if (extra > 0)
        out.append({cp, q - p});
}

// An XML or HTML character reference.
bool entityAt(const QString &text, qsizetype p, Decoded &out)
{
    if (text[p] != u'&')
        return false;
    // A reference must close within 12 units of the "&", which bounds the search for long runs of
    // text without a semicolon.
    const qsizetype end = text.indexOf(u';', p + 1);
    if (end < 0 || end - p > 12)
        return false;
    const QString name = text.mid(p + 1, end - p - 1);
    static const std::pair<const char *, char32_t> named[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    for (const auto &[n, cp] : named) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
            out = {cp, end - p + 1};
            return true;
        }
    }
    // Numeric references: "&#233;" and "&#xE9;" both give U+00E9 with length 6. "&#;" and "&#x;"
    // are rejected, the latter because parsing an empty number fails.
    if (!name.startsWith(u'#') || name.size() < 2)
        return false;
    bool ok = false;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const uint value = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
    if (!ok || value > 0x10FFFF)
        return false;
    out = {char32_t(value), end - p + 1};
    return true;
}

// A JSON escape; the escaped character may itself be written as an entity
// (JSON carried in XML).
void jsonAt(const QString &text, qsizetype p, Choices &out)
{
    // A lone backslash at the end of the text has nothing to escape.
    if (text[p] != u'\\' || p + 1 >= text.size())
        return;
    // The escaped character may itself be a reference. For example, "\&quot;" reads as '"' with
    // length 1 + 6 = 7.
    Decoded next = rawAt(text, p + 1);
    Decoded entity;
    if (entityAt(text, p + 1, entity))
        next = entity;
    switch (next.cp) {
    // These characters stand for themselves, and the length covers the backslash plus however the
    // character was written.
    case '"': case '\\': case '/': case '\'': out.append({next.cp, 1 + next.length}); return;
    case 'b': out.append({'\b', 2}); return;
    case 'f': out.append({'\f', 2}); return;
    case 'n': out.append({'\n', 2}); return;
    case 'r': out.append({'\r', 2}); return;
    case 't': out.append({'\t', 2}); return;
    case 'u': break;
    default: return;
    }
    const long unit = hexAt(text, p + 2, 4);
    if (unit < 0)
        return;
    if (QChar::isHighSurrogate(char32_t(unit)) && text.mid(p + 6, 2).compare(u"\\u", Qt::CaseInsensitive) == 0) {
        const long low = hexAt(text, p + 8, 4);
        if (low >= 0 && QChar::isLowSurrogate(char32_t(low))) {
            out.append({QChar::surrogateToUcs4(char16_t(unit), char16_t(low)), 12});
            return;
        }
    }
    out.append({char32_t(unit), 6});
}

// Every way the text at p may spell one character.
Choices choicesAt(const QString &text, qsizetype p)
{
    // The raw reading always comes first, so matchFrom tries the literal character before any
    // decoded spelling.
    Choices out;
    out.append(rawAt(text, p));
    if (text[p] == u'+')
        out.append({' ', 1});
    percentAt(text, p, out);
    jsonAt(text, p, out);
    Decoded entity;
    if (entityAt(text, p, entity))
        out.append(entity);
    return out;
}

// Also equal when case-folded, so "K" matches "k".
bool same(char32_t a, char32_t b)
{
    return a == b || QChar::toCaseFolded(a) == QChar::toCaseFolded(b);
}

// Where a spelling of secret[i...] starting at p ends, or -1.
qsizetype matchFrom(const QString &text, qsizetype p, const QList<uint> &secret, qsizetype i)
{
    // Success once every code point of the secret is matched: the position reached is where the
    // match ends. Recursion goes one level per secret character.
    if (i == secret.size())
        return p;
    if (p >= text.size())
        return -1;
    // Tries each reading in turn and backtracks when the rest of the secret fails. For example,
    // with "%C3%A9" it tries the 3-unit "Ã" before the 6-unit "é".
    for (const Decoded &d : choicesAt(text, p)) {
        if (!same(d.cp, char32_t(secret[i])))
            continue;
        const qsizetype end = matchFrom(text, p + d.length, secret, i + 1);
        if (end >= 0)
            return end;
    }
    return -1;
}

QString replaceSpellings(const QString &text, const QString &secret)
{
    const QList<uint> cps = secret.toUcs4();
    QString out;
    qsizetype copied = 0;
    // After a match the scan resumes at the match's end. Otherwise it moves on one unit, so a
    // match can start inside a surrogate pair or escape that failed to match as a whole.
    for (qsizetype p = 0; p < text.size();) {
        const qsizetype end = matchFrom(text, p, cps, 0);
        if (end > p) {
            out += QStringView(text).mid(copied, p - copied);
            out += QStringLiteral("***");
            p = copied = end;
        } else {
            ++p;
        }
    }
    // Nothing was replaced, so the input is returned without building a copy.
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace

// Empty secrets are skipped, so they never mask anything. Each remaining secret also adds its
// padded Base64 and its URL-safe unpadded Base64 of its UTF-8 bytes.
QString withoutSecrets(QString text, const QStringList &secrets)
{
    QStringList all;
    for (const QString &s : secrets) {
        if (s.isEmpty())
            continue;
        all << s;
        // Base64 is case-sensitive and no character-by-character spelling.
        const QByteArray utf8 = s.toUtf8();
        for (const QByteArray::Base64Options options :
             {QByteArray::Base64Options(QByteArray::Base64Encoding), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals})
            all << QString::fromLatin1(utf8.toBase64(options));
    }
    // Longest first: a secret inside another goes with it.
    std::sort(all.begin(), all.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    // Each pass masks every spelling of one secret before the next secret is looked for in the
    // already masked text.
    for (const QString &s : all)
        text = replaceSpellings(text, s);
    return text;
}

// User name and password are dropped from the address. The rest stays for display.
QString shownUrl(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

} // namespace nuvra::net
