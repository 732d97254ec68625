/*
 * Constructors of the database exception types. Each one keeps the QString texts alongside the
 * std::string that what() is built from.
 */
#include "db/error.h"

namespace nuvra::db {

Error::Error(const QString &message, const QString &sqlState, const QString &statement)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlState(sqlState), m_statement(statement)
{
}

// Every Cancelled carries the same fixed sqlState.
Cancelled::Cancelled(const QString &message, const QString &statement)
    : Error(message, QStringLiteral("57014"), statement)
{
}

UsageError::UsageError(const QString &message, const QString &statement)
    : std::logic_error(message.toStdString()), m_message(message), m_statement(statement)
{
}

} // namespace nuvra::db
