// The catalogue a session loaded keeps answering when a new version of it is
// installed (rewritten in place) while the session runs; a missing one
// leaves the source texts.
#include "frame/core/language.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace nuvra;

namespace {

QString verdict()
{
    return QCoreApplication::translate("RegistrySefaz", "NAO CONSULTADO");
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogueRewrittenWhileInUse()
    {
        QTemporaryDir dir;
        const QString installed = dir.filePath(QStringLiteral("nuvra_roteirizacao_es.qm"));
        QVERIFY(QFile::copy(QStringLiteral(NUVRA_BINARY_DIR "/nuvra_roteirizacao_es.qm"), installed));
        frame::applyLanguage(2, dir.path());
        const auto back = qScopeGuard([] { frame::applyLanguage(1, QString()); });
        QCOMPARE(verdict(), QStringLiteral("NO CONSULTADO"));
        {
            // An installer overwriting the same file: shorter, then other bytes.
            QFile file(installed);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(64, '\0'));
        }
        QCOMPARE(verdict(), QStringLiteral("NO CONSULTADO"));
    }

    void missingCatalogueKeepsTheSourceTexts()
    {
        QTemporaryDir dir;
        frame::applyLanguage(3, dir.path());
        const auto back = qScopeGuard([] { frame::applyLanguage(1, QString()); });
        QCOMPARE(verdict(), QStringLiteral("NAO CONSULTADO"));
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
