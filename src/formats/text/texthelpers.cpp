/*
 * Text helpers for the planner writers: padding to a width, fixed-width fields, accent and symbol
 * removal, and number formatting under a digit pattern. The accent table and the deletion set are
 * plain arrays searched linearly for each character. formatFloat never rounds the double itself.
 * It takes the shortest decimal text of the magnitude, rounds and pads that digit string with
 * incrementDigits carrying by hand, and only then adds grouping, the separators read from
 * frame::workstation() and the sign.
 */
#include "formats/text/texthelpers.h"

#include "frame/core/displayformat.h"
#include "frame/core/workstation.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace nuvra::formats {

namespace {

// Kept in the order the planners' table gives them.
constexpr std::array<std::pair<char16_t, char16_t>, 38> accentReplacements{{
    {u'á', u'a'}, {u'à', u'a'}, {u'ã', u'a'}, {u'â', u'a'}, {u'ä', u'a'},
    {u'Á', u'A'}, {u'À', u'A'}, {u'Ã', u'A'}, {u'Â', u'A'}, {u'Ä', u'A'},
    {u'é', u'e'}, {u'è', u'e'},
    {u'É', u'E'}, {u'È', u'E'},
    {u'í', u'i'}, {u'ì', u'i'},
    {u'Í', u'I'}, {u'Ì', u'I'},
    {u'ó', u'o'}, {u'ò', u'o'}, {u'ö', u'o'}, {u'õ', u'o'}, {u'ô', u'o'},
    {u'Ó', u'O'}, {u'Ò', u'O'}, {u'Ö', u'O'}, {u'Õ', u'O'}, {u'Ô', u'O'},
    {u'ú', u'u'}, {u'ù', u'u'}, {u'ü', u'u'},
    {u'Ú', u'U'}, {u'Ù', u'U'}, {u'Ü', u'U'},
    {u'ç', u'c'}, {u'Ç', u'C'}, {u'ñ', u'n'}, {u'Ñ', u'N'},
}};

// What the planners cannot take in a name or address. The list repeats '*'
// and U+00A8, as the planners' own list does.
constexpr std::array<char16_t, 48> specialCharacters{{
    0x003C, 0x003E, 0x0021, 0x0040, 0x0023, 0x0024, 0x0025, 0x00A8, 0x0026, 0x002A, 0x0028, 0x0029,
    0x005F, 0x002B, 0x003D, 0x007B, 0x007D, 0x005B, 0x005D, 0x003F, 0x003B, 0x003A, 0x002C, 0x007C,
    0x002A, 0x0022, 0x007E, 0x005E, 0x00B4, 0x0060, 0x00A8, 0x00E6, 0x00C6, 0x00F8, 0x00A3, 0x00D8,
    0x0192, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00BD, 0x00BC, 0x00DF, 0x00B5, 0x00FE, 0x00FD, 0x00DD,
}};

// Every table entry replaces into plain ASCII, which no later entry or the
// deletion set touches, so one pass gives what entry-by-entry passes give.
char16_t replacementOf(char16_t c)
{
    // Linear scan that returns the first match; no source character appears twice, so the order
    // does not change the result. A character outside the table comes back as it is, so 'ê' stays
    // 'ê'.
    for (const auto &[from, to] : accentReplacements)
        if (from == c)
            return to;
    return c;
}

bool isSpecial(char16_t c)
{
    for (const char16_t s : specialCharacters)
        if (s == c)
            return true;
    return false;
}

// What the desktop's trim takes away: blanks and control characters.
bool isTrimmed(QChar c)
{
    // Every unit up to U+0020, which is space, tab, CR, LF and the other C0 controls; U+00A0 and
    // other Unicode spaces stay.
    return c.unicode() <= 0x20;
}

QString trimControls(const QString &texto)
{
    // Both ends move inward; a text of blanks only meets at begin == end and gives an empty text.
    qsizetype begin = 0;
    qsizetype end = texto.size();
    while (begin < end && isTrimmed(texto[begin]))
        ++begin;
    while (end > begin && isTrimmed(texto[end - 1]))
        --end;
    return texto.mid(begin, end - begin);
}

QString fill(const QString &texto, int tamanho, const QString &preenchimento, bool inFront)
{
    if (tamanho <= 0)
        return {};
    QString out = texto;
    // An empty fill could never lengthen the text, so the text is only cut. A longer fill is added
    // whole each round and can overshoot: "ab" to width 5 with "xy" behind gives "abxyxy", which
    // is cut below to "abxyx".
    if (!preenchimento.isEmpty()) {
        while (out.size() < tamanho)
            out = inFront ? QString(preenchimento + out) : QString(out + preenchimento);
    }
    return out.left(tamanho);
}

// Adds one to a string of decimal digits; returns whether it carried out of
// the first digit.
bool incrementDigits(QString &digits)
{
    // Walks from the last digit: each '9' turns to '0' and the carry moves left, and the first
    // other digit goes up by one and stops it. "199" gives "200" and false, and "99" gives "00"
    // and true. An empty string returns true at once, which formatFloat relies on when no decimals
    // are kept.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
    }
    return true;
}

} // namespace

QString completaEsquerda(const QString &texto, int tamanho, const QString &preenchimento)
{
    return fill(texto, tamanho, preenchimento, true);
}

QString completaDireita(const QString &texto, int tamanho, const QString &preenchimento)
{
    return fill(texto, tamanho, preenchimento, false);
}

