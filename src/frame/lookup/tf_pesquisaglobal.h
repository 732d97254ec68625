#pragma once

#include "frame/lookup/lookupdialog.h"

#include <QVariantMap>

namespace nuvra::frame {

// Lookup over the caller's own statement, which filters itself with the
// parameter :WordSearch (compare it with LIKE: its wildcards come escaped
// with backslashes, LIKE's default escape character).
class TF_PesquisaGlobal : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr, Messages *messages = nullptr);

    QString Sql;
    QVariantMap Params;     // the statement's other parameters, by name
    bool WordSearch = true; // with the search panel
    int ResultField = 1;    // from 1

    // The value of column ResultField of the chosen row, or a null QVariant on Cancel.
    QVariant Open();
    // A column of the chosen row, from 1; null after Cancel.
    QVariant GetResults(int position) const;

    // The statement as last reordered by a click on a column title.
    QString statement() const { return m_sql; }

protected:
    bool takeChoice(const QList<int> &rows) override;
    void searchOwn() override;
    void titleClicked(int field) override;

private:
    void run();

    QString m_sql;
    QString m_pattern;
    QString m_orderField;
    bool m_orderAscending = true;
    QVariantList m_chosenRow;
    QVariant m_result;
};

} // namespace nuvra::frame
