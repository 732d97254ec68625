/*
 * Reads and handles a company's stored route returns: a list over a date window, the stored file
 * of one return, writing that file to a per-user temporary folder for viewing, and the database
 * routine that undoes a return. writeReturnFileForViewing builds its path with returnFileViewPath,
 * checks the folder's owner and permissions, then writes through a temporary file and a rename.
 * Each database step opens its own db::Query, binds named parameters and runs it; errors leave as
 * exceptions.
 */
#include "console/core/routedreturns.h"

#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/rowset.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(RoutedReturns)
};
} // namespace

namespace nuvra::console {

frame::RowSet readReturns(const QVariant &codigoEmpresa, const QDate &from, const QDate &to)
{
    // An invalid variant stops before any query; a company code of 0 is still queried.
    if (!codigoEmpresa.isValid())
        throw frame::Failure(Tr::tr("Selecione a empresa."));
    db::Query q;
    // The upper bound is the day after DATA_FINAL, exclusive, so imports at any hour of the final
    // day count: a period 01/03 to 05/03 takes rows up to, not including, 06/03 00:00. TEM_ARQUIVO
    // tests the stored file's length so the list never carries the file itself.
    q.setSql(QStringLiteral(
        "select r.codigo_empresa, r.id_retorno_roteirizador, r.data_importacao,\n"
        "       cast('' as text) as situacaodesc,\n"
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
    frame::RowSet rows = frame::RowSet::fromQuery(q);
    // The state's name, in the session's language; the code stays as stored.
    const int desc = rows.requireField(QStringLiteral("SITUACAODESC"));
    const int code = rows.requireField(QStringLiteral("SITUACAO"));
    const QString pendente = Tr::tr("Pendente"), finalizado = Tr::tr("Finalizado");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString c = rows.value(r, code).toString();
        if (c == u"P")
            rows.setValue(r, desc, pendente);
        else if (c == u"F")
            rows.setValue(r, desc, finalizado);
    }
    return rows;
}

QByteArray storedReturnFile(double idRetorno)
{
    db::Query q;
    q.setSql(QStringLiteral("select r.arquivo from nuvra_ven.retorno_roteirizador r"
                            " where r.id_retorno_roteirizador = :ID"));
    q.bind(QStringLiteral("ID"), idRetorno);
    q.exec();
    // No row gives an empty array, the same result as a stored empty or null file.
    return q.rowCount() == 0 ? QByteArray() : q.value(0, 0).toByteArray();
}

QString returnFileViewPath(const QString &nomeArquivo)
{
    // Windows' separators count too: the names come from workstations of both kinds.
    QString name = nomeArquivo;
    // Backslashes become slashes first so QFileInfo cuts a Windows path down to its last part too:
    // C:\x\ret.txt gives ret.txt.
    name.replace(u'\\', u'/');
    name = QFileInfo(name).fileName().trimmed();
    // A name ending in a separator, or blank after trimming, leaves nothing; . and .. would name
    // the folder itself or its parent.
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("retorno.txt");
    // The numeric user id in the folder name keeps users who share one temporary folder apart.
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                               .filePath(QStringLiteral("nuvra-retornos-%1").arg(::getuid()));
    return QDir(folder).filePath(name);
}

QString writeReturnFileForViewing(const QString &nomeArquivo, const QByteArray &contents)
{
    const QString path = returnFileViewPath(nomeArquivo);
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray dir = QFile::encodeName(folder);
    // Made private at once; one that was there already must be the user's
    // own folder (not a link) that nobody else can write into, or a planted
    // link could take the file elsewhere.
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        throw frame::Failure(Tr::tr("Não foi possível criar a pasta \"%1\": %2")
                                 .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    // lstat rather than stat, so a link at the folder's name is seen as a link and fails S_ISDIR;
    // owner and write bits are checked whether the folder was just made or was already there.
    struct stat st {};
    if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw frame::Failure(Tr::tr("A pasta \"%1\" não é só deste usuário (é de outro usuário, é um atalho "
                                            "ou outros podem gravar nela); o arquivo não foi gravado. Apague a pasta "
                                            "e tente de novo.")
                                 .arg(folder));
    // Written whole under a fresh name, then renamed over the name: a link
    // there is replaced, never written through.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".nuvra-XXXXXX.tmp")));
    // Builds the error for a failed write, naming the final path rather than the temporary one.
    const auto failed = [&](const QString &cause) {
        return frame::Failure(Tr::tr("Não foi possível gravar o arquivo \"%1\": %2").arg(path, cause));
    };
    if (!file.open())
        throw failed(file.errorString());
    // A short write counts as a failure; fsync puts the contents on disk before the rename makes
    // them visible under the final name.
    if (file.write(contents) != contents.size() || !file.flush() || ::fsync(file.handle()) != 0)
        throw failed(file.errorString());
    file.close();
    // The temporary name is in the same folder, so the rename stays within one file system.
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw failed(QString::fromLocal8Bit(std::strerror(errno)));
    // Only after a successful rename is auto-removal turned off; on any throw above,
    // QTemporaryFile deletes the temporary file when it leaves scope.
    file.setAutoRemove(false);
    return path;
}

void desfazRoteirizados(double idRetorno)
{
    db::Query q;
    // The routine is called through a select; its result is not read.
    q.setSql(QStringLiteral(
        "select pkg_romaneio.desfazer_roteirizados(p_id_retorno_roteirizador => :p_id_retorno_roteirizador)"));
    q.bind(QStringLiteral("p_id_retorno_roteirizador"), idRetorno);
    q.exec();
}

} // namespace nuvra::console
