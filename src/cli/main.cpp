// nuvra-roteirizacao: the console's runs from a terminal, for scheduled runs
// and scripts. No window and no questions: --yes answers them.
#include "cli/cliio.h"
#include "cli/commandtarget.h"
#include "cli/loadcommand.h"
#include "cli/ravexcommand.h"
#include "cli/returnscommand.h"
#include "cli/watchcommand.h"
#include "console/core/exportrun.h"
#include "console/core/orderlists.h"
#include "db/error.h"
#include "db/query.h"
#include "frame/core/language.h"
#include "frame/core/datamodule.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "planners/planners.h"
#include "registry/core/consultaclientesefaz.h"
#include "registry/core/tf_sefaz.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <libpq-fe.h>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};
} // namespace

using namespace nuvra;
using cli::err;
using cli::out;
using cli::Ok;
using cli::Failed;
using cli::Usage;
using cli::Declined;

namespace nuvra::cli {
// Declared here for run, which dispatches the import command to it.
int runImport(const QCommandLineParser &args, TerminalMessages &messages, TerminalProgress &progress);
}

namespace {

// QT_TRANSLATE_NOOP only marks the text for the Cli context; main translates it once the language
// has been applied.
const char *const usage = QT_TRANSLATE_NOOP("Cli",
    "Uso: nuvra-roteirizacao COMANDO [opções]\n"
    "\n"
    "Comandos:\n"
    "  export   gera a remessa da empresa para o seu roteirizador, como o botão \"Gerar\":\n"
    "           --company N                empresa (obrigatória)\n"
    "           --from dd/mm/aaaa --to dd/mm/aaaa\n"
    "                                      período (padrão: os últimos 30 dias do servidor)\n"
    "           --all | --orders N,N,...   todos os pedidos pendentes do período, ou os listados\n"
    "           --resend                   reenvia os pedidos listados já enviados (com --orders)\n"

    "           --yes                      responde Sim às confirmações\n"
    "           Exemplo: nuvra-roteirizacao export --company 1 --all --yes\n"
    "  import   processa o retorno do roteirizador, como \"Processar Retorno\":\n"
    "           --company N ARQUIVO          layouts 3 (PathFind) e 5 (Roadnet): o arquivo de retorno\n"
    "           --company N [--from dd/mm/aaaa --to dd/mm/aaaa]\n"
    "                                        layout 2 (Visilog): as rotas do período, pelo serviço\n"
    "           --company N                  layout 4 (Ravex): as rotas do dia seguinte à última busca,\n"
    "                                        com as linhas da integração (retornos, romaneios, pedidos)\n"
    "           --yes                        responde Sim à confirmação\n"
    "           --force                      importa o arquivo mesmo que um retorno não desfeito da\n"
    "                                        empresa já o tenha (sem ela, o arquivo é recusado)\n"
    "           Mostra o retorno e quantos romaneios criou, do primeiro ao último (com --verbose,\n"
    "           todos os números), ou a lista de inconsistências (saída 1).\n"
    "           Exemplo: nuvra-roteirizacao import --company 5 RetornoRoadnet.txt --yes\n"
    "  returns  lista os retornos processados da empresa no período (id, data, situação, arquivo,\n"
    "           inconsistências):\n"
    "           --company N [--from dd/mm/aaaa --to dd/mm/aaaa]\n"
    "           Exemplo: nuvra-roteirizacao returns --company 5 --from 01/12/2026 --to 15/12/2026\n"
    "  load     a carga inicial do roteirizador, como a página \"Carga Inicial\"; mostra os arquivos:\n"
    "           products --company N (--all | --groups F:G,...)   famílias:grupos marcados\n"
    "           vehicles --company N (--all | --vehicles A,B,...) veículos marcados pelo código\n"
    "           clients --company N [--from dd/mm/aaaa --to dd/mm/aaaa]\n"
    "                                        clientes do período (padrão: os últimos 360 dias)\n"
    "           --yes                        responde Sim à confirmação\n"
    "           Exemplo: nuvra-roteirizacao load products --company 1 --all --yes\n"
    "  undo     desfaz um retorno processado, como \"Excluir Rota\" (saída 1 se não foi desfeito):\n"
    "           --company N ID [--yes]\n"
    "           Exemplo: nuvra-roteirizacao undo --company 5 1234 --yes\n"
    "  watch    importa sem ninguém olhando cada arquivo de retorno que aparece na PASTA (layouts 3 e 5),\n"
    "           como o import; o arquivo vai para PASTA/processados ou PASTA/rejeitados, com um relatório:\n"
    "           --company N PASTA\n"
    "           --interval S                 segundos entre as verificações (padrão 5); um arquivo só é lido\n"
    "                                        quando duas verificações seguidas o acham igual e ninguém o\n"
    "                                        tem aberto para gravação\n"
    "           --once                       verifica duas vezes, importa o que estiver completo e termina\n"
    "           Segue até Ctrl-C ou SIGTERM, que o param entre dois arquivos (saída 0); com --once,\n"
    "           saída 1 se um arquivo foi recusado ou ficou na pasta.\n"
    "           Exemplo: nuvra-roteirizacao watch --company 5 /srv/roteirizacao/retornos\n"
    "\n"
    "Opções gerais:\n"
    "  --language N    1 português, 2 espanhol, 3 inglês (padrão: LC_ALL, LC_MESSAGES ou LANG)\n"
    "  --db CONNINFO   conexão PostgreSQL (\"dbname=erp user=logistica\"); sem ela, as variáveis\n"
    "                  PGHOST, PGDATABASE, PGUSER... A senha nunca vai na linha de comando:\n"
    "                  use ~/.pgpass ou PGPASSWORD.\n"
    "  --wait S        espera até S segundos (padrão 60) enquanto outro usuário gera os pedidos\n"
    "                  ou importa um retorno da mesma empresa, ou enquanto um serviço responde\n"
    "  --verbose       mostra o andamento em standard error\n"
    "  --help          esta ajuda\n"
    "\n"
    "Saída: 0 feito; 1 recusado, inconsistências ou erro (a mensagem vai para standard error); 2 uso incorreto;\n"
    "3 confirmação não respondida (falta --yes).\n");

// Selects the orders of the period, then either sends them one by one through the company's
// service or runs the registry check and generates the remittance files; the order of these steps
// matches the console's "Gerar".
int runExport(const QCommandLineParser &args, cli::TerminalMessages &messages, cli::TerminalProgress &progress)
{
    cli::CommandTarget target;
    if (const int refused = cli::readTarget(args, target))
        return refused;
    const int company = target.company;
    const QDate from = target.from, to = target.to;
    const bool all = args.isSet(QStringLiteral("all"));
    const bool resend = args.isSet(QStringLiteral("resend"));
    // Exactly one of --all and --orders, and --resend only with --orders: --all --resend, or
    // neither selector, is a usage error.
    if (all == args.isSet(QStringLiteral("orders")) || (resend && all)) {
        err(Tr::tr("Informe --all ou --orders N,N,... (--resend pede --orders)."));
        return Usage;
    }
    QSet<qint64> wanted;
    bool ok = false;
    // Each part is trimmed, so spaces after commas are accepted; empty parts such as in "12,,13"
    // are skipped, and a repeated number collapses into one entry of the set.
    for (const QString &part : args.value(QStringLiteral("orders")).split(u',', Qt::SkipEmptyParts)) {
        const qint64 n = part.trimmed().toLongLong(&ok);
        if (!ok) {
            err(QStringLiteral("Número de pedido inválido: \"%1\".").arg(part));
            return Usage;
        }
        wanted.insert(n);
    }
    // Server time is read once, here, and passed to the remittance later.
    const QDateTime now = frame::DataServidor();

    const frame::RowSet parametros = console::readParameters(company);
    if (parametros.rowCount() == 0) {
        err(Tr::tr("A empresa %1 não tem parâmetros de roteirização.").arg(company));
        return Failed;
    }
    // --resend draws from the orders already sent, otherwise from the pending ones, both within
    // the period.
    const frame::RowSet rows = console::readOrderList(
        resend ? console::OrderList::Enviados : console::OrderList::Pendentes, company, from, to);
    QList<int> ticked;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const qint64 order = qint64(rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble());
        // remove returns true only when the order was wanted, and strikes it off, so anything left
        // in wanted afterwards is not in the period's list.
        if (all || wanted.remove(order))
            ticked << r;
    }
    // A scheduled run with nothing to send is no error.
    if (all && ticked.isEmpty()) {
        out(Tr::tr("Nenhum pedido a enviar."));
        return Ok;
    }
    // Any listed order outside the list fails the whole command before anything is sent or
    // checked.
    if (!wanted.isEmpty()) {
        QStringList missing;
        for (qint64 n : std::as_const(wanted))
            missing << QString::number(n);
        missing.sort();
        err(Tr::tr("Pedidos fora da lista de %1 da empresa no período: %2.")
                .arg(resend ? Tr::tr("enviados") : Tr::tr("pendentes"), missing.join(QStringLiteral(", "))));
        return Failed;
    }

