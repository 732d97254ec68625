/*
 * Runs parameterized statements on a Connection and reads their rows. setSql splits ":name"
 * parameters into $n placeholders, and bind stores one value per name. exec encodes every value
 * and sends the statement through libpq, either blocking or polling the socket when a wait hook is
 * set, then keeps the result with an upper-case column index. Readers check row and column bounds
 * through isNull before turning the server's text into QVariants by column type oid. Each exec or
 * setSql first drops the previous result.
 */
#include "db/query.h"

#include <cmath>

#include "db/connection.h"
#include "db/error.h"
#include "db/namedparams.h"

#include <QDateTime>
#include <QLocale>
#include <libpq-fe.h>
#include <poll.h>

namespace nuvra::db {

namespace {

// Type oids of pg_type that the reader converts.
enum : Oid {
    // Only these oids get a typed conversion in value(); any other column comes back as its UTF-8
    // text.
    BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25, OidOid = 26,
    Float4Oid = 700, Float8Oid = 701, DateOid = 1082, TimestampOid = 1114, TimestampTzOid = 1184,
    NumericOid = 1700,
};

// One parameter ready for libpq: type 0 lets the server infer the type from context, null sends
// SQL NULL, and binary marks raw bytes.
struct Encoded {
    Oid type = 0;
    QByteArray data;
    bool null = true;
    bool binary = false;
};

Encoded encode(const QVariant &v)
{
    Encoded e;
    // Invalid and null QVariants keep the defaults: an untyped NULL.
    if (!v.isValid() || v.isNull())
        return e;
    e.null = false;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Untyped, so the server compares with the column's own type (and its index).
        // Shortest text that reads back as the same double: 0.3 stays 0.3 in a numeric column.
        e.data = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        e.data = QByteArray::number(v.toLongLong()); // toString() of a char is the character
        break;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        e.data = QByteArray::number(v.toULongLong());
        break;
    case QMetaType::Bool:
        e.data = v.toBool() ? "true" : "false";
        break;
    case QMetaType::QDate:
        e.type = DateOid;
        // An invalid date becomes NULL but keeps the date type.
        e.null = !v.toDate().isValid();
        e.data = v.toDate().toString(Qt::ISODate).toLatin1();
        break;
    case QMetaType::QDateTime:
        // Whole seconds: the host's dates truncate, a timestamp(0) would round up.
        e.type = TimestampOid;
        e.null = !v.toDateTime().isValid();
        // Milliseconds are dropped: 12:34:56.789 goes as 12:34:56.
        e.data = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        break;
    case QMetaType::QByteArray:
        e.type = ByteaOid;
        e.data = v.toByteArray();
        // Sent in binary format, so the bytes go unescaped with their exact length, zero bytes
        // included.
        e.binary = true;
        break;
    default:
        // Any other kind goes untyped as its toString() text in UTF-8; a QString arrives
        // unchanged.
        e.data = v.toString().toUtf8();
        break;
    }
    return e;
}

} // namespace

void ResultDeleter::operator()(PGresult *r) const
{
    // unique_ptr calls this only for a non-null result.
    PQclear(r);
}

Query::Query(Connection &connection) : m_connection(connection) {}

Query::Query(const QString &alias) : m_connection(*Connection::byAlias(alias)) {}

Query::Query(Connection &connection, const QString &sql) : m_connection(connection)
{
    setSql(sql);
}

Query::~Query() = default;

void Query::setSql(const QString &sql)
{
    // Dropping the old result first keeps rows of the previous statement from being read against
    // the new text.
    close();
    m_sql = sql;
    const NamedStatement parsed = parseNamedParameters(sql);
    m_pgSql = parsed.sql.toUtf8();
    m_names = parsed.names;
    // Every parameter starts unbound after a new text, so exec() refuses to run until each one is
    // bound again.
    m_values.assign(m_names.size(), QVariant());
    m_bound.assign(m_names.size(), false);
}

bool Query::hasParameter(const QString &name) const
{
    // Names are stored upper case, so ":Id" answers to "id" and "ID" alike.
    return m_names.contains(name.toUpper());
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    const qsizetype i = m_names.indexOf(name.toUpper());
    if (i < 0)
        throw UsageError(QStringLiteral("Parameter '%1' not found").arg(name), m_sql);
    m_values[i] = value;
    m_bound[i] = true;
    return *this;
}

