/*
 * Shows a RowSet as a sortable, filterable grid with optional ticking, tick totals, a footer
 * summary, export and printing. Rows live in a GridModel, seen through a GridProxy that applies
 * the search text and sorting, and are shown by a GridView painted by a GridDelegate. Every row
 * number in the public methods is a source-model row; the proxy maps to and from display order.
 * Tick counts and sums cover only rows the filter shows: they are recounted on model reset and
 * filter change and updated by one row on each tick signal. Column widths are measured from a
 * sample of rows and spread over the view's width until the user resizes a column by hand.
 */
#include "frame/widgets/datagrid.h"

#include "frame/core/displayformat.h"
#include "frame/core/workstation.h"

#include "formats/export/tableexport.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <limits>
#include <numeric>
#include <QCoreApplication>

namespace {
// Gives this file tr() under the DataGrid context.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(DataGrid)
};
} // namespace

namespace nuvra::frame {

namespace {

// Presents the given columns and source rows of a GridModel to the exporters; the model must
// outlive the source.
class GridExportSource : public formats::ExportSource {
public:
    GridExportSource(const GridModel *model, QList<int> columns, QList<int> rows)
        : m_model(model), m_columns(std::move(columns)), m_rows(std::move(rows))
    {
        // Field indexes are resolved once here; a column with no field in the RowSet gets -1 and
        // exports null values.
        m_fields.reserve(m_columns.size());
        for (int c : m_columns)
            m_fields.push_back(model->rows().fieldIndex(model->columns()[c].field));
    }
    QList<formats::ExportColumn> columns() const override
    {
        QList<formats::ExportColumn> out;
        for (int c : m_columns) {
            const GridColumn &col = m_model->columns()[c];
            // A column with no fixed width is exported as 100 wide.
            out.append({col.caption, col.displayFormat, col.width > 0 ? col.width : 100});
        }
        return out;
    }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int column) const override
    {
        // row and column index the lists passed in, not the model: row 0 is the first of m_rows.
        const int field = m_fields[column];
        return field < 0 ? QVariant() : m_model->rows().value(m_rows[row], field);
    }

private:
    const GridModel *m_model;
    QList<int> m_columns;
    QList<int> m_rows;
    std::vector<int> m_fields;
};


// Only top-level cells of the tick column count; detail rows under a master row never show a box.
bool isTickCell(const GridModel *model, const QModelIndex &index)
{
    return index.isValid() && !index.parent().isValid() && model->tickColumn() >= 0 &&
           index.column() == model->tickColumn();
}

// The tick box at the row's height, the current cell of the selected row
// told apart, each column's elision, and the whole text as a tooltip when a
// cell cuts it.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(const GridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the copy is changed, so the view's own option stays as it was.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // The current cell of the selected row gets a lighter highlight than the rest of that row.
        if (auto *view = qobject_cast<const QAbstractItemView *>(widget);
            view && index == view->currentIndex() && (opt.state & QStyle::State_Selected))
            opt.palette.setColor(QPalette::Highlight, QColor(49, 106, 197));
        if (!isTickCell(m_model, index)) {
            // Each column's own elide mode; indexes past the known columns keep the style's
            // default.
            if (index.column() < m_model->columns().size())
                opt.textElideMode = m_model->columns()[index.column()].elide;
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        const bool ticked = opt.checkState == Qt::Checked;
        // The background is drawn without the style's check box and text, then the box is drawn
        // centred.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        // The box is the style's indicator size, shrunk to fit the cell with a pixel each side but
        // never under 6: indicator 13 in an 18-high row gives 13, in a 10-high row 8.
        const int side = std::max(6, std::min({style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, widget),
                                                opt.rect.height() - 2, opt.rect.width() - 2}));
        QStyleOptionViewItem box = opt;
        box.rect = QRect(0, 0, side, side);
        box.rect.moveCenter(opt.rect.center());
        // The state flags are cleared before one is set, so the box never shows partly checked.
        box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
        box.state |= ticked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!isTickCell(m_model, index))
            return QStyledItemDelegate::sizeHint(option, index);
        // As tall as a line of text: the box fits the row, not the row the box.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Measured as a single line of text, so tick rows are exactly as tall as text rows and
        // uniform row heights hold.
        opt.features = QStyleOptionViewItem::HasDisplay;
        opt.text = QStringLiteral("0");
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    }

    // Ticking is the view's: a click or Space on any cell of the row.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Returning false keeps the default delegate from toggling the tick itself, which would
        // toggle twice with the view's handling.
        if (isTickCell(m_model, index))
            return false;
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        // The margin covers the focus frame and a pixel on each side of the text.
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        // Only a cell that cuts its text shows a tooltip, and it stays while the mouse is inside
        // the cell.
        if (!text.isEmpty() && option.fontMetrics.horizontalAdvance(text) > option.rect.width() - margin) {
            QToolTip::showText(event->globalPos(), text, view, option.rect);
            return true;
        }
        // Otherwise any old tooltip is hidden and the event is consumed, so no item tooltip shows
        // for a whole text.
        QToolTip::hideText();
        event->ignore();
        return true;
    }

