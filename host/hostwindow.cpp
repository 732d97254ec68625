#include "hostwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>

namespace {

// The ERP's own few words, in the session's language (the plug-in carries
// its own catalogues; the ERP stand-in needs no more than this).
QString text(int language, const char *pt, const char *es, const char *en)
{
    return QString::fromUtf8(language == 2 ? es : language == 3 ? en : pt);
}

} // namespace

HostWindow::HostWindow(HostSession &session) : m_session(session)
{
    const int l = session.language;
    setObjectName(QStringLiteral("HostWindow"));
    setWindowTitle(text(l, "NUVRA ERP (demonstração)", "NUVRA ERP (demostración)", "NUVRA ERP (demo)"));
    auto *menu = menuBar()->addMenu(text(l, "&Logística", "&Logística", "&Logistics"));
    menu->addAction(text(l, "Integração Roteirização (modal)", "Integración de rutas (modal)",
                         "Route planning integration (modal)"),
                    this, [this] { m_session.openConsole(nullptr, 1); })
        ->setObjectName(QStringLiteral("actConsoleModal"));
    menu->addAction(text(l, "Integração Roteirização (não modal)", "Integración de rutas (no modal)",
                         "Route planning integration (modeless)"),
                    this, [this] { m_session.openConsole(nullptr, 0); })
        ->setObjectName(QStringLiteral("actConsoleNaoModal"));
    menu->addSeparator();
    menu->addAction(text(l, "Sair", "Salir", "Exit"), this, &QWidget::close)->setObjectName(QStringLiteral("actSair"));
    auto *label = new QLabel(text(l, "Use o menu Logística para abrir a integração de roteirização.",
                                  "Use el menú Logística para abrir la integración de rutas.",
                                  "Use the Logistics menu to open the route planning integration."),
                             this);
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
