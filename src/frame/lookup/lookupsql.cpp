/*
 * Builds the SQL fragments and bind values a lookup dialog needs to filter, show, reorder and
 * type-probe the result of a caller's PostgreSQL statement. Typed words are read through the
 * workstation's number and date formats. wordCondition chooses a numeric, date or text comparison
 * and returns a Condition, which is SQL text plus its named binds. For patterns it compares
 * against displayText, which rebuilds on the server the text the list shows, using toCharMask to
 * translate Qt formats. A small lexer, topLevelKeywords, lets replaceOrderBy find clauses outside
 * parentheses, literals and comments, and every function that embeds the statement strips its
 * trailing semicolons first.
 */
#include "frame/lookup/lookupsql.h"

#include "frame/core/errors.h"
#include "frame/core/workstation.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QCoreApplication>

namespace {
// Gives this file a tr() that translates under the LookupDialog context, shared with the dialogs'
// own texts.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(LookupDialog)
};
} // namespace

namespace nuvra::frame::lookup {

namespace {

// Characters that can continue an unquoted PostgreSQL identifier, dollar sign included; also used
// to tell a dollar-quote opener from a "$" inside a name.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Number text as the server reads it ("1234.5"), empty when the word is none.
QString numberText(QString word)
{
    const Workstation &ws = workstation();
    // Spaces go first, so "1 234,5" reads like "1234,5".
    word.remove(u' ');
    // Thousand separators are dropped only when a decimal separator is present: with comma
    // decimals and dot thousands, "1.234,5" becomes "1234.5", while "1.5" keeps its dot and reads
    // as one and a half.
    if (word.contains(ws.decimalSeparator)) {
        word.remove(ws.thousandSeparator);
        word.replace(ws.decimalSeparator, u'.');
    }
    // Accepts an optional sign with digits, digits with a trailing point, or a leading point
    // ("12", "12.", ".5"); "1.2.3" or an empty word yields an empty string, which the caller turns
    // into an error.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(word).hasMatch() ? word : QString();
}

QDateTime readDateTime(const QString &word)
{
    const Workstation &ws = workstation();
    // Formats are tried in order, the workstation's own first, and the first valid reading wins; a
    // word without a time part fails all four and the caller goes on to readDate.
    for (const QString &format : {ws.dateTimeFormat, QStringLiteral("dd/MM/yyyy HH:mm"),
                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm")}) {
        const QDateTime dt = QDateTime::fromString(word, format);
        if (dt.isValid())
            return dt;
    }
    return {};
}

QDate readDate(const QString &word)
{
    // Same approach with the short date format and then ISO; an invalid QDate means neither
    // matched.
    for (const QString &format : {workstation().shortDateFormat, QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(word, format);
        if (d.isValid())
            return d;
    }
    return {};
}

// A word found at top level, with its start offset in the scanned text.
struct Keyword {
    qsizetype position;
    QString word; // lower case
};

// Keywords outside parentheses, literals, quoted names and comments.
QList<Keyword> topLevelKeywords(const QString &s)
{
    QList<Keyword> out;
    const qsizetype n = s.size();
    int depth = 0;
    qsizetype i = 0;
    // Walks left to right, with depth counting open parentheses; only words read at depth 0 are
    // kept, so keywords inside subqueries or function calls are ignored.
    while (i < n) {
        const QChar c = s[i];
        // Quoted literals and names are skipped whole; a doubled quote stays inside, and in an
        // E'...' literal a backslash also skips the next character, so E'it\'s' is one literal.
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                if (c == u'\'' && s[j] == u'\\' && i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e'))
                    ++j;
                ++j;
            }
            // j rests on the closing quote, or on n when the quote is unclosed, so i moves just
            // past it or to the end.
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // A "--" comment runs to the newline, which is left for the next pass; without a
            // newline the rest of the text is comment.
            const qsizetype j = s.indexOf(u'\n', i);
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (c == u'$' && (i == 0 || !isIdentChar(s[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            // A tag such as $$ or $body$ must end in "$" and must not start with a digit, so "$1"
            // is not a tag; the scan then jumps past the matching closing tag.
            if (j < n && s[j] == u'$' && !(j > i + 1 && s[i + 1].isDigit())) {
                const QString tag = s.mid(i, j - i + 1);
                const qsizetype close = s.indexOf(tag, j + 1);
                i = close < 0 ? n : close + tag.size();
            } else {
                // Not a tag: the characters read are skipped like a positional parameter.
                i = j;
            }
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            ++i;
        } else if (c.isLetter() || c == u'_') {
            // Words start only with a letter or underscore; a digit falls to the last branch and
            // is stepped over one character at a time.
            qsizetype j = i;
            while (j < n && isIdentChar(s[j]))
                ++j;
            // Lowered so callers can compare against "order", "by" and the like whatever the case.
            if (depth == 0)
                out.append({i, s.mid(i, j - i).toLower()});
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace

// The three pattern operators share LIKE; only likePattern tells them apart.
QString operatorText(Operator op)
{
    switch (op) {
    case Operator::StartsWith:
    case Operator::EndsWith:
    case Operator::Contains:
        return QStringLiteral("LIKE");
    case Operator::Equal:
        return QStringLiteral("=");
    case Operator::Less:
        return QStringLiteral("<");
    case Operator::LessOrEqual:
        return QStringLiteral("<=");
    case Operator::Greater:
        return QStringLiteral(">");
    case Operator::GreaterOrEqual:
        return QStringLiteral(">=");
    case Operator::NotEqual:
        return QStringLiteral("<>");
    }
    // Reached only for a value outside the enum, which falls back to equality.
    return QStringLiteral("=");
}

bool isPattern(Operator op)
{
    return op == Operator::StartsWith || op == Operator::EndsWith || op == Operator::Contains;
}

// For example, my"col becomes "my""col", so any column name can be spliced in as an identifier.
QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Backslash, percent and underscore gain a leading backslash to match the ESCAPE clause
// wordCondition writes, e.g. 50%_a becomes 50\%\_a.
QString escapeLike(const QString &word)
{
    QString out;
    out.reserve(word.size() + 4);
    for (const QChar c : word) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

// StartsWith puts % after the escaped word and EndsWith before it; any other operator, Contains
// included, gets both, e.g. "ab" becomes "%ab%".
QString likePattern(Operator op, const QString &word)
{
    const QString escaped = escapeLike(word);
    switch (op) {
    case Operator::StartsWith:
        return escaped + u'%';
    case Operator::EndsWith:
        return u'%' + escaped;
    default:
        return u'%' + escaped + u'%';
    }
}

// Works token by token, e.g. "dd/MM/yyyy HH:mm" becomes DD"/"MM"/"YYYY" "HH24":"MI, with each run
// of other characters wrapped in double quotes.
QString toCharMask(const QString &qtFormat)
{
    // An a or A anywhere in the format makes it 12-hour, so every hour token becomes HH12.
    const bool twelveHours = qtFormat.contains(u'a', Qt::CaseInsensitive);
    // Longest tokens first; "FM" drops the leading zero of the one-letter forms.
    static const QList<std::pair<QString, QString>> tokens = {
        {QStringLiteral("dddd"), QStringLiteral("FMDay")}, {QStringLiteral("ddd"), QStringLiteral("Dy")},
        {QStringLiteral("dd"), QStringLiteral("DD")},      {QStringLiteral("d"), QStringLiteral("FMDD")},
        {QStringLiteral("MMMM"), QStringLiteral("FMMonth")}, {QStringLiteral("MMM"), QStringLiteral("Mon")},
        {QStringLiteral("MM"), QStringLiteral("MM")},      {QStringLiteral("M"), QStringLiteral("FMMM")},
        {QStringLiteral("yyyy"), QStringLiteral("YYYY")},  {QStringLiteral("yy"), QStringLiteral("YY")},
        {QStringLiteral("HH"), QStringLiteral("HH24")},    {QStringLiteral("H"), QStringLiteral("FMHH24")},
        {QStringLiteral("mm"), QStringLiteral("MI")},      {QStringLiteral("m"), QStringLiteral("FMMI")},
        {QStringLiteral("ss"), QStringLiteral("SS")},      {QStringLiteral("s"), QStringLiteral("FMSS")},
        {QStringLiteral("zzz"), QStringLiteral("MS")},     {QStringLiteral("z"), QStringLiteral("MS")},
        {QStringLiteral("AP"), QStringLiteral("AM")},      {QStringLiteral("ap"), QStringLiteral("am")},
        {QStringLiteral("A"), QStringLiteral("AM")},       {QStringLiteral("a"), QStringLiteral("am")},
    };
    QString mask;
    QString literal;
    // Pending literal text is written as one double-quoted run, with backslashes and double quotes
    // backslash-escaped, so to_char prints it instead of reading pattern letters.
    const auto flush = [&] {
        if (literal.isEmpty())
            return;
        QString quoted = literal;
        quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        mask += u'"' + quoted + u'"';
        literal.clear();
    };
    qsizetype i = 0;
    while (i < qtFormat.size()) {
        if (qtFormat[i] == u'\'') {
            // Quoted text; two quotes stand for one.
            qsizetype j = i + 1;
            if (j < qtFormat.size() && qtFormat[j] == u'\'') {
                literal += u'\'';
                i = j + 1;
                continue;
            }
            while (j < qtFormat.size()) {
                if (qtFormat[j] == u'\'') {
                    if (j + 1 < qtFormat.size() && qtFormat[j + 1] == u'\'') {
                        literal += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += qtFormat[j++];
            }
            // Steps past the closing quote; an unclosed quote takes the rest of the format as
            // text.
            i = j + 1;
            continue;
        }
        bool matched = false;
        // The list is tried in order, longer before shorter of the same letter, so "dddd" is never
        // read as "dd" twice.
        for (const auto &[token, pattern] : tokens) {
            if (QStringView(qtFormat).mid(i).startsWith(token)) {
                flush();
                QString p = pattern;
                if (twelveHours && p.contains(QStringLiteral("HH24")))
                    p.replace(QStringLiteral("HH24"), QStringLiteral("HH12"));
                mask += p;
                i += token.size();
                matched = true;
                break;
            }
        }
        // Any other character, including a lone y, collects as literal text.
        if (!matched)
            literal += qtFormat[i++];
    }
    flush();
    return mask;
}

// Format strings and the separator go in as named binds, never spliced into the SQL text.
Condition displayText(const QString &column, ColumnKind kind)
{
    const Workstation &ws = workstation();
    const QString date = QStringLiteral("FORMATO_DATA");
    const QString dateTime = QStringLiteral("FORMATO_DATA_HORA");
    const QString decimal = QStringLiteral("SEPARADOR_DECIMAL");
    switch (kind) {
    // For example, 12.500 becomes "12,5" when the workstation's separator is a comma.
    case ColumnKind::Number:
        // As a double shows: no trailing zeros, the workstation's separator.
        return {QStringLiteral("replace(CAST(trim_scale(CAST(%1 AS numeric)) AS text), '.', :%2)").arg(column, decimal),
                {{decimal, QString(ws.decimalSeparator)}}};
    case ColumnKind::Date:
        return {QStringLiteral("to_char(%1, :%2)").arg(column, date), {{date, toCharMask(ws.shortDateFormat)}}};
    // The value is compared with its own start of day; equal values get the date mask, others the
    // date-time mask, both bound.
    case ColumnKind::Timestamp:
        // Midnight shows the day alone.
        return {QStringLiteral("CASE WHEN %1 = date_trunc('day', %1) THEN to_char(%1, :%2) ELSE to_char(%1, :%3) END")
                    .arg(column, date, dateTime),
                {{date, toCharMask(ws.shortDateFormat)}, {dateTime, toCharMask(ws.dateTimeFormat)}}};
    // Text and Boolean columns fall through to a plain cast to text.
    case ColumnKind::Text:
    case ColumnKind::Boolean:
        break;
    }
    return {QStringLiteral("CAST(") + column + QStringLiteral(" AS text)"), {}};
}

// Every condition binds the word under the single name from wordParameter; plain comparisons on
// numbers and dates use typed values, and all others compare text.
Condition wordCondition(const QString &column, const QString &caption, ColumnKind kind, Operator op,
                        CaseMode caseMode, const QString &word)
{
    const QString name = QString::fromUtf16(wordParameter);
    const QString param = u':' + name;
    const QString sqlOp = operatorText(op);

    // The bind carries the normalized text and the server casts it to numeric, so the column keeps
    // its own numeric comparison.
    if (!isPattern(op) && kind == ColumnKind::Number) {
        const QString number = numberText(word);
        if (number.isEmpty())
            throw Failure(Tr::tr("\"%1\" não é um número válido para o campo %2.").arg(word, caption));
        return {column + u' ' + sqlOp + QStringLiteral(" CAST(") + param + QStringLiteral(" AS numeric)"), {{name, number}}};
    }
    if (!isPattern(op) && (kind == ColumnKind::Date || kind == ColumnKind::Timestamp)) {
        // A full date-time reading is bound as a QDateTime and compared directly.
        if (const QDateTime dt = readDateTime(word); dt.isValid())
            return {column + u' ' + sqlOp + u' ' + param, {{name, dt}}};
        // If the word holds only a date, the comparison is by date; failing that, the Failure text
        // names the field by its caption.
        const QDate date = readDate(word);
        if (!date.isValid())
            throw Failure(Tr::tr("\"%1\" não é uma data válida para o campo %2 (dd/mm/aaaa).").arg(word, caption));
        // A day matches every time of that day.
        const QString lhs = kind == ColumnKind::Timestamp ? QStringLiteral("CAST(") + column + QStringLiteral(" AS date)")
                                                          : column;
        return {lhs + u' ' + sqlOp + u' ' + param, {{name, date}}};
    }

    // Patterns search the formatted text the list shows, so Contains ",5" can find 12,5; plain
    // comparisons on text or Boolean columns use the unformatted cast.
    Condition shown = isPattern(op) ? displayText(column, kind) : displayText(column, ColumnKind::Text);
    QString lhs = shown.sql;
    QString rhs = param;
    // Both sides are folded by the same server function; Exact leaves both as they are.
    if (caseMode == CaseMode::Upper) {
        lhs = QStringLiteral("upper(") + lhs + u')';
        rhs = QStringLiteral("upper(") + rhs + u')';
    } else if (caseMode == CaseMode::Lower) {
        lhs = QStringLiteral("lower(") + lhs + u')';
        rhs = QStringLiteral("lower(") + rhs + u')';
    }
    // shown.binds already holds any format binds, and the escaped pattern is added beside them.
    if (isPattern(op)) {
        shown.binds.append({name, likePattern(op, word)});
        // The C++ literal yields ESCAPE E'\\' in SQL, an escape string holding one backslash,
        // matching escapeLike.
        return {lhs + QStringLiteral(" LIKE ") + rhs + QStringLiteral(" ESCAPE E'\\\\'"), shown.binds};
    }
    shown.binds.append({name, word});
    return {lhs + u' ' + sqlOp + u' ' + rhs, shown.binds};
}

// The comparison follows the column's kind: 1/0 for numbers, true/false for Booleans, and the text
// '1'/'0' after a cast for anything else.
QString activeCondition(const QString &column, ColumnKind kind, bool active)
{
    switch (kind) {
    case ColumnKind::Number:
        return column + (active ? QStringLiteral(" = 1") : QStringLiteral(" = 0"));
    case ColumnKind::Boolean:
        return column + (active ? QStringLiteral(" = true") : QStringLiteral(" = false"));
    default:
        return QStringLiteral("CAST(") + column + QStringLiteral(" AS text) = ") +
               (active ? QStringLiteral("'1'") : QStringLiteral("'0'"));
    }
}

// Null or invalid values are inactive, and numeric types compare as doubles with 1, so 1.0 is
// active and 2 is not. Other types pass only if their trimmed text is "1".
bool isActiveValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() == 1;
    default:
        return value.toString().trimmed() == u"1";
    }
}

// Semicolons are stripped repeatedly, with whitespace between them, so "sql ;;" becomes "sql" and
// fits inside the subquery parentheses that head opens.
QString wrapStatement(const QString &head, const QString &sql, const QString &where, const QString &orderBy)
{
    // The line break keeps a trailing "--" comment of the statement from eating the bracket.
    QString body = sql.trimmed();
    while (body.endsWith(u';'))
        body = body.chopped(1).trimmed();
    return head + body + QStringLiteral("\n) T \n/* Clausula WHERE */\n") + where +
           QStringLiteral("\n/* Clausula ORDER BY */\n") + orderBy;
}

QString replaceOrderBy(const QString &sql, const QString &orderBy)
{
    QString body = sql.trimmed();
    while (body.endsWith(u';'))
        body = body.chopped(1).trimmed();

    // Only top-level words count, so an ORDER BY inside a subquery, literal or comment is left
    // alone.
    const QList<Keyword> words = topLevelKeywords(body);
    qsizetype orderAt = -1;
    // Later matches overwrite orderAt, so the last top-level ORDER BY is the one replaced.
    for (qsizetype k = 0; k + 1 < words.size(); ++k)
        if (words[k].word == u"order" && words[k + 1].word == u"by")
            orderAt = words[k].position;
    // After a union the ORDER BY of a branch is not the statement's.
    for (const Keyword &w : words)
        if (orderAt >= 0 && w.position > orderAt && (w.word == u"union" || w.word == u"intersect" || w.word == u"except"))
            orderAt = -1;

    // tailAt marks the first LIMIT, OFFSET, FETCH or FOR after the ORDER BY, or anywhere when
    // there is none; that text is kept after the new ordering.
    qsizetype tailAt = body.size();
    for (const Keyword &w : words) {
        if (w.position <= orderAt)
            continue;
        if (w.word == u"limit" || w.word == u"offset" || w.word == u"fetch" || w.word == u"for") {
            tailAt = w.position;
            break;
        }
    }
    // For example, "SELECT a FROM t ORDER BY b LIMIT 5" with "ORDER BY a" gives "SELECT a FROM
    // t\nORDER BY a\nLIMIT 5"; without an old ORDER BY, the new one goes before the tail.
    const qsizetype cut = orderAt >= 0 ? orderAt : tailAt;
    const QString head = body.left(cut).trimmed();
    const QString tail = body.mid(tailAt).trimmed();
    return head + u'\n' + orderBy + (tail.isEmpty() ? QString() : u'\n' + tail);
}

// The probe returns one row of two texts, the pg_type category letter and the type name, which
// columnKindOf reads.
QString columnKindProbe(const QString &sql, const QString &column)
{
    QString body = sql.trimmed();
    while (body.endsWith(u';'))
        body = body.chopped(1).trimmed();
    // LIMIT 0 leaves the statement unrun; the outer join still gives one row to type.
    return QStringLiteral("SELECT CAST(ty.typcategory AS text), CAST(ty.typname AS text) "
                          "FROM (SELECT 1) D LEFT JOIN (SELECT * FROM (") +
           body + QStringLiteral("\n) X LIMIT 0) T ON true "
                                 "JOIN pg_catalog.pg_type ty ON ty.oid = pg_typeof(T.") +
           quoteIdentifier(column) + u')';
}

// Category N maps to Number and B to Boolean, then the names date, timestamp and timestamptz map
// to Date and Timestamp; anything else, time included, is Text.
ColumnKind columnKindOf(const QString &category, const QString &typeName)
{
    if (category == u"N")
        return ColumnKind::Number;
    if (category == u"B")
        return ColumnKind::Boolean;
    if (typeName == u"date")
        return ColumnKind::Date;
    if (typeName == u"timestamp" || typeName == u"timestamptz")
        return ColumnKind::Timestamp;
    return ColumnKind::Text;
}

} // namespace nuvra::frame::lookup
