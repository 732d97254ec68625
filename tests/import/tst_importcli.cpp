// nuvra-roteirizacao import, the built binary against the test database:
// the layout's importer by the company's settings, what it prints, its exits;
// and undo's refusal of a planner's return.
#include "importfixture.h"

#include <QProcess>
#include <QScopeGuard>

using namespace nuvra;

// Every slot runs the built nuvra-roteirizacao binary as a separate process against one
// ImportDatabase shared by the whole class. So each case that imports must undo its return with
// pkg_romaneio.desfazer_roteirizados, or later cases would find those orders already routed.
class TestImportCli : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ImportDatabase> m_db;

private Q_SLOTS:
    // The database is created once, under the name "importcli", before the first slot;
    // cleanupTestCase releases it after the last one.
    void initTestCase() { m_db = std::make_unique<test::ImportDatabase>(QStringLiteral("importcli")); }
    void cleanupTestCase() { m_db.reset(); }

private:
    // The manifests the return's orders are on, in route (and so number) order.
    QStringList storedManifests(const QString &id)
    {
        // Joins the return's order records to their orders, keeps the distinct manifest numbers
        // and aggregates them into one comma-separated string ordered by s. A return with no
        // orders yields null, which toString makes empty and SkipEmptyParts turns into an empty
        // list.
        return m_db->scalar(u"select string_agg(s::text, ',' order by s) from (select distinct p.sequencial_romaneio s"
                            " from nuvra_ven.retorno_roteirizador_pedido rp"
                            " join nuvra_ven.pedido p on p.sequencial_pedido = rp.sequencial_pedido"
                            " where rp.id_retorno_roteirizador = %1) x"_qs.arg(id))
            .toString()
            .split(u',', Qt::SkipEmptyParts);
    }
    // "N (first a last)", "1 (n)"; with every number after it when verbose.
    static QString manifestSummary(const QStringList &numbers, bool verbose)
    {
        // Example: {"101", "102", "103"} gives "3 (101 a 103)", and verbose gives "3 (101 a 103):
        // 101, 102, 103"; {"7"} gives "1 (7)". The list must not be empty because first() and
        // last() are read; commandLine checks that before calling.
        QString line = u"%1 (%2)"_qs.arg(numbers.size()).arg(
            numbers.size() == 1 ? numbers.first() : numbers.first() + u" a "_qs + numbers.last());
        return verbose ? line + u": "_qs + numbers.join(u", "_qs) : line;
    }

