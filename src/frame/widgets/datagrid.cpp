#include "frame/widgets/datagrid.h"

#include "frame/core/displayformat.h"

#include "formats/export/tableexport.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTreeView>
#include <QVBoxLayout>

namespace nuvra::frame {

namespace {

class GridExportSource : public formats::ExportSource {
public:
    GridExportSource(const GridModel *model, QList<int> columns, QList<int> rows)
        : m_model(model), m_columns(std::move(columns)), m_rows(std::move(rows))
    {
        m_fields.reserve(m_columns.size());
        for (int c : m_columns)
            m_fields.push_back(model->rows().fieldIndex(model->columns()[c].field));
    }
    QList<formats::ExportColumn> columns() const override
    {
        QList<formats::ExportColumn> out;
        for (int c : m_columns) {
            const GridColumn &col = m_model->columns()[c];
            out.append({col.caption, col.displayFormat, col.width > 0 ? col.width : 100});
        }
        return out;
    }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int column) const override
    {
        const int field = m_fields[column];
        return field < 0 ? QVariant() : m_model->rows().value(m_rows[row], field);
    }

private:
    const GridModel *m_model;
    QList<int> m_columns;
    QList<int> m_rows;
    std::vector<int> m_fields;
};

} // namespace

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    m_model = new GridModel(this);
    m_proxy = new GridProxy(this);
    m_proxy->setSourceModel(m_model);
    connect(m_model, &QAbstractItemModel::modelReset, m_proxy, &GridProxy::invalidateSearchCache);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filtro"));
    m_filter->setPlaceholderText(QStringLiteral("Filtrar..."));
    m_filter->setClearButtonEnabled(true);
    m_filter->setVisible(false);
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_proxy->setSearchText(text);
        updateFooter();
    });
    layout->addWidget(m_filter);

    m_view = new QTreeView(this);
    m_view->setModel(m_proxy);
    m_view->setUniformRowHeights(true);
    m_view->setRootIsDecorated(false);
    m_view->setAlternatingRowColors(false);
    m_view->setSortingEnabled(true);
    m_view->sortByColumn(-1, Qt::AscendingOrder); // keep the query's order until a title is clicked
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionsMovable(true);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(10, 36, 106));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    m_view->setPalette(palette);
    layout->addWidget(m_view, 1);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Q_EMIT currentRowChanged(currentRow()); });
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex &i) {
        Q_EMIT rowActivated(GridModel::masterRowOf(m_proxy->mapToSource(i)));
    });

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("rodape"));
    m_footer->setVisible(false);
    m_footer->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_footer);

    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        updateFooter();
        fitColumns();
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        m_view->setColumnHidden(i, !columns[i].visible);
    m_view->setRootIsDecorated(m_model->detailRows().rowCount() > 0);
    fitColumns();
}

void DataGrid::setRows(RowSet rows)
{
    m_model->setRows(std::move(rows));
    m_view->setRootIsDecorated(m_model->detailRows().rowCount() > 0);
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_proxy->index(0, 0));
}

void DataGrid::setFilterVisible(bool visible)
{
    m_filter->setVisible(visible);
}

void DataGrid::setFilterText(const QString &text)
{
    m_filter->setText(text);
    m_proxy->setSearchText(text);
    updateFooter();
}

QString DataGrid::filterText() const
{
    return m_filter->text();
}

void DataGrid::sortByField(const QString &field, Qt::SortOrder order)
{
    const int c = m_model->columnOf(field);
    if (c >= 0)
        m_view->sortByColumn(c, order);
}

QList<int> DataGrid::shownRows() const
{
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

int DataGrid::currentRow() const
{
    QModelIndex i = m_proxy->mapToSource(m_view->currentIndex());
    while (i.isValid() && i.parent().isValid())
        i = i.parent();
    return GridModel::masterRowOf(i);
}

void DataGrid::setCurrentRow(int row)
{
    m_view->setCurrentIndex(m_proxy->mapFromSource(m_model->index(row, 0)));
}

void DataGrid::tickShown(int value)
{
    m_model->setTicks(shownRows(), value);
    updateFooter();
}

void DataGrid::setFooter(const QString &field, Summary kind, const QString &format)
{
    m_footerField = field;
    m_footerKind = kind;
    m_footerFormat = format;
    m_footer->setVisible(true);
    updateFooter();
}

QString DataGrid::footerText() const
{
    return m_footer->text();
}

void DataGrid::updateFooter()
{
    if (!m_footer->isVisible() && m_footerField.isEmpty())
        return;
    const QList<int> shown = shownRows();
    double total = 0;
    if (m_footerKind == Summary::Count) {
        total = shown.size();
    } else {
        const int f = rows().fieldIndex(m_footerField);
        for (int r : shown)
            total += f < 0 ? 0 : rows().value(r, f).toDouble();
    }
    // "Total:,0" style: the text before the comma, then the number.
    const qsizetype comma = m_footerFormat.indexOf(u',');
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
    const QList<GridColumn> &cols = m_model->columns();
    if (m_fitToWidth) {
        header->setSectionResizeMode(QHeaderView::Stretch);
        return;
    }
    header->setSectionResizeMode(QHeaderView::Interactive);
    const QFontMetrics fm(m_view->font());
    const int sample = qMin(m_model->rowCount(), 200); // widths from the first rows, not all 100 000
    for (int c = 0; c < cols.size(); ++c) {
        if (!cols[c].visible)
            continue;
        if (cols[c].width > 0) {
            header->resizeSection(c, cols[c].width);
            continue;
        }
        int w = fm.horizontalAdvance(cols[c].caption) + 24;
        for (int r = 0; r < sample; ++r)
            w = qMax(w, fm.horizontalAdvance(m_model->displayText(r, c)) + 16);
        header->resizeSection(c, qMin(w, 260));
    }
}

QList<int> DataGrid::visibleColumnsInOrder() const
{
    QList<int> out;
    const QHeaderView *header = m_view->header();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!m_view->isColumnHidden(logical))
            out.append(logical);
    }
    return out;
}

