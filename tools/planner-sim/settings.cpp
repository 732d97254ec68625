/*
 * Builds Settings from the simulator's JSON setting file, filling in defaults for absent keys. It
 * rejects unknown layouts, missing folders and unknown taxpayer states by throwing
 * std::runtime_error. readSettings adds the file's path to the front of any such message. The edoc
 * taxpayer keys are reduced to digits, so they match the digit-only CNPJ that EdocService extracts
 * from a request.
 */
#include "settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace nuvra::sim {

namespace {

[[noreturn]] void fail(const QString &why)
{
    throw std::runtime_error(why.toStdString());
}

Injection injection(const QJsonValue &v, const QString &where)
{
    Injection out;
    if (v.isUndefined() || v.isNull())
        return out;
    if (v.isDouble()) {
        out.count = v.toInt();
    } else if (v.isArray()) {
        for (const QJsonValue &o : v.toArray())
            out.orders << qint64(o.toDouble());
    } else {
        fail(where + QStringLiteral(": a count or a list of orders"));
    }
    return out;
}

} // namespace

// The names are the ones parseSettings accepts. The return after the switch covers values outside
// the enum.
QString layoutName(FileLayout layout)
{
    switch (layout) {
    case FileLayout::PathFind: return QStringLiteral("pathfind");
    case FileLayout::PathFindMonitoring: return QStringLiteral("pathfind-monitoring");
    case FileLayout::Roadnet: return QStringLiteral("roadnet");
    case FileLayout::Visilog: return QStringLiteral("visilog");
    }
    return {};
}

Settings parseSettings(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A parse failure gives a null document, so error explains it. Valid JSON that is not an
    // object (an array) also fails, with the error text of a successful parse.
    if (!doc.isObject())
        fail(QStringLiteral("not a JSON object: ") + error.errorString());
    const QJsonObject root = doc.object();
    Settings s;
    // Defaults: seed 1 and a 1000 ms poll. With no "companies" array, no company is played.
    s.seed = quint64(root.value(u"seed").toDouble(1));
    s.pollMs = root.value(u"pollMs").toInt(1000);
    for (const QJsonValue &cv : root.value(u"companies").toArray()) {
        const QJsonObject c = cv.toObject();
        CompanySettings cs;
        cs.company = c.value(u"company").toInt();
        const QString where = QStringLiteral("company %1").arg(cs.company);
        const QString layout = c.value(u"layout").toString();
        if (layout == u"pathfind")
            cs.layout = FileLayout::PathFind;
        else if (layout == u"pathfind-monitoring")
            cs.layout = FileLayout::PathFindMonitoring;
        else if (layout == u"roadnet")
            cs.layout = FileLayout::Roadnet;
        else if (layout == u"visilog")
            cs.layout = FileLayout::Visilog;
        else
            fail(where +
                 QStringLiteral(": layout \"%1\" is none of pathfind, pathfind-monitoring, roadnet, visilog").arg(layout));
        cs.exportFolder = c.value(u"exportFolder").toString();
        cs.returnFolder = c.value(u"returnFolder").toString();
        // Visilog is the only layout that may omit returnFolder, because its routes go back
        // through the service and not through a file.
        if (cs.exportFolder.isEmpty() || (cs.returnFolder.isEmpty() && cs.layout != FileLayout::Visilog))
            fail(where + QStringLiteral(": exportFolder and returnFolder are needed"));
        const QJsonObject depot = c.value(u"depot").toObject();
        cs.depotLat = depot.value(u"lat").toDouble();
        cs.depotLon = depot.value(u"lon").toDouble();
        // Tolls are on unless "tolls" is explicitly false. An absent depot places it at (0, 0),
        // and an absent capacity is 0.
        cs.tolls = c.value(u"tolls").toBool(true);
        for (const QJsonValue &vv : c.value(u"vehicles").toArray()) {
            const QJsonObject v = vv.toObject();
            cs.vehicles << Vehicle{v.value(u"plate").toString(), v.value(u"capacity").toDouble()};
        }
        const QJsonObject inject = c.value(u"inject").toObject();
        cs.unknown = injection(inject.value(u"unknown"), where + QStringLiteral(": inject.unknown"));
        cs.omit = injection(inject.value(u"omit"), where + QStringLiteral(": inject.omit"));
        s.companies << cs;
    }
    const QJsonObject services = root.value(u"services").toObject();
    const QJsonObject ravex = services.value(u"ravex").toObject();
    // An absent port reads as 0, which ServiceSettings marks as "not played".
    s.services.ravexPort = quint16(ravex.value(u"port").toInt());
    s.services.ravexPlate = ravex.value(u"plate").toString();
    const QJsonObject edoc = services.value(u"edoc").toObject();
    s.services.edocPort = quint16(edoc.value(u"port").toInt());
    s.services.edocUser = edoc.value(u"user").toString();
    s.services.edocGroup = edoc.value(u"group").toString();
    s.services.taxpayerDefault = edoc.value(u"default").toString(QStringLiteral("enabled"));
    const QJsonObject taxpayers = edoc.value(u"taxpayers").toObject();
    for (auto it = taxpayers.begin(); it != taxpayers.end(); ++it) {
        QString digits;
        for (QChar ch : it.key())
            if (ch.isDigit())
                digits += ch;
        // QJsonObject iterates in key order, so two keys with the same digits (with and without
        // punctuation) leave the state of the later key.
        s.services.taxpayers.insert(digits, it.value().toString());
    }
    // The default is validated along with the table, so a misspelled "default" fails even when
    // every listed taxpayer is valid.
    QStringList states = s.services.taxpayers.values();
    states << s.services.taxpayerDefault;
    for (const QString &state : std::as_const(states))
        if (state != u"enabled" && state != u"blocked" && state != u"unknown")
            fail(QStringLiteral("services.edoc: \"%1\" is none of enabled, blocked, unknown").arg(state));
    s.services.visilogPort = quint16(services.value(u"visilog").toObject().value(u"port").toInt());
    return s;
}

Settings readSettings(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    try {
        return parseSettings(f.readAll());
    } catch (const std::runtime_error &e) {
        // Parse errors are rethrown with the path in front. fail never returns, so no return is
        // needed after the catch.
        fail(path + QStringLiteral(": ") + QString::fromStdString(e.what()));
    }
}

} // namespace nuvra::sim
