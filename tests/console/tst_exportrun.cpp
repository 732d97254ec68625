// The export run on the demo data, per layout, and the command line on top
// of it: files written, integration rows recorded, nothing half done.
#include "console/core/exportrun.h"
#include "console/core/orderlists.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "formats/text/filenames.h"
#include "frame/core/rowset.h"
#include "planners/visilog/planilhasvisilog.h"
#include "scripted.h"
#include "testdb.h"

#include <QDir>
#include <QScopeGuard>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <libpq-fe.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace nuvra;

namespace {

// Gives every list read a range from 2000 to 2100, so the date filter is not what decides which
// orders a test sees.
const QDate wide0(2000, 1, 1), wide1(2100, 1, 1);

// The question a first send asks; the tests put "confirm: " in front, as ScriptedMessages records
// it. A re-send asks a differently worded question.
const char *const confirmPending =
    "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?";

// A progress that can act while the run waits for the company's lock, or
// when a writer names the file it starts.
class HookProgress : public test::RecordingProgress {
public:
    // Fires on one paint only; secondRunWaitsAndLeavesOutWhatWasSent uses it to act while the run
    // waits.
    std::function<void()> onPaint;
    // Called on every label, not once; failuresRecordNothing uses it to lower and then restore the
    // file-size limit as each writer names its file.
    std::function<void(const QString &label)> onLabel;
    void paint() override
    {
        test::RecordingProgress::paint();
        if (onPaint) {
            // Moved out and cleared before the call, so a paint made from inside the hook does not
            // run it again.
            auto hook = std::move(onPaint);
            onPaint = nullptr;
            hook();
        }
    }
    void setLabel(const QString &text) override
    {
        // Stored before the hook runs, so progress.label is current when the hook reads it.
        test::RecordingProgress::setLabel(text);
        if (onLabel)
            onLabel(text);
    }
};

// Messages that look, from another session, at whether the company's run
// lock is held while each one waits for the user.
class LockProbe : public test::ScriptedMessages {
public:
    // other is a second libpq session, apart from the run's, so a lock the run holds shows there
    // as taken. It is not owned here, and the caller keeps it open.
    LockProbe(PGconn *other, int company) : m_other(other), m_company(company) {}
    // Each message text shown while the lock was held; noDialogWhileTheLockIsHeld expects it
    // empty.
    QStringList heldAt;
    // Probes first and then records, so the check sees the lock as it is at the moment the message
    // would wait.
    void information(const QString &text) override { probe(text), test::ScriptedMessages::information(text); }
    void warning(const QString &text) override { probe(text), test::ScriptedMessages::warning(text); }
    void error(const QString &text) override { probe(text), test::ScriptedMessages::error(text); }
    bool confirm(const QString &text, const QString &title = {}) override
    {
        probe(text);
        return test::ScriptedMessages::confirm(text, title);
    }

private:
    void probe(const QString &text)
    {
        // A try-lock from the other session: success means no one holds it.
        const QByteArray sql = "select pg_try_advisory_lock(710022, " + QByteArray::number(m_company) + ")";
        PGresult *r = PQexec(m_other, sql.constData());
        // Counts as free only when there is one row whose value starts with 't'. A failed query
        // returns no rows and counts as held.
        const bool free = PQntuples(r) == 1 && PQgetvalue(r, 0, 0)[0] == 't';
        PQclear(r);
        // A lock taken only to test it is released at once, so the probe's own hold never makes
        // the run wait.
        if (free)
            PQclear(PQexec(m_other, QByteArray("select pg_advisory_unlock(710022, " + QByteArray::number(m_company) + ")")
                                        .constData()));
        else
            heldAt << text;
    }
    PGconn *m_other;
    int m_company;
};

} // namespace

