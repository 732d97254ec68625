/*
 * Lets tests read workbooks with independent Python libraries. pythonWith probes candidate
 * interpreters by running an import in each. readWorkbook picks the interpreter found for the
 * file's format, runs the matching reader script on the file, and parses the script's standard
 * output as a JSON object.
 */
#include "workbookreader.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

namespace nuvra::test {

QString pythonWith(const QString &modules)
{
    QStringList candidates;
    if (qEnvironmentVariableIsSet("NUVRA_PYTHON"))
        candidates << qEnvironmentVariable("NUVRA_PYTHON");
    candidates << QStringLiteral("python3") << QStringLiteral("/usr/bin/python3");
    // Tried in order: NUVRA_PYTHON when set, then python3 from PATH, then the system path. The
    // first whose import exits normally with code 0 is returned.
    for (const QString &python : candidates) {
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral("import ") + modules});
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return python;
    }
    return {};
}

QJsonObject readWorkbook(const QString &path)
{
    const bool xls = path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive);
    // Function-local statics, so each probe runs once per process, on the first call.
    static const QString pythonXls = pythonWith(QStringLiteral("xlrd"));
    static const QString pythonXlsx = pythonWith(QStringLiteral("openpyxl"));
    const QString python = xls ? pythonXls : pythonXlsx;
    const QString script = QStringLiteral(NUVRA_TESTS_DIR "/formats/") +
                           (xls ? QStringLiteral("read_xls.py") : QStringLiteral("read_xlsx.py"));
    if (python.isEmpty()) {
        qWarning("no python3 with xlrd and openpyxl: apt-get install python3-xlrd python3-openpyxl, or set NUVRA_PYTHON");
        return {};
    }
    QProcess p;
    p.start(python, {script, path});
    // A timeout, a crash or a non-zero exit all give an empty object, with the script's standard
    // error in the warning.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << QFileInfo(script).fileName() << "failed on" << path << ":" << p.readAllStandardError();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
    // A parse error only warns; doc.object() is then an empty object.
    if (error.error != QJsonParseError::NoError)
        qWarning() << QFileInfo(script).fileName() << "printed no JSON:" << error.errorString();
    return doc.object();
}

} // namespace nuvra::test
