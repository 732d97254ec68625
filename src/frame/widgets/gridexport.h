#pragma once

#include <QString>

namespace nuvra::frame {

class DataGrid;
class Messages;

// Asks where to save a list; empty when the user gives no name or declines
// to replace an existing file.
QString EscolheArquivoExportacao(Messages &messages);

// Writes every row the grid shows, visible columns in on-screen order, to the
// .xls or .xlsx file the user picks.
void ExportaGridExcel(const DataGrid &grid, Messages &messages);

} // namespace nuvra::frame
