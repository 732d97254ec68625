/*
 * Runs the frame helper functions against a test database named "companylock"'s sibling "helpers":
 * company names, session facts, looked-up values, configuration reads, sequences, the per-session
 * key list behind IN clauses, server-time truncation and text replacement. The helpers take no
 * connection, yet their writes show up through m_conn, so every test reads their effects on that
 * one session. Slots share state: seq_teste advances across calls, and config_nuvra is emptied and
 * restored in place.
 */
#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "testdb.h"

#include <QScopeGuard>
#include <QTest>

#include <limits>

using namespace nuvra;
using namespace nuvra::frame;

class TestHelpers : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<db::Connection> m_conn;

    // Converts the first column of the first row to int; used for both counts and sums below.
    int count(const QString &sql) { return db::Query::scalar(*m_conn, sql).toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("helpers"));
        // Starts at 10 so proximoSequencial can expect exactly 10, 11 and then 12.
        m_db->exec(QStringLiteral("create sequence public.seq_teste start 10"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
    }
    void cleanupTestCase()
    {
        m_conn.reset();
        m_db.reset();
    }

    void nomeEmpresa()
    {
        // Zero and negative codes both mean every company.
        QCOMPARE(NomeEmpresa(0), QStringLiteral("<Todas>"));
        QCOMPARE(NomeEmpresa(-1), QStringLiteral("<Todas>"));
        db::Query(*m_conn, QStringLiteral("update nuvra_fis.empresa set razao_social = 'Padaria São José & filhos' "
                                          "where codigo_empresa = 1"))
            .exec();
        // Only a to z change case.
        QCOMPARE(NomeEmpresa(1), QStringLiteral("PADARIA SãO JOSé & FILHOS"));
        // An unknown code gives an empty string, not an error.
        QCOMPARE(NomeEmpresa(987654), QString());
    }

    void sessionFacts()
    {
        QCOMPARE(UsuarioAtual(), db::Query::scalar(*m_conn, QStringLiteral("select session_user")).toString());
        QVERIFY(CodigoUsuarioAtual() > 0);
        db::Query(*m_conn, QStringLiteral("select pkg_nuvra.set_empresa(3)")).exec();
        QCOMPARE(EmpresaAtual(), QVariant(3));
        // The company must come back as an Int, so the QVariant comparison above holds by type as
        // well as by value.
        QCOMPARE(EmpresaAtual().typeId(), int(QMetaType::Int));
        const QDateTime server = DataServidor();
        QVERIFY(server.isValid());
        // Milliseconds are dropped; the clock is only checked to be within a minute of the local
        // one.
        QCOMPARE(server.time().msec(), 0);
        QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime())) < 60);
    }

    void buscaValor()
    {
        // Only the first column of the select list is returned, and as a double: key 2 times 10
        // gives 20.0.
        QCOMPARE(BuscaValor(QStringLiteral("nuvra_fis.empresa"), QStringLiteral("codigo_empresa * 10, razao_social"),
                            QStringLiteral("codigo_empresa"), QString(), 2),
                 QVariant(20.0));
        // No matching row gives a null QVariant rather than an error.
        QVERIFY(BuscaValor(QStringLiteral("nuvra_fis.empresa"), QStringLiteral("razao_social"),
                           QStringLiteral("codigo_empresa"), QString(), 987654)
                    .isNull());
        // The condition names its own values; they are bound, never pasted.
        QCOMPARE(BuscaValor(QStringLiteral("nuvra_fis.empresa"), QStringLiteral("codigo_empresa"),
                            QStringLiteral("codigo_empresa"), QStringLiteral("codigo_empresa < :2 or razao_social = :3"),
                            2, {QVariant(5), QVariant(QStringLiteral("x' or '1'='1"))}),
                 QVariant(2.0));
        // Bound as a value, the quoting text matches no company name, so nothing is found; pasted
        // into the SQL, its or '1'='1 would match every row.
        QVERIFY(BuscaValor(QStringLiteral("nuvra_fis.empresa"), QStringLiteral("codigo_empresa"),
                           QStringLiteral("codigo_empresa"), QStringLiteral("razao_social = :2"), 2,
                           {QVariant(QStringLiteral("x' or '1'='1"))})
                    .isNull());
    }

    void leConfiguracao()
    {
        db::Query(*m_conn, QStringLiteral("update nuvra.config_nuvra set codigo_pais_empresa = 1058")).exec();
        // The column is set directly and then read by its upper-case name.
        QCOMPARE(LeConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt(), 1058);
        // Each malformed name, the empty one included, must end in a db::Error with SQL state
        // 42703 (undefined column) rather than running anything else.
        for (const QString &bad : {QStringLiteral("1; drop table x"), QStringLiteral("a b"),
                                  QStringLiteral("nuvra.config_nuvra.x"), QString()}) {
            try {
                LeConfiguracao(bad);
                QFAIL(qPrintable(bad));
            } catch (const db::Error &e) {
                QCOMPARE(e.sqlState(), QStringLiteral("42703"));
            }
        }
        // The copy lets the emptied table be refilled; with no row at all the read gives null, not
        // an error.
        db::Query(*m_conn, QStringLiteral("create temp table keep as select * from nuvra.config_nuvra")).exec();
        db::Query(*m_conn, QStringLiteral("delete from nuvra.config_nuvra")).exec();
        QVERIFY(LeConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).isNull());
        db::Query(*m_conn, QStringLiteral("insert into nuvra.config_nuvra select * from keep")).exec();
    }

    void proximoSequencial()
    {
        // Surrounding spaces are trimmed, and the qualified and bare names reach the same
        // sequence.
        QCOMPARE(ProximoSequencial(QStringLiteral("  public.seq_teste ")), 10.0);
        QCOMPARE(ProximoSequencial(QStringLiteral("seq_teste")), 11.0);
        const QStringList bad = {QStringLiteral(" nuvra.seq_nao_existe "), QStringLiteral("seq_teste; select 1"),
                                 QStringLiteral("a.b.c")};
        for (const QString &name : bad) {
            try {
                ProximoSequencial(name);
                QFAIL(qPrintable(name));
            } catch (const Failure &e) {
                // The message quotes the trimmed name.
                QCOMPARE(e.message(), QStringLiteral("Sequence ") + name.trimmed() + QStringLiteral(" não existe!"));
            }
        }
        // 12 shows that none of the refused names advanced seq_teste.
        QCOMPARE(ProximoSequencial(QStringLiteral("seq_teste")), 12.0);
    }

    void clausulaIn()
    {
        // Cleared first so rows left by an earlier run don't change the count of 10.
        LimpaClausulaIn(7);
        // Each value fills one column: short, int, double, float and uchar go to numero, dates and
        // date-times to data, strings to caracter.
        InsereClausulaIn(7, QVariant(short(3)));
        InsereClausulaIn(7, QVariant(41));
        InsereClausulaIn(7, QVariant(2.5));
        InsereClausulaIn(7, QVariant(float(1.25)));
        InsereClausulaIn(7, QVariant::fromValue<uchar>(9));
        InsereClausulaIn(7, QVariant(QDate(2026, 12, 13)));
        InsereClausulaIn(7, QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))));
        InsereClausulaIn(7, QVariant(QStringLiteral("São")));
        // Year 1 and 31 December 9999 are the accepted bounds; year 10000 and year -1 are refused
        // below.
        InsereClausulaIn(7, QVariant(QDate(1, 1, 1)));
        InsereClausulaIn(7, QVariant(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))));
        // Numbers sort first, then dates, then the text row whose numero and data are both null.
        db::Query q(*m_conn, QStringLiteral("select numero, data, caracter from nuvra.clausula_in where chave = 7 "
                                            "order by numero nulls last, data nulls last"));
        q.exec();
        QCOMPARE(q.rowCount(), 10);
        QStringList rows;
        for (; !q.eof(); q.next())
            rows << q.text(QStringLiteral("numero")) + u'|' + q.text(QStringLiteral("data")).left(19) + u'|' +
                        q.text(QStringLiteral("caracter"));
        // A date alone is stored at midnight; the float 1.25 comes back exactly.
        QCOMPARE(rows, (QStringList{"1.25||", "2.5||", "3||", "9||", "41||", "|0001-01-01 00:00:00|",
                                    "|2026-01-02 03:04:05|", "|2026-12-13 00:00:00|", "|9999-12-31 23:59:59|",
                                    "||São"}));
        LimpaClausulaIn(7);
        QCOMPARE(count(QStringLiteral("select count(*) from nuvra.clausula_in where chave = 7")), 0);
    }

    // Refused before anything runs: no row, and no raw server error.
    void clausulaInRefuses_data()
    {
        QTest::addColumn<QVariant>("valor");
        // Bool, 64-bit, unsigned 16 and 32-bit and signed byte are refused, while short, int and
        // uchar are accepted above.
        QTest::newRow("boolean") << QVariant(true);
        QTest::newRow("64-bit integer") << QVariant(qlonglong(5));
        QTest::newRow("unsigned 32-bit") << QVariant(uint(5));
        QTest::newRow("unsigned 16-bit") << QVariant::fromValue<ushort>(5);
        QTest::newRow("signed byte") << QVariant::fromValue<qint8>(5);
        QTest::newRow("null") << QVariant();
        QTest::newRow("array") << QVariant(QVariantList{1, 2});
        QTest::newRow("invalid date") << QVariant(QDate());
        // 30 February makes the QDate invalid, so it is refused like an empty date.
        QTest::newRow("impossible date") << QVariant(QDate(2026, 2, 30));
        QTest::newRow("invalid date and time") << QVariant(QDateTime());
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity());
        QTest::newRow("minus infinity") << QVariant(-std::numeric_limits<double>::infinity());
        QTest::newRow("single NaN") << QVariant(std::numeric_limits<float>::quiet_NaN());
        QTest::newRow("year 10000") << QVariant(QDate(10000, 1, 1));
        QTest::newRow("year 10000 with time") << QVariant(QDateTime(QDate(10000, 1, 1), QTime(0, 0)));
        QTest::newRow("before year 1") << QVariant(QDate(-1, 12, 31));
    }
    void clausulaInRefuses()
    {
        QFETCH(QVariant, valor);
        LimpaClausulaIn(8);
        try {
            InsereClausulaIn(8, valor);
            QFAIL("accepted");
        } catch (const Failure &e) {
            // The helper's own Failure is expected; any other std::exception fails the row with
            // its text.
            QCOMPARE(e.message(), QStringLiteral("Tipo de dado inválido!"));
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        // A refused value leaves no partial row behind.
        QCOMPARE(count(QStringLiteral("select count(*) from nuvra.clausula_in where chave = 8")), 0);
    }

    // At x.6 s the server's clock still says x: localtimestamp stands still
    // within a transaction, so one is begun in the second half of a second.
    void dataServidorTruncates()
    {
        db::Query(*m_conn, QStringLiteral("begin")).exec();
        // Rolls back on every way out of the slot, a failed QVERIFY included.
        auto rollback = qScopeGuard([this] { db::Query(*m_conn, QStringLiteral("rollback")).exec(); });
        int micro = 0;
        for (int attempt = 0; attempt < 20; ++attempt) {
            // Microseconds within the second at which the transaction began.
            micro = db::Query::scalar(*m_conn, QStringLiteral("select extract(microseconds from localtimestamp)::int % 1000000"))
                        .toInt();
            if (micro >= 600000)
                break;
            db::Query(*m_conn, QStringLiteral("rollback")).exec();
            // Aims at .650 of the next local second: at msec 200 it sleeps (1650-200)%1000 = 450,
            // at msec 800 it sleeps 850. Twenty tries cover a server clock that is not aligned
            // with the local one.
            QTest::qSleep((1650 - QTime::currentTime().msec()) % 1000);
            db::Query(*m_conn, QStringLiteral("begin")).exec();
        }
        QVERIFY2(micro >= 600000, "no transaction began in the second half of a second");
        // to_char drops the fraction, so at x.6 this reads x; DataServidor must truncate the same
        // way, and rounding would give x+1.
        const QDateTime whole = QDateTime::fromString(
            db::Query::scalar(*m_conn, QStringLiteral("select to_char(localtimestamp, 'YYYY-MM-DD\"T\"HH24:MI:SS')"))
                .toString(),
            Qt::ISODate);
        QVERIFY(whole.isValid());
        QCOMPARE(DataServidor(), whole);
    }

    void keyListsOfTwoSessionsDoNotMix()
    {
        db::Connection other;
        // A second session of the same database, independent of m_conn.
        other.attach(m_db->openSession());
        LimpaClausulaIn(1);
        InsereClausulaIn(1, QVariant(100));
        // Inserted raw on the other session under the same key 1.
        db::Query(other, QStringLiteral("insert into nuvra.clausula_in (chave, numero) values (1, 200)")).exec();
        // Each session sees only its own row under key 1: 100 here, 200 there.
        QCOMPARE(count(QStringLiteral("select sum(numero) from nuvra.clausula_in where chave = 1")), 100);
        QCOMPARE(db::Query::scalar(other, QStringLiteral("select sum(numero) from nuvra.clausula_in where chave = 1"))
                     .toInt(),
                 200);
        // Clearing on this session leaves the other session's row in place.
        LimpaClausulaIn(1);
        QCOMPARE(db::Query::scalar(other, QStringLiteral("select count(*) from nuvra.clausula_in where chave = 1"))
                     .toInt(),
                 1);
    }

    void substituiTexto_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("semicolons") << "a;b;c" << ";" << "|" << "a|b|c";
        // Scanning resumes after each match: "aaa" matches "aa" at 0 and the lone "a" is kept,
        // giving "ba".
        QTest::newRow("no rescan") << "aaa" << "aa" << "b" << "ba";
        // The inserted text is not searched again, so "aa" does not keep growing.
        QTest::newRow("replacement holds the search") << "ab" << "a" << "aa" << "aab";
        QTest::newRow("case-sensitive") << "Aa" << "a" << "x" << "Ax";
        // An empty search string returns the text unchanged.
        QTest::newRow("empty search") << "abc" << "" << "x" << "abc";
        QTest::newRow("not found") << "abc" << "z" << "x" << "abc";
        // An empty replacement deletes each match, both ends included.
        QTest::newRow("at both ends") << ";a;" << ";" << "" << "a";
    }
    void substituiTexto()
    {
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        QCOMPARE(SubstituiTexto(text, from, to), expected);
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
