/*
 * Keeps one process-wide error sink and runs handlers so that no exception leaves them. The sink
 * lives in a function-local static and starts as a critical message box over the sender's window.
 * runGuarded drops SilentAbort quietly and sends any other std::exception to the sink. Any other
 * thrown value becomes a generic Failure. If the sink itself throws, the plain box shows the inner
 * and outer texts instead.
 */
#include "frame/widgets/handler.h"

#include "frame/core/errors.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ErrorHandler)
};
} // namespace

namespace nuvra::frame {

namespace {

void plainMessageBox(QObject *sender, const std::exception &error)
{
    // A null sender, or one that is not a widget, gives a box with no parent.
    auto *widget = qobject_cast<QWidget *>(sender);
    QMessageBox::critical(widget ? widget->window() : nullptr, Tr::tr("Mensagem"), errorText(error));
}

ErrorSink &sink()
{
    static ErrorSink current = plainMessageBox;
    return current;
}

} // namespace

void setErrorSink(ErrorSink s)
{
    // An empty function is never stored; it falls back to the plain box.
    sink() = s ? std::move(s) : ErrorSink(plainMessageBox);
}

void resetErrorSink()
{
    sink() = plainMessageBox;
}

void runGuarded(QObject *sender, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        try {
            sink()(sender, e);
        } catch (const std::exception &inner) {
            // The sink itself failed (e.g. the wording query): show the raw texts.
            plainMessageBox(sender, Failure(errorText(inner) + QStringLiteral("\n\n") + errorText(e)));
        }
    } catch (...) {
        try {
            sink()(sender, Failure(Tr::tr("Erro desconhecido.")));
        } catch (const std::exception &inner) {
            plainMessageBox(sender, Failure(errorText(inner)));
        }
    }
}

} // namespace nuvra::frame
