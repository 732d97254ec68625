#pragma once

#include <QDialog>
#include <QPoint>
#include <QStringList>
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

    // A lost connection gets a message of our own, as the host's wording
    // lives on the server that is gone; when the wording cannot be had, the
    // raw text shows. Only a failure of the accounting path leaves Translate.
    void Translate(QObject *sender, const std::exception &error);

    // Shows a message as it stands, with its technical text for the copy.
    // While the window is open, further messages join it (each once)
    // instead of opening it again.
    void mostraMensagem(const QString &mensagem, const QString &tecnica);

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

    QStringList m_mensagens; // those of the current showing
    bool m_mostrando = false;
    QLabel *m_caption = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

// What the user reads when the session's connection to the server is gone.
QString connectionLostMessage();

// An error that means the session's connection is gone: the connection no
// longer answers, or the server said so (SQLSTATE class 08, 57P01 to 57P03).
bool isConnectionLost(const std::exception &error);

// The library's error window, created at load and freed at unload.
extern TF_Erro *F_Erro;

// Sends what escapes any guarded handler to the window's Translate (and what
// escapes Translate to the same window, as it stands); null goes back to the
// plain message box. Destroying the installed window also goes back to it.
void installErrorWindow(TF_Erro *window);

} // namespace nuvra::frame
