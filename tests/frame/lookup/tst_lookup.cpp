/*
 * Exercises the lookup dialogs (TF_PesquisaGlobal, TF_PesquisaGlobal2, TF_PesquisaGlobal5 and
 * TF_PesquisaGlobal5Report) with Qt Test against a test database. initTestCase builds the tables
 * and one shared connection. Most tests then build a dialog, use whenShown to queue actions that
 * run inside the modal loop of Open(), record what the list shows, and compare Open's result with
 * the recorded values afterwards. Message boxes go to m_messages so their text can be compared,
 * and exceptions go to the error sink. cleanup fails any test that reported an error, and init
 * clears both records so every test starts empty.
 */
#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/handler.h"
#include "frame/lookup/lookupdialogs.h"
#include "frame/lookup/lookupsql.h"
#include "frame/lookup/tf_pesquisaglobal.h"
#include "frame/lookup/tf_pesquisaglobal2.h"
#include "frame/lookup/tf_pesquisaglobal5.h"
#include "frame/lookup/tf_pesquisaglobal5report.h"
#include "scripted.h"
#include "testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <functional>

using namespace nuvra;
using namespace nuvra::frame;

namespace {

// Five rows with codes 1, 2, 3, 10 and 20, so text order and numeric order differ. The field
// indexes given to ResultField and the other fields count these columns from 0 (codigo, nome,
// entrada, registro): ResultField 1 returns the name.
const QString casos = QStringLiteral("select codigo, nome, entrada, registro from public.lookup_caso");
// The ativo column in this statement is what switches on the Ativo/Inativo panel of the 5Report
// dialog, as neitherSituationKeepsTheList checks.
const QString materiais = QStringLiteral("select codigo_material, descricao, ativo from nuvra_mat.material");

// Runs body once the dialog is on screen; closes it later so that a failed
// check cannot leave a modal loop running.
void whenShown(QDialog &dialog, std::function<void()> body)
{
    // The timer is a child of the dialog, so it and its lambda die with the dialog. This makes
    // capturing the dialog by reference sound. It polls every 5 ms because Open() blocks in a
    // modal loop, and body can only run from inside that loop.
    auto *poll = new QTimer(&dialog);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, &dialog, [poll, &dialog, body] {
        // Ticks before the dialog appears do nothing, so whenShown can be armed before Open() is
        // called.
        if (!dialog.isVisible())
            return;
        // Stopping here makes body run exactly once per arming. A second Open on the same dialog
        // needs a new whenShown.
        poll->stop();
        poll->deleteLater();
        // Key clicks and focusWidget checks in the body need the dialog to be the active window,
        // since the test may not have focus in the windowing system.
        QApplication::setActiveWindow(&dialog);
        body();
        // If the body leaves the dialog open, or a check fails midway, the dialog is rejected
        // after 3 seconds so Open() returns and the test can finish.
        QTimer::singleShot(3000, &dialog, [&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
    });
    // Must start before Open(), which does not return until the dialog closes.
    poll->start();
}

// The list's values of a column, in display order.
QList<int> codes(const LookupDialog &d, int field = 0)
{
    // Goes through shownRows, so the result follows the grid's current display order and
    // filtering. rowValue takes the model row that shownRows yields. For example, after a title
    // click on NOME the list comes back in name order, not insertion order.
    QList<int> out;
    for (int row : d.cxGrid->shownRows())
        out << d.rowValue(row, field).toInt();
    return out;
}

// Takes a copy and sorts it ascending, for checks where display order does not matter.
QList<int> sorted(QList<int> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Picks field and operator by their exact display text, sets the case mode and word, then clicks
// Localizar. A QVERIFY2 failure returns from this helper only and marks the test failed.
void search(LookupDialog &d, const QString &field, const QString &op, QRadioButton *caseMode, const QString &word)
{
    const int f = d.cmbCampo->findText(field);
    const int o = d.cmbOperador->findText(op);
    QVERIFY2(f >= 0, qPrintable(field));
    QVERIFY2(o >= 0, qPrintable(op));
    d.cmbCampo->setCurrentIndex(f);
    d.cmbOperador->setCurrentIndex(o);
    caseMode->setChecked(true);
    d.edtPalavra->setText(word);
    // When the search leaves one row, the dialog may close and Open returns that row. That is why
    // callers check isVisible afterwards.
    QTest::mouseClick(d.btnLocalizar, Qt::LeftButton);
}

void clickTitle(LookupDialog &d, const QString &caption)
{
    // Clicks the first visible header section whose caption matches, at the centre of the section
    // in viewport coordinates. This is the same path a user's click on a column title takes.
    QHeaderView *header = d.cxGrid->view()->header();
    for (int c = 0; c < header->count(); ++c) {
        if (d.cxGrid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() != caption ||
            header->isSectionHidden(c))
            continue;
        const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        return;
    }
    // Reached only when no visible column has that caption.
    QFAIL(qPrintable(QStringLiteral("no column titled ") + caption));
}

// Scans model rows, not the display order, and returns -1 when no row has that code in column 0.
// The result suits setCurrentRow and model()->index.
int rowOf(const LookupDialog &d, int code)
{
    for (int row = 0; row < d.rowCount(); ++row)
        if (d.rowValue(row, 0).toInt() == code)
            return row;
    return -1;
}

// The parameter state a fresh TF_PesquisaGlobal5Report has. parametersReset expects Open to
// restore it after a choice, a cancel or a database error: empty Sql, ResultField 1, DefaultField
// 2, DefaultOperator 3, no active field name, pgWordSearch, single selection.
bool isReset(const TParametrosPesquisa &p)
{
    return p.Sql.isEmpty() && p.ResultField == QVariant(1) && p.DefaultField == QVariant(2) &&
           p.DefaultOperator == QVariant(3) && p.nomeCampoAtivo.isEmpty() && p.Style == pgWordSearch &&
           !p.utilizaMultiplasSelecao;
}

} // namespace

// Qt Test runs the private slots in declaration order. A `_data` slot feeds the rows of the test
// of the same name, which runs once per row.
class TestLookup : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    // Built over a session of the test database. Dialogs reach the data through it, and count()
    // and the to_char check query through it directly.
    std::unique_ptr<db::Connection> m_conn;
    // Passed to every dialog. shown collects each message as "kind: text", and the tests compare
    // the whole list.
    test::ScriptedMessages m_messages;
    // Filled by the error sink installed in initTestCase and checked empty in cleanup.
    QStringList m_errors;

    // Used to prove that a search word did not alter table contents.
    int count(const QString &sql) { return db::Query::scalar(*m_conn, sql).toInt(); }

private Q_SLOTS:
    // nuvra_mat.material is only inserted into, so the test database must already provide it. The
    // queries in screenshot also need its familia and grupo tables.
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("lookup"));
        // The lookup_caso names mix case and accents so the case modes give different results. The
        // material rows pair a literal %, quote, backslash or underscore with a near twin (9002,
        // 9006), so any unescaped wildcard would match too much. The Zimbro rows give two inactive
        // and one active material. lookup_valor holds the active flag as a number, a Boolean and
        // text. lookup_rua pairs 'Straße' with 'Strasse'.
        m_db->exec(QStringLiteral(
            "create table public.lookup_caso (codigo numeric(6) primary key, nome varchar(60) not null,"
            " entrada date, registro timestamp(0));"
            "insert into public.lookup_caso values"
            " (1, 'Pão Francês', '2026-01-10', '2026-01-10 08:30:00'),"
            " (2, 'pão de forma', '2026-02-15', '2026-02-15 23:59:59'),"
            " (3, 'Bolo de Fubá', '2026-03-01', '2026-03-01 12:00:00'),"
            " (10, 'PÃO DE QUEIJO', '2026-03-20', '2026-03-20 07:00:00'),"
            " (20, 'Torta de Pão', '2026-04-05', '2026-04-05 18:00:00');"
            "insert into nuvra_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, ativo) values"
            " (9001, 'Farinha 100% integral', 1, 1, 1),"
            " (9002, 'Farinha 100 integral', 1, 1, 1),"
            " (9003, 'Pão d''Água', 1, 1, 1),"
            " (9004, 'Pasta C:\\pães\\nova', 1, 1, 1),"
            " (9005, 'Aveia_em_flocos', 1, 1, 1),"
            " (9006, 'AveiaXemXflocos', 1, 1, 1),"
            " (9007, 'Zimbro inativo A', 1, 1, 0),"
            " (9008, 'Zimbro inativo B', 1, 1, 0),"
            " (9009, 'Zimbro ativo C', 1, 1, 1);"
            "create table public.lookup_valor (codigo numeric(6) primary key, preco numeric(10,2), peso double precision,"
            " entrada date, registro timestamp(0), ativo_num numeric(3,1), ativo_bool boolean, ativo_txt varchar(1));"
            "insert into public.lookup_valor values"
            " (1, 10.50, 2.5, '2026-12-25', '2026-12-25 00:00:00', 1.0, true, '1'),"
            " (2, 110.05, 10, '2025-01-12', '2025-01-12 08:30:00', 0, false, '0'),"
            " (3, 3.00, 0.75, '2026-12-01', '2026-12-01 23:59:59', 1, true, '1'),"
            " (4, 1234.5, 1234.5, '2024-07-04', '2024-07-04 12:10:50', 0, false, '0');"
            "create table public.lookup_rua (codigo numeric(6) primary key, nome varchar(60));"
            "insert into public.lookup_rua values (1, 'Straße do Porto'), (2, 'Rua Strasse Nova'), (3, 'Avenida Central');"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        // Every exception routed to the sink becomes a line of text that cleanup reports.
        setErrorSink([this](QObject *, const std::exception &e) { m_errors << errorText(e); });
    }

    void cleanupTestCase()
    {
        // The sink is removed first because its lambda captures this. The connection goes before
        // the database it was attached to.
        resetErrorSink();
        m_conn.reset();
        m_db.reset();
    }

    void init()
    {
        m_messages.shown.clear();
        m_errors.clear();
    }

    void cleanup()
    {
        // A test that passed its own checks still fails if any error reached the sink during it.
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    }

    // The cases for replaceOrderBy: the new clause goes on its own line, and a top-level ORDER BY
    // with its list is replaced. One inside a sub-select is kept. A trailing limit and locking
    // clause move after the new clause. Text inside quotes or a comment is ignored, and a trailing
    // semicolon is dropped.
    void statementPieces_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("adds one") << "select a from t where b = :x" << "select a from t where b = :x\nORDER BY \"c\"";
        QTest::newRow("replaces its own")
            << "select a from t where b = :x order by a desc, b" << "select a from t where b = :x\nORDER BY \"c\"";
        QTest::newRow("keeps a sub-select's")
            << "select * from (select a from t order by a) s" << "select * from (select a from t order by a) s\nORDER BY \"c\"";
        QTest::newRow("keeps limit and locking")
            << "select a from t ORDER  BY a limit 5 for update" << "select a from t\nORDER BY \"c\"\nlimit 5 for update";
        QTest::newRow("ignores quoted words")
            << "select 'order by x' as \"order by\" from t -- order by z\nwhere 1 = 1;"
            << "select 'order by x' as \"order by\" from t -- order by z\nwhere 1 = 1\nORDER BY \"c\"";
    }
    void statementPieces()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // Each row also re-checks the two fixed helpers below; their inputs do not depend on the
        // row.
        QCOMPARE(lookup::replaceOrderBy(sql, QStringLiteral("ORDER BY \"c\"")), expected);
        // A double quote inside an identifier is doubled and the whole is wrapped in double
        // quotes.
        QCOMPARE(lookup::quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
        // Contains wraps the word in % after escaping _, % and backslash with a backslash. For
        // example "1_0%\" becomes "%1\_0\%\\%", so all three match literally.
        QCOMPARE(lookup::likePattern(lookup::Operator::Contains, QStringLiteral("1_0%\\")),
                 QStringLiteral("%1\\_0\\%\\\\%"));
    }

