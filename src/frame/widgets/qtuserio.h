#pragma once

#include "frame/core/userio.h"

#include <QElapsedTimer>
#include <QPointer>

class QWidget;

namespace nuvra::frame {

class QtMessages : public Messages {
public:
    explicit QtMessages(QWidget *parent = nullptr) : m_parent(parent) {}
    void information(const QString &text) override;
    void warning(const QString &text) override;
    void error(const QString &text) override;
    bool confirm(const QString &text, const QString &title = {}) override;
    // A name typed without an extension takes the chosen filter's;
    // defaultSuffix serves filters that name none.
    QString chooseSaveFile(const QString &title, const QString &filter, const QString &defaultSuffix,
                           const QString &folder) override;
    QString chooseOpenFile(const QString &title, const QString &filter, const QString &folder) override;

private:
    QPointer<QWidget> m_parent;
};

// Qt's own filter syntax from the "Text (*.x)|*.X|..." pairs the windows use.
QString qtFileFilter(const QString &pairs);

} // namespace nuvra::frame
