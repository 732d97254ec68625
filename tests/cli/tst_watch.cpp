// nuvra-roteirizacao watch, the built binary on real folders and the test
// database: a file is read only when whole, refused files go aside with
// their report, a vanished file and a lost session do not stop it, and a
// stop signal waits for the import under way.
#include "importfixture.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QScopeGuard>

using namespace nuvra;

namespace {

// The text "<missing>" is returned when the file cannot be opened, so a comparison fails and shows
// it instead of matching empty bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Truncates the file first. A failed open or a short write ends the whole test binary through
// qFatal.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The watch running, what it said so far, and waits for what it says next.
// The deadlines only keep a broken run from hanging the suite.
class Watch {
public:
    // The built binary starts at construction; everything it prints is collected only when read()
    // is called.
    explicit Watch(const QStringList &args)
    {
        m_process.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"), args);
        m_process.waitForStarted();
    }
    // A watch still running when a test ends, including one that failed, is killed, so nothing
    // keeps watching the temporary folder.
    ~Watch()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Until the output (or standard error) holds text `times` times; false
    // once the process ended or the output names `unless` (the text would
    // come too late).
    bool waitOut(const QString &text, int times = 1) { return wait(m_out, text, times, {}); }
    // The unless text is looked for only in standard output, even when waiting on standard error.
    bool waitErr(const QString &text, int times = 1, const QString &unless = {})
    {
        return wait(m_err, text, times, unless);
    }

    // SIGTERM, then the exit code (-1 when it did not end normally).
    int stop()
    {
        m_process.terminate();
        return finish();
    }
    // Waits up to 120 s and reads the last output, so out() and said() hold everything the process
    // printed.
    int finish()
    {
        if (!m_process.waitForFinished(120000))
            return -1;
        read();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    QString out() const { return m_out; }
    // Both streams together, used as the failure message of the checks.
    QString said() const { return m_out + u"\n--- stderr:\n"_qs + m_err; }
    QProcess &process() { return m_process; }

private:
    void read()
    {
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        m_err += QString::fromUtf8(m_process.readAllStandardError());
    }
    // Each pass reads new output and counts occurrences in everything printed since start, so
    // times 2 means the second report overall. It fails at once when unless shows up in standard
    // output, when the process has ended or when the deadline passes. Otherwise it waits up to 50
    // ms for more output.
    bool wait(const QString &where, const QString &text, int times, const QString &unless)
    {
        const QDeadlineTimer deadline(120000);
        for (;;) {
            read();
            if (where.count(text) >= times)
                return true;
            if ((!unless.isEmpty() && m_out.contains(unless)) || m_process.state() == QProcess::NotRunning ||
                deadline.hasExpired())
                return false;
            m_process.waitForReadyRead(50);
        }
    }

    QProcess m_process;
    QString m_out, m_err;
};

} // namespace

class TestWatch : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ImportDatabase> m_db;

