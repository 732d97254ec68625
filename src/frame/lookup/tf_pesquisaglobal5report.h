#pragma once

#include "frame/lookup/lookupdialog.h"

#include <QStringList>
#include <QVariant>
#include <optional>

namespace nuvra::frame {

// What a caller fills before TF_PesquisaGlobal5Report::Open; positions from 0.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    QString nomeCampoAtivo;
    TPesquisaGlobalStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;

    void reset() { *this = TParametrosPesquisa(); }
};

// Lookup over any statement, one row or several ticked ones, with the
// "Ativos"/"Inativos" panel when the statement has an active column.
class TF_PesquisaGlobal5Report : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr, Messages *messages = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    // The value of column ResultField of the chosen row, or of every ticked
    // row, as text; nothing on Cancel. The parameters are reset afterwards,
    // also when the statement fails.
    std::optional<QStringList> Open();

protected:
    bool takeChoice(const QList<int> &rows) override;

private:
    int m_resultField = 1;
    QStringList m_result;
};

} // namespace nuvra::frame
