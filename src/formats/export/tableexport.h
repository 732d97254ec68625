#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace nuvra::formats {

// A column as the user sees it in a list: caption, display format and width.
struct ExportColumn {
    QString caption;
    // "##,##0.00", "##,##0", "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss" or empty.
    QString displayFormat;
    int widthPixels = 80;
};

// The rows of a list, as shown (visible columns in screen order, rows in
// display order), for the spreadsheet writers.
class ExportSource {
public:
    virtual ~ExportSource() = default;
    virtual QList<ExportColumn> columns() const = 0;
    virtual int rowCount() const = 0;
    // double, int/qlonglong, QString, QDate, QDateTime, or null.
    virtual QVariant value(int row, int column) const = 0;
};

// Throw frame::Failure when the file cannot be written: the file and the cause
// in the user's words (no space, no permission, no folder, a limit of the
// format), the system's or the writer's own text in its details. An earlier
// file of that name stays as it was.
// Row 0 holds the captions in bold, records follow from row 1. A list longer
// than a sheet (65 535 records in .xls, 1 048 575 in .xlsx) goes on in sheets
// "<sheetName> (2)", "<sheetName> (3)", ..., each with its own header row.
void writeXls(const QString &path, const QString &sheetName, const ExportSource &source);
void writeXlsx(const QString &path, const QString &sheetName, const ExportSource &source);

} // namespace nuvra::formats
