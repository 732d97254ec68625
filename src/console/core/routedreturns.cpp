#include "console/core/routedreturns.h"

#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/rowset.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <unistd.h>

namespace nuvra::console {

frame::RowSet readReturns(const QVariant &codigoEmpresa, const QDate &from, const QDate &to)
{
    if (!codigoEmpresa.isValid())
        throw frame::Failure(QStringLiteral("Selecione a empresa."));
    db::Query q;
    q.setSql(QStringLiteral(
        "select r.codigo_empresa, r.id_retorno_roteirizador, r.data_importacao,\n"
        "       case r.situacao when 'P' then 'Pendente' when 'F' then 'Finalizado' else '' end as situacaodesc,\n"
        "       r.situacao, r.nome_arquivo, r.inconsistencias,\n"
        "       coalesce(length(r.arquivo), 0) > 0 as tem_arquivo\n"
        "  from nuvra_ven.retorno_roteirizador r\n"
        " where r.codigo_empresa = :CODIGO_EMPRESA\n"
        "   and r.data_importacao >= :DATA_INICIAL\n"
        "   and r.data_importacao < cast(:DATA_FINAL as date) + 1\n"
        " order by r.id_retorno_roteirizador"));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa.toDouble());
    q.bind(QStringLiteral("DATA_INICIAL"), from);
    q.bind(QStringLiteral("DATA_FINAL"), to);
    q.exec();
    return frame::RowSet::fromQuery(q);
}

QByteArray storedReturnFile(double idRetorno)
{
    db::Query q;
    q.setSql(QStringLiteral("select r.arquivo from nuvra_ven.retorno_roteirizador r"
                            " where r.id_retorno_roteirizador = :ID"));
    q.bind(QStringLiteral("ID"), idRetorno);
    q.exec();
    return q.rowCount() == 0 ? QByteArray() : q.value(0, 0).toByteArray();
}

QString returnFileViewPath(const QString &nomeArquivo)
{
    // Windows' separators count too: the names come from workstations of both kinds.
    QString name = nomeArquivo;
    name.replace(u'\\', u'/');
    name = QFileInfo(name).fileName().trimmed();
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("retorno.txt");
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                               .filePath(QStringLiteral("nuvra-retornos-%1").arg(::getuid()));
    return QDir(folder).filePath(name);
}

QString writeReturnFileForViewing(const QString &nomeArquivo, const QByteArray &contents)
{
    const QString path = returnFileViewPath(nomeArquivo);
    const QString folder = QFileInfo(path).absolutePath();
    const QFileInfo info(folder);
    // The folder is the user's alone; one that another user made (or a link
    // planted in its place) is not used.
    if (!info.exists()) {
        if (!QDir().mkpath(folder) ||
            !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            throw frame::Failure(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
    } else if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid()) {
        throw frame::Failure(QStringLiteral("A pasta \"%1\" não pertence a este usuário.").arg(folder));
    }
    // Written whole under a temporary name, then renamed over the old file:
    // a link at that name is replaced, never written through.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw frame::Failure(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
    return path;
}

void desfazRoteirizados(double idRetorno)
{
    db::Query q;
    q.setSql(QStringLiteral(
        "select pkg_romaneio.desfazer_roteirizados(p_id_retorno_roteirizador => :p_id_retorno_roteirizador)"));
    q.bind(QStringLiteral("p_id_retorno_roteirizador"), idRetorno);
    q.exec();
}

} // namespace nuvra::console
