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

private:
    QWidget *m_panel;
    QLabel *m_label;
    QProgressBar *m_bar;
    QToolButton *m_cancel;
    std::function<void()> m_onCancel;
    qint64 m_lastPaint = 0;
};

} // namespace nuvra::frame
