#pragma once

#include <QString>
#include <QVariant>

namespace nuvra::frame {

// Text of a value under a list's display format ("##,##0.00", "##,##0",
// "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss", or empty for the value's own text),
// in the conventions of the session's language (displayConventions()).
QString formatForDisplay(const QVariant &value, const QString &displayFormat);
// The same with the workstation's conventions in every language, for what
// is written to a file or read by a peer.
QString formatForWorkstation(const QVariant &value, const QString &displayFormat);

} // namespace nuvra::frame
