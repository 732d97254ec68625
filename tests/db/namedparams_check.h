#pragma once
// What the ":name" parser promises for any text, checked by the fuzz target
// and by tst_namedparams over the seed corpus. The output is read back with a
// second lexer written after PostgreSQL 15's scan.l, so a placeholder that
// the server would read inside a string or comment is caught.

#include "db/namedparams.h"

#include <cstring>
#include <vector>

namespace nuvra::test {

namespace serverlexer {

enum class Kind { Param, ParamJunk, Code, Quoted, Comment };

struct Token {
    qsizetype start;
    qsizetype end;
    Kind kind;
};

// scan.l works on bytes and takes any byte >= 0x80 for a letter; every
// UTF-16 unit of a non-ASCII character is >= 0x80 too.
inline bool letter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
inline bool digit(int c)
{
    return c >= '0' && c <= '9';
}
inline bool identCont(int c)
{
    return letter(c) || digit(c) || c == '$';
}
inline bool space(int c) // PostgreSQL 15: no \v
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
inline bool newline(int c)
{
    return c == '\n' || c == '\r';
}
inline bool opChar(int c)
{
    return c > 0 && c < 0x80 && std::strchr("~!@#^&|`?+-*/%<>=", c);
}

class Lexer {
public:
    explicit Lexer(const QString &s) : m_s(s), m_n(s.size()) {}

    std::vector<Token> tokens()
    {
        std::vector<Token> out;
        qsizetype i = 0;
        while (i < m_n) {
            const int c = ch(i);
            if (space(c)) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            Kind kind = Kind::Code;
            if (c == '-' && ch(i + 1) == '-') {
                while (i < m_n && !newline(ch(i)))
                    ++i;
                kind = Kind::Comment;
            } else if (c == '/' && ch(i + 1) == '*') {
                i = commentEnd(i + 2);
                kind = Kind::Comment;
            } else if (c == '\'') {
                i = stringEnd(i + 1, false);
                kind = Kind::Quoted;
            } else if (c == '"') {
                i = identifierEnd(i + 1);
                kind = Kind::Quoted;
            } else if ((c == 'e' || c == 'E') && ch(i + 1) == '\'') {
                i = stringEnd(i + 2, true);
                kind = Kind::Quoted;
            } else if ((c == 'b' || c == 'B' || c == 'x' || c == 'X' || c == 'n' || c == 'N') && ch(i + 1) == '\'') {
                i = stringEnd(i + 2, false);
                kind = Kind::Quoted;
            } else if ((c == 'u' || c == 'U') && ch(i + 1) == '&' && ch(i + 2) == '\'') {
                i = stringEnd(i + 3, false);
                kind = Kind::Quoted;
            } else if ((c == 'u' || c == 'U') && ch(i + 1) == '&' && ch(i + 2) == '"') {
                i = identifierEnd(i + 3);
                kind = Kind::Quoted;
            } else if (c == '$' && digit(ch(i + 1))) {
                ++i;
                while (digit(ch(i)))
                    ++i;
                kind = letter(ch(i)) ? Kind::ParamJunk : Kind::Param;
            } else if (c == '$' && delimiterLength(i) > 0) {
                i = dollarStringEnd(i);
                kind = Kind::Quoted;
            } else if (letter(c)) {
                while (identCont(ch(i)))
                    ++i;
            } else if (digit(c) || (c == '.' && digit(ch(i + 1)))) {
                i = numberEnd(i);
            } else if (opChar(c)) {
                i = operatorEnd(i);
            } else if (c == ':' && (ch(i + 1) == ':' || ch(i + 1) == '=')) {
                i += 2;
            } else {
                ++i; // self characters, a lone '$', anything else
            }
            out.push_back({start, i, kind});
        }
        return out;
    }

private:
    int ch(qsizetype k) const { return k < m_n ? m_s[k].unicode() : -1; }