QString formataCampo(const QString &texto, QChar tipo, int tamanho, bool corta)
{
    // Padding is measured on the trimmed text: "  12 " as kind 'N' at width 5 becomes "00012".
    QString out = trimControls(texto);
    if (tipo == u'A') {
        if (out.size() < tamanho)
            out += QString(tamanho - out.size(), u' ');
    } else if (tipo == u'N') {
        if (out.size() < tamanho)
            out.prepend(QString(tamanho - out.size(), u'0'));
    }
    // Without corta a longer text comes back whole; qMax makes a negative width cut to an empty
    // text.
    if (corta)
        out = out.left(qMax(tamanho, 0));
    return out;
}

QString removeAcentos(const QString &texto, bool especiais)
{
    QString out;
    out.reserve(texto.size());
    // One pass: each unit is replaced first, and the replaced unit is what the deletion test sees;
    // with especiais false nothing is dropped.
    for (const QChar c : texto) {
        const char16_t replaced = replacementOf(c.unicode());
        if (especiais && isSpecial(replaced))
            continue;
        out += QChar(replaced);
    }
    return out;
}

QString espacos(int quantidade)
{
    return quantidade > 0 ? QString(quantidade, u' ') : QString();
}

QString trocaCaractere(const QString &texto, QChar de, QChar para)
{
    QString out = texto;
    out.replace(de, para);
    return out;
}

QVariant primeiroNaoNulo(const QVariant &valor, const QVariant &alternativo)
{
    return valor.isNull() ? alternativo : valor;
}

QString formatFloat(double value, QStringView pattern)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    // Only the first '.' splits the pattern, and without one no decimals are ever shown.
    // "#,##0.00" gives minInteger 1, grouping, and 2 for both fraction bounds; "0.0##" gives
    // minFraction 1 and maxFraction 3.
    const qsizetype point = pattern.indexOf(u'.');
    const QStringView integerPattern = point < 0 ? pattern : pattern.left(point);
    const QStringView fractionPattern = point < 0 ? QStringView() : pattern.mid(point + 1);
    const int minInteger = int(integerPattern.count(u'0'));
    const bool grouped = integerPattern.contains(u',');
    const int minFraction = int(fractionPattern.count(u'0'));
    const int maxFraction = minFraction + int(fractionPattern.count(u'#'));

    // The shortest decimal form that reads back as the same double, in fixed
    // notation; rounding that form matches what a user typed in.
    QString digits = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    QString integer = digits;
    QString fraction;
    if (const qsizetype dot = digits.indexOf(u'.'); dot >= 0) {
        integer = digits.left(dot);
        fraction = digits.mid(dot + 1);
    }
    // Only the first dropped digit decides, and since these are the digits of the magnitude,
    // rounding goes away from zero. For 9.996 under "0.00", "996" keeps "99", the '6' rounds it to
    // "00" with a carry, and the integer "9" carries too and gets a '1' in front, giving 10 and
    // "00". With no decimals, 2.5 truncates to an empty fraction whose increment carries at once,
    // giving 3.
    if (fraction.size() > maxFraction) {
        const bool up = fraction[maxFraction] >= u'5';
        fraction.truncate(maxFraction);
        if (up && incrementDigits(fraction) && incrementDigits(integer))
            integer.prepend(u'1');
    }
    // Zeros are trimmed down to the '0' count and then padded back up to it, so '#' places show
    // only when they are not zero: 1.5 under "0.0##" keeps one decimal, and 1 under "0.00" gets
    // two.
    while (fraction.size() > minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);
    while (fraction.size() < minFraction)
        fraction += u'0';

    // Leading zeros only as the pattern asks; "#.00" shows 0.5 as ",50".
    qsizetype firstSignificant = 0;
    while (firstSignificant < integer.size() && integer[firstSignificant] == u'0')
        ++firstSignificant;
    // A zero integer part becomes empty here, so 0 under "#" gives an empty text.
    integer = integer.mid(firstSignificant);
    if (integer.size() < minInteger)
        integer.prepend(QString(minInteger - integer.size(), u'0'));

    const frame::Workstation &ws = frame::workstation();
    QString out;
    if (grouped) {
        const qsizetype n = integer.size();
        for (qsizetype i = 0; i < n; ++i) {
            // A separator goes before each digit that has a multiple of three digits after it:
            // "1234567" (n 7) gets one before index 1 and one before index 4. Groups are always
            // three digits, wherever the ',' sits in the pattern.
            if (i > 0 && (n - i) % 3 == 0)
                out += ws.thousandSeparator;
            out += integer[i];
        }
    } else {
        out = integer;
    }
    if (!fraction.isEmpty())
        out += ws.decimalSeparator + fraction;

    // No "-0,00" for a negative number that rounds to zero.
    const auto nonZero = [](const QString &d) {
        return std::any_of(d.cbegin(), d.cend(), [](QChar c) { return c != u'0'; });
    };
    // The test looks at the rounded digits: -0.004 under "0.00" loses its sign, while -0.005
    // rounds to 0 and "01" and keeps it.
    if (value < 0 && (nonZero(integer) || nonZero(fraction)))
        out.prepend(u'-');
    return out;
}

QString valueText(const QVariant &value)
{
    return frame::formatForWorkstation(value, QString());
}

} // namespace nuvra::formats
