#include "frame/widgets/gridexport.h"

#include "frame/core/errors.h"
#include "frame/widgets/datagrid.h"
#include "frame/core/userio.h"

#include "formats/export/tableexport.h"

#include <QFileInfo>

namespace nuvra::frame {

QString EscolheArquivoExportacao(Messages &messages)
{
    const QString file = messages.chooseSaveFile(QStringLiteral("Exportar dados do grid"),
                                                 QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"),
                                                 QStringLiteral("Null"));
    if (file.isEmpty())
        return {};
    if (QFileInfo::exists(file) && !messages.confirm(QStringLiteral("Arquivo já existe. Deseja substituí-lo?")))
        return {};
    return file;
}

void ExportaGridExcel(const DataGrid &grid, Messages &messages)
{
    const QString file = EscolheArquivoExportacao(messages);
    if (file.isEmpty())
        return;
    const QString extension = u'.' + QFileInfo(file).suffix().toUpper();
    const auto source = grid.exportSource();
    const QString sheet = QStringLiteral("Sheet1");
    if (extension == u".XLS")
        formats::writeXls(file, sheet, *source);
    else if (extension == u".XLSX")
        formats::writeXlsx(file, sheet, *source);
    else
        throw Failure(QStringLiteral("Extensão de arquivo não suportada!"));
    messages.information(QStringLiteral("Exportação do grid concluída."));
}

} // namespace nuvra::frame
