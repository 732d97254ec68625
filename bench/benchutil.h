#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

namespace nuvra::bench {

// Milliseconds of the fastest of a few runs: the least disturbed by the rest
// of the machine.
inline double bestOf(int runs, const std::function<void()> &f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace nuvra::bench

#include "frame/core/userio.h"

#include <QStringList>

namespace nuvra::bench {

// What the work shows, kept instead of shown; questions answered Yes.
class QuietMessages : public frame::Messages {
public:
    QStringList shown;
    QStringList errors;
    void information(const QString &t) override { shown << t; }
    void warning(const QString &t) override { shown << t; }
    void error(const QString &t) override
    {
        shown << t;
        errors << t;
    }
    bool confirm(const QString &, const QString &) override { return true; }
    QString chooseSaveFile(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
};

class NoProgress : public frame::Progress {
public:
    void setLabel(const QString &) override {}
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void paint() override {}
    void hide() override {}
};

} // namespace nuvra::bench
