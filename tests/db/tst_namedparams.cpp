#include "db/namedparams.h"

#include <QTest>

using nuvra::db::parseNamedParameters;

class TestNamedParams : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rewrites_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("plain") << "select * from t where a = :a and b = :B" << "select * from t where a = $1 and b = $2"
                               << QStringList{"A", "B"};
        QTest::newRow("repeated name, any case")
            << "x = :CODIGO_EMPRESA or y = :codigo_empresa and z = :Data_Inicial"
            << "x = $1 or y = $1 and z = $2" << QStringList{"CODIGO_EMPRESA", "DATA_INICIAL"};
        QTest::newRow("numeric name") << "where k = :1 and (u = :2)" << "where k = $1 and (u = $2)"
                                      << QStringList{"1", "2"};
        QTest::newRow("cast is not a parameter") << "select :v::numeric, x::text" << "select $1::numeric, x::text"
                                                 << QStringList{"V"};
        QTest::newRow("assignment") << "begin x := :v; end" << "begin x := $1; end" << QStringList{"V"};
        QTest::newRow("quoted string") << "select ':a', 'it''s :b', :c" << "select ':a', 'it''s :b', $1"
                                       << QStringList{"C"};
        QTest::newRow("escape string") << "select E'\\' :a', :b" << "select E'\\' :a', $1" << QStringList{"B"};
        QTest::newRow("quoted identifier") << "select \":x\" from t where a=:y" << "select \":x\" from t where a=$1"
                                           << QStringList{"Y"};
        QTest::newRow("line comment") << "select 1 -- :a\n, :b" << "select 1 -- :a\n, $1" << QStringList{"B"};
        QTest::newRow("block comment, nested") << "/*PRG :a /* :b */ :c */ select :d"
                                               << "/*PRG :a /* :b */ :c */ select $1" << QStringList{"D"};
        QTest::newRow("dollar quote") << "do $f$ begin perform :a; end $f$; select :b"
                                      << "do $f$ begin perform :a; end $f$; select $1" << QStringList{"B"};
        QTest::newRow("array slice") << "select a[1:2], a[lo:hi] from t" << "select a[1:2], a[lo:hi] from t"
                                     << QStringList{};
        QTest::newRow("lone colon") << "select ': ' || :x, : y" << "select ': ' || $1, : y" << QStringList{"X"};
        QTest::newRow("division next to parameter") << "select 10/:n" << "select 10/$1" << QStringList{"N"};
        QTest::newRow("unterminated quote") << "select 'abc :x" << "select 'abc :x" << QStringList{};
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
};

QTEST_GUILESS_MAIN(TestNamedParams)
#include "tst_namedparams.moc"
