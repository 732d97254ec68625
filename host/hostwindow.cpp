#include "hostwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>

HostWindow::HostWindow(HostSession &session) : m_session(session)
{
    setObjectName(QStringLiteral("HostWindow"));
    setWindowTitle(QStringLiteral("NUVRA ERP (demonstração)"));
    auto *menu = menuBar()->addMenu(QStringLiteral("&Logística"));
    menu->addAction(QStringLiteral("Integração Roteirização (modal)"), this,
                    [this] { m_session.openConsole(nullptr, 1); })
        ->setObjectName(QStringLiteral("actConsoleModal"));
    menu->addAction(QStringLiteral("Integração Roteirização (não modal)"), this,
                    [this] { m_session.openConsole(nullptr, 0); })
        ->setObjectName(QStringLiteral("actConsoleNaoModal"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Sair"), this, &QWidget::close)->setObjectName(QStringLiteral("actSair"));
    auto *label = new QLabel(QStringLiteral("Use o menu Logística para abrir a integração de roteirização."), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(640, 360);
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    // Non-modal consoles are windows of their own: left open they would keep
    // the application running after its main window is gone.
    QList<QPointer<QWidget>> consoles;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"F_IntegracaoPedidosRoteirizacao" && w->isVisible())
            consoles << w;
    for (const QPointer<QWidget> &console : consoles) {
        if (console && !console->close()) {
            event->ignore(); // a console that will not close keeps the host open
            return;
        }
    }
    event->accept();
    QCoreApplication::quit();
}
