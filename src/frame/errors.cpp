/*
 * Gives an exception's user text: a Failure's or db::Error's message, else what() read as UTF-8.
 */
#include "frame/errors.h"

#include "db/error.h"

namespace nuvra::frame {

QString errorText(const std::exception &e)
{
    if (const auto *f = dynamic_cast<const Failure *>(&e))
        return f->message();
    if (const auto *d = dynamic_cast<const db::Error *>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

} // namespace nuvra::frame