private:
    const GridModel *m_model;
};

// Rows are selected whole, but the cursor is a cell: Left/Right move it,
// Space ticks its row, a click on a tick box also makes its row current.
class GridView : public QTreeView {
public:
    GridView(DataGrid *grid, QWidget *parent) : QTreeView(parent), m_grid(grid) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The keypad modifier is ignored so either Space key ticks; any other modifier lets the
        // view handle the key.
        if (event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!m_grid->model()->tickField().isEmpty() && m_grid->currentRow() >= 0)
                m_grid->toggleTick(m_grid->currentRow());
            // Without a tick field Space does nothing at all.
            event->accept(); // never a search for the next blank cell
            return;
        }
        QTreeView::keyPressEvent(event);
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex current = currentIndex();
        if ((action == MoveLeft || action == MoveRight) && current.isValid()) {
            // Right moves to the next visual column and Left to the previous one, reversed for
            // right-to-left: MoveRight in a right-to-left layout steps by -1.
            const int step = (action == MoveRight) != (layoutDirection() == Qt::RightToLeft) ? 1 : -1;
            // Walks in visual order, so moved columns are followed and hidden ones skipped.
            for (int v = header()->visualIndex(current.column()) + step; v >= 0 && v < header()->count(); v += step) {
                const int logical = header()->logicalIndex(v);
                if (!isColumnHidden(logical))
                    return current.sibling(current.row(), logical);
            }
            // At the edge: what a tree does there (collapse, expand).
        }
        return QTreeView::moveCursor(action, modifiers);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A left click on a box makes that cell current and toggles its row; the press never
        // reaches the tree view, so no drag or selection starts from it.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
            isTickCell(m_grid->model(), index)) {
            setCurrentIndex(index);
            m_grid->toggleTick(m_grid->currentRow());
            event->accept();
            return;
        }
        QTreeView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release on a box is consumed too, so the view sees neither half of the click and
        // emits no click for it.
        if (isTickCell(m_grid->model(), indexAt(event->position().toPoint()))) {
            event->accept();
            return;
        }
        QTreeView::mouseReleaseEvent(event);
    }

    // A quick second click on a box is a second tick, not an activation.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Handled as a press, so two quick clicks tick and untick instead of activating the row.
        if (event->button() == Qt::LeftButton && isTickCell(m_grid->model(), indexAt(event->position().toPoint()))) {
            mousePressEvent(event);
            return;
        }
        QTreeView::mouseDoubleClickEvent(event);
    }

private:
    DataGrid *m_grid;
};

} // namespace

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    // The proxy is the view's model; the delegate reads the source model, because tick columns and
    // formats are its.
    m_model = new GridModel(this);
    m_proxy = new GridProxy(this);
    m_proxy->setSourceModel(m_model);
    // Before the proxy filters the new rows with the old rows' texts.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, m_proxy, &GridProxy::invalidateSearchCache);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filtro"));
    m_filter->setPlaceholderText(Tr::tr("Filtrar..."));
    m_filter->setClearButtonEnabled(true);
    m_filter->setVisible(false);
    // Each keystroke filters again, then the totals and footer are recounted for the new set of
    // shown rows.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_proxy->setSearchText(text);
        filterChanged();
    });
    layout->addWidget(m_filter);

    m_view = new GridView(this, this);
    m_view->setObjectName(QStringLiteral("grade"));
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(new GridDelegate(m_model, m_view));
    m_view->setUniformRowHeights(true);
    m_view->setRootIsDecorated(false);
    m_view->setAlternatingRowColors(false);
    m_view->setSortingEnabled(true);
    // A sort column of -1 leaves rows in source order while sorting stays enabled.
    m_view->sortByColumn(-1, Qt::AscendingOrder); // keep the query's order until a title is clicked
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionsMovable(true);
    QPalette palette = m_view->palette();
    // The same dark highlight whether or not the view has focus, so the selection stays visible in
    // dialogs.
    palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(10, 36, 106));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    m_view->setPalette(palette);
    layout->addWidget(m_view, 1);
    // Current-row changes are reported as source rows, from a click or a key.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Q_EMIT currentRowChanged(currentRow()); });
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex &i) {
        Q_EMIT rowActivated(GridModel::masterRowOf(m_proxy->mapToSource(i)));
    });
    // Only a resize while the left button is held and outside fitting counts as the user's; from
    // then on resets, resizes and shows leave the widths alone.
    connect(m_view->header(), &QHeaderView::sectionResized, this, [this] {
        if (!m_fitting && (QGuiApplication::mouseButtons() & Qt::LeftButton))
            m_userSized = true;
    });

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("rodape"));
    m_footer->setVisible(false);
    m_footer->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_footer);

    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("totais"));
    m_totals->setVisible(false);
    m_totals->setFrameShape(QFrame::StyledPanel);
    m_totals->setToolTip(Tr::tr("Linhas mostradas e marcadas; as somas são das marcadas entre as mostradas"));
    layout->addWidget(m_totals);

    // m_ticking holds these back while tickShown ticks many rows and computes the sums itself.
    connect(m_model, &GridModel::tickChanged, this, [this](int row, bool ticked) {
        if (!m_ticking)
            tickChanged(row, ticked);
    });
    connect(m_model, &GridModel::ticksChanged, this, [this] {
        if (!m_ticking)
            recountTicks();
    });
    // A reset replaces all rows, so totals and footer are recounted from scratch and widths
    // refitted unless the user sized them.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        recountTicks();
        updateFooter();
        if (!m_userSized)
            fitColumns();
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
    // Hiding columns resizes sections; m_fitting keeps that from counting as the user's sizing.
    m_fitting = true;
    for (int i = 0; i < columns.size(); ++i)
        m_view->setColumnHidden(i, !columns[i].visible);
    m_fitting = false;
    // The tree's expand decoration is shown only when the model has detail rows.
    m_view->setRootIsDecorated(m_model->detailRows().rowCount() > 0);
    fitColumns();
}

