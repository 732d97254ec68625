/*
 * Tests the error window that handles failures raised by guarded code. ObservedErro is installed
 * as that window; it records the class name of each window Translate shows modally and the result
 * it returns, and it can throw while showing the inconsistency list or skip the real showing. Each
 * test raises a failure in one of three ways: a guarded button handler, runGuarded, or a direct
 * call to Translate. While the window is open, onNextModal or a polling timer reads it and closes
 * it. All tests share one database session (m_conn) and one window, whose recorded state init()
 * resets, and pendencias() rewrites the open accounting problems before each accounting test.
 */
#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/errorwindow/relatorioinconsistencia.h"
#include "frame/errorwindow/tf_erro.h"
#include "frame/errorwindow/tf_processarcontabilizacaoinconsistencia.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/gridexport.h"
#include "frame/widgets/handler.h"
#include "frame/core/helpers.h"
#include "scripted.h"
#include "testdb.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <libpq-fe.h>

using namespace nuvra;
using namespace nuvra::frame;

namespace {

// Sees every window Translate shows modally; can make the inconsistency
// list fail to show, or skip the real showing.
class ObservedErro : public TF_Erro {
public:
    // Appended before any throw, so a showing that fails is still recorded here.
    QStringList shown; // class names, in order
    // Appended only when showModal returns normally, so a failed showing adds to shown but not to
    // results.
    QList<int> results;
    // When false, every window is reported as Accepted without being shown, for tests that have
    // nothing to close it.
    bool execute = true;
    bool failShowingList = false;

protected:
    // Records first and may then throw, so tests see which window was attempted even when it never
    // opens.
    int showModal(QDialog &window) override
    {
        shown << QString::fromLatin1(window.metaObject()->className());
        // The cast is null for every other window, so only the inconsistency list fails; TF_Erro
        // itself still shows normally.
        if (failShowingList && qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(&window))
            throw Failure(QStringLiteral("Impressora indisponível"));
        const int result = execute ? TF_Erro::showModal(window) : QDialog::Accepted;
        results << result;
        return result;
    }
};

// Runs the callback on the next modal window that opens; the callback closes it.
void onNextModal(std::function<void(QWidget *)> callback)
{
    // Without a parent the timer outlives this call; it frees itself with deleteLater after its
    // first hit. It fires every 10 ms from inside the modal's own event loop, because the caller
    // stays blocked until the window closes.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, callback] {
        QWidget *modal = QApplication::activeModalWidget();
        // A modal widget can be active before it is shown, so the callback waits until the window
        // is visible.
        if (!modal || !modal->isVisible())
            return;
        // The timer stops before the callback runs, so a modal the callback opens or nests is not
        // picked up a second time.
        timer->stop();
        timer->deleteLater();
        callback(modal);
    });
    timer->start();
}

using nuvra::test::shotsDir;

