/*
 * Presents Messages through Qt message boxes and Qt's own (non-native) file dialogs, each parented
 * on the stored widget; QPointer makes that parent null once the widget is destroyed. Both file
 * choosers turn the windows' pipe-separated filter pairs into Qt syntax with qtFileFilter, then
 * prepare the dialog. Preparing wraps the file list in a proxy that formats dates and sizes with
 * the default QLocale, fits those two detail columns to their content, and enforces a minimum
 * size. The save dialog keeps its default suffix in step with the selected filter, using the
 * caller's suffix for filters that name no extension.
 */
#include "frame/widgets/qtuserio.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWidget>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Messages)
};
} // namespace

namespace nuvra::frame {

namespace {

QString appTitle(QWidget *parent)
{
    return parent ? parent->window()->windowTitle() : QString();
}

// The extension of a filter's first pattern ("xlsx" of "Excel (*.xlsx)"),
// empty when it names none ("*" or "*.*").
QString filterSuffix(const QString &nameFilter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    // Only the first match counts: "Images (*.png *.jpg)" gives "png".
    return pattern.match(nameFilter).captured(1);
}

} // namespace

void QtMessages::information(const QString &text)
{
    QMessageBox::information(m_parent, Tr::tr("Informação"), text);
}

void QtMessages::warning(const QString &text)
{
    QMessageBox::warning(m_parent, Tr::tr("Atenção"), text);
}

void QtMessages::error(const QString &text)
{
    QMessageBox::critical(m_parent, Tr::tr("Erro"), text);
}

bool QtMessages::confirm(const QString &text, const QString &title)
{
    const QString caption = title.isEmpty() ? Tr::tr("Confirmação") : title;
    // The window title serves only when both the given title and the translated default caption
    // are empty.
    return QMessageBox::question(m_parent, caption.isEmpty() ? appTitle(m_parent) : caption, text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QString qtFileFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    // Name patterns match case-sensitively here: list both spellings.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QString pattern = parts[i + 1];
        // Example: "Excel (*.xlsx)|*.XLSX" becomes "Excel (*.xlsx *.XLSX)". A name without a
        // closing parenthesis keeps its text unchanged.
        if (!name.contains(pattern) && name.endsWith(u')'))
            name.insert(name.size() - 1, u' ' + pattern);
        filters << name;
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

// Qt's file list writes dates and sizes in the desktop's language; the
// session may speak another.
class SessionLanguage final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (files && role == Qt::DisplayRole) {
            const QModelIndex source = mapToSource(index);
            // In QFileSystemModel, column 3 is the modification date and column 1 the size.
            // Directories keep the source's size text.
            if (index.column() == 3)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (index.column() == 1 && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Native dialogs speak the desktop's language, not the session's.
void prepare(QFileDialog &dialog)
{
    // The proxy model and the tree view lookup below only take effect in Qt's own dialog, so the
    // native one is turned off first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new SessionLanguage(&dialog));
    // Sizes and dates whole, not "816…tes".
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        for (int column : {1, 3})
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // The dialog only grows to at least 860 by 480; a larger size is kept.
    dialog.resize(qMax(dialog.width(), 860), qMax(dialog.height(), 480));
}

} // namespace

QString QtMessages::chooseSaveFile(const QString &title, const QString &filter, const QString &defaultSuffix,
                                   const QString &folder)
{
    QFileDialog dialog(m_parent, title, folder, qtFileFilter(filter));
    prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the caller asks in its own words
    // The dialog is captured by reference; the connection below uses the dialog as its context, so
    // the lambda is never called after the dialog is gone.
    const auto follow = [&dialog, defaultSuffix](const QString &nameFilter) {
        const QString suffix = filterSuffix(nameFilter);
        dialog.setDefaultSuffix(suffix.isEmpty() ? defaultSuffix : suffix);
    };
    // Sets the suffix for the filter selected at start, before any filterSelected signal arrives.
    follow(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    // Cancelling, or accepting with nothing selected, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtMessages::chooseOpenFile(const QString &title, const QString &filter, const QString &folder)
{
    QFileDialog dialog(m_parent, title, folder, qtFileFilter(filter));
    prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace nuvra::frame
