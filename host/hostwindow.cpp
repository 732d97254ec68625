#include "hostwindow.h"

#include <QLabel>
#include <QMenuBar>

HostWindow::HostWindow(HostSession &session) : m_session(session)
{
    setWindowTitle(QStringLiteral("NUVRA ERP (demonstração)"));
    auto *menu = menuBar()->addMenu(QStringLiteral("&Logística"));
    menu->addAction(QStringLiteral("Integração Roteirização (modal)"), this,
                    [this] { m_session.openConsole(nullptr, 1); });
    menu->addAction(QStringLiteral("Integração Roteirização (não modal)"), this,
                    [this] { m_session.openConsole(nullptr, 0); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Sair"), this, &QWidget::close);
    auto *label = new QLabel(QStringLiteral("Use o menu Logística para abrir a integração de roteirização."), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(640, 360);
}