// Calls console::gerarRemessa directly on a test database of its own, with each company's export
// folder under a temporary directory. It runs the built nuvra-roteirizacao through QProcess for
// the command-line cases.
class TestExportRun : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<db::Connection> m_conn;
    // Holds one folder per company, empresaN, named by folderOf; a folder exists only where a test
    // calls mkpath.
    QTemporaryDir m_dir;
    // Seeded from the server clock once; run() adds a second before each call.
    QDateTime m_serverTime;

    QVariant scalar(const QString &sql) { return db::Query::scalar(*m_conn, sql); }
    void sql(const QString &text) { db::Query(*m_conn, text).exec(); }

    // Reads one of the console's order lists for a company over the wide date range, using
    // Pendentes unless told otherwise.
    frame::RowSet list(int company, console::OrderList which = console::OrderList::Pendentes)
    {
        return console::readOrderList(which, company, wide0, wide1);
    }

    QString folderOf(int company) { return QDir(m_dir.path()).filePath(QStringLiteral("empresa%1").arg(company)); }

    console::ExportResult run(int company, const frame::RowSet &rows, const QList<int> &ticked,
                              test::ScriptedMessages &messages, frame::Progress &progress, bool reenvio = false,
                              bool *written = nullptr)
    {
        // A test that scripts no answer gets one Yes for the first confirm.
        if (messages.confirmAnswers.isEmpty())
            messages.confirmAnswers = {true};
        // The parameters are read again on every run, so a folder change a test makes beforehand
        // takes effect.
        const frame::RowSet parametros = console::readParameters(company);
        // Each run its own second, so that no run meets another's workbook names.
        m_serverTime = m_serverTime.addSecs(1);
        // written, when given, reports whether files were written; the tests read it only after a
        // run that throws.
        return console::gerarRemessa({parametros, company, rows, ticked, reenvio, m_serverTime}, messages, progress,
                                     written);
    }

    // Counts the rows of a table for the given orders. Each double key is cast to qint64, so
    // 12345.0 goes into the IN list as 12345.
    int rowsOf(const QString &table, const QList<double> &orders)
    {
        QStringList keys;
        for (double o : orders)
            keys << QString::number(qint64(o));
        return scalar(QStringLiteral("select count(*) from %1 where sequencial_pedido in (%2)")
                          .arg(table, keys.join(u',')))
            .toInt();
    }

    // Turns ticked row indexes into order keys, in ticked order; they are read before a run
    // changes the list.
    static QList<double> ordersOf(const frame::RowSet &rows, const QList<int> &ticked)
    {
        QList<double> out;
        for (int r : ticked)
            out << rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("exportrun"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        // The start time for run(), which adds one second per run.
        m_serverTime = frame::DataServidor();
        // Return 990001 of company 5, in situation 'F', read by the returns, output and undo
        // command-line cases.
        sql(QStringLiteral("insert into nuvra_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa,"
                           " data_importacao, nome_arquivo, situacao) values (990001, 5, localtimestamp(0), 'r.txt', 'F')"));
        // The small companies get enough pending orders for a run.
        sql(QStringLiteral("update nuvra_ven.pedido p set situacao = par.roteirizar_pedidos, fechado = 1,"
                           " situacao_sintegra = 'N' from nuvra_ven.parametros par"
                           " where par.codigo_empresa = p.codigo_empresa and p.codigo_empresa in (2, 3, 5)"));
        // Gives companies 1 to 8 each their own export folder under the temporary directory.
        for (int company = 1; company <= 8; ++company)
            sql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = '%1'"
                               " where codigo_empresa = %2")
                    .arg(folderOf(company))
                    .arg(company));
    }
    void cleanupTestCase()
    {
        m_conn.reset();
        m_db.reset();
    }

    void perLayout_data()
    {
        // Each row pairs a company with the start of its recorded order file name: with a leading
        // '/' it is a full path under the company folder, otherwise a bare prefix. Company 5
        // announces two successes.
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("orderFile"); // how the recorded name starts
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("generic planner (1)") << 2 << "PED" << QStringList{u"information: Arquivo gerado com sucesso!"_qs};
        QTest::newRow("Visilog (2)") << 3 << "PED" << QStringList{u"information: Arquivo gerado com sucesso!"_qs};
        QTest::newRow("PathFind (3)") << 1 << "/REMESSA_PEDIDO-"
                                      << QStringList{u"information: Arquivos gerados com sucesso!"_qs};
        QTest::newRow("Roadnet (5)") << 5 << "/Pedido-"
                                     << QStringList{u"information: Arquivo gerado com sucesso!"_qs,
                                                    u"information: Arquivos gerados com sucesso!"_qs};
    }
    void perLayout()
    {
        QFETCH(int, company);
        QFETCH(QString, orderFile);
        QFETCH(QStringList, shown);
        const frame::RowSet rows = list(company);
        QVERIFY(rows.rowCount() >= 3);
        QVERIFY(QDir().mkpath(folderOf(company)));
        // Rows 0 and 2 are not next to each other, so a run that took a range would also send row
        // 1.
        const QList<int> ticked = {0, 2};
        const QList<double> orders = ordersOf(rows, ticked);
        test::ScriptedMessages messages;
        test::RecordingProgress progress;
        console::ExportResult result;
        // An exception becomes a failure that shows the error text and every message seen so far.
        try {
            result = run(company, rows, ticked, messages, progress);
        } catch (const std::exception &e) {
            QFAIL(qPrintable(frame::errorText(e) + u'\n' + messages.shown.join(u'\n')));
        }

        // The confirm comes first, then exactly the layout's success messages and nothing else.
        QCOMPARE(messages.shown, QStringList{u"confirm: "_qs + QString::fromUtf8(confirmPending)} + shown);
        QVERIFY(result.ran);
        QCOMPARE(result.pedidosGravados, 2);
        const QString recorded = result.output.pedidos;
        // For example, company 1 must record a name starting with its folder plus
        // "/REMESSA_PEDIDO-", and company 2 a name starting with "PED".
        QVERIFY2(orderFile.startsWith(u'/') ? recorded.startsWith(folderOf(company) + orderFile)
                                            : recorded.startsWith(orderFile),
                 qPrintable(recorded));
        // Both orders recorded as sent in that output, and no longer pending.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_ven.pedido_integracao where nome_arquivo = '%1'"
                                       " and situacao_integracao = 'E'")
                            .arg(recorded))
                     .toInt(),
                 2);
        // The list read again holds neither sent order.
        const frame::RowSet after = list(company);
        for (double order : orders)
            for (int r = 0; r < after.rowCount(); ++r)
                QVERIFY(after.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble() != order);
        // Visilog also records the clients it sent, as new to it.
        if (company == 3)
            QVERIFY(scalar(QStringLiteral("select count(*) from nuvra_ven.cliente_integracao where nome_arquivo = '%1'"
                                          " and situacao_integracao = 'E'")
                               .arg(result.output.clientes))
                        .toInt() >= 1);
        // Company 3 writes a workbook, so its bytes are not checked as lines.
        if (company == 3)
            return; // a workbook, not lines
        // The file carries exactly the ticked orders.
        QFile file(recorded.startsWith(u'/') ? recorded : QDir(folderOf(company)).filePath(recorded));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (double order : orders)
            QVERIFY(bytes.contains(QByteArray::number(qint64(order))));
        // Exactly two CRLF pairs also means there is no header or trailer line ending the same
        // way.
        QCOMPARE(bytes.count("\r\n"), 2); // one line per order
    }

    void nothingTickedOrDeclined_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        const QString question = u"confirm: "_qs + QString::fromUtf8(confirmPending);
        // Companies 1 and 5 answer Yes with nothing ticked and see the question and then this
        // refusal; company 2 sees only the question. The last row answers No with a row ticked.
        const QString none = u"error: OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique."_qs;
        QTest::newRow("PathFind, nothing ticked") << 1 << true << QStringList{question, none};
        QTest::newRow("Roadnet, nothing ticked") << 5 << true << QStringList{question, none};
        QTest::newRow("generic, nothing ticked") << 2 << true << QStringList{question};
        QTest::newRow("PathFind, No") << 1 << false << QStringList{question};
    }
    void nothingTickedOrDeclined()
    {
        QFETCH(int, company);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        const frame::RowSet rows = list(company);
        // A row staged under key 1, to see whether the run clears it.
        sql(QStringLiteral("insert into nuvra.clausula_in (chave, numero) values (1, 42)"));
        const int before = scalar(QStringLiteral("select count(*) from nuvra_ven.pedido_integracao")).toInt();
        const QStringList files = QDir(folderOf(company)).entryList(QDir::Files);
        test::ScriptedMessages messages;
        messages.confirmAnswers = {answer};
        test::RecordingProgress progress;
        // Yes goes with no ticks, and No with row 0 ticked, so the decline is tested apart from an
        // empty selection.
        const QList<int> ticked = answer ? QList<int>() : QList<int>{0};
        // Both a SilentAbort and a result with ran false are accepted.
        try {
            QVERIFY(!run(company, rows, ticked, messages, progress).ran);
        } catch (const frame::SilentAbort &) {
        }
        // Nothing is recorded and no file appears in the folder in any case.
        QCOMPARE(messages.shown, shown);
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_ven.pedido_integracao")).toInt(), before);
        QCOMPARE(QDir(folderOf(company)).entryList(QDir::Files), files);
        // Declining leaves the staging as it was; an empty run clears it.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra.clausula_in where chave = 1")).toInt(),
                 answer && shown.size() == 2 ? 0 : 1);
        // Removed so that the next data row starts without it.
        sql(QStringLiteral("delete from nuvra.clausula_in where chave = 1"));
    }

    // A re-send keeps the row's key and takes the new output's name; a
    // sequence value is drawn all the same.
    void resendKeepsTheKey()
    {
        const frame::RowSet pending = list(1);
        test::ScriptedMessages messages;
        test::RecordingProgress progress;
        // The first send takes row 1 alone.
        const console::ExportResult first = run(1, pending, {1}, messages, progress);
        const double order = pending.value(1, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
        const QString key = QStringLiteral("select id_pedido_integracao from nuvra_ven.pedido_integracao"
                                           " where sequencial_pedido = %1")
                                .arg(qint64(order));
        // The row's key and the sequence value are noted after the first send.
        const double id = scalar(key).toDouble();
        const double sequence = scalar(QStringLiteral("select last_value from nuvra_ven.sq_pedido_integracao")).toDouble();

        // The re-send works from the Enviados list, where the order now appears.
        const frame::RowSet sent = list(1, console::OrderList::Enviados);
        int row = -1;
        for (int r = 0; r < sent.rowCount(); ++r)
            if (sent.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble() == order)
                row = r;
        QVERIFY(row >= 0);
        test::ScriptedMessages again;
        // reenvio is true: this is a re-send of an order already sent.
        const console::ExportResult second = run(1, sent, {row}, again, progress, true);
        QCOMPARE(again.shown.value(0),
                 QStringLiteral("confirm: Confima a geração dos Arquivos de Remessa para os pedidos selecionados?"));
        // The runs are a second apart in m_serverTime, and the new output gets its own name.
        QVERIFY(second.output.pedidos != first.output.pedidos);
        QCOMPARE(scalar(key).toDouble(), id);
        QCOMPARE(scalar(QString(key).replace(u"id_pedido_integracao"_qs, u"nome_arquivo"_qs)).toString(), second.output.pedidos);
        // The re-send draws exactly one value even though the key stays, for example last_value 40
        // before and 41 after.
        QCOMPARE(scalar(QStringLiteral("select last_value from nuvra_ven.sq_pedido_integracao")).toDouble(), sequence + 1);
    }

    // A run records its orders only when every file of it was written whole:
    // each file of each planner is made to fail in turn (the disk full from
    // the moment its writer names it), and a recording that fails half way
    // records nothing either. Each says which and that nothing was marked.
    void failuresRecordNothing_data()
    {
        QTest::addColumn<int>("company");
        // Empty means the trigger path instead of a full disk.
        QTest::addColumn<QString>("breakAt"); // the writer's label from which the disk is full
        QTest::addColumn<QString>("said");
        QTest::newRow("PathFind client file") << 1 << "/REMESSA_CLIENTE-" << "O arquivo REMESSA_CLIENTE não foi gerado";
        QTest::newRow("PathFind product file") << 1 << "/REMESSA_PRODUTO-" << "O arquivo REMESSA_PRODUTO não foi gerado";
        QTest::newRow("PathFind order file") << 1 << "/REMESSA_PEDIDO-" << "O arquivo REMESSA_PEDIDO não foi gerado";
        QTest::newRow("Roadnet client file") << 5 << "/REMESSA_CLIENTE-" << "O arquivo REMESSA_CLIENTE não foi gerado";
        QTest::newRow("Roadnet order files") << 5 << "/Pedido-" << "O arquivo Pedido e Produto não foi gerado";
        QTest::newRow("generic client file") << 2 << "Arquivo CLI" << "Não foi possível gerar o arquivo do roteirizador!";
        QTest::newRow("generic order file") << 2 << "Arquivo PED" << "Não foi possível gerar o arquivo do roteirizador!";
        QTest::newRow("Visilog client workbook") << 3 << "Arquivo CLI" << "Erro ao Salvar o arquivo no caminho";
        QTest::newRow("Visilog order workbook") << 3 << "Arquivo PED" << "Erro ao Salvar o arquivo no caminho";
        // Here the disk stays writable and a trigger refuses the third order's insert into
        // pedido_integracao.
        QTest::newRow("recording fails half way") << 1 << "" << "não foi possível registrar o envio";
    }
    void failuresRecordNothing()
    {
        QFETCH(int, company);
        QFETCH(QString, breakAt);
        QFETCH(QString, said);
        QVERIFY(QDir().mkpath(folderOf(company)));
        // Clears every client row so that the count of 0 afterwards reflects this run alone.
        sql(QStringLiteral("delete from nuvra_ven.cliente_integracao")); // Visilog sends every client anew
        // Clears this company's order rows so that all three orders are pending again.
        sql(QStringLiteral("delete from nuvra_ven.pedido_integracao where sequencial_pedido in"
                           " (select sequencial_pedido from nuvra_ven.pedido where codigo_empresa = %1)").arg(company));
        const frame::RowSet rows = list(company);
        QVERIFY(rows.rowCount() >= 3);
        const QList<int> ticked = {0, 1, 2};
        const QList<double> orders = ordersOf(rows, ticked);
        HookProgress progress;
        bool broken = false;
        // Kept outside the hook so that the guard can restore the limit if a check fails while it
        // is lowered.
        std::optional<rlimit> oldLimit;
        const auto restore = qScopeGuard([&] {
            if (oldLimit)
                setrlimit(RLIMIT_FSIZE, &*oldLimit);
            oldLimit.reset();
        });
        if (breakAt.isEmpty()) {
            // A session-only function that raises for the third ticked order alone, so the first
            // two orders can be inserted before the recording fails.
            sql(QStringLiteral("create function pg_temp.recusa() returns trigger language plpgsql as $$"
                               " begin if new.sequencial_pedido = %1 then raise exception 'recusado'; end if;"
                               " return new; end $$").arg(qint64(orders[2])));
            sql(QStringLiteral("create trigger recusa before insert on nuvra_ven.pedido_integracao"
                               " for each row execute function pg_temp.recusa()"));
        } else {
            // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending
            // the test process.
            signal(SIGXFSZ, SIG_IGN);
            progress.onLabel = [&](const QString &label) {
                // The first label containing breakAt sets the limit to one byte, and the next
                // label restores it. For example, with "/REMESSA_PRODUTO-" the client file is
                // written whole, the product file is cut, and the order file is written again with
                // the old limit.
                if (!broken && label.contains(breakAt)) {
                    broken = true;
                    rlimit limit;
                    getrlimit(RLIMIT_FSIZE, &limit);
                    oldLimit = limit;
                    // Only the soft limit changes, and getrlimit kept the old values to put back.
                    limit.rlim_cur = 1;
                    setrlimit(RLIMIT_FSIZE, &limit);
                } else if (oldLimit) {
                    setrlimit(RLIMIT_FSIZE, &*oldLimit);
                    oldLimit.reset();
                }
            };
        }
        test::ScriptedMessages messages;
        bool written = false;
        // Every case ends in a SilentAbort, after the run's own error message.
        QVERIFY_THROWS_EXCEPTION(frame::SilentAbort, run(company, rows, ticked, messages, progress, false, &written));
        if (breakAt.isEmpty()) {
            sql(QStringLiteral("drop trigger recusa on nuvra_ven.pedido_integracao"));
        } else {
            // If breakAt never appeared, shows the last label instead.
            QVERIFY2(broken, qPrintable(progress.label));
            QVERIFY(!written);
        }
        // Neither orders nor clients are recorded, even where the trigger refused only the third
        // order.
        QCOMPARE(rowsOf(QStringLiteral("nuvra_ven.pedido_integracao"), orders), 0);
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_ven.cliente_integracao")).toInt(), 0);
        // One error, naming the file; no success announced.
        const QStringList errors = messages.shown.filter(u"error:"_qs);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(said), qPrintable(errors[0]));
        // The one error both names the failed file and says that no order was marked as sent.
        QVERIFY2(errors[0].contains(u"nenhum pedido desta geração foi marcado como enviado"_qs), qPrintable(errors[0]));
        QVERIFY2(messages.shown.filter(u"sucesso"_qs).isEmpty(), qPrintable(messages.shown.join(u'\n')));
    }

    // A generic-planner company whose folder is empty or not of this system:
    // one message, and the run ends before anything is written.
    void genericFolderRefusedOnce_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("said");
        QTest::newRow("empty") << "" << "É necessário configurar o \"Caminho Arquivo Exportação\"";
        QTest::newRow("relative") << "exportacao/hoje" << "não é uma pasta deste computador";
    }
    void genericFolderRefusedOnce()
    {
        QFETCH(QString, folder);
        QFETCH(QString, said);
        // Only company 2's folder is changed, for this case.
        sql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = '%1' where codigo_empresa = 2")
                .arg(folder));
        const frame::RowSet rows = list(2);
        test::ScriptedMessages messages;
        test::RecordingProgress progress;
        bool written = false;
        // The run ends before writing anything, as a SilentAbort.
        QVERIFY_THROWS_EXCEPTION(frame::SilentAbort, run(2, rows, {0}, messages, progress, false, &written));
        // The folder is put back before the checks, so a failed check does not leave company 2
        // pointing at it.
        sql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = '%1' where codigo_empresa = 2")
                .arg(folderOf(2)));
        QVERIFY(!written);
        // A second error about the same folder would make three messages.
        QCOMPARE(messages.shown.size(), 2); // the question, then one error
        QVERIFY2(messages.shown[1].startsWith(u"error: "_qs) && messages.shown[1].contains(said),
                 qPrintable(messages.shown.join(u'\n')));
        QCOMPARE(rowsOf(QStringLiteral("nuvra_ven.pedido_integracao"), ordersOf(rows, {0})), 0);
    }

    // No message waits for the user while the company's lock is held: the
    // overwrite question comes before it, the files' messages after it, and
    // the orders are recorded before the success is told.
    void noDialogWhileTheLockIsHeld_data()
    {
        QTest::addColumn<int>("company");
        QTest::newRow("PathFind") << 1;
        // Company 3 also covers a workbook name already in use.
        QTest::newRow("Roadnet") << 5;
        QTest::newRow("Visilog, a workbook name taken") << 3;
    }
    void noDialogWhileTheLockIsHeld()
    {
        QFETCH(int, company);
        const QString folder = folderOf(company);
        QVERIFY(QDir().mkpath(folder));
        // A file is created under the name the first workbook gets one second later, when run()
        // moves the clock, so the run has to ask whether to overwrite it.
        if (company == 3) {
            QFile taken(QDir(folder).filePath(QStringLiteral("PED") + formats::carimboArquivo(m_serverTime.addSecs(1)) +
                                              QStringLiteral(".xls")));
            QVERIFY(taken.open(QIODevice::WriteOnly));
        }
        PGconn *other = m_db->openSession();
        const frame::RowSet rows = list(company);
        const QList<double> orders = ordersOf(rows, {0});
        // Every message probes the lock from the other session before it is recorded.
        LockProbe messages(other, company);
        // Two Yes answers: one for the send question and one for company 3's overwrite question.
        messages.confirmAnswers = {true, true};
        test::RecordingProgress progress;
        const console::ExportResult result = run(company, rows, {0}, messages, progress);
        // Drops any lock still held by that session.
        PQclear(PQexec(other, "select pg_advisory_unlock_all()")); // the fixture closes it
        QCOMPARE(result.pedidosGravados, 1);
        QVERIFY2(messages.heldAt.isEmpty(), qPrintable(messages.heldAt.join(u'\n')));
        QVERIFY2(messages.shown.filter(u"sucesso"_qs).size() >= 1, qPrintable(messages.shown.join(u'\n')));
        if (company == 3)
            QVERIFY(messages.shown.contains(u"confirm: "_qs + planners::perguntaSobrescrever()));
        // The order is recorded before success is told, and only once.
        QCOMPARE(rowsOf(QStringLiteral("nuvra_ven.pedido_integracao"), orders), 1);
    }

    // A run that waits for another workstation can give up: nothing is
    // written or recorded, and the user is told why.
    void waitingCanBeGivenUp()
    {
        PGconn *other = m_db->openSession();
        // The other session holds company 1's lock, so the run has to wait.
        PQclear(PQexec(other, "select pg_advisory_lock(710022, 1)"));
        const frame::RowSet rows = list(1);
        const QStringList files = QDir(folderOf(1)).entryList(QDir::Files);
        test::ScriptedMessages messages;
        struct GivingUp : test::RecordingProgress {
            int asked = 0, over = 0;
            // Answers yes on the first two asks and no on the third: ++asked gives 1, 2, 3, and
            // the wait stops at 3.
            bool keepWaiting() override { return ++asked < 3; }
            void waitOver() override { ++over; }
        } progress;
        QVERIFY_THROWS_EXCEPTION(frame::SilentAbort, run(1, rows, {0}, messages, progress));
        const int asked = progress.asked;
        // The wait is ended exactly once.
        QCOMPARE(progress.over, 1);
        PQclear(PQexec(other, "select pg_advisory_unlock_all()")); // the fixture closes it
        QCOMPARE(asked, 3);
        // The question, then the message that the wait was stopped.
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY2(messages.shown[1].contains(u"A espera foi interrompida"_qs), qPrintable(messages.shown[1]));
        QCOMPARE(rowsOf(QStringLiteral("nuvra_ven.pedido_integracao"), ordersOf(rows, {0})), 0);
        // The folder's files are the same as before the run.
        QCOMPARE(QDir(folderOf(1)).entryList(QDir::Files), files);
    }

    // Orders sent by another workstation before this run, without any wait,
    // are left out and said to have been sent already.
    void sentBeforeWithoutWaiting()
    {
        const frame::RowSet rows = list(1);
        const QList<double> orders = ordersOf(rows, {0, 1});
        // A row for the first order as if sent by another run, written before this run starts and
        // with no lock held.
        sql(QStringLiteral("insert into nuvra_ven.pedido_integracao values (nextval('nuvra_ven.sq_pedido_integracao'),"
                           " %1, 'F', 'E', 'outro.txt')").arg(qint64(orders[0])));
        test::ScriptedMessages messages;
        test::RecordingProgress progress;
        const console::ExportResult result = run(1, rows, {0, 1}, messages, progress);
        // Nothing was waited for, so esperou is false.
        QVERIFY(!result.esperou);
        QCOMPARE(result.pedidosGravados, 1);
        const QString said = messages.shown.filter(QString::number(qint64(orders[0]))).join(u'\n');
        QVERIFY2(said.contains(u"já tinham sido enviados por outro usuário"_qs), qPrintable(said));
        // The left-out order is reported without the wording used after a wait.
        QVERIFY(!said.contains(u"aguardava"_qs));
    }

    // Two workstations at once: the second waits for the first, then leaves
    // out the orders the first one sent.
    void secondRunWaitsAndLeavesOutWhatWasSent()
    {
        const frame::RowSet rows = list(1);
        const QList<int> ticked = {0, 1};
        const QList<double> orders = ordersOf(rows, ticked);
        PGconn *other = m_db->openSession();
        // The lock is held, so the run waits and paints its progress.
        PQclear(PQexec(other, "select pg_advisory_lock(710022, 1)"));
        HookProgress progress;
        bool waited = false;
        // The first paint during the wait notes whether the waiting text shows. Then, from the
        // other session, it records the first order and releases the lock so the run goes on.
        progress.onPaint = [&] {
            waited = progress.label.contains(u"Outro usuário está gerando os pedidos desta empresa"_qs);
            // The other run records its order, then lets go.
            const QByteArray insert = "insert into nuvra_ven.pedido_integracao values (nextval('nuvra_ven.sq_pedido_integracao'), " +
                                      QByteArray::number(qint64(orders[0])) + ", 'F', 'E', 'outro.txt')";
            PQclear(PQexec(other, insert.constData()));
            PQclear(PQexec(other, "select pg_advisory_unlock(710022, 1)"));
        };
        test::ScriptedMessages messages;
        const console::ExportResult result = run(1, rows, ticked, messages, progress);
        QVERIFY(waited);
        QVERIFY(result.esperou);
        QVERIFY(messages.shown.join(u'\n').contains(u"enquanto esta geração aguardava"_qs));
        // Only the first order is left out, named by its whole number.
        QCOMPARE(result.deixadosDeFora, QStringList{QString::number(qint64(orders[0]))});
        QVERIFY(messages.shown.join(u'\n').contains(QString::number(qint64(orders[0]))));
        QCOMPARE(result.pedidosGravados, 1);
        // The row stays as the other session wrote it.
        QCOMPARE(scalar(QStringLiteral("select nome_arquivo from nuvra_ven.pedido_integracao where sequencial_pedido = %1")
                            .arg(qint64(orders[0])))
                     .toString(),
                 QStringLiteral("outro.txt"));
    }

    // The command line waits --wait seconds for another workstation's run,
    // then gives up with a clear text and exit 1.
    void commandLineWaitsThenGivesUp()
    {
        PGconn *other = m_db->openSession();
        // Company 5's lock is held for the whole of the command-line run.
        PQclear(PQexec(other, "select pg_advisory_lock(710022, 5)"));
        const int before = scalar(QStringLiteral("select count(*) from nuvra_ven.pedido_integracao")).toInt();
        QProcess cli;
        // --wait 1 gives up after one second of waiting, and --yes avoids the prompt.
        cli.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"),
                  {u"export"_qs, u"--company"_qs, u"5"_qs, u"--all"_qs, u"--yes"_qs, u"--wait"_qs, u"1"_qs, u"--from"_qs,
                   u"01/01/2000"_qs, u"--to"_qs, u"01/01/2100"_qs, u"--db"_qs, m_db->conninfo() + u" user=logistica"_qs});
        QVERIFY(cli.waitForFinished(60000));
        PQclear(PQexec(other, "select pg_advisory_unlock_all()")); // the fixture closes it
        const QString err = QString::fromLocal8Bit(cli.readAllStandardError());
        // A wait that was given up exits with 1 and records nothing.
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY2(err.contains(u"A espera foi interrompida"_qs), qPrintable(err));
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_ven.pedido_integracao")).toInt(), before);
    }

    // What the command line prints from the database or a file is text,
    // never terminal commands; a reader that closes the output early does
    // not kill a finished run, which says the output was cut.
    void commandLineOutputIsSafe()
    {
        // The stored text holds real escape bytes, written with an E-string.
        sql(QStringLiteral("update nuvra_ven.retorno_roteirizador set inconsistencias = E'placa \\x1b[2J\\x1b[31mFAKE'"
                           " where id_retorno_roteirizador = 990001"));
        const QStringList args = {u"returns"_qs, u"--company"_qs, u"5"_qs, u"--from"_qs, u"01/01/2000"_qs, u"--to"_qs,
                                  u"01/01/2100"_qs, u"--db"_qs, m_db->conninfo() + u" user=logistica"_qs};
        QProcess cli;
        cli.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"), args);
        QVERIFY(cli.waitForFinished(60000));
        const QByteArray out = cli.readAllStandardOutput();
        QCOMPARE(cli.exitCode(), 0);
        // No ESC byte reaches the output, and the same bytes appear as the literal text "\x1b".
        QVERIFY2(!out.contains('\x1b') && out.contains("placa \\x1b[2J\\x1b[31mFAKE"), out.constData());

        // The reader ends before the program writes; with pipefail the
        // pipeline's status is the program's (141 when SIGPIPE killed it).
        QProcess cut;
        // cut's own stdout is thrown away; the program's stdout goes into the pipe to true, which
        // exits without reading.
        cut.setStandardOutputFile(QProcess::nullDevice());
        cut.setProgram(QStringLiteral("/bin/bash"));
        // $0 is the program and $@ the other arguments, so the shell does not split them again. rc
        // goes to stderr, where the test reads it.
        cut.setArguments(QStringList{u"-c"_qs, u"set -o pipefail; \"$0\" \"$@\" | true; echo \"rc=$?\" >&2"_qs,
                                     QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao")} +
                         args);
        cut.start();
        QVERIFY(cut.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(cut.readAllStandardError());
        // rc=0 means the program ended on its own instead of being killed by SIGPIPE, and it said
        // that its output was cut.
        QVERIFY2(err.contains(u"rc=0"_qs) && err.contains(u"A saída foi interrompida"_qs), qPrintable(err));
        // Clears the text so that later returns output is plain.
        sql(QStringLiteral("update nuvra_ven.retorno_roteirizador set inconsistencias = null where id_retorno_roteirizador = 990001"));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        // The exit codes in these rows: 0 done, 1 refused by the data or the company, 2 bad
        // arguments, 3 --yes missing.
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("output"); // on stdout, or on stderr for a refusal
        // --help alone gets no --db added, since commandLine adds one only when there is more than
        // one argument.
        QTest::newRow("help") << QStringList{u"--help"_qs} << 0 << "export --company 1 --all --yes";
        QTest::newRow("unknown option") << QStringList{u"export"_qs, u"--orderz"_qs, u"1"_qs} << 2
                                        << "Opção desconhecida: --orderz";
        // A 1990 window in which nothing is pending ends as success with that text.
        QTest::newRow("nothing pending is no error")
            << QStringList{u"export"_qs, u"--company"_qs, u"5"_qs, u"--all"_qs, u"--yes"_qs, u"--from"_qs,
                           u"01/01/1990"_qs, u"--to"_qs, u"02/01/1990"_qs}
            << 0 << "Nenhum pedido a enviar.";
        QTest::newRow("undo, a return that does not exist")
            << QStringList{u"undo"_qs, u"--company"_qs, u"5"_qs, u"987654"_qs, u"--yes"_qs} << 1 << "não existe";
        QTest::newRow("no --yes") << QStringList{u"export"_qs, u"--company"_qs, u"5"_qs, u"--all"_qs} << 3
                                  << "use --yes";
        // Company 8 is refused for the logistica user that commandLine adds.
        QTest::newRow("company not permitted") << QStringList{u"export"_qs, u"--company"_qs, u"8"_qs, u"--all"_qs, u"--yes"_qs}
                                               << 1 << "não está entre as empresas permitidas";
        QTest::newRow("unknown order") << QStringList{u"export"_qs, u"--company"_qs, u"5"_qs, u"--orders"_qs, u"1"_qs, u"--yes"_qs}
                                       << 1 << "Pedidos fora da lista de pendentes";
        QTest::newRow("password on the line") << QStringList{u"export"_qs, u"--company"_qs, u"5"_qs, u"--all"_qs,
                                                             u"--db"_qs, u"dbname=x password=y"_qs}
                                              << 2 << "A senha não vai na linha de comando";
        QTest::newRow("password in a URI") << QStringList{u"returns"_qs, u"--company"_qs, u"5"_qs, u"--db"_qs,
                                                          u"postgresql://logistica:TopSecret%21@/nuvra"_qs}
                                           << 2 << "A senha não vai na linha de comando";
        QTest::newRow("password as a URI parameter") << QStringList{u"returns"_qs, u"--company"_qs, u"5"_qs, u"--db"_qs,
                                                                    u"postgresql:///nuvra?passw%6Frd=x"_qs}
                                                     << 2 << "A senha não vai na linha de comando";
        QTest::newRow("returns") << QStringList{u"returns"_qs, u"--company"_qs, u"5"_qs, u"--from"_qs, u"01/01/2000"_qs,
                                                u"--to"_qs, u"01/01/2100"_qs}
                                 << 0 << "990001\t";
        QTest::newRow("returns, in English") << QStringList{u"returns"_qs, u"--company"_qs, u"5"_qs, u"--from"_qs,
                                                            u"01/01/2000"_qs, u"--to"_qs, u"01/01/2100"_qs,
                                                            u"--language"_qs, u"3"_qs}
                                             << 0 << "\tFinished\tr.txt";
        QTest::newRow("undo, another company's return")
            << QStringList{u"undo"_qs, u"--company"_qs, u"1"_qs, u"990001"_qs, u"--yes"_qs} << 1 << "não é da empresa 1";
        // None of these ids is a positive whole number: a fraction, a value too large, not a
        // number, and zero.
        for (const char *id : {"28.9", "1e300", "nan", "0"})
            QTest::newRow(qPrintable(u"undo, no whole id "_qs + QLatin1String(id)))
                << QStringList{u"undo"_qs, u"--company"_qs, u"5"_qs, QString::fromLatin1(id), u"--yes"_qs} << 2
                << "um número inteiro";
        QTest::newRow("undo") << QStringList{u"undo"_qs, u"--company"_qs, u"5"_qs, u"990001"_qs, u"--yes"_qs} << 0
                              << "Processo desfazer rota concluído.";
        // After sending all of them, commandLine checks that company 5 has nothing pending left.
        QTest::newRow("Roadnet, all") << QStringList{u"export"_qs, u"--company"_qs, u"5"_qs, u"--all"_qs, u"--yes"_qs,
                                                     u"--from"_qs, u"01/01/2000"_qs, u"--to"_qs, u"01/01/2100"_qs}
                                      << 0 << "Pedidos: ";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QString, output);
        // Adds the test database with user logistica unless the row gives its own --db or has a
        // single argument.
        if (!args.contains(u"--db"_qs) && args.size() > 1)
            args << QStringLiteral("--db") << m_db->conninfo() + QStringLiteral(" user=logistica");
        QProcess cli;
        cli.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"), args);
        QVERIFY(cli.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(cli.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(cli.readAllStandardError());
        QVERIFY2(cli.exitCode() == exit, qPrintable(out + err));
        // Success text is looked for on stdout, a refusal's text on stderr.
        QVERIFY2((exit == 0 ? out : err).contains(output), qPrintable(out + err));
        if (QByteArray(QTest::currentDataTag()) == "Roadnet, all")
            QCOMPARE(list(5).rowCount(), 0);
    }
};

// Creates the application object and runs each private slot with its data rows.
QTEST_MAIN(TestExportRun)
#include "tst_exportrun.moc"
