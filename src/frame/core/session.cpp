/*
 * Reads the session table's "*BDE*" rows as name=value lines and then deletes them, and parses a
 * language number that falls back to 1.
 */
#include "frame/core/session.h"

#include "db/connection.h"
#include "db/query.h"

namespace nuvra::frame {

QString LerParametrosSessao(db::Connection &connection)
{
    db::Query q(connection, QStringLiteral("select * from nuvra.nuvra_session where name like '*BDE*%' order by n_value"));
    q.exec();
    QString text;
    for (; !q.eof(); q.next()) {
        QString name = q.text(QStringLiteral("name"));
        // Every "*BDE*" in the name is removed, not only the leading one.
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        text += name + u'=' + q.text(QStringLiteral("c_value")) + QStringLiteral("\r\n");
    }
    connection.execute(QStringLiteral("delete from nuvra.nuvra_session where name like '*BDE*%'"));
    return text;
}

int languageOf(const QString &parameterValue)
{
    bool ok = false;
    const int n = parameterValue.trimmed().toInt(&ok);
    // " 3 " gives 3; an empty or non-numeric text gives 1.
    return ok ? n : 1;
}

} // namespace nuvra::frame
