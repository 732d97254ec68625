#pragma once

#include <QString>
#include <vector>

typedef struct pg_conn PGconn;

namespace nuvra::test {

// A fresh database cloned from the test template (demo data loaded), dropped
// when the object goes. The cluster comes from the PG* environment.
class TestDatabase {
public:
    explicit TestDatabase(const QString &tag);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    QString name() const { return m_name; }
    QString conninfo() const;
    // A new session on it, closed with the database.
    PGconn *openSession();
    // Runs SQL on a session of its own (set-up of fixtures); throws on error.
    void exec(const QString &sql);

private:
    QString m_name;
    std::vector<PGconn *> m_sessions;
};

// Where tests leave pictures and PDFs for a person to look at: NUVRA_SHOTS,
// else a folder of the user's own under the temporary folder.
QString shotsDir();

} // namespace nuvra::test
