#pragma once

#include "frame/core/rowset.h"
#include "frame/lookup/lookupsql.h"
#include "frame/widgets/tf_global_form5.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace nuvra::db {
class Query;
}

namespace nuvra::frame {

class DataGrid;
class Messages;

enum TPesquisaGlobalStyle { pgSingle, pgWordSearch };

// What the four lookup dialogs share: the search panel, the "Ativos" and
// "Inativos" panel, the tick panel, the list, OK and Cancel. A member says
// how its statement is run and what it returns.
class LookupDialog : public TF_Global_Form5 {
    Q_OBJECT
public:
    // Messages: where the information texts go; null shows message boxes.
    explicit LookupDialog(QWidget *parent = nullptr, Messages *messages = nullptr);
    ~LookupDialog() override;

    // Search panel.
    QGroupBox *pnlPesquisa = nullptr;
    QComboBox *cmbCampo = nullptr;
    QComboBox *cmbOperador = nullptr;
    QRadioButton *rbMaiusculas = nullptr;
    QRadioButton *rbMinusculas = nullptr;
    QRadioButton *rbIdentico = nullptr;
    QRadioButton *rbConteudo = nullptr; // TF_PesquisaGlobal's own choice
    QRadioButton *rbIniciadoPor = nullptr;
    QRadioButton *rbFinalizadoPor = nullptr;
    QLineEdit *edtPalavra = nullptr;
    QPushButton *btnLocalizar = nullptr;
    // Active panel.
    QGroupBox *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    // Tick panel.
    QWidget *pnlSelecao = nullptr;
    QPushButton *btnSelecionarTodos = nullptr;
    QPushButton *btnDesmarcarTodos = nullptr;
    QPushButton *btnInverterSelecao = nullptr;

    DataGrid *cxGrid = nullptr;
    QLabel *lblRegistros = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancelar = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Localizar1 = nullptr; // F3
    QAction *OK1 = nullptr;

    // The statement the list was last filled from.
    QString currentSql() const { return m_currentSql; }
    // The query's own column names, in order.
    QStringList fieldNames() const { return m_fieldNames; }
    // The search field's column names, in the order of the list.
    QStringList searchFieldNames() const;

    // The list's rows, in the query's order; field is a query column from 0.
    int rowCount() const { return m_rows.rowCount(); }
    QVariant rowValue(int row, int field) const;

    void B_LocalizaClick();
    void B_OKClick();
    void B_CancelarClick();

protected:
    struct Setup {
        QString statement;
        bool searchPanel = true;
        QString activeField;    // shows the active panel when the query has it
        bool ticking = false;
        QStringList hiddenFields; // neither shown nor searched
        QString head = QStringLiteral("SELECT T.*  FROM (");
        QStringList operators;  // captions of the operator list, in its order
        QList<lookup::Operator> operatorCodes;
        int defaultField = 0;   // from 0, in the search field's list
        int defaultOperator = 0;
        bool titleClicks = false; // a click on a column title calls titleClicked()
    };

    // Fills the list from the wrapped statement with the word and active
    // panel applied, and shows the dialog until a choice or Cancel.
    // Returns whether a row was chosen; the choice is taken by takeChoice().
    bool openWrapped(const Setup &setup);
    // For a member that runs the statement itself (the word panel shows the
    // "Conteúdo" choices instead of column and operator).
    bool openOwn(const QString &sql, bool searchPanel);

    // Called on OK with the rows the choice is made of; false keeps the dialog open.
    virtual bool takeChoice(const QList<int> &rows) = 0;
    // The search of a member that runs its own statement.
    virtual void searchOwn() {}
    virtual void titleClicked(int /*field*/) {}
    // The first ORDER BY once the query's column names are known.
    virtual QString initialOrderBy(const QStringList &fields);

    int fieldCount() const { return int(m_fieldNames.size()); }
    bool isTicking() const { return m_ticking; }
    Messages &messages() const { return *m_messages; }

    // Runs sql (with the binds) and shows its rows; throws on failure
    // and leaves the list as it was.
    void fill(const QString &sql, const QList<std::pair<QString, QVariant>> &binds);
    // Reruns the last search under another ORDER BY.
    void reorder(const QString &orderBy);
    QString orderBy() const { return m_orderBy; }
    void showSortIndicator(int field, Qt::SortOrder order);
    void clearSortIndicator();
    void enableTitleClicks(bool enable);
    // After each opening, also on failure: empties the list.
    void closeQuery();

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void searchWrapped();
    void acceptIfOne();
    void showModal();
    void setColumnsFor(const QStringList &fields);
    void updateCount();
    void applyColumnWidths();
    lookup::ColumnKind kindOf(const QString &field);
    QString captionOf(const QString &field) const;
    int gridFieldOf(int field) const;

    std::unique_ptr<Messages> m_ownMessages;
    Messages *m_messages = nullptr;

    Setup m_setup;
    bool m_wrapped = false;
    bool m_ticking = false;
    bool m_fitToWidth = false;
    QString m_activeField;
    QStringList m_fieldNames;
    RowSet m_rows;
    std::vector<int> m_gridField; // RowSet field of each query column
    QString m_currentSql;
    QString m_where;
    QList<std::pair<QString, QVariant>> m_binds;
    QString m_orderBy;
    QHash<QString, lookup::ColumnKind> m_kinds;
    bool m_chosen = false;
};

} // namespace nuvra::frame
