/*
 * A modal pick list for the lookup dialogs: statements run through fill, which copies each result
 * into m_rows and the grid under keys C0, C1 and so on, plus a tick field when ticking.
 * openWrapped puts the member's statement inside an outer SELECT and builds its WHERE from the
 * word, field, operator and case choices and the Ativos and Inativos boxes. openOwn hides the
 * column choices and leaves the search to searchOwn. Each opening resets the state and searches
 * once. It chooses at once when exactly one row comes back and otherwise shows the dialog, and a
 * Closer empties the list on every exit. OK hands the chosen rows to takeChoice, which decides
 * whether the dialog closes.
 */
#include "frame/lookup/lookupdialog.h"

#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/handler.h"
#include "frame/widgets/qtuserio.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(LookupDialog)
};
} // namespace

namespace nuvra::frame {

using namespace lookup;

namespace {

// At most this many query columns get a grid column; the others stay in the rows, so rowValue and
// the search field list still reach them.
constexpr int maxGridColumns = 10;
// Width of the tick column, which applyColumnWidths fixes at this size.
constexpr int tickColumnWidth = 26;
// When ticking, the first query column named SEL in any case holds the ticks; otherwise fill
// appends a field of this name set to 0.
const QString tickFieldName = QStringLiteral("SEL");

// Grid key of a query column, e.g. column 3 gives "C3"; gridFieldOf turns the key back into the
// number.
QString fieldKey(int column)
{
    return QStringLiteral("C%1").arg(column);
}

QToolButton *toolButton(QToolBar *bar, const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    bar->addWidget(button);
    return button;
}

} // namespace

LookupDialog::LookupDialog(QWidget *parent, Messages *messages) : TF_Global_Form5(parent)
{
    // Without a Messages the dialog makes its own and keeps ownership, so m_messages is never
    // null.
    if (!messages) {
        m_ownMessages = std::make_unique<QtMessages>(this);
        messages = m_ownMessages.get();
    }
    m_messages = messages;

    setWindowTitle(Tr::tr("Pesquisa "));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(760, 480);

    B_OK = toolButton(ToolBar1, QStringLiteral("B_OK"), Tr::tr("&OK"), Tr::tr("Confirmar a escolha"));
    B_Cancelar = toolButton(ToolBar1, QStringLiteral("B_Cancelar"), Tr::tr("Cancelar"),
                            Tr::tr("Fechar sem escolher (Esc)"));

    // Search panel: column, operator and case, or TF_PesquisaGlobal's three choices.
    pnlPesquisa = new QGroupBox(Tr::tr("Pesquisa"), this);
    pnlPesquisa->setObjectName(QStringLiteral("pnlPesquisa"));
    auto *search = new QGridLayout(pnlPesquisa);
    search->setColumnStretch(1, 1);
    search->setHorizontalSpacing(8);

    auto *lblCampo = new QLabel(Tr::tr("&Campo:"), pnlPesquisa);
    cmbCampo = new QComboBox(pnlPesquisa);
    cmbCampo->setObjectName(QStringLiteral("cmbCampo"));
    cmbCampo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbCampo->setMinimumContentsLength(12);
    lblCampo->setBuddy(cmbCampo);
    auto *lblOperador = new QLabel(Tr::tr("Ope&rador:"), pnlPesquisa);
    lblOperador->setContentsMargins(6, 0, 0, 0);
    cmbOperador = new QComboBox(pnlPesquisa);
    cmbOperador->setObjectName(QStringLiteral("cmbOperador"));
    cmbOperador->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbOperador->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    lblOperador->setBuddy(cmbOperador);

    auto *caseBox = new QWidget(pnlPesquisa);
    caseBox->setObjectName(QStringLiteral("pnlCaixa"));
    auto *caseLayout = new QVBoxLayout(caseBox);
    caseLayout->setContentsMargins(12, 0, 0, 0);
    caseLayout->setSpacing(0);
    rbMaiusculas = new QRadioButton(Tr::tr("&Maiúsculas"), caseBox);
    rbMinusculas = new QRadioButton(Tr::tr("Mi&núsculas"), caseBox);
    rbIdentico = new QRadioButton(Tr::tr("&Idêntico"), caseBox);
    rbMaiusculas->setObjectName(QStringLiteral("rbMaiusculas"));
    rbMinusculas->setObjectName(QStringLiteral("rbMinusculas"));
    rbIdentico->setObjectName(QStringLiteral("rbIdentico"));
    rbMaiusculas->setChecked(true);
    for (QRadioButton *r : {rbMaiusculas, rbMinusculas, rbIdentico})
        caseLayout->addWidget(r);

    auto *kindBox = new QWidget(pnlPesquisa);
    kindBox->setObjectName(QStringLiteral("pnlTipoPesquisa"));
    auto *kindLayout = new QHBoxLayout(kindBox);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    rbConteudo = new QRadioButton(Tr::tr("Conteúdo"), kindBox);
    rbIniciadoPor = new QRadioButton(Tr::tr("Iniciado por"), kindBox);
    rbFinalizadoPor = new QRadioButton(Tr::tr("Finalizado por"), kindBox);
    rbConteudo->setObjectName(QStringLiteral("rbConteudo"));
    rbIniciadoPor->setObjectName(QStringLiteral("rbIniciadoPor"));
    rbFinalizadoPor->setObjectName(QStringLiteral("rbFinalizadoPor"));
    rbConteudo->setChecked(true);
    for (QRadioButton *r : {rbConteudo, rbIniciadoPor, rbFinalizadoPor})
        kindLayout->addWidget(r);
    kindLayout->addStretch(1);

    auto *lblPalavra = new QLabel(Tr::tr("&Palavra:"), pnlPesquisa);
    edtPalavra = new QLineEdit(pnlPesquisa);
    edtPalavra->setObjectName(QStringLiteral("edtPalavra"));
    edtPalavra->setClearButtonEnabled(true);
    lblPalavra->setBuddy(edtPalavra);
    btnLocalizar = new QPushButton(Tr::tr("Localizar"), pnlPesquisa);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    btnLocalizar->setToolTip(Tr::tr("Localizar (F3)"));
    btnLocalizar->setAutoDefault(false);
    btnLocalizar->setEnabled(false);

    search->addWidget(lblCampo, 0, 0);
    search->addWidget(cmbCampo, 0, 1);
    search->addWidget(lblOperador, 0, 2);
    search->addWidget(cmbOperador, 0, 3, 1, 2);
    // kindBox lies over the same row-0 cells as the field and operator controls, and caseBox spans
    // both rows in the last column.
    search->addWidget(kindBox, 0, 0, 1, 5);
    search->addWidget(lblPalavra, 1, 0);
    search->addWidget(edtPalavra, 1, 1, 1, 3);
    search->addWidget(btnLocalizar, 1, 4);
    search->addWidget(caseBox, 0, 5, 2, 1);
    // The two layouts of the panel swap these.
    lblCampo->setProperty("lookupColumnChoice", true);
    lblOperador->setProperty("lookupColumnChoice", true);
    cmbCampo->setProperty("lookupColumnChoice", true);
    cmbOperador->setProperty("lookupColumnChoice", true);
    caseBox->setProperty("lookupColumnChoice", true);
    kindBox->setProperty("lookupOwnChoice", true);

    pnlAtivo = new QGroupBox(Tr::tr("Situação"), this);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *active = new QVBoxLayout(pnlAtivo);
    chkAtivos = new QCheckBox(Tr::tr("Ativos"), pnlAtivo);
    chkInativos = new QCheckBox(Tr::tr("Inativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    active->addWidget(chkAtivos);
    active->addWidget(chkInativos);
    active->addStretch(1);

    auto *top = new QHBoxLayout;
    top->addWidget(pnlPesquisa, 1);
    top->addWidget(pnlAtivo);
    clientLayout()->addLayout(top);

    cxGrid = new DataGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->view()->setSortingEnabled(false); // ordering, where there is one, is the server's
    // Clickable titles are switched on per opening by enableTitleClicks.
    cxGrid->view()->header()->setSectionsClickable(false);
    cxGrid->view()->header()->setStretchLastSection(true);
    cxGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    clientLayout()->addWidget(cxGrid, 1);

    auto *bottom = new QHBoxLayout;
    pnlSelecao = new QWidget(this);
    pnlSelecao->setObjectName(QStringLiteral("pnlSelecao"));
    auto *ticks = new QHBoxLayout(pnlSelecao);
    ticks->setContentsMargins(0, 0, 0, 0);
    btnSelecionarTodos = new QPushButton(Tr::tr("Selecionar Todos"), pnlSelecao);
    btnDesmarcarTodos = new QPushButton(Tr::tr("Desmarcar Todos"), pnlSelecao);
    btnInverterSelecao = new QPushButton(Tr::tr("Inverter Seleção"), pnlSelecao);
    btnSelecionarTodos->setObjectName(QStringLiteral("btnSelecionarTodos"));
    btnDesmarcarTodos->setObjectName(QStringLiteral("btnDesmarcarTodos"));
    btnInverterSelecao->setObjectName(QStringLiteral("btnInverterSelecao"));
    for (QPushButton *b : {btnSelecionarTodos, btnDesmarcarTodos, btnInverterSelecao}) {
        b->setAutoDefault(false);
        ticks->addWidget(b);
    }
    bottom->addWidget(pnlSelecao);
    bottom->addStretch(1);
    lblRegistros = new QLabel(this);
    lblRegistros->setObjectName(QStringLiteral("lblRegistros"));
    bottom->addWidget(lblRegistros);
    clientLayout()->addLayout(bottom);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Localizar1 = PopupMenu1->addAction(Tr::tr("Localizar"));
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    // Adding the action to the dialog makes F3 work anywhere in the window, not only while the
    // popup menu is open.
    Localizar1->setShortcut(QKeySequence(Qt::Key_F3));
    Localizar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Localizar1);
    OK1 = PopupMenu1->addAction(Tr::tr("OK"));
    OK1->setObjectName(QStringLiteral("OK1"));

    setTabOrder(cmbCampo, cmbOperador);
    setTabOrder(cmbOperador, rbMaiusculas);
    setTabOrder(rbMaiusculas, edtPalavra);
    setTabOrder(edtPalavra, btnLocalizar);
    setTabOrder(btnLocalizar, cxGrid->view());

    // The filter turns Return in the word box into a search, so it never reaches keyPressEvent,
    // which treats Return as OK.
    edtPalavra->installEventFilter(this);

    // Only the button follows the word; F3 and Return still call B_LocalizaClick with a blank
    // word, which then searches without a word condition.
    onSignal(edtPalavra, &QLineEdit::textChanged, this,
             [this](const QString &text) { btnLocalizar->setEnabled(!text.trimmed().isEmpty()); });
    onSignal(btnLocalizar, &QPushButton::clicked, this, [this] { B_LocalizaClick(); });
    onSignal(Localizar1, &QAction::triggered, this, [this] { B_LocalizaClick(); });
    onSignal(OK1, &QAction::triggered, this, [this] { B_OKClick(); });
    onSignal(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    onSignal(B_Cancelar, &QToolButton::clicked, this, [this] { B_CancelarClick(); });
    onSignal(btnSelecionarTodos, &QPushButton::clicked, this, [this] { cxGrid->tickShown(1); });
    onSignal(btnDesmarcarTodos, &QPushButton::clicked, this, [this] { cxGrid->tickShown(0); });
    onSignal(btnInverterSelecao, &QPushButton::clicked, this, [this] { cxGrid->tickShown(-1); });
    onSignal(cxGrid->view(), &QWidget::customContextMenuRequested, this,
             [this](const QPoint &at) { PopupMenu1->popup(cxGrid->view()->viewport()->mapToGlobal(at)); });
    // In tick mode a double click ticks its row before OK, so the row is part of the choice even
    // if it was not ticked.
    onSignal(cxGrid->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const int row = cxGrid->currentRow();
        if (!index.isValid() || row < 0)
            return;
        if (m_ticking)
            cxGrid->model()->setTicks({row}, 1);
        B_OKClick();
    });
    // The tick column and any key not of the form C<n> map to -1 and are ignored.
    onSignal(cxGrid->view()->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        const int field = gridFieldOf(column);
        if (field >= 0)
            titleClicked(field);
    });

    // With an active field, rows whose value isActiveValue accepts are black and the rest red;
    // m_activeField always comes from m_fieldNames, so indexOf finds it.
    cxGrid->setRowColor([this](const RowSet &rows, int row) -> QColor {
        if (m_activeField.isEmpty())
            return {};
        const int field = m_gridField[m_fieldNames.indexOf(m_activeField)];
        return isActiveValue(rows.value(row, field)) ? QColor(Qt::black) : QColor(Qt::red);
    });
}

LookupDialog::~LookupDialog() = default;

// Item data holds the column names; the item texts are the captions.
QStringList LookupDialog::searchFieldNames() const
{
    QStringList out;
    for (int i = 0; i < cmbCampo->count(); ++i)
        out << cmbCampo->itemData(i).toString();
    return out;
}

QString LookupDialog::captionOf(const QString &field) const
{
    // Unquoted names come back in lower case; the host's lists show them as Oracle does.
    return field == field.toLower() ? field.toUpper() : field;
}

// E.g. when ticking, column 0 is SEL and gives -1, while column 1 with key "C0" gives query column
// 0.
int LookupDialog::gridFieldOf(int column) const
{
    const QList<GridColumn> columns = cxGrid->columns();
    if (column < 0 || column >= columns.size())
        return -1;
    const QString key = columns[column].field;
    if (!key.startsWith(u'C'))
        return -1;
    bool ok = false;
    const int field = key.mid(1).toInt(&ok);
    return ok ? field : -1;
}

void LookupDialog::fill(const QString &sql, const QList<std::pair<QString, QVariant>> &binds)
{
    db::Query query;
    query.setSql(sql);
    // Binds the statement lacks are skipped, so one list can serve statements with and without the
    // parameter.
    for (const auto &[name, value] : binds)
        if (query.hasParameter(name))
            query.bind(name, value);
    // The statement runs before any member changes, so a failure thrown here leaves the list,
    // names and columns as they were.
    query.exec();

    QStringList names;
    for (int c = 0; c < query.columnCount(); ++c)
        names << query.columnName(c);

    // Internal field names stay unique even when the statement repeats a name.
    QStringList keys;
    int tickField = -1;
    for (int c = 0; c < names.size(); ++c) {
        // Each key sits at the index of its query column, e.g. ID, NOME, SEL gives C0, C1, SEL; a
        // second SEL column keeps a C key.
        if (m_ticking && tickField < 0 && names[c].compare(tickFieldName, Qt::CaseInsensitive) == 0) {
            tickField = c;
            keys << tickFieldName;
        } else {
            keys << fieldKey(c);
        }
    }
    // Without a SEL column the ticks get an extra last field, filled with 0 for each row.
    const bool ownTick = m_ticking && tickField < 0;
    if (ownTick)
        keys << tickFieldName;

    RowSet rows(keys);
    const int count = query.rowCount();
    for (int r = 0; r < count; ++r) {
        QVariantList values;
        values.reserve(keys.size());
        for (int c = 0; c < names.size(); ++c) {
            QVariant v = query.value(r, c);
            // Null ticks become 0, the value fill gives its own tick field.
            if (c == tickField && v.isNull())
                v = 0;
            values << v;
        }
        if (ownTick)
            values << 0;
        rows.appendRow(values);
    }

    m_currentSql = sql;
    // Columns are rebuilt only when the column names change; a rerun with the same names keeps the
    // columns and the sort indicator.
    if (names != m_fieldNames)
        setColumnsFor(names);
    // m_rows keeps a copy for rowValue, acceptIfOne and the count; the grid takes the other.
    m_rows = rows;
    cxGrid->setRows(std::move(rows));
    applyColumnWidths();
    updateCount();
}

// The RowSet field of each query column is the column's own index, since fill keeps the keys in
// query order.
void LookupDialog::setColumnsFor(const QStringList &fields)
{
    m_fieldNames = fields;
    m_gridField.assign(fields.size(), -1);
    for (int c = 0; c < fields.size(); ++c)
        m_gridField[c] = c;

    // The active field is matched in any case and kept in the query's spelling; when none matches
    // it stays empty and openWrapped hides the active panel.
    if (!m_setup.activeField.isEmpty()) {
        m_activeField.clear();
        for (const QString &f : fields)
            if (f.compare(m_setup.activeField, Qt::CaseInsensitive) == 0) {
                m_activeField = f;
                break;
            }
    }

    QList<GridColumn> columns;
    // The tick column, when ticking, is always grid column 0.
    if (m_ticking)
        columns.append({tickFieldName, QString(), true, {}, tickColumnWidth});
    int shown = 0;
    for (int c = 0; c < fields.size() && shown < maxGridColumns; ++c) {
        if (m_ticking && fields[c].compare(tickFieldName, Qt::CaseInsensitive) == 0)
            continue;
        if (m_setup.hiddenFields.contains(fields[c], Qt::CaseInsensitive))
            continue;
        columns.append({fieldKey(c), captionOf(fields[c]), true, {}, -1});
        ++shown;
    }
    // Three or fewer shown columns, the tick column not counted, let the last one stretch in
    // applyColumnWidths.
    m_fitToWidth = shown <= 3;
    cxGrid->setColumns(columns);
    cxGrid->setTickField(m_ticking ? tickFieldName : QString());
    clearSortIndicator();

    // The search list offers every column except the active field, SEL and hidden ones, including
    // those past the grid's ten.
    cmbCampo->clear();
    for (const QString &f : fields) {
        if (f == m_activeField || f.compare(tickFieldName, Qt::CaseInsensitive) == 0 ||
            m_setup.hiddenFields.contains(f, Qt::CaseInsensitive))
            continue;
        cmbCampo->addItem(captionOf(f), f);
    }
}

void LookupDialog::applyColumnWidths()
{
    // The grid sized every column to its content; a short list of columns
    // then gives the last one the rest of the width, never more.
    QHeaderView *header = cxGrid->view()->header();
    int last = -1;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            last = c;
    if (m_fitToWidth && last >= 0)
        header->setSectionResizeMode(last, QHeaderView::Stretch);
    // The tick column, section 0, keeps a fixed width whatever the content.
    if (m_ticking && header->count() > 0) {
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->resizeSection(0, tickColumnWidth);
    }
}

void LookupDialog::updateCount()
{
    const int n = m_rows.rowCount();
    // Exactly one row takes the singular; 0 gives "0 registros".
    lblRegistros->setText(n == 1 ? Tr::tr("1 registro") : Tr::tr("%1 registros").arg(n));
}

QVariant LookupDialog::rowValue(int row, int field) const
{
    // A field outside the query throws with a number from 1, e.g. field 5 reports column 6; a row
    // outside the list gives a null value.
    if (field < 0 || field >= int(m_gridField.size()))
        throw Failure(Tr::tr("A pesquisa não tem a coluna %1.").arg(field + 1));
    if (row < 0 || row >= m_rows.rowCount())
        return {};
    return m_rows.value(row, m_gridField[field]);
}

ColumnKind LookupDialog::kindOf(const QString &field)
{
    // Kinds are cached by name and cleared at each opening, so each field is probed at most once
    // per opening.
    if (const auto it = m_kinds.constFind(field); it != m_kinds.constEnd())
        return *it;
    db::Query probe;
    probe.setSql(columnKindProbe(m_setup.statement, field));
    probe.exec();
    // A probe with no rows falls back to text.
    const ColumnKind kind = probe.isEmpty() ? ColumnKind::Text : columnKindOf(probe.text(0, 0), probe.text(0, 1));
    m_kinds.insert(field, kind);
    return kind;
}

bool LookupDialog::openWrapped(const Setup &setup)
{
    // All search state is reset, so the dialog can be opened again for another setup.
    m_setup = setup;
    m_wrapped = true;
    m_ticking = setup.ticking;
    m_activeField.clear();
    m_fieldNames.clear();
    m_where.clear();
    m_binds.clear();
    m_kinds.clear();
    m_chosen = false;
    enableTitleClicks(setup.titleClicks);

    // The Closer empties the list on every way out, a throw included, so takeChoice must copy what
    // it needs before the open method returns.
    struct Closer {
        LookupDialog *dialog;
        ~Closer() { dialog->closeQuery(); }
    } closer{this};

    // Only the column names: the filter leaves the statement unrun.
    fill(wrapStatement(setup.head, setup.statement, QStringLiteral("WHERE false"), QString()), {});
    // initialOrderBy sees the column names, which the WHERE false run has just set.
    m_orderBy = initialOrderBy(m_fieldNames);

    for (QWidget *w : pnlPesquisa->findChildren<QWidget *>()) {
        if (w->property("lookupColumnChoice").toBool())
            w->setVisible(true);
        if (w->property("lookupOwnChoice").toBool())
            w->setVisible(false);
    }
    pnlPesquisa->setVisible(setup.searchPanel);
    pnlAtivo->setVisible(!m_activeField.isEmpty());
    pnlSelecao->setVisible(m_ticking);

    cmbOperador->clear();
    cmbOperador->addItems(setup.operators);
    // Default indexes are clamped, e.g. defaultField 5 with three fields selects the last; an
    // empty field list selects nothing.
    cmbCampo->setCurrentIndex(cmbCampo->count() == 0 ? -1 : qBound(0, setup.defaultField, cmbCampo->count() - 1));
    cmbOperador->setCurrentIndex(qBound(0, setup.defaultOperator, int(cmbOperador->count()) - 1));
    edtPalavra->clear();
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);

