/*
 * RowSet holds query rows as arrays of QVariant carved out of fixed-size blocks, with m_rowAt
 * listing each row's start in order. newRow hands out the next unused slot of the last block and
 * adds a block when none is left. Reordering, keeping and dropping rows only moves these pointers,
 * and release empties a dropped slot's values without reclaiming the slot. Block memory is freed
 * only by clear, assignment or destruction, and takeRowsOf moves whole blocks between sets so the
 * pointers stay valid.
 */
#include "frame/core/rowset.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "db/error.h"
#include "db/query.h"

namespace nuvra::frame {

namespace {

// Under the allocator's threshold for a private mapping, so that a freed
// block is reused instead of faulted in again.
constexpr size_t kBlockBytes = 64 * 1024;

} // namespace

// Field lookups are keyed in upper case; when two names differ only in case, the first one's index
// is kept.
RowSet::RowSet(const QStringList &fieldNames) : m_fields(fieldNames)
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (!m_index.contains(m_fields[i].toUpper()))
            m_index.insert(m_fields[i].toUpper(), i);
}

// The copy gets fresh blocks and packs only the live rows, in order, so slots left by dropped rows
// are not carried over.
RowSet::RowSet(const RowSet &other) : m_fields(other.m_fields), m_index(other.m_index)
{
    m_rowAt.reserve(other.m_rowAt.size());
    const size_t n = size_t(m_fields.size());
    for (const QVariant *from : other.m_rowAt) {
        QVariant *to = newRow();
        std::copy(from, from + n, to);
        m_rowAt.push_back(to);
    }
}

