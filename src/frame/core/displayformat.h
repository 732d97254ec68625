#pragma once

#include <QString>
#include <QVariant>

namespace nuvra::frame {

// Text of a value under a list's display format ("##,##0.00", "##,##0",
// "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss", or empty for the value's own text),
// with the workstation's separators.
QString formatForDisplay(const QVariant &value, const QString &displayFormat);

} // namespace nuvra::frame
