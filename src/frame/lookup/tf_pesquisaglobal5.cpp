/*
 * Runs a lookup dialog over any SQL statement and returns one column of the row the user picks.
 * Open fills a LookupDialog setup with the operator list and the 0-based default field and
 * operator, stores the wanted result column and order text, then calls openWrapped. While the
 * dialog runs, the base calls initialOrderBy to turn the caller's order text into an ORDER BY over
 * the statement's real column names, and takeChoice to copy the chosen value into m_result. Open
 * returns that value.
 */
#include "frame/lookup/tf_pesquisaglobal5.h"

#include "frame/core/errors.h"

#include <QRegularExpression>
#include <QCoreApplication>

namespace {
// Gives this file tr() under the LookupDialog context, so these labels are translated with that
// dialog's texts.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(LookupDialog)
};
} // namespace

namespace nuvra::frame {

using lookup::Operator;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent, Messages *messages) : LookupDialog(parent, messages)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  TPesquisaGlobalStyle Style, const QString &OrderField)
{
    Setup setup;
    setup.statement = SQL;
    // The statement becomes a subquery behind this head; initialOrderBy qualifies its terms with
    // "T.".
    setup.head = QStringLiteral("SELECT * FROM (");
    setup.searchPanel = Style == pgWordSearch;
    setup.hiddenFields = {QStringLiteral("ROWID")};
    // Labels and operatorCodes are parallel lists: the label at index i selects the code at index
    // i, nine of each.
    setup.operators = {Tr::tr("Iniciado"), Tr::tr("Finalizado"), Tr::tr("Contendo"),
                       QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                       QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    setup.operatorCodes = {Operator::StartsWith, Operator::EndsWith, Operator::Contains,
                           Operator::Equal, Operator::Less, Operator::LessOrEqual,
                           Operator::Greater, Operator::GreaterOrEqual, Operator::NotEqual};
    // Callers count from 1 and the setup counts from 0: DefaultField 2 becomes field 1,
    // DefaultOperator 1 becomes "Iniciado".
    setup.defaultField = DefaultField - 1;
    setup.defaultOperator = DefaultOperator - 1;
    m_resultField = ResultField - 1;
    m_orderField = OrderField;
    // Cleared first, so a choice from an earlier Open is never returned.
    m_result = QVariant();
    return openWrapped(setup) ? m_result : QVariant();
}

QString TF_PesquisaGlobal5::initialOrderBy(const QStringList &fields)
{
    // No order text means the base gets no ORDER BY and keeps the statement's own order.
    if (m_orderField.trimmed().isEmpty())
        return {};
    // Only the query's own names reach the statement, quoted.
    static const QRegularExpression item(QStringLiteral("^\\s*(\\S+?)(?:\\s+(asc|desc))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList terms;
    // Each comma-separated part must be one token, optionally followed by ASC or DESC; an empty
    // part such as the middle of "A,,B" does not match.
    for (const QString &part : m_orderField.split(u',')) {
        const QRegularExpressionMatch m = item.match(part);
        QString field;
        if (m.hasMatch()) {
            bool isNumber = false;
            // A numeric token is a 1-based position: with fields [ID, NOME], "2" picks NOME; "0"
            // or "3" leaves field empty.
            const int position = m.captured(1).toInt(&isNumber);
            if (isNumber && position >= 1 && position <= fields.size())
                field = fields[position - 1];
            // A name is matched against the query's fields regardless of case, and the query's own
            // spelling is used; numbers skip this loop.
            for (const QString &f : fields)
                if (!isNumber && f.compare(m.captured(1), Qt::CaseInsensitive) == 0)
                    field = f;
        }
        // An unknown name, an out-of-range position or a malformed part aborts the whole lookup
        // with this message.
        if (field.isEmpty())
            throw Failure(Tr::tr("Campo de ordenação inválido: \"%1\".").arg(part.trimmed()));
        // For "2 desc" over [ID, NOME] the term is T. plus the quoted NOME, then " DESC"; ASC or
        // no word adds nothing.
        terms << QStringLiteral("T.") + lookup::quoteIdentifier(field) +
                     (m.captured(2).compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" DESC")
                                                                                              : QString());
    }
    return QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
}

bool TF_PesquisaGlobal5::takeChoice(const QList<int> &rows)
{
    // No row chosen keeps the dialog open rather than returning a value.
    if (rows.isEmpty())
        return false;
    // Only the first chosen row counts.
    m_result = rowValue(rows.first(), m_resultField);
    return true;
}

} // namespace nuvra::frame