RowSet &RowSet::operator=(const RowSet &other)
{
    if (this != &other) {
        // Copy first, then move in, so a throw while copying leaves this set unchanged.
        RowSet copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RowSet::RowSet(RowSet &&other) noexcept
    : m_fields(std::move(other.m_fields)), m_index(std::move(other.m_index)), m_blocks(std::move(other.m_blocks)),
      m_rowAt(std::move(other.m_rowAt)), m_free(std::exchange(other.m_free, nullptr)),
      m_freeRows(std::exchange(other.m_freeRows, 0))
{
    // The source is left with no rows or blocks, so its destructor frees nothing the new owner
    // uses.
    other.m_blocks.clear();
    other.m_rowAt.clear();
}

RowSet &RowSet::operator=(RowSet &&other) noexcept
{
    if (this != &other) {
        m_fields = std::move(other.m_fields);
        m_index = std::move(other.m_index);
        m_blocks = std::move(other.m_blocks);
        m_rowAt = std::move(other.m_rowAt);
        m_free = std::exchange(other.m_free, nullptr);
        m_freeRows = std::exchange(other.m_freeRows, 0);
        other.m_blocks.clear();
        other.m_rowAt.clear();
    }
    return *this;
}

RowSet::~RowSet() = default;

QVariant *RowSet::newRow()
{
    const size_t n = size_t(m_fields.size());
    if (n == 0)
        return nullptr; // rows of no fields are never read
    if (m_freeRows == 0) {
        // A block holds as many whole rows as fit in kBlockBytes, and at least one: a 320-byte row
        // gives 65536 / 320 = 204 rows per block.
        const size_t rows = std::max<size_t>(1, kBlockBytes / (n * sizeof(QVariant)));
        m_blocks.push_back(std::make_unique<QVariant[]>(rows * n));
        m_free = m_blocks.back().get();
        m_freeRows = int(rows);
    }
    QVariant *row = m_free;
    m_free += n;
    --m_freeRows;
    return row;
}

void RowSet::release(QVariant *row)
{
    // The slot stays in its block; only what its values hold is let go.
    if (row)
        std::fill(row, row + m_fields.size(), QVariant());
}

RowSet RowSet::fromQuery(const db::Query &query)
{
    QStringList names;
    for (int c = 0; c < query.columnCount(); ++c)
        names << query.columnName(c).toUpper();
    RowSet set(names);
    const int rows = query.rowCount();
    const int cols = query.columnCount();
    set.m_rowAt.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        QVariant *row = set.newRow();
        for (int c = 0; c < cols; ++c)
            row[c] = query.value(r, c);
        set.m_rowAt.push_back(row);
    }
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
    QVariant *row = newRow();
    // Values past the field count are ignored, and fields without a value stay null.
    for (int c = 0; c < m_fields.size() && c < values.size(); ++c)
        row[c] = values[c];
    m_rowAt.push_back(row);
}

void RowSet::appendRowOf(const RowSet &other, int row)
{
    // Only the field count is compared, not the names, so rows are copied position by position.
    if (other.m_fields.size() != m_fields.size() || row < 0 || row >= other.rowCount())
        throw std::invalid_argument("RowSet::appendRowOf: another shape of row");
    const QVariant *from = other.m_rowAt[size_t(row)];
    QVariant *to = newRow();
    std::copy(from, from + m_fields.size(), to);
    m_rowAt.push_back(to);
}

void RowSet::takeRowsOf(RowSet &&other)
{
    if (other.m_fields.size() != m_fields.size())
        throw std::invalid_argument("RowSet::takeRowsOf: another shape of row");
    if (&other == this)
        return;
    // The blocks keep their addresses, so the rows' pointers hold.
    m_rowAt.insert(m_rowAt.end(), other.m_rowAt.begin(), other.m_rowAt.end());
    m_blocks.insert(m_blocks.end(), std::make_move_iterator(other.m_blocks.begin()),
                    std::make_move_iterator(other.m_blocks.end()));
    other.m_blocks.clear();
    other.m_rowAt.clear();
    other.m_free = nullptr;
    other.m_freeRows = 0;
}

void RowSet::appendRowPicked(const RowSet &other, int row, const QList<int> &columns)
{
    if (columns.size() != m_fields.size() || row < 0 || row >= other.rowCount())
        throw std::invalid_argument("RowSet::appendRowPicked: another shape of row");
    const QVariant *from = other.m_rowAt[size_t(row)];
    QVariant *to = newRow();
    for (qsizetype c = 0; c < columns.size(); ++c)
        if (columns[c] >= 0)
            to[c] = from[columns[c]];
    m_rowAt.push_back(to);
}

void RowSet::moveRow(int from, int to)
{
    // Swaps the two row pointers, so both rows stay in the set with their places exchanged and no
    // values are copied.
    std::swap(m_rowAt[size_t(from)], m_rowAt[size_t(to)]);
}

void RowSet::assignRow(int to, const RowSet &other, int row)
{
    if (other.m_fields.size() != m_fields.size())
        throw std::invalid_argument("RowSet::assignRow: another shape of row");
    const QVariant *from = other.m_rowAt[size_t(row)];
    // Overwrites the existing slot of row to in place, keeping its position in the set.
    std::copy(from, from + m_fields.size(), m_rowAt[size_t(to)]);
}

void RowSet::truncate(int count)
{
    if (count >= rowCount())
        return;
    // A negative count is treated as zero, which drops every row.
    for (size_t r = size_t(std::max(count, 0)); r < m_rowAt.size(); ++r)
        release(m_rowAt[r]);
    m_rowAt.resize(size_t(std::max(count, 0)));
}

void RowSet::keepRows(const std::vector<int> &rows)
{
    std::vector<QVariant *> kept;
    kept.reserve(rows.size());
    std::vector<bool> taken(m_rowAt.size());
    // Every index is checked before any row is released, so a bad list throws with the set
    // unchanged.
    for (int r : rows) {
        if (r < 0 || size_t(r) >= m_rowAt.size() || taken[size_t(r)])
            throw std::invalid_argument("RowSet::keepRows: a row missing or listed twice");
        taken[size_t(r)] = true;
        kept.push_back(m_rowAt[size_t(r)]);
    }
    for (size_t r = 0; r < m_rowAt.size(); ++r)
        if (!taken[r])
            release(m_rowAt[r]);
    m_rowAt = std::move(kept);
}

void RowSet::clear()
{
    // Frees every block and row but keeps the field names and index, so the set can be filled
    // again with the same shape.
    m_blocks.clear();
    m_rowAt.clear();
    m_free = nullptr;
    m_freeRows = 0;
}

} // namespace nuvra::frame
