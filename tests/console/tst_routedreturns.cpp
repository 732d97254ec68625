// The stored return file written for viewing: into a folder of the user's
// own that nobody else can write into, never through a link at its name.
#include "console/core/routedreturns.h"
#include "frame/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace nuvra;

namespace {

// Gives back a marker instead of empty bytes when the file can't be opened, so a missing file
// shows up as its own value in a QCOMPARE failure.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestRoutedReturns : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    // The folder the tests expect, under the temporary directory and named with the real user id,
    // e.g. "nuvra-retornos-1000" for uid 1000.
    QString folder() const { return QDir(m_tmp.path()).filePath(QStringLiteral("nuvra-retornos-%1").arg(::getuid())); }

private Q_SLOTS:
    // Runs once before every test, so the code under test resolves its temporary folder inside
    // m_tmp.
    void initTestCase() { qputenv("TMPDIR", QFile::encodeName(m_tmp.path())); }
    void cleanup()
    {
        // A link at the folder's name is removed itself, not recursively, so cleanup never empties
        // the folder it points to.
        if (QFileInfo(folder()).isSymLink())
            QFile::remove(folder());
        else
            QDir(folder()).removeRecursively();
    }

    void freshFolderIsPrivate()
    {
        // The source name is Windows-style; only the part after the last backslash is expected as
        // the file name.
        const QString path = console::writeReturnFileForViewing(QStringLiteral("C:\\pasta\\retorno.txt"), "linha\r\n");
        QCOMPARE(path, QDir(folder()).filePath(QStringLiteral("retorno.txt")));
        QCOMPARE(read(path), QByteArray("linha\r\n"));
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(folder()).constData(), &st), 0);
        // Only the permission bits are compared; 0700 lets the owner alone read, write and enter.
        QCOMPARE(int(st.st_mode & 0777), 0700);
        // Written again: replaced whole, nothing else left in the folder.
        console::writeReturnFileForViewing(QStringLiteral("retorno.txt"), "outra");
        QCOMPARE(read(path), QByteArray("outra"));
        // Hidden entries are listed too, so a leftover temporary file from the rewrite would fail
        // here.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("retorno.txt")});
    }

    // Another user's link at the name: replaced, its target untouched.
    void linkAtTheNameIsNotFollowed()
    {
        QVERIFY(QDir().mkdir(folder()));
        // The folder is made private first, so the link is the only hostile thing in this case.
        QVERIFY(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QString target = QDir(m_tmp.path()).filePath(QStringLiteral("alvo"));
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("intocado");
        t.close();
        // Creates the link at "retorno.txt" pointing to target.
        QVERIFY(QFile::link(target, QDir(folder()).filePath(QStringLiteral("retorno.txt"))));
        const QString path = console::writeReturnFileForViewing(QStringLiteral("retorno.txt"), "conteúdo");
        QCOMPARE(read(target), QByteArray("intocado"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(read(path), QByteArray("conteúdo"));
    }

    // A folder others could plant in, or a link in its place: refused,
    // naming the folder, and nothing written anywhere.
    void folderNotTheUsersAloneIsRefused_data()
    {
        QTest::addColumn<bool>("asLink");
        QTest::newRow("mode 0777") << false;
        QTest::newRow("a link to another folder") << true;
    }
    void folderNotTheUsersAloneIsRefused()
    {
        QFETCH(bool, asLink);
        const QString elsewhere = QDir(m_tmp.path()).filePath(QStringLiteral("outra"));
        QVERIFY(QDir().mkpath(elsewhere));
        if (asLink) {
            QVERIFY(QFile::link(elsewhere, folder()));
        } else {
            QVERIFY(QDir().mkdir(folder()));
            // chmod is used directly because mkdir's mode is reduced by the umask.
            QCOMPARE(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
        }
        try {
            console::writeReturnFileForViewing(QStringLiteral("retorno.txt"), "x");
            QFAIL("written into a folder that is not the user's alone");
        } catch (const frame::Failure &e) {
            QVERIFY2(e.message().contains(folder()), qPrintable(e.message()));
        }
        // In the link row, elsewhere is the link's target, so this covers both ways of planting.
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList());
        // In the link row, folder() resolves to elsewhere, already checked above.
        if (!asLink)
            QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Needed here because cleanup removes only folder() or the link at it.
        QDir(elsewhere).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TestRoutedReturns)
#include "tst_routedreturns.moc"
