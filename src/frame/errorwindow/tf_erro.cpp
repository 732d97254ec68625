/*
 * Shows unhandled errors in a frameless modal dialog and routes them there. installErrorWindow
 * hooks a TF_Erro into the error sink, whose calls reach Translate. Translate chooses between a
 * fixed lost-connection message, the accounting inconsistency list, the error's own text and the
 * server's wording from pkg_erro, and passes the text to mostraMensagem. mostraMensagem shows the
 * dialog through showModal or, while it is already showing, appends to it; ajustaAltura sizes the
 * text box to its contents. The caption label, watched by eventFilter, stands in for the missing
 * frame when the window is dragged.
 */
#include "frame/errorwindow/tf_erro.h"

#include "frame/core/errors.h"
#include "frame/errorwindow/tf_processarcontabilizacaoinconsistencia.h"
#include "frame/widgets/handler.h"

#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ErrorWindow)
};
} // namespace

namespace nuvra::frame {

// Stays null until assigned elsewhere; the destructor clears it when it points at the dialog being
// destroyed.
TF_Erro *F_Erro = nullptr;

// The host's handle cannot be opened again from here: the user enters again.
QString connectionLostMessage()
{
    return Tr::tr("A conexão com o servidor de banco de dados foi perdida. Feche o sistema e entre novamente; se o "
                  "problema continuar, procure o suporte.");
}

bool isConnectionLost(const std::exception &error)
{
    if (const auto *d = dynamic_cast<const db::Error *>(&error)) {
        const QString state = d->sqlState();
        // Any state starting with "08" counts, for example "08006"; the 57P codes are matched
        // exactly.
        if (state.startsWith(QLatin1String("08")) || state == u"57P01" || state == u"57P02" || state == u"57P03")
            return true;
    }
    // Otherwise any error, database or not, counts as lost when the session's "Data_Base"
    // connection is open but refuses its handle.
    db::Connection *connection = nullptr;
    try {
        connection = db::Connection::byAlias(QStringLiteral("Data_Base"));
    } catch (const db::Error &) {
        return false; // no connection at all is not a lost one
    }
    // A closed connection is not judged lost.
    if (!connection->isOpen())
        return false;
    try {
        connection->handle(); // refuses a connection that is no longer OK
    } catch (const db::Error &) {
        return true;
    }
    return false;
}

namespace {

// The window the error sink currently calls, or null; lets the destructor tell whether it must
// uninstall.
TF_Erro *installed = nullptr;

const QColor navy(0, 0, 128);
const QColor captionColor(10, 36, 106);
const QColor borderColor(122, 134, 154);
const QColor buttonPanelColor(240, 242, 245);

// Fixed memo width; ajustaAltura lays the text out at this same width to predict its height.
constexpr int memoWidth = 400;
constexpr int memoMinHeight = 56;
constexpr int memoMaxHeight = 320; // longer texts scroll

// Turns CR LF, lone CR and lone LF all into CR LF: "a\rb\nc\r\nd" gives "a\r\nb\r\nc\r\nd".
// Converting CR LF to LF first keeps its CR from being doubled.
QString withCrLf(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s;
}

// Runs one statement on the "Data_Base" alias; its errors reach the caller.
void runStatement(const QString &sql)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(sql);
    q.exec();
}

} // namespace

