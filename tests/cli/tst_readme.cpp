// README.md's command-line examples run as written: each "./dev cli ..."
// line of its code blocks, in order, against the built nuvra-roteirizacao
// and a demo database the generator loads for this test with dev's seed and
// size. Each must end as its comment says ("exit N"), else with 0.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <libpq-fe.h>
#include <unistd.h>

namespace {

QString readSource(const QString &name)
{
    QFile f(QStringLiteral(NUVRA_SOURCE_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

struct Example {
    QString line;     // as the README writes it
    QStringList args; // what ./dev cli hands the program
    int exit = 0;
};

// The "./dev cli" lines of the fenced blocks; their comment (which may go
// on over the lines below) saying "exit N" gives the status they end with.
QList<Example> examples(const QString &readme)
{
    QList<Example> found;
    bool inBlock = false, commentGoesOn = false;
    static const QRegularExpression statedExit(QStringLiteral("\\bexit (\\d)\\b"));
    for (const QString &raw : readme.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u"```")) {
            inBlock = !inBlock;
            commentGoesOn = false;
            continue;
        }
        if (!inBlock)
            continue;
        QString comment;
        if (line.startsWith(u"./dev cli")) {
            const qsizetype hash = line.indexOf(u" #");
            Example e;
            e.line = line;
            e.args = QProcess::splitCommand(line.left(hash < 0 ? line.size() : hash));
            e.args.remove(0, 2);
            found << e;
            comment = hash < 0 ? QString() : line.mid(hash);
            commentGoesOn = true;
        } else if (commentGoesOn && line.startsWith(u'#')) {
            comment = line;
        } else {
            commentGoesOn = false;
        }
        if (const auto m = statedExit.match(comment); m.hasMatch())
            found.last().exit = m.captured(1).toInt();
    }
    return found;
}

void exec(PGconn *conn, const QString &sql)
{
    PGresult *r = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(r);
    const QString message = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        qFatal("%s", qPrintable(message));
}

} // namespace

class TestReadme : public QObject {
    Q_OBJECT
    QString m_name = QStringLiteral("t_readme_%1").arg(getpid());
    QTemporaryDir m_exports;

    void admin(const QString &sql)
    {
        PGconn *c = PQconnectdb("dbname=postgres");
        exec(c, sql);
        PQfinish(c);
    }

private Q_SLOTS:
    // The demo database as ./dev loads it: the host's files, then the
    // generator with dev's seed and size, for today.
    void initTestCase()
    {
        const QString dev = readSource(QStringLiteral("dev"));
        const auto setting = [&](const char *name) {
            const auto m = QRegularExpression(QStringLiteral("\\n%1=(\\d+)\\n").arg(QLatin1String(name))).match(dev);
            if (!m.hasMatch())
                qFatal("no %s in dev", name);
            return m.captured(1);
        };
        admin(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
        admin(QStringLiteral("create database %1").arg(m_name));
        PGconn *c = PQconnectdb(QByteArray("dbname=" + m_name.toUtf8()).constData());
        exec(c, QStringLiteral("set client_min_messages = warning"));
        for (const char *file : {"schema.sql", "routines.sql", "generator.sql"})
            exec(c, readSource(QStringLiteral("hostdb/") + QLatin1String(file)));
        exec(c, QStringLiteral("select nuvra_gen.gerar(%1, %2)").arg(setting("DEMO_SEED"), setting("DEMO_ORDERS")));
        // The planners' files go to a folder of this test, not the demo's
        // shared one; everything else is the demo's.
        exec(c, QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp ="
                               " replace(caminho_gravacao_arquivo_exp, '/tmp/nuvra/exporta', '%1')")
                    .arg(m_exports.path()));
        PQfinish(c);
    }
    void cleanupTestCase() { admin(QStringLiteral("drop database if exists %1 with (force)").arg(m_name)); }

    void examplesRunAsWritten()
    {
        const QList<Example> all = examples(readSource(QStringLiteral("README.md")));
        QVERIFY2(all.size() >= 8, "README.md's command-line examples were not found");
        int imports = 0;
        for (const Example &e : all) {
            QStringList args = e.args;
            if (!args.contains(u"--db"))
                args << QStringLiteral("--db") << QStringLiteral("dbname=%1 user=logistica").arg(m_name);
            QProcess cli;
            cli.setWorkingDirectory(QStringLiteral(NUVRA_SOURCE_DIR)); // ./dev runs from there
            cli.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"), args);
            QVERIFY(cli.waitForFinished(120000));
            const QString out = QString::fromUtf8(cli.readAllStandardOutput());
            const QString said = e.line + u'\n' + out + QString::fromUtf8(cli.readAllStandardError());
            QVERIFY2(cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == e.exit, qPrintable(said));
            // An import that succeeds made a return with manifests.
            if (args.first() == u"import" && e.exit == 0) {
                QVERIFY2(out.contains(u"Retorno: ") && !out.contains(u"Romaneios: nenhum"), qPrintable(said));
                ++imports;
            }
        }
        QVERIFY(imports >= 1);
    }
};

QTEST_MAIN(TestReadme)
#include "tst_readme.moc"
