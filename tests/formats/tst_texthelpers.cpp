// The text helpers, the cp1252 encoder, the text-file writer and the file
// names every planner writer shares. No database: names are given the
// server's date explicitly.

#include "formats/text/filenames.h"
#include "formats/text/textfile.h"
#include "formats/text/texthelpers.h"
#include "formats/text/windows1252.h"
#include "frame/core/errors.h"
#include "frame/core/language.h"
#include "frame/core/workstation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace nuvra;
using namespace nuvra::formats;

namespace {

// Gives a marker text instead of failing, so a missing file shows up in the comparison that
// follows.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

// Creates or empties the file; a failed QVERIFY here records the failure but only returns from
// this helper.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// U+1F600, two UTF-16 units.
const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");

} // namespace

// Each test starts with a default Workstation, so tests that change separators or date formats
// leave nothing behind for the next.
class TestTextHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row; workstation() hands back a reference, so
    // the defaults are assigned in place.
    void init() { frame::workstation() = frame::Workstation(); }

    // Width is counted in UTF-16 units; a width of 0 or below gives an empty string, and longer
    // text loses its tail on either side.
    void padding_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left pads in front") << true << "123" << 5 << "  123";
        QTest::newRow("left cuts the tail") << true << "1234567" << 5 << "12345";
        QTest::newRow("left exact width") << true << "12345" << 5 << "12345";
        QTest::newRow("left empty") << true << "" << 3 << "   ";
        QTest::newRow("left width 0") << true << "abc" << 0 << "";
        QTest::newRow("left negative width") << true << "abc" << -2 << "";
        QTest::newRow("right pads after") << false << "ab" << 4 << "ab  ";
        QTest::newRow("right empty to 1") << false << "" << 1 << " ";
        QTest::newRow("right cuts the tail") << false << "abcdef" << 4 << "abcd";
        QTest::newRow("right exact width") << false << "abcd" << 4 << "abcd";
        // Counted in UTF-16 units: the emoji is two of them.
        QTest::newRow("left counts units") << true << QString("a" + emoji) << 4 << QString(" a" + emoji);
        QTest::newRow("right counts units") << false << emoji << 3 << QString(emoji + " ");
        // Width 3 keeps "ab" and only the first half of the emoji's surrogate pair.
        QTest::newRow("right splits a pair") << false << QString("ab" + emoji) << 3 << QString("ab" + emoji.left(1));
    }
    void padding()
    {
        QFETCH(bool, left);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        // left selects completaEsquerda, otherwise completaDireita.
        const QString got = left ? completaEsquerda(text, width) : completaDireita(text, width);
        QCOMPARE(got, expected);
        // The result is always exactly max(width, 0) units long, whether it was padded or cut.
        QCOMPARE(got.size(), qMax(width, 0));
    }

    void paddingWithOtherFills()
    {
        // Fill is put whole until long enough, then the head is kept.
        QCOMPARE(completaEsquerda(QStringLiteral("7"), 4, QStringLiteral("0")), QStringLiteral("0007"));
        // Fill "ab" is put in front whole: "7", then "ab7", then "abab7", which passes 4; the
        // first 4 are kept, so the "7" itself is lost.
        QCOMPARE(completaEsquerda(QStringLiteral("7"), 4, QStringLiteral("ab")), QStringLiteral("abab"));
        // On the right: "7ab", then "7abab", cut to "7aba".
        QCOMPARE(completaDireita(QStringLiteral("7"), 4, QStringLiteral("ab")), QStringLiteral("7aba"));
        // An empty fill cannot lengthen anything.
        QCOMPARE(completaDireita(QStringLiteral("7"), 4, QString()), QStringLiteral("7"));
    }

    // 'A' trims then pads with spaces on the right; 'N' trims, then zero-fills on the left; any
    // other kind is only trimmed. With cut set, longer text keeps its first width units. Trimming
    // removes tab, CR, LF, 0x01 and 0x1F but keeps U+00A0.
    void formataCampo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A trims and pads") << " ab " << QChar(u'A') << 4 << true << "ab  ";
        QTest::newRow("A trims controls") << "\t\r\nab\x01\x1F" << QChar(u'A') << 4 << true << "ab  ";
        QTest::newRow("A longer, cut") << "abcdef" << QChar(u'A') << 4 << true << "abcd";
        QTest::newRow("A longer, not cut") << "abcdef" << QChar(u'A') << 4 << false << "abcdef";
        QTest::newRow("A keeps inner blanks") << "  a  b  " << QChar(u'A') << 6 << true << "a  b  ";
        QTest::newRow("N zero-fills") << "12.5" << QChar(u'N') << 6 << true << "0012.5";
        // Zeros go in front of the sign as well: "-5" at width 4 gives "00-5".
        QTest::newRow("N sign stays") << "-5" << QChar(u'N') << 4 << true << "00-5";
        // Cutting keeps the left 9 units, dropping the last decimal digit.
        QTest::newRow("N cuts the right") << "1234567.89" << QChar(u'N') << 9 << true << "1234567.8";
        // 15 blanks trim to nothing and then fill with 15 zeros.
        QTest::newRow("N blanks are zeros") << QString(15, u' ') << QChar(u'N') << 15 << true << QString(15, u'0');
        QTest::newRow("N empty") << "" << QChar(u'N') << 3 << true << "000";
        QTest::newRow("N product weight") << ".50" << QChar(u'N') << 15 << true << "000000000000.50";
        // Other kinds are never padded, so "X" stays one character at width 5.
        QTest::newRow("other kind untouched") << "X" << QChar(u'Z') << 5 << false << "X";
        QTest::newRow("other kind trimmed, cut") << " XYZ " << QChar(u'Z') << 2 << true << "XY";
        // The kind is case-sensitive: 'a' falls to the other-kind rule.
        QTest::newRow("lower-case a is another kind") << "x" << QChar(u'a') << 3 << false << "x";
        QTest::newRow("non-breaking space is kept") << QString(QString(u'\u00A0') + "x") << QChar(u'A') << 3 << true
                                                   << QString(QString(u'\u00A0') + "x ");
        QTest::newRow("A counts units") << emoji << QChar(u'A') << 3 << true << QString(emoji + " ");
    }
    void formataCampo()
    {
        QFETCH(QString, text);
        QFETCH(QChar, kind);
        QFETCH(int, width);
        QFETCH(bool, cut);
        QFETCH(QString, expected);
        QCOMPARE(formats::formataCampo(text, kind, width, cut), expected);
    }

    // Pairs the 38 letters positionally with their plain forms, one data row each, named by the
    // code point in hex so a failing row is readable.
    void removeAcentosReplacesEveryTableLetter_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QString from = QStringLiteral("áàãâäÁÀÃÂÄéèÉÈíìÍÌóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ");
        const QString to = QStringLiteral("aaaaaAAAAAeeEEiiIIoooooOOOOOuuuUUUcCnN");
        // Guards the positional pairing: a letter added to only one string would show here.
        QCOMPARE(from.size(), 38);
        for (int i = 0; i < from.size(); ++i)
            QTest::newRow(qPrintable(QStringLiteral("U+%1").arg(from[i].unicode(), 4, 16, QChar(u'0'))))
                << QString(from[i]) << QString(to[i]);
    }
    void removeAcentosReplacesEveryTableLetter()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // x and y check that neighbours are untouched; the doubled string checks that every
        // occurrence is replaced, flag or not.
        QCOMPARE(removeAcentos(u'x' + from + u'y', false), QString(u'x' + to + u'y'));
        QCOMPARE(removeAcentos(from + from, true), QString(to + to));
    }

    void removeAcentosDeletesTheSpecialSet()
    {
        // Written as code units so the test does not depend on how this source file is encoded.
        const char16_t deleted[] = {0x003C, 0x003E, 0x0021, 0x0040, 0x0023, 0x0024, 0x0025, 0x00A8, 0x0026, 0x002A,
                                    0x0028, 0x0029, 0x005F, 0x002B, 0x003D, 0x007B, 0x007D, 0x005B, 0x005D, 0x003F,
                                    0x003B, 0x003A, 0x002C, 0x007C, 0x0022, 0x007E, 0x005E, 0x00B4, 0x0060, 0x00E6,
                                    0x00C6, 0x00F8, 0x00A3, 0x00D8, 0x0192, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00BD,
                                    0x00BC, 0x00DF, 0x00B5, 0x00FE, 0x00FD, 0x00DD};
        // Guards the table's length.
        QCOMPARE(std::size(deleted), size_t(46));
        for (const char16_t c : deleted) {
            const QString text = u'a' + QString(QChar(c)) + u'b';
            QCOMPARE(removeAcentos(text, true), QStringLiteral("ab"));
            // Without the flag these characters pass unchanged.
            QCOMPARE(removeAcentos(text, false), text); // only with the flag
        }
        // Everything else passes: what the planners take and the letters the
        // table does not name.
        const QString kept = QStringLiteral(".-/\\' 0123456789AZaz êÊîÎûÛëïÿ€§°¹");
        // Letters the table does not name, such as ê, î and û, are kept even with the flag.
        QCOMPARE(removeAcentos(kept, true), kept);
    }

    void removeAcentosExamples_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("expected");
        QTest::newRow("São João") << "São João" << false << "Sao Joao";
        QTest::newRow("São João, flag") << "São João" << true << "Sao Joao";
        // '#', ',', '(' and ')' are removed while '.' stays, giving "Rua 5 apto. 2 fundos".
        QTest::newRow("address") << "Rua #5, apto. 2 (fundos)" << true << "Rua 5 apto. 2 fundos";
        QTest::newRow("address, no flag") << "Rua #5, apto. 2 (fundos)" << false << "Rua #5, apto. 2 (fundos)";
        QTest::newRow("ÚLTIMA") << "ÚLTIMA" << false << "ULTIMA";
        // ê is not in the table, so it is kept.
        QTest::newRow("Mercês") << "Mercês" << true << "Mercês";
        // The '&' goes but both spaces around it stay, leaving two spaces.
        QTest::newRow("ampersand") << "Padaria São José & Filhos Ltda" << true << "Padaria Sao Jose  Filhos Ltda";
        // A decomposed accent is not the table's letter.
        QTest::newRow("decomposed") << QString::fromUtf8("Jose\xCC\x81") << true << QString::fromUtf8("Jose\xCC\x81");
    }
    void removeAcentosExamples()
    {
        QFETCH(QString, text);
        QFETCH(bool, special);
        QFETCH(QString, expected);
        QCOMPARE(removeAcentos(text, special), expected);
    }

    void smallHelpers()
    {
        QCOMPARE(espacos(3), QStringLiteral("   "));
        QCOMPARE(espacos(0), QString());
        // Negative counts give an empty string, the same as 0.
        QCOMPARE(espacos(-4), QString());
        QCOMPARE(trocaCaractere(QStringLiteral("-23.550.52"), u'.', u','), QStringLiteral("-23,550,52"));
        QCOMPARE(trocaCaractere(QStringLiteral("abc"), u'x', u'y'), QStringLiteral("abc"));
        // The second argument is returned only for an invalid QVariant.
        QCOMPARE(primeiroNaoNulo(QVariant(), 7), QVariant(7));
        QCOMPARE(primeiroNaoNulo(QVariant(3.5), 7), QVariant(3.5));
        // An empty text is a value, not a null.
        QCOMPARE(primeiroNaoNulo(QVariant(QString()), 7), QVariant(QString()));
        // Zero is a value and is kept.
        QCOMPARE(primeiroNaoNulo(QVariant(0), 7), QVariant(0));
    }

    // Patterns use '0' for a digit always shown, '#' for an optional one, '.' for the decimal
    // point and a ',' for grouping; the output uses the workstation's separators, by default ','
    // for decimals and '.' for thousands.
    void formatFloat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QString wide = QStringLiteral("000000000.000000");
        QTest::newRow("weight 12.5") << 12.5 << wide << "000000012,500000";
        QTest::newRow("quantity 3") << 3.0 << wide << "000000003,000000";
        QTest::newRow("zero") << 0.0 << wide << "000000000,000000";
        // Nine integer zeros are a minimum, not a limit: ten digits are written whole.
        QTest::newRow("a thousand million") << 1e9 << wide << "1000000000,000000";
        QTest::newRow("negative") << -12.5 << wide << "-000000012,500000";
        // The seventh decimal rounds the sixth up: 0.0000005 gives 000000000,000001.
        QTest::newRow("rounds half up, 7th") << 0.0000005 << wide << "000000000,000001";
        QTest::newRow("0.000") << 1234.5 << "0.000" << "1234,500";
        // 2.675 has no exact binary form and is stored just below, yet the expected text is 2,68.
        QTest::newRow("0.00 half away") << 2.675 << "0.00" << "2,68";
        // Halves round away from zero for negatives too: -0.125 gives -0,13.
        QTest::newRow("0.00 negative half away") << -0.125 << "0.00" << "-0,13";
        QTest::newRow("0.00 carry") << 9.999 << "0.00" << "10,00";
        // A negative value that rounds to zero is written without its minus sign.
        QTest::newRow("no minus zero") << -0.001 << "0.00" << "0,00";
        QTest::newRow("grouped") << 1234.5 << ",0.000" << "1.234,500";
        QTest::newRow("grouped millions") << 1234567.0 << ",0.000" << "1.234.567,000";
        QTest::newRow("grouped small") << 12.0 << ",0.000" << "12,000";
        // With only optional integer digits, 0.5 is written as ",5" with no leading zero.
        QTest::newRow("optional digits") << 0.5 << "#.##" << ",5";
        QTest::newRow("integer only") << 2.5 << "0" << "3";
    }
    void formatFloat()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(formats::formatFloat(value, pattern), expected);
    }

    // Swapping the separators swaps them in the output; init resets them before the next test.
    void formatFloatFollowsTheWorkstation()
    {
        frame::workstation().decimalSeparator = u'.';
        frame::workstation().thousandSeparator = u',';
        QCOMPARE(formats::formatFloat(1234.5, u",0.000"), QStringLiteral("1,234.500"));
        QCOMPARE(formats::formatFloat(12.5, u"000000000.000000"), QStringLiteral("000000012.500000"));
    }

    void valueTextIsTheFieldsOwnText()
    {
        // A null value gives an empty string.
        QCOMPARE(valueText(QVariant()), QString());
        QCOMPARE(valueText(QVariant(1001.0)), QStringLiteral("1001"));
        // A whole double keeps all its digits, with neither decimals nor an exponent.
        QCOMPARE(valueText(QVariant(9999999999.0)), QStringLiteral("9999999999"));
        // The decimal separator follows the default workstation.
        QCOMPARE(valueText(QVariant(2.5)), QStringLiteral("2,5"));
        QCOMPARE(valueText(QVariant(QDate(2026, 12, 13))), QStringLiteral("13/12/2026"));
        QCOMPARE(valueText(QVariant(QStringLiteral(" x "))), QStringLiteral(" x "));
    }

    // Each UTF-16 unit becomes exactly one byte, and a unit the page cannot hold becomes '?'.
    void encoder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "Rua 5, apto." << QByteArray("Rua 5, apto.");
        QTest::newRow("latin-1 letters") << "São José ÇÉÑü" << QByteArray("S\xE3o Jos\xE9 \xC7\xC9\xD1\xFC");
        QTest::newRow("A0..FF bounds") << QString(QString(u'\u00A0') + QString(u'\u00FF')) << QByteArray("\xA0\xFF");
        QTest::newRow("euro") << "€" << QByteArray("\x80");
        QTest::newRow("80-9F letters")
            << QString::fromUtf8("‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")
            << QByteArray("\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A"
                          "\x9B\x9C\x9E\x9F");
        // C1 controls: only those whose byte the page leaves unassigned.
        QTest::newRow("C1 unassigned pass") << QStringView(u"\u0081\u008D\u008F\u0090\u009D").toString()
                                             << QByteArray("\x81\x8D\x8F\x90\x9D");
        // These code points' bytes stand for other characters in the page, so writing them would
        // read back as something else; each becomes '?'.
        QTest::newRow("C1 assigned are lacking") << QStringView(u"\u0080\u0085\u009F").toString() << QByteArray("???");
        QTest::newRow("outside the page") << QString::fromUtf8("Ωő→中") << QByteArray("????");
        // A surrogate pair is two units and so gives two '?'.
        QTest::newRow("outside the BMP, per unit") << QString("a" + emoji + "b") << QByteArray("a??b");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
        QTest::newRow("control characters") << "\t\r\n\x01" << QByteArray("\t\r\n\x01");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void encoder()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const QByteArray got = encodeWindows1252(text);
        QCOMPARE(got.toHex(' '), bytes.toHex(' '));
        // Lengths match even for surrogate pairs, since the count is per unit.
        QCOMPARE(got.size(), text.size()); // one byte per unit
        QVERIFY(!got.contains('\x1A'));
    }

    // All 256 bytes decode to 256 characters and encode back to the same bytes, unassigned bytes
    // included.
    void decoderReadsEveryByteBack()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const QString text = decodeWindows1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(text[0x80], QChar(0x20AC));
        QCOMPARE(text[0x9F], QChar(0x0178));
        QCOMPARE(text[0xE9], QChar(0x00E9));
        QCOMPARE(encodeWindows1252(text), all);
    }

    // Lines end in CR LF, write adds text without ending the line, and a character outside the
    // page becomes '?'. The file is written under another name and gets its own only at commit.
    void writerWritesCp1252LinesWithCrLf()
    {
        QTemporaryDir dir;
        TextFileWriter file(FileName{dir.path(), QStringLiteral("f"), QStringLiteral(".txt")});
        file.writeLine(u"São €");
        file.write(u"a");
        file.write(u"b");
        file.endLine();
        file.writeLine(u"");
        file.writeLine(QString(u'Ω'));
        // Nothing carries the name until the file is whole.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        // commit returns the path that finally holds the file.
        const QString path = file.commit();
        QCOMPARE(path, dir.filePath(QStringLiteral("f.txt")));
        QCOMPARE(readBytes(path), QByteArray("S\xE3o \x80\r\nab\r\n\r\n?\r\n"));
        // Hidden entries are listed too, so a leftover temporary under a dot name would be seen.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("f.txt")});
        // Readable by others, as a planner on another account must read it.
        QVERIFY(QFileInfo(path).permissions() & QFileDevice::ReadOther);
    }

    // Whatever holds the name (a file, a dangling link, a link to a file
    // elsewhere, a folder) is left alone and the file takes the next number.
    void writerNeverReplacesWhatHoldsItsName_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("file") << "file";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("link to a file elsewhere") << "link";
        QTest::newRow("folder") << "folder";
    }
    // The name is settled when the writer is built: path() already reports f_1.txt before any line
    // is written.
    void writerNeverReplacesWhatHoldsItsName()
    {
        QFETCH(QString, holder);
        QTemporaryDir dir, elsewhere;
        const QString name = dir.filePath(QStringLiteral("f.txt"));
        const QString target = elsewhere.filePath(QStringLiteral("alvo.txt"));
        if (holder == u"file")
            touch(name);
        else if (holder == u"folder")
            QVERIFY(QDir().mkdir(name));
        else {
            if (holder == u"link")
                touch(target);
            // QFile::link makes a symbolic link at name pointing to target, which for a dangling
            // link does not exist.
            QVERIFY(QFile::link(target, name));
        }
        TextFileWriter file(FileName{dir.path(), QStringLiteral("f"), QStringLiteral(".txt")});
        QCOMPARE(file.path(), dir.filePath(QStringLiteral("f_1.txt")));
        file.writeLine(u"1");
        QCOMPARE(file.commit(), dir.filePath(QStringLiteral("f_1.txt")));
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("f_1.txt"))), QByteArray("1\r\n"));
        // The writer never followed the link: a dangling link's target is still absent, and an
        // existing target stays empty.
        QCOMPARE(QFileInfo::exists(target), holder == u"link");
        if (holder == u"link")
            QCOMPARE(readBytes(target), QByteArray());
    }

    // Two workstations that chose the same free name: the second to finish
    // takes the next number instead of overwriting the first.
    void writersRacingForOneName()
    {
        QTemporaryDir dir;
        const FileName name{dir.path(), QStringLiteral("f"), QStringLiteral(".txt")};
        TextFileWriter first(name), second(name);
        QCOMPARE(first.path(), second.path());
        first.writeLine(u"primeiro");
        second.writeLine(u"segundo");
        QCOMPARE(first.commit(), dir.filePath(QStringLiteral("f.txt")));
        QCOMPARE(second.commit(), dir.filePath(QStringLiteral("f_1.txt")));
        // The first file keeps its own text.
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("f.txt"))), QByteArray("primeiro\r\n"));
    }

    // The writer is destroyed during unwinding, before the catch, without a commit; it must remove
    // what it wrote.
    void writerLeavesNothingWhenTheRunFails()
    {
        QTemporaryDir dir;
        try {
            TextFileWriter file(FileName{dir.path(), QStringLiteral("f"), QStringLiteral(".txt")});
            file.writeLine(u"um");
            // 100000 units are more than the buffer holds, so part of the file reaches the disk
            // before the throw.
            file.write(QString(100000, u'x')); // past the buffer: on disk under the temporary name
            throw frame::Failure(QStringLiteral("no meio da linha"));
        } catch (const frame::Failure &) {
        }
        // Hidden entries are listed so a leftover temporary file is caught.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The writer throws from its constructor, and the message names the full intended path.
    void writerFailsOnAMissingFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("nao/existe"));
        try {
            TextFileWriter file(FileName{folder, QStringLiteral("f"), QStringLiteral(".txt")});
            QFAIL("created a file in a missing folder");
        } catch (const frame::Failure &e) {
            QVERIFY2(e.message().contains(folder + QStringLiteral("/f.txt")), qPrintable(e.message()));
        }
        // Unlike ensureFolder, the writer creates no folders.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nao"))));
    }

    // A full disk, played by a file size limit: the failure is reported
    // and nothing stays behind.
    void writerReportsAFailedWrite()
    {
        QTemporaryDir dir;
        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // test process.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // 8192 bytes: 2000 lines of 41 characters plus CR LF come to 86000, far more.
        small.rlim_cur = 8192;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The old limit comes back at scope exit, even when a comparison fails and returns.
        const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &old); });
        // Built after the limit is lowered, so its writes are bound by it.
        TextFileWriter file(FileName{dir.path(), QStringLiteral("f"), QStringLiteral(".txt")});
        QVERIFY_THROWS_EXCEPTION(frame::Failure, {
            for (int i = 0; i < 2000; ++i)
                file.writeLine(u"linha de um arquivo que não cabe no disco");
            file.commit();
        });
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // Day, month and year, then '_' and hours, minutes and seconds; only exact midnight drops the
    // time.
    void carimboArquivo_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("example") << QDateTime(QDate(2026, 12, 13), QTime(10, 15, 30)) << "13122026_101530";
        QTest::newRow("midnight, the date alone") << QDateTime(QDate(2026, 12, 13), QTime(0, 0)) << "13122026";
        // One second past midnight already keeps the time part.
        QTest::newRow("one second past") << QDateTime(QDate(2026, 12, 13), QTime(0, 0, 1)) << "13122026_000001";
        QTest::newRow("afternoon") << QDateTime(QDate(2027, 1, 2), QTime(23, 59, 59)) << "02012027_235959";
    }
    void carimboArquivo()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        QCOMPARE(formats::carimboArquivo(moment), expected);
    }

    // The date part follows the workstation's short date, dashes included, while the time part
    // stays six digits.
    void carimboFollowsTheWorkstationFormat()
    {
        frame::workstation().dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        frame::workstation().shortDateFormat = QStringLiteral("yyyy-MM-dd");
        QCOMPARE(formats::carimboArquivo(QDateTime(QDate(2026, 12, 13), QTime(10, 15, 30))),
                 QStringLiteral("2026-12-13_101530"));
        // With the default format the same day gives 13-12-2026, as firstFreeNumber shows.
        QCOMPARE(fileNameDate(QDate(2026, 12, 13)), QStringLiteral("2026-12-13"));
    }

    // Files are read by a peer: a session in English or Spanish writes the
    // very same dates and numbers as one in Portuguese.
    void writtenTheSameInEveryLanguage()
    {
        // Collects one sample of each text that goes into files, so the comparisons cover them all
        // at once.
        const auto written = [] {
            return QStringList{fileNameDate(QDate(2026, 1, 11)),
                               formats::carimboArquivo(QDateTime(QDate(2026, 1, 11), QTime(10, 15, 30))),
                               valueText(QVariant(QDate(2026, 1, 11))), valueText(QVariant(1234.5)),
                               formats::formatFloat(1234.5, u",0.00")};
        };
        const QStringList portuguese = written();
        QCOMPARE(portuguese, (QStringList{QStringLiteral("11-01-2026"), QStringLiteral("11012026_101530"),
                                          QStringLiteral("11/01/2026"), QStringLiteral("1234,5"),
                                          QStringLiteral("1.234,50")}));
        // The guard puts language 1 back even when a comparison below fails.
        const auto back = qScopeGuard([] { frame::applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR)); });
        for (int language : {3, 2}) {
            frame::applyLanguage(language, QStringLiteral(NUVRA_BINARY_DIR));
            QCOMPARE(written(), portuguese);
        }
    }

    // Names are "<prefix>-<date>.txt", then _1, _2 and so on. With the plain name and _1 taken, _2
    // is next; after _3 appears and _1 is removed, _1 is next again, since the search starts from
    // 1.
    void firstFreeNumber()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path();
        const QDate day(2026, 12, 13);
        const auto next = [&] { return firstFreeFilePath(dir, QStringLiteral("REMESSA_CLIENTE"), day); };
        QCOMPARE(fileNameDate(day), QStringLiteral("13-12-2026"));
        QCOMPARE(next(), dir + QStringLiteral("/REMESSA_CLIENTE-13-12-2026.txt"));
        touch(dir + QStringLiteral("/REMESSA_CLIENTE-13-12-2026.txt"));
        QCOMPARE(next(), dir + QStringLiteral("/REMESSA_CLIENTE-13-12-2026_1.txt"));
        touch(dir + QStringLiteral("/REMESSA_CLIENTE-13-12-2026_1.txt"));
        QCOMPARE(next(), dir + QStringLiteral("/REMESSA_CLIENTE-13-12-2026_2.txt"));
        // The first free number, not one past the highest.
        touch(dir + QStringLiteral("/REMESSA_CLIENTE-13-12-2026_3.txt"));
        QVERIFY(QFile::remove(dir + QStringLiteral("/REMESSA_CLIENTE-13-12-2026_1.txt")));
        QCOMPARE(next(), dir + QStringLiteral("/REMESSA_CLIENTE-13-12-2026_1.txt"));
        // Each prefix counts on its own.
        touch(dir + QStringLiteral("/Pedido-13-12-2026.txt"));
        // Only the Pedido plain name is taken, so it moves to _1 while Produto keeps its plain
        // name.
        QCOMPARE(firstFreeFilePath(dir, QStringLiteral("Pedido"), day), dir + QStringLiteral("/Pedido-13-12-2026_1.txt"));
        QCOMPARE(firstFreeFilePath(dir, QStringLiteral("Produto"), day), dir + QStringLiteral("/Produto-13-12-2026.txt"));
        // Another day is another name.
        QCOMPARE(firstFreeFilePath(dir, QStringLiteral("Pedido"), day.addDays(1)),
                 dir + QStringLiteral("/Pedido-14-12-2026.txt"));
    }

    void joinsWithoutDoubling()
    {
        // A separator is added only when the folder does not already end in one.
        QCOMPARE(joinPath(QStringLiteral("/tmp/x"), QStringLiteral("a.txt")), QStringLiteral("/tmp/x/a.txt"));
        QCOMPARE(joinPath(QStringLiteral("/tmp/x/"), QStringLiteral("a.txt")), QStringLiteral("/tmp/x/a.txt"));
        // A trailing backslash counts as a separator too.
        QCOMPARE(joinPath(QStringLiteral("C:\\exp\\"), QStringLiteral("a.txt")), QStringLiteral("C:\\exp\\a.txt"));
    }

    void ensureFolderCreatesParents()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("a/b/c"));
        ensureFolder(folder);
        QVERIFY(QFileInfo(folder).isDir());
        // Calling it for a folder that exists is not an error.
        ensureFolder(folder); // already there
        const QString file = tmp.filePath(QStringLiteral("arquivo"));
        touch(file);
        // A path through an ordinary file cannot become a folder and throws a Failure.
        QVERIFY_THROWS_EXCEPTION(frame::Failure, ensureFolder(file + QStringLiteral("/sub")));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
