/*
 * Does the simulator's small route planning. planRoutes places each order at its client, or at the
 * depot when the client has no coordinates, sweeps the stops by bearing onto the vehicles by
 * capacity, and orders each route by nearest neighbour through orderStops, which also totals its
 * kilometres. mix derives a repeatable toll rate from the seed and the route. encodedPolyline
 * writes the route's path in Google's encoded polyline format.
 */
#include "routing.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace nuvra::sim {

double greatCircleKm(Point a, Point b)
{
    // Haversine formula with the mean Earth radius. Clamping to 1 keeps asin defined when rounding
    // pushes sqrt(h) just past 1.
    constexpr double r = 6371.0088;
    const double rad = std::numbers::pi / 180;
    const double dlat = (b.lat - a.lat) * rad, dlon = (b.lon - a.lon) * rad;
    const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(a.lat * rad) * std::cos(b.lat * rad) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * r * std::asin(std::min(1.0, std::sqrt(h)));
}

namespace {

quint64 mix(quint64 seed, const QByteArray &what)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // Takes the first 8 bytes of the SHA-1 of "seed|what" as a big-endian number, so the same seed
    // and key always give the same value.
    h.addData(QByteArray(QByteArray::number(seed) + '|' + what));
    const QByteArray d = h.result();
    quint64 out = 0;
    for (int i = 0; i < 8; ++i)
        out = (out << 8) | quint8(d[i]);
    return out;
}

void orderStops(Route &route, Point depot)
{
    QList<Stop> left = route.stops, ordered;
    Point at = depot;
    double km = 0;
    while (!left.isEmpty()) {
        qsizetype best = 0;
        double bestKm = greatCircleKm(at, left[0].where);
        for (qsizetype i = 1; i < left.size(); ++i) {
            const double d = greatCircleKm(at, left[i].where);
            if (d < bestKm) // ties keep the earlier order, so the plan is stable
                best = i, bestKm = d;
        }
        km += bestKm;
        at = left[best].where;
        ordered << left.takeAt(best);
    }
    // Closes the loop back to the depot, then rounds to one decimal, e.g. 12.34 km gives 12.3.
    km += greatCircleKm(at, depot);
    route.stops = ordered;
    route.km = std::round(km * 10) / 10;
}

} // namespace

QList<Route> planRoutes(const QList<Order> &orders, const QHash<QString, Client> &clients, Point depot,
                        const QList<Vehicle> &vehicles, bool tolls, quint64 seed)
{
    QList<Route> routes;
    if (orders.isEmpty() || vehicles.isEmpty())
        return routes;
    QList<Stop> stops;
    for (const Order &o : orders) {
        const Client c = clients.value(o.client);
        Stop s{o, c.where.value_or(depot), c.latText, c.lonText};
        if (!c.where) { // unknown to the map: delivered at the depot's door
            s.latText = QString::number(depot.lat, 'f', 6).left(10);
            s.lonText = QString::number(depot.lon, 'f', 6).left(10);
        }
        stops << s;
    }
    const auto bearing = [&](const Stop &s) { return std::atan2(s.where.lat - depot.lat, s.where.lon - depot.lon); };
    // Stable sort by angle around the depot. A stop at the depot itself has atan2(0, 0) = 0, and
    // equal angles keep the order sequence.
    std::stable_sort(stops.begin(), stops.end(), [&](const Stop &a, const Stop &b) { return bearing(a) < bearing(b); });

    qsizetype next = 0;
    Route current{vehicles[0], {}, 0, 0, false};
    double load = 0;
    for (const Stop &s : stops) {
        // A vehicle is closed when the next order would exceed its capacity, but never while it is
        // empty. An order heavier than the vehicle therefore rides alone and marks the route
        // overloaded.
        if (!current.stops.isEmpty() && load + s.order.weight > current.vehicle.capacity) {
            routes << current;
            // Vehicles are taken in turn, wrapping to the first for a second trip.
            next = (next + 1) % vehicles.size();
            current = Route{vehicles[next], {}, 0, 0, false};
            load = 0;
        }
        current.stops << s;
        load += s.order.weight;
        if (load > current.vehicle.capacity)
            current.overloaded = true;
    }
    routes << current;

    for (qsizetype i = 0; i < routes.size(); ++i) {
        Route &r = routes[i];
        orderStops(r, depot);
        if (tolls) {
            QByteArray key = r.vehicle.plate.toUtf8();
            for (const Stop &s : r.stops)
                key += ',' + QByteArray::number(s.order.number);
            // Between 5 and 15 centavos a kilometre, at most what the field holds.
            const double perKm = 0.05 + double(mix(seed, key) % 1001) / 10000;
            r.toll = std::min(9999.99, std::round(r.km * perKm * 100) / 100);
        }
    }
    return routes;
}

QString encodedPolyline(Point depot, const Route &route)
{
    QList<Point> points{depot};
    for (const Stop &s : route.stops)
        points << s.where;
    points << depot;
    QString out;
    qint64 lastLat = 0, lastLon = 0;
    const auto put = [&out](qint64 v) {
        // Zigzag step: shifting left by one and inverting negatives puts the sign in the lowest
        // bit. The value is then written in five-bit chunks, lowest first, each chunk but the last
        // with 0x20 set and 63 added to reach printable ASCII.
        quint64 u = v < 0 ? ~(quint64(v) << 1) : quint64(v) << 1;
        while (u >= 0x20) {
            out += QChar(char((0x20 | (u & 0x1f)) + 63));
            u >>= 5;
        }
        out += QChar(char(u + 63));
    };
    for (const Point &p : points) {
        // Coordinates are rounded to five decimals, and each point is written as its difference
        // from the previous one; the first point is relative to 0,0.
        const qint64 lat = std::llround(p.lat * 1e5), lon = std::llround(p.lon * 1e5);
        put(lat - lastLat);
        put(lon - lastLon);
        lastLat = lat, lastLon = lon;
    }
    return out;
}

} // namespace nuvra::sim
