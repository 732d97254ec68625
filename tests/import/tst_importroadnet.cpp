// The Roadnet return import through its window: a valid file becomes its
// manifests, orders and stored file; every kind of rejection is listed and
// leaves nothing; every unreadable file is told and leaves nothing.
#include "importfixture.h"
#include "scripted.h"

#include "frame/core/errors.h"
#include "frame/core/workstation.h"
#include "frame/widgets/datagrid.h"
#include "import/widgets/tf_importacaoroadnetrotas.h"

#include <QApplication>
#include <QLocale>
#include <QScopeGuard>

using namespace nuvra;
using test::roadnetLine;

// Drives the semicolon import window against the fixture database, checking the tables through SQL
// and the fixture's traces for anything left behind.
class TestImportRoadnet : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ImportDatabase> m_db;

    // Single-value query through the fixture; callers convert the result themselves.
    QVariant scalar(const QString &sql) { return m_db->scalar(sql); }

    // What one import leaves observable, captured before the window is destroyed.
    struct Run {
        double result = 0;
        QStringList shown;
        planners::ImportOutcome outcome;
        // Cells are kept apart; rejected() joins them with '|' after filling in the manifest
        // numbers.
        QList<QStringList> listed; // Pedido, Placa, Mensagem as the window shows them
    };

    // This window has a single reader and no toll expense type, so only the path and the company
    // vary.
    Run import(const QString &path, int company)
    {
        test::ScriptedMessages messages;
        importing::TF_ImportacaoRoadnetRotas window;
        window.setMessages(&messages);
        Run run;
        // Returns the return's id, 0 when lines are rejected, or -1 when the file is refused; a
        // missing file throws instead.
        run.result = window.processaRetorno(path, company);
        run.shown = messages.shown;
        run.outcome = window.ultimaImportacao();
        const frame::DataGrid *grid = window.cxGridInconsistencia;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            run.listed << QStringList{grid->model()->displayText(r, 0), grid->model()->displayText(r, 1),
                                      grid->model()->displayText(r, 2)};
        return run;
    }

    // Gives the orders back as they were.
    void undo(double id)
    {
        m_db->sql(QStringLiteral("select pkg_romaneio.desfazer_roteirizados(%1)").arg(qint64(id)));
    }

