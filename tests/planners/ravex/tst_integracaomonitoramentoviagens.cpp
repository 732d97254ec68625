/*
 * Drives the monitoring-integration window against the fixture's fake Ravex service, checking its
 * layout, the coloured log it writes, and the order and load sends it makes. Before each test,
 * init clears company 4's returns, order links and manifests and resets the fixture, so a route
 * placed by one test is not seen as already imported by the next. The shown helper turns the log
 * widget's document into comparable strings: even blocks must be empty separators, and odd blocks
 * carry a coloured line.
 */
#include "planners/ravex/widgets/tf_integracaomonitoramentoviagens.h"

#include "ravexfixture.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

using namespace nuvra;
using planners::ravex::TF_IntegracaoMonitoramentoViagens;
using Rota = test::RavexService::Rota;
using Parada = test::RavexService::Parada;

namespace {

// The log as the screen shows it: "colour/weight: text" per line, the empty
// line after each checked.
QStringList shown(const QTextEdit *memo, const QColor &highlight)
{
    QStringList out;
    const QTextDocument *doc = memo->document();
    int n = 0;
    // Block 0 is the document's opening empty line, and each message adds a text block and then an
    // empty one. Even n must therefore be blank and odd n holds text.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next(), ++n) {
        if (n % 2 == 0) {
            // A non-empty separator is reported rather than skipped, so a missing blank line shows
            // up as a mismatch in the compared list.
            if (!b.text().isEmpty())
                out << QStringLiteral("not empty: ") + b.text();
            continue;
        }
        // Only the first fragment's format is read, so each line is taken to have a single colour
        // and weight.
        const QTextCharFormat f = b.begin().fragment().charFormat();
        const QColor c = f.foreground().color();
        // The fixed colours are tried before the palette highlight, so a highlight equal to black,
        // green or red would be named after that colour. Any other colour falls back to its
        // #rrggbb name.
        const QString colour = c == Qt::black ? QStringLiteral("black")
                               : c == QColor(0, 0x80, 0) ? QStringLiteral("green")
                               : c == QColor(0xff, 0, 0) ? QStringLiteral("red")
                               : c == highlight ? QStringLiteral("highlight")
                                                : c.name();
        out << colour + (f.fontWeight() == QFont::Bold ? QStringLiteral(" bold: ") : QStringLiteral(": ")) + b.text();
    }
    return out;
}

} // namespace

class TestIntegracaoMonitoramentoViagens : public QObject {
    Q_OBJECT
    test::RavexFixture f;

private Q_SLOTS:
    void initTestCase() { f.setUp(QStringLiteral("integracaomonitoramento")); }
    void init()
    {
        // Links are cleared before manifests, and manifests are deleted before returns, so rows
        // that refer to others go first.
        f.conn->execute(QStringLiteral("delete from nuvra_ven.retorno_roteirizador_pedido where codigo_empresa = 4;"
                                       "update nuvra_ven.pedido set sequencial_romaneio = null where codigo_empresa = 4;"
                                       "delete from nuvra_ven.romaneio where codigo_empresa = 4;"
                                       "delete from nuvra_ven.retorno_roteirizador where codigo_empresa = 4;"));
        f.reset();
    }

    // As laid out, then three retrievals in one window: the lines in their
    // colours (black plain, the others bold), each followed by an empty line.
    void linesAsTheScreenShowsThem()
    {
        TF_IntegracaoMonitoramentoViagens window;
        window.vCodigoEmpresa = 4;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Integração Monitoramento de Viagens"));
        // The window must open at its laid-out size, 809 by 468.
        QCOMPARE(window.size(), QSize(809, 468));
        QCOMPARE(window.gbProgresso->title(), QStringLiteral(" Progresso "));
        QVERIFY(window.gbProgresso->font().bold());
        QVERIFY(window.pnlRomaneio->isVisible() && window.pnlOperacoes->isVisible());
        for (const QPushButton *b : {window.btnEnviaPedidos, window.btnEnviaCarga, window.btnProcessaRetorno})
            QVERIFY(!b->isVisible());
        QCOMPARE(window.memoRetorno->document()->blockCount(), 1); // one empty line

        // With one route and one stop, the first retrieval places order 990001 and completes.
        f.ravex.rotas = {Rota{QStringLiteral("RVX-R1"), 1000, QStringLiteral("ABC1D23"), {Parada{990001, 1}}}};
        window.btnProcessaRetornoClick();
        QVERIFY(window.rotasRecebidas().concluida);
        // The second click finds RVX-R1 in a manifest and writes the highlight line instead of
        // storing it again.
        window.btnProcessaRetornoClick(); // placed already
        // From here every routes request gets a 503 with a failure body. Other request kinds get
        // no scripted answer.
        f.ravex.script = [](const QString &kind, const test::FakeRequest &) -> std::optional<test::FakeAnswer> {
            if (kind != u"rotas")
                return std::nullopt;
            test::FakeAnswer a;
            a.status = 503;
            a.contentType = "application/json";
            a.body = R"({"success":false})";
            return a;
        };
        window.btnProcessaRetornoClick();
        // A failed retrieval is not complete and leaves the window idle.
        QVERIFY(!window.rotasRecebidas().concluida);
        QVERIFY(!window.running());

        // The manifest number is read back from the database because the highlight line quotes it.
        const QString romaneio = f.scalar(QStringLiteral("select sequencial_romaneio from nuvra_ven.romaneio"
                                                         " where id_integracao_ravex = 'RVX-R1'"))
                                     .toString();
        QCOMPARE(shown(window.memoRetorno, window.palette().color(QPalette::Highlight)),
                 (QStringList{"black: Localizando Rotas", "black: Rotas Localizadas", "black: Iniciando Roteirização",
                              "black: Localizando Ítens Rotas...", "green bold: Roteirização id: RVX-R1 concluída...",
                              "black: Localizando Rotas", "black: Rotas Localizadas", "black: Iniciando Roteirização",
                              "highlight bold: Rota id: RVX-R1 já importada no romaneio " + romaneio + ".",
                              "black: Localizando Rotas",
                              "red bold: Atenção! Falha na Atualização de Rotas - {\"success\":false}, verifique no "
                              "console de integração",
                              "black: Operation aborted"}));
        // Twelve text lines, each followed by a blank, plus the opening blank, make 2 * 12 + 1 =
        // 25 blocks.
        QCOMPARE(window.memoRetorno->document()->blockCount(), 2 * 12 + 1);
    }

    // "Envia Pedidos" and "Envia Carga" run in the same window.
    void sends()
    {
        TF_IntegracaoMonitoramentoViagens window;
        window.vCodigoEmpresa = 4;
        window.FormShow();
        window.show();
        // The order send reads vSequencialPedido, so it is set before the click.
        window.vSequencialPedido = 990004;
        // The handler's boolean result must be true for the order send.
        QVERIFY(window.btnEnviaPedidosClick());
        // The load send reads vCodigoEquipamento, which is only set after the order send.
        window.vCodigoEquipamento = 9903;
        window.btnEnviaCarga->click(); // the window's own button runs the same handler
        const QString text = window.memoRetorno->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Pedido integrado com sucesso...")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Veículo enviado com sucesso...")), qPrintable(text));
        // The fixture's service must report no problem with any request it received.
        QCOMPARE(f.ravex.problems(), QStringList());
    }
};

QTEST_MAIN(TestIntegracaoMonitoramentoViagens)
#include "tst_integracaomonitoramentoviagens.moc"
