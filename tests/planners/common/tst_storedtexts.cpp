// The inconsistency texts are stored in Portuguese and shown in the
// session's language: each known text, with its values, reads translated in
// Spanish and English with the same values; anything else, and every text in
// a Portuguese session, reads as stored.
#include "frame/core/language.h"
#include "planners/common/retornos.h"
#include "planners/common/storedtexts.h"
#include "planners/visilog/retornovisilog.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QtTest>

using namespace nuvra;

namespace {

// Switches the session to the given language and returns a guard that restores language 1 when it
// goes out of scope. In these rows 1 is Portuguese, 2 Spanish and 3 English.
auto inLanguage(int language)
{
    frame::applyLanguage(language, QStringLiteral(NUVRA_BINARY_DIR));
    return qScopeGuard([] { frame::applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR)); });
}

} // namespace

class TestStoredTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shown_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        const QString vinculado = u"O pedido já está vinculado ao romaneio 88001."_qs;
        QTest::newRow("es manifest") << 2 << vinculado << u"El pedido ya está vinculado al manifiesto de carga 88001."_qs;
        QTest::newRow("en manifest") << 3 << vinculado << u"The order is already assigned to load manifest 88001."_qs;
        QTest::newRow("pt manifest") << 1 << vinculado << vinculado;
        QTest::newRow("es two idRoutes")
            << 2 << u"O pedido é do idRoute 7; todos os pedidos devem ter o mesmo idRoute (5)."_qs
            << u"El pedido es del idRoute 7; todos los pedidos deben tener el mismo idRoute (5)."_qs;
        // The value "%2" in the stored text, and the "; " in "(a; b)", are carried into the
        // translation as they stand and are not filled again.
        QTest::newRow("en a value holding a placeholder")
            << 3 << u"O pedido é do idRoute %2; todos os pedidos devem ter o mesmo idRoute (a; b)."_qs
            << u"The order belongs to idRoute %2; all orders must have the same idRoute (a; b)."_qs;
        QTest::newRow("en route code") << 3 << u"Placa não Cadastrada para a Rota: R-7"_qs
                                       << u"No registered plate for route: R-7"_qs;
        // A pattern whose value is empty still matches and is translated.
        QTest::newRow("es empty route code") << 2 << u"Placa não Cadastrada para a Rota: "_qs
                                             << u"Placa no registrada para la ruta: "_qs;
        QTest::newRow("es fixed") << 2 << u"Veículo não cadastrado."_qs << u"Vehículo no registrado."_qs;
        QTest::newRow("en fixed") << 3 << u"Não Existe nenhuma Fornecedor vinculados a Empresa."_qs
                                  << u"No supplier is linked to the company."_qs;
        QTest::newRow("pt fixed") << 1 << u"Veículo não cadastrado."_qs << u"Veículo não cadastrado."_qs;
        const QString servidor = u"ERRO:  valor nulo na coluna \"valor\" viola a restrição não-nula"_qs;
        QTest::newRow("en the server's own message") << 3 << servidor << servidor;
        const QString quase = u"O pedido já está vinculado ao romaneio 88001"_qs; // no full stop
        QTest::newRow("es almost a pattern") << 2 << quase << quase;
        // Extra text after a fixed text is enough to prevent a match.
        QTest::newRow("en a fixed text with more") << 3 << u"Veículo não cadastrado. ABC"_qs
                                                   << u"Veículo não cadastrado. ABC"_qs;
        QTest::newRow("es empty") << 2 << QString() << QString();
    }
    void shown()
    {
        QFETCH(int, language);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The guard is kept until after the comparison, so the text is shown in the row's
        // language.
        const auto back = inLanguage(language);
        QCOMPARE(planners::shownText(stored), shown);
    }

    // Every text of the table, with values, comes back translated with them
    // in Spanish and English, and as stored in Portuguese.
    void everyTextRoundTrips()
    {
        // For each pattern, it counts %1, %2 and so on until one number is missing, then fills
        // them in order with "v1-x", "v2-x" and so on. Each arg call replaces the lowest
        // placeholder that is left.
        for (const char *padrao : planners::textosGuardados()) {
            QString stored = QString::fromUtf8(padrao);
            QStringList values;
            for (int n = 1; stored.contains(QStringLiteral("%%1").arg(n)); ++n)
                values << QStringLiteral("v%1-x").arg(n);
            for (const QString &v : values)
                stored = stored.arg(v);
            {
                const auto back = inLanguage(1);
                QCOMPARE(planners::shownText(stored), stored);
            }
            for (int language : {2, 3}) {
                const auto back = inLanguage(language);
                // A pattern without its own translation returns unchanged here, and the QVERIFY2
                // below fails on it.
                QString expected = QCoreApplication::translate("StoredTexts", padrao);
                QVERIFY2(expected != QString::fromUtf8(padrao), padrao);
                for (const QString &v : values)
                    expected = expected.arg(v);
                QCOMPARE(planners::shownText(stored), expected);
            }
        }
    }

    // What the importers store is known.
    void writersTextsAreKnown()
    {
        // Texts built the way the importers build them, with values. In English each of them must
        // be shown changed.
        const QStringList stored{planners::textos::pedidoOutraEmpresa,
                                 planners::textos::pedidoVinculado.arg(u"12"_qs),
                                 planners::textos::pedidoCancelado,
                                 planners::textos::veiculoNaoCadastrado,
                                 planners::placaNaoCadastrada.arg(u"R-1"_qs)};
        const auto back = inLanguage(3);
        for (const QString &s : stored)
            QVERIFY2(planners::shownText(s) != s, qPrintable(s));
    }
};

QTEST_GUILESS_MAIN(TestStoredTexts)
#include "tst_storedtexts.moc"
