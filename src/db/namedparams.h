#pragma once

#include <QString>
#include <QStringList>

namespace nuvra::db {

// A statement written with ":name" parameters, rewritten for libpq as $1..$n.
// Every occurrence of a name (case-insensitive) maps to the same $n.
struct NamedStatement {
    QString sql;        // with $n placeholders
    QStringList names;  // names[i] is $(i+1), in order of first appearance, upper case
};

NamedStatement parseNamedParameters(const QString &statement);

} // namespace nuvra::db
