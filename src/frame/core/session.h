#pragma once

#include <QString>

namespace nuvra::db {
class Connection;
}

namespace nuvra::frame {

// Reads the host's connection parameters that it left in the session table
// for us (rows named "*BDE*<parameter>"), and deletes them so they are read
// once. Returns "name=value" lines, each ended by CR LF.
QString LerParametrosSessao(db::Connection &connection);

// The language number of a parameter text: 1 unless "LANGUAGE" holds an integer.
int languageOf(const QString &parameterValue);

} // namespace nuvra::frame