void DataGrid::setTickField(const QString &field)
{
    m_model->setTickField(field);
    // The totals line is shown only when a tick field is set.
    m_totals->setVisible(!field.isEmpty());
}

void DataGrid::setRows(RowSet rows)
{
    m_model->setRows(std::move(rows));
    m_view->setRootIsDecorated(m_model->detailRows().rowCount() > 0);
    // The first row in display order, after sort and filter, becomes current.
    if (m_proxy->rowCount() > 0)
        setCurrentRow(m_proxy->mapToSource(m_proxy->index(0, 0)).row());
}

void DataGrid::changeRows(const std::function<void(RowSet &rows)> &change, const QString &keyField)
{
    // The current row is remembered by its key value, its display position and the scroll
    // position, since the change may move or remove it.
    const int key = m_model->rows().fieldIndex(keyField);
    const int was = currentRow();
    const QVariant currentKey = key >= 0 && was >= 0 ? m_model->rows().value(was, key) : QVariant();
    const int shownAt = was >= 0 ? m_proxy->mapFromSource(m_model->index(was, 0)).row() : -1;
    QScrollBar *scroll = m_view->verticalScrollBar();
    const int scrolled = scroll->value();
    m_model->changeRows(change);
    m_view->setRootIsDecorated(m_model->detailRows().rowCount() > 0);
    int row = -1;
    // The key field is looked up again: the change may reorder or replace the fields.
    const int newKey = m_model->rows().fieldIndex(keyField);
    // The first row whose key equals the old one wins; a missing key field or an invalid key skips
    // the search.
    for (int r = 0; currentKey.isValid() && newKey >= 0 && r < m_model->rows().rowCount() && row < 0; ++r)
        if (m_model->rows().value(r, newKey) == currentKey)
            row = r;
    // Otherwise the row now at the old display position, clamped: at position 5 with 4 rows left,
    // display row 3.
    if (row < 0 && m_proxy->rowCount() > 0) // gone: the row that took its place
        row = m_proxy->mapToSource(m_proxy->index(qBound(0, shownAt, m_proxy->rowCount() - 1), 0)).row();
    if (row >= 0)
        setCurrentRow(row);
    // Restored last, because setCurrentRow may have scrolled to the row.
    scroll->setValue(scrolled);
}

void DataGrid::setFilterVisible(bool visible)
{
    m_filter->setVisible(visible);
}

void DataGrid::setFilterText(const QString &text)
{
    // Signals blocked so the textChanged handler does not filter a second time.
    const QSignalBlocker quiet(m_filter);
    m_filter->setText(text);
    m_proxy->setSearchText(text);
    filterChanged();
}

void DataGrid::filterChanged()
{
    recountTicks();
    updateFooter();
}

QString DataGrid::filterText() const
{
    return m_filter->text();
}

void DataGrid::sortByField(const QString &field, Qt::SortOrder order)
{
    // An unknown field leaves the sort as it is.
    const int c = m_model->columnOf(field);
    if (c >= 0)
        m_view->sortByColumn(c, order);
}

QList<int> DataGrid::shownRows() const
{
    // Source rows in display order, filter and sort applied.
    const int n = m_proxy->rowCount();
    QList<int> out;
    out.reserve(n);
    for (int r = 0; r < n; ++r)
        out.append(m_proxy->mapToSource(m_proxy->index(r, 0)).row());
    return out;
}

QList<int> DataGrid::tickedShownRows() const
{
    QList<int> out;
    for (int r : shownRows())
        if (m_model->isTicked(r))
            out.append(r);
    return out;
}

