/*
 * A resizable top-level window that closes through a "&Sair" toolbar button or Esc, and that
 * routes key presses through one application-wide event filter. The constructor builds the button,
 * binds a menu action with an Esc shortcut that clicks it, installs the filter and runs
 * FormCreate; the destructor removes the filter again. For each Esc press the filter decides
 * whether the key empties a filled filter line edit, was already spent closing a popup of this
 * window, or reaches the shortcut. Other key presses of widgets in this window go to FormKeyPress,
 * where Enter moves to the next field or grid column.
 */
#include "frame/widgets/tf_single_form5.h"

#include "frame/widgets/handler.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QShowEvent>
#include <QTableView>
#include <QTreeView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QCoreApplication>

namespace {
// Gives tr() the "Form" translation context for the strings of this window.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Form)
};
} // namespace

namespace nuvra::frame {

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    // Qt::Window makes the form a top-level window even when it has a parent; the hints give it a
    // title bar, system menu, minimise, maximise and close buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // B_Sair is still null during this call, so the button is appended; every later addToolButton
    // call then inserts before the toolbar's last action.
    B_Sair = addToolButton(QStringLiteral("B_Sair"), Tr::tr("&Sair"), Tr::tr("Fechar a tela"));
    B_Sair->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    onSignal(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(Tr::tr("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    // With WindowShortcut context, Esc fires whenever this window is active, unless the event
    // filter swallows it first.
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the window as well as the menu so its shortcut works while the menu
    // is not open.
    addAction(Sair1);
    onSignal(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });

    // The window sees every key before its controls.
    qApp->installEventFilter(this);
    // During construction this virtual call resolves to this class's FormCreate.
    FormCreate();
}

TF_Single_Form5::~TF_Single_Form5()
{
    // qApp is null once the application object is gone, so the filter is removed only while it
    // still exists.
    if (qApp)
        qApp->removeEventFilter(this);
}

QToolButton *TF_Single_Form5::addToolButton(const QString &objectName, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Inserting before the toolbar's current last action keeps an existing exit button at the far
    // end.
    if (B_Sair) // keeps "&Sair" the last button
        ToolBar1->insertWidget(ToolBar1->actions().constLast(), button);
    else
        ToolBar1->addWidget(button);
    return button;
}

// Scans the toolbar's actions and does nothing when the button is not on ToolBar1.
void TF_Single_Form5::setToolButtonVisible(QToolButton *button, bool visible)
{
    for (QAction *action : ToolBar1->actions()) {
        if (ToolBar1->widgetForAction(action) == button) {
            action->setVisible(visible);
            return;
        }
    }
}

void TF_Single_Form5::FormCreate()
{
    // m_created lets the body run only on the first call.
    if (m_created)
        return;
    m_created = true;
    QApplication::processEvents();
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

namespace {

// The next column the user sees, in on-screen order, wrapping to the first.
void nextGridColumn(QAbstractItemView *grid)
{
    // Does nothing without a model or a current cell; the row is never changed, only the column.
    const QModelIndex current = grid->currentIndex();
    if (!grid->model() || !current.isValid())
        return;
    QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(grid))
        header = tree->header();
    else if (auto *table = qobject_cast<QTableView *>(grid))
        header = table->horizontalHeader();
    if (!header) {
        // Without a tree or table header the next logical column is taken, wrapping; qMax keeps a
        // zero column count from dividing by zero.
        const int columns = grid->model()->columnCount(current.parent());
        grid->setCurrentIndex(current.sibling(current.row(), (current.column() + 1) % qMax(1, columns)));
        return;
    }
    const int count = header->count();
    int visual = header->visualIndex(current.column());
    // Visual positions are walked so moved and hidden columns follow the screen: logical 0,1,2
    // shown as 2,0,1 with current 0 (visual 1) moves to logical 1 (visual 2). After count steps
    // the walk returns to the current column, so when every section is hidden nothing changes.
    for (int step = 0; step < count; ++step) {
        visual = (visual + 1) % count;
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            grid->setCurrentIndex(current.sibling(current.row(), logical));
            return;
        }
    }
}

} // namespace

// Only Return and Enter are handled; the focused widget is preferred to the event's target, and
// true swallows the key.
bool TF_Single_Form5::FormKeyPress(QObject *target, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        focus = qobject_cast<QWidget *>(target);
    if (!focus)
        return false;
    // The walk stops at this window, so ancestors outside the form are not examined.
    for (QWidget *w = focus; w && w != this; w = w->parentWidget()) {
        // Multi-line editors keep Enter for their own new lines, so the key is passed on to them.
        if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
            return false;
        if (auto *grid = qobject_cast<QAbstractItemView *>(w)) {
            // Inside a grid Enter moves across columns instead of leaving the grid.
            nextGridColumn(grid);
            return true;
        }
    }
    // Any other field hands focus to the next widget in tab order.
    focusNextChild();
    return true;
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // Both the menu and the button end in the button's clicked signal, so an override of
    // B_SairClick serves both.
    B_Sair->click();
}

namespace {

// True when window is the widget itself or any of its parentWidget ancestors.
bool isInside(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

// A line edit with a clear button is a filter: Esc empties it, as the button does.
QLineEdit *filledFilter(QWidget *focus)
{
    auto *edit = qobject_cast<QLineEdit *>(focus);
    // All four must hold: a QLineEdit, its clear button enabled, editable and with text; otherwise
    // null.
    return edit && edit->isClearButtonEnabled() && !edit->isReadOnly() && !edit->text().isEmpty() ? edit : nullptr;
}

} // namespace

bool TF_Single_Form5::escapeStaysInside(QObject *target) const
{
    QWidget *focus = QApplication::focusWidget();
    // The application filter sees the same event at every object it passes, so only the copy
    // addressed to the focused widget counts, and only in this window.
    return focus && focus == target && isInside(focus, this) && filledFilter(focus);
}

bool TF_Single_Form5::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // Accepting ShortcutOverride makes Qt deliver Esc as a plain KeyPress instead of triggering
    // the Esc shortcut.
    case QEvent::ShortcutOverride: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Esc with any modifier is left alone.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            break;
        // A drop-down closes itself while this event travels, before the
        // shortcut map looks for "&Sair": remember that it was open.
        if (QWidget *popup = QApplication::activePopupWidget(); popup && isInside(popup, this))
            m_escapeTakenByPopup = true;
        if (escapeStaysInside(watched)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::Shortcut:
        // A popup spent this Esc, so the Sair1 shortcut is dropped once and the window stays open;
        // clearing the flag lets the next Esc close it.
        if (watched == Sair1 && m_escapeTakenByPopup) {
            m_escapeTakenByPopup = false;
            return true;
        }
        break;
    case QEvent::KeyRelease:
        // The flag lasts one Esc press: a release, like a new press, resets it so it never eats a
        // later Esc.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            m_escapeTakenByPopup = false;
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            m_escapeTakenByPopup = false;
            if (key->modifiers() == Qt::NoModifier && escapeStaysInside(watched)) {
                // Empties the filter as its clear button does and swallows the key.
                filledFilter(QApplication::focusWidget())->clear();
                return true;
            }
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        // The filter is application-wide, so only widgets whose top-level window is this form
        // reach FormKeyPress.
        if (widget && widget->window() == this) {
            bool handled = false;
            // handled starts false, so the key passes on unless FormKeyPress ran and returned
            // true.
            runGuarded(this, [&] { handled = FormKeyPress(watched, key->key()); });
            if (handled)
                return true;
        }
        break;
    }
    default:
        break;
    }
    // Events not swallowed above go on to the base class filter.
    return TF_Global_Form5::eventFilter(watched, event);
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (!event->spontaneous())
        runGuarded(this, [this] { FormShow(); });
}

} // namespace nuvra::frame