    // Argument order: watch, --company N, the folder, any extras, then --db with the fixture's
    // connection plus user=logistica.
    QStringList watchArgs(int company, const QString &folder, const QStringList &extra = {})
    {
        return QStringList{u"watch"_qs, u"--company"_qs, QString::number(company), folder} + extra +
               QStringList{u"--db"_qs, m_db->db->conninfo() + u" user=logistica"_qs};
    }
    // One roadnet line per order, with the same plate, code and date and a 1-based sequence. Two
    // orders give lines with sequences 1 and 2, joined with CRLF.
    static QByteArray roadnet(const QStringList &orders)
    {
        QStringList lines;
        for (int i = 0; i < orders.size(); ++i)
            lines << test::roadnetLine(u"ABC1234"_qs, u"10"_qs, QString::number(i + 1), u"2026-12-14"_qs, orders[i], u"1"_qs);
        return test::crlf(lines);
    }
    // The return the line names: "name: importado no retorno N; ...".
    // Until the watch's session waits on a row lock.
    bool waitForLockedImport(Watch &watch)
    {
        const QDeadlineTimer deadline(120000);
        // Polls every 20 ms for a session of user logistica in this database that is waiting on a
        // lock. It gives up at the deadline or when the watch is no longer running.
        while (m_db->scalar(u"select count(*) from pg_stat_activity where usename = 'logistica'"
                            " and datname = current_database() and wait_event_type = 'Lock'"_qs)
                   .toInt() == 0) {
            if (deadline.hasExpired() || watch.process().state() != QProcess::Running)
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    static QString returnOf(const QString &out, const QString &name)
    {
        // For "a.txt: importado no retorno 42; Romaneios..." it takes the text after the prefix up
        // to the first ';', which gives "42". It gives an empty string when the name was not
        // reported.
        return out.section(name + u": importado no retorno "_qs, 1).section(u';', 0, 0);
    }

private Q_SLOTS:
    // One database serves every test in this class.
    void initTestCase() { m_db = std::make_unique<test::ImportDatabase>(QStringLiteral("watch")); }
    void cleanupTestCase() { m_db.reset(); }

    // In this data, refusals about the folder or company exit with 1 and argument errors exit with
    // 2.
    void refused_data()
    {
        // DIR: an empty folder; FILE: a file; EXPORTS: a folder that is company 5's export folder
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("said");
        QTest::newRow("a folder that does not exist")
            << QStringList{u"watch"_qs, u"--company"_qs, u"5"_qs, u"/nao/existe"_qs} << 1
            << u"A pasta \"/nao/existe\" não existe."_qs;
        QTest::newRow("a file for the folder") << QStringList{u"watch"_qs, u"--company"_qs, u"5"_qs, u"FILE"_qs} << 1
                                               << u"não é uma pasta."_qs;
        QTest::newRow("a company without returns")
            << QStringList{u"watch"_qs, u"--company"_qs, u"2"_qs, u"DIR"_qs} << 1
            << u"A empresa 2 não recebe arquivos de retorno (LAYOUT_EXPORTACAO_DADOS 1)"_qs;
        QTest::newRow("routes from a service, not files")
            << QStringList{u"watch"_qs, u"--company"_qs, u"3"_qs, u"DIR"_qs} << 1
            << u"A empresa 3 não recebe arquivos de retorno (LAYOUT_EXPORTACAO_DADOS 2)"_qs;
        QTest::newRow("the company's export folder")
            << QStringList{u"watch"_qs, u"--company"_qs, u"5"_qs, u"EXPORTS"_qs} << 1
            << u"é a das remessas da empresa 5 (CAMINHO_GRAVACAO_ARQUIVO_EXP)"_qs;
        QTest::newRow("no folder") << QStringList{u"watch"_qs, u"--company"_qs, u"5"_qs} << 2 << u"Informe a pasta"_qs;
        QTest::newRow("an interval that is no number")
            << QStringList{u"watch"_qs, u"--company"_qs, u"5"_qs, u"DIR"_qs, u"--interval"_qs, u"cinco"_qs} << 2
            << u"--interval S."_qs;
        QTest::newRow("--once for another command")
            << QStringList{u"returns"_qs, u"--company"_qs, u"5"_qs, u"--once"_qs} << 2
            << u"--interval e --once só se aplicam ao watch."_qs;
    }
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QString, said);
        QTemporaryDir dir;
        // The DIR, FILE and EXPORTS arguments are replaced by a real empty folder, a real file and
        // the export folder set below.
        if (const qsizetype at = args.indexOf(u"DIR"_qs); at >= 0)
            args[at] = dir.path();
        if (const qsizetype at = args.indexOf(u"FILE"_qs); at >= 0)
            args[at] = m_db->file(u"nao-e-pasta.txt"_qs, "x");
        const QVariant exports = m_db->scalar(u"select caminho_gravacao_arquivo_exp from nuvra_ven.parametros"
                                              " where codigo_empresa = 5"_qs);
        const auto setExports = [&](const QString &value) {
            m_db->sql(u"update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = %1 where codigo_empresa = 5"_qs.arg(
                value));
        };
        const qsizetype exportsAt = args.indexOf(u"EXPORTS"_qs);
        // The guard puts company 5's export folder back even when a check below returns early.
        const auto restore = qScopeGuard([&] {
            if (exportsAt >= 0)
                setExports(exports.isNull() ? u"null"_qs : u"'"_qs + exports.toString().replace(u"'"_qs, u"''"_qs) + u"'"_qs);
        });
        if (exportsAt >= 0) {
            // A trailing slash, so the refusal must come from comparing folders, not strings.
            args[exportsAt] = dir.path() + u"/"_qs; // the same folder written another way
            setExports(u"'"_qs + dir.path() + u"'"_qs);
        }
        // With --once the watch ends after one look, so finish() returns its exit code.
        Watch watch(args + QStringList{u"--once"_qs, u"--db"_qs, m_db->db->conninfo() + u" user=logistica"_qs});
        QCOMPARE(watch.finish(), exit);
        QVERIFY2(watch.said().contains(said), qPrintable(watch.said()));
        // A refused run leaves the folder empty: no processados/ or rejeitados/ is created in it.
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // Written in pieces, each left longer than two looks while the writer
    // holds the file open: the size alone would call it whole. It is read
    // once, whole, after it was closed.
    void slowCopyReadWhenWhole()
    {
        QTemporaryDir dir;
        // --verbose makes the "still open" notices appear on standard error; the interval is 0.2
        // s.
        Watch watch(watchArgs(5, dir.path(), {u"--interval"_qs, u"0.2"_qs, u"--verbose"_qs}));
        const QByteArray whole = roadnet({u"885001"_qs, u"885002"_qs});
        const qsizetype firstLine = whole.indexOf('\n') + 1;
        // Three pieces: the first line, the next 10 bytes, and the rest.
        const QList<QByteArray> pieces{whole.left(firstLine), whole.mid(firstLine, 10), whole.mid(firstLine + 10)};
        QFile file(dir.filePath(u"retorno.txt"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < pieces.size(); ++i) {
            QCOMPARE(file.write(pieces[i]), pieces[i].size());
            QVERIFY(file.flush());
            if (i + 1 == pieces.size())
                break;
            // After piece i the notice must appear for the (i+1)th time. If the file's name shows
            // up in standard output first, the watch acted on it too early and the wait fails at
            // once.
            QVERIFY2(watch.waitErr(u"retorno.txt: sem mudança, mas ainda aberto para gravação"_qs, i + 1,
                                   u"retorno.txt:"_qs),
                     qPrintable(watch.said()));
            // While the file is held open, no outcome for it may be printed.
            QVERIFY2(!watch.out().contains(u"retorno.txt"_qs), qPrintable(watch.said()));
        }
        file.close();
        QVERIFY2(watch.waitOut(u"retorno.txt: importado no retorno "_qs), qPrintable(watch.said()));
        QCOMPARE(watch.stop(), 0);
        // Two mentions, both on the one outcome line: the file's own name and its place in
        // processados/.
        QCOMPARE(watch.out().count(u"retorno.txt"_qs), 2); // its line names it and where it went

        const QString id = returnOf(watch.out(), u"retorno.txt"_qs);
        QVERIFY2(watch.out().contains(u"retorno.txt: importado no retorno %1; Romaneios: 1 ("_qs.arg(id)) &&
                     watch.out().contains(u"; movido para processados/retorno.txt.\n"_qs),
                 qPrintable(watch.said()));
        // The stored bytes equal the whole file, so it was read once after it was complete, not in
        // pieces.
        QCOMPARE(m_db->scalar(u"select encode(arquivo, 'hex') from nuvra_ven.retorno_roteirizador"
                              " where id_retorno_roteirizador = %1"_qs.arg(id))
                     .toString(),
                 QString::fromLatin1(whole.toHex()));
        QCOMPARE(m_db->scalar(u"select count(*) from nuvra_ven.retorno_roteirizador_pedido"
                              " where id_retorno_roteirizador = %1"_qs.arg(id))
                     .toInt(),
                 2);
        QCOMPARE(readAll(dir.filePath(u"processados/retorno.txt"_qs)), whole);
        const QString report = QString::fromUtf8(readAll(dir.filePath(u"processados/retorno.relatorio.txt"_qs)));
        QVERIFY2(report.contains(u"Resultado: importado\n"_qs) && report.contains(u"Retorno: %1\n"_qs.arg(id)),
                 qPrintable(report));
        // A successful import creates no rejeitados folder.
        QVERIFY(!QFileInfo::exists(dir.filePath(u"rejeitados"_qs)));
        QVERIFY(watch.out().endsWith(
            u"Vigilância encerrada (SIGTERM) entre dois arquivos: nenhuma importação ficou pela metade.\n"_qs));
    }

    // --once: refused files go to rejeitados/ with their reports, beside
    // (never over) what is there already; hidden files and temporaries stay.
    void refusedFilesGoAside()
    {
        QTemporaryDir dir;
        // A two-stop file whose second order, 880020, is reported below as cancelled or rejected,
        // giving one inconsistency.
        const QByteArray rejected =
            test::crlf({test::pathfindHeader(u"ABC1234"_qs, 2, u"10"_qs, u"0"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"1"_qs, u"880001"_qs, u"880002"_qs, u"-1"_qs, u"-2"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"2"_qs, u"880001"_qs, u"880020"_qs, u"-1"_qs, u"-2"_qs)});
        write(dir.filePath(u"inconsistente.txt"_qs), rejected);
        write(dir.filePath(u"quebrado.txt"_qs), "isto não é um retorno\r\n");
        {
            QFile big(dir.filePath(u"grande.txt"_qs)); // sparse: above the importers' cap, nothing on disk
            // resize makes a 65 MB file that takes no disk space. It is above the 64 MB limit in
            // the expected output.
            QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(65ll << 20));
        }
        // A hidden file and a .part file hold the same content, yet both must be left in place.
        write(dir.filePath(u".oculto.txt"_qs), rejected);
        write(dir.filePath(u"chegando.part"_qs), rejected);
        QVERIFY(QDir(dir.path()).mkdir(u"rejeitados"_qs));
        // Files that already sit in rejeitados/ under the same names force the new ones to
        // inconsistente-2.txt and its report.
        write(dir.filePath(u"rejeitados/inconsistente.txt"_qs), "antigo");
        write(dir.filePath(u"rejeitados/inconsistente.relatorio.txt"_qs), "antigo");
        // Snapshot of the database's traces; refused files must not change them.
        const test::Traces before = m_db->traces();

        // Company 1 with --once; refused files make the run exit with 1.
        Watch watch(watchArgs(1, dir.path(), {u"--once"_qs, u"--interval"_qs, u"0.2"_qs}));
        QCOMPARE(watch.finish(), 1);
        // The expected lines come in name order, and each names where its file was moved.
        QCOMPARE(watch.out(),
                 u"grande.txt: não importado: Não foi possível importar o arquivo. Ocorreu o seguinte erro: O arquivo "
                 "tem 65 MB; um arquivo de retorno tem no máximo 64 MB.; movido para rejeitados/grande.txt.\n"
                 "inconsistente.txt: recusado, 1 inconsistência(s); nada foi importado; movido para "
                 "rejeitados/inconsistente-2.txt.\n"
                 "quebrado.txt: não importado: Não foi possível importar o arquivo! O arquivo selecionado não é válido. "
                 "Cabeçalho com tamanho diferente de 90 O arquivo não é um retorno deste roteirizador; nada foi "
                 "importado.; movido para rejeitados/quebrado.txt.\n"_qs);
        // Nothing was written to the database by any of the three files.
        QCOMPARE(m_db->traces(), before);

        const QDir aside(dir.filePath(u"rejeitados"_qs));
        QCOMPARE(readAll(aside.filePath(u"inconsistente.txt"_qs)), QByteArray("antigo"));
        QCOMPARE(readAll(aside.filePath(u"inconsistente.relatorio.txt"_qs)), QByteArray("antigo"));
        QCOMPARE(readAll(aside.filePath(u"inconsistente-2.txt"_qs)), rejected);
        const QString report = QString::fromUtf8(readAll(aside.filePath(u"inconsistente-2.relatorio.txt"_qs)));
        QVERIFY2(report.contains(u"Resultado: recusado, nada foi importado\n"_qs) &&
                     report.contains(u"Pedido\tPlaca\tMensagem\n880020\tABC1234\tO pedido está cancelado ou reprovado.\n"_qs),
                 qPrintable(report));
        QCOMPARE(QFileInfo(aside.filePath(u"grande.txt"_qs)).size(), 65ll << 20);
        const QString broken = QString::fromUtf8(readAll(aside.filePath(u"quebrado.relatorio.txt"_qs)));
        QVERIFY2(broken.contains(u"Cabeçalho com tamanho diferente de 90"_qs), qPrintable(broken));
        // Only the hidden file and the .part file remain directly in the folder; directories are
        // left out of this list.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{u".oculto.txt"_qs, u"chegando.part"_qs}));
        QVERIFY(!QFileInfo::exists(dir.filePath(u"processados"_qs)));
    }

    // A file taken away before it was read is said and skipped; a session
    // the server ended is opened again for the next file.
    void vanishedFileAndLostSession()
    {
        QTemporaryDir dir;
        // --verbose is needed for the "still open" notice the wait below looks for.
        Watch watch(watchArgs(5, dir.path(), {u"--interval"_qs, u"0.2"_qs, u"--verbose"_qs}));
        {
            QFile file(dir.filePath(u"sumido.txt"_qs));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(roadnet({u"885003"_qs}));
            QVERIFY(file.flush());
            QVERIFY2(watch.waitErr(u"sumido.txt: sem mudança, mas ainda aberto para gravação"_qs, 1, u"sumido.txt:"_qs),
                     qPrintable(watch.said()));
            // The file is removed after the watch has seen it but while it is still open, so it
            // vanishes before it is read.
            QVERIFY(QFile::remove(file.fileName()));
        }
        QVERIFY2(watch.waitOut(u"sumido.txt: sumiu da pasta antes de ser lido; nada foi importado.\n"_qs),
                 qPrintable(watch.said()));

        // Ends the watch's database session from the server. The count of 1 also checks that the
        // watch holds a single session.
        QCOMPARE(m_db->scalar(u"select count(pg_terminate_backend(pid)) from pg_stat_activity"
                              " where usename = 'logistica' and datname = current_database()"_qs)
                     .toInt(),
                 1);
        // The same order as the vanished file, which imported nothing, so it can be imported now
        // on the new session.
        const QByteArray bytes = roadnet({u"885003"_qs});
        write(dir.filePath(u"novo.txt"_qs), bytes);
        QVERIFY2(watch.waitOut(u"novo.txt: importado no retorno "_qs), qPrintable(watch.said()));
        // The reconnect notice goes to standard error.
        QVERIFY2(watch.waitErr(u"A conexão com o banco de dados caiu; uma nova foi aberta."_qs), qPrintable(watch.said()));
        QCOMPARE(watch.stop(), 0);
        const QString id = returnOf(watch.out(), u"novo.txt"_qs);
        QCOMPARE(m_db->scalar(u"select encode(arquivo, 'hex') from nuvra_ven.retorno_roteirizador"
                              " where id_retorno_roteirizador = %1"_qs.arg(id))
                     .toString(),
                 QString::fromLatin1(bytes.toHex()));
        QCOMPARE(readAll(dir.filePath(u"processados/novo.txt"_qs)), bytes);
    }

    // The session ended by the server while an import waits on a row
    // another session holds: nothing of it stays, the file stays in the
    // folder, and the next look imports it on a new session.
    void sessionLostDuringImport()
    {
        QTemporaryDir dir;
        const QByteArray bytes =
            test::crlf({test::pathfindHeader(u"ABC1234"_qs, 1, u"10"_qs, u"0"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"1"_qs, u"880001"_qs, u"880003"_qs, u"-1"_qs, u"-2"_qs)});
        write(dir.filePath(u"caiu.txt"_qs), bytes);
        // A second session, which is not logistica, locks order 880003 FOR UPDATE in an open
        // transaction, so the import blocks on it.
        PGconn *holder = PQconnectdb(m_db->db->conninfo().toUtf8().constData());
        // Finishing the connection also ends its open transaction when a check fails first.
        const auto close = qScopeGuard([&] { PQfinish(holder); });
        PQclear(PQexec(holder, "begin"));
        PQclear(PQexec(holder, "select 1 from nuvra_ven.pedido where sequencial_pedido = 880003 for update"));

        Watch watch(watchArgs(1, dir.path(), {u"--interval"_qs, u"0.2"_qs}));
        QVERIFY2(waitForLockedImport(watch), qPrintable(watch.said()));
        // Ends the watch's session while its import waits on the lock.
        QCOMPARE(m_db->scalar(u"select count(pg_terminate_backend(pid)) from pg_stat_activity"
                              " where usename = 'logistica' and datname = current_database()"_qs)
                     .toInt(),
                 1);
        QVERIFY2(watch.waitOut(u"caiu.txt: a conexão com o banco de dados caiu durante a importação; nada foi "
                               "importado e o arquivo fica na pasta para a próxima tentativa.\n"_qs),
                 qPrintable(watch.said()));
        // The file is left unchanged in the folder for the next look.
        QCOMPARE(readAll(dir.filePath(u"caiu.txt"_qs)), bytes);
        // Releasing the lock lets the next attempt go through.
        PQclear(PQexec(holder, "commit"));
        QVERIFY2(watch.waitOut(u"caiu.txt: importado no retorno "_qs), qPrintable(watch.said()));
        QCOMPARE(watch.stop(), 0);
        // Exactly one stored return holds these bytes, so the attempt that failed left nothing
        // behind.
        QCOMPARE(m_db->scalar(u"select count(*) from nuvra_ven.retorno_roteirizador where arquivo = '\\x%1'::bytea"_qs.arg(
                                  QString::fromLatin1(bytes.toHex())))
                     .toInt(),
                 1);
        QCOMPARE(readAll(dir.filePath(u"processados/caiu.txt"_qs)), bytes);
    }

    // SIGTERM while an import waits on a row another session holds: the
    // import finishes whole, the file goes to processados/, the next file is
    // not started and stays for the next run.
    void stopWaitsForTheImport()
    {
        QTemporaryDir dir;
        // a.txt holds order 885005, which is locked below; b.txt is meant to wait.
        const QByteArray first = roadnet({u"885004"_qs, u"885005"_qs});
        const QByteArray second = roadnet({u"885006"_qs});
        write(dir.filePath(u"a.txt"_qs), first);
        write(dir.filePath(u"b.txt"_qs), second);
        PGconn *holder = PQconnectdb(m_db->db->conninfo().toUtf8().constData());
        const auto close = qScopeGuard([&] { PQfinish(holder); });
        const auto exec = [&](const char *sql) {
            PGresult *r = PQexec(holder, sql);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            PQclear(r);
            return ok;
        };
        QVERIFY(exec("begin"));
        QVERIFY(exec("select 1 from nuvra_ven.pedido where sequencial_pedido = 885005 for update"));

        Watch watch(watchArgs(5, dir.path(), {u"--interval"_qs, u"0.2"_qs}));
        QVERIFY2(waitForLockedImport(watch), qPrintable(watch.said()));
        // SIGTERM is sent while a.txt's import is blocked. The commit after it lets that import
        // finish.
        watch.process().terminate();
        QVERIFY(exec("commit"));
        // The watch exits with 0 after finishing the import it had started.
        QCOMPARE(watch.finish(), 0);

        const QString id = returnOf(watch.out(), u"a.txt"_qs);
        // The output ends with a.txt moved to processados/ and then the stop line. b.txt never
        // gets an outcome line.
        QVERIFY2(watch.out().endsWith(u"; movido para processados/a.txt.\nVigilância encerrada (SIGTERM) entre dois "
                                      "arquivos: nenhuma importação ficou pela metade.\n"_qs),
                 qPrintable(watch.said()));
        QCOMPARE(m_db->scalar(u"select count(*) from nuvra_ven.retorno_roteirizador_pedido"
                              " where id_retorno_roteirizador = %1"_qs.arg(id))
                     .toInt(),
                 2);
        // Both of a.txt's orders were given a romaneio, so the import finished whole.
        QCOMPARE(m_db->scalar(u"select count(*) from nuvra_ven.pedido where sequencial_pedido in (885004, 885005)"
                              " and sequencial_romaneio is not null"_qs)
                     .toInt(),
                 2);
        // b.txt's order was not touched, and b.txt is still in the folder as written.
        QCOMPARE(m_db->scalar(u"select count(*) from nuvra_ven.pedido where sequencial_pedido = 885006"
                              " and sequencial_romaneio is not null"_qs)
                     .toInt(),
                 0);
        QCOMPARE(readAll(dir.filePath(u"processados/a.txt"_qs)), first);
        QCOMPARE(readAll(dir.filePath(u"b.txt"_qs)), second);
    }
};

QTEST_MAIN(TestWatch)
#include "tst_watch.moc"