// Ticked rows in source order, filtered out or not.
QList<int> DataGrid::tickedRows() const
{
    QList<int> out;
    for (int r = 0; r < m_model->rows().rowCount(); ++r)
        if (m_model->isTicked(r))
            out.append(r);
    return out;
}

int DataGrid::currentRow() const
{
    QModelIndex i = m_proxy->mapToSource(m_view->currentIndex());
    // A detail row's cell counts as its top-level master row.
    while (i.isValid() && i.parent().isValid())
        i = i.parent();
    return GridModel::masterRowOf(i);
}

void DataGrid::setCurrentRow(int row)
{
    // The cursor stays in its column.
    const QModelIndex current = m_view->currentIndex();
    // The cursor keeps its column; with none or a hidden one it takes the first visible column in
    // visual order, or column 0 when none is visible.
    int column = current.isValid() ? current.column() : -1;
    if (column < 0 || m_view->isColumnHidden(column))
        column = visibleColumnsInOrder().value(0, 0);
    const QModelIndex target = m_proxy->mapFromSource(m_model->index(row, column));
    // Setting an equal index is skipped, so no currentChanged signal fires for nothing.
    if (target != current)
        m_view->setCurrentIndex(target);
}

// value 1 ticks and 0 unticks every shown row; step, when given, is told progress as the index of
// the last row done and the last index.
void DataGrid::tickShown(int value, const std::function<void(int index, int last)> &step)
{
    const QList<int> shown = shownRows();
    {
        // The sums below follow from the old ones; the model's signals would count twice.
        const QScopedValueRollback quiet(m_ticking, true);
        if (!step) {
            m_model->setTicks(shown, value);
        } else {
            // In slices, so a long list shows its progress without a signal per row.
            constexpr int slice = 512;
            // 1200 rows call step with (511, 1199), (1023, 1199) and (1199, 1199).
            for (qsizetype from = 0; from < shown.size(); from += slice) {
                const QList<int> part = shown.mid(from, slice);
                m_model->setTicks(part, value);
                step(int(from + part.size() - 1), int(shown.size() - 1));
            }
        }
    }
    // The new sums follow from the old ones, without a walk over the rows.
    if (value == 1) {
        m_tickedCount = m_shownCount;
        m_tickedSums = m_shownSums;
    } else if (value == 0) {
        m_tickedCount = 0;
        std::fill(m_tickedSums.begin(), m_tickedSums.end(), 0.0);
    } else {
        // For any other value the sums are taken as if every shown tick were inverted: 10 shown
        // with 3 ticked gives 7.
        m_tickedCount = m_shownCount - m_tickedCount;
        for (size_t t = 0; t < m_tickedSums.size(); ++t)
            m_tickedSums[t] = m_shownSums[t] - m_tickedSums[t];
    }
    showTickTotals();
    updateFooter();
    if (!shown.isEmpty())
        setCurrentRow(shown.constLast()); // the walk over the rows ended there
}

void DataGrid::toggleTick(int row)
{
    // The model's tickChanged signal then updates the sums for this row.
    m_model->setTick(row, !m_model->isTicked(row));
}

void DataGrid::setTickTotals(const QList<TickTotal> &totals)
{
    m_tickTotals = totals;
    recountTicks();
}

QString DataGrid::tickTotalsText() const
{
    return m_totals->text();
}

double DataGrid::tickValue(int row, size_t total) const
{
    const int field = m_tickTotalFields[total];
    return field < 0 ? 0.0 : rows().value(row, field).toDouble();
}

void DataGrid::recountTicks()
{
    // Field indexes are resolved on each recount, since a new RowSet may order its fields
    // differently.
    m_tickTotalFields.clear();
    for (const TickTotal &t : m_tickTotals)
        m_tickTotalFields.push_back(rows().fieldIndex(t.field));
    // Both sum vectors always match m_tickTotals in size; tickChanged and tickShown index them
    // directly.
    m_shownSums.assign(m_tickTotals.size(), 0.0);
    m_tickedSums.assign(m_tickTotals.size(), 0.0);
    m_shownCount = m_proxy->rowCount();
    m_tickedCount = 0;
    // Without a tick field, shown count is kept but no sums are gathered.
    if (!m_model->tickField().isEmpty()) {
        for (int r : shownRows()) {
            const bool ticked = m_model->isTicked(r);
            m_tickedCount += ticked ? 1 : 0;
            for (qsizetype t = 0; t < m_tickTotals.size(); ++t) {
                const double v = tickValue(r, size_t(t));
                m_shownSums[size_t(t)] += v;
                if (ticked)
                    m_tickedSums[size_t(t)] += v;
            }
        }
    }
    showTickTotals();
}

void DataGrid::tickChanged(int row, bool ticked)
{
    // A row the filter hides is outside the sums; the next filter change recounts anyway.
    if (!m_proxy->mapFromSource(m_model->index(row, 0)).isValid())
        return; // hidden by the filter: not in the sums
    const int sign = ticked ? 1 : -1;
    m_tickedCount += sign;
    for (qsizetype t = 0; t < m_tickTotals.size(); ++t)
        m_tickedSums[size_t(t)] += sign * tickValue(row, size_t(t));
    showTickTotals();
}