// page 0 extracts the whole document, and a positive page limits -f/-l to that page; "-" sends the
// text to stdout.
QString pdfText(const QString &pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << QStringLiteral("-layout") << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // On a timeout or a non-zero exit, a marker string carrying stderr is returned instead, so a
    // later contains() check fails and prints why.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns -1 when pdfinfo prints no Pages line, and -1 never equals a real page count.
int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// pdftotext breaks lines where the report wrapped them.
QString flattened(QString text)
{
    // Every run of whitespace, newlines included, becomes one space, so "palavra\npalavra"
    // compares as "palavra palavra".
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

} // namespace

class TestErro : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    // Registered under the alias "Data_Base", which alias-based queries later resolve.
    std::unique_ptr<db::Connection> m_conn;
    std::unique_ptr<ObservedErro> m_erro;

    // A failing statement throws db::Error, which rawErrorOf catches and guarded code passes on to
    // the error window.
    void sql(const QString &statement) { db::Query(*m_conn, statement).exec(); }
    int count(const QString &statement) { return db::Query::scalar(*m_conn, statement).toInt(); }

    // Returns the database's own message for a failing statement and an empty string if it
    // succeeded; that message is what the window must keep as its technical text.
    QString rawErrorOf(const QString &statement)
    {
        try {
            sql(statement);
        } catch (const db::Error &e) {
            return e.message();
        }
        return {};
    }

    // Company 1 (the session's default) gets exactly these open problems.
    void pendencias(const QStringList &values)
    {
        // Deletes every row, of every company, so rows left by an earlier test never show up in
        // the list.
        sql(QStringLiteral("delete from nuvra_fis.pendencia_contabil"));
        // An empty list stops after the delete, since "values " with nothing after it is not valid
        // SQL; each entry is one full parenthesised tuple.
        if (!values.isEmpty())
            sql(QStringLiteral("insert into nuvra_fis.pendencia_contabil (id_pendencia_contabil, codigo_empresa, "
                               "data, chave, especie, documento, descricao_erro, resolvida) values ") +
                values.join(u','));
    }

private Q_SLOTS:
    // The order matters: database, then a connection attached to its session, then the window
    // installed so that guarded failures reach m_erro.
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("erro"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        m_erro = std::make_unique<ObservedErro>();
        installErrorWindow(m_erro.get());
    }
    // Tears down in reverse: the window first, then the connection, before the database whose
    // session the connection uses.
    void cleanupTestCase()
    {
        m_erro.reset();
        m_conn.reset();
        m_db.reset();
    }
    // Clears the record and both flags so that each test compares shown and results against its
    // own windows only.
    void init()
    {
        m_erro->shown.clear();
        m_erro->results.clear();
        m_erro->execute = true;
        m_erro->failShowingList = false;
    }

    void window()
    {
        QCOMPARE(m_erro->windowTitle(), QStringLiteral("Mensagem"));
        QVERIFY(m_erro->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(m_erro->Memo1->isReadOnly());
        QCOMPARE(m_erro->Memo1->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(m_erro->Memo1->frameShape(), QFrame::NoFrame);
        QCOMPARE(m_erro->SpeedButton1->text(), QStringLiteral("&OK"));
        QCOMPARE(m_erro->Copiarinformaestcnicas1->text(), QStringLiteral("Copiar informações técnicas"));
        QCOMPARE(m_erro->Fechar1->text(), QStringLiteral("Fechar"));
        // The "enter" row of handlerErrorShowsHostWording relies on Return triggering Fechar1.
        QCOMPARE(m_erro->Fechar1->shortcut(), QKeySequence(Qt::Key_Return));
    }

    // A real error in a guarded handler ends in F_Erro with the host's wording.
    void handlerErrorShowsHostWording_data()
    {
        // An empty statement means no SQL runs and failure is thrown as it stands; closeWith picks
        // one of three ways of closing the window.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("wording");
        QTest::addColumn<QString>("closeWith");
        // Company 1 already exists, so this insert breaks the primary key.
        QTest::newRow("unique violation")
            << "insert into nuvra_fis.empresa (codigo_empresa, razao_social) values (1, 'Outra')" << ""
            << "Registro duplicado: já existe um registro com codigo_empresa = 1."
            << "ok";
        // count(*) - count(*) is always 0, so the division fails whatever the table holds.
        QTest::newRow("division by zero")
            << "select 1 / (count(*) - count(*)) from nuvra_fis.empresa" << ""
            << "Divisão por zero em um cálculo. Verifique os valores cadastrados (por exemplo, o peso médio dos "
               "produtos)."
            << "enter";
        // The host's wording is not applied here, so the shown text equals the raw text.
        QTest::newRow("the library's own failure") << "" << "Extensão de arquivo não suportada!"
                                                   << "Extensão de arquivo não suportada!"
                                                   << "fechar";
        // Only the database's errors take the host's wording: a service that
        // is down is not a lost database connection.
        const char *service = "Não foi possível comunicar com o serviço de rotas do Visilog em "
                              "http://127.0.0.1:9/: Connection refused";
        QTest::newRow("a service's failure") << "" << service << service << "ok";
    }
    void handlerErrorShowsHostWording()
    {
        QFETCH(QString, statement);
        QFETCH(QString, failure);
        QFETCH(QString, wording);
        QFETCH(QString, closeWith);
        // raw is what sMensagemTecnica must hold: the database's message for SQL rows, the thrown
        // text for the others.
        const QString raw = statement.isEmpty() ? failure : rawErrorOf(statement);
        // Guards that the row's statement really fails, or that a non-SQL row has a text.
        QVERIFY(!raw.isEmpty());

        QPushButton button(QStringLiteral("Gravar"));
        // Failure(failure) is reached only on rows without a statement, because each row's
        // statement throws first.
        onSignal(&button, &QPushButton::clicked, &button, [&] {
            if (!statement.isEmpty())
                sql(statement);
            throw Failure(failure);
        });

        // Read inside the callback while the window is still open, before closing can change its
        // state.
        QString seenMemo, seenTechnical, seenClass;
        bool seenVisible = false;
        onNextModal([&](QWidget *modal) {
            seenClass = QString::fromLatin1(modal->metaObject()->className());
            // Any other modal is closed so the test cannot hang; seenClass then fails the
            // comparison below.
            auto *erro = qobject_cast<TF_Erro *>(modal);
            if (!erro) {
                modal->close();
                return;
            }
            seenMemo = erro->Memo1->toPlainText();
            seenTechnical = erro->sMensagemTecnica;
            seenVisible = erro->isVisible();
            if (closeWith == u"ok") {
                erro->grab().save(shotsDir() + QStringLiteral("/f_erro.png"));
                QTest::mouseClick(erro->SpeedButton1, Qt::LeftButton);
            } else if (closeWith == u"enter") {
                QTest::keyClick(erro, Qt::Key_Return);
            } else {
                erro->Fechar1->trigger();
            }
        });
        // click() runs the handler synchronously; the modal loop, and with it the callback, runs
        // inside this call, so every seen value is set when it returns.
        button.click();

        QCOMPARE(seenClass, QStringLiteral("nuvra::frame::TF_Erro"));
        QVERIFY(seenVisible);
        // Each error replaces the previous one's text in the same window.
        QCOMPARE(seenMemo, wording);
        QCOMPARE(seenTechnical, raw);
        QCOMPARE(m_erro->shown, QStringList{QStringLiteral("nuvra::frame::TF_Erro")});
        // All three ways of closing yield Accepted.
        QCOMPARE(m_erro->results, QList<int>{QDialog::Accepted});
        QVERIFY(!m_erro->isVisible());
    }

    // A failed export reads in Portuguese; the system's text is in the copy.
    void exportFailureKeepsTheSystemsText()
    {
        // The folder "sumiu" does not exist inside the temporary directory, so saving the
        // spreadsheet fails.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sumiu/pedidos.xlsx"));
        DataGrid grid;
        grid.setColumns({{"PEDIDO", "Pedido", true, {}, -1}});
        RowSet rows({"PEDIDO"});
        rows.appendRow({1.0});
        grid.setRows(rows);
        // Queues the path as the answer the export receives when it asks for a file name.
        test::ScriptedMessages messages;
        messages.fileAnswers << file;
        onNextModal([](QWidget *modal) {
            if (auto *erro = qobject_cast<TF_Erro *>(modal))
                erro->Copiarinformaestcnicas1->trigger();
            modal->close();
        });
        runGuarded(nullptr, [&] { ExportaGridExcel(grid, messages); });
        QCOMPARE(m_erro->shown, QStringList{QStringLiteral("nuvra::frame::TF_Erro")});
        const QString shown = QStringLiteral("Não foi possível gravar a planilha \"%1\": a pasta não existe.").arg(file);
        QCOMPARE(m_erro->Memo1->toPlainText(), shown);
        const QString copy = QGuiApplication::clipboard()->text();
        // Sections are separated by CRLF; only the start and fragments are checked, because the
        // system's text after ": " is not fixed.
        QVERIFY2(copy.startsWith(QStringLiteral("****** Mensagem Exibida ******\r\n") + shown + QStringLiteral("\r\n"))
                     && copy.contains(QStringLiteral("****** Mensagem Técnica ******\r\nCould not write \"%1\": ").arg(file))
                     && copy.contains(QStringLiteral("No such file or directory")),
                 qPrintable(copy));
    }

    // execute is false so that, if a window were shown anyway, the test would not block.
    void silentAbortShowsNothing()
    {
        m_erro->execute = false;
        runGuarded(nullptr, [] { throw SilentAbort(); });
        QVERIFY(m_erro->shown.isEmpty());
    }

    // Company 2 also already exists, so the insert fails; the expected clipboard text holds both
    // sections, with a blank line between them and PostgreSQL's ERROR and DETAIL lines as the
    // technical part.
    void copiesTechnicalInformation()
    {
        onNextModal([](QWidget *modal) {
            auto *erro = qobject_cast<TF_Erro *>(modal);
            if (erro)
                erro->Copiarinformaestcnicas1->trigger();
            modal->close();
        });
        runGuarded(nullptr, [&] {
            sql(QStringLiteral("insert into nuvra_fis.empresa (codigo_empresa, razao_social) values (2, 'Outra')"));
        });
        QCOMPARE(m_erro->shown.size(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("****** Mensagem Exibida ******\r\n"
                                "Registro duplicado: já existe um registro com codigo_empresa = 2.\r\n"
                                "\r\n"
                                "****** Mensagem Técnica ******\r\n"
                                "ERROR:  duplicate key value violates unique constraint \"empresa_pkey\"\r\n"
                                "DETAIL:  Key (codigo_empresa)=(2) already exists.\r\n"));
    }

    // The window grows with a long message and shows it whole, wrapped.
    void longMessageWraps()
    {
        // With execute off, Translate only fills the window; the test then shows it itself, not
        // modally, to measure it.
        m_erro->execute = false;
        m_erro->Translate(nullptr, Failure(QStringLiteral("Falha curta.")));
        m_erro->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_erro.get()));
        // Baseline height with a one-line message.
        const int shortHeight = m_erro->height();
        m_erro->close();

        const QString longText = QStringLiteral("Falha ao gravar o romaneio: ") +
                                 QStringLiteral("o pedido informado já pertence a outro romaneio aberto. ").repeated(6);
        m_erro->Translate(nullptr, Failure(longText));
        m_erro->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_erro.get()));
        // The long text must make the window more than 40 pixels taller than the baseline.
        QVERIFY2(m_erro->height() > shortHeight + 40,
                 qPrintable(QStringLiteral("%1 vs %2").arg(m_erro->height()).arg(shortHeight)));
        // Both scroll bar maxima at 0 mean the whole text fits without scrolling; the horizontal
        // one also proves that lines wrap.
        QCOMPARE(m_erro->Memo1->verticalScrollBar()->maximum(), 0);
        QCOMPARE(m_erro->Memo1->horizontalScrollBar()->maximum(), 0);
        m_erro->grab().save(shotsDir() + QStringLiteral("/f_erro_longo.png"));
        m_erro->close();
    }

    // The marker is matched anywhere in the text but only in upper case; lower and mixed case fall
    // back to the ordinary error window.
    void accountingMarker_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("window");
        QTest::newRow("at the start") << "CTB_ONLINE: conta contábil não informada"
                                      << "nuvra::frame::TF_ProcessarContabilizacaoInconsistencia";
        QTest::newRow("in the middle") << "ORA-20001: Falha CTB_ONLINE na contabilização do documento 123"
                                       << "nuvra::frame::TF_ProcessarContabilizacaoInconsistencia";
        QTest::newRow("lower case") << "Falha ctb_online na contabilização" << "nuvra::frame::TF_Erro";
        QTest::newRow("mixed case") << "Falha Ctb_Online na contabilização" << "nuvra::frame::TF_Erro";
    }
    void accountingMarker()
    {
        QFETCH(QString, text);
        QFETCH(QString, window);
        // One open problem for company 1, so the list has something to show.
        pendencias({QStringLiteral("(1, 1, date '2026-12-01', 'K1', 'NFE', '100', 'Conta não informada', 0)")});
        m_erro->execute = false;
        // Cleared so the list case can show that Translate leaves it empty.
        m_erro->sMensagemTecnica.clear();
        m_erro->Translate(nullptr, Failure(text));
        QCOMPARE(m_erro->shown, QStringList{window});
        if (window == u"nuvra::frame::TF_Erro") {
            QCOMPARE(m_erro->sMensagemTecnica, text);
            QCOMPARE(m_erro->Memo1->toPlainText(), text);
        } else {
            // The error's own text is not shown.
            QVERIFY(m_erro->sMensagemTecnica.isEmpty());
        }
        // The work table ends up empty in both cases.
        QCOMPARE(count(QStringLiteral("select count(*) from nuvra_fis.inconsistencia_contabilizacao")), 0);
    }

    // One problem is already resolved and the other belongs to company 2, so company 1 has nothing
    // open and the marker error must show no window at all.
    void noInconsistencyShowsNothingAndClears()
    {
        pendencias({QStringLiteral("(1, 1, date '2026-12-01', 'K1', 'NFE', '100', 'Já resolvida', 1)"),
                    QStringLiteral("(2, 2, date '2026-12-01', 'K2', 'NFE', '200', 'De outra empresa', 0)")});
        // Statement-level log of the session table: the clearing shows as
        // deletes after the package's fill.
        m_db->exec(QStringLiteral(
            "create table public.log_inconsistencia (n serial, op text);"
            "create function public.loga_inconsistencia() returns trigger language plpgsql as "
            "$$ begin insert into public.log_inconsistencia (op) values (tg_op); return null; end $$;"
            "create trigger loga after insert or delete on nuvra_fis.sessao_inconsistencia_contabil "
            "for each statement execute function public.loga_inconsistencia()"));
        // Records and closes any modal every 10 ms, so a window that wrongly opens cannot block
        // the test.
        QStringList modals;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                modals << QString::fromLatin1(m->metaObject()->className());
                m->close();
            }
        });
        watch.start(10);
        runGuarded(nullptr, [] { throw Failure(QStringLiteral("Lançamento recusado (CTB_ONLINE).")); });
        // Gives the timer several more runs in case a window opens late.
        QTest::qWait(50);
        watch.stop();
        QVERIFY(m_erro->shown.isEmpty());
        QVERIFY2(modals.isEmpty(), qPrintable(modals.join(u',')));
        const QString ops = db::Query::scalar(*m_conn, QStringLiteral("select string_agg(op, ',' order by n) "
                                                                      "from public.log_inconsistencia"))
                                .toString();
        // The log must end with INSERT followed by one or more DELETEs: "INSERT,DELETE" matches,
        // "INSERT" alone does not. Only the end is anchored, so earlier operations are allowed.
        QVERIFY2(QRegularExpression(QStringLiteral("INSERT(,DELETE)+$")).match(ops).hasMatch(), qPrintable(ops));
        // The trigger is dropped so fills in later tests are not logged.
        m_db->exec(QStringLiteral("drop trigger loga on nuvra_fis.sessao_inconsistencia_contabil"));
    }

    // Of the four rows one is resolved, so three are listed; the long description is 45 characters
    // × 8 = 360 characters, more than the list keeps.
    void inconsistencyWindowShowsTheList()
    {
        const QString longText = QStringLiteral("Histórico padrão sem conta de contrapartida. ").repeated(8);
        pendencias({QStringLiteral("(1, 1, date '2026-12-02', 'NF-2', 'NFE', 'DOC-C', 'Sem centro de custo', 0)"),
                    QStringLiteral("(2, 1, date '2026-12-01', 'NF-1', 'NFS', 'DOC-B', '%1', 0)").arg(longText),
                    QStringLiteral("(3, 1, date '2026-12-01', 'CT-1', 'CTE', 'DOC-A', 'Conta inativa', 0)"),
                    QStringLiteral("(4, 1, date '2026-12-01', 'XX-9', 'NFE', 'DOC-X', 'Já resolvida', 1)")});
        QStringList captions, documents;
        QString footer, title, imprime, imprimeHint, empresa, periodo, descricao;
        int rows = -1;
        // QPointer turns null when the form is deleted, which is how the check below sees the
        // window released.
        QPointer<QWidget> shownWindow;
        onNextModal([&](QWidget *modal) {
            auto *form = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(modal);
            if (!form) {
                modal->close();
                return;
            }
            shownWindow = form;
            title = form->windowTitle();
            imprime = form->B_Imprime->text();
            imprimeHint = form->B_Imprime->toolTip();
            empresa = form->sEmpresaContabil;
            periodo = form->sPeriodoContabil;
            DataGrid *grid = form->cxGridInconsistencia;
            for (const GridColumn &c : grid->columns())
                captions << c.caption;
            rows = grid->rows().rowCount();
            for (int r = 0; r < rows; ++r)
                documents << grid->rows().value(r, QStringLiteral("DOCUMENTO")).toString();
            // Row 1 after sorting is DOC-B, the one with the long description.
            descricao = grid->rows().value(1, QStringLiteral("DESCRICAO")).toString();
            footer = grid->footerText();
            form->grab().save(shotsDir() + QStringLiteral("/f_inconsistencias.png"));
            form->B_Sair->click();
        });
        // execute is on (init reset it), so the list really shows and the callback closes it.
        m_erro->Translate(nullptr, Failure(QStringLiteral("Erro CTB_ONLINE")));

        QCOMPARE(m_erro->shown, QStringList{QStringLiteral("nuvra::frame::TF_ProcessarContabilizacaoInconsistencia")});
        QCOMPARE(title, QStringLiteral("Inconsistências Contábeis"));
        QCOMPARE(imprime, QStringLiteral("&Imprime"));
        QCOMPARE(imprimeHint, QStringLiteral("Imprimir o relatório"));
        QCOMPARE(captions, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        QCOMPARE(rows, 3);
        // By date, then kind.
        QCOMPARE(documents, (QStringList{"DOC-A", "DOC-B", "DOC-C"}));
        QCOMPARE(descricao, longText.left(250));
        QCOMPARE(footer, QStringLiteral("Total: 3"));
        QCOMPARE(empresa, QStringLiteral("NUVRA ALIMENTOS DISTRIBUIçãO LTDA"));
        // The period runs from the server's date to the server's date, not over the problems'
        // dates.
        const QString hoje = DataServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(periodo, hoje + QStringLiteral(" a ") + hoje);
        QVERIFY(!shownWindow); // released
        QCOMPARE(count(QStringLiteral("select count(*) from nuvra_fis.inconsistencia_contabilizacao")), 0);
    }

    // Translate passes on the exception thrown while the list was showing, yet the work table is
    // still cleared and no list window is left among the top-level widgets.
    void clearsWhenShowingFails()
    {
        pendencias({QStringLiteral("(1, 1, date '2026-12-01', 'K1', 'NFE', '100', 'Conta não informada', 0)")});
        m_erro->failShowingList = true;
        QVERIFY_THROWS_EXCEPTION(Failure, m_erro->Translate(nullptr, Failure(QStringLiteral("CTB_ONLINE"))));
        QCOMPARE(m_erro->shown, QStringList{QStringLiteral("nuvra::frame::TF_ProcessarContabilizacaoInconsistencia")});
        QCOMPARE(count(QStringLiteral("select count(*) from nuvra_fis.inconsistencia_contabilizacao")), 0);
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            QVERIFY(!qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(w));
    }

    // Without the host's wording the raw text still shows, in this window
    // and no box of another kind; why the wording failed goes with the
    // technical text. A failure of the accounting path shows here too.
    void wordingFailureShowsTheRawText_data()
    {
        // dropWording removes the database function that words errors; each entry of technical
        // must appear within the technical text.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("dropWording");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QStringList>("technical");
        // The technical text must name both the raw error and the routine that was missing.
        QTest::newRow("wording routine missing")
            << "Falha qualquer" << true << "Falha qualquer" << QStringList{"Falha qualquer", "mensagem_erro"};
        // Showing the list throws "Impressora indisponível", which then shows in TF_Erro; the
        // original error still goes into the technical text.
        QTest::newRow("accounting list fails")
            << "Lançamento recusado (CTB_ONLINE)" << false << "Impressora indisponível"
            << QStringList{"Impressora indisponível", "Lançamento recusado (CTB_ONLINE)"};
    }
    void wordingFailureShowsTheRawText()
    {
        QFETCH(QString, failure);
        QFETCH(bool, dropWording);
        QFETCH(QString, shownText);
        QFETCH(QStringList, technical);
        pendencias({QStringLiteral("(1, 1, date '2026-12-01', 'K1', 'NFE', '100', 'Conta não informada', 0)")});
        // Set on both rows, but it matters only to the row whose error carries the marker.
        m_erro->failShowingList = true;
        // The drop happens inside this transaction, so the rollback below restores the wording
        // function for later tests.
        m_conn->startTransaction();
        if (dropWording)
            sql(QStringLiteral("drop function pkg_erro.mensagem_erro(text)"));
        QStringList modals;
        QString memo, tecnica;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || !m->isVisible())
                return;
            modals << QString::fromLatin1(m->metaObject()->className());
            if (auto *erro = qobject_cast<TF_Erro *>(m)) {
                memo = erro->Memo1->toPlainText();
                tecnica = erro->sMensagemTecnica;
            }
            m->close();
        });
        watch.start(10);
        runGuarded(nullptr, [&] {
            if (dropWording) // an error of no kind the library knows: the host words it
                throw std::runtime_error(failure.toStdString());
            throw Failure(failure);
        });
        watch.stop();
        m_conn->rollback();
        // Exactly one window opens, and it is TF_Erro.
        QCOMPARE(modals, QStringList{QStringLiteral("nuvra::frame::TF_Erro")});
        QCOMPARE(memo, shownText);
        for (const QString &text : technical)
            QVERIFY2(tecnica.contains(text), qPrintable(tecnica));
    }

    // The server ends the library's session; the next statements say so in
    // Portuguese, once, without asking the server that is gone for words.
    void lostConnectionSaysSo()
    {
        // A second session is attached under the same alias, so alias-based queries use it, while
        // m_db ends it from another session; the 5000 is how long pg_terminate_backend waits for
        // the backend to finish.
        PGconn *session = m_db->openSession();
        db::Connection library(QStringLiteral("Data_Base")); // the newest of the alias answers
        library.attach(session);
        m_db->exec(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(PQbackendPID(session)));

        // The query names only the alias, so it runs on the terminated session.
        const auto statement = [] {
            db::Query q(QStringLiteral("Data_Base"));
            q.setSql(QStringLiteral("select count(*) from nuvra_fis.empresa"));
            q.exec();
        };
        // The first statement meets the closed socket, the next one a
        // connection already known to be gone.
        for (int attempt = 0; attempt < 2; ++attempt) {
            m_erro->shown.clear();
            QString memo, tecnica, memoAfterRepeat;
            // The repeated statement must neither change the text nor open a second window:
            // memoAfterRepeat must equal memo, and shown must hold one entry.
            onNextModal([&](QWidget *modal) {
                auto *erro = qobject_cast<TF_Erro *>(modal);
                if (erro) {
                    memo = erro->Memo1->toPlainText();
                    tecnica = erro->sMensagemTecnica;
                    // A timer's statement fails too while the message is up.
                    runGuarded(nullptr, statement);
                    memoAfterRepeat = erro->Memo1->toPlainText();
                    erro->grab().save(shotsDir() + QStringLiteral("/f_erro_conexao.png"));
                }
                modal->close();
            });
            runGuarded(nullptr, statement);
            QCOMPARE(m_erro->shown, QStringList{QStringLiteral("nuvra::frame::TF_Erro")});
            QCOMPARE(memo, QStringLiteral("A conexão com o servidor de banco de dados foi perdida. Feche o sistema e "
                                          "entre novamente; se o problema continuar, procure o suporte."));
            QCOMPARE(memoAfterRepeat, memo);
            // libpq's own text, for support.
            QVERIFY2(tecnica.contains(QStringLiteral("connection"), Qt::CaseInsensitive) && !tecnica.contains(memo),
                     qPrintable(tecnica));
        }
    }

    void reportPrintsEveryBand()
    {
        // %1 appears twice in the template, so the first arg fills both. For i = 7 this gives
        // 'CH-7', date 2026-12-01 + 7 and 'Problema 0007 palavra … FIMDOSETE'; only row 7 gets a
        // description longer than 250 characters.
        QStringList values;
        for (int i = 1; i <= 90; ++i)
            values << QStringLiteral("(%1, 1, date '2026-12-01' + %1, 'CH-%1', 'NFE', 'DOC-%2', 'Problema %2 %3', 0)")
                          .arg(i)
                          .arg(i, 4, 10, QLatin1Char('0'))
                          .arg(i == 7 ? QStringLiteral("palavra ").repeated(60) + QStringLiteral("FIMDOSETE")
                                      : QString());
        pendencias(values);
        // The work table is filled before abreInconsistencias loads the grid and cleared
        // afterwards; the grid still holds all 90 rows after the clearing.
        sql(QStringLiteral("select pkg_inconsistencia_contabil.grava_inconsistencia()"));
        TF_ProcessarContabilizacaoInconsistencia form;
        form.abreInconsistencias();
        sql(QStringLiteral("select pkg_inconsistencia_contabil.zera_inconsistencia()"));
        QCOMPARE(form.cxGridInconsistencia->rows().rowCount(), 90);

        const QString pdf = shotsDir() + QStringLiteral("/relatorio.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // imprimeRelatorio returns the number of pages it printed, which must match what pdfinfo
        // reads from the file.
        const int pages = form.imprimeRelatorio(&printer);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QCOMPARE(pdfPages(pdf), pages);

        // The emission date is checked against the local current date.
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // Every page must repeat the title, company, period, column headings and footer, with its
        // own page number.
        for (int page = 1; page <= pages; ++page) {
            const QString text = flattened(pdfText(pdf, page));
            const QStringList bands{QStringLiteral("Relação Inconsistências Contabilização"),
                  QStringLiteral("Empresa: ") + form.sEmpresaContabil, QStringLiteral("Período: ") + form.sPeriodoContabil,
                  QStringLiteral("Empresa Espécie Documento Descrição Data Chave"),
                  QStringLiteral("Nuvra - Sistemas Corporativos - RB"), QStringLiteral("Emissão: ") + hoje,
                  QStringLiteral("Pag.: ") + QString::number(page)};
            for (const QString &expected : bands)
                QVERIFY2(text.contains(expected), qPrintable(QStringLiteral("page %1 lacks '%2':\n%3")
                                                                 .arg(page)
                                                                 .arg(expected, text)));
        }
        const QString all = flattened(pdfText(pdf));
        qsizetype last = -1;
        // Each document number must appear after the previous one; a missing one gives -1, which
        // is never greater than last, so it fails too.
        for (int i = 1; i <= 90; ++i) {
            const qsizetype at = all.indexOf(QStringLiteral("DOC-%1").arg(i, 4, 10, QLatin1Char('0')));
            QVERIFY2(at > last, qPrintable(QStringLiteral("DOC-%1 missing or out of order").arg(i)));
            last = at;
        }
        // The whole description, not the list's 250 characters.
        QVERIFY(all.contains(QStringLiteral("palavra palavra FIMDOSETE")));
        // The date of row 1 (2026-12-01 + 1); row 90's key must also be present.
        QVERIFY(all.contains(QStringLiteral("02/12/2026")));
        QVERIFY(all.contains(QStringLiteral("CH-90")));
    }

    // A description longer than a page goes on over the next ones.
    void reportSplitsAnOverlongRow()
    {
        // Builds the rows directly, with no database, to print a single row of 1200 lines.
        RowSet rows({"CODIGO_EMPRESA", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO", "DATA", "CHAVE"});
        QStringList words;
        // Zero-padding gives every word the same length, so no word is a prefix of another;
        // unpadded, "w1" would match inside "w12".
        for (int i = 1; i <= 1200; ++i)
            words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
        rows.appendRow({1.0, "NFE", "DOC-LONGO", words.join(u'\n'), QDate(2026, 12, 1), "CH-1"});
        rows.appendRow({1.0, "NFE", "DOC-DEPOIS", "curta", QDate(2026, 12, 2), "CH-2"});
        TRelatorioInconsistencia report;
        report.empresa = QStringLiteral("EMPRESA TESTE");
        report.periodo = QStringLiteral("01/12/2026 a 01/12/2026");
        report.emissao = QDate(2026, 12, 13);
        const QString pdf = shotsDir() + QStringLiteral("/relatorio_longo.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        const int pages = report.print(&printer, rows);
        QVERIFY2(pages >= 15, qPrintable(QString::number(pages)));
        const QString all = flattened(pdfText(pdf));
        qsizetype last = -1;
        for (const QString &w : words) {
            // Searching from last + 1 requires each word to come after the previous one across the
            // page breaks.
            const qsizetype at = all.indexOf(w, last + 1);
            QVERIFY2(at > last, qPrintable(w));
            last = at;
        }
        // The row that follows prints only after the whole long description.
        QVERIFY(all.indexOf(QStringLiteral("DOC-DEPOIS")) > last);
        // The last page still carries the bands built from the report's fields.
        const QString lastPage = flattened(pdfText(pdf, pages));
        QVERIFY(lastPage.contains(QStringLiteral("Pag.: %1").arg(pages)));
        QVERIFY(lastPage.contains(QStringLiteral("Emissão: 13/12/2026")));
        QVERIFY(lastPage.contains(QStringLiteral("Empresa: EMPRESA TESTE")));
    }
};

// QTEST_MAIN creates a QApplication, which the windows, clipboard and screenshots need.
QTEST_MAIN(TestErro)
#include "tst_erro.moc"
