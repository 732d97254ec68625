/*
 * Holds a grid's rows and columns as a two-level Qt item model, with a sort and filter proxy over
 * it. A master row's index has internal id 0, and a detail row's index carries its master row plus
 * one, so parent() rebuilds the master from the id alone. Every change to columns, tick field,
 * rows or detail resets the model and re-resolves field indexes; row and detail changes also
 * regroup detail rows under master keys. Ticks are stored in the rows' own tick field as 1 or 0
 * and are announced through tickChanged or ticksChanged.
 */
#include "frame/widgets/gridmodel.h"

#include <QScopeGuard>

#include "frame/core/displayformat.h"

#include <QDateTime>

#include <array>

namespace nuvra::frame {

namespace {

// Only these four types sort numerically and align right; any other type, such as an unsigned
// integer, sorts as text and aligns left.
bool isNumberType(int type)
{
    return type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong ||
           type == QMetaType::Float;
}

} // namespace

GridModel::GridModel(QObject *parent) : QAbstractItemModel(parent) {}

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    resolveFields();
    endResetModel();
}

int GridModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void GridModel::setTickField(const QString &field)
{
    beginResetModel();
    m_tickField = field;
    resolveFields();
    endResetModel();
}

void GridModel::setRows(RowSet rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    resolveFields();
    rebuildLinks();
    endResetModel();
}

// The guard resolves fields, rebuilds links and ends the reset even if change throws, so every
// beginResetModel is matched.
void GridModel::changeRows(const std::function<void(RowSet &rows)> &change)
{
    beginResetModel();
    const auto done = qScopeGuard([this] {
        resolveFields();
        rebuildLinks();
        endResetModel();
    });
    change(m_rows);
}

// A field missing from the rows maps to -1. m_tickColumn (the tick field's on-screen column) and
// m_tickFieldIndex (its place in the rows) can differ, e.g. a tick field kept in the rows with no
// column shown.
void GridModel::resolveFields()
{
    m_fieldOfColumn.assign(m_columns.size(), -1);
    for (int i = 0; i < m_columns.size(); ++i)
        m_fieldOfColumn[i] = m_rows.fieldIndex(m_columns[i].field);
    m_tickColumn = m_tickField.isEmpty() ? -1 : columnOf(m_tickField);
    m_tickFieldIndex = m_tickField.isEmpty() ? -1 : m_rows.fieldIndex(m_tickField);
    m_detailFieldOfColumn.assign(m_detailColumns.size(), -1);
    for (int i = 0; i < m_detailColumns.size(); ++i)
        m_detailFieldOfColumn[i] = m_detail.fieldIndex(m_detailColumns[i].field);
}

bool GridModel::isTicked(int row) const
{
    // Only a value reading as integer 1 counts as ticked; null, 0 or any other number is unticked.
    return m_tickFieldIndex >= 0 && m_rows.value(row, m_tickFieldIndex).toInt() == 1;
}

// A value of 1 ticks, any other non-negative value unticks, and a negative one inverts each row.
// Rows out of range are skipped, and a row listed twice is applied twice, so inverting it leaves
// it as it was.
void GridModel::setTicks(const QList<int> &rows, int value)
{
    if (m_tickFieldIndex < 0 || rows.isEmpty())
        return;
    // Whoever changes ticks, the grid's sums hear of it: row by row for a
    // few, as one bulk change for many.
    const bool rowByRow = rows.size() <= 64;
    QList<std::pair<int, bool>> changed;
    for (int r : rows) {
        if (r < 0 || r >= m_rows.rowCount())
            continue;
        const bool was = isTicked(r);
        const bool now = value < 0 ? !was : value == 1;
        m_rows.setValue(r, m_tickFieldIndex, now ? 1 : 0);
        if (rowByRow && was != now)
            changed.append({r, now});
    }
    if (m_tickColumn >= 0)
        Q_EMIT dataChanged(index(0, m_tickColumn), index(rowCount() - 1, m_tickColumn), {Qt::CheckStateRole});
    if (!rowByRow)
        Q_EMIT ticksChanged();
    // Sent after dataChanged, once every row already holds its new value.
    for (const auto &[row, ticked] : std::as_const(changed))
        Q_EMIT tickChanged(row, ticked);
}

