#include "frame/core/datamodule.h"

#include "db/query.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace nuvra::frame {

TDataModule_Library::TDataModule_Library()
{
    Database1.setAfterConnect([this](db::Connection &) { Database1AfterConnect(); });
}

void TDataModule_Library::DataModuleCreate(const QString &hostExecutableDir)
{
    const QString path = QDir(hostExecutableDir).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFileInfo::exists(path))
        return;
    // Language 1 is the file's second one; fewer languages clamp to the last.
    QSettings ini(path, QSettings::IniFormat);
    const int languages = int(ini.childGroups().size());
    gridTranslationFile = path;
    gridTranslationLanguage = languages > 0 ? qMin(1, languages - 1) : 0;
}

void TDataModule_Library::SetEmpresa(double company)
{
    db::Query q(Database1, QStringLiteral("select pkg_nuvra.set_empresa(:empresa)"));
    q.bind(QStringLiteral("empresa"), company).exec();
}

void TDataModule_Library::Database1AfterConnect()
{
    // PostgreSQL enables a role by membership, without a password of its own;
    // the login's password comes from libpq's own sources (PGPASSWORD,
    // ~/.pgpass), never from the code.
    Database1.execute(QStringLiteral("SET ROLE nuvra_user"));
    Database1.execute(QStringLiteral("select nuvra.set_nls_parameters()"));
    bool ok = false;
    double company = Database1.param(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok)
        company = 1;
    SetEmpresa(company);
}

} // namespace nuvra::frame
