#pragma once

#include "routing.h"
#include "settings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace nuvra::test {
class FakeService;
}

// The planners and servers the simulator plays over HTTP on 127.0.0.1.
namespace nuvra::sim {

// The orders of Visilog's order workbooks (PED*.xls) of a folder, each with
// the coordinates its row carries (keyed by order number in clients); an
// order in several workbooks counts once. Throws std::runtime_error.
QList<Order> readVisilogOrders(const QString &folder, QHash<QString, Client> &clients);

// getRotasPer's route text for the routes: a JSON array of routes with
// their stops.
QByteArray visilogRoutes(const QList<Route> &routes);

// The registry consult of the electronic-document server: retConsCad as
// the table of the settings says (enabled, blocked or unknown), after
// checking the path, the user, the "encode" header and the group.
class EdocService {
public:
    EdocService(const ServiceSettings &settings, std::function<void(const QString &)> log);
    ~EdocService();
    bool start(quint16 port);
    quint16 port() const;

private:
    std::unique_ptr<test::FakeService> m_http;
};

// Visilog's route service: every getRotasPer plans the orders of the
// workbooks in the Visilog company's export folder.
class VisilogService {
public:
    VisilogService(const CompanySettings &company, quint64 seed, std::function<void(const QString &)> log);
    ~VisilogService();
    bool start(quint16 port);
    QString url() const; // the service's address, path included

private:
    std::unique_ptr<test::FakeService> m_http;
};

} // namespace nuvra::sim
