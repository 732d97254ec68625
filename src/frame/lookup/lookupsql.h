#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace nuvra::frame::lookup {

// The fixed operator list; a caller's position picks one, never a text.
enum class Operator { StartsWith, EndsWith, Contains, Equal, Less, LessOrEqual, Greater, GreaterOrEqual, NotEqual };
enum class CaseMode { Upper, Lower, Exact };

// What a column holds, as far as comparing with a typed word goes.
enum class ColumnKind { Text, Number, Date, Timestamp, Boolean };

QString operatorText(Operator op);
bool isPattern(Operator op);

// Double quotes, embedded quotes doubled.
QString quoteIdentifier(const QString &name);

// The word as a LIKE pattern with backslash as the escape character.
QString escapeLike(const QString &word);
QString likePattern(Operator op, const QString &word);

// The name the word is bound under in the conditions below.
inline constexpr char16_t wordParameter[] = u"PALAVRA";

using Binds = QList<std::pair<QString, QVariant>>;

// One condition on column (an identifier already quoted and qualified) with
// the word bound as :PALAVRA and the display formats it needs bound beside it.
struct Condition {
    QString sql;
    Binds binds;
};

// Throws Failure with the user's text when the word does not read as the
// column's number or date. Patterns ("Iniciado", "Finalizado", "Contendo")
// match the text the list shows: dates under the workstation's date format,
// numbers with its decimal separator.
Condition wordCondition(const QString &column, const QString &caption, ColumnKind kind, Operator op,
                        CaseMode caseMode, const QString &word);

// The column's value in the text the list shows it by, built on the server.
Condition displayText(const QString &column, ColumnKind kind);

// PostgreSQL's to_char mask for a Qt date and time format ("dd/MM/yyyy HH:mm:ss").
QString toCharMask(const QString &qtFormat);

// The active column is 1 (active) or 0, compared by value: a number, a
// Boolean or a text "1"/"0".
QString activeCondition(const QString &column, ColumnKind kind, bool active);
// Whether a row's active column holds 1.
bool isActiveValue(const QVariant &value);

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
