// The export run (PathFind) of every pending order of company 1, against its
// floor: bench/floor/pathfind_export.sql through psql, the least work that
// writes the same three files and records the same integration rows.
//
// Each case runs in a child process of its own (this binary again, with
// --case), so that its peak memory is its own:
//   a  the export run, registry check off
//   b  the registry check (registry unreachable), then the export run
//   c  the floor script through psql
//   probe  the run's steps one by one, with the peak resident size of each
// The first round checks once that the floor gives the run's bytes and rows;
// the bench fails if not. What a case changes in the database is put back.
#include "benchutil.h"
#include "exporttrace.h"
#include "console/core/exportrun.h"
#include "console/core/orderlists.h"
#include "db/connection.h"
#include "db/query.h"
#include "edocserver.h"
#include "formats/text/filenames.h"
#include "formats/text/textfile.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "frame/widgets/datagrid.h"
#include "planners/common/planner.h"
#include "planners/common/plannerfiles.h"
#include "planners/pathfind/remessapathfind.h"
#include "planners/pathfind/remessaqueries.h"
#include "planners/planners.h"
#include "registry/widgets/tf_consultaclientesefazmultiselecao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nuvra;

namespace {

// The order matters: runFloor pairs these with the psql variables cliente, produto and pedido by
// index.
const QStringList prefixes = {QStringLiteral("REMESSA_CLIENTE"), QStringLiteral("REMESSA_PRODUTO"),
                              QStringLiteral("REMESSA_PEDIDO")};

// Resident size now, in KiB.
long residentKb()
{
    // The second field of /proc/self/statm is resident pages; times the page size in KiB, e.g. 25
    // 000 pages of 4 KiB is 100 000 KiB. An unreadable or short file gives 0.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// ru_maxrss is the whole process's peak since it started (KiB on Linux), which is why each case
// runs in a process of its own.
long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Sums the sizes of the plain files directly in the folder; subfolders are not entered.
qint64 bytesIn(const QString &folder)
{
    qint64 total = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
        total += f.size();
    return total;
}

// Next to this source; a relative source name is found from the binary's folder up.
QString floorScript()
{
    // An absolute path from __FILE__ is used as it is; a relative one is tried against the
    // binary's folder and each folder above it, and if none has it the relative name goes to psql
    // unchanged.
    const QString name = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("floor/pathfind_export.sql"));
    if (QFileInfo(name).isAbsolute())
        return name;
    for (QDir up(QCoreApplication::applicationDirPath());; ) {
        if (QFileInfo::exists(up.filePath(name)))
            return up.filePath(name);
        if (!up.cdUp())
            return name;
    }
}

frame::RowSet pendingList()
{
    const QDate to = frame::DataServidor().date();
    return console::readOrderList(console::OrderList::Pendentes, 1, QDate(2000, 1, 1), to.addYears(1));
}

void connectTo(db::Connection &conn)
{
    conn.connect(QStringLiteral("dbname=") + qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench")));
    conn.execute(QStringLiteral("select nuvra.limpa_sessoes_encerradas()"));
    conn.execute(QStringLiteral("select pkg_nuvra.set_empresa(1)"));
}

// The highest resident size seen while a step runs, sampled every millisecond.
class Sampler {
public:
    // The sampling thread starts in the constructor; m_stop and m_max are declared before
    // m_thread, so they are set before the thread first reads them.
    Sampler()
        : m_thread([this] {
              while (!m_stop) {
                  const long now = residentKb();
                  long seen = m_max.load();
                  // Raises m_max only when the new sample is larger; a failed
                  // compare_exchange_weak reloads seen and tries again, stopping once the stored
                  // value is at least as large.
                  while (now > seen && !m_max.compare_exchange_weak(seen, now)) {
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    // Sets the stop flag, then joins, so the thread is finished before its members are destroyed.
    ~Sampler()
    {
        m_stop = true;
        m_thread.join();
    }
    // Starts a step: the highest size seen from now on.
    void restart() { m_max = residentKb(); }
    // Taking the current size too means a step shorter than one sampling interval still counts its
    // size at the end.
    long highest() const { return std::max(m_max.load(), residentKb()); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_max{0};
    std::thread m_thread;
};

// --- the children ---------------------------------------------------------

int runExport(bool check)
{
    db::Connection conn(QStringLiteral("Data_Base"));
    connectTo(conn);
    const frame::RowSet parametros = console::readParameters(1);
    frame::DataGrid grid;
    grid.setColumns({{QStringLiteral("SELECIONADO"), QString(), true, QString(), -1},
                     {QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("Pedido"), true, QString(), -1},
                     {QStringLiteral("CGC"), QStringLiteral("CNPJ"), true, QString(), -1}});
    grid.setTickField(QStringLiteral("SELECIONADO"));
    grid.show();
    // Lets the window's first showing finish before start is read, so the grid's own setup is not
    // charged to the list.
    QCoreApplication::processEvents();
    const long start = residentKb();

    // The list the user sees, every row ticked.
    frame::RowSet rows = pendingList();
    const int fTick = rows.requireField(QStringLiteral("SELECIONADO"));
    for (int r = 0; r < rows.rowCount(); ++r)
        rows.setValue(r, fTick, 1);
    const int listed = rows.rowCount();
    // list is the memory growth from reading the list and handing it to the grid.
    grid.setRows(std::move(rows));
    const long list = residentKb() - start;

    // The clock starts before the check, so in case b ms covers the check and the export together.
    QElapsedTimer clock;
    clock.start();
    double checkMs = 0;
    QList<int> ticked;
    if (check) {
        // The check window lives only inside this block and is gone before the export starts.
        registry::TF_ConsultaClienteSefazMultiSelecao window(grid);
        QObject::connect(&window, &registry::TF_ConsultaClienteSefazMultiSelecao::consultaConcluida, &window, [&] {
            checkMs = clock.nsecsElapsed() / 1e6;
            QTimer::singleShot(0, &window, [&] { window.close(); });
        });
        window.gerenciaConsultaClienteSefaz();
        // Case b exports only what the check left ticked; case a sends every listed row.
        ticked = grid.tickedShownRows();
    } else {
        for (int r = 0; r < listed; ++r)
            ticked << r;
    }
    bench::QuietMessages messages;
    bench::NoProgress progress;
    const console::ExportResult result = console::gerarRemessa(
        {parametros, 1, grid.rows(), ticked, false, frame::DataServidor()}, messages, progress);
    const double ms = clock.nsecsElapsed() / 1e6;
    // Any error message or a run that did not happen exits with 1, which runChild treats as a
    // failed case.
    if (!messages.errors.isEmpty() || !result.ran) {
        std::fprintf(stderr, "export run: %s\n", qPrintable(messages.errors.join(u'\n')));
        return 1;
    }
    // Each key=value pair is read by runChild, so these names must match the keys it looks for.
    std::printf("ms=%.0f check_ms=%.0f peak_kb=%ld start_kb=%ld list_kb=%ld listed=%d sent=%d\n", ms, checkMs, peakKb(),
                start, list, listed, result.pedidosGravados);
    return 0;
}

// Runs a program and waits for it; its own peak resident size in KiB.
int runProgram(const QStringList &args, long &peak)
{
    // owned keeps the 8-bit bytes alive, so the pointers in argv stay valid until execvp.
    std::vector<QByteArray> owned;
    for (const QString &a : args)
        owned.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Flushing first keeps output still buffered in this process from being written a second time
    // by the forked child.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        // If execvp fails, the child leaves with 127 through _exit, without running the copied
        // parent's cleanup.
        _exit(127);
    }
    int status = 0;
    rusage u{};
    // wait4 returns the child's own rusage, so peak is that child's maximum resident size, not
    // this process's.
    wait4(pid, &status, 0, &u);
    peak = u.ru_maxrss;
    // A child that did not exit normally, e.g. one killed by a signal, is reported as 128.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// stage.sql, then the floor script, in one psql session. Its start is what
// psql takes to run nothing; the server's side is not counted for any case.
int runFloor(const QString &stage, const QString &folder)
{
    const QString psql = qEnvironmentVariable("PSQL", QStringLiteral("psql"));
    const QString db = qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench"));
    // psql running "select 1" gives its own start-up memory, reported as start_kb, so the floor's
    // peak is measured above what psql needs to run nothing.
    long idle = 0;
    runProgram({psql, QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-d"), db, QStringLiteral("-o"),
                QStringLiteral("/dev/null"), QStringLiteral("-c"), QStringLiteral("select 1")},
               idle);
    // FLOOR_DATE is set by the parent before the cases run, so this child names its files by the
    // server date the parent read.
    const QDate today = QDate::fromString(qEnvironmentVariable("FLOOR_DATE"), Qt::ISODate);
    QStringList args = {psql, QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                        QStringLiteral("-d"), db, QStringLiteral("-v"), QStringLiteral("empresa=1")};
    const char *vars[] = {"cliente", "produto", "pedido"};
    // Passes each target file as a psql variable: the first free name for that prefix and date in
    // the folder, as the run would choose.
    for (int i = 0; i < 3; ++i)
        args << QStringLiteral("-v")
             << QStringLiteral("%1=%2").arg(QLatin1String(vars[i]),
                                            formats::plannerFileName(folder, prefixes[i], today).firstFree());
    // stage.sql and the floor script run as two -f files of one psql session.
    args << QStringLiteral("-f") << stage << QStringLiteral("-f") << floorScript();
    QElapsedTimer clock;
    clock.start();
    long peak = 0;
    // The time covers forking and starting psql as well as both scripts.
    const int rc = runProgram(args, peak);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (rc != 0) {
        std::fprintf(stderr, "floor script: psql ended with %d\n", rc);
        return 1;
    }
    // The same key=value line as runExport, with the list and order counts at zero.
    std::printf("ms=%.0f check_ms=0 peak_kb=%ld start_kb=%ld list_kb=0 listed=0 sent=0\n", ms, peak, idle);
    return 0;
}

// The run's steps one by one, as gerarRemessa makes them, each with the
// highest resident size seen while it ran (KiB above the start).
int runProbe()
{
    db::Connection conn(QStringLiteral("Data_Base"));
    connectTo(conn);
    const frame::RowSet parametros = console::readParameters(1);
    Sampler sampler;
    const long start = residentKb();
    QStringList report;
    // Each step resets the sampler, then records its peak above its own start, and the size before
    // and after it measured from the probe's start, all in MB.
    const auto step = [&](const char *name, const std::function<void()> &f) {
        sampler.restart();
        const long before = residentKb();
        f();
        report << QStringLiteral("%1: +%2 MB peak (%3 MB before, %4 MB after)")
                      .arg(QLatin1String(name))
                      .arg((sampler.highest() - before) / 1024.0, 0, 'f', 1)
                      .arg((before - start) / 1024.0, 0, 'f', 1)
                      .arg((residentKb() - start) / 1024.0, 0, 'f', 1);
    };
    frame::RowSet rows;
    step("pending list read", [&] { rows = pendingList(); });
    const planners::Planner &planner = planners::plannerFor(parametros);
    std::unique_ptr<planners::ExportBatch> batch;
    QList<double> pedidos;
    step("transfer records", [&] {
        batch = planner.newBatch(false);
        for (int r = 0; r < rows.rowCount(); ++r) {
            batch->add(rows, r);
            pedidos << rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
        }
    });
    step("staging", [&] { console::preparaPedidosSelecionados(pedidos); });
    bench::QuietMessages messages;
    bench::NoProgress progress;
    const planners::WriterContext context = planners::writerContext(parametros, frame::DataServidor(), progress, messages);
    QString pedidoPath;
    {
        db::Query q;
        q.setSql(planners::sqlRemessaCliente());
        step("client file", [&] { planners::geraRemessaCliente(context, 1, q); });
    }
    {
        db::Query q;
        q.setSql(planners::sqlRemessaProduto());
        step("product file", [&] { planners::geraRemessaProduto(context, 1, planners::ModoRemessa::Pedidos, q); });
    }
    {
        db::Query orders, items;
        orders.setSql(planners::sqlRemessaPedido());
        items.setSql(planners::sqlRemessaItensPedido());
        step("order file", [&] { pedidoPath = planners::geraRemessaPedido(context, 1, orders, items); });
    }
    // The integration rows are written and committed in one transaction on this connection.
    step("integration rows", [&] {
        const QList<planners::SentOrder> sent = batch->sentOrders();
        db::Transaction transaction(conn);
        console::gravaPedidoIntegracao(sent, pedidoPath);
        transaction.commit();
    });
    if (!messages.errors.isEmpty()) {
        std::fprintf(stderr, "probe: %s\n", qPrintable(messages.errors.join(u'\n')));
        return 1;
    }
    for (const QString &line : std::as_const(report))
        std::printf("  %s\n", qPrintable(line));
    // ru_maxrss covers the whole process, so this line takes in everything that stayed resident
    // between steps.
    std::printf("  whole probe: peak %.1f MB above start\n", (peakKb() - start) / 1024.0);
    return 0;
}

// --- the parent -------------------------------------------------------------

struct Outcome {
    double ms = 0, checkMs = 0;
    long peak = 0, start = 0, list = 0;
    int listed = 0, sent = 0;
    qint64 bytes = 0;
    // Passes when the growth above the start is at most twice the bytes written plus the list's
    // memory, e.g. 50 MiB written and a 20 MiB list allow 120 MiB.
    bool ok() const { return (peak - start) * 1024 <= 2 * bytes + list * 1024; }
};

bool runChild(const QString &name, const QString &folder, const QString &stage, Outcome &out, QString *raw = nullptr)
{
    // The folder is emptied before each case, so bytesIn counts only that case's files and
    // firstFree chooses the same names each time.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QProcess child;
    // The child's error output goes straight to this process's, while its standard output is kept
    // for parsing.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), name, folder, stage});
    child.waitForFinished(-1);
    const QString text = QString::fromLocal8Bit(child.readAllStandardOutput());
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "bench_exportfloor: case %s failed\n%s", qPrintable(name), qPrintable(text));
        return false;
    }
    if (raw)
        *raw = text;
    // Splits the output into key=value pairs; unknown keys are ignored, and missing keys leave
    // their defaults of 0.
    for (const QString &pair : text.simplified().split(u' ')) {
        const QString key = pair.section(u'=', 0, 0), value = pair.section(u'=', 1);
        if (key == u"ms")
            out.ms = value.toDouble();
        else if (key == u"check_ms")
            out.checkMs = value.toDouble();
        else if (key == u"peak_kb")
            out.peak = value.toLong();
        else if (key == u"start_kb")
            out.start = value.toLong();
        else if (key == u"list_kb")
            out.list = value.toLong();
        else if (key == u"listed")
            out.listed = value.toInt();
        else if (key == u"sent")
            out.sent = value.toInt();
    }
    // The bytes are counted after the child has ended, from the files it left in the folder.
    out.bytes = bytesIn(folder);
    return true;
}

// The floor's files against the run's, byte for byte; the first differing line when not.
bool sameFiles(const QString &runFolder, const QString &floorFolder)
{
    bool same = true;
    const QStringList names = QDir(runFolder).entryList(QDir::Files, QDir::Name);
    // Both folders must have the same file names, exactly three of them.
    if (names != QDir(floorFolder).entryList(QDir::Files, QDir::Name) || names.size() != 3) {
        std::fprintf(stderr, "floor check: files %s against %s\n", qPrintable(names.join(u' ')),
                     qPrintable(QDir(floorFolder).entryList(QDir::Files, QDir::Name).join(u' ')));
        return false;
    }
    for (const QString &n : names) {
        QFile a(QDir(runFolder).filePath(n)), b(QDir(floorFolder).filePath(n));
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        const QByteArray x = a.readAll(), y = b.readAll();
        if (x == y)
            continue;
        same = false;
        const QList<QByteArray> lx = x.split('\n'), ly = y.split('\n');
        // QList::value gives an empty line past the end, so a file that is only shorter still
        // shows where the two part.
        for (qsizetype i = 0; i < std::max(lx.size(), ly.size()); ++i) {
            const QByteArray p = lx.value(i), q = ly.value(i);
            if (p != q) {
                std::fprintf(stderr, "floor check: %s (%lld against %lld bytes) differs at line %lld:\n run:   %s\n floor: %s\n",
                             qPrintable(n), qint64(x.size()), qint64(y.size()), qint64(i + 1), p.constData(), q.constData());
                break;
            }
        }
    }
    return same;
}

} // namespace

int main(int argc, char **argv)
{
    // A child is this binary started with --case name folder stage; case c runs only psql and
    // needs no widgets, so it uses QCoreApplication.
    if (argc >= 5 && QByteArray(argv[1]) == "--case") {
        const QByteArray name = argv[2];
        const QString folder = QString::fromLocal8Bit(argv[3]);
        if (name == "c") {
            QCoreApplication app(argc, argv);
            return runFloor(QString::fromLocal8Bit(argv[4]), folder);
        }
        QApplication app(argc, argv);
        if (name == "probe")
            return runProbe();
        return runExport(name == "b");
    }

    QCoreApplication app(argc, argv);
    // NUVRA_FLOOR_ROUNDS sets the number of rounds when it is above 0; otherwise there are 3.
    const int rounds = qEnvironmentVariableIntValue("NUVRA_FLOOR_ROUNDS") > 0 ? qEnvironmentVariableIntValue("NUVRA_FLOOR_ROUNDS") : 3;
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out")), reference = dir.filePath(QStringLiteral("run"));
    db::Connection conn(QStringLiteral("Data_Base"));
    connectTo(conn);

    // The ticked orders, staged by the floor's session as the run stages them.
    QList<double> numbers;
    {
        const frame::RowSet rows = pendingList();
        for (int r = 0; r < rows.rowCount(); ++r)
            numbers << rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
    }
    // Order numbers are written as integers, so the array literal in stage.sql has no decimals.
    QStringList keys;
    for (double n : std::as_const(numbers))
        keys << QString::number(qint64(n));
    const QString stage = dir.filePath(QStringLiteral("stage.sql"));
    {
        QFile f(stage);
        f.open(QIODevice::WriteOnly);
        // Puts the ticked orders under key 1 in nuvra.clausula_in, after deleting whatever key 1
        // held, so the floor's session works on the same orders as the run.
        f.write(QStringLiteral("delete from nuvra.clausula_in where chave = 1;\n"
                               "insert into nuvra.clausula_in (chave, numero)\n"
                               "  select 1, x from unnest(cast('{%1}' as numeric[])) x;\n")
                    .arg(keys.join(u','))
                    .toUtf8());
    }
    // Set in the environment before any child starts, so every case inherits the same date.
    qputenv("FLOOR_DATE", frame::DataServidor().date().toString(Qt::ISODate).toUtf8());

    // What the cases change, to put back.
    bench::ExportTrace trace(conn, numbers);
    const auto undo = [&] { trace.undo(); };
    const auto restoreParameters = [&] { trace.restoreParameters(); };
    if (!trace.pointAt(out)) {
        std::fprintf(stderr, "bench_exportfloor: no free port\n");
        return 1;
    }
    // Every failure after pointAt puts the database and the parameters back before exiting with 1.
    const auto fail = [&](const char *what) {
        undo();
        restoreParameters();
        std::fprintf(stderr, "bench_exportfloor: %s\n", what);
        return 1;
    };
    // Counts the rows found on one side and not on the other, in both directions; 0 means the two
    // tables hold the same distinct rows.
    const auto differingRows = [&](const char *table, const char *columns) {
        return db::Query::scalar(conn, QStringLiteral("select count(*) from ((select %2 from nuvra_ven.%1 except select %2 from floor_run_%1)"
                                                      " union all (select %2 from floor_run_%1 except select %2 from nuvra_ven.%1)) d")
                                           .arg(QLatin1String(table), QLatin1String(columns)))
            .toLongLong();
    };
    const char *piColumns = "sequencial_pedido, situacao_pedido, situacao_integracao, nome_arquivo";
    const char *ciColumns = "codigo_cliente, situacao_integracao, nome_arquivo";

    std::printf("export floor: %lld pending orders of company 1 ticked, PathFind; each case in a child process\n",
                qint64(numbers.size()));
    const auto mb = [](double kb) { return kb / 1024.0; };
    const auto line = [&](const char *name, const Outcome &o) {
        std::printf("  %s %7.0f ms  peak %6.1f MB, start %5.1f, list %5.1f, written %6.1f MB: peak - start %6.1f MB"
                    " %s 2 x written + list = %6.1f MB (%s)\n",
                    name, o.ms, mb(o.peak), mb(o.start), mb(o.list), o.bytes / 1048576.0, mb(o.peak - o.start),
                    o.ok() ? "<=" : "> ", o.bytes * 2 / 1048576.0 + mb(o.list), o.ok() ? "ok" : "FAILS");
    };
    Outcome best[3];
    for (int round = 0; round < rounds; ++round) {
        Outcome a, b, c;
        if (!runChild(QStringLiteral("a"), out, stage, a))
            return fail("export run failed");
        // Only round 0 keeps the run's files in reference and copies its integration rows into
        // temporary tables, which last as long as this connection.
        if (round == 0) {
            // The run's output, to hold the floor's against.
            QDir().rename(out, reference);
            conn.execute(QStringLiteral("create temporary table floor_run_pedido_integracao as select %1"
                                        " from nuvra_ven.pedido_integracao").arg(QLatin1String(piColumns)));
            conn.execute(QStringLiteral("create temporary table floor_run_cliente_integracao as select %1"
                                        " from nuvra_ven.cliente_integracao").arg(QLatin1String(ciColumns)));
        }
        // undo runs between cases, so b and c each start from the database as it was before a.
        undo();
        if (!runChild(QStringLiteral("b"), out, stage, b))
            return fail("export run after the check failed");
        undo();
        if (!runChild(QStringLiteral("c"), out, stage, c))
            return fail("floor script failed");
        // The floor's files and rows are compared with case a's once, in round 0; any difference
        // fails the bench.
        if (round == 0) {
            const bool files = sameFiles(reference, out);
            const qint64 pi = differingRows("pedido_integracao", piColumns);
            const qint64 ci = differingRows("cliente_integracao", ciColumns);
            if (!files || pi || ci) {
                std::fprintf(stderr, "floor check: %lld order rows and %lld client rows differ\n", pi, ci);
                return fail("the floor does not give the run's result");
            }
            std::printf("  floor check: the three files byte-identical to the run's (%.1f MB), integration rows the same"
                        " (%d orders recorded)\n", c.bytes / 1048576.0, a.sent);
        }
        undo();
        std::printf(" round %d: (b)/(a) %.2f (target <= 1.3; check %.0f ms, %d of %d left ticked), (a)/(c) %.2f\n",
                    round + 1, b.ms / a.ms, b.checkMs, b.sent, b.listed, a.ms / c.ms);
        line("(a) run      ", a);
        line("(b) check+run", b);
        line("(c) floor    ", c);
        Outcome *all[] = {&a, &b, &c};
        // Each case keeps its fastest round; in round 0 every case's result is taken as it is.
        for (int i = 0; i < 3; ++i)
            if (round == 0 || all[i]->ms < best[i].ms)
                best[i] = *all[i];
    }
    std::printf(" best of %d: (a) %.0f ms, (b) %.0f ms, (c) %.0f ms; (b)/(a) %.2f (target <= 1.3), (a)/(c) %.2f\n", rounds,
                best[0].ms, best[1].ms, best[2].ms, best[1].ms / best[0].ms, best[0].ms / best[2].ms);

    // The probe runs when a or b goes over its memory bound, or whenever NUVRA_FLOOR_PROBE is set.
    if (!best[0].ok() || !best[1].ok() || qEnvironmentVariableIsSet("NUVRA_FLOOR_PROBE")) {
        Outcome p;
        QString report;
        if (!runChild(QStringLiteral("probe"), out, stage, p, &report))
            return fail("probe failed");
        undo();
        std::printf(" where the run's memory goes (resident size while each step runs):\n%s", qPrintable(report));
    }
    // Reached only when every case succeeded; the failure paths restore the parameters through
    // fail.
    restoreParameters();
    return 0;
}