    // Orders that go one by one through a service (Ravex), as its "Enviar".
    if (planners::plannerFor(parametros).sendsByService()) {
        if (resend) {
            err(Tr::tr("--resend não se aplica a esta empresa: o envio só manda o que ainda falta."));
            return Usage;
        }
        QList<double> orders;
        for (int r : std::as_const(ticked))
            orders << rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
        return cli::runServiceSend(company, orders, messages, progress);
    }

    // The registry check of a pending run, as the console makes it: orders of
    // clients it finds blocked stay out. It writes, so it waits for the run's
    // question, which --yes answers here and again in the run.
    QStringList blocked;
    if (!resend) {
        // A copy of the list with the chosen rows ticked is what the registry check reads; rows
        // itself is left as read.
        frame::RowSet checked = rows;
        const int tick = checked.fieldIndex(QStringLiteral("SELECIONADO"));
        bool needed = false;
        for (int r : std::as_const(ticked)) {
            checked.setValue(r, tick, 1);
        }
        for (int r : std::as_const(ticked))
            needed = needed || registry::precisaConsultaSefaz(checked, r);
        if (needed) {
            // The same question the run asks; with --yes it is answered here and again inside
            // gerarRemessa, without --yes the command exits 3 before any query.
            if (!messages.confirm(Tr::tr(
                    "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?")))
                return Declined;
            registry::TF_SEFAZ sefaz;
            frame::RowSet outcome = registry::novoResultadoConsulta();
            QSet<int> out;
            // The callback collects the rows whose clients the check blocks; those rows are
            // dropped from ticked before the export.
            const registry::ResumoConsulta resumo = registry::consultaClientesSefaz(
                sefaz, checked, ticked, [&](int row) { out.insert(row); }, outcome, messages, progress);
            // Numbers in their numeric order, not as texts.
            const auto inOrder = [](QList<qint64> numbers) {
                // Example: 100, 20, 3 print as "3, 20, 100"; sorted as texts they would be "100,
                // 20, 3".
                std::sort(numbers.begin(), numbers.end());
                QStringList texts;
                for (qint64 n : std::as_const(numbers))
                    texts << QString::number(n);
                return texts;
            };
            QList<qint64> blockedOrders, clients;
            for (int r : std::as_const(out))
                blockedOrders << qint64(rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble());
            ticked.removeIf([&](int r) { return out.contains(r); });
            blocked = inOrder(blockedOrders);
            // Said now: the run may yet stop on its own.
            for (double client : resumo.naoConsultados)
                clients << qint64(client);
            const QStringList notConsulted = inOrder(clients);
            if (!notConsulted.isEmpty())
                cli::out(Tr::tr("Clientes não consultados na SEFAZ: %1").arg(notConsulted.join(QStringLiteral(", "))));
        }
    }

