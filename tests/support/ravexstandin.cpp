// nuvra-ravex: plays Ravex's REST service on 127.0.0.1 for the demo
// database (./dev ravex), whose API row points at port 8089. Routes are
// planned of the orders it was sent since the last route list.
#include "ravexservice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Ravex stand-in"));
    args.addHelpOption();
    args.addOption({QStringLiteral("port"), QStringLiteral("port on 127.0.0.1 (8089)"), QStringLiteral("port"), QStringLiteral("8089")});
    args.addOption({QStringLiteral("delay"), QStringLiteral("milliseconds before each answer (0)"), QStringLiteral("ms"), QStringLiteral("0")});
    args.addOption({QStringLiteral("plate"), QStringLiteral("plate of the routes it plans when no vehicle was sent to it"),
                    QStringLiteral("plate")});
    args.addOption({QStringLiteral("carrier"), QStringLiteral("a carrier Ravex knows, CNPJ/CPF=id (repeatable)"), QStringLiteral("doc=id")});
    args.process(app);

    nuvra::test::RavexService ravex;
    ravex.delayMs = args.value(QStringLiteral("delay")).toInt();
    ravex.placaPadrao = args.value(QStringLiteral("plate"));
    // The demo's own fleet is a carrier Ravex knows.
    ravex.transportadoras.insert(QStringLiteral("12.345.678/0001-95"), QStringLiteral("RVX-TR-1"));
    for (const QString &pair : args.values(QStringLiteral("carrier"))) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq > 0)
            ravex.transportadoras.insert(pair.left(eq), pair.mid(eq + 1));
    }
    if (!ravex.start(quint16(args.value(QStringLiteral("port")).toUInt()))) {
        std::fprintf(stderr, "nuvra-ravex: port %s is taken\n", qPrintable(args.value(QStringLiteral("port"))));
        return 1;
    }
    std::printf("Ravex stand-in on %s (user %s); Ctrl+C ends it.\n", qPrintable(ravex.url()), qPrintable(ravex.usuario));
    std::fflush(stdout);
    return app.exec();
}