Query &Query::exec()
{
    // Closing first means that after any throw below, rowCount() is 0 rather than the previous
    // statement's rows.
    close();
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (!m_bound[i])
            throw UsageError(QStringLiteral("No value for parameter '%1'").arg(m_names[i]), m_sql);

    const int n = int(m_names.size());
    std::vector<Encoded> encoded;
    // Reserving n keeps push_back from reallocating, so the data pointers taken into values stay
    // on elements that do not move.
    encoded.reserve(n);
    std::vector<Oid> types(n);
    std::vector<const char *> values(n);
    std::vector<int> lengths(n);
    std::vector<int> formats(n);
    for (int i = 0; i < n; ++i) {
        encoded.push_back(encode(m_values[i]));
        const Encoded &e = encoded.back();
        // libpq sends text values up to their first zero byte.
        if (!e.null && !e.binary && e.data.contains('\0'))
            throw Error(QStringLiteral("The value of parameter '%1' contains a null character").arg(m_names[i]),
                        QStringLiteral("22021"), m_sql);
        types[i] = e.type;
        // A null pointer is how libpq sends NULL.
        values[i] = e.null ? nullptr : e.data.constData();
        lengths[i] = int(e.data.size());
        // Only bytea goes binary; the final 0 in the calls below asks for text results, which
        // value() parses.
        formats[i] = e.binary ? 1 : 0;
    }

    PGconn *conn = m_connection.handle();
    // The statement was split into parameters assuming standard strings.
    if (const QString problem = Connection::sessionProblem(conn, true); !problem.isEmpty())
        throw Error(problem, {}, m_sql);
    m_connection.beginStatement();
    // The destructor ends the statement even when the hook or throwStatementError throws, so a
    // later cancel request cannot hit another statement.
    struct Finish {
        Connection &connection;
        ~Finish() { connection.endStatement(); }
    } finish{m_connection};
    // Without a wait hook the call blocks; with one, the statement is sent and the socket is
    // watched in 50 ms slices.
    if (!m_connection.waitHook()) {
        m_result.reset(PQexecParams(conn, m_pgSql.constData(), n, types.data(), values.data(), lengths.data(),
                                    formats.data(), 0));
    } else if (!PQsendQueryParams(conn, m_pgSql.constData(), n, types.data(), values.data(), lengths.data(),
                                  formats.data(), 0)) {
        m_connection.throwStatementError(nullptr, m_sql);
    } else {
        // Wait on the socket, letting the hook run between slices.
        while (PQconsumeInput(conn) && PQisBusy(conn)) {
            pollfd fd{PQsocket(conn), POLLIN, 0};
            // poll returns 0 only on a timeout; data or an error goes back to PQconsumeInput, and
            // its failure ends the wait.
            if (poll(&fd, 1, 50) == 0)
                m_connection.waitHook()();
        }
        // The last result is the statement's; earlier ones only when it failed midway.
        for (PGresult *r = PQgetResult(conn); r; r = PQgetResult(conn)) {
            // Once a failed result is held, later ones are freed unread, so the first error is the
            // one reported.
            if (m_result && PQresultStatus(m_result.get()) == PGRES_FATAL_ERROR) {
                PQclear(r);
                continue;
            }
            m_result.reset(r);
        }
    }
    // In libpq a null result reads as PGRES_FATAL_ERROR, so it also reaches throwStatementError.
    const ExecStatusType status = PQresultStatus(m_result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        // Moving the result out empties m_result before the throw, and the local owner frees it as
        // the exception leaves.
        const std::unique_ptr<PGresult, ResultDeleter> failed(m_result.release());
        m_connection.throwStatementError(failed.get(), m_sql);
    }
    const int cols = PQnfields(m_result.get());
    m_types.resize(cols);
    for (int c = 0; c < cols; ++c) {
        m_types[c] = PQftype(m_result.get(), c);
        const QString key = QString::fromUtf8(PQfname(m_result.get(), c)).toUpper();
        // With duplicate names the first column wins: in "select a.id, b.id" the key ID maps to 0.
        if (!m_columns.contains(key))
            m_columns.insert(key, c);
    }
    // The cursor starts on the first row, or at eof() when there are none.
    m_row = 0;
    return *this;
}

void Query::close()
{
    m_result.reset();
    m_columns.clear();
    m_types.clear();
    m_row = 0;
}

int Query::rowCount() const
{
    return m_result ? PQntuples(m_result.get()) : 0;
}

