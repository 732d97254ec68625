#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace nuvra::frame::lookup {

// The fixed operator list; a caller's position picks one, never a text.
enum class Operator { StartsWith, EndsWith, Contains, Equal, Less, LessOrEqual, Greater, GreaterOrEqual, NotEqual };
enum class CaseMode { Upper, Lower, Exact };

// What a column holds, as far as comparing with a typed word goes.
enum class ColumnKind { Text, Number, Date, Timestamp };

QString operatorText(Operator op);
bool isPattern(Operator op);

// Double quotes, embedded quotes doubled.
QString quoteIdentifier(const QString &name);

// The word as a LIKE pattern with backslash as the escape character.
QString escapeLike(const QString &word);
QString likePattern(Operator op, const QString &word);

// The name the word is bound under in the conditions below.
inline constexpr char16_t wordParameter[] = u"PALAVRA";

// One condition on column (an identifier already quoted and qualified) with
// the word bound as :PALAVRA.
struct Condition {
    QString sql;
    QVariant word;
};

// Throws Failure with the user's text when the word does not read as the
// column's number or date.
Condition wordCondition(const QString &column, const QString &caption, ColumnKind kind, Operator op,
                        CaseMode caseMode, const QString &word);

// "SELECT T.*  FROM (" + sql + ") T " and the two marker lines, each followed
// by its clause.
QString wrapStatement(const QString &head, const QString &sql, const QString &where, const QString &orderBy);

// The statement with its own top-level ORDER BY replaced by orderBy (or
// orderBy added when it has none); LIMIT, OFFSET, FETCH and FOR clauses stay.
QString replaceOrderBy(const QString &sql, const QString &orderBy);

// A statement that yields the column's type without running sql.
QString columnKindProbe(const QString &sql, const QString &column);
ColumnKind columnKindOf(const QString &category, const QString &typeName);

} // namespace nuvra::frame::lookup
