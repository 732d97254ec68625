// nuvra-planner-sim: plays the route planners for the demo. It answers the
// PathFind and Roadnet order files of the companies its setting file names
// with return files, and plays Ravex's REST service, Visilog's route service
// and the electronic-document server's registry consult.
#include "ravexservice.h"
#include "services.h"
#include "settings.h"
#include "simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <memory>

using namespace nuvra;

// Every line gets the time of day. Flushing keeps the output current when stdout is a pipe.
static void say(const QString &line)
{
    std::printf("%s %s\n", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))), qPrintable(line));
    std::fflush(stdout);
}

// Another program on the port (./dev ravex, say) plays that part instead.
static void taken(const QString &service, quint16 port)
{
    say(QStringLiteral("%1: port %2 is taken; not played").arg(service).arg(port));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Route planner simulator"));
    args.addHelpOption();
    args.addOption({QStringLiteral("settings"), QStringLiteral("the setting file (JSON)"), QStringLiteral("file")});
    args.addOption({QStringLiteral("once"), QStringLiteral("answer the order files there are now, then end")});
    args.process(app);
    // Exit code 2 is used for usage and setting errors, apart from the 1 that a failed --once run
    // gives.
    if (!args.isSet(QStringLiteral("settings"))) {
        std::fprintf(stderr, "nuvra-planner-sim: --settings FILE is needed\n");
        return 2;
    }
    sim::Settings settings;
    try {
        settings = sim::readSettings(args.value(QStringLiteral("settings")));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "nuvra-planner-sim: %s\n", e.what());
        return 2;
    }

    sim::Simulator simulator(settings);
    simulator.log = say;
    // With --once the files present now are answered and the program ends before any service
    // starts. Each handled file without a return file counts as failed, and any failure gives exit
    // code 1.
    if (args.isSet(QStringLiteral("once"))) {
        int failed = 0;
        for (const sim::Handled &h : simulator.look(true))
            failed += h.returnFile.isEmpty();
        return failed ? 1 : 0;
    }

    std::unique_ptr<test::RavexService> ravex;
    // A port of 0 in the settings means the service is not played.
    if (settings.services.ravexPort) {
        ravex = std::make_unique<test::RavexService>();
        ravex->placaPadrao = settings.services.ravexPlate;
        ravex->transportadoras.insert(QStringLiteral("12.345.678/0001-95"), QStringLiteral("RVX-TR-1"));
        // Logs each request with its kind and returns no answer of its own.
        ravex->script = [](const QString &kind, const test::FakeRequest &request) -> std::optional<test::FakeAnswer> {
            say(QStringLiteral("ravex: %1 %2 (%3)")
                    .arg(QString::fromLatin1(request.method), QString::fromLatin1(request.path), kind));
            return std::nullopt;
        };
        // When the port is taken, the service object is dropped and the program goes on without
        // it.
        if (ravex->start(settings.services.ravexPort))
            say(QStringLiteral("ravex: on %1 (user %2)").arg(ravex->url(), ravex->usuario));
        else
            taken(QStringLiteral("ravex"), settings.services.ravexPort), ravex.reset();
    }
    std::unique_ptr<sim::EdocService> edoc;
    if (settings.services.edocPort) {
        edoc = std::make_unique<sim::EdocService>(settings.services, say);
        if (edoc->start(settings.services.edocPort))
            say(QStringLiteral("edoc: registry consult on http://127.0.0.1:%1 (user %2, group %3)")
                    .arg(edoc->port())
                    .arg(settings.services.edocUser, settings.services.edocGroup));
        else
            taken(QStringLiteral("edoc"), settings.services.edocPort), edoc.reset();
    }
    std::unique_ptr<sim::VisilogService> visilog;
    // Only the first Visilog company gets the route service. Once it has been made, even if its
    // port was taken (it is not reset), the later Visilog companies are skipped.
    for (const sim::CompanySettings &c : settings.companies) {
        if (c.layout != sim::FileLayout::Visilog || !settings.services.visilogPort || visilog)
            continue;
        visilog = std::make_unique<sim::VisilogService>(c, settings.seed, say);
        if (visilog->start(settings.services.visilogPort))
            say(QStringLiteral("visilog %1: route service on %2, orders of the workbooks in %3")
                    .arg(c.company)
                    .arg(visilog->url(), c.exportFolder));
        else
            taken(QStringLiteral("visilog"), settings.services.visilogPort);
    }
    // Only companies with file exchange are announced as watched.
    for (const sim::CompanySettings &c : settings.companies)
        if (c.layout != sim::FileLayout::Visilog)
            say(QStringLiteral("%1 %2: watching %3, returns to %4")
                .arg(sim::layoutName(c.layout))
                .arg(c.company)
                .arg(c.exportFolder, c.returnFolder));
    // The folder watching starts last, after the services have been started.
    simulator.start();
    return app.exec();
}