private Q_SLOTS:
    // One fixture database for the class; each test restores what it changes.
    void initTestCase() { m_db = std::make_unique<test::ImportDatabase>(QStringLiteral("importroadnet")); }
    void cleanupTestCase() { m_db.reset(); }

    // The rows vary the workstation's decimal separator, the default locale, the line endings and
    // the number of the first route.
    void validFile_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QString>("primeiraRota");
        QTest::newRow("workstation with a decimal comma") << QChar(u',') << "pt_BR" << true << "10";
        QTest::newRow("workstation with a decimal point") << QChar(u'.') << "en_US" << true << "10";
        QTest::newRow("lines ended by LF") << QChar(u',') << "pt_BR" << false << "10";
        // A route numbered 0 must still form its own manifest.
        QTest::newRow("a first route numbered 0") << QChar(u',') << "pt_BR" << true << "0";
    }
    void validFile()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, locale);
        QFETCH(bool, crlf);
        QFETCH(QString, primeiraRota);
        // The import must leave this separator as it found it (checked after the run).
        frame::workstation().decimalSeparator = separator;
        // A default-constructed QLocale captures the current default, restored right after the
        // import.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        // Gives order 885004 a manifest number beforehand; it is still placed on the second
        // manifest below, and the guard sets it back to null.
        m_db->sql(QStringLiteral("update nuvra_ven.pedido set sequencial_romaneio = 999999 where sequencial_pedido = 885004"));
        QByteArray bytes = test::crlf({
            roadnetLine(u"ABC-1234"_qs, u"12,5"_qs, u"2"_qs, u"2026-12-14"_qs, u"885001"_qs, primeiraRota),
            roadnetLine(u"ABC-1234"_qs, u"12,5"_qs, u"1"_qs, u"2026-12-14"_qs, u"885002"_qs, primeiraRota) +
                u";mais um campo;Açaí"_qs,
            roadnetLine(u" DEF5678 "_qs, u" 30.25 "_qs, u"1"_qs, u"2026-12-14"_qs, u"885003"_qs, u"20"_qs),
            roadnetLine(u"DEF5678"_qs, u"30.25"_qs, u"2"_qs, u"2026-2-3"_qs, u"885004"_qs, u"20"_qs),
        });
        // The LF row swaps every CRLF, so the bytes stored below are compared with LF endings.
        if (!crlf)
            bytes.replace("\r\n", "\n");
        const QString path = m_db->file(u"RetornoRoadnet.txt"_qs, bytes);
        const Run run = import(path, 5);
        // Restored before any comparison can return early.
        QLocale::setDefault(previous);
        // Undoes the return and clears 885004's number even when an assertion fails.
        const auto restore = qScopeGuard([&] {
            if (run.result > 0)
                undo(run.result);
            m_db->sql(u"update nuvra_ven.pedido set sequencial_romaneio = null where sequencial_pedido = 885004"_qs);
        });

        QCOMPARE(run.shown, QStringList{u"information: Arquivo importado com sucesso!"_qs});
        QVERIFY(run.result > 0);
        QCOMPARE(frame::workstation().decimalSeparator, separator);
        // A valid file lists nothing in the grid.
        QCOMPARE(run.listed.size(), 0);
        const qint64 id = qint64(run.result);
        // data_importacao must fall on the current local date; only the time of day may differ.
        QCOMPARE(scalar(QStringLiteral("select concat_ws('|', codigo_empresa, nome_arquivo, situacao, "
                                       "data_importacao = localtimestamp(0)::date + (data_importacao - data_importacao::date))"
                                       " from nuvra_ven.retorno_roteirizador where id_retorno_roteirizador = %1")
                             .arg(id))
                     .toString(),
                 u"5|RetornoRoadnet.txt|F|t"_qs);
        // Stored byte for byte, extra trailing fields, non-ASCII text and LF endings included.
        QCOMPARE(scalar(QStringLiteral("select arquivo from nuvra_ven.retorno_roteirizador where id_retorno_roteirizador = %1")
                            .arg(id))
                     .toByteArray(),
                 bytes);

        // Route "10" (or "0") and route "20" give two manifests.
        QCOMPARE(run.outcome.romaneios.size(), 2);
        const qint64 m1 = qint64(run.outcome.romaneios[0]), m2 = qint64(run.outcome.romaneios[1]);
        // The manifests are numbered in file order.
        QVERIFY(m2 > m1);
        // "12,5" and " 30.25 " both parse whatever the workstation separator, blanks trimmed,
        // giving 12.50 and 30.25. The padded plate " DEF5678 " still finds vehicle 8802. There is
        // no toll, so valor_pedagio is 0.00.
        QCOMPARE(scalar(QStringLiteral(
                            "select string_agg(concat_ws('|', codigo_empresa, codigo_veiculo, km_final, valor_pedagio,"
                            " tipo_transporte, frete, codigo_modalidade_frete, liberado, local_expedicao, expedido,"
                            " exportacao, km_inicial, usuario_visto = session_user, data::date = current_date,"
                            " data_saida = data, polyline_roteirizador is null), ' / ' order by sequencial_romaneio)"
                            " from nuvra_ven.romaneio where sequencial_romaneio in (%1, %2)")
                             .arg(m1)
                             .arg(m2))
                     .toString(),
                 u"5|8801|12.50|0.00|PR|E|0|1|L|0|0|0.00|t|t|t|t / 5|8802|30.25|0.00|PR|E|0|1|L|0|0|0.00|t|t|t|t"_qs);
        // The planner's stops, re-sequenced by the host from 1.
        QCOMPARE(scalar(QStringLiteral("select string_agg(concat_ws('|', sequencial_pedido, sequencial_romaneio - %1,"
                                       " ordem_carregamento, usuario_inclusao_romaneio = session_user,"
                                       " data_inclusao_romaneio is not null), ' / ' order by sequencial_pedido)"
                                       " from nuvra_ven.pedido where sequencial_pedido between 885001 and 885004")
                             .arg(m1))
                     .toString(),
                 QStringLiteral("885001|0|2|t|t / 885002|0|1|t|t / 885003|%1|1|t|t / 885004|%1|2|t|t")
                     .arg(m2 - m1));
        // Plates are stored trimmed, and 885004's date with unpadded month and day is accepted.
        QCOMPARE(scalar(QStringLiteral("select string_agg(concat_ws('|', codigo_empresa, placa, ordem_carregamento,"
                                       " sequencial_pedido), ' / ' order by id_retorno_roteirizador_pedido)"
                                       " from nuvra_ven.retorno_roteirizador_pedido where id_retorno_roteirizador = %1")
                             .arg(id))
                     .toString(),
                 u"5|ABC-1234|2|885001 / 5|ABC-1234|1|885002 / 5|DEF5678|1|885003 / 5|DEF5678|2|885004"_qs);
        // The manifests of the run stay under key 2 of the session.
        QCOMPARE(scalar(u"select string_agg(numero::text, ',' order by numero) from nuvra.clausula_in where chave = 2"_qs)
                     .toString(),
                 QStringLiteral("%1,%2").arg(m1).arg(m2));
    }

    // Each kind of rejection: the run gives 0, lists every rejected line of
    // the file, and nothing of it remains. {0}, {1}: the run's manifests.
    void rejected_data()
    {
        // Each row lists lines for company 1 and the grid rows expected, joined with '|'.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("listed"); // pedido|placa|mensagem

        // Distance 10.5 and a fixed date are used for every line; the sequence defaults to "1".
        const auto line = [](const char *placa, const char *pedido, const char *rota, const char *seq = "1") {
            return roadnetLine(QString::fromUtf8(placa), u"10.5"_qs, QString::fromUtf8(seq), u"2026-12-14"_qs,
                               QString::fromUtf8(pedido), QString::fromUtf8(rota));
        };
        // 880001 passes and only 880030, of another company, is listed.
        QTest::newRow("order of another company")
            << QStringList{line("ABC1234", "880001", "1"), line("ABC1234", "880030", "1", "2")}
            << QStringList{u"880030|ABC1234|O pedido não é da empresa selecionada."_qs};
        // An order that does not exist gets the same message as one of another company.
        QTest::newRow("order that does not exist")
            << QStringList{line("ABC1234", "123456789", "1")}
            << QStringList{u"123456789|ABC1234|O pedido não é da empresa selecionada."_qs};
        // 880040 already sits on manifest 88001, which the message names.
        QTest::newRow("order on a manifest")
            << QStringList{line("ABC1234", "880040", "1")}
            << QStringList{u"880040|ABC1234|O pedido já está vinculado ao romaneio 88001."_qs};
        QTest::newRow("cancelled order") << QStringList{line("ABC1234", "880020", "1")}
                                         << QStringList{u"880020|ABC1234|O pedido está cancelado ou reprovado."_qs};
        QTest::newRow("rejected order") << QStringList{line("ABC1234", "880021", "1")}
                                        << QStringList{u"880021|ABC1234|O pedido está cancelado ou reprovado."_qs};
        // When an order is both on a manifest and cancelled, the manifest message is the one
        // shown.
        QTest::newRow("order on a manifest and cancelled")
            << QStringList{line("ABC1234", "880050", "1")}
            << QStringList{u"880050|ABC1234|O pedido já está vinculado ao romaneio 88001."_qs};
        // One row for the plate, none for its two orders; 880003 on DEF5678 is accepted and not
        // listed.
        QTest::newRow("vehicle not registered: one row, its orders rejected without rows")
            << QStringList{line("ZZZ-0000", "880001", "1"), line("ZZZ-0000", "880002", "1", "2"),
                           line("DEF5678", "880003", "2")}
            << QStringList{u"0|ZZZ-0000|Veículo não cadastrado."_qs};
        // An inactive vehicle reads as not registered, and the plate is shown with its blank.
        QTest::newRow("inactive vehicle") << QStringList{line("GHI 9012", "880001", "1")}
                                          << QStringList{u"0|GHI 9012|Veículo não cadastrado."_qs};
        // Route 0 goes through the same order checks, so cancelled 880020 is listed.
        QTest::newRow("a first route numbered 0 is checked like any other")
            << QStringList{line("ABC1234", "880001", "0"), line("ABC1234", "880020", "0", "2")}
            << QStringList{u"880020|ABC1234|O pedido está cancelado ou reprovado."_qs};
        // Route 0 with an unknown plate gives the vehicle row only.
        QTest::newRow("a first route numbered 0 without vehicle")
            << QStringList{line("ZZZ-0000", "880001", "0"), line("DEF5678", "880002", "1")}
            << QStringList{u"0|ZZZ-0000|Veículo não cadastrado."_qs};
        // The second occurrence is listed against this run's first manifest, {0}.
        QTest::newRow("the same order in two routes")
            << QStringList{line("ABC1234", "880001", "1"), line("DEF5678", "880001", "2")}
            << QStringList{u"880001|DEF5678|O pedido já está vinculado ao romaneio {0}."_qs};
        // Route 1 resumes after route 2 as a new manifest, so 880001 repeated there names {0}.
        QTest::newRow("a route's lines apart are two manifests")
            << QStringList{line("ABC1234", "880001", "1"), line("DEF5678", "880002", "2"),
                           line("ABC1234", "880001", "1", "2")}
            << QStringList{u"880001|ABC1234|O pedido já está vinculado ao romaneio {0}."_qs};
        QTest::newRow("every rejected line of the file")
            << QStringList{line("ABC1234", "880020", "1"), line("ABC1234", "880001", "1", "2"),
                           line("XXX0000", "880002", "2"), line("DEF5678", "880040", "3"),
                           line("DEF5678", "880030", "3", "2")}
            << QStringList{u"880020|ABC1234|O pedido está cancelado ou reprovado."_qs,
                           u"0|XXX0000|Veículo não cadastrado."_qs,
                           u"880040|DEF5678|O pedido já está vinculado ao romaneio 88001."_qs,
                           u"880030|DEF5678|O pedido não é da empresa selecionada."_qs};
    }
    // Every row imports as company 1.
    void rejected()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, listed);
        const test::Traces before = m_db->traces();
        const Run run = import(m_db->file(u"rejeitado.txt"_qs, test::crlf(lines)), 1);
        QCOMPARE(run.result, 0.0);
        QCOMPARE(run.shown, QStringList{u"error: Os pedidos listados não foram importados, existe(m) "
                                        "inconsistência(s) nos dados! Favor verique.\n"
                                        "Nenhum romaneio foi gerado; corrija o arquivo e importe novamente."_qs});
        // Replaces {i} with the run's i-th manifest number, which varies from run to run.
        QStringList expected;
        for (QString row : listed) {
            for (int i = 0; i < run.outcome.romaneios.size(); ++i)
                row.replace(QStringLiteral("{%1}").arg(i), QString::number(qint64(run.outcome.romaneios[i])));
            expected << row;
        }
        QStringList shown;
        for (const QStringList &r : run.listed)
            shown << r.join(u'|');
        QCOMPARE(shown, expected);
        // Rows of the window: ids ascending, the company, the server's clock.
        double last = 0;
        // Ids strictly ascending, company 1, a valid import time, and a manifest that is one of
        // this run's.
        for (const planners::InconsistencyRow &r : run.outcome.inconsistencias) {
            QVERIFY(r.idInconsistencia > last);
            last = r.idInconsistencia;
            QCOMPARE(r.codigoEmpresa, 1.0);
            QVERIFY(r.dataImportacao.toDateTime().isValid());
            QVERIFY(run.outcome.romaneios.contains(r.sequencialRomaneio));
        }
        // The manifest numbers reported above leave nothing in the database.
        QCOMPARE(m_db->traces(), before);
    }

    // Files that cannot be read as a Roadnet return: told, -1, nothing left.
    void unreadable_data()
    {
        // Each row's error is matched as a prefix after the general error text.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // A valid line, used ahead of the faulty ones.
        const QString ok = roadnetLine(u"ABC1234"_qs, u"1"_qs, u"1"_qs, u"2026-12-14"_qs, u"880001"_qs, u"1"_qs);
        // The message counts fields and names the six the format expects.
        QTest::newRow("five fields") << test::crlf({ok, u"ABC1234;1;1;2026-12-14;880002"_qs})
                                     << "Linha 2: a linha tem 5 campo(s) separados por \";\"; o retorno Roadnet tem 6 "
                                        "(placa;distância;sequência;data;pedido;rota).";
        // The sequence must be an integer, so "1,5" is refused even though distances accept a
        // comma.
        QTest::newRow("stop sequence with a decimal comma")
            << test::crlf({roadnetLine(u"ABC1234"_qs, u"1"_qs, u"1,5"_qs, u"2026-12-14"_qs, u"880001"_qs, u"1"_qs)})
            << "Linha 1: o campo \"sequência\" não é um número: \"1,5\".";
        QTest::newRow("order number not a number")
            << test::crlf({roadnetLine(u"ABC1234"_qs, u"1"_qs, u"1"_qs, u"2026-12-14"_qs, u"88A001"_qs, u"1"_qs)})
            << "Linha 1: o campo \"pedido\" não é um número: \"88A001\".";
        // A route of one blank is empty once trimmed.
        QTest::newRow("empty route number")
            << test::crlf({roadnetLine(u"ABC1234"_qs, u"1"_qs, u"1"_qs, u"2026-12-14"_qs, u"880001"_qs, u" "_qs)})
            << "Linha 1: o campo \"rota\" está vazio.";
        // A day that does not exist is refused, and the line number is reported.
        QTest::newRow("thirtieth of February")
            << test::crlf({ok, roadnetLine(u"ABC1234"_qs, u"1"_qs, u"2"_qs, u"2026-02-30"_qs, u"880002"_qs, u"1"_qs)})
            << "Linha 2: \"2026-02-30\" não é uma data válida (ano-mês-dia).";
        // Only year-month-day order is accepted.
        QTest::newRow("a date day first")
            << test::crlf({roadnetLine(u"ABC1234"_qs, u"1"_qs, u"1"_qs, u"14/12/2026"_qs, u"880001"_qs, u"1"_qs)})
            << "Linha 1: \"14/12/2026\" não é uma data válida (ano-mês-dia).";
        QTest::newRow("an error after rejected lines")
            << test::crlf({roadnetLine(u"ABC1234"_qs, u"1"_qs, u"1"_qs, u"2026-12-14"_qs, u"880020"_qs, u"1"_qs),
                           u"ABC1234;x;1;2026-12-14;880001;1"_qs})
            << "Linha 2: o campo \"distância\" não é um número: \"x\".";
        QTest::newRow("empty file") << QByteArray() << "O arquivo está vazio.";
        // Blank-only lines, with mixed endings, count as an empty file.
        QTest::newRow("blank lines only") << QByteArray("\r\n  \r\n\n") << "O arquivo está vazio.";
        // The explicit length of 16 keeps the bytes after the NULs.
        QTest::newRow("binary file") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                     << "O arquivo não é um arquivo de texto (contém bytes nulos).";
        // A fixed-column header has no ';', so it reads as one field; the prefix match ignores the
        // rest of the message.
        QTest::newRow("a PathFind return")
            << test::crlf({test::pathfindHeader(u"ABC1234"_qs, 1, u"10.0"_qs, u"0.00"_qs)})
            << "Linha 1: a linha tem 1 campo(s) separados por \";\"";
        QTest::newRow("100 MB") << QByteArray() << "O arquivo tem 100 MB; um arquivo de retorno tem no máximo 64 MB.";
        QTest::newRow("a million and one lines")
            << QByteArray("x\n").repeated(1000001)
            << "O arquivo tem mais de 1000000 linhas; um arquivo de retorno tem no máximo 1000000.";
    }
    void unreadable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QString path;
        // Whole semicolon lines repeated to 1 MiB, truncated, and written 100 times: 104857600
        // bytes.
        if (QByteArray(QTest::currentDataTag()) == "100 MB") {
            // Created empty first, then overwritten through QFile.
            path = m_db->file(u"grande.txt"_qs, {});
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray line =
                roadnetLine(u"ABC1234"_qs, u"1"_qs, u"1"_qs, u"2026-12-14"_qs, u"880001"_qs, u"1"_qs).toLatin1() + "\r\n";
            QByteArray chunk;
            while (chunk.size() < (1 << 20))
                chunk += line;
            chunk.truncate(1 << 20);
            for (int i = 0; i < 100; ++i)
                QCOMPARE(f.write(chunk), qint64(chunk.size()));
        } else {
            path = m_db->file(u"ilegivel.txt"_qs, bytes);
        }
        const test::Traces before = m_db->traces();
        const Run run = import(path, 1);
        // Removed before the comparisons, so a failure cannot leave the file behind.
        QFile::remove(path);
        QCOMPARE(run.result, -1.0);
        QCOMPARE(run.shown.size(), 1);
        const QString prefix = u"error: Não foi possível importar o arquivo. Ocorreu o seguinte erro: "_qs;
        // QVERIFY2 prints the actual message when the prefix does not match.
        QVERIFY2(run.shown[0].startsWith(prefix + error), qPrintable(run.shown[0]));
        QCOMPARE(m_db->traces(), before);
    }

    // Inside a transaction the host left open, a rejected run still leaves
    // nothing in it, and a placed one stays the host's to commit.
    void insideTheHostsTransaction()
    {
        // 885001 is valid and 880020 is cancelled, so this file is rejected.
        const QString rejected = m_db->file(
            u"rejeitado.txt"_qs,
            test::crlf({roadnetLine(u"ABC1234"_qs, u"1"_qs, u"1"_qs, u"2026-12-14"_qs, u"885001"_qs, u"1"_qs),
                        roadnetLine(u"ABC1234"_qs, u"1"_qs, u"2"_qs, u"2026-12-14"_qs, u"880020"_qs, u"1"_qs)}));
        // Only the valid order, so this file is placed.
        const QString placed = m_db->file(
            u"colocado.txt"_qs,
            test::crlf({roadnetLine(u"ABC1234"_qs, u"1"_qs, u"1"_qs, u"2026-12-14"_qs, u"885001"_qs, u"1"_qs)}));
        // Counts manifests and returns as this connection sees them, its own uncommitted rows
        // included.
        const QString inSession = u"select count(*) || ':' || (select count(*) from nuvra_ven.retorno_roteirizador)"
                                  " from nuvra_ven.romaneio"_qs;
        const test::Traces before = m_db->traces();
        // Opened on the fixture's connection before either import runs.
        m_db->conn->startTransaction();
        const QString seen = scalar(inSession).toString();
        // The rejection returns 0 and leaves the host's transaction open, with the counts
        // unchanged.
        QCOMPARE(import(rejected, 5).result, 0.0);
        QVERIFY(m_db->conn->inTransaction());
        QCOMPARE(scalar(inSession).toString(), seen);

        // The placed run writes inside the open transaction, so the session's counts change.
        const Run run = import(placed, 5);
        QVERIFY(run.result > 0);
        QVERIFY(m_db->conn->inTransaction());
        QVERIFY(scalar(inSession).toString() != seen);
        // The traces still match the earlier snapshot, since nothing has been committed.
        QCOMPARE(m_db->traces(), before); // not committed
        // After the rollback nothing remains.
        m_db->conn->rollback();
        QCOMPARE(m_db->traces(), before);
    }

    void missingFileIsTheCallersError()
    {
        test::ScriptedMessages messages;
        importing::TF_ImportacaoRoadnetRotas window;
        window.setMessages(&messages);
        const test::Traces before = m_db->traces();
        // A missing file throws frame::Failure instead of returning -1, shows no message and
        // changes nothing.
        QVERIFY_THROWS_EXCEPTION(frame::Failure, window.processaRetorno(m_db->dir.filePath(u"nao-existe.txt"_qs), 5));
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(m_db->traces(), before);
    }
};

QTEST_MAIN(TestImportRoadnet)
#include "tst_importroadnet.moc"