    // DefaultField 1 and DefaultOperator 2 preselect the search used when the word is typed
    // without choosing a field. ResultField 1 makes the result the name.
    void oneRowFoundIsTheChoice()
    {
        TF_PesquisaGlobal5Report d(nullptr, &m_messages);
        d.parametrosPesquisa.Sql = casos;
        d.parametrosPesquisa.ResultField = 1;
        d.parametrosPesquisa.DefaultField = 1;
        d.parametrosPesquisa.DefaultOperator = 2;
        bool shownAll = false;
        whenShown(d, [&] {
            // The list opens with all five rows before any search.
            shownAll = d.rowCount() == 5;
            d.edtPalavra->setText(QStringLiteral("fubá"));
            // "fubá" leaves only row 3. A single row closes the dialog and becomes Open's result
            // without OK being pressed.
            QTest::mouseClick(d.btnLocalizar, Qt::LeftButton);
        });
        const std::optional<QStringList> chosen = d.Open();
        QVERIFY(shownAll);
        QVERIFY(!d.isVisible());
        QCOMPARE(chosen, std::optional<QStringList>(QStringList{QStringLiteral("Bolo de Fubá")}));

        // A statement of one row needs no showing at all.
        d.parametrosPesquisa.Sql = casos + QStringLiteral(" where codigo = 10");
        d.parametrosPesquisa.ResultField = 0;
        QCOMPARE(d.Open(), std::optional<QStringList>(QStringList{QStringLiteral("10")}));
    }