    // gerarRemessa gets the parameters, the company, the full list, the rows still ticked, the
    // resend flag and the server time read above.
    const console::ExportResult result =
        console::gerarRemessa({parametros, company, rows, ticked, resend, now}, messages, progress);
    // Blocked orders are reported even when the run then declines or has nothing to send.
    if (!blocked.isEmpty())
        out(Tr::tr("Bloqueados na SEFAZ, fora da remessa: %1").arg(blocked.join(QStringLiteral(", "))));
    // Checked before ran, so a refusal exits 3 rather than printing that there was nothing to
    // send.
    if (messages.declined())
        return Declined;
    if (!result.ran) {
        out(Tr::tr("Nenhum pedido a enviar."));
        return Ok;
    }
    if (!result.output.clientes.isEmpty())
        out(Tr::tr("Clientes: %1 (%2 registrados)").arg(result.output.clientes).arg(result.clientesGravados));
    if (!result.output.pedidos.isEmpty())
        out(Tr::tr("Pedidos: %1 (%2 registrados)").arg(result.output.pedidos).arg(result.pedidosGravados));
    if (!result.deixadosDeFora.isEmpty())
        out(Tr::tr("Deixados de fora: %1").arg(result.deixadosDeFora.join(QStringLiteral(", "))));
    // A writer that failed said so and recorded nothing.
    return messages.errors() == 0 && !result.output.pedidos.isEmpty() ? Ok : Failed;
}

} // namespace