void DataGrid::showTickTotals()
{
    // Without a tick field the totals label keeps its old text.
    if (m_model->tickField().isEmpty())
        return;
    const QString count = QStringLiteral("##,##0");
    // Shows the shown and ticked counts, then each total's sum over ticked rows in its own format.
    QString text = Tr::tr("Mostrados: %1    Marcados: %2")
                       .arg(formatForDisplay(m_shownCount, count), formatForDisplay(m_tickedCount, count));
    for (qsizetype t = 0; t < m_tickTotals.size(); ++t)
        text += QStringLiteral("    %1: %2").arg(m_tickTotals[t].caption,
                                                 formatForDisplay(m_tickedSums[size_t(t)], m_tickTotals[t].format));
    m_totals->setText(text);
}

void DataGrid::setFooter(const QString &field, Summary kind, const QString &format)
{
    m_footerField = field;
    m_footerKind = kind;
    m_footerFormat = format;
    // Setting a footer always shows it.
    m_footer->setVisible(true);
    updateFooter();
}

QString DataGrid::footerText() const
{
    return m_footer->text();
}

void DataGrid::updateFooter()
{
    // A hidden footer with no field skips the work; one with a field is still computed.
    if (!m_footer->isVisible() && m_footerField.isEmpty())
        return;
    const QList<int> shown = shownRows();
    double total = 0;
    // Count shows the number of shown rows; every other kind sums the field over them, a missing
    // field giving 0.
    if (m_footerKind == Summary::Count) {
        total = shown.size();
    } else {
        const int f = rows().fieldIndex(m_footerField);
        for (int r : shown)
            total += f < 0 ? 0 : rows().value(r, f).toDouble();
    }
    // "Total:,0" style: the text before the comma, then the number.
    const qsizetype comma = m_footerFormat.indexOf(u',');
    // "Total:,0.00" shows "Total:" and the sum in "##,##0.00"; a format with no comma becomes the
    // whole label with "##,##0".
    const QString label = comma < 0 ? m_footerFormat : m_footerFormat.left(comma);
    const QString numberFormat = comma < 0 ? QStringLiteral("##,##0") : QStringLiteral("##,##") + m_footerFormat.mid(comma + 1);
    m_footer->setText(label + u' ' + formatForDisplay(total, numberFormat));
}

void DataGrid::setFitToWidth(bool fit)
{
    m_fitToWidth = fit;
    fitColumns();
}

void DataGrid::fitColumns()
{
    QHeaderView *header = m_view->header();
    if (m_fitToWidth) {
        // Fitting to width lets the header stretch every section; no widths are measured.
        header->setSectionResizeMode(QHeaderView::Stretch);
        return;
    }
    header->setSectionResizeMode(QHeaderView::Interactive);
    const QList<GridColumn> &cols = m_model->columns();
    const QFontMetrics fm(m_view->font());
    // Samples come from the first source rows, not the rows in display order.
    const int sample = qMin(m_model->rowCount(), 200); // widths from the first rows, not all 100 000
    m_natural.assign(cols.size(), 0);
    m_least.assign(cols.size(), 0);
    m_full.assign(cols.size(), 0);
    for (int c = 0; c < cols.size(); ++c) {
        // A fixed width is its natural, least and full width alike.
        if (cols[c].width > 0) {
            m_natural[c] = m_least[c] = m_full[c] = cols[c].width;
            continue;
        }
        // The style's own margins and a little air: every pixel counts at 1366 wide.
        const int caption = fm.horizontalAdvance(cols[c].caption) + 16;
        int w = caption;
        int tail = 0; // a path's file name, which stays whole while its folder gives way
        bool text = false;
        // A left-elided column is a path: its end, from the last slash on, is measured behind an
        // ellipsis.
        const bool path = cols[c].elide == Qt::ElideLeft;
        const int field = rows().fieldIndex(cols[c].field);
        for (int r = 0; r < sample; ++r) {
            const QString shown = m_model->displayText(r, c);
            w = qMax(w, fm.horizontalAdvance(shown) + 12);
            if (path) {
                const qsizetype slash = std::max(shown.lastIndexOf(u'/'), shown.lastIndexOf(u'\\'));
                tail = qMax(tail, fm.horizontalAdvance(QString(QChar(0x2026)) + shown.mid(slash)) + 12);
            }
            // A column is text when any sampled value is a string.
            text = text || (field >= 0 && rows().value(r, field).typeId() == QMetaType::QString);
        }
        // Full width is the widest sample, capped at 600; natural width is held to 260 unless a
        // path's end needs more: a sample of 450 gives 260, with a 320 end 320.
        m_full[c] = qMin(w, 600);
        m_natural[c] = qMin(w, qMax(260, qMin(tail, 600)));
        // Names and places give way when the screen is narrow; numbers and dates stay whole.
        m_least[c] = text ? qMin(m_natural[c], std::max({caption, 80, tail})) : m_natural[c];
    }
    spreadColumns();
}

