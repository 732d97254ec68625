#pragma once

#include <QString>
#include <QStringList>

namespace nuvra::db {

// A statement written with ":name" parameters, rewritten for libpq as $1..$n.
// Every occurrence of a name (case-insensitive) maps to the same $n. Strings,
// quoted names, comments and dollar quotes are told apart as PostgreSQL reads
// them with standard_conforming_strings on (Connection refuses sessions
// without it); a colon that opens an array slice, "a[:2]", is no parameter.
struct NamedStatement {
    QString sql;        // with $n placeholders
    QStringList names;  // names[i] is $(i+1), in order of first appearance, upper case
};

NamedStatement parseNamedParameters(const QString &statement);

} // namespace nuvra::db
