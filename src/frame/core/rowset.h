#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace nuvra::db {
class Query;
}

namespace nuvra::frame {

// A local copy of a query's rows. Edits (the tick column) stay here and are
// never written back.
class RowSet {
public:
    RowSet() = default;
    explicit RowSet(const QStringList &fieldNames);
    static RowSet fromQuery(const db::Query &query);

    int rowCount() const { return m_rows; }
    int fieldCount() const { return int(m_fields.size()); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const; // -1 when absent; any case
    int requireField(const QString &name) const;

    const QVariant &value(int row, int field) const { return m_values[size_t(row) * m_fields.size() + field]; }
    QVariant value(int row, const QString &field) const { return value(row, requireField(field)); }
    void setValue(int row, int field, const QVariant &v) { m_values[size_t(row) * m_fields.size() + field] = v; }
    void appendRow(const QVariantList &values);
    // A row of a set with the same fields, copied whole.
    void appendRowOf(const RowSet &other, int row);
    // Rows first .. first + count - 1 of a set with the same fields, moved
    // out of it (left there with null values).
    void takeRowsOf(RowSet &other, int first, int count);
    // A row of another set, its columns picked by index (-1: null).
    void appendRowPicked(const RowSet &other, int row, const QList<int> &columns);
    void reserveRows(int rows) { m_values.reserve(size_t(rows) * m_fields.size()); }
    // Row from's values moved over row to's (to < from), or copied from another
    // set with the same fields; the rows from count on dropped.
    void moveRow(int from, int to);
    void assignRow(int to, const RowSet &other, int row);
    void truncate(int count);
    void clear();

private:
    QStringList m_fields;
    QHash<QString, int> m_index;
    std::vector<QVariant> m_values;
    int m_rows = 0;
};

} // namespace nuvra::frame
