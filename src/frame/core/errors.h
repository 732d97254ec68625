#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

namespace nuvra::frame {

// An error whose text is meant for the user as it stands. The details, when
// there are any, are the technical text behind it, kept for support.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString &message, const QString &details = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_details(details)
    {
    }
    QString message() const { return m_message; }
    QString details() const { return m_details; }

private:
    QString m_message;
    QString m_details;
};

// Ends an action after the user was already told why; no dialog shows it.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// The message of any error, as the user's text.
QString errorText(const std::exception &e);

// What support needs of an error: a Failure's details, otherwise its text.
QString technicalText(const std::exception &e);

class Messages;

// heading, CR, "Ocorreu o seguinte erro: " and the error's text.
QString failureText(const QString &heading, const QString &error);

// Runs work and shows what escapes it as an error with failureText (a
// Failure's details follow on a line of their own); returns
// whether it ran through. A SilentAbort passes through: its stop was
// already told. The work-side counterpart of runGuarded (which
// wires window handlers to the error sink).
bool reportFailure(Messages &messages, const QString &heading, const std::function<void()> &work);

} // namespace nuvra::frame