TF_Erro::TF_Erro(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(Tr::tr("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(1, 1, 1, 1); // room for the painted border
    root->setSpacing(0);
    // The dialog takes its layout's fixed size, so each new Memo1 height resizes the window.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Without a frame the caption would be lost; it also moves the window.
    m_caption = new QLabel(windowTitle(), this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setFixedHeight(30);
    m_caption->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-weight: bold; "
                                            "padding-left: 12px; }")
                                 .arg(captionColor.name()));
    // eventFilter drags the window from this label.
    m_caption->installEventFilter(this);
    root->addWidget(m_caption);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(22, 20, 22, 16);
    bodyLayout->setSpacing(16);

    Image1 = new QLabel(body);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image1->setFixedSize(48, 48);
    bodyLayout->addWidget(Image1, 0, Qt::AlignTop);

    Memo1 = new QPlainTextEdit(body);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Click focus only, so the OK button keeps focus for Enter.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFixedWidth(memoWidth);
    QFont memoFont = Memo1->font();
    memoFont.setPointSizeF(memoFont.pointSizeF() + 1);
    Memo1->setFont(memoFont);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    memoPalette.setColor(QPalette::Text, navy);
    Memo1->setPalette(memoPalette);
    // The memo's own menu is replaced by PopupMenu1, which the handler below opens.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    bodyLayout->addWidget(Memo1, 1);
    root->addWidget(body);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("PanelBotoes"));
    buttons->setAutoFillBackground(true);
    QPalette panel = buttons->palette();
    panel.setColor(QPalette::Window, buttonPanelColor);
    buttons->setPalette(panel);
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(22, 10, 22, 10);
    buttonsLayout->addStretch(1);
    SpeedButton1 = new QPushButton(Tr::tr("&OK"), buttons);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setMinimumSize(96, 28);
    SpeedButton1->setDefault(true);
    buttonsLayout->addWidget(SpeedButton1);
    root->addWidget(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(Tr::tr("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    PopupMenu1->addSeparator();
    Fechar1 = PopupMenu1->addAction(Tr::tr("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Return and Enter both trigger Fechar1 anywhere in this window.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1); // Enter closes also while the menu is not open

    onSignal(Memo1, &QPlainTextEdit::customContextMenuRequested, this,
             [this](const QPoint &pos) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(pos)); });
    onSignal(Copiarinformaestcnicas1, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
    onSignal(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    onSignal(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    // Sizes the empty memo once, so the first layout already has a valid height.
    ajustaAltura();
}

TF_Erro::~TF_Erro()
{
    // Uninstalls only when the sink calls this window, so the sink is not left holding a pointer
    // to it.
    if (installed == this)
        installErrorWindow(nullptr);
    if (F_Erro == this)
        F_Erro = nullptr;
}

void TF_Erro::Translate(QObject *, const std::exception &error)
{
    // Both texts are taken before any branch, so every path can attach the raw text.
    const QString texto = errorText(error);
    const QString tecnica = technicalText(error);
    // Nothing can be asked of a server that is gone, not even the accounting list.
    if (isConnectionLost(error)) {
        mostraMensagem(connectionLostMessage(), tecnica);
        return;
    }
    // Matched case-sensitively anywhere in the user text.
    if (texto.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
        mostraInconsistenciasContabeis();
        return;
    }
    // A Failure's text is meant for the user as it stands (a service's own
    // words among them): the host's routine would read a refused connection
    // to a service as a lost database. The host words the rest.
    if (dynamic_cast<const Failure *>(&error)) {
        mostraMensagem(texto, tecnica);
        return;
    }
    QString mensagem;
    try {
        // Asks the server for its wording of the text, bound as :1; the result's mensagem column
        // is what is shown.
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("select pkg_erro.mensagem_erro(:1) mensagem"));
        q.bind(QStringLiteral("1"), texto).exec();
        mensagem = q.text(QStringLiteral("mensagem"));
    } catch (const std::exception &falha) {
        // A failed lookup shows the raw text, with both technical texts separated by a blank line.
        mostraMensagem(texto, tecnica + QStringLiteral("\n\n") + technicalText(falha));
        return;
    }
    mostraMensagem(mensagem, tecnica);
}

void TF_Erro::mostraMensagem(const QString &mensagem, const QString &tecnica)
{
    // Errors raised while the window is open (a timer, a repaint) would
    // otherwise open it again inside itself.
    if (m_mostrando) {
        // Exact duplicates are dropped while the window is open, so an error that repeats from a
        // timer shows once.
        if (m_mensagens.contains(mensagem))
            return;
        m_mensagens << mensagem;
        // A blank line separates joined messages, and likewise the technical texts.
        Memo1->appendPlainText(QStringLiteral("\n") + mensagem);
        sMensagemTecnica += QStringLiteral("\n\n") + tecnica;
        ajustaAltura();
        return;
    }
    // A fresh showing forgets the previous showing's messages and technical text.
    m_mensagens = QStringList{mensagem};
    sMensagemTecnica = tecnica;
    Memo1->setPlainText(mensagem);
    ajustaAltura();
    m_mostrando = true;
    try {
        showModal(*this);
    } catch (...) {
        // Reset before rethrowing, so a later error opens the window again instead of being
        // appended to a closed one.
        m_mostrando = false;
        throw;
    }
    m_mostrando = false;
}

void TF_Erro::mostraInconsistenciasContabeis()
{
    // Fills the inconsistency table on the server before the list form opens it.
    runStatement(QStringLiteral("select pkg_inconsistencia_contabil.grava_inconsistencia()"));
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> form;
    try {
        form = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
        form->abreInconsistencias();
        // When nothing is found the form is not shown, but the tables are still cleared.
        if (!form->semInconsistencias())
            showModal(*form);
    } catch (...) {
        // The form is destroyed before the clearing statements run, on both paths.
        form.reset();
        try {
            zeraInconsistencias();
        } catch (...) {
            // The first error says what went wrong; this one would hide it.
        }
        // Rethrows the original error, which leaves Translate and reaches installErrorWindow's
        // handler.
        throw;
    }
    form.reset();
    zeraInconsistencias();
}

void TF_Erro::zeraInconsistencias()
{
    // The package call runs before the table delete; an error from runStatement stops the second
    // statement.
    runStatement(QStringLiteral("select pkg_inconsistencia_contabil.zera_inconsistencia()"));
    runStatement(QStringLiteral("delete from nuvra_fis.inconsistencia_contabilizacao"));
}

int TF_Erro::showModal(QDialog &window)
{
    // Virtual, so a subclass can replace every modal showing that Translate makes.
    return window.exec();
}

QString TF_Erro::informacoesTecnicas() const
{
    const QString crlf = QStringLiteral("\r\n");
    // Builds the displayed-message header, the memo text, a blank line, the technical header and
    // the raw text, with each line ending in CR LF.
    QString text = Tr::tr("****** Mensagem Exibida ******");
    text += crlf;
    text += withCrLf(Memo1->toPlainText());
    text += crlf;
    text += crlf;
    text += Tr::tr("****** Mensagem Técnica ******");
    text += crlf;
    text += withCrLf(sMensagemTecnica);
    text += crlf;
    return text;
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QGuiApplication::clipboard()->setText(informacoesTecnicas());
}

void TF_Erro::SpeedButton1Click()
{
    // Accepted either way; the callers of showModal here ignore the result.
    done(QDialog::Accepted);
}

// Grows the message box with its text, so short messages give a small window
// and long ones scroll only past a comfortable height.
void TF_Erro::ajustaAltura()
{
    // An offscreen document with the memo's font, margin, wrap mode and width predicts how tall
    // its text lays out.
    QTextDocument doc;
    doc.setDefaultFont(Memo1->font());
    doc.setDocumentMargin(Memo1->document()->documentMargin());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    doc.setPlainText(Memo1->toPlainText());
    doc.setTextWidth(memoWidth);
    // Rounded up plus 2 pixels, then held between 56 and 320: a 37.3 px text gives 40 and is shown
    // at 56, while a 500 px one gets 320 and scrolls.
    const int height = int(std::ceil(doc.size().height())) + 2;
    Memo1->setFixedHeight(qBound(memoMinHeight, height, memoMaxHeight));
}

void TF_Erro::showEvent(QShowEvent *event)
{
    // Activating the layout first gives frameGeometry its final fixed size before centring.
    if (layout())
        layout()->activate();
    QScreen *screen = QGuiApplication::primaryScreen();
    // Centres on the active window's screen when there is one other than this window, else on the
    // primary screen.
    if (QWidget *active = QApplication::activeWindow(); active && active != this && active->screen())
        screen = active->screen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    SpeedButton1->setFocus();
    // Long texts open at their beginning rather than where the last append left the cursor.
    Memo1->moveCursor(QTextCursor::Start);
    QDialog::showEvent(event);
}

void TF_Erro::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(borderColor);
    // A 1-pixel border drawn inside the 1-pixel layout margin; the -1 keeps the right and bottom
    // edges inside rect().
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TF_Erro::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_caption) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_dragging = true;
                // The grab point relative to the window's corner, kept through the drag so the
                // window moves without jumping.
                m_dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Release ends the drag but is not consumed.
            m_dragging = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void installErrorWindow(TF_Erro *window)
{
    // Recorded before the sink changes, so the destructor can compare against it.
    installed = window;
    if (!window) {
        resetErrorSink();
        return;
    }
    // Captures the raw window pointer; the window's destructor uninstalls it while it is the
    // installed one.
    setErrorSink([window](QObject *sender, const std::exception &error) {
        try {
            window->Translate(sender, error);
        } catch (const std::exception &falha) {
            // An error thrown by Translate is shown directly, with its own technical text before
            // the original's; an error from this call leaves the sink.
            window->mostraMensagem(isConnectionLost(falha) ? connectionLostMessage() : errorText(falha),
                                   technicalText(falha) + QStringLiteral("\n\n") + technicalText(error));
        }
    });
}

} // namespace nuvra::frame
