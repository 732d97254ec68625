#pragma once

#include "frame/lookup/lookupdialog.h"

namespace nuvra::frame {

// Lookup over any statement in a fixed order; a "ROWID" column is carried
// but neither shown nor searched.
class TF_PesquisaGlobal5 : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr, Messages *messages = nullptr);

    // Positions from 1. OrderField: column names or positions, comma
    // separated, each optionally followed by ASC or DESC. The value of column
    // ResultField of the chosen row, or a null QVariant on Cancel.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  TPesquisaGlobalStyle Style = pgWordSearch, const QString &OrderField = {});

protected:
    bool takeChoice(const QList<int> &rows) override;
    QString initialOrderBy(const QStringList &fields) override;

private:
    int m_resultField = 1;
    QString m_orderField;
    QVariant m_result;
};

} // namespace nuvra::frame
