#pragma once

#include "settings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The planning a route planner does, small: orders filled onto vehicles by
// weight, stops by nearest neighbour from the depot, great-circle distances.
namespace nuvra::sim {

struct Point {
    double lat = 0, lon = 0;
};

struct Client {
    QString code;
    QString latText, lonText; // as the client file gave them; empty: unknown
    std::optional<Point> where;
};

struct Order {
    qint64 number = 0;
    QString client;
    double weight = 0; // kg
};

struct Stop {
    Order order;
    Point where;
    QString latText, lonText;
};

struct Route {
    Vehicle vehicle;
    QList<Stop> stops;
    double km = 0;   // depot, stops, depot
    double toll = 0;
    bool overloaded = false; // one order heavier than the vehicle
};

double greatCircleKm(Point a, Point b);

// Orders go by bearing from the depot onto the vehicles in turn, each filled
// up to its capacity (an order heavier than every vehicle rides alone); when
// the vehicles run out they start a second trip. Tolls come from the seed and
// the route, so the same input gives the same file.
QList<Route> planRoutes(const QList<Order> &orders, const QHash<QString, Client> &clients, Point depot,
                        const QList<Vehicle> &vehicles, bool tolls, quint64 seed);

// Google's encoded polyline of the depot, the stops and the depot again.
QString encodedPolyline(Point depot, const Route &route);

} // namespace nuvra::sim