int Query::columnCount() const
{
    return m_result ? PQnfields(m_result.get()) : 0;
}

QString Query::columnName(int column) const
{
    return m_result ? QString::fromUtf8(PQfname(m_result.get(), column)) : QString();
}

int Query::columnIndex(const QString &name) const
{
    return m_columns.value(name.toUpper(), -1);
}

int Query::requireColumn(const QString &name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        throw UsageError(QStringLiteral("Field '%1' not found").arg(name), m_sql);
    return c;
}

int Query::affectedRows() const
{
    // PQcmdTuples gives an empty string for commands without a count, which toInt reads as 0.
    return m_result ? QByteArray(PQcmdTuples(m_result.get())).toInt() : 0;
}

bool Query::isNull(int row, int column) const
{
    // text() and value() go through this check, so a bad row or column is a UsageError before
    // libpq is touched.
    if (!m_result || row < 0 || row >= rowCount())
        throw UsageError(QStringLiteral("No current row"), m_sql);
    if (column < 0 || column >= columnCount())
        throw UsageError(QStringLiteral("No column %1 in the result").arg(column), m_sql);
    return PQgetisnull(m_result.get(), row, column);
}

QString Query::text(int row, int column) const
{
    if (isNull(row, column))
        return {};
    return QString::fromUtf8(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
}

QVariant Query::value(int row, int column) const
{
    if (isNull(row, column))
        return QVariant();
    const char *raw = PQgetvalue(m_result.get(), row, column);
    const int length = PQgetlength(m_result.get(), row, column);
    switch (m_types[column]) {
    case BoolOid:
        // The server's text for a boolean is t or f.
        return raw[0] == 't';
    case Int2Oid:
    case Int4Oid:
        return QByteArray::fromRawData(raw, length).toInt();
    case Int8Oid:
    case OidOid:
        return QByteArray::fromRawData(raw, length).toLongLong();
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        // numeric is parsed as a double, so digits beyond double precision are lost.
        return QByteArray::fromRawData(raw, length).toDouble();
    case DateOid:
        return QDate::fromString(QString::fromLatin1(raw, length), Qt::ISODate);
    case TimestampOid:
    case TimestampTzOid: {
        QString t = QString::fromLatin1(raw, length);
        // The server separates date and time with a space; the character at index 10 becomes T so
        // the ISO parser accepts it.
        if (t.size() > 10)
            t[10] = u'T';
        const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        // Only timestamptz is converted to local time.
        return m_types[column] == TimestampTzOid ? dt.toLocalTime() : dt;
    }
    case ByteaOid: {
        size_t size = 0;
        // Text results hold bytea in escaped form; PQunescapeBytea decodes it into memory that is
        // copied and then returned through PQfreemem.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(raw), &size);
        QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return out;
    }
    default:
        return QString::fromUtf8(raw, length);
    }
}

QVariant Query::scalar(Connection &connection, const QString &sql, const QList<std::pair<QString, QVariant>> &binds)
{
    Query q(connection, sql);
    for (const auto &[name, value] : binds)
        q.bind(name, value);
    q.exec();
    // A command without result columns, or a query without rows, gives an invalid QVariant.
    if (q.isEmpty() || q.columnCount() == 0)
        return QVariant();
    return q.value(0, 0);
}

QString numericArray(const QList<double> &numbers)
{
    QStringList parts;
    parts.reserve(numbers.size());
    for (double n : numbers) {
        // Infinity and NaN are refused before any text is built.
        if (!std::isfinite(n))
            throw UsageError(QStringLiteral("A numeric array holds only finite numbers"));
        // 17 significant digits read back as the same double: 1 and 2.5 give {1,2.5}.
        parts << QString::number(n, 'g', 17);
    }
    return u'{' + parts.join(u',') + u'}';
}

QString textArray(const QStringList &texts)
{
    QString out;
    qsizetype size = 2;
    for (const QString &t : texts)
        size += t.size() + 3;
    out.reserve(size);
    out += u'{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i)
            out += u',';
        out += u'"';
        for (QChar c : texts[i]) {
            // Inside quotes only quote and backslash need a backslash: a"b becomes "a\"b", and
            // NULL goes as "NULL", so it stays text.
            if (c == u'"' || c == u'\\')
                out += u'\\';
            out += c;
        }
        out += u'"';
    }
    out += u'}';
    return out;
}

} // namespace nuvra::db