void DataGrid::spreadColumns()
{
    // Nothing runs until fitColumns has measured the current columns.
    if (m_fitToWidth || m_natural.size() != size_t(m_model->columns().size()))
        return;
    const QList<int> visible = visibleColumnsInOrder();
    // The room a maximised window gives, a vertical scroll bar counted in.
    const int room = m_view->width() - 2 * m_view->frameWidth() -
                     m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view->verticalScrollBar());
    // The widest columns give way first, down to one width for all of them:
    // a short reason or city stays whole while a long name is cut.
    auto width = [&](int c, int cap) { return std::max(m_least[c], std::min(m_natural[c], cap)); };
    auto total = [&](int cap) {
        int sum = 0;
        for (int c : visible)
            sum += width(c, cap);
        return sum;
    };
    // With the view hidden the cap stays unbounded and all columns get their natural width.
    int cap = std::numeric_limits<int>::max();
    if (m_view->isVisible() && total(cap) > room) {
        // Binary search for the largest cap that fits the room; if even a cap of 0 does not fit,
        // every column is held to its least width.
        int low = 0, high = *std::max_element(m_natural.begin(), m_natural.end());
        while (low < high) { // the widest cap that fits
            const int mid = (low + high + 1) / 2;
            if (total(mid) <= room)
                low = mid;
            else
                high = mid - 1;
        }
        cap = low;
    }
    // Room left over goes to the long names that were held to the usual width.
    std::vector<int> widths;
    // Spare room goes to the columns that were cut, in proportion to how much each lacks of its
    // full width: 100 spare, lacking 150 and 50, gives 75 and 25.
    int spare = m_view->isVisible() ? room - total(cap) : 0, wanting = 0;
    for (int c : visible) {
        widths.push_back(width(c, cap));
        wanting += m_full[c] - widths.back();
    }
    // Our own resizes must not count as the user's.
    m_fitting = true;
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const int c = visible[i];
        // Spare is negative when even least widths overflow, and then nothing is added.
        const int more = spare > 0 && wanting > 0 ? int(qint64(spare) * (m_full[c] - widths[size_t(i)]) / wanting) : 0;
        m_view->header()->resizeSection(c, widths[size_t(i)] + more);
    }
    m_fitting = false;
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new size spreads columns again until the user has sized one.
    if (!m_userSized)
        spreadColumns();
}

void DataGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_userSized)
        spreadColumns();
}

QList<int> DataGrid::visibleColumnsInOrder() const
{
    QList<int> out;
    const QHeaderView *header = m_view->header();
    // Logical indexes in the order the user sees, since sections can be dragged.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!m_view->isColumnHidden(logical))
            out.append(logical);
    }
    return out;
}

std::unique_ptr<formats::ExportSource> DataGrid::exportSource() const
{
    // The columns and rows are taken now; a later filter or sort does not change the export.
    return std::make_unique<GridExportSource>(m_model, visibleColumnsInOrder(), shownRows());
}

