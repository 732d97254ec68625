#pragma once

#include <functional>

#include "frame/widgets/gridmodel.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPrinter;
class QTreeView;

namespace nuvra::formats {
class ExportSource;
}

namespace nuvra::frame {

// Page set-up of a printed list.
struct GridPage {
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    QMarginsF marginsMm{12.7, 12.7, 12.7, 12.7};
    double headerMm = 6.35;
    double footerMm = 6.35;
    QString title;
    QString subtitle; // what the list is of: company, period
};

// A sum of the ticked rows among those shown, under the grid.
struct TickTotal {
    QString field;
    QString caption;
    QString format;
};

// The list widget of every window: a local copy of a query's rows, a tick
// column kept locally, per-row colours, a typed filter, sorting by a column
// title, an optional footer summary and detail level, printing and export.
// With a tick field, a line under the grid counts the rows shown and ticked
// and sums the ticked ones; Space ticks the current row, Left/Right move
// between cells.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    GridModel *model() const { return m_model; }
    QTreeView *view() const { return m_view; }

    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const { return m_model->columns(); }
    void setTickField(const QString &field);
    void setRowColor(GridModel::RowColor color) { m_model->setRowColor(std::move(color)); }
    void setRows(RowSet rows);
    const RowSet &rows() const { return m_model->rows(); }
    void clear() { setRows(RowSet(rows().fieldNames())); }
    // The rows changed where they are, for the same list: the current row
    // (found by keyField, else the one now in its place), the scroll
    // position, the filter and the sorting stay as the user left them.
    void changeRows(const std::function<void(RowSet &rows)> &change, const QString &keyField);

    void setFilterVisible(bool visible);
    void setFilterText(const QString &text);
    QString filterText() const;
    void sortByField(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);

    // Master rows as the view shows them, in display order.
    QList<int> shownRows() const;
    QList<int> tickedShownRows() const;
    QList<int> tickedRows() const; // hidden by the filter too
    int currentRow() const; // master row of the current cell, -1 when none
    void setCurrentRow(int row);
    // 1 all, 0 none, -1 invert; the last shown row becomes current. step
    // hears the index of the last row ticked so far and the last index, a
    // few times over a long list.
    void tickShown(int value, const std::function<void(int index, int last)> &step = {});
    void toggleTick(int row);

    // Sums of the ticked rows shown, e.g. {"TOTAL_PESO", "Peso", "##,##0.00"}.
    void setTickTotals(const QList<TickTotal> &totals);
    QString tickTotalsText() const;

    // "Total:" style footer: counts the shown rows, or sums a field.
    enum class Summary { Count, Sum };
    void setFooter(const QString &field, Summary kind, const QString &format);
    QString footerText() const;

    void setFitToWidth(bool fit); // otherwise columns fit their contents
    void fitColumns();

    // Visible columns in on-screen order with the shown rows, for the writers.
    std::unique_ptr<formats::ExportSource> exportSource() const;
    QList<int> visibleColumnsInOrder() const;

    void print(QPrinter *printer, const GridPage &page) const;
    // Maximised; a non-modal preview lives on by itself until closed.
    void printPreview(const GridPage &page, bool modal = true);

Q_SIGNALS:
    void currentRowChanged(int row);
    void rowActivated(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateFooter();
    void spreadColumns();
    void filterChanged();
    void recountTicks();
    void tickChanged(int row, bool ticked);
    void showTickTotals();
    double tickValue(int row, size_t total) const;
    GridModel *m_model;
    GridProxy *m_proxy;
    QTreeView *m_view;
    QLineEdit *m_filter;
    QLabel *m_footer;
    QString m_footerField;
    Summary m_footerKind = Summary::Count;
    QString m_footerFormat;
    bool m_fitToWidth = false;
    bool m_fitting = false;
    bool m_userSized = false; // a width the user set stays
    std::vector<int> m_natural; // per column: the content's width, and the least it gives way to
    std::vector<int> m_least;
    std::vector<int> m_full; // the content's width, not held to the usual 260 pixels

    QLabel *m_totals;
    QList<TickTotal> m_tickTotals;
    std::vector<int> m_tickTotalFields;
    // Running sums over the rows shown: all of them, and the ticked ones.
    int m_shownCount = 0;
    int m_tickedCount = 0;
    bool m_ticking = false; // tickShown keeps the sums itself
    std::vector<double> m_shownSums;
    std::vector<double> m_tickedSums;
};

} // namespace nuvra::frame
