// The fuzz targets' check over their seed corpora, so every build runs it:
// each seed read as each return kind keeps the reader's promises.
#include "common/returnparse_check.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace nuvra;

class TestReturnParsers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seedCorporaKeepThePromises_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        int seeds = 0;
        for (const char *planner : {"roadnet", "pathfind"}) {
            const QDir dir(QStringLiteral(NUVRA_SOURCE_DIR "/tests/planners/%1/fuzz_corpus").arg(QString::fromLatin1(planner)));
            const QStringList files = dir.entryList(QDir::Files, QDir::Name);
            QVERIFY2(files.size() >= 10, qPrintable(dir.path()));
            seeds += int(files.size());
            for (const QString &file : files)
                for (const auto kind : {test::ReturnKind::Roadnet, test::ReturnKind::PathFindPlain,
                                        test::ReturnKind::PathFindMonitoring})
                    QTest::addRow("%s/%s as %d", planner, qPrintable(file), int(kind))
                        << dir.filePath(file) << int(kind);
        }
        QVERIFY(seeds >= 20);
    }
    void seedCorporaKeepThePromises()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString problem = test::returnParseViolation(f.readAll(), test::ReturnKind(kind));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A file of the other planner is refused at its first line.
    void anotherPlannersFileIsRefused()
    {
        QFile f(QStringLiteral(NUVRA_SOURCE_DIR "/tests/planners/pathfind/fuzz_corpus/valid_plain.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        bool refused = false;
        try {
            planners::parseRetornoRoadnet(planners::returnLines(bytes));
        } catch (const planners::ReturnFileError &e) {
            refused = e.message().startsWith(u"Linha 1: ");
        }
        QVERIFY(refused);
        QCOMPARE(test::returnParseViolation(QByteArray("ABC1234;1;1;2026-12-14;1;1\r\n"), test::ReturnKind::Roadnet),
                 QString());
    }
};

QTEST_MAIN(TestReturnParsers)
#include "tst_returnparsers.moc"
