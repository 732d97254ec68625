#pragma once

#include "routing.h"
#include "settings.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// The files a planner reads from the export folder and the return it writes.
namespace nuvra::sim {

// An order file of the layout in the folder (PathFind "REMESSA_PEDIDO-",
// Roadnet "Pedido-").
bool isOrderFile(FileLayout layout, const QString &fileName);

// The client files of the folder merged, the newest last so it wins.
QHash<QString, Client> readClients(const QString &folder, FileLayout layout);
// Throws std::runtime_error naming the line.
QList<Order> readOrders(const QString &path, FileLayout layout);
// The vehicle files of the folder (PathFind's initial load), newest last.
QList<Vehicle> readVehicles(const QString &folder);

struct ReturnContent {
    QByteArray bytes;
    QStringList injected; // what was done to which order, for the log
};

// The return in the company's layout; routes numbered from 1.
ReturnContent returnFile(const CompanySettings &company, const QList<Route> &routes, const QDate &routeDate,
                         const QString &routeId);

// The name of the return of an order file.
QString returnName(const QString &orderFileName);

// Writes under a temporary name beside it, then renames: a reader never sees
// half a file. Throws std::runtime_error.
void writeAtomically(const QString &path, const QByteArray &bytes);

} // namespace nuvra::sim
