// Visilog's two workbooks, read back by an independent reader (xlrd): the
// sheet, its headers and widths, every cell of three records, the date cell
// and its empty form, the overwrite question, and what a failure leaves.

#include "formats/text/filenames.h"
#include "frame/core/errors.h"
#include "planners/visilog/planilhasvisilog.h"
#include "scripted.h"
#include "workbookreader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaProperty>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace nuvra;
using namespace nuvra::planners;

namespace {

// A column as the sheet must show it: header text, expected width in Excel character units, and
// the Record property that fills it, looked up by name through the meta-object.
struct Column {
    QString header;
    int width;
    QString field;
};

// The sheets as the exchange with Visilog lays them out.
const QList<Column> orderColumns = {
    {"Documento", 12, "Documento"}, {"CNPJ Cliente", 15, "CNPJCliente"}, {"Nome", 7, "Nome"},
    {"Dt. Registro", 15, "DTRegistro"}, {"Dt Prevista de Operacao", 26, "DTPrevistaOperacao"}, {"Peso", 7, "Peso"},
    {"Volume", 9, "Volume"}, {"Valor", 8, "Valor"}, {"Tempo Servico", 16, "TempoServico"},
    {"Inicio Janela", 16, "InicioJanela"}, {"Fim Janela", 13, "FimJanela"}, {"Endereco", 11, "Endereco"},
    {"Numero", 9, "Numero"}, {"Bairro", 9, "Bairro"}, {"Cidade", 9, "Cidade"}, {"Estado (UF)", 14, "EstadoUF"},
    {"CEP", 6, "CEP"}, {"Complemento", 14, "Complemento"}, {"Referencia", 13, "Referencia"},
    {"Longitude", 12, "Longitude"}, {"Latitude", 11, "Latitude"}, {"Obs.", 7, "Obs"},
    {"Tipo Trans (D,I)", 19, "TipoTrans"}, {"Tipo Operacao", 16, "TipoOperacao"},
};

const QList<Column> clientColumns = {
    {"ID_Entrada", 13, "IDEntrada"}, {"CNPJ", 7, "CNPJ"}, {"Nome", 7, "Nome"}, {"Endereco", 11, "Endereco"},
    {"Numero", 9, "Numero"}, {"Referencia", 13, "Referencia"}, {"Bairro", 9, "Bairro"}, {"Cidade", 9, "Cidade"},
    {"Estado (UF)", 14, "EstadoUF"}, {"CEP", 6, "CEP"}, {"Interface", 12, "Interfac"},
    {"Complemento", 14, "Complemento"}, {"Latitude", 11, "Latitude"}, {"Longitude", 12, "Longitude"},
    {"Tipo Transp (D,I)", 20, "TipoTransp"}, {"Dt. Registro", 15, "DTRegistro"}, {"Inicio Janela", 16, "InicioJanela"},
    {"Fim Janela", 13, "FimJanela"}, {"Tempo Servico", 16, "TempoServico"}, {"Cod. Setor", 13, "CodSetor"},
    {"Descr. Setor", 15, "DescSetor"}, {"Cod. SubSetor", 16, "CodSubSetor"}, {"Descr. SubSetor", 18, "DescSubSetor"},
    {"Cod Regiao", 13, "CodRegiao"}, {"Descr. Regiao", 16, "DescRegiao"}, {"Obs.", 7, "Obs"},
    {"Endere. Transp", 17, "EndereTransp"}, {"Num. Transp", 14, "NumTransp"}, {"CEP Transp", 13, "CepTransp"},
    {"Bairro Transp", 16, "BairroTransp"}, {"Cidade Transp", 16, "CidadeTransp"},
    {"Estado (UF) Transp", 21, "EstadoUFTransp"}, {"Complemento Transp", 21, "ComplemTransp"},
    {"Nome Transp", 14, "NomeTransp"}, {"Latitude Transp", 18, "LatitudeTransp"},
    {"Longitude Transp", 19, "LongitudeTransp"},
};

// Accents, an em dash, Greek, Polish and a truck outside the BMP.
const QString unusual = QStringLiteral("Padaria São João — Ωmega Łódź 🚚");

// Workbook names are built from this time. For example, orders are named PED13122026_101530.xls:
// day, month and year, then hours, minutes and seconds.
const QDateTime serverTime(QDate(2026, 12, 13), QTime(10, 15, 30));

// Every field of a record distinct: texts name their field and row, numbers
// are row * 1000 + the field's position + a fraction. A date field holds
// the serial of 13 December 2026 plus the row, or 0 in row 1.
template <class Record>
Record distinctRecord(int row)
{
    // Properties are visited by meta-object index, and that same index i enters the number. For
    // example, a double at index 5 in row 2 gets 2005.25.
    Record r;
    const QMetaObject &meta = Record::staticMetaObject;
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        const QString name = QString::fromLatin1(p.name());
        // The date field is tested before the Double branch; otherwise, if typed as double, it
        // would take the generic number. Row 1's 0 must come out as a blank cell.
        if (name == u"DTPrevistaOperacao")
            p.writeOnGadget(&r, row == 1 ? 0.0 : 46369.0 + row);
        else if (p.typeId() == QMetaType::Double)
            p.writeOnGadget(&r, row * 1000 + i + 0.25);
        else
            p.writeOnGadget(&r, QStringLiteral("%1 %2").arg(name).arg(row));
    }
    // Each call builds a fresh record, so its values depend only on the row passed in.
    return r;
}

