#pragma once

#include <QJsonObject>
#include <QString>

namespace nuvra::test {

// A Python that imports the given modules: Debian's system interpreter when
// a python3 earlier in PATH (pyenv, a venv) lacks them, or NUVRA_PYTHON.
// Empty when there is none.
QString pythonWith(const QString &modules);

// What the independent readers see in a workbook (.xls through xlrd, .xlsx
// through openpyxl), as the JSON of tests/formats/read_xls.py and
// read_xlsx.py: sheets with names, widths and cells. Empty, with a warning,
// when the reader fails.
QJsonObject readWorkbook(const QString &path);

} // namespace nuvra::test
