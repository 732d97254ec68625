#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What the simulator plays, read from its setting file (JSON).
namespace nuvra::sim {

// Visilog's orders come as workbooks and its routes go through its service.
enum class FileLayout { PathFind, PathFindMonitoring, Roadnet, Visilog };

struct Vehicle {
    QString plate;
    double capacity = 0; // kg
};

// Orders to leave out of the return, or to write under a number no company
// has, so that the import reports them: named, or the first N of a file.
struct Injection {
    QList<qint64> orders;
    int count = 0;
    bool any() const { return count > 0 || !orders.isEmpty(); }
};

struct CompanySettings {
    int company = 0;
    FileLayout layout = FileLayout::PathFind;
    QString exportFolder;
    QString returnFolder;
    double depotLat = 0, depotLon = 0;
    bool tolls = true;
    QList<Vehicle> vehicles; // empty: those of the folder's vehicle file
    Injection unknown;       // written under a number no company has
    Injection omit;          // left out of the return
};

struct ServiceSettings {
    quint16 ravexPort = 0; // 0: not played
    QString ravexPlate;
    // The electronic-document server's registry consult: the user it takes
    // (any password), its group, and how each taxpayer (CNPJ digits) stands.
    quint16 edocPort = 0;
    QString edocUser, edocGroup;
    QHash<QString, QString> taxpayers; // "enabled", "blocked", "unknown"
    QString taxpayerDefault = QStringLiteral("enabled");
    quint16 visilogPort = 0;
};

struct Settings {
    quint64 seed = 1;
    int pollMs = 1000;
    QList<CompanySettings> companies;
    ServiceSettings services;
};

QString layoutName(FileLayout layout);
// Throws std::runtime_error with the reason.
Settings parseSettings(const QByteArray &json);
Settings readSettings(const QString &path);

} // namespace nuvra::sim
