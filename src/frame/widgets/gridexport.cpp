/*
 * Lets the user save a DataGrid as an Excel file. EscolheArquivoExportacao asks for a path,
 * remembers its folder and confirms before replacing a file. ExportaGridExcel then reads the
 * on-screen widths of the visible columns and wraps the grid's export source in ShownWidths, so
 * those widths replace the configured ones while rows and values pass through unchanged. The
 * file's suffix picks the .xls or .xlsx writer.
 */
#include "frame/widgets/gridexport.h"

#include "frame/core/errors.h"
#include "frame/core/lastfolder.h"
#include "frame/widgets/datagrid.h"
#include "frame/core/userio.h"

#include "formats/export/tableexport.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(GridExport)
};
} // namespace

namespace nuvra::frame {

namespace {

// The columns as wide as the user left them on screen, rather than as the
// window configured them (most fit their content, which gives no width).
class ShownWidths : public formats::ExportSource {
public:
    ShownWidths(std::unique_ptr<formats::ExportSource> source, QList<int> widths)
        : m_source(std::move(source)), m_widths(std::move(widths))
    {
    }
    // Widths pair with columns by position, so the list must follow the source's column order; a
    // width of 0 or less, or a column past the list's end, keeps the source's own width.
    QList<formats::ExportColumn> columns() const override
    {
        QList<formats::ExportColumn> out = m_source->columns();
        for (qsizetype i = 0; i < out.size() && i < m_widths.size(); ++i) {
            if (m_widths[i] > 0)
                out[i].widthPixels = m_widths[i];
        }
        return out;
    }
    int rowCount() const override { return m_source->rowCount(); }
    QVariant value(int row, int column) const override { return m_source->value(row, column); }

private:
    std::unique_ptr<formats::ExportSource> m_source;
    QList<int> m_widths;
};

} // namespace

QString EscolheArquivoExportacao(Messages &messages)
{
    // No default extension of its own: a name typed without one takes the
    // chosen filter's.
    const QString kind = QStringLiteral("exportacao-grid");
    const QString file = messages.chooseSaveFile(Tr::tr("Exportar dados do grid"),
                                                 QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"),
                                                 QString(), firstExistingFolder({lastFolder(kind)}));
    if (file.isEmpty())
        return {};
    rememberFolder(kind, file);
    if (QFileInfo::exists(file) && !messages.confirm(Tr::tr("Arquivo já existe. Deseja substituí-lo?")))
        return {};
    return file;
}

void ExportaGridExcel(const DataGrid &grid, Messages &messages)
{
    const QString file = EscolheArquivoExportacao(messages);
    if (file.isEmpty())
        return;
    // Upper-cased so "a.xlsx" and "A.XLSX" both give ".XLSX"; a name with no suffix gives "." and
    // ends in the Failure below.
    const QString extension = u'.' + QFileInfo(file).suffix().toUpper();
    QList<int> widths;
    // Logical indexes in on-screen order, the order exportSource gives its columns in, so each
    // width lands on its own column.
    for (int logical : grid.visibleColumnsInOrder())
        widths << grid.view()->header()->sectionSize(logical);
    const ShownWidths source(grid.exportSource(), widths);
    const QString sheet = QStringLiteral("Sheet1");
    if (extension == u".XLS")
        formats::writeXls(file, sheet, source);
    else if (extension == u".XLSX")
        formats::writeXlsx(file, sheet, source);
    else
        throw Failure(Tr::tr("Extensão de arquivo não suportada!"));
    messages.information(Tr::tr("Exportação do grid concluída."));
}

} // namespace nuvra::frame
