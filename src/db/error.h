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

// A statement stopped by Connection::cancelRunningStatement(): the caller
// asked for it, so a short notice fits better than the error window.
class Cancelled : public Error {
public:
    explicit Cancelled(const QString &message, const QString &statement = {});
};

// A mistake of the calling code (unknown parameter or field, no current
// row, ...), never the server's or the user's: kept apart from Error so it
// is not shown as a database message.
class UsageError : public std::logic_error {
public:
    explicit UsageError(const QString &message, const QString &statement = {});

    QString message() const { return m_message; }
    QString statement() const { return m_statement; }

private:
    QString m_message;
    QString m_statement;
};

} // namespace nuvra::db
