/*
 * Builds the common window frame as a dialog with window flags. At the top is a white strip
 * holding a 5-pixel spacer, a text-only toolbar and a sunken horizontal line. Below it, a client
 * widget with a vertical layout takes all spare height. The toolbar parts are public members with
 * object names, and derived windows place their content through clientLayout(). The first show
 * that is not maximized centres the frame on its screen's available area; later shows leave the
 * position alone.
 */
#include "frame/widgets/tf_global_form5.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Form)
};
} // namespace

namespace nuvra::frame {

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Tr::tr("<Inserir um Título>"));
    // Only title and close buttons are requested, with no minimize or maximize button; the
    // fixed-size hint applies on Windows.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    Panel_ToolBar = new QWidget(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    // Without autoFillBackground the palette's white Window colour would not be painted behind the
    // strip.
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    auto *bar = new QVBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);

    Panel_TopToolBar = new QWidget(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    bar->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->setMinimumHeight(26);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 4px; }"
                                           "QToolButton { min-height: 22px; padding: 2px 8px; }"));
    bar->addWidget(ToolBar1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    bar->addWidget(Bevel_Panel);

    root->addWidget(Panel_ToolBar);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_clientLayout = new QVBoxLayout(m_client);
    m_clientLayout->setContentsMargins(6, 6, 6, 6);
    // Stretch 1 gives the client area all extra height, so the toolbar strip keeps its natural
    // height.
    root->addWidget(m_client, 1);
}

void TF_Global_Form5::centerOnScreen()
{
    // Falls back to the primary screen before the window has one; with no screen at all, the
    // position is left as is.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // frameGeometry includes the title bar, so the whole window, not just its contents, ends up
    // centred.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TF_Global_Form5::showEvent(QShowEvent *event)
{
    // A maximized first show does not set m_centered, so the next show that is not maximized still
    // centres the window.
    if (!m_centered && !isMaximized()) {
        centerOnScreen();
        m_centered = true;
    }
    QDialog::showEvent(event);
}

} // namespace nuvra::frame
