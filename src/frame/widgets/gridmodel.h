#pragma once

#include "frame/core/rowset.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QSortFilterProxyModel>
#include <functional>

namespace nuvra::frame {

struct GridColumn {
    QString field;
    QString caption;
    bool visible = true;
    QString displayFormat;
    int width = -1; // pixels; -1 fits the content
    Qt::TextElideMode elide = Qt::ElideRight; // a path keeps its file name with ElideLeft
};

// Rows of a RowSet as a (one- or two-level) item model. The tick field is the
// only editable cell.
class GridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using RowColor = std::function<QColor(const RowSet &rows, int row)>;

    explicit GridModel(QObject *parent = nullptr);

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    int columnOf(const QString &field) const; // model column, -1 when absent
    void setTickField(const QString &field);
    QString tickField() const { return m_tickField; }
    void setRowColor(RowColor color) { m_rowColor = std::move(color); }

    void setRows(RowSet rows);
    // The rows changed where they are, without a copy; change must leave
    // them whole if it throws.
    void changeRows(const std::function<void(RowSet &rows)> &change);
    const RowSet &rows() const { return m_rows; }
    // Changes ticks of the given rows (values 0/1, or -1 to invert) with one repaint.
    void setTicks(const QList<int> &rows, int value);
    void setTick(int row, bool ticked);
    bool isTicked(int row) const;
    int tickColumn() const { return m_tickColumn; }

    // Detail rows shown under the master row whose masterField equals their detailField;
    // detail column i shows under view column i.
    void setDetail(RowSet detail, const QString &masterField, const QString &detailField,
                   const QList<GridColumn> &detailColumns);
    const RowSet &detailRows() const { return m_detail; }
    QList<int> detailRowsOf(int masterRow) const;

    // The text a user sees in a cell (display format applied).
    QString displayText(int row, int column) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Source of a top-level index's row; -1 for a detail row.
    static int masterRowOf(const QModelIndex &index);

Q_SIGNALS:
    // One row's tick changed.
    void tickChanged(int row, bool ticked);
    // Many ticks changed at once (setTicks over many rows).
    void ticksChanged();

private:
    void rebuildLinks();
    void resolveFields();

    QList<GridColumn> m_columns;
    std::vector<int> m_fieldOfColumn;
    QString m_tickField;
    int m_tickColumn = -1;
    int m_tickFieldIndex = -1;
    RowSet m_rows;
    RowColor m_rowColor;

    RowSet m_detail;
    QString m_masterField, m_detailField;
    QList<GridColumn> m_detailColumns;
    std::vector<int> m_detailFieldOfColumn;
    std::vector<QList<int>> m_children;
};

// Text folded for searching: no accents, no case ("Araújo" and "ARAUJO" agree).
QString foldForSearch(const QString &text);

// Filter by the text the user types (without regard to accents or case), and
// sort by a column title, both on the master rows.
class GridProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridProxy(QObject *parent = nullptr);
    void setSearchText(const QString &text);
    QString searchText() const { return m_search; }
    void invalidateSearchCache();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    const GridModel *grid() const;
    QString m_search;
    mutable std::vector<QString> m_cache;
};

} // namespace nuvra::frame
