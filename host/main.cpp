// Plays the ERP for the routing plug-in: opens the database session, writes
// the session rows the plug-in reads, loads the library and calls its exports.
#include "hostwindow.h"
#include "unattended.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

// Exits with 2 when the session cannot open, 1 when a screenshot fails, and otherwise with the
// event loop's result.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("NUVRA ERP stand-in that hosts the routing plug-in"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("conninfo"),
                                 QStringLiteral("libpq connection string or URI (default: PG* environment)"));
    QCommandLineOption companyOpt(QStringLiteral("company"), QStringLiteral("Session's current company."),
                                  QStringLiteral("code"), QStringLiteral("1"));
    QCommandLineOption languageOpt(QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                   QStringLiteral("n"), QStringLiteral("1"));
    QCommandLineOption openOpt(QStringLiteral("open"), QStringLiteral("Open the console at start: modal or nonmodal."),
                               QStringLiteral("mode"));
    QCommandLineOption shotOpt(QStringLiteral("screenshot"),
                               QStringLiteral("Open the console, save it as a PNG file and exit."),
                               QStringLiteral("file"));
    QCommandLineOption pageOpt(QStringLiteral("page"),
                               QStringLiteral("With --screenshot: the order page to show after \"Localizar\" "
                                              "(pendentes, inconsistentes, enviados) or \"none\"."),
                               QStringLiteral("page"), QStringLiteral("pendentes"));
    QCommandLineOption pluginOpt(QStringLiteral("plugin"), QStringLiteral("Path of the plug-in library."),
                                 QStringLiteral("file"));
    QCommandLineOption timeLimitOpt(QStringLiteral("time-limit"),
                                    QStringLiteral("With --screenshot: end the run after this many seconds (0: never)."),
                                    QStringLiteral("seconds"), QStringLiteral("120"));
    parser.addOptions({companyOpt, languageOpt, openOpt, shotOpt, pageOpt, pluginOpt, timeLimitOpt});
    parser.process(app);

    // A missing positional argument gives an empty string, which the help text says leaves the
    // connection to the PG* environment.
    const QString conninfo = parser.positionalArguments().value(0);
    // By default the plug-in is looked for next to the executable, under the file name fixed at
    // build time.
    const QString plugin = parser.isSet(pluginOpt)
                               ? parser.value(pluginOpt)
                               : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(NUVRA_PLUGIN_FILE));
    const bool screenshot = parser.isSet(shotOpt);
    // The time limit and the automatic dialog answers are in place before the session opens and
    // the console is shown.
    if (screenshot) {
        limitRunTime(parser.value(timeLimitOpt).toInt());
        answerDialogsUnattended(&app);
    }
    HostSession session;
    QString error;
    if (!openHostSession(session, conninfo, parser.value(companyOpt).toUtf8(), parser.value(languageOpt).toUtf8(),
                         plugin, error)) {
        qCritical("%s", qPrintable(error));
        return 2;
    }

    int rc = 0;
    if (screenshot) {
        // Opens with the flag the menu labels non-modal. The console is then found among the
        // visible top-level widgets by its object name, and the last match wins.
        session.openConsole(&app, 0);
        QWidget *console = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"F_IntegracaoPedidosRoteirizacao" && w->isVisible())
                console = w;
        if (!console) {
            qCritical("The console did not open");
            rc = 1;
        } else {
            // A desktop-sized window, and the list a user would look at.
            console->setWindowState(Qt::WindowNoState);
            console->resize(1440, 860);
            const QString page = parser.value(pageOpt);
            if (page != u"none") {
                const QStringList pages{QStringLiteral("pendentes"), QStringLiteral("inconsistentes"), QStringLiteral("enviados")};
                if (auto *tabs = console->findChild<QTabWidget *>(QStringLiteral("pgPedidos")))
                    tabs->setCurrentIndex(qMax(0, int(pages.indexOf(page))));
                if (auto *find = console->findChild<QAbstractButton *>(QStringLiteral("B_Localizar")))
                    find->click();
            }
            // Several rounds of pending events let the search results and layout settle before the
            // widget is grabbed.
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            const QString file = parser.value(shotOpt);
            // The image format follows the file's suffix, and `save` returns false when it cannot
            // write.
            if (!console->grab().save(file)) {
                qCritical("Cannot save %s", qPrintable(file));
                rc = 1;
            } else {
                qInfo("Saved %s", qPrintable(QFileInfo(file).absoluteFilePath()));
            }
            console->close();
        }
    } else {
        HostWindow window(session);
        window.show();
        // The zero-delay timer opens the console only once the event loop runs, after the main
        // window is on screen.
        if (parser.value(openOpt) == u"modal")
            QTimer::singleShot(0, &window, [&] { session.openConsole(&app, 1); });
        else if (parser.value(openOpt) == u"nonmodal")
            QTimer::singleShot(0, &window, [&] { session.openConsole(&app, 0); });
        rc = app.exec();
    }
    // Reached on both paths, so the plug-in is unloaded and the connection closed whatever the
    // mode.
    closeHostSession(session);
    return rc;
}
