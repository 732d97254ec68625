#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

typedef struct pg_result PGresult;

namespace nuvra::db {

class Connection;
struct ResultDeleter {
    void operator()(PGresult *r) const;
};

// A statement with ":name" parameters on a connection, and its result rows.
// Values are always sent as parameters, never pasted into the text.
class Query {
public:
    explicit Query(Connection &connection);
    explicit Query(const QString &alias = QStringLiteral("Data_Base"));
    Query(Connection &connection, const QString &sql);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    QStringList parameterNames() const { return m_names; }
    bool hasParameter(const QString &name) const;

    // QVariant kinds: double, int, qlonglong, bool, QString, QDate, QDateTime,
    // QByteArray (bytea); a null or invalid QVariant binds NULL.
    // Throws when the statement has no such parameter.
    Query &bind(const QString &name, const QVariant &value);
    Query &bindNull(const QString &name) { return bind(name, QVariant()); }

    // Runs the statement; the result stays until the next run or close().
    Query &exec();
    void close();

    // Rows.
    int rowCount() const;
    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString &name) const; // -1 when absent, case-insensitive
    bool isEmpty() const { return rowCount() == 0; }
    int affectedRows() const;

    // Cursor over the rows, Delphi style: first row current after exec().
    bool eof() const { return m_row >= rowCount(); }
    void next() { ++m_row; }
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }

    QVariant value(const QString &column) const { return value(m_row, requireColumn(column)); }
    QVariant value(int row, int column) const;
    bool isNull(const QString &column) const { return isNull(m_row, requireColumn(column)); }
    bool isNull(int row, int column) const;
    QString text(const QString &column) const { return text(m_row, requireColumn(column)); }
    QString text(int row, int column) const; // the server's text; empty for null
    double toDouble(const QString &column) const { return value(column).toDouble(); }
    int requireColumn(const QString &name) const;

    // Runs sql once with the given binds and returns the first column of the
    // first row, or an invalid QVariant when there is none.
    static QVariant scalar(Connection &connection, const QString &sql,
                           const QList<std::pair<QString, QVariant>> &binds = {});

private:
    Connection &m_connection;
    QString m_sql;
    QByteArray m_pgSql;
    QStringList m_names;
    std::vector<QVariant> m_values;
    std::vector<bool> m_bound;
    std::unique_ptr<PGresult, ResultDeleter> m_result;
    QHash<QString, int> m_columns;
    std::vector<unsigned> m_types;
    int m_row = 0;
};

// The text of a numeric[] parameter ("{1,2.5}"), for "= any (cast(:P as
// numeric[]))" and unnest: a list of any length bound as one value. A value
// that is not finite is a UsageError.
QString numericArray(const QList<double> &numbers);
// The same for "cast(:P as text[])": every element quoted, so any text
// (XML included) goes as it is.
QString textArray(const QStringList &texts);

} // namespace nuvra::db
