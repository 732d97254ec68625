#pragma once

#include "hostsession.h"

#include <QMainWindow>

// The ERP's main window: a menu that opens the console, modally or not.
// Closing it closes the consoles it opened and ends the application.
class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostWindow(HostSession &session);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    HostSession &m_session;
};