void GridModel::setTick(int row, bool ticked)
{
    // No signal when nothing changes, so tickChanged only reports real flips.
    if (m_tickFieldIndex < 0 || row < 0 || row >= m_rows.rowCount() || isTicked(row) == ticked)
        return;
    m_rows.setValue(row, m_tickFieldIndex, ticked ? 1 : 0);
    if (m_tickColumn >= 0)
        Q_EMIT dataChanged(index(row, m_tickColumn), index(row, m_tickColumn), {Qt::CheckStateRole});
    Q_EMIT tickChanged(row, ticked);
}

void GridModel::setDetail(RowSet detail, const QString &masterField, const QString &detailField,
                          const QList<GridColumn> &detailColumns)
{
    beginResetModel();
    m_detail = std::move(detail);
    m_masterField = masterField;
    m_detailField = detailField;
    m_detailColumns = detailColumns;
    resolveFields();
    rebuildLinks();
    endResetModel();
}

// Groups detail rows by the text of their key, then gives each master row the group for its own
// key's text. For example, details keyed 7, 7, 9 give the master keyed 7 the detail rows {0,1}.
// Comparing text links an int 7 with a string "7". When no master field is set, there are no
// detail rows or a field is missing, the list stays empty and no master row has children.
void GridModel::rebuildLinks()
{
    m_children.clear();
    if (m_masterField.isEmpty() || m_detail.rowCount() == 0)
        return;
    const int mf = m_rows.fieldIndex(m_masterField);
    const int df = m_detail.fieldIndex(m_detailField);
    if (mf < 0 || df < 0)
        return;
    QHash<QString, QList<int>> byKey;
    for (int r = 0; r < m_detail.rowCount(); ++r)
        byKey[m_detail.value(r, df).toString()].append(r);
    m_children.resize(m_rows.rowCount());
    for (int r = 0; r < m_rows.rowCount(); ++r)
        m_children[r] = byKey.value(m_rows.value(r, mf).toString());
}

QList<int> GridModel::detailRowsOf(int masterRow) const
{
    return masterRow >= 0 && size_t(masterRow) < m_children.size() ? m_children[masterRow] : QList<int>();
}

// The column is not range-checked here; a column with no field shows empty.
QString GridModel::displayText(int row, int column) const
{
    const int field = m_fieldOfColumn[column];
    return field < 0 ? QString() : formatForDisplay(m_rows.value(row, field), m_columns[column].displayFormat);
}

// For example, the third child of master row 4 has row 2 and id 5. A detail row never has children
// of its own.
QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= m_columns.size())
        return {};
    if (!parent.isValid())
        return row < m_rows.rowCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0)
        return {};
    const QList<int> children = detailRowsOf(parent.row());
    return row < children.size() ? createIndex(row, column, quintptr(parent.row() + 1)) : QModelIndex();
}

QModelIndex GridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_rows.rowCount();
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return int(detailRowsOf(parent.row()).size());
}

int GridModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

