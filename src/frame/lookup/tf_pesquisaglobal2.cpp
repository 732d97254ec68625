/*
 * Implements the lookup dialog over any statement, which is wrapped as a subquery under "SELECT *
 * FROM (" and filtered by column, operator and word. Open fills a Setup, converting the caller's
 * 1-based positions to 0-based. takeChoice keeps the chosen row's result column, which Open
 * returns.
 */
#include "frame/lookup/tf_pesquisaglobal2.h"
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(LookupDialog)
};
} // namespace

namespace nuvra::frame {

using lookup::Operator;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent, Messages *messages) : LookupDialog(parent, messages)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  TPesquisaGlobalStyle Style)
{
    Setup setup;
    setup.statement = SQL;
    setup.head = QStringLiteral("SELECT * FROM (");
    setup.searchPanel = Style == pgWordSearch;
    // Labels and operatorCodes run in the same order, so a label's position picks its operator;
    // DefaultOperator 1 selects "Contendo".
    setup.operators = {Tr::tr("Contendo"), Tr::tr("Iniciado"), Tr::tr("Finalizado"),
                       QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                       QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    setup.operatorCodes = {Operator::Contains, Operator::StartsWith, Operator::EndsWith,
                           Operator::Equal, Operator::Less, Operator::LessOrEqual,
                           Operator::Greater, Operator::GreaterOrEqual, Operator::NotEqual};
    setup.defaultField = DefaultField - 1;
    setup.defaultOperator = DefaultOperator - 1;
    setup.titleClicks = true;
    m_resultField = ResultField - 1;
    m_result = QVariant();
    return openWrapped(setup) ? m_result : QVariant();
}

bool TF_PesquisaGlobal2::takeChoice(const QList<int> &rows)
{
    if (rows.isEmpty())
        return false;
    m_result = rowValue(rows.first(), m_resultField);
    return true;
}

void TF_PesquisaGlobal2::titleClicked(int field)
{
    // Each click orders ascending by the subquery's quoted column; repeated clicks never switch to
    // descending.
    reorder(QStringLiteral("ORDER BY T.") + lookup::quoteIdentifier(fieldNames().at(field)));
    showSortIndicator(field, Qt::AscendingOrder);
}

} // namespace nuvra::frame
