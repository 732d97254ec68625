/*
 * Keeps an unattended run from waiting on a window. answerDialogsUnattended starts a 50 ms timer
 * owned by the caller, and on each tick answerOpenDialogs answers at most one visible message box,
 * or failing that the active modal dialog, printing what it said to standard error before
 * clicking. Message boxes get the button Enter would press; other dialogs get their visible,
 * enabled default button or are rejected. limitRunTime arms a detached thread that ends the
 * process after the given seconds, whatever the event loop is doing.
 */
#include "unattended.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

void print(const QString &what)
{
    // Written straight to stderr as UTF-8 and flushed at once, so the line is out even when the
    // process ends right after it, as limitRunTime's does.
    const QByteArray line = what.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

// The button Enter would press.
QAbstractButton *defaultAnswer(QMessageBox *box)
{
    // Preference order: the box's declared default, then a push button flagged default, then the
    // first button with an accept or yes role, then the escape button, then the first button; null
    // only when the box has no buttons at all.
    if (QPushButton *b = box->defaultButton())
        return b;
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *b : buttons)
        if (auto *push = qobject_cast<QPushButton *>(b); push && push->isDefault())
            return b;
    for (QAbstractButton *b : buttons) {
        const QMessageBox::ButtonRole role = box->buttonRole(b);
        if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole)
            return b;
    }
    if (QAbstractButton *b = box->escapeButton())
        return b;
    return buttons.value(0);
}

void answer(QMessageBox *box)
{
    QString text = box->text();
    if (!box->informativeText().isEmpty())
        text += u'\n' + box->informativeText();
    // With no button, done(0) still closes the box, so a box without buttons does not keep the run
    // waiting.
    QAbstractButton *button = defaultAnswer(box);
    print(QStringLiteral("Mensagem \"%1\": %2 [%3]")
              .arg(box->windowTitle(), text, button ? button->text().remove(u'&') : QStringLiteral("fechada")));
    if (button)
        button->click();
    else
        box->done(0);
}

// What a dialog of the plug-in's own (the error window) says: its labels and text boxes.
QString textOf(QDialog *dialog)
{
    QStringList parts;
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        // Hidden children are skipped, and a text equal to the window title is dropped so the
        // title is not printed twice.
        if (!w->isVisible())
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            text = plain->toPlainText();
        else if (auto *rich = qobject_cast<QTextEdit *>(w))
            text = rich->toPlainText();
        text = text.trimmed();
        if (!text.isEmpty() && text != dialog->windowTitle())
            parts << text;
    }
    return parts.join(u'\n');
}

void answer(QDialog *dialog)
{
    QPushButton *button = nullptr;
    // When several visible, enabled default buttons exist, the last one findChildren returns is
    // the one clicked.
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->isDefault() && b->isVisible() && b->isEnabled())
            button = b;
    print(QStringLiteral("Janela \"%1\": %2 [%3]")
              .arg(dialog->windowTitle(), textOf(dialog),
                   button ? button->text().remove(u'&') : QStringLiteral("cancelada")));
    if (button)
        button->click();
    else
        dialog->reject();
}

void answerOpenDialogs()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (!w->isVisible())
            continue;
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            answer(box);
            // Only one box per tick, and the modal check below is skipped on that tick.
            return; // the next one on the next tick: answering may have opened or closed others
        }
    }
    // The modal dialog whose object name is F_IntegracaoPedidosRoteirizacao is never answered; any
    // other modal QDialog is.
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *dialog = qobject_cast<QDialog *>(modal);
        dialog && dialog->objectName() != u"F_IntegracaoPedidosRoteirizacao")
        answer(dialog);
}

} // namespace

void answerDialogsUnattended(QObject *owner)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(50);
    // owner is the connection's context, so the slot runs on owner's thread and stops when owner
    // is destroyed; the timer, parented to owner, goes with it. Nested modal loops process timer
    // events, so ticks keep coming inside them.
    QObject::connect(timer, &QTimer::timeout, owner, &answerOpenDialogs);
    timer->start();
}

void limitRunTime(int seconds)
{
    // Zero or a negative number means no limit and starts no thread.
    if (seconds <= 0)
        return;
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        print(QStringLiteral("Tempo esgotado: a execução passou de %1 s.").arg(seconds));
        // _Exit skips destructors and atexit handlers, so a user-interface thread blocked in a
        // modal loop cannot delay the exit; 124 is the exit code the header promises.
        std::_Exit(124);
    }).detach();
}
