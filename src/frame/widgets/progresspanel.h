#pragma once

#include "frame/core/userio.h"

#include <QtGlobal>

#include <functional>

class QLabel;
class QProgressBar;
class QToolButton;
class QWidget;

namespace nuvra::frame {

// A window's progress panel (a label and a bar, hidden when idle) as the
// Progress that long runs report to. Repaints are throttled, so a run may
// call paint() every row.
class ProgressPanel final : public Progress {
public:
    explicit ProgressPanel(QWidget *parent);

    QWidget *widget() const { return m_panel; }

    void setLabel(const QString &text) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    void paint() override;
    void hide() override;

    // A "Cancelar" button on the panel while a long step may be stopped.
    void offerCancel(std::function<void()> cancel);
    void withdrawCancel();

    // Waiting for another workstation: "Cancelar" shows and input goes
    // through meanwhile; the window hears when the wait starts and ends
    // (to hold back what could start a second action, and to let Esc give
    // the wait up through giveUpWaiting).
    bool keepWaiting() override;
    void waitOver() override;
    void giveUpWaiting() { m_giveUp = true; }
    void setWaitingHook(std::function<void(bool waiting)> hook) { m_waitingHook = std::move(hook); }

private:
    QWidget *m_panel;
    QLabel *m_label;
    QProgressBar *m_bar;
    QToolButton *m_cancel;
    std::function<void()> m_onCancel;
    qint64 m_lastPaint = 0;
    bool m_waiting = false;
    bool m_giveUp = false;
    std::function<void(bool)> m_waitingHook;
};

} // namespace nuvra::frame
