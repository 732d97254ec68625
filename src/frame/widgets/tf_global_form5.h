#pragma once

#include <QDialog>

class QToolBar;
class QFrame;
class QVBoxLayout;
class QWidget;

namespace nuvra::frame {

// The frame of every window: caption, white toolbar strip, client area.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    QWidget *Panel_ToolBar = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    // Where a derived window lays out its content.
    QWidget *clientArea() const { return m_client; }
    QVBoxLayout *clientLayout() const { return m_clientLayout; }

    void centerOnScreen();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_client = nullptr;
    QVBoxLayout *m_clientLayout = nullptr;
    bool m_centered = false;
};

} // namespace nuvra::frame