std::unique_ptr<formats::ExportSource> DataGrid::exportSource() const
{
    return std::make_unique<GridExportSource>(m_model, visibleColumnsInOrder(), shownRows());
}

void DataGrid::print(QPrinter *printer, const GridPage &page) const
{
    printer->setPageOrientation(page.orientation);
    printer->setPageMargins(page.marginsMm, QPageLayout::Millimeter);
    QPainter painter(printer);
    if (!painter.isActive())
        return;
    const QRectF area = printer->pageLayout().paintRectPixels(printer->resolution());
    const double mm = printer->resolution() / 25.4;
    const QRectF body(0, page.headerMm * mm, area.width(), area.height() - (page.headerMm + page.footerMm) * mm);

    const QList<int> cols = visibleColumnsInOrder();
    const QList<int> rowList = shownRows();
    const QHeaderView *header = m_view->header();
    double totalWidth = 0;
    for (int c : cols)
        totalWidth += qMax(20, header->sectionSize(c));
    const double scale = totalWidth > 0 ? body.width() / totalWidth : 1; // fitted to the page width

    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    const double rowHeight = QFontMetricsF(font, printer).height() * 1.35;
    const int perPage = qMax(1, int((body.height() - rowHeight) / rowHeight));
    const int pages = qMax(1, int((rowList.size() + perPage - 1) / perPage));
    const QString printed = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));

    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            printer->newPage();
        if (!page.title.isEmpty())
            painter.drawText(QRectF(0, 0, area.width(), page.headerMm * mm), Qt::AlignLeft | Qt::AlignVCenter, page.title);
        double x = 0;
        double y = body.top();
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        for (int c : cols) {
            const double w = qMax(20, header->sectionSize(c)) * scale;
            painter.drawText(QRectF(x + 2, y, w - 4, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             m_model->columns()[c].caption);
            x += w;
        }
        painter.drawLine(QPointF(0, y + rowHeight), QPointF(body.width(), y + rowHeight));
        painter.setFont(font);
        y += rowHeight;
        const int first = p * perPage;
        const int last = qMin(int(rowList.size()), first + perPage);
        for (int i = first; i < last; ++i) {
            x = 0;
            const QModelIndex rowIndex = m_model->index(rowList[i], 0);
            if (i % 2)
                painter.fillRect(QRectF(0, y, body.width(), rowHeight), QColor(236, 236, 236)); // grey shading
            const QVariant color = m_model->data(rowIndex, Qt::ForegroundRole);
            painter.setPen(color.isValid() ? color.value<QColor>() : QColor(Qt::black));
            for (int c : cols) {
                const double w = qMax(20, header->sectionSize(c)) * scale;
                const QModelIndex cell = m_model->index(rowList[i], c);
                QString text = m_model->data(cell, Qt::DisplayRole).toString();
                if (c == m_model->columnOf(m_model->tickField()) && !m_model->tickField().isEmpty())
                    text = m_model->isTicked(rowList[i]) ? QStringLiteral("X") : QString();
                const int align = m_model->data(cell, Qt::TextAlignmentRole).toInt();
                painter.drawText(QRectF(x + 2, y, w - 4, rowHeight), align,
                                 painter.fontMetrics().elidedText(text, Qt::ElideRight, int(w - 4)));
                x += w;
            }
            y += rowHeight;
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, area.height() - page.footerMm * mm, area.width(), page.footerMm * mm),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1    Página %2 de %3").arg(printed).arg(p + 1).arg(pages));
    }
}

void DataGrid::printPreview(const GridPage &page, bool modal)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(page.orientation);
    printer->setPageMargins(page.marginsMm, QPageLayout::Millimeter);
    auto *preview = new QPrintPreviewDialog(printer.get(), window());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowState(Qt::WindowMaximized);
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this, page](QPrinter *p) { print(p, page); });
    connect(preview, &QObject::destroyed, [printer] {}); // the printer lives as long as its preview
    if (modal)
        preview->exec();
    else
        preview->show();
}

} // namespace nuvra::frame
