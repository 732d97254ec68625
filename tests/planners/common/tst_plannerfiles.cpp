// How the planners' file writers fail: a fault never leaves a file under a
// planner's name, never writes through a link and never lands outside the
// export folder.
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "planners/common/plannerfixture.h"
#include "planners/generic/arquivoroteirizador.h"
#include "planners/pathfind/remessapathfind.h"
#include "planners/pathfind/remessaqueries.h"
#include "planners/roadnet/remessaroadnet.h"
#include "scripted.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace nuvra;
using namespace nuvra::planners;

namespace {

// The four writers under test. Generic goes through the generic planner's writer with orders built
// in memory instead of queries.
enum Writer { PathFindClient, PathFindOrder, RoadnetOrder, Generic };
// The ways a write is made to fail, or made to find a link already at the name the writer would
// take first.
enum Fault { DiskFull, ReadOnlyFolder, SessionLost, DanglingLinkAtName, LinkAtName, WindowsFolder };

// The fixed time every writer receives, so file names can be predicted. For example, 13-12-2026 at
// 10:15:30 gives "PED13122026_101530.txt" to the generic writer.
const QDateTime serverTime(QDate(2026, 12, 13), QTime(10, 15, 30));

// The name each writer takes first on that server time.
QString firstName(Writer writer)
{
    switch (writer) {
    case PathFindClient:
        return QStringLiteral("REMESSA_CLIENTE-13-12-2026.txt");
    case PathFindOrder:
        return QStringLiteral("REMESSA_PEDIDO-13-12-2026.txt");
    case RoadnetOrder:
        return QStringLiteral("Pedido-13-12-2026.txt");
    case Generic:
        break;
    }
    return QStringLiteral("PED13122026_101530.txt");
}

// Puts "_1" before the last four characters, the ".txt". For example, "Pedido-13-12-2026.txt"
// becomes "Pedido-13-12-2026_1.txt".
QString nextName(Writer writer)
{
    QString name = firstName(writer);
    return name.insert(name.size() - 4, QStringLiteral("_1"));
}

// Returns whether the folder could be made read-only. A non-root user keeps only owner read and
// search permissions.
bool readOnly(const QString &dir)
{
    if (geteuid() != 0)
        return QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root writes through permissions: a read-only bind mount stops it.
    return QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), dir, dir}) == 0 &&
           QProcess::execute(QStringLiteral("mount"),
                             {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), dir}) == 0;
}

