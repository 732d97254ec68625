// nuvra-roteirizacao watch: the return files that the planner, a share or a
// transfer drops into a folder are imported with nobody at the terminal,
// each one moved aside with a report of what became of it.
#include "cli/watchcommand.h"

#include "cli/cliio.h"
#include "cli/commandtarget.h"
#include "console/core/orderlists.h"
#include "console/core/processaretorno.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/rowset.h"
#include "frame/core/userio.h"
#include "planners/common/planner.h"
#include "planners/common/returnfile.h"
#include "planners/planners.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};
} // namespace

namespace nuvra::cli {

namespace {

// The signal that asked to stop, 0 while none did. The handler only notes
// it and wakes the pause; the loop stops between files.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
int wakeRead = -1;
int wakeWrite = -1;

void onStop(int signal)
{
    const int saved = errno;
    stopSignal.store(signal);
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);
    errno = saved;
}

bool stopRequested()
{
    return stopSignal.load() != 0;
}

// SIGINT and SIGTERM while the watch runs.
class StopSignals {
public:
    StopSignals()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeRead = fds[0];
            wakeWrite = fds[1];
        }
        struct sigaction action {};
        action.sa_handler = onStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART; // the import's reads and statements go on
        ::sigaction(SIGINT, &action, &m_int);
        ::sigaction(SIGTERM, &action, &m_term);
        // A writer opening a file in the instant its lease is held breaks
        // the lease with SIGIO, whose default ends the process.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGIO, &ignore, &m_io);
    }
    ~StopSignals()
    {
        ::sigaction(SIGINT, &m_int, nullptr);
        ::sigaction(SIGTERM, &m_term, nullptr);
        ::sigaction(SIGIO, &m_io, nullptr);
        ::close(wakeRead);
        ::close(wakeWrite);
        wakeRead = wakeWrite = -1;
    }
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

private:
    struct sigaction m_int {}, m_term {}, m_io {};
};

// Waits up to ms; a stop signal ends the wait at once.
void pauseFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!stopRequested()) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return;
        pollfd wake{wakeRead, POLLIN, 0};
        if (::poll(&wake, 1, int(left)) > 0) {
            char drain[16];
            while (::read(wakeRead, drain, sizeof drain) > 0) {
            }
        }
    }
}

// What tells one state of a file from another between two looks.
struct Signature {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;
    qint64 modified = 0; // nanoseconds
    bool operator==(const Signature &) const = default;
};

