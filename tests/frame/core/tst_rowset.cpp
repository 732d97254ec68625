// The row set's storage: rows that gain, lose and reorder rows keep every
// value, copies are independent, and a set spans many blocks.
#include "frame/core/rowset.h"

#include <QTest>

using nuvra::frame::RowSet;

namespace {

// Rows 0..n-1 with a key, a text and a null column.
RowSet numbered(int n)
{
    RowSet set({QStringLiteral("KEY"), QStringLiteral("NAME"), QStringLiteral("EMPTY")});
    for (int i = 0; i < n; ++i)
        set.appendRow({i, QStringLiteral("row %1").arg(i), QVariant()});
    return set;
}

QList<int> keys(const RowSet &set)
{
    QList<int> out;
    for (int r = 0; r < set.rowCount(); ++r) {
        out << set.value(r, 0).toInt();
        if (set.value(r, 1).toString() != QStringLiteral("row %1").arg(out.last()))
            return {-1}; // a row's values came apart
    }
    return out;
}

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i < to; ++i)
        out << i;
    return out;
}

} // namespace

class TstRowSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void manyBlocksKeepEveryValue()
    {
        const RowSet set = numbered(5000); // hundreds of blocks
        QCOMPARE(set.rowCount(), 5000);
        QCOMPARE(keys(set), range(0, 5000));
        QVERIFY(set.value(4999, 2).isNull());
        QCOMPARE(set.fieldIndex(QStringLiteral("name")), 1);
    }

    void copiesAreIndependent()
    {
        RowSet a = numbered(300);
        RowSet b = a;
        b.setValue(10, 1, QStringLiteral("changed"));
        b.keepRows({5, 4});
        QCOMPARE(a.rowCount(), 300);
        QCOMPARE(a.value(10, 1).toString(), QStringLiteral("row 10"));
        QCOMPARE(keys(b), QList<int>({5, 4}));
        a = b; // assigned over: a's old blocks go, b stays
        b.setValue(0, 0, 99);
        QCOMPARE(keys(a), QList<int>({5, 4}));
    }

    void movedFromSetCanBeFilledAgain()
    {
        RowSet a = numbered(3);
        RowSet b = std::move(a);
        a = numbered(2); // the moved-from set never writes into b's blocks
        a.appendRow({7, QStringLiteral("row 7"), QVariant()});
        QCOMPARE(keys(a), QList<int>({0, 1, 7}));
        QCOMPARE(keys(b), QList<int>({0, 1, 2}));
    }

    void rowsTakenOverStayWhole()
    {
        RowSet a = numbered(500);
        RowSet b = numbered(700);
        b.keepRows({699, 0}); // b's rows no longer in block order
        a.takeRowsOf(std::move(b));
        QCOMPARE(b.rowCount(), 0);
        b = numbered(1); // b gets blocks of its own again
        a.appendRow({1000, QStringLiteral("row 1000"), QVariant()});
        QCOMPARE(keys(a), range(0, 500) + QList<int>({699, 0, 1000}));
        QCOMPARE(keys(b), QList<int>({0}));
        RowSet other({QStringLiteral("KEY")});
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, a.takeRowsOf(std::move(other)));
    }

    void reorderAndDrop_data()
    {
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("reversed") << QList<int>({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
        QTest::newRow("some dropped") << QList<int>({0, 2, 9});
        QTest::newRow("none") << QList<int>();
    }
    void reorderAndDrop()
    {
        QFETCH(QList<int>, kept);
        RowSet set = numbered(10);
        set.keepRows(std::vector<int>(kept.cbegin(), kept.cend()));
        QCOMPARE(keys(set), kept);
        set.appendRow({42, QStringLiteral("row 42"), QVariant()}); // still grows
        QCOMPARE(set.value(set.rowCount() - 1, 0).toInt(), 42);
    }

    void keepRowsRefusesARowTwiceOrMissing()
    {
        RowSet set = numbered(3);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, set.keepRows({0, 0}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, set.keepRows({3}));
        QCOMPARE(keys(set), range(0, 3)); // untouched by a refusal
    }

    void compactInPlace()
    {
        // The pending list after a run: rows 1 and 3 leave, row 2 is replaced.
        RowSet set = numbered(5);
        RowSet fresh = numbered(3);
        fresh.setValue(2, 1, QStringLiteral("row 2")); // same values, from another set
        set.moveRow(2, 1);
        set.assignRow(1, fresh, 2);
        set.moveRow(4, 2);
        set.truncate(3);
        QCOMPARE(keys(set), QList<int>({0, 2, 4}));
    }
};

QTEST_GUILESS_MAIN(TstRowSet)
#include "tst_rowset.moc"
