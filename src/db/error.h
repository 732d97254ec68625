#pragma once

#include <QString>
#include <stdexcept>

namespace nuvra::db {

// A failed statement or connection step. what() is the server's own text,
// as the error window needs it to ask the host for the user's wording.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message, const QString &sqlState = {}, const QString &statement = {});

    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }
    QString statement() const { return m_statement; }

private:
    QString m_message;
    QString m_sqlState;
    QString m_statement;
};

} // namespace nuvra::db
