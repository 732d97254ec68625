/*
 * Turns HTML character references in a text into the characters they stand for. decodeHtmlEntities
 * scans for '&', takes the text up to the next ';' when it is close enough, and asks
 * referenceValue for its character. referenceValue reads numeric references itself and looks names
 * up in a table built once, on first use. Anything that resolves to nothing is copied as written,
 * one character at a time.
 */
#include "registry/core/tf_sefaz.h"

#include <QHash>

namespace nuvra::registry {

namespace {

const QHash<QString, char32_t> &entityTable()
{
    // Built by the lambda on the first call only; every later call returns the same table.
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t;
        // HTML 4's Latin-1 names, in code-point order from 160.
        static const char *const latin1[] = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
            "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
            "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
            "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
            "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
            "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
            "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
            "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
            "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        // Each Latin-1 name takes the next code point: nbsp is 160, iexcl 161, and so on up to
        // yuml at 255.
        char32_t code = 160;
        for (const char *name : latin1)
            t.insert(QString::fromLatin1(name), code++);
        const std::pair<const char *, char32_t> others[] = {
            {"quot", 34},    {"amp", 38},     {"apos", 39},    {"lt", 60},      {"gt", 62},
            {"OElig", 338},  {"oelig", 339},  {"Scaron", 352}, {"scaron", 353}, {"Yuml", 376},
            {"ndash", 8211}, {"mdash", 8212}, {"lsquo", 8216}, {"rsquo", 8217}, {"ldquo", 8220},
            {"rdquo", 8221}, {"bull", 8226},  {"hellip", 8230}, {"euro", 8364}, {"trade", 8482}};
        for (const auto &[name, c] : others)
            t.insert(QString::fromLatin1(name), c);
        return t;
    }();
    return table;
}

// The character a reference stands for, or 0 when it is not one.
char32_t referenceValue(QStringView body)
{
    if (body.startsWith(u'#')) {
        bool ok = false;
        // '#x41' and '#X41' are read as hexadecimal from the third character; '#65' is read as
        // decimal from the second.
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const QStringView digits = body.mid(hex ? 2 : 1);
        if (digits.isEmpty())
            return 0;
        for (QChar c : digits)
            if (!(hex ? isxdigit(c.unicode()) && c.unicode() < 128 : c.isDigit() && c.unicode() < 128))
                return 0;
        const uint value = digits.toUInt(&ok, hex ? 16 : 10);
        // Zero, values past the last Unicode code point and surrogate halves name no character,
        // and an overflowing number fails toUInt.
        if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        return char32_t(value);
    }
    return entityTable().value(body.toString(), 0);
}

} // namespace

QString decodeHtmlEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'&') {
            const qsizetype semi = text.indexOf(u';', i + 1);
            // The body must be non-empty and at most 11 characters: in '&amp;' the ';' is 4
            // positions after '&' and passes, while '&;' or a ';' far ahead leaves the '&'
            // literal.
            if (semi > i + 1 && semi - i <= 12) {
                const char32_t value = referenceValue(QStringView(text).mid(i + 1, semi - i - 1));
                // An unresolved reference copies only its '&' here; the name and the ';' follow as
                // ordinary characters, so '&foo;' stays '&foo;'.
                if (value) {
                    const char32_t one[] = {value};
                    out += QString::fromUcs4(one, 1);
                    i = semi + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace nuvra::registry