// Called from the test's scope guard for every fault. It undoes both forms of readOnly: the bind
// mount when running as root, then owner read, write and search permissions.
void writable(const QString &dir)
{
    if (geteuid() == 0)
        QProcess::execute(QStringLiteral("umount"), {dir});
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

// Lets the enums travel in QTest data columns and through QFETCH.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Fault)

class TestPlannerFiles : public QObject {
    Q_OBJECT
    std::unique_ptr<test::RemessaDatabase> m_db;

    // Runs a writer; returns the path it reported, and whether it failed
    // (a message shown, or an exception for the generic planner).
    std::pair<QString, bool> run(Writer writer, const QString &folder, test::ScriptedMessages &messages)
    {
        // The context is built directly from the folder and the fixed time, without reading
        // parameters. The progress only records calls.
        test::LoggingProgress progress;
        const WriterContext context{folder, serverTime, progress, messages};
        db::Query first, items;
        // The client writer reads the client query. Both order writers read the order query and
        // then the items query.
        first.setSql(writer == PathFindClient ? sqlRemessaCliente() : sqlRemessaPedido());
        // The session ends while the items are read, after the order query.
        items.setSql(m_killItems ? QStringLiteral("select pg_terminate_backend(pg_backend_pid()), :CODIGO_EMPRESA")
                                 : sqlRemessaItensPedido());
        // A writer counts as failed when any shown message contains "error:".
        switch (writer) {
        case PathFindClient:
            return {geraRemessaCliente(context, 1, first), !messages.shown.filter(u"error:").isEmpty()};
        case PathFindOrder:
            return {geraRemessaPedido(context, 1, first, items), !messages.shown.filter(u"error:").isEmpty()};
        case RoadnetOrder:
            return {geraRemessaPedidoRoadnet(context, 1, first, items), !messages.shown.filter(u"error:").isEmpty()};
        case Generic:
            break;
        }
        // The generic planner receives 200 orders with only their number set. Each is keyed by its
        // number, right-justified to 15.
        ListaPedidosRoteirizador pedidos;
        for (int i = 0; i < 200; ++i) {
            TPedidoRoteirizador p;
            p.numeroPedido = QString::number(i).rightJustified(15);
            pedidos.append(p.numeroPedido, std::move(p));
        }
        try {
            // The generic writer returns a bare file name, so it is joined to the folder. Failure
            // is signalled by an exception and turned into an empty path.
            const QString name = geraArquivoRoteirizador(context, pedidos);
            return {QDir(folder).filePath(name), false};
        } catch (const std::exception &) {
            return {QString(), true};
        }
    }

    // Set by the SessionLost case and read by run, which swaps in the statement that ends the
    // session. init clears it.
    bool m_killItems = false;

private Q_SLOTS:
    // m_db->stage fills the IN clause under key 1 with 990001, 990002 and 990005, after clearing
    // it.
    void init()
    {
        // A fresh session each time: one of the faults ends it.
        m_db = std::make_unique<test::RemessaDatabase>(QStringLiteral("plannerfiles"));
        m_db->stage(1, {990001, 990002, 990005});
        m_killItems = false;
    }
    void cleanup() { m_db.reset(); }

    // Four writers times six faults, less the two SessionLost rows that are skipped, gives 22
    // rows.
    void faults_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<Fault>("fault");
        const std::pair<Writer, const char *> writers[] = {{PathFindClient, "PathFind client"},
                                                           {PathFindOrder, "PathFind order"},
                                                           {RoadnetOrder, "Roadnet order"},
                                                           {Generic, "generic"}};
        const std::pair<Fault, const char *> faults[] = {
            {DiskFull, "disk full"},           {ReadOnlyFolder, "read-only folder"},
            {SessionLost, "session lost"},     {DanglingLinkAtName, "dangling link at the name"},
            {LinkAtName, "link at the name"}, {WindowsFolder, "C:\\ folder"}};
        for (const auto &[writer, wname] : writers)
            for (const auto &[fault, fname] : faults) {
                // Only the order writers read a second statement; the generic planner reads none.
                if (fault == SessionLost && (writer == PathFindClient || writer == Generic))
                    continue;
                QTest::addRow("%s, %s", wname, fname) << writer << fault;
            }
    }
    void faults()
    {
        QFETCH(Writer, writer);
        QFETCH(Fault, fault);
        // root holds the export folder and is also the working directory during the write.
        // elsewhere lies outside both and holds the target of the link.
        QTemporaryDir root, elsewhere;
        QString folder = QDir(root.path()).filePath(QStringLiteral("exportacao"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = elsewhere.filePath(QStringLiteral("alvo.txt"));
        std::optional<rlimit> oldLimit;
        // Runs on every exit, including QSKIP and a failed QVERIFY. It puts back the file size
        // limit and makes the folder writable again so the temporary directory can be removed.
        auto restore = qScopeGuard([&] {
            if (oldLimit)
                setrlimit(RLIMIT_FSIZE, &*oldLimit);
            writable(folder);
        });

        switch (fault) {
        // With the soft size limit at 300 bytes, a larger write fails with an error. SIGXFSZ is
        // ignored so that exceeding the limit does not end the test process.
        case DiskFull: {
            rlimit limit;
            getrlimit(RLIMIT_FSIZE, &limit);
            oldLimit = limit;
            signal(SIGXFSZ, SIG_IGN);
            limit.rlim_cur = 300; // a few records
            setrlimit(RLIMIT_FSIZE, &limit);
            break;
        }
        case ReadOnlyFolder:
            if (!readOnly(folder))
                QSKIP("this machine cannot make a read-only folder for root");
            break;
        case SessionLost:
            m_killItems = true;
            break;
        // The link points at a path that does not exist yet. The writer must not create the file
        // through it.
        case DanglingLinkAtName:
            QVERIFY(QFile::link(target, QDir(folder).filePath(firstName(writer))));
            break;
        // The target exists with known content, which must survive unchanged.
        case LinkAtName: {
            QFile linked(target);
            QVERIFY(linked.open(QIODevice::WriteOnly));
            linked.write("do not touch");
            linked.close();
            QVERIFY(QFile::link(target, QDir(folder).filePath(firstName(writer))));
            break;
        }
        // A path with a drive letter and backslashes. The listing of root below shows whether
        // anything was created relative to the working directory.
        case WindowsFolder:
            folder = QStringLiteral("C:\\NUVRA\\Exportacao\\");
            break;
        }

        test::ScriptedMessages messages;
        const QString cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root.path()));
        const auto [path, failed] = run(writer, folder, messages);
        QDir::setCurrent(cwd);
        // Restored right after the writer so the checks below can read files freely. Resetting
        // oldLimit keeps the guard from restoring it a second time.
        if (oldLimit) {
            setrlimit(RLIMIT_FSIZE, &*oldLimit);
            oldLimit.reset();
        }

        const bool link = fault == DanglingLinkAtName || fault == LinkAtName;
        if (link) {
            // The name is taken: the file goes to the next number, the link stays as it was.
            QVERIFY2(!failed, qPrintable(messages.shown.join(u'\n')));
            QCOMPARE(QFileInfo(path).fileName(), nextName(writer));
            QVERIFY(QFileInfo(QDir(folder).filePath(firstName(writer))).isSymLink());
            // A dangling target must still be missing afterwards, and an existing one must still
            // be there.
            QCOMPARE(QFileInfo::exists(target), fault == LinkAtName);
            if (fault == LinkAtName)
                QCOMPARE(test::readBytes(target), QByteArray("do not touch"));
            return;
        }
        QVERIFY2(failed, qPrintable(messages.shown.join(u'\n')));
        QCOMPARE(path, QString());
        if (fault == WindowsFolder) {
            // Nothing created where the program runs, and the parameter to fix is named.
            QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{QStringLiteral("exportacao")});
            // The generic writer fails only by an exception, with nothing shown, so its messages
            // are not checked.
            if (writer != Generic) {
                QVERIFY(messages.shown.value(0).contains(u"Caminho Arquivo Exportação"));
                QVERIFY(messages.shown.value(0).contains(u"Roteirização"));
            }
            return;
        }
        // Nothing at all in the folder: no planner's name, no temporary left behind.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPlannerFiles)
#include "tst_plannerfiles.moc"