    // The statement yields the three Zimbro rows plus material 1. Only the active ones, 1 and
    // 9009, appear at first.
    void neitherSituationKeepsTheList()
    {
        TF_PesquisaGlobal5Report d(nullptr, &m_messages);
        d.parametrosPesquisa.Sql = materiais + QStringLiteral(" where descricao like 'Zimbro%' or codigo_material = 1");
        d.parametrosPesquisa.ResultField = 0;
        d.parametrosPesquisa.DefaultField = 1;
        d.parametrosPesquisa.DefaultOperator = 2;
        QList<int> before, after, inactive;
        QString sqlBefore, sqlAfter;
        bool panels = false;
        whenShown(d, [&] {
            // "ATIVO" in the statement turns the panel on; only active rows to begin with.
            panels = d.pnlAtivo->isVisible() && d.chkAtivos->isChecked() && !d.chkInativos->isChecked() &&
                     !d.searchFieldNames().contains(QStringLiteral("ativo"));
            before = codes(d);
            sqlBefore = d.currentSql();
            // With both situations unticked, the search is refused with one information message.
            // The list and the SQL text both stay as they were, which after and sqlAfter check.
            d.chkAtivos->setChecked(false);
            d.edtPalavra->setText(QStringLiteral("Zimbro"));
            QTest::mouseClick(d.btnLocalizar, Qt::LeftButton);
            after = codes(d);
            sqlAfter = d.currentSql();
            // Ativos stays unticked, so only the inactive rows 9007 and 9008 come back.
            d.chkInativos->setChecked(true);
            QTest::mouseClick(d.btnLocalizar, Qt::LeftButton);
            inactive = sorted(codes(d));
            d.B_CancelarClick();
        });
        QCOMPARE(d.Open(), std::nullopt);
        QVERIFY(panels);
        // The comparison is exact, so the refused search must produce exactly one message and the
        // later search none.
        QCOMPARE(m_messages.shown,
                 QStringList{QStringLiteral("information: Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
        QCOMPARE(sorted(before), (QList<int>{1, 9009}));
        QCOMPARE(after, before);
        QCOMPARE(sqlAfter, sqlBefore);
        QCOMPARE(inactive, (QList<int>{9007, 9008}));
    }

    // Each word contains a LIKE wildcard, a quote, a backslash or SQL text. "100%" must find 9001
    // but not 9002, and "a_em_" must find 9005 but not AveiaXemXflocos, which proves % and _ match
    // literally.
    void wordNeverChangesTheStatement_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("percent sign") << "100%" << QList<int>{9001};
        QTest::newRow("percent alone") << "%" << QList<int>{9001};
        QTest::newRow("quote") << "d'Água" << QList<int>{9003};
        QTest::newRow("backslash") << "C:\\pães\\" << QList<int>{9004};
        QTest::newRow("underscore") << "a_em_" << QList<int>{9005};
        QTest::newRow("statement in a word") << "x'); delete from nuvra_mat.material; --" << QList<int>{};
        QTest::newRow("double quote") << "\"descricao\"" << QList<int>{};
    }
    // Runs a plain word and the tricky word through fresh dialogs and compares the SQL each left
    // behind. Equal text containing :PALAVRA shows the word travels only as a bound value.
    void wordNeverChangesTheStatement()
    {
        QFETCH(QString, word);
        QFETCH(QList<int>, expected);
        const int materials = count(QStringLiteral("select count(*) from nuvra_mat.material"));

        // found is gathered from whichever way the dialog ended: from the list when several rows
        // remain and the test cancels, or from Open's result when one row closed it.
        auto run = [&](const QString &w, QString &sql) {
            TF_PesquisaGlobal5Report d(nullptr, &m_messages);
            d.parametrosPesquisa.Sql = materiais;
            d.parametrosPesquisa.ResultField = 0;
            d.parametrosPesquisa.DefaultField = 0;
            d.parametrosPesquisa.DefaultOperator = 2;
            QList<int> found;
            whenShown(d, [&] {
                search(d, QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"), d.rbMaiusculas, w);
                // The search may already have closed the dialog with a single match.
                if (d.isVisible()) {
                    found = codes(d);
                    d.B_CancelarClick();
                }
            });
            const std::optional<QStringList> chosen = d.Open();
            if (chosen)
                for (const QString &c : *chosen)
                    found << c.toInt();
            sql = d.currentSql();
            return sorted(found);
        };
        QString plain, tricky;
        run(QStringLiteral("farinha"), plain);
        QCOMPARE(run(word, tricky), expected);
        QCOMPARE(tricky, plain);
        QVERIFY(tricky.contains(QStringLiteral(":PALAVRA")));
        // The row that embeds a delete statement must leave the material count unchanged.
        QCOMPARE(count(QStringLiteral("select count(*) from nuvra_mat.material")), materials);
    }

    // Case modes fold both sides: upper and lower ignore case, exact does not. For example,
    // "starts, exact" with "pão" finds only 'pão de forma'. Text comparisons use folded text: "<
    // c" in upper mode leaves only 'BOLO DE FUBÁ'. CODIGO compares as a number, so "2,5" with its
    // decimal comma gives 3, 10 and 20, while Contendo treats the number as text ("0" matches 10
    // and 20). Dates are typed dd/mm/yyyy, and "=" on a timestamp matches the whole day. The
    // strict ">" excludes row 3, stamped exactly 12:00:00.
    void operatorsAndCaseModes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("caseMode");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("starts, upper") << "NOME" << "Iniciado" << "upper" << "pão" << QList<int>{1, 2, 10};
        QTest::newRow("starts, lower") << "NOME" << "Iniciado" << "lower" << "PÃO" << QList<int>{1, 2, 10};
        QTest::newRow("starts, exact") << "NOME" << "Iniciado" << "exact" << "pão" << QList<int>{2};
        QTest::newRow("ends, upper") << "NOME" << "Finalizado" << "upper" << "PÃO" << QList<int>{20};
        QTest::newRow("ends, exact") << "NOME" << "Finalizado" << "exact" << "pão" << QList<int>{};
        QTest::newRow("contains, upper") << "NOME" << "Contendo" << "upper" << "de" << QList<int>{2, 3, 10, 20};
        QTest::newRow("contains, exact") << "NOME" << "Contendo" << "exact" << "de" << QList<int>{2, 3, 20};
        QTest::newRow("trimmed word") << "NOME" << "Contendo" << "exact" << "  de " << QList<int>{2, 3, 20};
        QTest::newRow("equal, upper") << "NOME" << "=" << "upper" << "bolo de fubá" << QList<int>{3};
        QTest::newRow("equal, exact") << "NOME" << "=" << "exact" << "bolo de fubá" << QList<int>{};
        QTest::newRow("not equal, lower") << "NOME" << "<>" << "lower" << "PÃO DE QUEIJO" << QList<int>{1, 2, 3, 20};
        QTest::newRow("less, text") << "NOME" << "<" << "upper" << "c" << QList<int>{3};
        QTest::newRow("greater or equal, text") << "NOME" << ">=" << "upper" << "t" << QList<int>{20};
        QTest::newRow("less, number") << "CODIGO" << "<" << "upper" << "10" << QList<int>{1, 2, 3};
        QTest::newRow("less or equal, number") << "CODIGO" << "<=" << "upper" << "3" << QList<int>{1, 2, 3};
        QTest::newRow("greater, decimal comma") << "CODIGO" << ">" << "upper" << "2,5" << QList<int>{3, 10, 20};
        QTest::newRow("greater or equal, number") << "CODIGO" << ">=" << "exact" << "10" << QList<int>{10, 20};
        QTest::newRow("not equal, number") << "CODIGO" << "<>" << "upper" << "10" << QList<int>{1, 2, 3, 20};
        QTest::newRow("contains, number as text") << "CODIGO" << "Contendo" << "upper" << "0" << QList<int>{10, 20};
        QTest::newRow("equal, date") << "ENTRADA" << "=" << "upper" << "15/02/2026" << QList<int>{2};
        QTest::newRow("less, date") << "ENTRADA" << "<" << "upper" << "01/03/2026" << QList<int>{1, 2};
        QTest::newRow("equal, day of a timestamp") << "REGISTRO" << "=" << "upper" << "15/02/2026" << QList<int>{2};
        QTest::newRow("greater, timestamp")
            << "REGISTRO" << ">" << "upper" << "01/03/2026 12:00:00" << QList<int>{10, 20};
    }
    // No active field is set, so the situation checkboxes play no part.
    void operatorsAndCaseModes()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, caseMode);
        QFETCH(QString, word);
        QFETCH(QList<int>, expected);

        TF_PesquisaGlobal5Report d(nullptr, &m_messages);
        d.parametrosPesquisa.Sql = casos;
        d.parametrosPesquisa.ResultField = 0;
        QList<int> found;
        whenShown(d, [&] {
            // Any case-mode text other than upper or lower selects exact.
            QRadioButton *mode = caseMode == u"upper" ? d.rbMaiusculas : caseMode == u"lower" ? d.rbMinusculas : d.rbIdentico;
            search(d, field, op, mode, word);
            if (d.isVisible()) {
                found = codes(d);
                d.B_CancelarClick();
            }
        });
        const std::optional<QStringList> chosen = d.Open();
        if (chosen)
            found << chosen->value(0).toInt();
        QCOMPARE(sorted(found), expected);
        // No row of this table may raise a message; an invalid word would add one.
        QCOMPARE(m_messages.shown, QStringList());
    }

