/*
 * Runs the plug-in's life inside a host process. LibInit makes or adopts the Qt application and
 * sets up the translation, lookup dialogs, error window and data module. DBSync attaches the
 * host's PostgreSQL connection, reads the session parameters and switches to the session's
 * language. Ex_F_IntegracaoPedidosRoteirizacao opens the console, and LibExit tears the shared
 * objects down. All of them share one LibraryState. DBSync calls LibInit itself when the data
 * module or error window is missing.
 */
#include "plugin/library.h"

#include "frame/core/datamodule.h"
#include "frame/errorwindow/tf_erro.h"
#include "frame/lookup/lookupdialogs.h"
#include "frame/widgets/handler.h"
#include "frame/core/helpers.h"
#include "frame/core/language.h"
#include "frame/widgets/qtuserio.h"
#include "frame/core/session.h"

#include "console/widgets/tf_integracaopedidosroteirizacao.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <dlfcn.h>
#include <optional>
#include <QCoreApplication>

namespace {
// Gives this file's texts tr() under the Plugin translation context.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Plugin)
};
} // namespace

namespace nuvra::plugin {

using namespace nuvra::frame;

namespace {

// ownsApplication is set only when ensureApplication created the QApplication, and LibExit deletes
// the application only then; console is a QPointer, so it reads null once the window is gone.
struct LibraryState {
    bool ownsApplication = false;
    TDataModule_Library *dataModule = nullptr;
    QPointer<console::TF_IntegracaoPedidosRoteirizacao> console;
};

LibraryState &state()
{
    static LibraryState s;
    return s;
}

// Qt needs argc/argv that outlive the application object.
int appArgc = 1;
char appName[] = "nuvra_roteirizacao";
char *appArgv[] = {appName, nullptr};

void ensureApplication()
{
    // A host's application object is reused, but a plain QCoreApplication cannot show windows, so
    // that case fails here rather than at the first widget.
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            throw std::runtime_error("The host's application object cannot show windows");
        return;
    }
    // Not deleted here: LibExit deletes it, and only while no top-level window remains.
    new QApplication(appArgc, appArgv);
    state().ownsApplication = true;
}

QString libraryDir()
{
    Dl_info info{};
    // dladdr on a function of this library gives the shared object's own path, so translations are
    // looked up beside the library; if it fails, the host's directory is used.
    if (dladdr(reinterpret_cast<void *>(&libraryDir), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

void applyLanguage(int language)
{
    frame::applyLanguage(language, libraryDir());
}

} // namespace

void LibInit()
{
    ensureApplication();
    LibraryState &s = state();
    if (!s.dataModule)
        applyLanguage(1); // the language at load, until DBSync reads the session's
    // Each shared object is created only when absent, so a repeated LibInit, such as the one
    // DBSync may make, creates no duplicates.
    if (!F_PesquisaGlobal())
        createLookupDialogs();
    if (!F_Erro)
        F_Erro = new TF_Erro;
    if (!s.dataModule) {
        s.dataModule = new TDataModule_Library;
        s.dataModule->DataModuleCreate(QCoreApplication::applicationDirPath());
    }
}

void LibExit()
{
    LibraryState &s = state();
    freeLookupDialogs();
    delete std::exchange(F_Erro, nullptr); // puts the plain message box back
    delete std::exchange(s.dataModule, nullptr);
    frame::removeLanguage();
    resetErrorSink();
    // A modeless console still open keeps the application alive past LibExit.
    if (s.ownsApplication && QApplication::topLevelWidgets().isEmpty()) {
        delete QCoreApplication::instance();
        s.ownsApplication = false;
    }
}

void DBSync(PGconn *handle)
{
    ensureApplication();
    if (!state().dataModule || !F_Erro)
        LibInit();
    installErrorWindow(F_Erro);
    db::Connection &database = state().dataModule->Database1;
    // Order: close, attach to read the session's parameters, detach, apply them with setParams,
    // then attach again with those parameters in place.
    database.close();
    database.attach(handle);
    const QString parameters = LerParametrosSessao(database);
    database.detach();
    // The parameters come as one CRLF-separated text; empty lines are dropped.
    database.setParams(parameters.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    database.attach(handle);
    state().dataModule->activeLanguage = languageOf(database.param(QStringLiteral("LANGUAGE")));
    applyLanguage(state().dataModule->activeLanguage);
}

bool clocksAgree(const QDateTime &server, const QDateTime &local)
{
    // The allowed drift is three hours either way, or 10 800 000 ms; for example, a local clock 2
    // h 59 min ahead of the server passes and one 3 h 01 min ahead fails.
    const qint64 threeHours = 3LL * 60 * 60 * 1000;
    const qint64 difference = server.msecsTo(local);
    return difference >= -threeHours && difference <= threeHours;
}

bool ExibeFormularioIntegracao(TF_Single_Form5 *form, bool modal, Messages &messages)
{
    const QDateTime server = DataServidor();
    const QDateTime local = QDateTime::currentDateTime();
    // A modeless console skips the clock check, is deleted by Qt when closed and is reported as
    // shown.
    if (!modal) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return true;
    }
    bool shown = false;
    if (!clocksAgree(server, local)) {
        messages.warning(Tr::tr("Data/hora do servidor é muito diferente do computador local."));
    } else {
        form->exec();
        shown = true;
    }
    // On the modal path this function owns the form and deletes it whether or not it was shown.
    delete form;
    return shown;
}

void Ex_F_IntegracaoPedidosRoteirizacao(bool modal)
{
    ensureApplication();
    auto *form = new console::TF_IntegracaoPedidosRoteirizacao;
    state().console = form;
    QtMessages messages;
    try {
        ExibeFormularioIntegracao(form, modal, messages);
    } catch (...) {
        // A modal form, or a modeless one not yet visible, is deleted here; a visible modeless
        // form is left to delete itself when it closes.
        if (modal || !form->isVisible())
            delete form;
        throw;
    }
}

TDataModule_Library *DataModule_Library()
{
    return state().dataModule;
}

console::TF_IntegracaoPedidosRoteirizacao *F_IntegracaoPedidosRoteirizacao()
{
    return state().console;
}

int activeLanguage()
{
    // Language 1 is reported until the data module exists.
    return state().dataModule ? state().dataModule->activeLanguage : 1;
}

} // namespace nuvra::plugin
