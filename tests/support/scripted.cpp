/*
 * Implements ScriptedMessages' dialog calls. Each call logs a tagged line in shown and takes the
 * next queued answer. A confirm with nothing queued answers false, and a file dialog with nothing
 * queued gives an empty path.
 */
#include "scripted.h"

namespace nuvra::test {

bool ScriptedMessages::confirm(const QString &text, const QString &)
{
    shown << QStringLiteral("confirm: ") + text;
    return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
}

QString ScriptedMessages::chooseSaveFile(const QString &title, const QString &, const QString &, const QString &folder)
{
    // The folder is recorded before any answer is taken, so it is kept even when the queue is
    // empty.
    folders << folder;
    shown << QStringLiteral("save: ") + title;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedMessages::chooseOpenFile(const QString &title, const QString &, const QString &folder)
{
    folders << folder;
    shown << QStringLiteral("open: ") + title;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

} // namespace nuvra::test