template <class Record>
ListaTransferencia<Record> threeRecords()
{
    // Keys are "0", "1" and "2". Row 2's Nome is then replaced by the unusual text, which
    // checkSheet finds at sheet row 3, column 2.
    ListaTransferencia<Record> lista;
    for (int row = 0; row < 3; ++row) {
        Record r = distinctRecord<Record>(row);
        if (row == 2)
            r.Nome = unusual;
        lista.append(QString::number(row), std::move(r));
    }
    return lista;
}

// Linear search over the reader's cell list. A missing cell gives an empty object, so its kind
// reads as an empty string, which the empty-field test accepts.
QJsonObject cellAt(const QJsonObject &sheet, int r, int c)
{
    for (const QJsonValue &v : sheet.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject cell = v.toObject();
        if (cell.value(QStringLiteral("r")).toInt() == r && cell.value(QStringLiteral("c")).toInt() == c)
            return cell;
    }
    return {};
}

// A missing or unreadable file gives "<missing>" instead of empty bytes, so an absent file differs
// from an empty one in comparisons.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestPlanilhasVisilog : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    test::ScriptedMessages m_messages;
    test::RecordingProgress m_progress;

    // Every test writes into this subfolder of the temporary directory; init recreates it empty.
    QString folder() const { return m_dir.filePath(QStringLiteral("visilog")); }
    // Each context shares the fixture's message and progress doubles, so tests can read back what
    // the writer showed and reported.
    WriterContext context(const QString &pasta) { return WriterContext{pasta, serverTime, m_progress, m_messages}; }
    WriterContext context() { return context(folder()); }

    // Only the names given, no temporary file left behind.
    void onlyFiles(const QStringList &names)
    {
        // Hidden and system entries are listed too, so a leftover temporary file fails the
        // comparison. Entries are sorted by name.
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Name),
                 names);
    }

    template <class Record>
    void checkSheet(const QString &path, const QString &sheetName, const QList<Column> &columns)
    {
        // An empty object means the reader could not open or parse the workbook.
        const QJsonObject book = test::readWorkbook(path);
        QVERIFY2(!book.isEmpty(), "xlrd could not read the workbook");
        // An empty log and no stream problems mean the reader parsed the file without complaint.
        QCOMPARE(book.value(QStringLiteral("log")).toString(), QString());
        QVERIFY(book.value(QStringLiteral("stream_problems")).toArray().isEmpty());
        const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
        QCOMPARE(sheets.size(), 1);
        const QJsonObject sheet = sheets.at(0).toObject();
        QCOMPARE(sheet.value(QStringLiteral("name")).toString(), sheetName);
        // Four rows: the header plus the three records.
        QCOMPARE(sheet.value(QStringLiteral("nrows")).toInt(), 4);
        QCOMPARE(sheet.value(QStringLiteral("ncols")).toInt(), columns.size());

        const QJsonObject widths = sheet.value(QStringLiteral("widths")).toObject();
        for (int c = 0; c < columns.size(); ++c) {
            // The file counts the 5-pixel padding (Arial 10: 7-pixel digits);
            // Excel's unit does not. Within a pixel of the wanted width.
            const double inFile = widths.value(QString::number(c)).toDouble(-1);
            // Worked example: a wanted width of 12 is stored as (12 * 7 + 5) / 7 ≈ 12.714, and
            // (12.714 * 7 - 5) / 7 gives back 12. The tolerance of 1/7 is one pixel.
            const double excel = (inFile * 7 - 5) / 7;
            QVERIFY2(std::abs(excel - columns[c].width) < 1.0 / 7,
                     qPrintable(QStringLiteral("%1: %2").arg(columns[c].header).arg(excel)));
        }

        const ListaTransferencia<Record> lista = threeRecords<Record>();
        const QMetaObject &meta = Record::staticMetaObject;
        for (int c = 0; c < columns.size(); ++c) {
            const QJsonObject header = cellAt(sheet, 0, c);
            QCOMPARE(header.value(QStringLiteral("k")).toString(), QStringLiteral("text"));
            QCOMPARE(header.value(QStringLiteral("v")).toString(), columns[c].header);
            QCOMPARE(header.value(QStringLiteral("b")).toBool(), false);
            // The field is found by name; the isValid check catches a Column whose field names no
            // property.
            const QMetaProperty field = meta.property(meta.indexOfProperty(columns[c].field.toLatin1()));
            QVERIFY(field.isValid());
            for (int row = 0; row < 3; ++row) {
                // Data rows start at sheet row 1 after the header. The message gives row + 2, the
                // one-based row number including the header.
                const QJsonObject cell = cellAt(sheet, row + 1, c);
                const QVariant want = field.readOnGadget(&lista.at(row));
                const QString where = QStringLiteral("%1, row %2").arg(columns[c].header).arg(row + 2);
                if (columns[c].field == u"DTPrevistaOperacao") {
                    QCOMPARE(cell.value(QStringLiteral("f")).toString(), QStringLiteral("dd/mm/yyyy"));
                    // Row 1 holds serial 0, which must be a blank cell, yet it still carries the
                    // date format.
                    if (row == 1) {
                        QVERIFY2(cell.value(QStringLiteral("k")).toString() == u"blank", qPrintable(where));
                    } else {
                        QCOMPARE(cell.value(QStringLiteral("k")).toString(), QStringLiteral("date"));
                        // For example, row 2 must read 2026-12-15T00:00:00.000: the serial for 13
                        // December plus the row.
                        QCOMPARE(cell.value(QStringLiteral("iso")).toString(),
                                 QDate(2026, 12, 13 + row).toString(Qt::ISODate) + QStringLiteral("T00:00:00.000"));
                    }
                } else if (field.typeId() == QMetaType::Double) {
                    // Numbers must be number cells in General format, matching the record's double
                    // exactly.
                    QVERIFY2(cell.value(QStringLiteral("k")).toString() == u"number", qPrintable(where));
                    QCOMPARE(cell.value(QStringLiteral("v")).toDouble(), want.toDouble());
                    QCOMPARE(cell.value(QStringLiteral("f")).toString(), QStringLiteral("General"));
                } else {
                    QVERIFY2(cell.value(QStringLiteral("k")).toString() == u"text", qPrintable(where));
                    QCOMPARE(cell.value(QStringLiteral("v")).toString(), want.toString());
                }
            }
        }
        // Column 2 is Nome in both layouts; this checks that the accented, Greek, Polish and
        // non-BMP text survives whole.
        QCOMPARE(cellAt(sheet, 3, 2).value(QStringLiteral("v")).toString(), unusual);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each test starts with fresh doubles and an empty temporary tree. Links and files are removed
    // with QFile::remove, so a link is dropped without touching its target. Only real directories
    // are removed recursively.
    void init()
    {
        m_messages = test::ScriptedMessages();
        m_progress = test::RecordingProgress();
        for (const QFileInfo &e : QDir(m_dir.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QVERIFY(e.isDir() && !e.isSymLink() ? QDir(e.filePath()).removeRecursively() : QFile::remove(e.filePath()));
        QVERIFY(QDir().mkpath(folder()));
    }

    void orderWorkbook()
    {
        // The name comes from serverTime, with the PED prefix for orders.
        const QString name = geraArquivoRoteirizador(context(), threeRecords<TPedidoRastreador>());
        QCOMPARE(name, QStringLiteral("PED13122026_101530.xls"));
        onlyFiles({name});
        QVERIFY(m_messages.shown.isEmpty());
        checkSheet<TPedidoRastreador>(formats::joinPath(folder(), name), QStringLiteral("Pedidos_xls"), orderColumns);
        QCOMPARE(m_progress.label, QStringLiteral("Gerando Arquivo PED13122026_101530.xls..."));
        QCOMPARE(m_progress.maximum, 3);
        QCOMPARE(m_progress.position, 3);
        // At least one repaint per record written.
        QVERIFY(m_progress.paints >= 3);
    }

    void clientWorkbook()
    {
        const QString name = geraArquivoRoteirizador(context(), threeRecords<TClienteRastreador>());
        // Client workbooks use the CLI prefix and the same time stamp.
        QCOMPARE(name, QStringLiteral("CLI13122026_101530.xls"));
        onlyFiles({name});
        checkSheet<TClienteRastreador>(formats::joinPath(folder(), name), QStringLiteral("Clientes_xls"),
                                       clientColumns);
    }

    // A record as a run builds it: the fields Visilog gets empty stay empty cells.
    void emptyFieldsAreEmptyCells()
    {
        // Only Documento (column 0) and Peso (column 5) are set. Volume (column 6) still comes out
        // as the number 0, while the text and date columns checked below must be blank or absent.
        ListaPedidosRastreador lista;
        TPedidoRastreador r;
        r.Documento = QStringLiteral("990001");
        r.Peso = 12.5;
        lista.append(r.Documento, std::move(r));
        const QString name = geraArquivoRoteirizador(context(), lista);
        const QJsonObject sheet = test::readWorkbook(formats::joinPath(folder(), name))
                                      .value(QStringLiteral("sheets")).toArray().at(0).toObject();
        QCOMPARE(cellAt(sheet, 1, 0).value(QStringLiteral("v")).toString(), QStringLiteral("990001"));
        QCOMPARE(cellAt(sheet, 1, 5).value(QStringLiteral("v")).toDouble(), 12.5);
        QCOMPARE(cellAt(sheet, 1, 6).value(QStringLiteral("v")).toDouble(), 0.0); // numbers are written, 0 too
        for (int c : {1, 3, 4, 11, 21}) {
            const QString kind = cellAt(sheet, 1, c).value(QStringLiteral("k")).toString();
            QVERIFY2(kind.isEmpty() || kind == u"blank", qPrintable(QString::number(c)));
        }
    }

    // What Excel-compatible software shows: LibreOffice's own reader.
    void libreOfficeReadsTheOrderSheet()
    {
        // soffice is preferred when found; libreoffice is the fallback, and without either the
        // test is skipped.
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()
                                   ? QStandardPaths::findExecutable(QStringLiteral("libreoffice"))
                                   : QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (office.isEmpty())
            QSKIP("LibreOffice is not installed");
        const QString name = geraArquivoRoteirizador(context(), threeRecords<TPedidoRastreador>());
        QTemporaryDir out;
        QProcess p;
        p.setProcessEnvironment([&] {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // With HOME pointed at the temporary output folder, LibreOffice creates its user
            // profile there instead of using the real one.
            env.insert(QStringLiteral("HOME"), out.path()); // a profile of its own
            return env;
        }());
        p.start(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                         QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76"), QStringLiteral("--outdir"),
                         out.path(), formats::joinPath(folder(), name)});
        // The conversion may take up to 180 seconds.
        QVERIFY(p.waitForFinished(180000));
        // The CSV keeps the workbook's base name.
        const QStringList lines =
            QString::fromUtf8(bytesOf(out.filePath(QStringLiteral("PED13122026_101530.csv")))).split(u'\n');
        QVERIFY2(lines.size() >= 4, qPrintable(lines.join(u'|')));
        QVERIFY(lines[0].startsWith(QStringLiteral("Documento;CNPJ Cliente;Nome;Dt. Registro;Dt Prevista de Operacao")));
        const QStringList row2 = lines[1].split(u';');
        const QStringList row3 = lines[2].split(u';');
        const QStringList row4 = lines[3].split(u';');
        QCOMPARE(row2.value(0), QStringLiteral("Documento 0"));
        // Column 4 is Dt Prevista de Operacao: row 2 shows 13/12/2026, row 3 is empty because its
        // serial is 0, and row 4 shows 15/12/2026.
        QCOMPARE(row2.value(4), QStringLiteral("13/12/2026"));
        QCOMPARE(row3.value(4), QString());
        QCOMPARE(row4.value(4), QStringLiteral("15/12/2026"));
        QCOMPARE(row4.value(2), unusual);
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        // In the link rows, the existing name is a symbolic link to elsewhere.xls outside the
        // export folder.
        QTest::addColumn<bool>("link"); // the name is a link to a file elsewhere
        QTest::newRow("no") << false << false;
        QTest::newRow("yes") << true << false;
        QTest::newRow("no, a link") << false << true;
        QTest::newRow("yes, a link") << true << true;
    }
    void overwriteQuestion()
    {
        QFETCH(bool, yes);
        QFETCH(bool, link);
        const QString path = formats::joinPath(folder(), QStringLiteral("PED13122026_101530.xls"));
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere.xls"));
        {
            QFile f(link ? elsewhere : path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old contents");
        }
        if (link)
            QVERIFY(QFile::link(elsewhere, path));
        // The single scripted answer replies to the overwrite question.
        m_messages.confirmAnswers = {yes};

        const QString name = geraArquivoRoteirizador(context(), threeRecords<TPedidoRastreador>());

        // The question is asked exactly once, whatever the answer and whether or not the name is a
        // link.
        QCOMPARE(m_messages.shown, QStringList{QStringLiteral("confirm: O Arquivo informado já existe. \n"
                                                              "Deseja sobrescrever o arquivo existente?")});
        onlyFiles({QStringLiteral("PED13122026_101530.xls")});
        // With a link, its target keeps the old contents, so the writer never writes through the
        // link. Without a link, elsewhere.xls never existed.
        QCOMPARE(bytesOf(elsewhere), link ? QByteArray("old contents") : QByteArray("<missing>"));
        // On "no", no name comes back and the existing file or link is left as it was.
        if (!yes) {
            QCOMPARE(name, QString());
            QCOMPARE(QFileInfo(path).isSymLink(), link);
            QCOMPARE(bytesOf(path), QByteArray("old contents"));
            return;
        }
        QCOMPARE(name, QStringLiteral("PED13122026_101530.xls"));
        // On "yes", a regular file replaces the link, and it must hold a complete workbook.
        QVERIFY(!QFileInfo(path).isSymLink());
        checkSheet<TPedidoRastreador>(path, QStringLiteral("Pedidos_xls"), orderColumns);
    }

    // The name is held by something a file cannot replace: nothing is
    // written, the user is told where, and no name comes back.
    void saveFailure()
    {
        const QString path = formats::joinPath(folder(), QStringLiteral("CLI13122026_101530.xls"));
        // A non-empty directory takes the workbook's name, so a file cannot replace it even after
        // the user agrees.
        QVERIFY(QDir().mkpath(formats::joinPath(path, QStringLiteral("inside"))));
        m_messages.confirmAnswers = {true};
        const QString name = geraArquivoRoteirizador(context(), threeRecords<TClienteRastreador>());
        QCOMPARE(name, QString());
        // The first message is the overwrite question; the second must be the warning naming the
        // full path.
        QCOMPARE(m_messages.shown.value(1),
                 QStringLiteral("warning: Erro ao Salvar o arquivo no caminho ") + folder() +
                     QStringLiteral("/CLI13122026_101530.xls"));
        QCOMPARE(m_messages.shown.size(), 2);
        // No temporary file is left beside the directory.
        onlyFiles({QStringLiteral("CLI13122026_101530.xls")});
        QVERIFY(QFileInfo(path).isDir());
    }

    void cannotStart_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("shown");
        // An empty folder setting must raise SilentAbort after showing this one error.
        QTest::newRow("folder not set") << QString()
                                        << QStringLiteral("error: OPERAÇÃO NÃO PERMITIDA! É necessário configurar o "
                                                          "\"Caminho Arquivo Exportação\" nos Parâmetros Venda aba "
                                                          "\"Roteirização\". Por favor verifique.");
    }
    void cannotStart()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, shown);
        // afile exists so the check at the end can prove nothing else was created at the top
        // level. The missing-folder test also uses it as a parent that is not a folder.
        QFile file(m_dir.filePath(QStringLiteral("afile")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // An empty setting is passed on as empty, not resolved under the temporary directory.
        const QString where = pasta.isEmpty() ? pasta : m_dir.filePath(pasta);
        QVERIFY_THROWS_EXCEPTION(frame::SilentAbort,
                                 geraArquivoRoteirizador(context(where), threeRecords<TPedidoRastreador>()));
        QCOMPARE(m_messages.shown, QStringList{shown});
        QVERIFY(m_progress.hidden); // the panel goes before the message
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("afile")});
        // The export folder itself stays empty.
        onlyFiles({});
    }

    // A mistyped folder is not made: Visilog would never read it. The error
    // names the path and the folder; nothing is written anywhere.
    void missingFolderIsRefused_data()
    {
        QTest::addColumn<QString>("pasta");
        // Two missing levels; the parent directory exists, but neither level below it does.
        QTest::newRow("missing") << QStringLiteral("novo/dia");
        // The parent is a regular file, so the folder cannot exist.
        QTest::newRow("under a file") << QStringLiteral("afile/visilog");
    }
    void missingFolderIsRefused()
    {
        QFETCH(QString, pasta);
        QFile file(m_dir.filePath(QStringLiteral("afile")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString where = m_dir.filePath(pasta);
        // Unlike an empty setting, a missing folder throws nothing: the call shows one error and
        // returns an empty name.
        const QString name = geraArquivoRoteirizador(context(where), threeRecords<TClienteRastreador>());
        QVERIFY(name.isEmpty());
        QCOMPARE(m_messages.shown.size(), 1);
        QVERIFY2(m_messages.shown[0].startsWith(QStringLiteral("error: Erro ao Salvar o arquivo no caminho ") + where) &&
                     m_messages.shown[0].contains(QStringLiteral("A pasta de exportação \"%1\" não existe.").arg(where)),
                 qPrintable(m_messages.shown[0]));
        // The folder is not created.
        QVERIFY(!QFileInfo::exists(where));
        // Nothing is written at the top level either; only afile remains.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("afile")});
    }
};

// Builds a main that runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestPlanilhasVisilog)
#include "tst_planilhasvisilog.moc"