    // A single matching row is chosen at once, and the dialog is then never shown.
    searchWrapped();
    acceptIfOne();
    if (!m_chosen)
        showModal();
    return m_chosen;
}

bool LookupDialog::openOwn(const QString &sql, bool searchPanel)
{
    // The own path keeps no active panel, ticks or hidden fields, and hides the column and
    // operator controls in favour of the kind choices.
    m_setup = Setup();
    m_setup.statement = sql;
    m_setup.searchPanel = searchPanel;
    m_wrapped = false;
    m_ticking = false;
    m_activeField.clear();
    m_fieldNames.clear();
    m_kinds.clear();
    m_chosen = false;
    enableTitleClicks(true);

    struct Closer {
        LookupDialog *dialog;
        ~Closer() { dialog->closeQuery(); }
    } closer{this};

    for (QWidget *w : pnlPesquisa->findChildren<QWidget *>()) {
        if (w->property("lookupColumnChoice").toBool())
            w->setVisible(false);
        if (w->property("lookupOwnChoice").toBool())
            w->setVisible(true);
    }
    pnlPesquisa->setVisible(searchPanel);
    pnlAtivo->setVisible(false);
    pnlSelecao->setVisible(false);
    edtPalavra->clear();

    // searchOwn has to fill the list itself; the default leaves it empty, as the previous
    // opening's Closer left it.
    searchOwn();
    acceptIfOne();
    if (!m_chosen)
        showModal();
    return m_chosen;
}

