#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

namespace nuvra::frame {

// An error whose text is meant for the user as it stands.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Ends an action after the user was already told why; no dialog shows it.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// The message of any error, as the user's text.
QString errorText(const std::exception &e);

class Messages;

// heading, CR, "Ocorreu o seguinte erro: " and the error's text.
QString failureText(const QString &heading, const QString &error);

// Runs work and shows what escapes it as an error with failureText; returns
// whether it ran through. The work-side counterpart of runGuarded (which
// wires window handlers to the error sink).
bool reportFailure(Messages &messages, const QString &heading, const std::function<void()> &work);

} // namespace nuvra::frame
