#include "frame/lookup/lookupsql.h"

#include "frame/core/errors.h"
#include "frame/core/workstation.h"

#include <QDateTime>
#include <QRegularExpression>

namespace nuvra::frame::lookup {

namespace {

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Number text as the server reads it ("1234.5"), empty when the word is none.
QString numberText(QString word)
{
    const Workstation &ws = workstation();
    word.remove(u' ');
    if (word.contains(ws.decimalSeparator)) {
        word.remove(ws.thousandSeparator);
        word.replace(ws.decimalSeparator, u'.');
    }
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(word).hasMatch() ? word : QString();
}

QDateTime readDateTime(const QString &word)
{
    const Workstation &ws = workstation();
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
    for (const QString &format : {workstation().shortDateFormat, QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(word, format);
        if (d.isValid())
            return d;
    }
    return {};
}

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
    while (i < n) {
        const QChar c = s[i];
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
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            const qsizetype j = s.indexOf(u'\n', i);
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (c == u'$' && (i == 0 || !isIdentChar(s[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            if (j < n && s[j] == u'$' && !(j > i + 1 && s[i + 1].isDigit())) {
                const QString tag = s.mid(i, j - i + 1);
                const qsizetype close = s.indexOf(tag, j + 1);
                i = close < 0 ? n : close + tag.size();
            } else {
                i = j;
            }
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            ++i;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && isIdentChar(s[j]))
                ++j;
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
    return QStringLiteral("=");
}

bool isPattern(Operator op)
{
    return op == Operator::StartsWith || op == Operator::EndsWith || op == Operator::Contains;
}

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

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

Condition wordCondition(const QString &column, const QString &caption, ColumnKind kind, Operator op,
                        CaseMode caseMode, const QString &word)
{
    const QString param = u':' + QString::fromUtf16(wordParameter);
    const QString sqlOp = operatorText(op);

    if (!isPattern(op) && kind == ColumnKind::Number) {
        const QString number = numberText(word);
        if (number.isEmpty())
            throw Failure(QStringLiteral("\"%1\" não é um número válido para o campo %2.").arg(word, caption));
        return {column + u' ' + sqlOp + QStringLiteral(" CAST(") + param + QStringLiteral(" AS numeric)"), number};
    }
    if (!isPattern(op) && (kind == ColumnKind::Date || kind == ColumnKind::Timestamp)) {
        if (const QDateTime dt = readDateTime(word); dt.isValid())
            return {column + u' ' + sqlOp + u' ' + param, dt};
        const QDate date = readDate(word);
        if (!date.isValid())
            throw Failure(QStringLiteral("\"%1\" não é uma data válida para o campo %2 (dd/mm/aaaa).").arg(word, caption));
        // A day matches every time of that day.
        const QString lhs = kind == ColumnKind::Timestamp ? QStringLiteral("CAST(") + column + QStringLiteral(" AS date)")
                                                          : column;
        return {lhs + u' ' + sqlOp + u' ' + param, date};
    }

    QString lhs = QStringLiteral("CAST(") + column + QStringLiteral(" AS text)");
    QString rhs = param;
    if (caseMode == CaseMode::Upper) {
        lhs = QStringLiteral("upper(") + lhs + u')';
        rhs = QStringLiteral("upper(") + rhs + u')';
    } else if (caseMode == CaseMode::Lower) {
        lhs = QStringLiteral("lower(") + lhs + u')';
        rhs = QStringLiteral("lower(") + rhs + u')';
    }
    if (isPattern(op))
        return {lhs + QStringLiteral(" LIKE ") + rhs + QStringLiteral(" ESCAPE E'\\\\'"), likePattern(op, word)};
    return {lhs + u' ' + sqlOp + u' ' + rhs, word};
}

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

    const QList<Keyword> words = topLevelKeywords(body);
    qsizetype orderAt = -1;
    for (qsizetype k = 0; k + 1 < words.size(); ++k)
        if (words[k].word == u"order" && words[k + 1].word == u"by")
            orderAt = words[k].position;
    // After a union the ORDER BY of a branch is not the statement's.
    for (const Keyword &w : words)
        if (orderAt >= 0 && w.position > orderAt && (w.word == u"union" || w.word == u"intersect" || w.word == u"except"))
            orderAt = -1;

    qsizetype tailAt = body.size();
    for (const Keyword &w : words) {
        if (w.position <= orderAt)
            continue;
        if (w.word == u"limit" || w.word == u"offset" || w.word == u"fetch" || w.word == u"for") {
            tailAt = w.position;
            break;
        }
    }
    const qsizetype cut = orderAt >= 0 ? orderAt : tailAt;
    const QString head = body.left(cut).trimmed();
    const QString tail = body.mid(tailAt).trimmed();
    return head + u'\n' + orderBy + (tail.isEmpty() ? QString() : u'\n' + tail);
}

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

ColumnKind columnKindOf(const QString &category, const QString &typeName)
{
    if (category == u"N")
        return ColumnKind::Number;
    if (typeName == u"date")
        return ColumnKind::Date;
    if (typeName == u"timestamp" || typeName == u"timestamptz")
        return ColumnKind::Timestamp;
    return ColumnKind::Text;
}

} // namespace nuvra::frame::lookup
