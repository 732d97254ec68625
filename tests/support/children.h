#pragma once

#include <QObject>
#include <QTest>
#include <memory>

namespace nuvra::test {

// A window's widget by object name; the test fails loudly when it is missing.
template <class T>
T *child(const QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child \"%s\" of the expected type", name);
    return found;
}

template <class T, class Window>
T *child(const std::unique_ptr<Window> &window, const char *name)
{
    return child<T>(window.get(), name);
}

} // namespace nuvra::test