// Gives -1 for a detail index as well as an invalid one, so callers only act on master rows.
int GridModel::masterRowOf(const QModelIndex &index)
{
    return index.isValid() && index.internalId() == 0 ? index.row() : -1;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    const bool detail = index.internalId() != 0;
    const RowSet &set = detail ? m_detail : m_rows;
    int row = index.row();
    int field = -1;
    QString format;
    if (detail) {
        // The child's position under its master becomes its row in m_detail.
        row = detailRowsOf(int(index.internalId() - 1)).value(row, -1);
        if (row < 0 || column >= m_detailColumns.size())
            return {};
        field = m_detailFieldOfColumn[column];
        format = m_detailColumns[column].displayFormat;
    } else {
        field = m_fieldOfColumn[column];
        format = m_columns[column].displayFormat;
    }
    if (field < 0)
        return {};
    const QVariant &value = set.value(row, field);
    switch (role) {
    case Qt::DisplayRole:
        if (!detail && column == m_tickColumn)
            return {};
        return formatForDisplay(value, format);
    case Qt::EditRole:
    case Qt::UserRole:
        return value;
    case Qt::CheckStateRole:
        if (!detail && column == m_tickColumn)
            return value.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    // Follows each cell's own type, so a text cell in a numeric column aligns left.
    case Qt::TextAlignmentRole:
        if (isNumberType(value.typeId()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // An invalid colour leaves the view's default; detail rows are never coloured.
        if (!detail && m_rowColor) {
            const QColor c = m_rowColor(m_rows, row);
            if (c.isValid())
                return c;
        }
        return {};
    default:
        return {};
    }
}

// Goes through setTick, so a tick from the view sends the same signals as one from code.
bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.internalId() != 0 || index.column() != m_tickColumn ||
        m_tickFieldIndex < 0)
        return false;
    setTick(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.internalId() == 0 && index.column() == m_tickColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    return {};
}

namespace {

// Base letters of the Latin blocks the lists hold, folded once.
const std::array<QString, 0x250> &latinFolds()
{
    // Built once: each code point from 0x80 up to 0x24F is decomposed, stripped of non-spacing
    // marks and case-folded, so 'É' becomes 'e'. The ASCII entries stay empty because
    // foldForSearch handles that range itself.
    static const std::array<QString, 0x250> table = [] {
        std::array<QString, 0x250> t;
        for (char16_t u = 0x80; u < 0x250; ++u) {
            QString s = QString(QChar(u)).normalized(QString::NormalizationForm_D);
            s.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
            t[u] = s.toCaseFolded();
        }
        return t;
    }();
    return table;
}

} // namespace

// Pure ASCII text takes the toLower path. Otherwise ASCII capitals gain 32 and Latin characters
// use the table. At the first character beyond that range, the remaining text is folded the
// general way.
QString foldForSearch(const QString &text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return text.toLower();
    const auto &latin = latinFolds();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80)
            out += u >= u'A' && u <= u'Z' ? QChar(u + 32) : QChar(u);
        else if (u < latin.size())
            out += latin[u];
        else { // other scripts: the slow, general way, for the rest of the text
            QString rest = text.mid(i).normalized(QString::NormalizationForm_D);
            rest.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
            return out + rest.toCaseFolded();
        }
    }
    return out;
}

GridProxy::GridProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::EditRole);
    setRecursiveFilteringEnabled(false);
}

const GridModel *GridProxy::grid() const
{
    return static_cast<const GridModel *>(sourceModel());
}

// Folded like the rows' text, so "sao" finds "São".
void GridProxy::setSearchText(const QString &text)
{
    m_search = foldForSearch(text.trimmed());
    invalidateFilter();
}

// The cache only resets itself when the row count changes, so rows edited in place keep their old
// text until this runs.
void GridProxy::invalidateSearchCache()
{
    m_cache.clear();
}

// Detail rows always pass; only master rows are searched. A row's text is built once: the
// displayed text of each visible column except the tick column, each followed by a 0x1f separator
// so a search without it cannot match across two cells, then folded.
bool GridProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_search.isEmpty() || sourceParent.isValid())
        return true;
    const GridModel *g = grid();
    if (m_cache.size() != size_t(g->rows().rowCount()))
        m_cache.assign(g->rows().rowCount(), QString());
    QString &text = m_cache[sourceRow];
    if (text.isNull()) {
        // Empty but not null marks the row as built, so a row with no text is not rebuilt on each
        // pass.
        text = QStringLiteral("");
        const int tick = g->columnOf(g->tickField());
        for (int c = 0; c < g->columns().size(); ++c)
            if (g->columns()[c].visible && (c != tick || g->tickField().isEmpty()))
                text += g->displayText(sourceRow, c) + u'\x1f';
        text = foldForSearch(text);
    }
    return text.contains(m_search);
}

// Nulls come first ascending; two numbers compare numerically (9 before 10, where text puts "10"
// first); dates and date-times compare by time; any other pair compares as case-insensitive text.
bool GridProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = left.data(Qt::EditRole);
    const QVariant b = right.data(Qt::EditRole);
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (isNumberType(a.typeId()) && isNumberType(b.typeId()))
        return a.toDouble() < b.toDouble();
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate();
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime();
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) < 0;
}

} // namespace nuvra::frame
