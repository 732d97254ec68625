#pragma once

#include "frame/lookup/lookupdialog.h"

namespace nuvra::frame {

// Lookup over any statement; a click on a column title orders by it.
class TF_PesquisaGlobal2 : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr, Messages *messages = nullptr);

    // Positions from 1. The value of column ResultField of the chosen row,
    // or a null QVariant on Cancel.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  TPesquisaGlobalStyle Style = pgWordSearch);

protected:
    bool takeChoice(const QList<int> &rows) override;
    void titleClicked(int field) override;

private:
    int m_resultField = 1;
    QVariant m_result;
};

} // namespace nuvra::frame