    // Patterns match what the list shows (dd/mm/yyyy, the decimal comma),
    // never the server's own text; the situations compare the active column
    // by value, whatever its type.
    void shownTextAndSituations_data()
    {
        // Patterns run on the displayed text. Row 1's 10.50 shows as "10,5", so ",5" ends it and
        // "10.50" finds nothing. Row 1's midnight timestamp shows as "25/12/2026" alone, which is
        // why Finalizado "25/12/2026" matches row 1 and not row 3 (01/12/2026 23:59:59).
        const QString valores = QStringLiteral("select codigo, preco, peso, entrada, registro from public.lookup_valor");
        // Builds a statement whose third column is the active flag in the given type. All three
        // columns hold an active value on codes 1 and 3 and an inactive one on 2 and 4.
        const auto situacao = [](const char *coluna) {
            return QStringLiteral("select codigo, preco, %1 from public.lookup_valor").arg(QLatin1String(coluna));
        };
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("activeField");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("ativos");
        QTest::addColumn<bool>("inativos");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("date ends with month and year")
            << valores << "" << "ENTRADA" << "Finalizado" << "/12/2026" << true << false << QList<int>{1, 3};
        QTest::newRow("date starts with day and month")
            << valores << "" << "ENTRADA" << "Iniciado" << "25/12" << true << false << QList<int>{1};
        QTest::newRow("date contains the month")
            << valores << "" << "ENTRADA" << "Contendo" << "/07/" << true << false << QList<int>{4};
        QTest::newRow("date in the server's form")
            << valores << "" << "ENTRADA" << "Contendo" << "2026-12" << true << false << QList<int>{};
        QTest::newRow("midnight shows the day alone")
            << valores << "" << "REGISTRO" << "Finalizado" << "25/12/2026" << true << false << QList<int>{1};
        QTest::newRow("timestamp contains its time")
            << valores << "" << "REGISTRO" << "Contendo" << "/2025 08:30" << true << false << QList<int>{2};
        QTest::newRow("number with a decimal comma")
            << valores << "" << "PRECO" << "Contendo" << "10,5" << true << false << QList<int>{1};
        QTest::newRow("number without trailing zeros")
            << valores << "" << "PRECO" << "Finalizado" << ",5" << true << false << QList<int>{1, 4};
        QTest::newRow("whole number")
            << valores << "" << "PRECO" << "Iniciado" << "3" << true << false << QList<int>{3};
        QTest::newRow("number in the server's form")
            << valores << "" << "PRECO" << "Contendo" << "10.50" << true << false << QList<int>{};
        QTest::newRow("floating-point column")
            << valores << "" << "PESO" << "Finalizado" << ",75" << true << false << QList<int>{3};
        QTest::newRow("active numeric 1.0") << situacao("ativo_num") << "ATIVO_NUM" << "CODIGO" << ">=" << "0"
                                            << true << false << QList<int>{1, 3};
        QTest::newRow("inactive numeric") << situacao("ativo_num") << "ATIVO_NUM" << "CODIGO" << ">=" << "0"
                                          << false << true << QList<int>{2, 4};
        QTest::newRow("active Boolean") << situacao("ativo_bool") << "ATIVO_BOOL" << "CODIGO" << ">=" << "0"
                                        << true << false << QList<int>{1, 3};
        QTest::newRow("inactive Boolean") << situacao("ativo_bool") << "ATIVO_BOOL" << "CODIGO" << ">=" << "0"
                                          << false << true << QList<int>{2, 4};
        QTest::newRow("active text") << situacao("ativo_txt") << "ATIVO_TXT" << "CODIGO" << ">=" << "0"
                                     << true << false << QList<int>{1, 3};
        // Contendo "," with both situations ticked keeps every row whose shown price has a comma:
        // 10,5, 110,05 and 1234,5 (codes 1, 2 and 4), but not 3, which shows as "3".
        QTest::newRow("both situations") << situacao("ativo_bool") << "ATIVO_BOOL" << "PRECO" << "Contendo" << ","
                                         << true << true << QList<int>{1, 2, 4};
    }
    void shownTextAndSituations()
    {
        QFETCH(QString, sql);
        QFETCH(QString, activeField);
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, word);
        QFETCH(bool, ativos);
        QFETCH(bool, inativos);
        QFETCH(QList<int>, expected);