void DataGrid::print(QPrinter *printer, const GridPage &page) const
{
    printer->setPageOrientation(page.orientation);
    printer->setPageMargins(page.marginsMm, QPageLayout::Millimeter);
    QPainter painter(printer);
    // A painter that cannot begin on the printer prints nothing.
    if (!painter.isActive())
        return;
    const QRectF area = printer->pageLayout().paintRectPixels(printer->resolution());
    // Pixels per millimetre at the printer's resolution.
    const double mm = printer->resolution() / 25.4;
    const double pad = 1.2 * mm; // each side of a cell's text

    const QList<int> cols = visibleColumnsInOrder();
    const QList<int> rowList = shownRows();
    // The tick column prints "X" for a ticked row and nothing otherwise.
    const int tickColumn = m_model->tickField().isEmpty() ? -1 : m_model->columnOf(m_model->tickField());
    auto cellText = [&](int row, int c) {
        if (c == tickColumn)
            return m_model->isTicked(row) ? QStringLiteral("X") : QString();
        return m_model->displayText(row, c);
    };

    // Each column as wide as its widest value or caption; the font shrinks
    // until they all fit the page. Below the least legible size the longest
    // names wrap onto more lines instead: numbers and dates never do.
    QFont font = painter.font();
    // A hair of spacing keeps "fi" two letters: the PDF's text is searched and copied.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    QFont bold = font;
    bold.setBold(true);
    std::vector<bool> wraps(cols.size(), false);
    for (qsizetype i = 0; i < cols.size(); ++i) {
        const int field = rows().fieldIndex(m_model->columns()[cols[i]].field);
        // A column wraps when one of its first 200 shown rows holds a string; the tick column
        // never wraps.
        for (int k = 0; k < std::min<qsizetype>(rowList.size(), 200) && field >= 0 && cols[i] != tickColumn; ++k)
            if (rows().value(rowList[k], field).typeId() == QMetaType::QString) {
                wraps[size_t(i)] = true;
                break;
            }
    }
    std::vector<double> longestWord(cols.size(), 0.0);
    // Returns each column's width at the given size, widest caption or cell plus padding, and sets
    // longestWord to its widest single word for wrapping columns and to that same width for the
    // others.
    auto measure = [&](double points) {
        font.setPointSizeF(points);
        bold.setPointSizeF(points);
        const QFontMetricsF fm(font, printer), fmBold(bold, printer);
        std::vector<double> widths(cols.size());
        for (qsizetype i = 0; i < cols.size(); ++i) {
            double w = fmBold.horizontalAdvance(m_model->columns()[cols[i]].caption);
            double word = 0;
            for (const QString &piece : m_model->columns()[cols[i]].caption.split(u' '))
                word = std::max(word, fmBold.horizontalAdvance(piece));
            for (int r : rowList) {
                const QString text = cellText(r, cols[i]);
                const double width = fm.horizontalAdvance(text);
                w = std::max(w, width);
                // Words are only split when the text is wider than the widest word so far.
                if (wraps[size_t(i)] && width > word)
                    for (const QString &piece : text.split(u' '))
                        word = std::max(word, fm.horizontalAdvance(piece));
            }
            widths[size_t(i)] = w + 2 * pad;
            longestWord[size_t(i)] = (wraps[size_t(i)] ? word : w) + 2 * pad;
        }
        return widths;
    };
    auto sum = [](const std::vector<double> &v) { return std::accumulate(v.begin(), v.end(), 0.0); };
    const double largest = 8, least = 6;
    double points = largest;
    std::vector<double> widths = measure(points);
    // Up to four tries shrink the font in proportion to the overflow, never below 6 points: a sum
    // 1.25 times the page at 8 points gives 6.34.
    for (int tries = 0; tries < 4 && sum(widths) > area.width() && points > least; ++tries) {
        points = std::max(least, points * area.width() / sum(widths) * 0.99);
        widths = measure(points);
    }
    bool wrap = false;
    // Still too wide: the wrapping columns are capped at one width, found by 40 halvings, but
    // never below their longest word.
    if (sum(widths) > area.width()) {
        // The widest wrapping columns are capped at one width, as high as the page allows.
        double low = 0, high = *std::max_element(widths.begin(), widths.end());
        auto capped = [&](double cap) {
            double total = 0;
            for (size_t i = 0; i < widths.size(); ++i)
                total += wraps[i] ? std::max(std::min(widths[i], cap), longestWord[i]) : widths[i];
            return total;
        };
        for (int step = 0; step < 40; ++step) {
            const double mid = (low + high) / 2;
            (capped(mid) > area.width() ? high : low) = mid;
        }
        // Only columns wider than the cap shrink and wrap; if any does, every cell may wrap.
        for (size_t i = 0; i < widths.size(); ++i)
            if (wraps[i] && widths[i] > low) {
                widths[i] = std::max(low, longestWord[i]);
                wrap = true;
            }
    }
    const double total = sum(widths);
    // The widths are scaled to fill the page exactly, which also squeezes them when capping was
    // not enough.
    for (double &w : widths) // spread to the page width (squeezed only when nothing else helps)
        w *= area.width() / total;

    const QFontMetricsF fm(font, printer), fmBold(bold, printer);
    // A line is 1.35 font heights; the extra is the space between rows.
    const double line = fm.height() * 1.35;
    const int flags = wrap ? int(Qt::TextWordWrap) : 0;
    auto heightOf = [&](const QFontMetricsF &metrics, const QString &text, double width) {
        if (!wrap || metrics.horizontalAdvance(text) <= width - 2 * pad)
            return line;
        // A wrapped cell is its wrapped text's height plus the same spacing a single line gets.
        return metrics.boundingRect(QRectF(0, 0, width - 2 * pad, 1e6), flags, text).height() + line - fm.height();
    };
    double headRow = line;
    for (qsizetype i = 0; i < cols.size(); ++i)
        headRow = std::max(headRow, heightOf(fmBold, m_model->columns()[cols[i]].caption, widths[i]));
    std::vector<double> heights(rowList.size(), line);
    if (wrap)
        for (qsizetype k = 0; k < rowList.size(); ++k)
            for (qsizetype i = 0; i < cols.size(); ++i)
                heights[k] = std::max(heights[k], heightOf(fm, cellText(rowList[k], cols[i]), widths[i]));

    // Title and what the list is of above, then the band the page set-up asks for.
    QFont titleFont = font;
    titleFont.setPointSizeF(10);
    titleFont.setBold(true);
    QFont subtitleFont = font;
    subtitleFont.setPointSizeF(8);
    const double titleHeight = page.title.isEmpty() ? 0 : QFontMetricsF(titleFont, printer).height();
    const double subtitleHeight = page.subtitle.isEmpty() ? 0 : QFontMetricsF(subtitleFont, printer).height();
    // The top band is the page set-up's header or the title and subtitle with 1.5 mm beneath,
    // whichever is taller.
    const double top = std::max(page.headerMm * mm, titleHeight + subtitleHeight + 1.5 * mm);
    const double bottom = area.height() - page.footerMm * mm;

    // Page breaks first: the footer names the number of pages.
    QList<qsizetype> starts{0};
    double filled = top + headRow;
    for (qsizetype k = 0; k < rowList.size(); ++k) {
        // A row that does not fit starts a page, unless it is already the first on its page, so a
        // row taller than a page gets one to itself.
        if (filled + heights[size_t(k)] > bottom && starts.constLast() != k) {
            starts.append(k);
            filled = top + headRow;
        }
        filled += heights[size_t(k)];
    }
    const qsizetype pages = starts.size();
    // One print time for all pages.
    const QString printed = QDateTime::currentDateTime().toString(displayConventions().shortDateFormat + QStringLiteral(" HH:mm"));

    for (qsizetype p = 0; p < pages; ++p) {
        if (p > 0)
            printer->newPage();
        painter.setPen(Qt::black);
        if (!page.title.isEmpty()) {
            painter.setFont(titleFont);
            painter.drawText(QRectF(0, 0, area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, page.title);
        }
        if (!page.subtitle.isEmpty()) {
            painter.setFont(subtitleFont);
            painter.drawText(QRectF(0, titleHeight, area.width(), subtitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             page.subtitle);
        }
        double x = 0;
        double y = top;
        painter.setFont(bold);
        for (qsizetype i = 0; i < cols.size(); ++i) {
            // Captions of columns whose format starts with '#' are right-aligned, as numbers are.
            const int align = m_model->columns()[cols[i]].displayFormat.startsWith(u'#') ? Qt::AlignRight : Qt::AlignLeft;
            painter.drawText(QRectF(x + pad, y, widths[i] - 2 * pad, headRow), align | Qt::AlignVCenter | flags,
                             m_model->columns()[cols[i]].caption);
            x += widths[i];
        }
        painter.drawLine(QPointF(0, y + headRow), QPointF(area.width(), y + headRow));
        painter.setFont(font);
        y += headRow;
        // Rows from this page's start up to the next page's start, or the end.
        const qsizetype last = p + 1 < pages ? starts[p + 1] : rowList.size();
        for (qsizetype k = starts[p]; k < last; ++k) {
            const int row = rowList[k];
            const double h = heights[size_t(k)];
            // k counts across pages, so shading alternates without restarting on a new page.
            if (k % 2)
                painter.fillRect(QRectF(0, y, area.width(), h), QColor(236, 236, 236)); // grey shading
            // The whole row takes the text colour its first column has.
            const QVariant color = m_model->data(m_model->index(row, 0), Qt::ForegroundRole);
            painter.setPen(color.isValid() ? color.value<QColor>() : QColor(Qt::black));
            x = 0;
            for (qsizetype i = 0; i < cols.size(); ++i) {
                int align = m_model->data(m_model->index(row, cols[i]), Qt::TextAlignmentRole).toInt();
                if (wrap) // a row of several lines reads from its first
                    align = (align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                // Wrapped text is moved down half the spacing so its first line sits where a
                // single line would.
                painter.drawText(QRectF(x + pad, y + (wrap ? (line - fm.height()) / 2 : 0), widths[i] - 2 * pad, h), align | flags,
                                 cellText(row, cols[i]));
                x += widths[i];
            }
            y += h;
        }
        painter.setPen(Qt::black);
        painter.setFont(subtitleFont);
        // The footer shows print time and page out of the page count found above.
        painter.drawText(QRectF(0, bottom, area.width(), page.footerMm * mm), Qt::AlignRight | Qt::AlignVCenter,
                         Tr::tr("%1    Página %2 de %3").arg(printed).arg(p + 1).arg(pages));
    }
}

void DataGrid::printPreview(const GridPage &page, bool modal)
{
    // A4 and high resolution are set here only; each print call still applies the page's
    // orientation and margins.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(page.orientation);
    printer->setPageMargins(page.marginsMm, QPageLayout::Millimeter);
    // The dialog deletes itself on close.
    auto *preview = new QPrintPreviewDialog(printer.get(), window());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowState(Qt::WindowMaximized);
    // The preview calls print for every repaint, with the page set-up copied at this call.
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this, page](QPrinter *p) { print(p, page); });
    // The lambda holds a copy of the shared pointer, so the printer is released only when the
    // dialog is destroyed.
    connect(preview, &QObject::destroyed, [printer] {}); // the printer lives as long as its preview
    // Modal blocks until the preview closes; otherwise this returns at once.
    if (modal)
        preview->exec();
    else
        preview->show();
}

} // namespace nuvra::frame