namespace {

// Any form of a password in the connection string: key=value, URI user
// info or URI parameter, as libpq reads it. An unreadable string is
// refused too, without repeating it.
bool carriesPassword(const QString &conninfo)
{
    // An empty string leaves the connection to libpq's environment variables, so there is nothing
    // to check.
    if (conninfo.isEmpty())
        return false;
    char *error = nullptr;
    // PQconninfoParse reads both key=value strings and URIs, so a password in URI user info or a
    // URI parameter appears under the password keyword too.
    PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        PQfreemem(error);
        // On a parse failure the error text is freed unprinted, and any "password" substring, in
        // any letter case, refuses the string.
        return conninfo.contains(QStringLiteral("password"), Qt::CaseInsensitive);
    }
    bool found = false;
    for (PQconninfoOption *o = options; o->keyword; ++o)
        found = found || (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val);
    PQconninfoFree(options);
    return found;
}

// Opens the session and dispatches the command; defined below main.
int run(const QCommandLineParser &args, const QString &command, const QString &conninfo,
        cli::TerminalMessages &messages, cli::TerminalProgress &progress);

} // namespace

int main(int argc, char **argv)
{
    // A reader that closes the pipe early must not kill a run that has
    // committed: the write fails instead, and is told.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    // Before anything is said, even an option error.
    {
        // The language is resolved by hand before QCommandLineParser runs, so even its parse
        // errors come out translated. Both "--language N" and "--language=N" are read, and the
        // last occurrence wins.
        int language = frame::languageFromEnvironment();
        const QStringList all = app.arguments();
        for (qsizetype i = 1; i < all.size(); ++i) {
            QString value;
            if (all[i] == u"--language" && i + 1 < all.size())
                value = all[i + 1];
            else if (all[i].startsWith(u"--language="))
                value = all[i].mid(11);
            else
                continue;
            const int n = value.toInt();
            // 1 to 3 are taken as numbers; anything else goes to languageFromName, whose 0 means
            // unknown and ends the run with exit 2 before any other check.
            language = n >= 1 && n <= 3 ? n : frame::languageFromName(value);
            if (language == 0) {
                err(Tr::tr("--language: use 1 (português), 2 (espanhol) ou 3 (inglês)."));
                return Usage;
            }
        }
        frame::applyLanguage(language, QCoreApplication::applicationDirPath());
    }
    // Translated after applyLanguage, so the help comes out in the chosen language.
    const QString usageText = QCoreApplication::translate("Cli", usage);
    QCommandLineParser args;
    args.addPositionalArgument(QStringLiteral("command"), QStringLiteral("export | import | load | returns | undo | watch"));
    // These options take a value; the next loop adds flags without one. Both loops must stay in
    // step with the usage text and with the commands that read them.
    for (const char *name : {"company", "from", "to", "orders", "wait", "db", "groups", "vehicles", "interval", "language"})
        args.addOption({QString::fromLatin1(name), QString(), QStringLiteral("value")});
    for (const char *name : {"all", "resend", "yes", "force", "verbose", "help", "once"})
        args.addOption({QString::fromLatin1(name), QString()});
    // Fails on an unknown option or a value option given without its value; the message tells the
    // two apart and appends the usage.
    if (!args.parse(app.arguments())) {
        const QStringList unknown = args.unknownOptionNames();
        err((unknown.isEmpty() ? Tr::tr("Opção sem o seu valor: %1").arg(args.errorText())
                               : Tr::tr("Opção desconhecida: --%1").arg(unknown.join(QStringLiteral(", --")))) +
            QStringLiteral("\n\n") + usageText);
        return Usage;
    }
    const QStringList positional = args.positionalArguments();
    // --help prints the usage on standard output with exit 0; no command at all prints it on
    // standard error with exit 2.
    if (args.isSet(QStringLiteral("help")) || positional.isEmpty()) {
        std::fputs(usageText.toLocal8Bit().constData(), args.isSet(QStringLiteral("help")) ? stdout : stderr);
        return args.isSet(QStringLiteral("help")) ? Ok : Usage;
    }
    const QString command = positional[0];
    const bool import = command == u"import";
    // export and returns take no further positional argument; import and undo check theirs in
    // their own commands; load needs exactly one known subject.
    const bool knownAlone = (command == u"export" || command == u"returns") && positional.size() == 1;
    const bool load = command == u"load" && positional.size() == 2 &&
                      QStringList({QStringLiteral("products"), QStringLiteral("vehicles"), QStringLiteral("clients")}).contains(positional[1]);
    const bool watch = command == u"watch";
    if (!import && command != u"undo" && !knownAlone && !load && !watch) {
        err(Tr::tr("Comando desconhecido: %1").arg(positional.join(u' ')) + QStringLiteral("\n\n") + usageText);
        return Usage;
    }
    // Watch-only options on any other command are a usage error, not silently ignored.
    if (!watch && (args.isSet(QStringLiteral("interval")) || args.isSet(QStringLiteral("once")))) {
        err(Tr::tr("--interval e --once só se aplicam ao watch."));
        return Usage;
    }
    const QString conninfo = args.value(QStringLiteral("db"));
    // Refused before anything connects, so a password never reaches the connection attempt from
    // the command line.
    if (carriesPassword(conninfo)) {
        err(Tr::tr("A senha não vai na linha de comando: use ~/.pgpass ou PGPASSWORD."));
        return Usage;
    }

    cli::TerminalMessages messages(args.isSet(QStringLiteral("yes")));
    cli::TerminalProgress progress(args.isSet(QStringLiteral("verbose")));
    // A negative or non-numeric --wait is a usage error; 0 is accepted and makes keepWaiting give
    // up at once.
    if (args.isSet(QStringLiteral("wait"))) {
        bool ok = false;
        const qint64 seconds = args.value(QStringLiteral("wait")).toLongLong(&ok);
        if (!ok || seconds < 0) {
            err(Tr::tr("Informe a espera em segundos: --wait S."));
            return Usage;
        }
        progress.setWaitLimit(seconds);
    }
    // The exit code is the command's, even when the output was cut.
    const int code = run(args, command, conninfo, messages, progress);
    // The work is done and recorded whatever the reader of the output did.
    if (cli::outputWasCut())
        err(Tr::tr("A saída foi interrompida: quem a lia fechou a leitura antes do fim. O trabalho foi concluído."));
    return code;
}

