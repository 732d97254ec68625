#include "frame/core/rowset.h"

#include <algorithm>
#include <stdexcept>

#include "db/error.h"
#include "db/query.h"

namespace nuvra::frame {

RowSet::RowSet(const QStringList &fieldNames) : m_fields(fieldNames)
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (!m_index.contains(m_fields[i].toUpper()))
            m_index.insert(m_fields[i].toUpper(), i);
}

RowSet RowSet::fromQuery(const db::Query &query)
{
    QStringList names;
    for (int c = 0; c < query.columnCount(); ++c)
        names << query.columnName(c).toUpper();
    RowSet set(names);
    const int rows = query.rowCount();
    const int cols = query.columnCount();
    set.m_values.reserve(size_t(rows) * cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            set.m_values.push_back(query.value(r, c));
    set.m_rows = rows;
    return set;
}

int RowSet::fieldIndex(const QString &name) const
{
    return m_index.value(name.toUpper(), -1);
}

int RowSet::requireField(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw db::UsageError(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

void RowSet::appendRow(const QVariantList &values)
{
    for (int c = 0; c < m_fields.size(); ++c)
        m_values.push_back(c < values.size() ? values[c] : QVariant());
    ++m_rows;
}

void RowSet::appendRowOf(const RowSet &other, int row)
{
    if (other.m_fields.size() != m_fields.size() || row < 0 || row >= other.m_rows)
        throw std::invalid_argument("RowSet::appendRowOf: another shape of row");
    const auto first = other.m_values.begin() + qsizetype(size_t(row) * other.m_fields.size());
    m_values.insert(m_values.end(), first, first + qsizetype(m_fields.size()));
    ++m_rows;
}

void RowSet::takeRowsOf(RowSet &other, int first, int count)
{
    if (other.m_fields.size() != m_fields.size() || first < 0 || count < 0 || first + count > other.m_rows)
        throw std::invalid_argument("RowSet::takeRowsOf: another shape of row");
    const size_t n = m_fields.size();
    const auto begin = other.m_values.begin() + qsizetype(size_t(first) * n);
    m_values.insert(m_values.end(), std::make_move_iterator(begin),
                    std::make_move_iterator(begin + qsizetype(size_t(count) * n)));
    m_rows += count;
}

void RowSet::appendRowPicked(const RowSet &other, int row, const QList<int> &columns)
{
    if (columns.size() != m_fields.size() || row < 0 || row >= other.m_rows)
        throw std::invalid_argument("RowSet::appendRowPicked: another shape of row");
    const size_t base = size_t(row) * other.m_fields.size();
    for (int c : columns)
        m_values.push_back(c < 0 ? QVariant() : other.m_values[base + size_t(c)]);
    ++m_rows;
}

void RowSet::moveRow(int from, int to)
{
    const size_t n = m_fields.size();
    std::move(m_values.begin() + qsizetype(from * n), m_values.begin() + qsizetype((from + 1) * n),
              m_values.begin() + qsizetype(to * n));
}

void RowSet::assignRow(int to, const RowSet &other, int row)
{
    if (other.m_fields.size() != m_fields.size())
        throw std::invalid_argument("RowSet::assignRow: another shape of row");
    const size_t n = m_fields.size();
    std::copy(other.m_values.begin() + qsizetype(row * n), other.m_values.begin() + qsizetype((row + 1) * n),
              m_values.begin() + qsizetype(to * n));
}

void RowSet::truncate(int count)
{
    if (count >= m_rows)
        return;
    m_values.resize(size_t(count) * m_fields.size());
    m_rows = count;
}

void RowSet::clear()
{
    m_values.clear();
    m_rows = 0;
}

} // namespace nuvra::frame
