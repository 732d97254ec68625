/*
 * Implements the lookup dialog that runs the caller's own statement, binding its Params plus a
 * :WordSearch LIKE pattern built from the typed word. Open resets the sort and choice state from
 * Sql before showing the dialog. searchOwn folds and escapes the word, then reruns the statement.
 * titleClicked rewrites the ORDER BY in m_sql and restores it if the run throws. takeChoice stores
 * the chosen row for Open's result and GetResults.
 */
#include "frame/lookup/tf_pesquisaglobal.h"

#include "db/query.h"
#include "frame/lookup/lookupsql.h"
#include "frame/core/userio.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(LookupDialog)
};
} // namespace

namespace nuvra::frame {

namespace {
const QString wordSearchParameter = QStringLiteral("WordSearch");
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent, Messages *messages) : LookupDialog(parent, messages)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
}

// The reset keeps a previous open's ordering and choice from carrying over.
QVariant TF_PesquisaGlobal::Open()
{
    m_sql = Sql;
    m_orderField.clear();
    m_orderAscending = true;
    m_chosenRow.clear();
    m_result = QVariant();
    return openOwn(Sql, WordSearch) ? m_result : QVariant();
}

// Positions count from 1; one out of range, or any position after Cancel, yields an invalid
// QVariant.
QVariant TF_PesquisaGlobal::GetResults(int position) const
{
    return m_chosenRow.value(position - 1);
}

void TF_PesquisaGlobal::searchOwn()
{
    // The server folds the word as the statement folds its columns: Qt's
    // toUpper() makes "straße" "STRASSE", the server's upper() "STRAßE".
    QString word = edtPalavra->text().trimmed();
    if (!word.isEmpty()) {
        db::Query fold;
        fold.setSql(QStringLiteral("SELECT upper(CAST(:PALAVRA AS text))"));
        fold.bind(QStringLiteral("PALAVRA"), word).exec();
        word = fold.text(0, 0);
    }
    // The user's % and _ match literally after escaping; Contains applies when neither other
    // button is checked.
    word = lookup::escapeLike(word);
    if (rbIniciadoPor->isChecked())
        m_pattern = word + u'%';
    else if (rbFinalizadoPor->isChecked())
        m_pattern = u'%' + word;
    else
        m_pattern = u'%' + word + u'%';
    run();
}

void TF_PesquisaGlobal::run()
{
    QList<std::pair<QString, QVariant>> binds;
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        binds.append({it.key(), it.value()});
    binds.append({wordSearchParameter, m_pattern});
    fill(m_sql, binds);
}

void TF_PesquisaGlobal::titleClicked(int field)
{
    const QString name = fieldNames().at(field);
    // A second click on the current ascending column turns it descending; any other click sorts
    // ascending.
    const bool descending = name == m_orderField && m_orderAscending;
    const QString previous = m_sql;
    m_sql = lookup::replaceOrderBy(previous, QStringLiteral("ORDER BY ") + lookup::quoteIdentifier(name) +
                                                 (descending ? QStringLiteral(" DESC") : QString()));
    try {
        run();
    } catch (const std::exception &) {
        m_sql = previous;
        messages().information(Tr::tr("Erro no filtro!"));
        if (m_orderField.isEmpty())
            clearSortIndicator();
        else
            showSortIndicator(fieldNames().indexOf(m_orderField), m_orderAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
        run();
        return;
    }
    m_orderField = name;
    m_orderAscending = !descending;
    showSortIndicator(field, m_orderAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

bool TF_PesquisaGlobal::takeChoice(const QList<int> &rows)
{
    if (rows.isEmpty())
        return false;
    QVariantList row;
    for (int f = 0; f < fieldCount(); ++f)
        row << rowValue(rows.first(), f);
    // ResultField counts from 1, hence the minus one.
    m_result = rowValue(rows.first(), ResultField - 1);
    m_chosenRow = row;
    return true;
}

} // namespace nuvra::frame