private Q_SLOTS:

    void commandLine_data()
    {
        // Before the run, the literal "FILE" is replaced by the path of a file written from the
        // row's bytes; rows without it pass their arguments unchanged.
        QTest::addColumn<QStringList>("args"); // FILE stands for the file of the row
        QTest::addColumn<QByteArray>("file");
        // The exit codes used here: 0 success, 1 a failed import or undo, 2 a usage error (no
        // file, --force without a file), 3 confirmation not given.
        QTest::addColumn<int>("exit");
        // Each string must appear somewhere in standard output, whatever the exit code.
        QTest::addColumn<QStringList>("stdoutHas");
        // What the run says in the end: on standard output when it succeeds
        // (standard error then stays empty), on standard error otherwise.
        QTest::addColumn<QString>("said");

        // Two lines for different plates; the verbose row expects "Romaneios: 2 (", so this file
        // yields two manifests.
        const QByteArray roadnet = test::crlf(
            {test::roadnetLine(u"ABC1234"_qs, u"10"_qs, u"1"_qs, u"2026-12-14"_qs, u"885001"_qs, u"1"_qs),
             test::roadnetLine(u"DEF5678"_qs, u"20"_qs, u"1"_qs, u"2026-12-14"_qs, u"885002"_qs, u"2"_qs)});
        // A one-stop PathFind file. Company 1 imports it, but the monitoring layout of company 7
        // rejects its second line as too short.
        const QByteArray plain =
            test::crlf({test::pathfindHeader(u"ABC1234"_qs, 1, u"10"_qs, u"0"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"1"_qs, u"880001"_qs, u"880001"_qs, u"-1"_qs, u"-2"_qs)});
        // The same header followed by a monitoring stop line, which company 7's layout accepts.
        const QByteArray monitoring = test::crlf(
            {test::pathfindHeader(u"JKL3456"_qs, 1, u"10"_qs, u"0"_qs),
             test::monitoringStop(u"1"_qs, u"R1"_qs, u"JKL3456"_qs, u"1"_qs, u"880001"_qs, u"887001"_qs, u"P"_qs,
                                  u"-1"_qs, u"-2"_qs)});
        // Two stops on one plate; order 880020 is reported as cancelled or rejected, so the run
        // ends with inconsistencies and exit 1.
        const QByteArray rejected =
            test::crlf({test::pathfindHeader(u"ABC1234"_qs, 2, u"10"_qs, u"0"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"1"_qs, u"880001"_qs, u"880002"_qs, u"-1"_qs, u"-2"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"2"_qs, u"880001"_qs, u"880020"_qs, u"-1"_qs, u"-2"_qs)});

        const QString imported = u"Arquivo importado com sucesso!"_qs;
        // help is the only row without --db (args.size() == 1), so commandLine skips every
        // database check for it; stdout must show the import usage example.
        QTest::newRow("help") << QStringList{u"--help"_qs} << QByteArray() << 0
                              << QStringList{u"import --company 5 RetornoRoadnet.txt --yes"_qs}
                              << u"import   processa o retorno do roteirizador, como \"Processar Retorno\""_qs;
        // The company decides the importer: 5 Roadnet, 1 PathFind plain, 7 PathFind monitoring; 2
        // receives no return and 8 is not permitted.
        QTest::newRow("Roadnet (5)") << QStringList{u"import"_qs, u"--company"_qs, u"5"_qs, u"FILE"_qs, u"--yes"_qs}
                                     << roadnet << 0
                                     << QStringList{u"Retorno: "_qs, u"Romaneios: "_qs} << imported;
        QTest::newRow("Roadnet (5), --verbose")
            << QStringList{u"import"_qs, u"--company"_qs, u"5"_qs, u"FILE"_qs, u"--yes"_qs, u"--verbose"_qs} << roadnet
            << 0 << QStringList{u"Retorno: "_qs, u"Romaneios: 2 ("_qs} << imported;
        QTest::newRow("PathFind (3), plain layout")
            << QStringList{u"import"_qs, u"--company"_qs, u"1"_qs, u"FILE"_qs, u"--yes"_qs} << plain << 0
            << QStringList{u"Retorno: "_qs, u"Romaneios: "_qs} << imported;
        QTest::newRow("PathFind (3) with its trip monitoring: the monitoring layout")
            << QStringList{u"import"_qs, u"--company"_qs, u"7"_qs, u"FILE"_qs, u"--yes"_qs} << monitoring << 0
            << QStringList{u"Retorno: "_qs, u"Romaneios: "_qs} << imported;
        QTest::newRow("a plain file for the monitoring layout")
            << QStringList{u"import"_qs, u"--company"_qs, u"7"_qs, u"FILE"_qs, u"--yes"_qs} << plain << 1
            << QStringList{} << u"Não foi possível importar o arquivo. Ocorreu o seguinte erro: Linha 2: linha curta"_qs;
        QTest::newRow("inconsistencies")
            << QStringList{u"import"_qs, u"--company"_qs, u"1"_qs, u"FILE"_qs, u"--yes"_qs} << rejected << 1
            << QStringList{u"Pedido\tPlaca\tMensagem"_qs, u"880020\tABC1234\tO pedido está cancelado ou reprovado."_qs}
            << u"Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.\n"
                "Nenhum romaneio foi gerado; corrija o arquivo e importe novamente."_qs;
        // The rows are stored in Portuguese; an English session reads them in English.
        QTest::newRow("inconsistencies, in English")
            << QStringList{u"import"_qs, u"--company"_qs, u"1"_qs, u"FILE"_qs, u"--yes"_qs, u"--language"_qs, u"3"_qs}
            << rejected << 1
            << QStringList{u"Order\tPlate\tMessage"_qs, u"880020\tABC1234\tThe order is cancelled or rejected."_qs}
            << u"The listed orders were not imported: the data has inconsistencies! Please check.\n"
                "No load manifest was created; correct the file and import it again."_qs;
        // Without --yes the confirmation is answered "no": exit 3, and the traces stay as they
        // were.
        QTest::newRow("no --yes") << QStringList{u"import"_qs, u"--company"_qs, u"5"_qs, u"FILE"_qs} << roadnet << 3
                                  << QStringList{}
                                  << u"Deseja Confirmar o Processo de Retorno? Não (use --yes para confirmar)."_qs;
        QTest::newRow("no file") << QStringList{u"import"_qs, u"--company"_qs, u"5"_qs, u"--yes"_qs} << QByteArray()
                                 << 2 << QStringList{} << u"Informe um arquivo de retorno"_qs;
        QTest::newRow("a file that does not exist")
            << QStringList{u"import"_qs, u"--company"_qs, u"5"_qs, u"/nao/existe.txt"_qs, u"--yes"_qs} << QByteArray()
            << 1 << QStringList{} << u"Não foi possível abrir o arquivo \"/nao/existe.txt\"."_qs;
        // --force without a file is a usage error with exit 2.
        QTest::newRow("--force for the service's routes")
            << QStringList{u"import"_qs, u"--company"_qs, u"3"_qs, u"--force"_qs, u"--yes"_qs} << QByteArray() << 2
            << QStringList{} << u"--force só se aplica ao import de um arquivo."_qs;
        QTest::newRow("a company without returns")
            << QStringList{u"import"_qs, u"--company"_qs, u"2"_qs, u"FILE"_qs, u"--yes"_qs} << roadnet << 1
            << QStringList{} << u"A empresa 2 não recebe retorno (LAYOUT_EXPORTACAO_DADOS 1)"_qs;
        // Only the end of the message is matched, because it begins with the company.
        QTest::newRow("company not permitted")
            << QStringList{u"import"_qs, u"--company"_qs, u"8"_qs, u"FILE"_qs, u"--yes"_qs} << plain << 1
            << QStringList{} << u"não está entre as empresas permitidas"_qs;
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, file);
        QFETCH(int, exit);
        QFETCH(QStringList, stdoutHas);
        QFETCH(QString, said);
        // contains("") is always true, so an empty said would make the final output check pass
        // vacuously.
        QVERIFY(!said.isEmpty());
        const qsizetype at = args.indexOf(u"FILE"_qs);
        // The file is written into the fixture's space under the name retorno.txt.
        if (at >= 0)
            args[at] = m_db->file(u"retorno.txt"_qs, file);
        // Every row but help gets the test database's conninfo with user=logistica; the
        // usuario_visto check below expects that user.
        if (args.size() > 1)
            args << u"--db"_qs << m_db->db->conninfo() + u" user=logistica"_qs;
        // Taken before the run so that a failing run can be shown to leave every trace unchanged.
        const test::Traces before = m_db->traces();
        QProcess cli;
        cli.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"), args);
        // A binary that hangs fails the case after 60 seconds instead of blocking the suite.
        QVERIFY(cli.waitForFinished(60000));
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        // On a wrong exit code the failure shows everything the binary printed.
        QVERIFY2(cli.exitCode() == exit, qPrintable(out + err));
        for (const QString &s : stdoutHas)
            QVERIFY2(out.contains(s), qPrintable(out + err));
        // The final message goes to stdout on success and to stderr otherwise.
        QVERIFY2((exit == 0 ? out : err).contains(said), qPrintable(out + err));
        // --verbose reports its progress on stderr, so stderr must be empty only without it.
        if (exit == 0 && !args.contains(u"--verbose"_qs)) // --verbose tells its progress there
            QVERIFY2(err.isEmpty(), qPrintable(err));

        // Every failing exit, including refusals before any import, must leave the database as it
        // found it.
        if (exit != 0) {
            QCOMPARE(m_db->traces(), before);
            return;
        }
        if (args.size() == 1)
            return;
        // The printed return and manifests are the stored ones; then undone.
        const QString id = out.section(u"Retorno: "_qs, 1).section(u'\n', 0, 0);
        const QStringList stored = storedManifests(id);
        QVERIFY2(!stored.isEmpty(), qPrintable(out));
        // The printed Romaneios line must equal the summary rebuilt from the stored manifests, so
        // both the count and the range are checked against the database.
        QCOMPARE(out.section(u"Romaneios: "_qs, 1).section(u'\n', 0, 0), manifestSummary(stored, args.contains(u"--verbose"_qs)));
        // The first manifest must record the session user passed in the conninfo.
        QCOMPARE(m_db->scalar(u"select usuario_visto from nuvra_ven.romaneio where sequencial_romaneio = %1"_qs.arg(
                                  stored.first()))
                     .toString(),
                 u"logistica"_qs);
        // Undone so that later rows importing the same orders find them free.
        m_db->sql(u"select pkg_romaneio.desfazer_roteirizados(%1)"_qs.arg(id));
    }

    // A return of many routes says its manifests in one line: how many and
    // the first and last; --verbose adds every number, in route order.
    void manyRoutesOneLine_data()
    {
        QTest::addColumn<bool>("verbose");
        QTest::newRow("summary") << false;
        QTest::newRow("--verbose") << true;
    }
    void manyRoutesOneLine()
    {
        QFETCH(bool, verbose);
        // 150 routes with one order each: orders 886001 to 886150.
        const int routes = 150;
        // Creates the orders that the file names, for company 5 and customer 880001. "on conflict
        // do nothing" lets the second data row rerun the insert after the first row has already
        // made them.
        m_db->sql(u"insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente,"
                  " situacao, fechado, data_emissao, valor)"
                  " select n, 5, n, 880001, 'F', 1, date '2026-12-01', 10"
                  " from generate_series(886001, %1) n on conflict do nothing"_qs.arg(886000 + routes));
        QStringList lines;
        // Line r names order 886000 + r and has r as its last field; the test expects one manifest
        // per line, 150 in all.
        for (int r = 1; r <= routes; ++r)
            lines << test::roadnetLine(u"ABC1234"_qs, u"12,5"_qs, u"1"_qs, u"2026-12-14"_qs,
                                       QString::number(886000 + r), QString::number(r));
        QStringList args{u"import"_qs, u"--company"_qs, u"5"_qs, m_db->file(u"muitas.txt"_qs, test::crlf(lines)),
                         u"--yes"_qs, u"--db"_qs, m_db->db->conninfo() + u" user=logistica"_qs};
        if (verbose)
            args << u"--verbose"_qs;
        QProcess cli;
        cli.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"), args);
        QVERIFY(cli.waitForFinished(60000));
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        QVERIFY2(cli.exitCode() == 0, qPrintable(out + QString::fromUtf8(cli.readAllStandardError())));
        const QString id = out.section(u"Retorno: "_qs, 1).section(u'\n', 0, 0);
        // The guard undoes the return even when a later QCOMPARE fails and leaves the slot early,
        // so the orders stay free for the other data row.
        const auto undo = qScopeGuard([&] { m_db->sql(u"select pkg_romaneio.desfazer_roteirizados(%1)"_qs.arg(id)); });
        const QStringList stored = storedManifests(id);
        QCOMPARE(stored.size(), routes);
        // The whole of stdout is compared exactly. With manifests 201 to 350 it reads "Arquivo
        // importado com sucesso!\nRetorno: <id>\nRomaneios: 150 (201 a 350)\n".
        QCOMPARE(out, u"Arquivo importado com sucesso!\nRetorno: %1\nRomaneios: %2\n"_qs.arg(id, manifestSummary(stored, verbose)));
    }

    // A file a kept return holds already is refused, naming that return;
    // --force imports it all the same.
    void force()
    {
        // The same bytes are stored in the seeded return and written to the file, so the binary
        // finds that the file was already processed.
        const QByteArray bytes =
            test::crlf({test::pathfindHeader(u"ABC1234"_qs, 1, u"10"_qs, u"0"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"1"_qs, u"880001"_qs, u"880001"_qs, u"-1"_qs, u"-2"_qs)});
        // Seeds a kept return, 990101, for company 1 with situation 'F', whose arquivo holds
        // exactly these bytes, passed as a hex bytea literal.
        m_db->sql(QStringLiteral("insert into nuvra_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa,"
                                 " data_importacao, situacao, arquivo) values (990101, 1, localtimestamp(0), 'F',"
                                 " '\\x%1'::bytea)")
                      .arg(QString::fromLatin1(bytes.toHex())));
        // The guard undoes the seeded return on every way out of the slot, after the forced return
        // has been undone.
        const auto restore = qScopeGuard([&] { m_db->sql(u"select pkg_romaneio.desfazer_roteirizados(990101)"_qs); });
        const QString path = m_db->file(u"repetido.txt"_qs, bytes);
        // Runs an import for company 1 with optional extra arguments. stdout and stderr are
        // joined, so the refusal can be found in either; the exit code is read even if the wait
        // timed out.
        const auto run = [&](const QStringList &extra) {
            QProcess cli;
            cli.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"),
                      QStringList{u"import"_qs, u"--company"_qs, u"1"_qs, path, u"--yes"_qs, u"--db"_qs,
                                  m_db->db->conninfo() + u" user=logistica"_qs} +
                          extra);
            cli.waitForFinished(60000);
            return std::pair{cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError())};
        };

        // Taken after seeding, so the refusal is compared against a database that already contains
        // 990101.
        const test::Traces before = m_db->traces();
        const auto [refusedExit, refused] = run({});
        QVERIFY2(refusedExit == 1, qPrintable(refused));
        QVERIFY2(refused.contains(u"Não foi possível importar o arquivo. Ocorreu o seguinte erro: Este arquivo já foi "
                                  "processado no retorno 990101."_qs),
                 qPrintable(refused));
        QCOMPARE(m_db->traces(), before);

        const auto [forcedExit, forced] = run({u"--force"_qs});
        QVERIFY2(forcedExit == 0, qPrintable(forced));
        const QString id = forced.section(u"Retorno: "_qs, 1).section(u'\n', 0, 0);
        // --force creates a new return: a positive id that differs from the seeded one.
        QVERIFY2(id.toLongLong() > 0 && id != u"990101", qPrintable(forced));
        m_db->sql(u"select pkg_romaneio.desfazer_roteirizados(%1)"_qs.arg(id));
    }

    // undo asks the company's planner: a Ravex return is refused before anything changes.
    void undoRefusedByThePlanner()
    {
        // Seeds a finished return for company 4 with no file and no orders; the refusal depends
        // only on the company's planner.
        m_db->sql(u"insert into nuvra_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, data_importacao,"
                  " situacao) values (990100, 4, localtimestamp(0), 'F')"_qs);
        QProcess cli;
        cli.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"),
                  {u"undo"_qs, u"--company"_qs, u"4"_qs, u"990100"_qs, u"--yes"_qs, u"--db"_qs,
                   m_db->db->conninfo() + u" user=logistica"_qs});
        QVERIFY(cli.waitForFinished(60000));
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        QVERIFY2(cli.exitCode() == 1, qPrintable(out + QString::fromUtf8(cli.readAllStandardError())));
        // The refusal is the only thing printed on stdout.
        QCOMPARE(out, u"Processo desfazer rota Ravex não permitido.\n"_qs);
        // The return still exists, so the refused undo deleted nothing.
        QCOMPARE(m_db->scalar(u"select count(*) from nuvra_ven.retorno_roteirizador where id_retorno_roteirizador = 990100"_qs)
                     .toInt(),
                 1);
    }
};

QTEST_MAIN(TestImportCli)
#include "tst_importcli.moc"
