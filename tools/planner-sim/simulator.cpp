/*
 * Polls each company's export folder and answers order files that have stopped changing by writing
 * a planned return file into the company's return folder. look decides which files to take: a file
 * must have the same size and time as at the previous look. It skips files that already failed
 * while unchanged, and files that already have a return. answer reads the orders, clients and
 * vehicles, plans routes, and writes the return atomically. It reports the outcome in a Handled
 * and one log line.
 */
#include "simulator.h"

#include "exchange.h"
#include "routing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <stdexcept>

namespace nuvra::sim {

Simulator::Simulator(Settings settings, QObject *parent) : QObject(parent), m_settings(std::move(settings)) {}

// The timer is created once, so calling start again only restarts the interval. The immediate look
// records the files, which a later tick can then take once they are stable.
void Simulator::start()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] { look(); });
    }
    m_timer->start(m_settings.pollMs);
    look();
}

QList<Handled> Simulator::look(bool settled)
{
    QList<Handled> done;
    for (const CompanySettings &c : m_settings.companies) {
        const QFileInfoList files = QDir(c.exportFolder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &fi : files) {
            if (!isOrderFile(c.layout, fi.fileName()))
                continue;
            // The company number is part of the key, so two companies watching the same folder
            // track their files separately.
            const QString key = QString::number(c.company) + u'|' + fi.absoluteFilePath();
            const Seen now{fi.size(), fi.lastModified()};
            const Seen before = m_seen.value(key);
            m_seen.insert(key, now);
            // A file's first look compares it with the default Seen (size -1), so without settled
            // it is never taken on the look that discovers it.
            if (!settled && (before.size != now.size || before.modified != now.modified))
                continue; // still being written, or first seen
            if (m_failed.contains(key) && m_failed.value(key).size == now.size &&
                m_failed.value(key).modified == now.modified)
                continue; // told once; tried again when it changes
            // An existing return file marks the order file as answered, and such files appear in
            // no Handled.
            if (QFileInfo::exists(QDir(c.returnFolder).filePath(returnName(fi.fileName()))))
                continue; // answered already
            done << answer(c, fi.absoluteFilePath());
            // An empty returnFile means failure. The file is skipped until its size or time
            // changes, and a later success clears that mark.
            if (done.last().returnFile.isEmpty())
                m_failed.insert(key, now);
            else
                m_failed.remove(key);
        }
    }
    return done;
}

Handled Simulator::answer(const CompanySettings &company, const QString &orderFile)
{
    Handled h;
    h.company = company.company;
    h.orderFile = orderFile;
    const QString name = QFileInfo(orderFile).fileName();
    const QString who = QStringLiteral("%1 %2: %3").arg(layoutName(company.layout)).arg(company.company).arg(name);
    try {
        const QList<Order> orders = readOrders(orderFile, company.layout);
        const auto clients = readClients(company.exportFolder, company.layout);
        QList<Vehicle> vehicles = company.vehicles;
        if (vehicles.isEmpty())
            vehicles = readVehicles(company.exportFolder);
        if (vehicles.isEmpty())
            throw std::runtime_error("no vehicles: none in the setting file and no vehicle file in the folder");
        // Tolls are never computed for Roadnet, whose return has no toll, whatever the company's
        // tolls setting.
        const QList<Route> routes = planRoutes(orders, clients, {company.depotLat, company.depotLon}, vehicles,
                                               company.tolls && company.layout != FileLayout::Roadnet,
                                               m_settings.seed);
        // One monitoring route per file, named after it.
        const QString routeId =
            QStringLiteral("SIM-") +
            QString::fromLatin1(QCryptographicHash::hash(QByteArray(QByteArray::number(m_settings.seed) + '|' + name.toUtf8()),
                                                         QCryptographicHash::Md5)
                                    .toHex()
                                    .left(12));
        const ReturnContent content = returnFile(company, routes, QDate::currentDate(), routeId);
        h.returnFile = QDir(company.returnFolder).filePath(returnName(name));
        writeAtomically(h.returnFile, content.bytes);
        h.orders = int(orders.size());
        h.routes = int(routes.size());
        h.injected = content.injected;
        double km = 0, toll = 0;
        int overloaded = 0;
        for (const Route &r : routes)
            km += r.km, toll += r.toll, overloaded += r.overloaded;
        QString line = QStringLiteral("%1: %2 orders, %3 routes, %4 km").arg(who).arg(h.orders).arg(h.routes).arg(km, 0, 'f', 1);
        if (company.layout != FileLayout::Roadnet) // Roadnet's return has no toll
            line += QStringLiteral(", tolls %1").arg(toll, 0, 'f', 2);
        line += QStringLiteral(" -> ") + h.returnFile;
        if (overloaded)
            line += QStringLiteral("; %1 overloaded").arg(overloaded);
        if (!h.injected.isEmpty())
            line += QStringLiteral("; injected: ") + h.injected.join(QStringLiteral(", "));
        log(line);
    } catch (const std::exception &e) {
        // returnFile is set before writeAtomically runs, so if writing throws it must be cleared
        // here, or look would count the file as answered.
        h.returnFile.clear();
        h.problem = QString::fromStdString(e.what());
        log(who + QStringLiteral(": not answered: ") + h.problem);
    }
    return h;
}

} // namespace nuvra::sim
