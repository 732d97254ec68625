/*
 * Exercises the plug-in's session set-up with its functions called directly. LibInit and LibExit
 * switch the application's language and back, and LerParametrosSessao reads and removes the host's
 * prefixed session rows. DBSync attaches the host's connection to the library's data module and
 * applies the language, and ExibeFormularioIntegracao compares server and workstation clocks
 * before a modal open. One test database and one host connection serve every slot. Slots either
 * delete their session rows or rely on DBSync consuming them, and they put back the time zone and
 * attachment they change.
 */
#include "console/widgets/tf_integracaopedidosroteirizacao.h"
#include "db/error.h"
#include "db/query.h"
#include "frame/core/datamodule.h"
#include "plugin/library.h"
#include "frame/core/session.h"
#include "scripted.h"
#include "testdb.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <libpq-fe.h>

using namespace nuvra;
using namespace nuvra::frame;
using namespace nuvra::plugin;

namespace {

// Runs one statement on a raw libpq connection, and both command and row-returning results count
// as success. The error text is copied before PQclear frees the result that owns it.
void run(PGconn *conn, const QString &sql)
{
    PGresult *res = PQexec(conn, sql.toUtf8().constData());
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    const QString message = QString::fromUtf8(PQresultErrorMessage(res));
    PQclear(res);
    if (!ok)
        QFAIL(qPrintable(message));
}

// Makes the session's clock read as the workstation's, shifted by hours.
void shiftServerClock(PGconn *conn, int hours)
{
    // Workstation's offset from UTC plus the shift, in seconds: at UTC−3 with hours = 4 this is
    // −10800 + 14400 = 3600, so the session's clock reads four hours ahead of the workstation's.
    const int offset = QDateTime::currentDateTime().offsetFromUtc() + hours * 3600;
    // The setting holds for this session only; the plug-in uses this same session after DBSync, so
    // its clock check sees the shift.
    run(conn, QStringLiteral("set time zone interval '%1 seconds'").arg(offset));
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    // The host's session; every DBSync in these slots hands over this one handle.
    PGconn *m_host = nullptr;
    // Locale before LibInit, compared again after LibExit.
    QString m_hostLocale;

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("session"));
        m_host = m_db->openSession();
        m_hostLocale = QLocale().name();
        LibInit();
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR")); // language 1 from load on
    }
    void cleanupTestCase()
    {
        LibExit();
        // The host gets its own language back.
        QCOMPARE(QLocale().name(), m_hostLocale);
        // After LibExit a new message box shows Qt's untranslated Yes text, so the translators
        // LibInit installed no longer apply.
        QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes);
        QCOMPARE(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
        // Dropped only after LibExit has run against the still-open host connection.
        m_db.reset();
    }

    void readsParametersOnce()
    {
        // The rows are inserted out of n_value order, with one name carrying the prefix twice, a
        // second LANGUAGE with an empty value and one row without the prefix. The expected text
        // follows n_value order (1, 2, 3, 5) and removes every *BDE* from the name. Each pair
        // becomes name=value ended by CR LF, with the '=' inside x=y and the duplicate LANGUAGE
        // kept.
        run(m_host, QStringLiteral("insert into nuvra.nuvra_session (name, c_value, n_value) values "
                                   "('*BDE*USER NAME', 'logistica', 1), ('*BDE**BDE*DUPLO', 'x=y', 3), "
                                   "('*BDE*LANGUAGE', '2', 2), ('OUTRO', 'fica', 4), ('*BDE*LANGUAGE', '', 5)"));
        db::Connection c;
        c.attach(m_host);
        QCOMPARE(LerParametrosSessao(c),
                 QStringLiteral("USER NAME=logistica\r\nLANGUAGE=2\r\nDUPLO=x=y\r\nLANGUAGE=\r\n"));
        // Empty on the second read: the first read deleted the rows it returned, and the check
        // below finds only OUTRO left.
        QCOMPARE(LerParametrosSessao(c), QString());
        QCOMPARE(db::Query::scalar(c, QStringLiteral("select string_agg(name, ',') from nuvra.nuvra_session"))
                     .toString(),
                 QStringLiteral("OUTRO"));
        run(m_host, QStringLiteral("delete from nuvra.nuvra_session"));
    }

    void languageValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("language");
        QTest::newRow("spanish") << "2" << 2;
        // The value is trimmed before parsing (' 3 ' gives 3); empty or non-numeric text falls
        // back to 1.
        QTest::newRow("english") << " 3 " << 3;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("not a number") << "pt" << 1;
    }
    void languageValues()
    {
        QFETCH(QString, value);
        QFETCH(int, language);
        QCOMPARE(languageOf(value), language);
    }

    void dbSyncTakesTheHostSession()
    {
        run(m_host, QStringLiteral("insert into nuvra.nuvra_session (name, c_value, n_value) values "
                                   "('*BDE*USER NAME', 'logistica', 1), ('*BDE*LANGUAGE', '3', 2), "
                                   "('*BDE*DEFAULT COMPANY', '2', 3)"));
        // The test expects the rows as params in n_value order, the given handle attached as it
        // is, and language 3 active.
        DBSync(m_host);
        TDataModule_Library *dm = DataModule_Library();
        QVERIFY(dm);
        QCOMPARE(dm->Database1.params(),
                 (QStringList{"USER NAME=logistica", "LANGUAGE=3", "DEFAULT COMPANY=2"}));
        QCOMPARE(dm->Database1.handle(), m_host);
        QVERIFY(dm->Database1.isAttached());
        QCOMPARE(activeLanguage(), 3);
        // Built from an alias name, not a connection object; equal backend PIDs prove it reuses
        // the host's connection rather than opening a second one to the same database.
        db::Query q(QStringLiteral("data_base"));
        q.setSql(QStringLiteral("select pg_backend_pid()"));
        QCOMPARE(q.exec().value(0, 0).toInt(), PQbackendPID(m_host));

        // Nothing written again: an empty list and Portuguese.
        DBSync(m_host);
        QVERIFY(dm->Database1.params().isEmpty());
        QCOMPARE(activeLanguage(), 1);
    }

    // Qt's own texts and the calendars speak the session's language.
    void dbSyncSetsQtsLanguage_data()
    {
        QTest::addColumn<QString>("language"); // null: no LANGUAGE row
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("returnKey");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<QString>("preview");
        // Each row lists what Qt's own widgets must show after DBSync: the Yes button, the file
        // dialog's look-in label, the native name of Return, the calendar's first weekday and the
        // print-preview title.
        QTest::newRow("portuguese") << "1" << "pt_BR" << "&Sim" << "Procurar em:" << "Enter" << int(Qt::Sunday)
                                    << "Visualizar impressão";
        QTest::newRow("no language") << QString() << "pt_BR" << "&Sim" << "Procurar em:" << "Enter" << int(Qt::Sunday)
                                     << "Visualizar impressão";
        QTest::newRow("spanish") << "2" << "es_ES" << "&Sí" << "Ver en:" << "Intro" << int(Qt::Monday)
                                 << "Previsualizar impresión";
        QTest::newRow("english") << "3" << "en_US" << "&Yes" << "Look in:" << "Return" << int(Qt::Sunday)
                                 << "Print Preview";
    }
    void dbSyncSetsQtsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QString, yes);
        QFETCH(QString, lookIn);
        QFETCH(QString, returnKey);
        QFETCH(int, firstDay);
        QFETCH(QString, preview);
        // The previous row's DBSync consumed its insert, so skipping the insert here really leaves
        // no LANGUAGE row.
        if (!language.isNull())
            run(m_host, QStringLiteral("insert into nuvra.nuvra_session (name, c_value, n_value) "
                                       "values ('*BDE*LANGUAGE', '%1', 1)").arg(language));
        DBSync(m_host);
        QCOMPARE(QLocale().name(), locale);
        QMessageBox question(QMessageBox::Question, QStringLiteral("Confirmação"), QStringLiteral("Continuar?"),
                             QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.button(QMessageBox::Yes)->text(), yes);
        QFileDialog dialog;
        // The label is looked up as a child widget, which only Qt's widget-based dialog provides.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(), lookIn);
        QCOMPARE(QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText), returnKey);
        QCOMPARE(int(QCalendarWidget().firstDayOfWeek()), firstDay);
        QCOMPARE(QPrintPreviewDialog().windowTitle(), preview);
    }

    void dbSyncBadInput()
    {
        try {
            // A null handle is refused with db::Error carrying this fixed message.
            DBSync(nullptr);
            QFAIL("null handle accepted");
        } catch (const db::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Database handle is null"));
        }
        test::TestDatabase broken(QStringLiteral("nosession"));
        // Dropping the session view makes the session read fail; the check after the catch shows
        // the handle was attached before that failure.
        broken.exec(QStringLiteral("drop view nuvra.nuvra_session cascade"));
        PGconn *conn = broken.openSession();
        try {
            DBSync(conn);
            QFAIL("missing session table accepted");
        } catch (const db::Error &e) {
            QVERIFY2(e.message().contains(QStringLiteral("nuvra_session")), qPrintable(e.message()));
        }
        // The steps already done stay done: the handle is attached.
        QCOMPARE(DataModule_Library()->Database1.handle(), conn);
        // Attaches the host session again so later slots don't run on the broken database's
        // connection.
        DBSync(m_host);
    }

    void clockRule_data()
    {
        QTest::addColumn<QTime>("local");
        QTest::addColumn<bool>("agree");
        // The server side is fixed at 10:00 below. Local times up to three hours away in either
        // direction agree, bounds included: 13:00 and 07:00 agree, 13:01 and 06:59 do not.
        QTest::newRow("12:59") << QTime(12, 59) << true;
        QTest::newRow("exactly three hours later") << QTime(13, 0) << true;
        QTest::newRow("13:01") << QTime(13, 1) << false;
        QTest::newRow("exactly three hours earlier") << QTime(7, 0) << true;
        QTest::newRow("06:59") << QTime(6, 59) << false;
    }
    void clockRule()
    {
        QFETCH(QTime, local);
        QFETCH(bool, agree);
        const QDate day(2026, 12, 15);
        QCOMPARE(clocksAgree(QDateTime(day, QTime(10, 0)), QDateTime(day, local)), agree);
    }

    void modalOpeningChecksTheClock()
    {
        test::ScriptedMessages messages;
        // Four hours ahead is past the three-hour limit: the modal open warns once, returns false
        // and deletes the form.
        shiftServerClock(m_host, 4);
        QPointer<console::TF_IntegracaoPedidosRoteirizacao> form = new console::TF_IntegracaoPedidosRoteirizacao;
        QVERIFY(!ExibeFormularioIntegracao(form, true, messages));
        QCOMPARE(messages.shown,
                 QStringList{"warning: Data/hora do servidor é muito diferente do computador local."});
        QVERIFY(form.isNull());

        messages.shown.clear();
        shiftServerClock(m_host, 0);
        form = new console::TF_IntegracaoPedidosRoteirizacao;
        bool wasShown = false;
        // The modal open blocks until the form closes, so a timer firing inside its event loop
        // records that the form is showing and closes it.
        QTimer::singleShot(50, [&] {
            wasShown = form && form->isVisible() && form->windowTitle().startsWith(u"Integração");
            if (form)
                form->close();
        });
        QVERIFY(ExibeFormularioIntegracao(form, true, messages));
        QVERIFY(wasShown);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(form.isNull());
    }

    void nonModalOpeningNeverChecks()
    {
        test::ScriptedMessages messages;
        // Nine hours behind, far past the limit, yet the non-modal open neither warns nor waits:
        // the form is visible when the call returns.
        shiftServerClock(m_host, -9);
        QPointer<console::TF_IntegracaoPedidosRoteirizacao> form = new console::TF_IntegracaoPedidosRoteirizacao;
        QVERIFY(ExibeFormularioIntegracao(form, false, messages));
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(form && form->isVisible());
        form->close();
        QTRY_VERIFY(form.isNull());
        shiftServerClock(m_host, 0);
    }

    void connectingByItselfSetsTheSessionUp_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("expected");
        QTest::newRow("default company") << "4" << 4;
        QTest::newRow("not a number") << "quatro" << 1;
        // A missing or non-numeric DEFAULT COMPANY both give company 1.
        QTest::newRow("missing") << QString() << 1;
    }
    void connectingByItselfSetsTheSessionUp()
    {
        QFETCH(QString, company);
        QFETCH(int, expected);
        TDataModule_Library dm; // a data module of its own, not the plug-in's
        // Only the database name is given. The checks below expect the connection to end up as
        // nuvra_user, with the company from DEFAULT COMPANY and the ISO, DMY date style.
        QStringList params{QStringLiteral("dbname=") + m_db->name()};
        if (!company.isNull())
            params << QStringLiteral("DEFAULT COMPANY=") + company;
        dm.Database1.setParams(params);
        dm.Database1.connect();
        QCOMPARE(db::Query::scalar(dm.Database1, QStringLiteral("select pkg_nuvra.get_empresa()")).toInt(), expected);
        QCOMPARE(db::Query::scalar(dm.Database1, QStringLiteral("select current_user")).toString(),
                 QStringLiteral("nuvra_user"));
        QCOMPARE(db::Query::scalar(dm.Database1, QStringLiteral("show datestyle")).toString(),
                 QStringLiteral("ISO, DMY"));
        dm.Database1.close();
        DBSync(m_host); // the plug-in's alias points at its own module again
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
