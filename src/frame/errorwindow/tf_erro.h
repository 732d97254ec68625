#pragma once

#include <QDialog>
#include <QPoint>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace nuvra::frame {

// Where every error that no window handles ends: shows the host's wording
// of it, keeps the raw text for "Copiar informações técnicas", and turns the
// online accounting check's errors into the list of inconsistencies.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);
    ~TF_Erro() override;

    QLabel *Image1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    // Raw text of the error being shown.
    QString sMensagemTecnica;

    // A failure of the host's wording query is not caught here: it leaves
    // Translate for the caller to show.
    void Translate(QObject *sender, const std::exception &error);

    void Copiarinformaestcnicas1Click();
    void SpeedButton1Click();

    // What "Copiar informações técnicas" puts on the clipboard.
    QString informacoesTecnicas() const;

protected:
    // Every modal showing of Translate goes through here, this window's and
    // the inconsistency list's.
    virtual int showModal(QDialog &window);

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostraInconsistenciasContabeis();
    void zeraInconsistencias();
    void ajustaAltura();

    QLabel *m_caption = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

// The library's error window, created at load and freed at unload.
extern TF_Erro *F_Erro;

// Sends what escapes any guarded handler to the window's Translate; null
// goes back to the plain message box. Destroying the installed window also
// goes back to it.
void installErrorWindow(TF_Erro *window);

} // namespace nuvra::frame
