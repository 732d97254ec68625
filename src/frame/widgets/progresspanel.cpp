/*
 * Implements Progress over a row holding a label, a bar and an optional cancel button, all
 * children of one panel. The panel stays hidden until a label, a maximum or a cancel offer
 * arrives. paint() pumps non-input events at most once every 50 ms. keepWaiting() and waitOver()
 * bracket a wait. The first keepWaiting() offers a cancel that sets m_giveUp and tells the hook
 * the wait has started. Every keepWaiting() call pumps all events, user input included, so the
 * button or giveUpWaiting() can end the wait.
 */
#include "frame/widgets/progresspanel.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ProgressPanel)
};
} // namespace

namespace nuvra::frame {

ProgressPanel::ProgressPanel(QWidget *parent)
    : m_panel(new QWidget(parent)), m_label(new QLabel(QStringLiteral("..."), m_panel)), m_bar(new QProgressBar(m_panel)),
      m_cancel(new QToolButton(m_panel))
{
    m_cancel->setObjectName(QStringLiteral("btnCancelarProgresso"));
    m_cancel->setText(Tr::tr("Cancelar"));
    m_cancel->setVisible(false);
    QObject::connect(m_cancel, &QToolButton::clicked, m_panel, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    m_panel->setObjectName(QStringLiteral("pnlProgressBar"));
    m_label->setObjectName(QStringLiteral("cxLblProgressBar"));
    m_bar->setObjectName(QStringLiteral("cxProgressBar"));
    auto *row = new QHBoxLayout(m_panel);
    row->setContentsMargins(0, 4, 0, 0);
    row->addWidget(m_label);
    row->addWidget(m_bar, 1);
    row->addWidget(m_cancel);
    m_panel->setVisible(false);
}

void ProgressPanel::setLabel(const QString &text)
{
    m_panel->setVisible(true);
    m_label->setText(text);
}

void ProgressPanel::setMaximum(int maximum)
{
    m_panel->setVisible(true);
    m_bar->setMaximum(maximum);
}

void ProgressPanel::setPosition(int position)
{
    m_bar->setValue(position);
    // Zeroing the last paint time lets the next paint() pass the 50 ms check, so the final
    // position is drawn even right after a throttled repaint.
    if (position >= m_bar->maximum())
        m_lastPaint = 0; // the end always shows
}

void ProgressPanel::hide()
{
    m_panel->setVisible(false);
}

void ProgressPanel::offerCancel(std::function<void()> cancel)
{
    m_onCancel = std::move(cancel);
    m_cancel->setEnabled(true);
    m_cancel->setVisible(true);
    m_panel->setVisible(true);
}

void ProgressPanel::withdrawCancel()
{
    m_onCancel = nullptr;
    m_cancel->setVisible(false);
}

bool ProgressPanel::keepWaiting()
{
    if (!m_waiting) {
        m_waiting = true;
        m_giveUp = false;
        // A new cancel offer replaces any callback offered before; waitOver() withdraws it.
        offerCancel([this] { m_giveUp = true; });
        if (m_waitingHook)
            m_waitingHook(true);
    }
    QApplication::processEvents(); // Esc and "Cancelar" reach the window
    return !m_giveUp;
}

void ProgressPanel::waitOver()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    withdrawCancel();
    if (m_waitingHook)
        m_waitingHook(false);
}

void ProgressPanel::paint()
{
    // One repaint per 50 ms is as smooth as one per row, and far cheaper.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // With m_lastPaint at 0, the first call always passes.
    if (now - m_lastPaint < 50)
        return;
    m_lastPaint = now;
    // Unlike keepWaiting(), this excludes user input, so clicks and keys stay queued while a run
    // paints.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace nuvra::frame
