/*
 * Runs a lookup dialog configured through the public parametrosPesquisa, optionally with several
 * rows ticked, and returns the result column of each chosen row as display text. Open copies the
 * parameters into a LookupDialog setup and calls openWrapped, which calls takeChoice with the
 * chosen rows. Open then resets the parameters whether the dialog succeeds, is cancelled or
 * throws, so every call needs freshly filled parameters.
 */
#include "frame/lookup/tf_pesquisaglobal5report.h"

#include "frame/core/displayformat.h"
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(LookupDialog)
};
} // namespace

namespace nuvra::frame {

using lookup::Operator;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent, Messages *messages) : LookupDialog(parent, messages)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    // Starts from the defaults, so an Open with nothing filled runs an empty statement.
    parametrosPesquisa.reset();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    Setup setup;
    bool chosen = false;
    try {
        const TParametrosPesquisa &p = parametrosPesquisa;
        setup.statement = p.Sql;
        setup.searchPanel = p.Style == pgWordSearch;
        setup.activeField = p.nomeCampoAtivo;
        // With no active column named, any "ATIVO" in the upper-cased SQL text, even inside a
        // longer word, turns the active panel on for that column.
        if (setup.activeField.isEmpty() && p.Sql.toUpper().contains(QStringLiteral("ATIVO")))
            setup.activeField = QStringLiteral("ATIVO");
        setup.ticking = p.utilizaMultiplasSelecao;
        setup.operators = {Tr::tr("Iniciado"), Tr::tr("Finalizado"), Tr::tr("Contendo"),
                           QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                           QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
        setup.operatorCodes = {Operator::StartsWith, Operator::EndsWith, Operator::Contains,
                               Operator::Equal, Operator::Less, Operator::LessOrEqual,
                               Operator::Greater, Operator::GreaterOrEqual, Operator::NotEqual};
        // Positions are used as given, from 0, unlike TF_PesquisaGlobal5.
        setup.defaultField = p.DefaultField.toInt();
        setup.defaultOperator = p.DefaultOperator.toInt();
        m_resultField = p.ResultField.toInt();
        m_result.clear();
        chosen = openWrapped(setup);
    } catch (...) {
        parametrosPesquisa.reset();
        throw;
    }
    parametrosPesquisa.reset();
    if (!chosen)
        return std::nullopt;
    return m_result;
}

bool TF_PesquisaGlobal5Report::takeChoice(const QList<int> &rows)
{
    QStringList values;
    // Every chosen row adds its value formatted with an empty format; an empty row list still
    // counts as chosen and yields an empty list.
    for (int row : rows)
        values << formatForDisplay(rowValue(row, m_resultField), {});
    m_result = values;
    return true;
}

} // namespace nuvra::frame