std::optional<Signature> signatureOf(const QByteArray &path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Signature{st.st_dev, st.st_ino, qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

enum class Access { Free, Writing, Unreadable, Gone };

// Whether the file can be read and no process holds it open for writing:
// the kernel refuses a read lease then, so a copy that pauses longer than
// the interval is not taken for a whole file. Where a lease cannot be had
// (another owner's file without CAP_LEASE, a file system without leases)
// size and time decide alone.
Access accessOf(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Access::Gone : Access::Unreadable;
    Access access = Access::Free;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    else if (errno == EAGAIN)
        access = Access::Writing;
    ::close(fd);
    return access;
}

// Hidden files and the names copying tools give a file until it is whole.
bool temporaryName(const QString &name)
{
    if (name.startsWith(u'.') || name.endsWith(u'~'))
        return true;
    for (const char *suffix : {".tmp", ".part", ".filepart", ".crdownload"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

bool pathFree(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

// Renames without ever replacing what is at `to`: false with EEXIST when
// the name is taken.
bool renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: a link is never made over a name.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

struct Moved {
    QString as;    // "processados/retorno-2.txt"; empty when not moved
    QString error; // why not moved, or why the report was not written
};

// Moves the file into the folder's `sub` with its report beside it. A name
// taken there (by the file or its report) gets "-2", "-3"... before its
// suffix: nothing there is ever replaced.
Moved moveAside(const QDir &folder, const QString &name, const QString &sub, const QString &report)
{
    Moved moved;
    if (!folder.mkpath(sub)) {
        moved.error = Tr::tr("não foi possível criar a pasta %1/").arg(sub);
        return moved;
    }
    const QDir target(folder.filePath(sub));
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    const QByteArray from = QFile::encodeName(folder.filePath(name));
    for (int n = 1; n <= 9999; ++n) {
        const QString stem = n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n);
        const QString reportPath = target.filePath(stem + QStringLiteral(".relatorio.txt"));
        if (!pathFree(reportPath))
            continue;
        if (!renameNoReplace(from, QFile::encodeName(target.filePath(stem + suffix)))) {
            if (errno == EEXIST)
                continue;
            moved.error = QString::fromLocal8Bit(std::strerror(errno));
            return moved;
        }
        moved.as = sub + u'/' + stem + suffix;
        const int fd = ::open(QFile::encodeName(reportPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const QByteArray bytes = report.toUtf8();
        const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
        if (!written)
            moved.error = Tr::tr("o relatório %1 não foi gravado: %2")
                              .arg(QFileInfo(reportPath).fileName(), QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return moved;
    }
    moved.error = Tr::tr("nenhum nome livre em %1/").arg(sub);
    return moved;
}

// The importer's messages kept for the file's report; questions are
// answered Yes (starting the watch is the confirmation) and the file is the
// one being read.
class FileMessages final : public frame::Messages {
public:
    FileMessages(const QString &path, bool verbose) : m_path(path), m_verbose(verbose) {}
    void information(const QString &text) override { keep(text, false); }
    void warning(const QString &text) override { keep(text, false); }
    void error(const QString &text) override { keep(text, true); }
    bool confirm(const QString &, const QString &) override { return true; }
    QString chooseSaveFile(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return m_path; }

    QStringList lines;
    QStringList errors;

private:
    void keep(const QString &text, bool isError)
    {
        const QString shown = forTerminal(text);
        lines << shown;
        if (isError)
            errors << shown;
        if (m_verbose)
            err(shown);
    }
    QString m_path;
    bool m_verbose;
};

// The terminal's progress, noting whether a wait for another user's import
// was given up (--wait): the file then waits for the next look.
class WatchProgress final : public frame::Progress {
public:
    explicit WatchProgress(TerminalProgress &terminal) : m_terminal(terminal) {}
    void setLabel(const QString &text) override { m_terminal.setLabel(text); }
    void setMaximum(int maximum) override { m_terminal.setMaximum(maximum); }
    void setPosition(int position) override { m_terminal.setPosition(position); }
    void paint() override { m_terminal.paint(); }
    void hide() override { m_terminal.hide(); }
    bool keepWaiting() override
    {
        const bool go = m_terminal.keepWaiting();
        m_gaveUp = m_gaveUp || !go;
        return go;
    }
    void waitOver() override { m_terminal.waitOver(); }
    bool gaveUp() const { return m_gaveUp; }

private:
    TerminalProgress &m_terminal;
    bool m_gaveUp = false;
};

QString oneLine(QStringList texts)
{
    for (QString &t : texts)
        t = t.simplified();
    return texts.join(u' ');
}

db::Connection &session()
{
    return *db::Connection::byAlias(QStringLiteral("Data_Base"));
}

bool sessionBroken()
{
    try {
        const db::Connection &c = session();
        return !c.isOpen() || PQstatus(c.handle()) != CONNECTION_OK;
    } catch (const db::Error &) {
        return true; // handle() refuses a session that is gone
    }
}

class Watcher {
public:
    Watcher(int company, const QString &folder, const QString &conninfo, TerminalProgress &progress, bool verbose)
        : m_company(company), m_folder(folder), m_conninfo(conninfo), m_progress(progress), m_verbose(verbose)
    {
    }

    void look();
    // Files refused, not moved, or left for lack of the database.
    int problems() const { return m_problems; }

private:
    bool sessionReady();
    void importFile(const QString &name);
    QString report(const QString &name, const QString &result, const FileMessages &messages,
                   const planners::ImportOutcome &outcome) const;
    void tell(const QString &text) const
    {
        if (m_verbose)
            err(text);
    }

    int m_company;
    QDir m_folder;
    QString m_conninfo;
    TerminalProgress &m_progress;
    bool m_verbose;
    QHash<QString, Signature> m_seen;  // seen, not read yet: as at the last look
    QHash<QString, Signature> m_told;  // said to be held open or unreadable, as it was then
    QHash<QString, Signature> m_kept;  // read but not moved away: not read again
    bool m_noDatabase = false;
    bool m_noFolder = false;
    int m_problems = 0;
};

void Watcher::look()
{
    if (!QFileInfo(m_folder.path()).isDir()) {
        // An unmounted share is no reason to call its files gone.
        if (!m_noFolder)
            err(Tr::tr("A pasta \"%1\" não está acessível; nova tentativa na próxima verificação.")
                    .arg(m_folder.path()));
        m_noFolder = true;
        return;
    }
    m_noFolder = false;
    QSet<QString> present;
    QStringList ready;
    for (const QString &name : m_folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (temporaryName(name))
            continue;
        present.insert(name);
        const QByteArray path = QFile::encodeName(m_folder.filePath(name));
        const std::optional<Signature> now = signatureOf(path);
        if (!now || m_kept.value(name) == *now)
            continue;
        const auto seen = m_seen.find(name);
        if (seen == m_seen.end()) {
            m_seen.insert(name, *now);
            tell(Tr::tr("%1: visto; será lido quando estiver completo.").arg(name));
            continue;
        }
        if (*seen != *now) {
            *seen = *now;
            tell(Tr::tr("%1: ainda sendo gravado.").arg(name));
            continue;
        }
        const Access access = accessOf(path);
        if (access == Access::Writing || access == Access::Unreadable) {
            if (m_told.value(name) != *now) {
                m_told.insert(name, *now);
                if (access == Access::Writing)
                    tell(Tr::tr("%1: sem mudança, mas ainda aberto para gravação por outro programa; aguardando.")
                             .arg(name));
                else
                    err(Tr::tr("%1: sem permissão de leitura; aguardando.").arg(name));
            }
            continue;
        }
        if (access == Access::Free)
            ready << name;
    }
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        out(Tr::tr("%1: sumiu da pasta antes de ser lido; nada foi importado.").arg(it.key()));
        m_told.remove(it.key());
        it = m_seen.erase(it);
    }
    for (auto it = m_kept.begin(); it != m_kept.end();)
        it = present.contains(it.key()) ? std::next(it) : m_kept.erase(it);

    for (const QString &name : std::as_const(ready)) {
        if (stopRequested() || !sessionReady())
            return; // the rest stay seen: read at the next look if unchanged
        importFile(name);
    }
}

// The session, opened again when it was lost; false (said once) while the
// database cannot be reached.
bool Watcher::sessionReady()
{
    db::Connection &c = session();
    bool alive = false;
    try {
        alive = !sessionBroken() && db::Query::scalar(c, QStringLiteral("SELECT 1")).toInt() == 1;
    } catch (const db::Error &) {
    }
    if (alive)
        return true;
    try {
        c.connect(m_conninfo);
    } catch (const std::exception &e) {
        if (!m_noDatabase)
            err(Tr::tr("Sem conexão com o banco de dados: %1 Nova tentativa na próxima verificação; os arquivos "
                               "ficam na pasta.")
                    .arg(oneLine({frame::errorText(e)})));
        m_noDatabase = true;
        ++m_problems;
        return false;
    }
    err(m_noDatabase ? Tr::tr("Conexão com o banco de dados restabelecida.")
                     : Tr::tr("A conexão com o banco de dados caiu; uma nova foi aberta."));
    m_noDatabase = false;
    return true;
}

QString Watcher::report(const QString &name, const QString &result, const FileMessages &messages,
                        const planners::ImportOutcome &outcome) const
{
    QStringList lines{QStringLiteral("Arquivo: %1").arg(name),
                      QStringLiteral("Pasta: %1").arg(QDir::toNativeSeparators(m_folder.absolutePath())),
                      QStringLiteral("Empresa: %1").arg(m_company),
                      QStringLiteral("Lido em: %1").arg(QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm:ss")),
                      QStringLiteral("Resultado: %1").arg(result)};
    if (outcome.resultado > 0) {
        lines << QStringLiteral("Retorno: %1").arg(planners::numberText(outcome.resultado))
              << rangeLine(QStringLiteral("Romaneios"), outcome.romaneios, true, false);
    }
    if (!messages.lines.isEmpty())
        lines << QString() << QStringLiteral("Mensagens:") << messages.lines;
    if (outcome.resultado == 0 && !outcome.inconsistencias.isEmpty()) {
        lines << QString() << QStringLiteral("Inconsistências:") << QStringLiteral("Pedido\tPlaca\tMensagem");
        for (const planners::InconsistencyRow &r : outcome.inconsistencias)
            lines << planners::numberText(r.sequencialPedido) + u'\t' + r.placa + u'\t' + r.descricaoInconsistencia;
    }
    return lines.join(u'\n') + u'\n';
}

void Watcher::importFile(const QString &name)
{
    const QString path = m_folder.filePath(name);
    const Signature read = m_seen.value(name);
    tell(Tr::tr("%1: completo; importando.").arg(name));
    FileMessages messages(path, m_verbose);
    WatchProgress progress(m_progress);
    planners::ImportOutcome outcome;
    try {
        // Read again for each file: the company's settings may change while the watch runs.
        const frame::RowSet parametros = console::readParameters(m_company);
        if (parametros.rowCount() == 0)
            throw frame::Failure(Tr::tr("A empresa %1 não tem parâmetros de roteirização.").arg(m_company));
        const planners::Planner &planner = planners::plannerFor(parametros);
        if (planner.returnSource() != planners::ReturnSource::File)
            throw frame::Failure(Tr::tr("A empresa %1 não recebe mais arquivos de retorno.").arg(m_company));
        const console::RetornoProcessado r = console::processaRetorno(
            {planner, parametros, m_company, [](QDate &, QDate &) { return true; }, false, {}, false}, messages,
            progress);
        if (r.fim == console::RetornoProcessado::Fim::Importado)
            outcome = r.importacao;
    } catch (const frame::SilentAbort &) {
        // told through the messages
    } catch (const std::exception &e) {
        messages.error(frame::errorText(e));
    }

    if (outcome.resultado < 0) {
        // Nothing of the run is left: where the fault is not the file's, it stays for the next look.
        if (!QFileInfo::exists(path)) {
            m_seen.remove(name);
            out(Tr::tr("%1: sumiu da pasta antes de ser lido; nada foi importado.").arg(name));
            return;
        }
        if (sessionBroken()) {
            ++m_problems;
            out(Tr::tr("%1: a conexão com o banco de dados caiu durante a importação; nada foi importado e o "
                               "arquivo fica na pasta para a próxima tentativa.")
                    .arg(name));
            return;
        }
        if (progress.gaveUp()) {
            ++m_problems;
            out(Tr::tr("%1: outro usuário continua importando um retorno desta empresa; o arquivo fica na "
                               "pasta para a próxima tentativa.")
                    .arg(name));
            return;
        }
    }
    m_seen.remove(name);
    m_told.remove(name);

    const bool imported = outcome.resultado > 0;
    QString result, line;
    if (imported) {
        result = QStringLiteral("importado");
        line = Tr::tr("importado no retorno %1; %2")
                   .arg(planners::numberText(outcome.resultado), rangeLine(Tr::tr("Romaneios"), outcome.romaneios, false));
    } else if (outcome.resultado == 0) {
        result = QStringLiteral("recusado, nada foi importado");
        line = Tr::tr("recusado, %1 inconsistência(s); nada foi importado").arg(outcome.inconsistencias.size());
    } else {
        result = QStringLiteral("não importado");
        line = Tr::tr("não importado: %1").arg(oneLine(messages.errors.isEmpty() ? messages.lines : messages.errors));
    }
    if (!imported)
        ++m_problems;
    const QString sub = imported ? QStringLiteral("processados") : QStringLiteral("rejeitados");
    const Moved moved = moveAside(m_folder, name, sub, report(name, result, messages, outcome));
    if (moved.as.isEmpty()) {
        ++m_problems;
        m_kept.insert(name, read);
        out(Tr::tr("%1: %2; não foi possível movê-lo para %3/ (%4): não será lido de novo enquanto a "
                           "vigilância durar.")
                .arg(name, line, sub, moved.error));
        return;
    }
    if (!moved.error.isEmpty())
        ++m_problems;
    out(Tr::tr("%1: %2; movido para %3%4.")
            .arg(name, line, moved.as, moved.error.isEmpty() ? QString() : Tr::tr(", mas %1").arg(moved.error)));
}

} // namespace

int runWatch(const QCommandLineParser &args, const QString &conninfo, TerminalProgress &progress)
{
    const QStringList positional = args.positionalArguments();
    if (positional.size() != 2) {
        err(Tr::tr("Informe a pasta: watch --company N PASTA [--interval S] [--once]."));
        return Usage;
    }
    for (const char *option : {"all", "orders", "resend", "force", "from", "to", "groups", "vehicles"}) {
        if (args.isSet(QString::fromLatin1(option))) {
            err(Tr::tr("--%1 não se aplica ao watch.").arg(QString::fromLatin1(option)));
            return Usage;
        }
    }
    double interval = 5;
    if (args.isSet(QStringLiteral("interval"))) {
        bool ok = false;
        interval = args.value(QStringLiteral("interval")).replace(u',', u'.').toDouble(&ok);
        if (!ok || !(interval >= 0.1 && interval <= 86400)) {
            err(Tr::tr("Informe o intervalo entre as verificações em segundos, de 0.1 a 86400: --interval S."));
            return Usage;
        }
    }
    CommandTarget target;
    if (const int refused = readTarget(args, target, false))
        return refused;
    const frame::RowSet parametros = console::readParameters(target.company);
    if (parametros.rowCount() == 0) {
        err(Tr::tr("A empresa %1 não tem parâmetros de roteirização.").arg(target.company));
        return Failed;
    }
    if (planners::plannerFor(parametros).returnSource() != planners::ReturnSource::File) {
        const int layout = parametros.fieldIndex(QStringLiteral("LAYOUT_EXPORTACAO_DADOS"));
        err(Tr::tr("A empresa %1 não recebe arquivos de retorno (LAYOUT_EXPORTACAO_DADOS %2): o watch serve aos "
                           "layouts 3 (PathFind) e 5 (Roadnet).")
                .arg(target.company)
                .arg(layout < 0 ? QString() : parametros.value(0, layout).toString()));
        return Failed;
    }
    const QString folder = positional[1];
    const QFileInfo info(folder);
    if (!info.exists()) {
        err(Tr::tr("A pasta \"%1\" não existe.").arg(folder));
        return Failed;
    }
    if (!info.isDir()) {
        err(Tr::tr("\"%1\" não é uma pasta.").arg(folder));
        return Failed;
    }
    // The files are moved out of it.
    if (::access(QFile::encodeName(folder).constData(), R_OK | W_OK | X_OK) != 0) {
        err(Tr::tr("Sem permissão para ler e mover os arquivos da pasta \"%1\".").arg(folder));
        return Failed;
    }
    // The files sent to the planner would be read as its returns, and moved away from it.
    if (const QFileInfo exports(planners::exportFolder(parametros));
        !exports.filePath().isEmpty() && exports.isDir() && exports.canonicalFilePath() == info.canonicalFilePath()) {
        err(Tr::tr("A pasta \"%1\" é a das remessas da empresa %2 (CAMINHO_GRAVACAO_ARQUIVO_EXP): os arquivos "
                           "enviados ao roteirizador seriam lidos como retornos. Use uma pasta só para os retornos.")
                .arg(folder)
                .arg(target.company));
        return Failed;
    }

    const bool once = args.isSet(QStringLiteral("once"));
    const StopSignals stopSignals;
    Watcher watcher(target.company, info.absoluteFilePath(), conninfo, progress, args.isSet(QStringLiteral("verbose")));
    if (!once)
        err(Tr::tr("Vigiando a pasta \"%1\" para a empresa %2 a cada %3 s; Ctrl-C ou SIGTERM para parar.")
                .arg(folder)
                .arg(target.company)
                .arg(interval));
    // A file is read once two looks one interval apart found it unchanged:
    // --once looks twice.
    for (int looks = 1;; ++looks) {
        watcher.look();
        if (stopRequested() || (once && looks == 2))
            break;
        pauseFor(int(interval * 1000));
        if (stopRequested())
            break;
    }
    if (const int signal = stopSignal.load()) {
        out(Tr::tr("Vigilância encerrada (%1) entre dois arquivos: nenhuma importação ficou pela metade.")
                .arg(signal == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM")));
        return Ok;
    }
    return watcher.problems() > 0 ? Failed : Ok;
}

} // namespace nuvra::cli
