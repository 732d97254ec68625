#pragma once

#include <QString>
#include <QStringList>

namespace nuvra::frame {

// How the work talks to the user. Windows pass the Qt implementation; tests
// pass a scripted one that records what was shown and answers as told.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void information(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    virtual bool confirm(const QString &text, const QString &title = {}) = 0;
    // Empty when the user cancels. The dialog opens in folder (the last one
    // the user chose for this kind of file, see lastfolder.h).
    virtual QString chooseSaveFile(const QString &title, const QString &filter, const QString &defaultSuffix,
                                   const QString &folder) = 0;
    virtual QString chooseOpenFile(const QString &title, const QString &filter, const QString &folder) = 0;
};

class Progress {
public:
    virtual ~Progress() = default;
    virtual void setLabel(const QString &text) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    // Lets the window paint; callers may call it every row, it throttles itself.
    virtual void paint() = 0;
    // The run is over: its panel goes before the closing message shows.
    virtual void hide() = 0;
    // Asked again and again while the work waits for another workstation's
    // run (a company's run lock); false gives the wait up. The first call
    // starts the wait, waitOver() ends it.
    virtual bool keepWaiting() { return true; }
    virtual void waitOver() {}
};

} // namespace nuvra::frame
