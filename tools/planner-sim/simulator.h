#pragma once

#include "settings.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QTimer;

// The planner simulator: watches each company's export folder and answers
// every complete order file with a return in the company's layout.
namespace nuvra::sim {

struct Handled {
    int company = 0;
    QString orderFile;
    QString returnFile; // empty when it could not be answered
    int orders = 0;
    int routes = 0;
    QStringList injected;
    QString problem;
};

class Simulator : public QObject {
    Q_OBJECT
public:
    explicit Simulator(Settings settings, QObject *parent = nullptr);

    // One line per file or request.
    std::function<void(const QString &)> log = [](const QString &) {};

    // One look at every folder. A file is taken once its size and time are
    // the same as at the previous look; settled: every file counts as
    // complete (a folder nobody writes to any more).
    QList<Handled> look(bool settled = false);

    // Looks every pollMs until stopped.
    void start();

    // Answers one order file of a company now.
    Handled answer(const CompanySettings &company, const QString &orderFile);

private:
    Settings m_settings;
    QTimer *m_timer = nullptr;
    struct Seen {
        qint64 size = -1;
        QDateTime modified;
    };
    QHash<QString, Seen> m_seen;
    QHash<QString, Seen> m_failed;
};

} // namespace nuvra::sim
