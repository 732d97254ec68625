#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace nuvra::db {
class Query;
}

namespace nuvra::frame {

// A local copy of a query's rows. Edits (the tick column) stay here and are
// never written back.
//
// The values live in blocks small enough for the allocator to reuse, and the
// rows are pointers into them: a list of tens of thousands of rows can gain,
// lose and reorder rows without a fresh copy of all its values.
class RowSet {
public:
    RowSet() = default;
    explicit RowSet(const QStringList &fieldNames);
    RowSet(const RowSet &other);
    RowSet &operator=(const RowSet &other);
    RowSet(RowSet &&other) noexcept;
    RowSet &operator=(RowSet &&other) noexcept;
    ~RowSet();
    static RowSet fromQuery(const db::Query &query);

    int rowCount() const { return int(m_rowAt.size()); }
    int fieldCount() const { return int(m_fields.size()); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const; // -1 when absent; any case
    int requireField(const QString &name) const;

    const QVariant &value(int row, int field) const { return m_rowAt[size_t(row)][field]; }
    QVariant value(int row, const QString &field) const { return value(row, requireField(field)); }
    void setValue(int row, int field, const QVariant &v) { m_rowAt[size_t(row)][field] = v; }
    void appendRow(const QVariantList &values);
    // A row of a set with the same fields, copied whole.
    void appendRowOf(const RowSet &other, int row);
    // Every row of a set with the same fields, taken over without a copy.
    void takeRowsOf(RowSet &&other);
    // A row of another set, its columns picked by index (-1: null).
    void appendRowPicked(const RowSet &other, int row, const QList<int> &columns);
    void reserveRows(int rows) { m_rowAt.reserve(size_t(rows)); }
    // Row from's values moved over row to's (to < from), or copied from another
    // set with the same fields; the rows from count on dropped.
    void moveRow(int from, int to);
    void assignRow(int to, const RowSet &other, int row);
    void truncate(int count);
    // The rows listed, in that order, become the set (each at most once); the
    // others are dropped.
    void keepRows(const std::vector<int> &rows);
    void clear();

private:
    QVariant *newRow();
    void release(QVariant *row);

    QStringList m_fields;
    QHash<QString, int> m_index;
    std::vector<std::unique_ptr<QVariant[]>> m_blocks;
    std::vector<QVariant *> m_rowAt;
    QVariant *m_free = nullptr; // the next unused row of the last block
    int m_freeRows = 0;
};

} // namespace nuvra::frame
