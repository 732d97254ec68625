/*
 * Tests how colon-named parameters are rewritten into numbered $n placeholders, in three ways.
 * parseNamedParameters' output text and name list are compared with expected strings. Rewritten
 * statements run on a test database through db::Query, and the rows they return show that the
 * server read strings, comments and brackets the same way. A check runs on every file of a fuzz
 * seed corpus. initTestCase opens one connection that all server tests share, and cleanupTestCase
 * releases it before its database.
 */
#include "db/connection.h"
#include "db/namedparams.h"
#include "db/query.h"
#include "namedparams_check.h"
#include "testdb.h"

#include <QDir>
#include <QTest>

using namespace nuvra;
using nuvra::db::parseNamedParameters;

class TestNamedParams : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<db::Connection> m_conn;

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("namedparams"));
        m_conn = std::make_unique<db::Connection>();
        m_conn->attach(m_db->openSession());
    }
    void cleanupTestCase()
    {
        // The connection goes first, while the database whose session it holds still exists.
        m_conn.reset();
        m_db.reset();
    }

    void rewrites_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");

        // Names come back upper-cased, listed in the order they first appear, and each is numbered
        // by that first appearance.
        QTest::newRow("plain") << "select * from t where a = :a and b = :B" << "select * from t where a = $1 and b = $2"
                               << QStringList{"A", "B"};
        // CODIGO_EMPRESA and codigo_empresa are one parameter, so both become $1 and Data_Inicial
        // is the second name, $2.
        QTest::newRow("repeated name, any case")
            << "x = :CODIGO_EMPRESA or y = :codigo_empresa and z = :Data_Inicial"
            << "x = $1 or y = $1 and z = $2" << QStringList{"CODIGO_EMPRESA", "DATA_INICIAL"};
        QTest::newRow("numeric name") << "where k = :1 and (u = :2)" << "where k = $1 and (u = $2)"
                                      << QStringList{"1", "2"};
        // A colon right after another colon is part of a "::" cast, so only the first colon of
        // ":v::numeric" starts a name.
        QTest::newRow("cast is not a parameter") << "select :v::numeric, x::text" << "select $1::numeric, x::text"
                                                 << QStringList{"V"};
        // The colon of ":=" is assignment, so only :v counts.
        QTest::newRow("assignment") << "begin x := :v; end" << "begin x := $1; end" << QStringList{"V"};
        QTest::newRow("quoted string") << "select ':a', 'it''s :b', :c" << "select ':a', 'it''s :b', $1"
                                       << QStringList{"C"};
        // Inside E'...' the backslash escapes the quote, so the string runs on past \' and :a
        // stays inside it.
        QTest::newRow("escape string") << "select E'\\' :a', :b" << "select E'\\' :a', $1" << QStringList{"B"};
        QTest::newRow("quoted identifier") << "select \":x\" from t where a=:y" << "select \":x\" from t where a=$1"
                                           << QStringList{"Y"};
        QTest::newRow("line comment") << "select 1 -- :a\n, :b" << "select 1 -- :a\n, $1" << QStringList{"B"};
        QTest::newRow("block comment, nested") << "/*PRG :a /* :b */ :c */ select :d"
                                               << "/*PRG :a /* :b */ :c */ select $1" << QStringList{"D"};
        QTest::newRow("dollar quote") << "do $f$ begin perform :a; end $f$; select :b"
                                      << "do $f$ begin perform :a; end $f$; select $1" << QStringList{"B"};
        // Inside square brackets, a colon after a bound is a slice separator, not a parameter.
        QTest::newRow("array slice") << "select a[1:2], a[lo:hi] from t" << "select a[1:2], a[lo:hi] from t"
                                     << QStringList{};
        // A colon right after "[" is read as a slice with no lower bound. So is a colon after
        // spaces or a comment that follow "[" or a bound. None of these become parameters.
        QTest::newRow("slice without lower bound") << "select a[:2], a[ :n], b[1 :m], f(x)[ /**/ :k]"
                                                   << "select a[:2], a[ :n], b[1 :m], f(x)[ /**/ :k]" << QStringList{};
        // After a comma, a nested "[", an opening parenthesis or an operator, a colon does start a
        // parameter, even inside brackets, numbered $1 to $5 across the statement.
        QTest::newRow("array of parameters") << "select array[:a, :b], ARRAY[[:c]], x[(:i)], x[0+:j]"
                                             << "select array[$1, $2], ARRAY[[$3]], x[($4)], x[0+$5]"
                                             << QStringList{"A", "B", "C", "I", "J"};
        // A colon followed by a space is not a name, so ": y" stays as it is.
        QTest::newRow("lone colon") << "select ': ' || :x, : y" << "select ': ' || $1, : y" << QStringList{"X"};
        QTest::newRow("division next to parameter") << "select 10/:n" << "select 10/$1" << QStringList{"N"};
        // An unterminated quote swallows the rest of the text, and nothing after it is rewritten.
        QTest::newRow("unterminated quote") << "select 'abc :x" << "select 'abc :x" << QStringList{};
        // "$q$x$q$$1" would open a second dollar quote.
        QTest::newRow("colon after a dollar quote") << "select $q$x$q$:a, $:b" << "select $q$x$q$:a, $:b"
                                                    << QStringList{};
        // After a digit, $q$ still opens a dollar quote, so :a inside it stays and :b is the only
        // parameter.
        QTest::newRow("dollar quote after a number") << "select 1$q$ :a $q$, :b" << "select 1$q$ :a $q$, $1"
                                                     << QStringList{"B"};
        // Names are read like identifiers, so "$" and non-ASCII letters belong to them: A$B, AÇÃO.
        // A name that starts with a digit stops before "$", so the $q$ after :1 opens a quote.
        QTest::newRow("names read as identifiers") << "select :a$b, :ação, :1$q$ :x $q$"
                                                   << "select $1, $2, $3$q$ :x $q$"
                                                   << QStringList{"A$B", "AÇÃO", "1"};
    }
    void rewrites()
    {
        QFETCH(QString, input);
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        const auto parsed = parseNamedParameters(input);
        QCOMPARE(parsed.sql, sql);
        QCOMPARE(parsed.names, names);
    }

    // The server runs the rewritten statement: its answer shows where it saw
    // strings and comments, and that the values went to the right places.
    void serverReadsTheSame_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("expected");

        // Each slice spelling returns {10,20}, so the server also read these colons as slices,
        // while :n alone became a parameter.
        QTest::newRow("slice without lower bound")
            << "select (array[10,20,30])[:2]::text, (array[10,20,30])[ :2]::text, (array[10,20,30])[ : 2]::text,"
               " (array[10,20,30])[1 :2]::text, :n::int"
            << QStringList{"N"} << QVariantList{7} << QStringList{"{10,20}", "{10,20}", "{10,20}", "{10,20}", "7"};
        // In (array[:a, :b])[:1] the ":1" is a slice bound and gives {1}. :i is bound to 3 and
        // picks 30 both in parentheses and after "0+".
        QTest::newRow("parameters inside brackets")
            << "select array[:a, :b]::text, (array[:a, :b])[:1]::text, (array[10,20,30])[(:i)], "
               "(array[10,20,30])[0+:i]"
            << QStringList{"A", "B", "I"} << QVariantList{1, 2, 3} << QStringList{"{1,2}", "{1}", "30", "30"};
        QTest::newRow("dollar quotes with non-ASCII tags")
            << "select $€$ :a $€$, $ação$:a$ação$, $_1$ :a $_1$, :b::text"
            << QStringList{"B"} << QVariantList{"x"} << QStringList{" :a ", ":a", " :a ", "x"};
        // A newline between E'a' and '...' continues the same escape string, which gives "a' :x".
        // After the line comment, '\\\\' continues E'b' into "b\".
        QTest::newRow("escape string continued on the next line")
            << "select E'a'\n'\\' :x', E'b' -- :c\n  '\\\\', :y::int" << QStringList{"Y"} << QVariantList{5}
            << QStringList{"a' :x", "b\\", "5"};
        // In a plain string the backslash is literal, so 'a\' ends there. U&'\0041 :z' reads as "A
        // :z".
        QTest::newRow("backslash ends nothing in a plain string")
            << "select 'a\\', :x::text, U&'\\0041 :z'" << QStringList{"X"} << QVariantList{"b"}
            << QStringList{"a\\", "b", "A :z"};
        // A carriage return ends a line comment just as a newline does, so :b is a parameter.
        QTest::newRow("line comment ends at a carriage return")
            << "select 1 --c :z\r, :b::int" << QStringList{"B"} << QVariantList{3} << QStringList{"1", "3"};
        QTest::newRow("comments and quoted names")
            << "select /* :a /* :b */ :c */ :d::int as \"x\"\":e\", $q$x$q$||:f::text"
            << QStringList{"D", "F"} << QVariantList{4, "y"} << QStringList{"4", "xy"};
        QTest::newRow("casts and a repeated name")
            << "select :v::numeric(5,1)::text, :V::float8 * 2" << QStringList{"V"} << QVariantList{2.5}
            << QStringList{"2.5", "5"};
    }
    void serverReadsTheSame()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, expected);
        db::Query q(*m_conn, sql);
        QCOMPARE(q.parameterNames(), names);
        // values is aligned with names, so each name is bound to the value at its index.
        for (qsizetype i = 0; i < names.size(); ++i)
            q.bind(names[i], values[i]);
        q.exec();
        QCOMPARE(q.rowCount(), 1);
        QStringList got;
        // The single row's columns are read as text, in order, to compare with expected.
        for (int c = 0; c < q.columnCount(); ++c)
            got << q.text(0, c);
        QCOMPARE(got, expected);
    }

    // The fuzz target's check, on its seeds, so every build runs it.
    void seedCorpusKeepsThePromises_data()
    {
        QTest::addColumn<QString>("path");
        // Requiring at least ten files catches a corpus directory that is missing or empty, with
        // its path in the message.
        const QDir dir(QStringLiteral(NUVRA_SOURCE_DIR "/tests/db/fuzz_corpus"));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        QVERIFY2(files.size() >= 10, qPrintable(dir.path()));
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << dir.filePath(file);
    }
    void seedCorpusKeepsThePromises()
    {
        QFETCH(QString, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // namedParametersViolation returns an empty string when the input keeps its promises, and
        // otherwise a description that becomes the failure message.
        const QString problem = test::namedParametersViolation(QString::fromUtf8(f.readAll()));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(TestNamedParams)
#include "tst_namedparams.moc"