QString LookupDialog::initialOrderBy(const QStringList &)
{
    // By default no order is set.
    return {};
}

void LookupDialog::showModal()
{
    exec();
}

void LookupDialog::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Focus goes to the word box when the search panel shows, otherwise to the list.
    if (pnlPesquisa->isVisible())
        edtPalavra->setFocus();
    else
        cxGrid->view()->setFocus();
}

void LookupDialog::closeQuery()
{
    // The rows go but the field names stay, so m_rows keeps its keys with no rows and the count
    // shows 0.
    m_rows = RowSet(m_rows.fieldNames());
    cxGrid->clear();
    updateCount();
}

void LookupDialog::B_LocalizaClick()
{
    // With the active panel shown, at least one box must be checked; both unchecked stops with a
    // message and no search.
    if (!m_activeField.isEmpty() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        m_messages->information(Tr::tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    if (m_wrapped)
        searchWrapped();
    else
        searchOwn();
    acceptIfOne();
}

void LookupDialog::searchWrapped()
{
    QStringList conditions;
    QList<std::pair<QString, QVariant>> binds;
    const QString word = edtPalavra->text().trimmed();
    // The word condition needs the panel, a non-blank word and both a field and an operator
    // chosen.
    if (m_setup.searchPanel && !word.isEmpty() && cmbCampo->currentIndex() >= 0 &&
        cmbOperador->currentIndex() >= 0) {
        const QString field = cmbCampo->currentData().toString();
        // Operators past the end of operatorCodes fall back to Contains.
        const Operator op = m_setup.operatorCodes.value(cmbOperador->currentIndex(), Operator::Contains);
        // Minúsculas gives Lower, Idêntico Exact, and anything else Upper.
        const CaseMode caseMode = rbMinusculas->isChecked() ? CaseMode::Lower
                                  : rbIdentico->isChecked() ? CaseMode::Exact
                                                            : CaseMode::Upper;
        const ColumnKind kind = kindOf(field);
        Condition condition;
        try {
            condition = wordCondition(QStringLiteral("T.") + quoteIdentifier(field), captionOf(field), kind, op,
                                      caseMode, word);
        } catch (const Failure &f) {
            m_messages->information(f.message());
            // The message has already been shown, so the search ends with SilentAbort instead of
            // passing the Failure on.
            throw SilentAbort();
        }
        conditions << condition.sql;
        binds.append(condition.binds);
    }
    // The active condition applies only when exactly one box is checked; both checked means no
    // filter.
    if (!m_activeField.isEmpty() && chkAtivos->isChecked() != chkInativos->isChecked()) {
        conditions << activeCondition(QStringLiteral("T.") + quoteIdentifier(m_activeField), kindOf(m_activeField),
                                      chkAtivos->isChecked());
    }
    // E.g. a word and an active condition give "WHERE <word>\n  AND <active>"; no conditions give
    // no WHERE.
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(QStringLiteral("\n  AND "));
    fill(wrapStatement(m_setup.head, m_setup.statement, where, m_orderBy), binds);
    // The filter is saved only after fill succeeds, so reorder reruns the last search that worked.
    m_where = where;
    m_binds = binds;
}

void LookupDialog::reorder(const QString &orderBy)
{
    fill(wrapStatement(m_setup.head, m_setup.statement, m_where, orderBy), m_binds);
    // m_orderBy changes only when the rerun succeeds.
    m_orderBy = orderBy;
}

void LookupDialog::acceptIfOne()
{
    // Called after every search, so narrowing to one row chooses it without OK.
    if (m_rows.rowCount() == 1)
        B_OKClick();
}

void LookupDialog::showSortIndicator(int field, Qt::SortOrder order)
{
    QHeaderView *header = cxGrid->view()->header();
    const QList<GridColumn> columns = cxGrid->columns();
    // A field with no grid column, hidden or past the tenth, clears the indicator instead.
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field == fieldKey(field)) {
            header->setSortIndicatorShown(true);
            header->setSortIndicator(c, order);
            return;
        }
    clearSortIndicator();
}

void LookupDialog::clearSortIndicator()
{
    // Section -1 removes the indicator.
    cxGrid->view()->header()->setSortIndicator(-1, Qt::AscendingOrder);
}

void LookupDialog::enableTitleClicks(bool enable)
{
    cxGrid->view()->header()->setSectionsClickable(enable);
    cxGrid->view()->header()->setSortIndicatorShown(enable);
}

void LookupDialog::B_OKClick()
{
    QList<int> rows;
    if (m_ticking) {
        // With a single row in tick mode that row is taken, ticked or not; otherwise the ticked
        // rows go, possibly none.
        rows = m_rows.rowCount() == 1 ? QList<int>{0} : cxGrid->tickedShownRows();
    } else {
        const int current = cxGrid->currentRow();
        if (current < 0)
            return; // nothing to choose from
        rows = {current};
    }
    // takeChoice returning false leaves the dialog open and m_chosen unchanged.
    if (!takeChoice(rows))
        return;
    m_chosen = true;
    // Before the dialog is shown, from acceptIfOne, only the result is set; m_chosen then makes
    // the open method skip showModal.
    if (isVisible())
        done(Accepted);
    else
        setResult(Accepted);
}

void LookupDialog::B_CancelarClick()
{
    reject();
}

void LookupDialog::reject()
{
    // Clears m_chosen so an opening closed this way returns false.
    m_chosen = false;
    TF_Global_Form5::reject();
}

bool LookupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtPalavra && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed, so the line edit never sees it.
            runGuarded(this, [this] { B_LocalizaClick(); });
            return true;
        }
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

void LookupDialog::keyPressEvent(QKeyEvent *event)
{
    // Return or Enter anywhere else in the dialog chooses, as OK does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        runGuarded(this, [this] { B_OKClick(); });
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

} // namespace nuvra::frame