        TF_PesquisaGlobal5Report d(nullptr, &m_messages);
        d.parametrosPesquisa.Sql = sql;
        // An explicit active field name turns the situation panel on, even though the statement
        // has no column called ATIVO.
        d.parametrosPesquisa.nomeCampoAtivo = activeField;
        d.parametrosPesquisa.ResultField = 0;
        QList<int> found, opened;
        QStringList colours;
        whenShown(d, [&] {
            opened = sorted(codes(d));
            d.chkAtivos->setChecked(ativos);
            d.chkInativos->setChecked(inativos);
            search(d, field, op, d.rbMaiusculas, word);
            // If the search closed the dialog with one row, nothing is recorded here, and colours
            // stays empty.
            if (!d.isVisible())
                return;
            found = codes(d);
            // Red marks an inactive row, by value too.
            for (int row : d.cxGrid->shownRows())
                colours << d.cxGrid->model()->data(d.cxGrid->model()->index(row, 0), Qt::ForegroundRole).value<QColor>().name();
            d.B_CancelarClick();
        });
        const std::optional<QStringList> chosen = d.Open();
        if (chosen)
            found << chosen->value(0).toInt();
        QCOMPARE(sorted(found), expected);
        QCOMPARE(m_messages.shown, QStringList());
        if (activeField.isEmpty())
            return;
        // Before any search, only active rows are listed, whatever the flag's type.
        QCOMPARE(opened, (QList<int>{1, 3})); // the list opens on the active rows
        QStringList expectedColours;
        // Odd codes are the active rows in lookup_valor, so they should be black and even codes
        // red.
        for (int code : found)
            expectedColours << (code % 2 ? QStringLiteral("#000000") : QStringLiteral("#ff0000"));
        // When one row closed the dialog, no colours were captured, so none are expected.
        if (chosen)
            expectedColours.clear();
        QCOMPARE(colours.size(), expectedColours.size());
        // Both lists are sorted because the grid's display order is not part of this check.
        colours.sort();
        expectedColours.sort();
        QCOMPARE(colours, expectedColours);
    }

    // The server's date text under each mask is Qt's text under its format.
    void toCharMaskAgreesWithQt_data()
    {
        QTest::addColumn<QString>("format");
        // Covers zero-padded and unpadded fields, literal text in quotes and a mask that is not
        // day-first.
        for (const char *f : {"dd/MM/yyyy", "dd/MM/yyyy HH:mm:ss", "d/M/yy H:m:s", "yyyy-MM-dd'T'HH:mm",
                              "dd.MM.yyyy 'às' HH'h'mm", "MM/dd/yyyy", "yyyyMMdd\"x\\"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void toCharMaskAgreesWithQt()
    {
        QFETCH(QString, format);
        // The first moment has single-digit day, month and time parts, so d/M/H/m/s differ from
        // their padded forms. The second has two-digit parts throughout.
        for (const QDateTime &when : {QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9)),
                                      QDateTime(QDate(2026, 12, 25), QTime(23, 59, 59))}) {
            const QString server = db::Query::scalar(*m_conn, QStringLiteral("select to_char(:quando, :mascara)"),
                                                     {{QStringLiteral("quando"), when},
                                                      {QStringLiteral("mascara"), lookup::toCharMask(format)}})
                                       .toString();
            // to_char on the server with the translated mask must give exactly the text Qt gives
            // with the original format.
            QCOMPARE(server, when.toString(format));
        }
    }

    // The server folds the word as it folds the statement's columns.
    void wordFoldedByTheServer()
    {
        // The classic dialog takes its statement in Sql with a :WordSearch bind and offers no
        // field combo.
        TF_PesquisaGlobal d(nullptr, &m_messages);
        d.Sql = QStringLiteral("select codigo, nome from public.lookup_rua where upper(nome) like :WordSearch order by codigo");
        QList<int> found;
        whenShown(d, [&] {
            d.edtPalavra->setText(QStringLiteral("straße"));
            QTest::mouseClick(d.btnLocalizar, Qt::LeftButton);
            if (d.isVisible()) {
                found = codes(d);
                d.B_CancelarClick();
            }
        });
        const QVariant chosen = d.Open();
        if (!chosen.isNull())
            found << d.GetResults(1).toInt();
        // Only row 1 ('Straße do Porto') may match. Row 2 ('Rua Strasse Nova') must not, so the
        // word is folded by the same upper() as the column.
        QCOMPARE(found, QList<int>{1});
    }

    // A word that cannot convert to the field's type is refused with a message naming the word and
    // the field.
    void wordThatIsNoNumberOrDate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("message");
        QTest::newRow("number") << "CODIGO" << "dez"
                                << "information: \"dez\" não é um número válido para o campo CODIGO.";
        // 31/02/2026 has valid digits in the right form but names no real day.
        QTest::newRow("date") << "ENTRADA" << "31/02/2026"
                              << "information: \"31/02/2026\" não é uma data válida para o campo ENTRADA (dd/mm/aaaa).";
    }
    void wordThatIsNoNumberOrDate()
    {
        QFETCH(QString, field);
        QFETCH(QString, word);
        QFETCH(QString, message);
        TF_PesquisaGlobal5Report d(nullptr, &m_messages);
        d.parametrosPesquisa.Sql = casos;
        d.parametrosPesquisa.ResultField = 0;
        QList<int> after;
        whenShown(d, [&] {
            search(d, field, QStringLiteral("="), d.rbMaiusculas, word);
            after = codes(d);
            d.B_CancelarClick();
        });
        QCOMPARE(d.Open(), std::nullopt);
        QCOMPARE(m_messages.shown, QStringList{message});
        // After the refusal, the list still shows all five rows.
        QCOMPARE(sorted(after), (QList<int>{1, 2, 3, 10, 20}));
    }

    void multipleSelection()
    {
        TF_PesquisaGlobal5Report d(nullptr, &m_messages);
        // The parameters are filled again on every call because each Open resets them, as
        // parametersReset shows.
        auto open = [&](const std::function<void()> &ticks) {
            d.parametrosPesquisa.Sql = casos;
            d.parametrosPesquisa.ResultField = 0;
            d.parametrosPesquisa.DefaultField = 1;
            d.parametrosPesquisa.DefaultOperator = 2;
            d.parametrosPesquisa.utilizaMultiplasSelecao = true;
            whenShown(d, [&d, ticks] {
                QVERIFY(d.pnlSelecao->isVisible());
                // Multiple selection shows the selection panel, and the model keeps ticks in a
                // field called SEL.
                QCOMPARE(d.cxGrid->model()->tickField(), QStringLiteral("SEL"));
                search(d, QStringLiteral("NOME"), QStringLiteral("Contendo"), d.rbMaiusculas, QStringLiteral("pão"));
                // 'pão' in upper mode leaves rows 1, 2, 10 and 20, so a search that closed the
                // dialog would fail here.
                QCOMPARE(d.rowCount(), 4);
                ticks();
            });
            std::optional<QStringList> chosen = d.Open();
            // Sorting makes the comparisons independent of tick order. The codes are text, so "10"
            // sorts before "2".
            if (chosen)
                chosen->sort();
            return chosen;
        };
        // Ticks through the model's check-state role on the model row of that code, as a user's
        // tick would.
        auto tick = [&](int code) {
            const QModelIndex cell = d.cxGrid->model()->index(rowOf(d, code), 0);
            QVERIFY(d.cxGrid->model()->setData(cell, Qt::Checked, Qt::CheckStateRole));
        };

        QCOMPARE(open([&] {
                     tick(2);
                     tick(20);
                     d.B_OK->click();
                 }),
                 (QStringList{QStringLiteral("2"), QStringLiteral("20")}));
        QCOMPARE(open([&] {
                     d.btnSelecionarTodos->click();
                     d.B_OK->click();
                 }),
                 (QStringList{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("20")}));
        QCOMPARE(open([&] {
                     tick(10);
                     // Inverting after ticking 10 leaves 1, 2 and 20 ticked.
                     d.btnInverterSelecao->click();
                     d.B_OK->click();
                 }),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("20")}));
        // Ticks cleared before OK give an empty list, which is not the same as nullopt from a
        // cancel.
        QCOMPARE(open([&] {
                     d.btnSelecionarTodos->click();
                     d.btnDesmarcarTodos->click();
                     d.B_OK->click();
                 }),
                 QStringList());
        // A double click ticks the row and accepts.
        QCOMPARE(open([&] {
                     tick(1);
                     QTreeView *view = d.cxGrid->view();
                     // The view row is looked up through shownRows because the model row of code
                     // 10 need not be its display row.
                     const int row = d.cxGrid->shownRows().indexOf(rowOf(d, 10));
                     const QRect cell = view->visualRect(view->model()->index(row, 2));
                     // The single click before the double click puts the press on that cell first,
                     // as a user would.
                     QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                     QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                 }),
                 (QStringList{QStringLiteral("1"), QStringLiteral("10")}));
        // With one row left, that row is the choice, ticked or not.
        QCOMPARE(open([&] {
                     d.edtPalavra->setText(QStringLiteral("queijo"));
                     QTest::mouseClick(d.btnLocalizar, Qt::LeftButton);
                 }),
                 QStringList{QStringLiteral("10")});
    }

    void getResults()
    {
        TF_PesquisaGlobal d(nullptr, &m_messages);
        // The :minimo bind comes from Params, so the list opens on codes 2 and up.
        d.Sql = QStringLiteral("select codigo, nome, entrada from public.lookup_caso"
                               " where upper(nome) like :WordSearch and codigo >= :minimo order by codigo");
        d.Params.insert(QStringLiteral("minimo"), 2);
        d.ResultField = 2;
        QList<int> first, starting, ending, percent;
        whenShown(d, [&] {
            // This dialog has no field combo and no situation panel, but offers the
            // starts/ends/contains radio buttons.
            QVERIFY(!d.cmbCampo->isVisible() && d.rbConteudo->isVisible() && !d.pnlAtivo->isVisible());
            first = codes(d);
            d.rbIniciadoPor->setChecked(true);
            // The spaces are trimmed. Starts-with in upper form gives 'pão de forma' (2) and 'PÃO
            // DE QUEIJO' (10).
            d.edtPalavra->setText(QStringLiteral(" pão "));
            QTest::mouseClick(d.btnLocalizar, Qt::LeftButton);
            starting = codes(d);
            d.rbFinalizadoPor->setChecked(true);
            // Ends with "o" after upper folding: QUEIJO (10) and PÃO (20).
            d.edtPalavra->setText(QStringLiteral("o"));
            QTest::mouseClick(d.btnLocalizar, Qt::LeftButton);
            ending = codes(d);
            d.rbConteudo->setChecked(true);
            // A lone % matches literally, and no name contains one.
            d.edtPalavra->setText(QStringLiteral("%"));
            QTest::mouseClick(d.btnLocalizar, Qt::LeftButton);
            percent = codes(d);
            // One row left closes the dialog. Open returns column 2 of it, the name.
            d.edtPalavra->setText(QStringLiteral("queijo"));
            QTest::mouseClick(d.btnLocalizar, Qt::LeftButton);
        });
        QCOMPARE(d.Open(), QVariant(QStringLiteral("PÃO DE QUEIJO")));
        QCOMPARE(first, (QList<int>{2, 3, 10, 20}));
        QCOMPARE(starting, (QList<int>{2, 10}));
        QCOMPARE(ending, (QList<int>{10, 20}));
        QCOMPARE(percent, QList<int>{});
        // GetResults numbers the chosen row's columns from 1.
        QCOMPARE(d.GetResults(1).toInt(), 10);
        QCOMPARE(d.GetResults(2), QVariant(QStringLiteral("PÃO DE QUEIJO")));
        QCOMPARE(d.GetResults(3), QVariant(QDate(2026, 3, 20)));

        // Escape cancels. Open then gives a null variant, and the previous row's results are
        // cleared too.
        whenShown(d, [&] { QTest::keyClick(d.edtPalavra, Qt::Key_Escape); });
        QVERIFY(d.Open().isNull());
        QVERIFY(d.GetResults(1).isNull());
    }

    void titleClickOrders()
    {
        TF_PesquisaGlobal d(nullptr, &m_messages);
        // The statement's own order is by code descending, and minimo keeps codes 2 to 20.
        d.Sql = QStringLiteral("select codigo, nome from public.lookup_caso where codigo >= :minimo order by codigo desc");
        d.Params.insert(QStringLiteral("minimo"), 2);
        QList<int> initial, byName, byNameDesc, byCode;
        QString statement;
        whenShown(d, [&] {
            initial = codes(d);
            clickTitle(d, QStringLiteral("NOME"));
            byName = codes(d);
            statement = d.statement();
            clickTitle(d, QStringLiteral("NOME"));
            byNameDesc = codes(d);
            clickTitle(d, QStringLiteral("CODIGO"));
            byCode = codes(d);
            d.B_CancelarClick();
        });
        d.Open();
        QCOMPARE(initial, (QList<int>{20, 10, 3, 2}));
        // Byte order: upper case before lower case.
        QCOMPARE(byName, (QList<int>{3, 10, 20, 2}));
        QCOMPARE(byNameDesc, (QList<int>{2, 20, 10, 3}));
        QCOMPARE(byCode, (QList<int>{2, 3, 10, 20}));
        // The click replaces the statement's ORDER BY with the quoted, lower-case column name, and
        // the :minimo condition stays.
        QCOMPARE(statement, QStringLiteral("select codigo, nome from public.lookup_caso where codigo >= :minimo\n"
                                           "ORDER BY \"nome\""));

        // Two columns named alike make the ordering fail: the former order stays.
        d.Sql = QStringLiteral("select codigo, nome, upper(nome) as nome from public.lookup_caso where codigo >= :minimo order by codigo");
        QList<int> after;
        QString before;
        whenShown(d, [&] {
            before = d.statement();
            clickTitle(d, QStringLiteral("NOME"));
            after = codes(d);
            d.B_CancelarClick();
        });
        d.Open();
        // One message only: the first part of this test must not have shown any.
        QCOMPARE(m_messages.shown, QStringList{QStringLiteral("information: Erro no filtro!")});
        QCOMPARE(d.statement(), before);
        QCOMPARE(after, (QList<int>{2, 3, 10, 20}));
    }

    // The Global2 dialog preselects Contendo and the NOME field.
    void titleClickOrdersGlobal2()
    {
        TF_PesquisaGlobal2 d(nullptr, &m_messages);
        QList<int> byName, searched;
        QString sql;
        whenShown(d, [&] {
            QCOMPARE(d.cmbOperador->currentText(), QStringLiteral("Contendo"));
            QCOMPARE(d.cmbCampo->currentText(), QStringLiteral("NOME"));
            clickTitle(d, QStringLiteral("NOME"));
            // In byte order 'PÃO' precedes 'Pão' because the second byte of Ã is lower than that
            // of ã, which gives 3, 10, 1, 20, 2.
            byName = codes(d);
            d.edtPalavra->setText(QStringLiteral("de"));
            QTest::mouseClick(d.btnLocalizar, Qt::LeftButton);
            clickTitle(d, QStringLiteral("CODIGO"));
            searched = codes(d);
            sql = d.currentSql();
            d.cxGrid->setCurrentRow(rowOf(d, 3));
            // Return on the grid accepts the current row, code 3, which Open then returns.
            QTest::keyClick(d.cxGrid->view(), Qt::Key_Return);
        });
        QCOMPARE(d.Open(QStringLiteral("select codigo, nome from public.lookup_caso order by codigo desc"), 1, 2, 1), QVariant(3));
        QCOMPARE(byName, (QList<int>{3, 10, 1, 20, 2}));
        QCOMPARE(searched, (QList<int>{2, 3, 10, 20}));
        // Global2 wraps the caller's statement as a sub-select aliased T and orders by T's quoted
        // column.
        QVERIFY(sql.startsWith(QStringLiteral("SELECT * FROM (select codigo")));
        QVERIFY(sql.endsWith(QStringLiteral("/* Clausula ORDER BY */\nORDER BY T.\"codigo\"")));
    }

    void global5HidesRowid()
    {
        // The first column here is ctid as text. Global5 hides it from the grid and from the
        // search fields, but it stays readable through rowValue.
        TF_PesquisaGlobal5 d(nullptr, &m_messages);
        QStringList captions, fields;
        QList<int> order;
        QString rowid;
        bool fitted = false;
        whenShown(d, [&] {
            for (int c = 0; c < d.cxGrid->model()->columnCount(); ++c)
                if (!d.cxGrid->view()->isColumnHidden(c))
                    captions << d.cxGrid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            fields = d.searchFieldNames();
            // Column 1 is read because column 0 holds the row id.
            order = codes(d, 1);
            rowid = d.rowValue(0, 0).toString();
            const QHeaderView *header = d.cxGrid->view()->header();
            // With few columns, the last one stretches to fill the width.
            fitted = header->sectionResizeMode(0) == QHeaderView::Interactive &&
                     header->sectionResizeMode(1) == QHeaderView::Stretch;
            d.cxGrid->setCurrentRow(1);
            d.B_OK->click();
        });
        // "NOME desc" orders the list by name descending: 2, 20, 1, 10, 3.
        const QVariant chosen = d.Open(QStringLiteral("select ctid::text as rowid, codigo, nome from public.lookup_caso"),
                                       2, 1, 1, pgWordSearch, QStringLiteral("NOME desc"));
        QCOMPARE(captions, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME")}));
        QCOMPARE(fields, (QStringList{QStringLiteral("codigo"), QStringLiteral("nome")}));
        QCOMPARE(order, (QList<int>{2, 20, 1, 10, 3}));
        // Postgres prints a ctid as a parenthesised pair, which the row-id column must keep.
        QVERIFY(rowid.startsWith(u'('));
        QVERIFY(fitted); // a short list of columns fills the width
        QCOMPARE(chosen, QVariant(20));

        // Only the query's own columns may order it.
        QVERIFY_THROWS_EXCEPTION(Failure, d.Open(QStringLiteral("select codigo, nome from public.lookup_caso"), 1, 1, 1,
                                                 pgWordSearch, QStringLiteral("nome; drop table x")));
    }

    void parametersReset()
    {
        TF_PesquisaGlobal5Report d(nullptr, &m_messages);
        QVERIFY(isReset(d.parametrosPesquisa));
        // Sets every parameter away from its reset value, so isReset can only pass if Open
        // restored all of them.
        auto fill = [&](const QString &sql) {
            TParametrosPesquisa &p = d.parametrosPesquisa;
            p.Sql = sql;
            p.ResultField = 0;
            p.DefaultField = 0;
            p.DefaultOperator = 0;
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
            p.Style = pgSingle;
            p.utilizaMultiplasSelecao = true;
        };

        fill(materiais);
        bool single = false;
        whenShown(d, [&] {
            // pgSingle hides the search panel, and the active field name still shows the situation
            // panel.
            single = !d.pnlPesquisa->isVisible() && d.pnlAtivo->isVisible();
            d.B_CancelarClick();
        });
        QCOMPARE(d.Open(), std::nullopt);
        QVERIFY(single);
        QVERIFY(isReset(d.parametrosPesquisa));

        fill(materiais + QStringLiteral(" where codigo_material = 9009"));
        QCOMPARE(d.Open(), std::optional<QStringList>(QStringList{QStringLiteral("9009")}));
        QVERIFY(isReset(d.parametrosPesquisa));

        // A missing table makes Open throw db::Error. Parameters are reset even on this path, and
        // the grid is left with no rows.
        fill(QStringLiteral("select * from nuvra_mat.nao_existe"));
        QVERIFY_THROWS_EXCEPTION(db::Error, d.Open());
        QVERIFY(isReset(d.parametrosPesquisa));
        QCOMPARE(d.rowCount(), 0);
    }

    void keyboardAndColours()
    {
        TF_PesquisaGlobal5Report d(nullptr, &m_messages);
        // Lists the Zimbro rows plus materials with codes under 3.
        d.parametrosPesquisa.Sql = materiais + QStringLiteral(" where descricao like 'Zimbro%' or codigo_material < 3");
        d.parametrosPesquisa.ResultField = 0;
        d.parametrosPesquisa.DefaultField = 1;
        d.parametrosPesquisa.DefaultOperator = 2;
        bool focused = false, enabledEmpty = true, enabledBlank = true, enabledWord = false, stillOpen = false;
        QList<int> entered, pressedF3;
        QStringList colours;
        whenShown(d, [&] {
            focused = d.focusWidget() == d.edtPalavra;
            // Localizar stays disabled while the word is empty or only spaces.
            enabledEmpty = d.btnLocalizar->isEnabled();
            QTest::keyClicks(d.edtPalavra, QStringLiteral("  "));
            enabledBlank = d.btnLocalizar->isEnabled();
            d.edtPalavra->clear();
            QTest::keyClicks(d.edtPalavra, QStringLiteral("zimbro"));
            enabledWord = d.btnLocalizar->isEnabled();
            d.chkInativos->setChecked(true);
            // Return in the word edit runs the search. With three rows left, the dialog stays
            // open.
            QTest::keyClick(d.edtPalavra, Qt::Key_Return);
            entered = sorted(codes(d));
            stillOpen = d.isVisible();
            // Column 1 is the description, so the colour check is not tied to the code column
            // alone.
            for (int row : d.cxGrid->shownRows())
                colours << QStringLiteral("%1 %2").arg(d.rowValue(row, 0).toInt()).arg(
                    d.cxGrid->model()->data(d.cxGrid->model()->index(row, 1), Qt::ForegroundRole).value<QColor>().name());
            colours.sort();
            d.edtPalavra->setText(QStringLiteral("p"));
            d.chkInativos->setChecked(false);
            // F3 in the word edit also searches. With inactive unticked, only active rows remain.
            QTest::keyClick(d.edtPalavra, Qt::Key_F3);
            pressedF3 = sorted(codes(d));
            d.cxGrid->view()->setFocus();
            d.cxGrid->setCurrentRow(rowOf(d, 2));
            // Return on the grid with code 2 current accepts it, giving Open's result "2".
            QTest::keyClick(d.cxGrid->view(), Qt::Key_Return);
        });
        QCOMPARE(d.Open(), std::optional<QStringList>(QStringList{QStringLiteral("2")}));
        QVERIFY(focused);
        QVERIFY(!enabledEmpty);
        QVERIFY(!enabledBlank);
        QVERIFY(enabledWord);
        QVERIFY(stillOpen);
        QCOMPARE(entered, (QList<int>{9007, 9008, 9009}));
        QCOMPARE(colours, (QStringList{QStringLiteral("9007 #ff0000"), QStringLiteral("9008 #ff0000"),
                                       QStringLiteral("9009 #000000")}));
        QCOMPARE(pressedF3, (QList<int>{1, 2}));
        const QPalette palette = d.cxGrid->view()->palette();
        // The selected-row colours are fixed on the grid's palette, not taken from the style.
        QCOMPARE(palette.color(QPalette::Active, QPalette::Highlight), QColor(10, 36, 106));
        QCOMPARE(palette.color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));

        // whenShown is armed before Sql is set; that is harmless because only Open runs the modal
        // loop.
        whenShown(d, [&] { QTest::keyClick(d.cxGrid->view(), Qt::Key_Escape); });
        d.parametrosPesquisa.Sql = materiais;
        QCOMPARE(d.Open(), std::nullopt);
    }

    void sharedInstances()
    {
        // The shared instances exist only between createLookupDialogs and freeLookupDialogs.
        // Afterwards each accessor returns null.
        createLookupDialogs();
        QVERIFY(F_PesquisaGlobal() && F_PesquisaGlobal2() && F_PesquisaGlobal5() && F_PesquisaGlobal5Report());
        // The title keeps its trailing space.
        QCOMPARE(F_PesquisaGlobal5Report()->windowTitle(), QStringLiteral("Pesquisa "));
        QVERIFY(!F_PesquisaGlobal()->isVisible());
        freeLookupDialogs();
        QVERIFY(!F_PesquisaGlobal() && !F_PesquisaGlobal2() && !F_PesquisaGlobal5() && !F_PesquisaGlobal5Report());
    }

    void screenshot()
    {
        TF_PesquisaGlobal5Report d(nullptr, &m_messages);
        d.parametrosPesquisa.Sql = QStringLiteral(
            "select m.codigo_material, m.descricao, f.nome as familia, g.nome as grupo, m.ativo"
            " from nuvra_mat.material m join nuvra_mat.familia f on f.codigo_familia = m.codigo_familia"
            " join nuvra_mat.grupo g on g.codigo_familia = m.codigo_familia and g.codigo_grupo = m.codigo_grupo"
            " order by m.ativo, m.descricao");
        d.parametrosPesquisa.ResultField = 0;
        d.parametrosPesquisa.DefaultField = 1;
        d.parametrosPesquisa.DefaultOperator = 2;
        d.parametrosPesquisa.utilizaMultiplasSelecao = true;
        bool saved = false, toContent = false;
        whenShown(d, [&] {
            const QHeaderView *header = d.cxGrid->view()->header();
            // With multiple selection, column 0 has a fixed width and the other four can be
            // resized by the user, instead of stretching as in global5HidesRowid.
            toContent = header->sectionResizeMode(0) == QHeaderView::Fixed;
            for (int c = 1; c < header->count(); ++c)
                toContent = toContent && header->sectionResizeMode(c) == QHeaderView::Interactive;
            d.chkInativos->setChecked(true);
            search(d, QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"), d.rbMaiusculas, QStringLiteral("i"));
            d.cxGrid->model()->setTicks({1, 3}, 1);
            d.cxGrid->setCurrentRow(2);
            // Pending paint events are processed so the grab shows the ticks and current row just
            // set.
            QApplication::processEvents();
            saved = d.grab().save(nuvra::test::shotsDir() + QStringLiteral("/lookup_5report.png"));
            d.B_CancelarClick();
        });
        d.Open();
        QVERIFY(saved);
        QVERIFY(toContent); // five columns keep their own widths

        TF_PesquisaGlobal2 d2(nullptr, &m_messages);
        whenShown(d2, [&] {
            QApplication::processEvents();
            saved = d2.grab().save(nuvra::test::shotsDir() + QStringLiteral("/lookup_global2.png"));
            d2.B_CancelarClick();
        });
        d2.Open(QStringLiteral("select codigo_familia, nome from nuvra_mat.familia order by nome"), 1, 2, 1);
        QVERIFY(saved);

        TF_PesquisaGlobal d1(nullptr, &m_messages);
        d1.Sql = QStringLiteral("select codigo_familia, codigo_grupo, nome from nuvra_mat.grupo"
                                " where upper(nome) like :WordSearch order by nome");
        whenShown(d1, [&] {
            QApplication::processEvents();
            saved = d1.grab().save(nuvra::test::shotsDir() + QStringLiteral("/lookup_global.png"));
            d1.B_CancelarClick();
        });
        d1.Open();
        QVERIFY(saved);
    }
};

// QTEST_MAIN builds the QApplication the dialogs need. The moc include is needed because
// TestLookup declares Q_OBJECT in this file.
QTEST_MAIN(TestLookup)
#include "tst_lookup.moc"
