/*
 * Turns exceptions into the text the user sees and the text support needs, and runs work with
 * anything that escapes it shown as an error. A Failure gives its own message and details,
 * db::Error its message, and any other exception its what() text. reportFailure combines these
 * with failureText and reports through Messages.
 */
#include "frame/core/errors.h"

#include "frame/core/userio.h"

#include "db/error.h"
#include <QCoreApplication>

namespace {
// Gives this file a tr() that looks texts up under the "Frame" context.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Frame)
};
} // namespace

namespace nuvra::frame {

QString errorText(const std::exception &e)
{
    if (const auto *f = dynamic_cast<const Failure *>(&e))
        return f->message();
    if (const auto *d = dynamic_cast<const db::Error *>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

QString technicalText(const std::exception &e)
{
    // A Failure with empty details falls back to its user text, the same as every other exception.
    if (const auto *f = dynamic_cast<const Failure *>(&e); f && !f->details().isEmpty())
        return f->details();
    return errorText(e);
}

QString failureText(const QString &heading, const QString &error)
{
    return heading + u'\r' + Tr::tr("Ocorreu o seguinte erro: %1").arg(error);
}

bool reportFailure(Messages &messages, const QString &heading, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const SilentAbort &) {
        throw; // the user was told already
    } catch (const std::exception &e) {
        QString text = errorText(e);
        if (const auto *f = dynamic_cast<const Failure *>(&e); f && !f->details().isEmpty())
            text += u'\n' + f->details();
        messages.error(failureText(heading, text));
    } catch (...) {
        messages.error(failureText(heading, Tr::tr("Erro desconhecido.")));
    }
    return false;
}

} // namespace nuvra::frame