    // <xc>: xcstart nests, \*+\/ closes.
    qsizetype commentEnd(qsizetype j) const
    {
        int depth = 0;
        while (j < m_n) {
            if (ch(j) == '/' && ch(j + 1) == '*') {
                ++depth;
                j += 2;
            } else if (ch(j) == '*') {
                while (ch(j) == '*')
                    ++j;
                if (ch(j) == '/') {
                    ++j;
                    if (depth-- == 0)
                        return j;
                }
            } else {
                ++j;
            }
        }
        return m_n;
    }

    // <xq>/<xe> then <xqs>: a quote after blanks holding a line break
    // continues the same string, in the same state.
    qsizetype stringEnd(qsizetype j, bool backslash) const
    {
        for (;;) {
            for (;;) {
                if (j >= m_n)
                    return m_n;
                if (ch(j) == '\'') {
                    if (ch(j + 1) != '\'') {
                        ++j;
                        break;
                    }
                    j += 2;
                } else if (backslash && ch(j) == '\\') {
                    j = qMin(m_n, j + 2);
                } else {
                    ++j;
                }
            }
            qsizetype k = j;
            // {horiz_whitespace}*
            for (;;) {
                if (ch(k) == ' ' || ch(k) == '\t' || ch(k) == '\f') {
                    ++k;
                } else if (ch(k) == '-' && ch(k + 1) == '-') {
                    while (k < m_n && !newline(ch(k)))
                        ++k;
                } else {
                    break;
                }
            }
            if (!newline(ch(k)))
                return j;
            ++k;
            // {special_whitespace}*
            for (;;) {
                if (space(ch(k))) {
                    ++k;
                } else if (ch(k) == '-' && ch(k + 1) == '-') {
                    qsizetype e = k;
                    while (e < m_n && !newline(ch(e)))
                        ++e;
                    if (e >= m_n)
                        break;
                    k = e + 1;
                } else {
                    break;
                }
            }
            if (ch(k) != '\'')
                return j;
            j = k + 1;
        }
    }

    qsizetype identifierEnd(qsizetype j) const
    {
        for (;;) {
            if (j >= m_n)
                return m_n;
            if (ch(j) == '"') {
                if (ch(j + 1) != '"')
                    return j + 1;
                j += 2;
            } else {
                ++j;
            }
        }
    }

    // dolqdelim: \$({dolq_start}{dolq_cont}*)?\$
    qsizetype delimiterLength(qsizetype k) const
    {
        qsizetype m = k + 1;
        if (letter(ch(m))) {
            ++m;
            while (letter(ch(m)) || digit(ch(m)))
                ++m;
        }
        return ch(m) == '$' ? m + 1 - k : 0;
    }

    // <xdolq>: another delimiter gives back its last '$', which may open
    // the right one.
    qsizetype dollarStringEnd(qsizetype start) const
    {
        const qsizetype length = delimiterLength(start);
        const QStringView tag = QStringView(m_s).mid(start, length);
        qsizetype j = start + length;
        while (j < m_n) {
            if (ch(j) != '$') {
                ++j;
                continue;
            }
            if (const qsizetype other = delimiterLength(j); other > 0) {
                if (QStringView(m_s).mid(j, other) == tag)
                    return j + other;
                j += other - 1;
            } else {
                ++j;
                while (letter(ch(j)) || digit(ch(j)))
                    ++j;
            }
        }
        return m_n;
    }

    // integer, decimal, real; what PostgreSQL 15 calls junk after a number
    // lexes on as PostgreSQL 14 did, the stricter reading here.
    qsizetype numberEnd(qsizetype j) const
    {
        while (digit(ch(j)))
            ++j;
        if (ch(j) == '.' && ch(j + 1) != '.') {
            ++j;
            while (digit(ch(j)))
                ++j;
        }
        if ((ch(j) == 'e' || ch(j) == 'E') &&
            (digit(ch(j + 1)) || ((ch(j + 1) == '+' || ch(j + 1) == '-') && digit(ch(j + 2))))) {
            j += 2;
            while (digit(ch(j)))
                ++j;
        }
        return j;
    }

