#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <type_traits>

namespace nuvra::frame {

// What receives the errors that escape a window's handler.
using ErrorSink = std::function<void(QObject *sender, const std::exception &error)>;
void setErrorSink(ErrorSink sink);
void resetErrorSink();

// Runs a handler; what escapes it goes to the error sink, a SilentAbort
// ends it quietly. Nothing crosses Qt's event loop.
void runGuarded(QObject *sender, const std::function<void()> &handler);

// connect() whose slot runs guarded: the one way windows wire their handlers.
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection onSignal(Sender *sender, Signal signal, QObject *context, Slot slot)
{
    return QObject::connect(sender, signal, context, [sender, slot](auto &&...args) {
        runGuarded(sender, [&] {
            if constexpr (std::is_invocable_v<const Slot &, decltype(args)...>)
                slot(args...);
            else
                slot(); // a handler may ignore the signal's arguments
        });
    });
}

} // namespace nuvra::frame
