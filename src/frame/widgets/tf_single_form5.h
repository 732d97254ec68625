#pragma once

#include "frame/widgets/tf_global_form5.h"

class QAction;
class QMenu;
class QToolButton;

namespace nuvra::frame {

// The resizable window most of the plug-in's windows derive from: "&Sair"
// on Esc once nothing is open (an open drop-down or calendar closes first, a
// filter with text is cleared first), and Enter moving to the next field.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

    // Adds a toolbar button in the window's style.
    QToolButton *addToolButton(const QString &objectName, const QString &caption, const QString &hint);
    // A toolbar widget shows and hides through its action, not by itself.
    void setToolButtonVisible(QToolButton *button, bool visible);

protected:
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();
    // Returns true when the key was handled (swallowed).
    virtual bool FormKeyPress(QObject *target, int key);
    virtual void B_SairClick();
    void Sair1Click();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool escapeStaysInside(QObject *target) const;
    bool m_created = false;
    bool m_escapeTakenByPopup = false;
};

} // namespace nuvra::frame
