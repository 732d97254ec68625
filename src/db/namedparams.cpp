#include "db/namedparams.h"

#include <vector>

namespace nuvra::db {

namespace {

// Character classes of PostgreSQL's lexer. It reads UTF-8 bytes and takes
// every byte >= 0x80 for a letter; in UTF-16 that is every unit >= 0x80.
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isIdentStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
}

bool isIdentCont(char16_t c) // identifiers may hold '$', dollar-quote tags may not
{
    return isIdentStart(c) || isDigit(c) || c == u'$';
}

bool isSpace(char16_t c) // not U+00A0 and the like: the server reads those as letters
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

bool isNewline(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

// What came before, as far as telling a parameter from a slice needs.
enum class Prev { Nothing, Word, ArrayWord, Number, Literal, Param, Open, Close, Other };

// A '[' right after a value subscripts it; any other opens an array.
enum class Bracket { Paren, Subscript, Array };

class Parser {
public:
    explicit Parser(const QString &s) : m_s(s), m_d(s.constData()), m_n(s.size()) {}

    NamedStatement run()
    {
        m_out.sql.reserve(m_n + 8);
        while (m_i < m_n)
            step();
        m_out.sql += QStringView(m_d + m_copied, m_n - m_copied);
        return std::move(m_out);
    }

private:
    char16_t at(qsizetype k) const { return k < m_n ? m_d[k].unicode() : 0; }

    void step()
    {
        const char16_t c = m_d[m_i].unicode();
        const char16_t c1 = at(m_i + 1);
        if (isSpace(c)) {
            ++m_i;
        } else if (c == u'-' && c1 == u'-') {
            while (m_i < m_n && !isNewline(m_d[m_i].unicode()))
                ++m_i;
        } else if (c == u'/' && c1 == u'*') {
            skipBlockComment();
        } else if (c == u'\'') {
            m_i = stringEnd(m_i + 1, false);
            m_prev = Prev::Literal;
        } else if (c == u'"') {
            m_i = quotedIdentifierEnd(m_i + 1);
            m_prev = Prev::Literal;
        } else if (isIdentStart(c)) {
            word();
        } else if (isDigit(c) || (c == u'.' && isDigit(c1))) {
            number();
        } else if (c == u'$') {
            dollar();
        } else if (c == u':') {
            colon();
        } else {
            punctuation(c);
        }
    }

    void skipBlockComment() // nested, as the server reads them
    {
        int depth = 1;
        m_i += 2;
        while (m_i < m_n && depth > 0) {
            if (m_d[m_i] == u'/' && at(m_i + 1) == u'*') {
                ++depth;
                m_i += 2;
            } else if (m_d[m_i] == u'*' && at(m_i + 1) == u'/') {
                --depth;
                m_i += 2;
            } else {
                ++m_i;
            }
        }
    }

    // From just after an opening quote to just after the closing one.
    qsizetype stringEnd(qsizetype j, bool escapes) const
    {
        for (;;) {
            while (j < m_n) {
                const char16_t c = m_d[j].unicode();
                if (escapes && c == u'\\') {
                    j += 2;
                } else if (c == u'\'') {
                    if (at(j + 1) != u'\'')
                        break;
                    j += 2;
                } else {
                    ++j;
                }
            }
            if (j >= m_n)
                return m_n;
            ++j;
            // 'a' <newline> 'b' is one string; it matters only where the
            // continuation takes backslash escapes too.
            if (!escapes)
                return j;
            const qsizetype next = continuedQuote(j);
            if (next < 0)
                return j;
            j = next + 1;
        }
    }

    // The quote that continues a string closed just before j: blanks and
    // comments holding at least one line break lie between. -1 when none.
    qsizetype continuedQuote(qsizetype j) const
    {
        bool lineBreak = false;
        while (j < m_n) {
            const char16_t c = m_d[j].unicode();
            if (c == u' ' || c == u'\t' || c == u'\f') {
                ++j;
            } else if (isNewline(c)) {
                lineBreak = true;
                ++j;
            } else if (c == u'-' && at(j + 1) == u'-') {
                while (j < m_n && !isNewline(m_d[j].unicode()))
                    ++j;
                if (j >= m_n)
                    return -1; // a comment counts only with the line break after it
            } else {
                break;
            }
        }
        return lineBreak && j < m_n && m_d[j] == u'\'' ? j : -1;
    }

    qsizetype quotedIdentifierEnd(qsizetype j) const
    {
        while (j < m_n) {
            if (m_d[j] == u'"') {
                if (at(j + 1) != u'"')
                    return j + 1;
                j += 2;
            } else {
                ++j;
            }
        }
        return m_n;
    }

    void word()
    {
        const char16_t c = m_d[m_i].unicode();
        const char16_t c1 = at(m_i + 1);
        const bool u = c == u'u' || c == u'U';
        if (c1 == u'\'' && (c == u'e' || c == u'E')) {
            m_i = stringEnd(m_i + 2, true);
            m_prev = Prev::Literal;
        } else if (c1 == u'\'' && QStringView(u"bBxXnN").contains(QChar(c))) {
            m_i = stringEnd(m_i + 2, false);
            m_prev = Prev::Literal;
        } else if (u && c1 == u'&' && at(m_i + 2) == u'\'') {
            m_i = stringEnd(m_i + 3, false);
            m_prev = Prev::Literal;
        } else if (u && c1 == u'&' && at(m_i + 2) == u'"') {
            m_i = quotedIdentifierEnd(m_i + 3);
            m_prev = Prev::Literal;
        } else {
            const qsizetype start = m_i;
            while (m_i < m_n && isIdentCont(m_d[m_i].unicode()))
                ++m_i;
            const bool array = QStringView(m_d + start, m_i - start).compare(u"array", Qt::CaseInsensitive) == 0;
            m_prev = array ? Prev::ArrayWord : Prev::Word;
        }
    }

    void number()
    {
        while (m_i < m_n && isDigit(m_d[m_i].unicode()))
            ++m_i;
        if (at(m_i) == u'.' && at(m_i + 1) != u'.') {
            ++m_i;
            while (m_i < m_n && isDigit(m_d[m_i].unicode()))
                ++m_i;
        }
        const char16_t e = at(m_i);
        const char16_t sign = at(m_i + 1);
        if ((e == u'e' || e == u'E') &&
            (isDigit(sign) || ((sign == u'+' || sign == u'-') && isDigit(at(m_i + 2))))) {
            m_i += 2;
            while (m_i < m_n && isDigit(m_d[m_i].unicode()))
                ++m_i;
        }
        m_prev = Prev::Number;
    }

    // "$1", a dollar-quoted string, or a lone '$'.
    void dollar()
    {
        qsizetype j = m_i + 1;
        if (isDigit(at(j))) {
            while (j < m_n && isDigit(m_d[j].unicode()))
                ++j;
            m_i = j;
            m_prev = Prev::Param;
            return;
        }
        if (j < m_n && isIdentStart(m_d[j].unicode())) {
            while (j < m_n && (isIdentStart(m_d[j].unicode()) || isDigit(m_d[j].unicode())))
                ++j;
        }
        if (at(j) != u'$') {
            ++m_i;
            m_prev = Prev::Other;
            return;
        }
        const QStringView delimiter(m_d + m_i, j + 1 - m_i);
        const qsizetype close = QStringView(m_s).indexOf(delimiter, j + 1);
        m_i = close < 0 ? m_n : close + delimiter.size();
        m_prev = Prev::Literal;
    }

    void colon()
    {
        const char16_t c1 = at(m_i + 1);
        if (c1 == u':' || c1 == u'=') { // cast, assignment
            m_i += 2;
            m_prev = Prev::Other;
            return;
        }
        if (!(isIdentStart(c1) || isDigit(c1)) || !parameterMayStartHere()) {
            ++m_i;
            m_prev = Prev::Other;
            return;
        }
        // A name that starts with a digit stops before a '$', as a number does.
        qsizetype j = m_i + 1;
        const bool numeric = isDigit(c1);
        while (j < m_n && (numeric ? isIdentCont(m_d[j].unicode()) && m_d[j] != u'$' : isIdentCont(m_d[j].unicode())))
            ++j;
        const QString name = QStringView(m_d + m_i + 1, j - m_i - 1).toString().toUpper();
        qsizetype index = m_out.names.indexOf(name);
        if (index < 0) {
            m_out.names.append(name);
            index = m_out.names.size() - 1;
        }
        m_out.sql += QStringView(m_d + m_copied, m_i - m_copied);
        m_out.sql += u'$';
        m_out.sql += QString::number(index + 1);
        m_i = m_copied = j;
        m_prev = Prev::Param;
    }

    bool parameterMayStartHere() const
    {
        // "a:b", "a[1:2]", "$q$x$q$:b" and ":::b": the "$n" would join what
        // stands before it (after a '$', "$$1" opens a quote).
        const char16_t before = m_i > 0 ? m_d[m_i - 1].unicode() : 0;
        if (isIdentCont(before) || before == u']' || before == u':')
            return false;
        // The server reads "a[:2]" and "a[1 :2]" as slices. After a word the
        // colon stays a parameter: a keyword cannot be told from a column.
        if (!m_brackets.empty() && m_brackets.back() == Bracket::Subscript)
            return m_prev != Prev::Open && m_prev != Prev::Number && m_prev != Prev::Close &&
                   m_prev != Prev::Literal;
        return true;
    }

    void punctuation(char16_t c)
    {
        ++m_i;
        if (c == u'(') {
            m_brackets.push_back(Bracket::Paren);
            m_prev = Prev::Open;
        } else if (c == u'[') {
            const bool subscript = m_prev == Prev::Word || m_prev == Prev::Literal || m_prev == Prev::Param ||
                                   m_prev == Prev::Close;
            m_brackets.push_back(subscript ? Bracket::Subscript : Bracket::Array);
            m_prev = Prev::Open;
        } else if (c == u')' || c == u']') {
            const bool paren = c == u')';
            if (!m_brackets.empty() && (m_brackets.back() == Bracket::Paren) == paren)
                m_brackets.pop_back();
            m_prev = Prev::Close;
        } else {
            m_prev = Prev::Other;
        }
    }

    const QString &m_s;
    const QChar *m_d;
    const qsizetype m_n;
    qsizetype m_i = 0;
    qsizetype m_copied = 0;
    Prev m_prev = Prev::Nothing;
    std::vector<Bracket> m_brackets;
    NamedStatement m_out;
};

} // namespace

NamedStatement parseNamedParameters(const QString &statement)
{
    return Parser(statement).run();
}

} // namespace nuvra::db
