#include "db/namedparams.h"

namespace nuvra::db {

namespace {

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Length of the dollar-quote tag starting at i ("$tag$" or "$$"), 0 when none.
qsizetype dollarTagLength(const QString &s, qsizetype i)
{
    if (s[i] != u'$')
        return 0;
    if (i > 0 && (isIdentChar(s[i - 1]) || s[i - 1] == u'$'))
        return 0; // "a$1" or positional "$1" is not a quote
    qsizetype j = i + 1;
    if (j < s.size() && s[j].isDigit())
        return 0;
    while (j < s.size() && isIdentChar(s[j]))
        ++j;
    if (j < s.size() && s[j] == u'$')
        return j - i + 1;
    return 0;
}

} // namespace

NamedStatement parseNamedParameters(const QString &s)
{
    NamedStatement out;
    out.sql.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        out.sql += QStringView(s).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\'') {
            // A string literal; E'' strings take backslash escapes.
            const bool escapes = i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e') && (i < 2 || !isIdentChar(s[i - 2]));
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && s[j] == u'\\') {
                    j += 2;
                    continue;
                }
                if (s[j] == u'\'') {
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            copyUntil(qMin(j + 1, n));
        } else if (c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == u'"') {
                    if (j + 1 < n && s[j + 1] == u'"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            copyUntil(qMin(j + 1, n));
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            qsizetype j = s.indexOf(u'\n', i);
            copyUntil(j < 0 ? n : j);
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            int depth = 1;
            qsizetype j = i + 2;
            while (j < n && depth > 0) {
                if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
                    ++depth;
                    j += 2;
                } else if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            copyUntil(j);
        } else if (const qsizetype tag = dollarTagLength(s, i); tag > 0) {
            const QStringView delimiter = QStringView(s).mid(i, tag);
            const qsizetype close = s.indexOf(delimiter, i + tag);
            copyUntil(close < 0 ? n : close + tag);
        } else if (c == u':') {
            const bool castOrAssign = i + 1 < n && (s[i + 1] == u':' || s[i + 1] == u'=');
            const bool afterIdent = i > 0 && (isIdentChar(s[i - 1]) || s[i - 1] == u']' || s[i - 1] == u':');
            qsizetype j = i + 1;
            while (j < n && isIdentChar(s[j]))
                ++j;
            if (castOrAssign) {
                copyUntil(i + 2);
            } else if (afterIdent || j == i + 1) {
                // Array slices like a[1:2] and a lone colon stay as written.
                copyUntil(i + 1);
            } else {
                const QString name = s.mid(i + 1, j - i - 1).toUpper();
                qsizetype index = out.names.indexOf(name);
                if (index < 0) {
                    out.names.append(name);
                    index = out.names.size() - 1;
                }
                out.sql += u'$' + QString::number(index + 1);
                i = j;
            }
        } else {
            qsizetype j = i + 1;
            while (j < n) {
                const QChar d = s[j];
                if (d == u'\'' || d == u'"' || d == u'-' || d == u'/' || d == u'$' || d == u':')
                    break;
                ++j;
            }
            copyUntil(j);
        }
    }
    return out;
}

} // namespace nuvra::db