    // {operator}, cut where a comment starts inside it.
    qsizetype operatorEnd(qsizetype j) const
    {
        const qsizetype start = j;
        while (opChar(ch(j))) {
            if (j > start && ((ch(j) == '*' && ch(j - 1) == '/') || (ch(j) == '-' && ch(j - 1) == '-')))
                return j - 1;
            ++j;
        }
        return j;
    }

    const QString &m_s;
    const qsizetype m_n;
};

} // namespace serverlexer

// Empty when parseNamedParameters kept its promises on input, else what broke:
// the output is the input with some ":name" turned into "$n"; every name
// stands after its colon in the input (upper-cased) and is numbered in order
// of first appearance; the server reads each "$n" as a parameter token of
// its own, never inside a string, quoted name, comment or longer token.
inline QString namedParametersViolation(const QString &input)
{
    const db::NamedStatement parsed = db::parseNamedParameters(input);
    const QString &out = parsed.sql;
    const QStringList &names = parsed.names;
    for (qsizetype k = 0; k < names.size(); ++k)
        if (names[k].isEmpty() || names.indexOf(names[k]) != k)
            return QStringLiteral("name %1 is empty or repeated").arg(k + 1);

    struct Placeholder {
        qsizetype start;
        qsizetype end;
    };
    std::vector<Placeholder> placeholders;
    qsizetype highest = 0;
    qsizetype i = 0;
    qsizetype o = 0;
    const qsizetype n = input.size();
    while (i < n || o < out.size()) {
        if (i < n && o < out.size() && input[i] == out[o]) {
            ++i;
            ++o;
            continue;
        }
        if (!(i < n && input[i] == u':' && o < out.size() && out[o] == u'$'))
            return QStringLiteral("output differs from the input at %1/%2").arg(i).arg(o);
        qsizetype e = o + 1;
        while (e < out.size() && out[e].isDigit() && out[e].unicode() < 0x80)
            ++e;
        bool ok = false;
        const qsizetype number = out.mid(o + 1, e - o - 1).toLongLong(&ok);
        if (!ok || number < 1 || number > names.size())
            return QStringLiteral("placeholder at %1 has no name").arg(o);
        if (number > highest + 1)
            return QStringLiteral("$%1 appears before $%2").arg(number).arg(highest + 1);
        highest = qMax(highest, number);
        // The name's length in the input; upper case may change it (ß, SS).
        const QString &name = names[number - 1];
        qsizetype length = 0;
        for (qsizetype l = 1; l <= qMin(name.size(), n - i - 1) && length == 0; ++l) {
            if (input.mid(i + 1, l).toUpper() != name)
                continue;
            const qsizetype after = i + 1 + l;
            const bool aligned = (after == n && e == out.size()) ||
                                 (after < n && e < out.size() &&
                                  (input[after] == out[e] || (input[after] == u':' && out[e] == u'$')));
            if (aligned)
                length = l;
        }
        if (length == 0)
            return QStringLiteral("name %1 does not follow the colon at %2").arg(name).arg(i);
        placeholders.push_back({o, e});
        i += 1 + length;
        o = e;
    }
    if (highest != names.size())
        return QStringLiteral("%1 names but %2 numbered").arg(names.size()).arg(highest);

    const std::vector<serverlexer::Token> tokens = serverlexer::Lexer(out).tokens();
    auto token = tokens.begin();
    for (const Placeholder &p : placeholders) {
        while (token != tokens.end() && token->end <= p.start)
            ++token;
        if (token == tokens.end() || token->start != p.start || token->end != p.end ||
            token->kind != serverlexer::Kind::Param)
            return QStringLiteral("the server would not read %1 at %2 as a parameter")
                .arg(out.mid(p.start, p.end - p.start))
                .arg(p.start);
    }
    return {};
}

} // namespace nuvra::test