namespace {

int run(const QCommandLineParser &args, const QString &command, const QString &conninfo,
        cli::TerminalMessages &messages, cli::TerminalProgress &progress)
{
    // import is the default branch at the end, export the other.
    const bool import = command == u"import";
    try {
        // The data module and its session live only for this call; every command runs inside it.
        frame::TDataModule_Library dataModule;
        bool ok = false;
        // --company is read here only to set the session's default company; readTarget reads and
        // checks it again in the command, and an invalid value leaves the session's default unset.
        const int company = args.value(QStringLiteral("company")).toInt(&ok);
        // The session as the host sets it: the company chosen, the role enabled.
        if (ok)
            dataModule.Database1.setParams({QStringLiteral("DEFAULT COMPANY=%1").arg(company)});
        // Connecting inside the try makes a failed connection exit 1 with its message rather than
        // abort.
        dataModule.Database1.connect(conninfo);
        if (command == u"returns")
            return cli::runReturns(args);
        if (command == u"undo")
            return cli::runUndo(args, messages);
        if (command == u"load")
            return cli::runLoad(args, messages, progress);
        if (command == u"watch")
            return cli::runWatch(args, conninfo, progress);
        // Only import and export remain, main having refused every other command.
        return import ? cli::runImport(args, messages, progress) : runExport(args, messages, progress);
    } catch (const frame::SilentAbort &) {
        return Failed; // the reason was printed
    } catch (const std::exception &e) {
        // Any other exception becomes its message on standard error and exit 1.
        err(frame::errorText(e));
        return Failed;
    }
}

} // namespace
