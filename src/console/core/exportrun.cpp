/*
 * Runs one export of the ticked orders through the company's planner and records what was sent.
 * `gerarRemessa` confirms with the user, builds the planner's batch from the ticked rows and asks
 * the writers' questions, all before taking the company's run lock. While the lock is held it
 * drops orders that another run recorded meanwhile, stages the rest under IN-clause key 1 for the
 * writers, writes the files and records the integration rows in one transaction. The writers'
 * messages are held in a `HeldMessages` and shown only after the lock is released, along with any
 * failure or recording error.
 */
#include "console/core/exportrun.h"

#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "frame/core/companylock.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "frame/core/userio.h"
#include "planners/planners.h"

#include <QScopeGuard>
#include <QSet>

#include <optional>
#include <utility>
#include <QCoreApplication>

namespace {
// Gives `Tr::tr` the translation context `ExportRun` for the user-facing texts below.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ExportRun)
};
} // namespace

namespace nuvra::console {

namespace {

const char *const nenhumSelecionado =
    "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.";

double orderOf(const frame::RowSet &rows, int row)
{
    return rows.value(row, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
}

// Ticked orders that a run of another workstation sent while this one waited.
QList<double> sentMeanwhile(const QList<double> &pedidos)
{
    // One query for the whole list: an order counts as gone if any `pedido_integracao` row exists
    // for it, whatever its situation.
    db::Query q;
    q.setSql(QStringLiteral("select pi.sequencial_pedido from nuvra_ven.pedido_integracao pi"
                            " where pi.sequencial_pedido = any (cast(:PEDIDOS as numeric[]))"));
    q.bind(QStringLiteral("PEDIDOS"), db::numericArray(pedidos));
    q.exec();
    QList<double> out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << q.value(r, 0).toDouble();
    return out;
}

// What the writers say while the company's lock is held: kept, and shown
// once it is released, so that no dialog keeps another workstation waiting.
class HeldMessages final : public frame::Messages {
public:
    explicit HeldMessages(frame::Messages &to) : m_to(to) {}

    void information(const QString &text) override { m_kept.append({Kind::Information, text}); }
    void warning(const QString &text) override { m_kept.append({Kind::Warning, text}); }
    void error(const QString &text) override { m_kept.append({Kind::Error, text}); }
    // The questions were asked before the lock was taken; nothing is
    // replaced or chosen without one.
    bool confirm(const QString &, const QString &) override { return false; }
    QString chooseSaveFile(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }

    void showAll()
    {
        // The list is swapped out before replaying, so a second call shows nothing. Messages keep
        // their original order and kind.
        const auto kept = std::exchange(m_kept, {});
        for (const Kept &k : kept) {
            switch (k.kind) {
            case Kind::Information:
                m_to.information(k.text);
                break;
            case Kind::Warning:
                m_to.warning(k.text);
                break;
            case Kind::Error:
                m_to.error(k.text);
                break;
            }
        }
    }
    // The warnings and errors; what announced a success no longer holds.
    QStringList problems() const
    {
        // Reads what is still kept. After `showAll` this is empty, so callers use it instead of
        // `showAll`, not after it.
        QStringList out;
        for (const Kept &k : m_kept)
            if (k.kind != Kind::Information)
                out << k.text;
        return out;
    }

private:
    enum class Kind { Information, Warning, Error };
    struct Kept {
        Kind kind;
        QString text;
    };
    frame::Messages &m_to;
    QList<Kept> m_kept;
};

} // namespace

// Whatever key 1 held before is cleared first. The count includes duplicates, since the list is
// inserted as given.
int preparaPedidosSelecionados(const QList<double> &pedidos)
{
    frame::LimpaClausulaIn(1);
    frame::InsereClausulaIn(1, pedidos);
    return int(pedidos.size());
}

// Does nothing for an empty list, so no statement runs.
void gravaPedidoIntegracao(const QList<planners::SentOrder> &pedidos, const QString &nomeArquivo)
{
    if (pedidos.isEmpty())
        return;
    QList<double> numeros;
    QStringList situacoes, integracoes;
    numeros.reserve(pedidos.size());
    situacoes.reserve(pedidos.size());
    integracoes.reserve(pedidos.size());
    for (const planners::SentOrder &p : pedidos) {
        numeros << p.sequencialPedido;
        situacoes << p.situacaoPedido;
        integracoes << p.situacaoIntegracao;
    }
    // A sequence value for every record, also those that only update.
    db::Query q;
    // The three arrays are zipped by `unnest` position. `materialized` makes `v` evaluate once, so
    // each row draws one id, and `upd` and the insert see the same rows. The insert cannot see the
    // update's effect in the same statement, so it excludes updated orders by joining against
    // `upd`'s `returning`.
    q.setSql(QStringLiteral(
        "with v as materialized (\n"
        "  select nextval('nuvra_ven.sq_pedido_integracao') as id, x.sequencial_pedido, x.situacao_pedido,\n"
        "         x.situacao_integracao\n"
        "    from unnest(cast(:PEDIDOS as numeric[]), cast(:SITUACOES as text[]), cast(:INTEGRACOES as text[]))\n"
        "         as x(sequencial_pedido, situacao_pedido, situacao_integracao)\n"
        "),\n"
        "upd as (\n"
        "  update nuvra_ven.pedido_integracao pi\n"
        "     set situacao_pedido = v.situacao_pedido, situacao_integracao = v.situacao_integracao,\n"
        "         nome_arquivo = :NOME_ARQUIVO\n"
        "    from v where pi.sequencial_pedido = v.sequencial_pedido\n"
        "  returning pi.sequencial_pedido\n"
        ")\n"
        "insert into nuvra_ven.pedido_integracao\n"
        "       (id_pedido_integracao, sequencial_pedido, situacao_pedido, situacao_integracao, nome_arquivo)\n"
        "select v.id, v.sequencial_pedido, v.situacao_pedido, v.situacao_integracao, :NOME_ARQUIVO\n"
        "  from v where not exists (select 1 from upd where upd.sequencial_pedido = v.sequencial_pedido)"));
    q.bind(QStringLiteral("PEDIDOS"), db::numericArray(numeros));
    q.bind(QStringLiteral("SITUACOES"), db::textArray(situacoes));
    q.bind(QStringLiteral("INTEGRACOES"), db::textArray(integracoes));
    q.bind(QStringLiteral("NOME_ARQUIVO"), nomeArquivo);
    q.exec();
}

// Same update-else-insert shape as `gravaPedidoIntegracao`. Client codes travel as text and are
// cast to numeric inside the statement, so a code that is not numeric makes the whole statement
// fail.
void gravaClienteIntegracao(const QList<planners::SentClient> &clientes, const QString &nomeArquivo)
{
    if (clientes.isEmpty())
        return;
    QStringList codigos, integracoes;
    codigos.reserve(clientes.size());
    integracoes.reserve(clientes.size());
    for (const planners::SentClient &c : clientes) {
        codigos << c.codigoCliente;
        integracoes << c.situacaoIntegracao;
    }
    db::Query q;
    q.setSql(QStringLiteral(
        "with v as materialized (\n"
        "  select nextval('nuvra_ven.sq_cliente_integracao') as id, cast(x.codigo_cliente as numeric) as codigo_cliente,\n"
        "         x.situacao_integracao\n"
        "    from unnest(cast(:CLIENTES as text[]), cast(:INTEGRACOES as text[])) as x(codigo_cliente, situacao_integracao)\n"
        "),\n"
        "upd as (\n"
        "  update nuvra_ven.cliente_integracao ci\n"
        "     set situacao_integracao = v.situacao_integracao, nome_arquivo = :NOME_ARQUIVO\n"
        "    from v where ci.codigo_cliente = v.codigo_cliente\n"
        "  returning ci.codigo_cliente\n"
        ")\n"
        "insert into nuvra_ven.cliente_integracao (id_cliente_integracao, codigo_cliente, situacao_integracao, nome_arquivo)\n"
        "select v.id, v.codigo_cliente, v.situacao_integracao, :NOME_ARQUIVO\n"
        "  from v where not exists (select 1 from upd where upd.codigo_cliente = v.codigo_cliente)"));
    q.bind(QStringLiteral("CLIENTES"), db::textArray(codigos));
    q.bind(QStringLiteral("INTEGRACOES"), db::textArray(integracoes));
    q.bind(QStringLiteral("NOME_ARQUIVO"), nomeArquivo);
    q.exec();
}

// `result.ran` stays false when the user declines, the writers' questions are declined, or no
// order is left to send.
ExportResult gerarRemessa(const ExportRequest &request, frame::Messages &messages, frame::Progress &progress,
                          bool *outputWritten)
{
    ExportResult result;
    const QString question =
        request.reenvio
            ? Tr::tr("Confima a geração dos Arquivos de Remessa para os pedidos selecionados?")
            : Tr::tr("Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?");
    if (!messages.confirm(question))
        return result;

    const planners::Planner &planner = planners::plannerFor(request.parametros);
    // Never returns: it throws `frame::SilentAbort`. The code after each call to it relies on
    // that, including `lock->` at 265, which is reached only if `emplace` succeeded.
    const auto stop = [&](const QString &text) {
        progress.hide();
        messages.error(text);
        throw frame::SilentAbort();
    };
    // Planners that read the staged orders write into the export folder, so a blank folder stops
    // the run before anything is asked.
    if (planner.readsStagedOrders() && planners::exportFolder(request.parametros).trimmed().isEmpty())
        stop(planners::folderNotSetMessage());

    // The records as the user ticked them; what the writers would ask is
    // asked now, before another workstation can be kept waiting.
    QList<int> ticked = request.ticked;
    std::unique_ptr<planners::ExportBatch> batch;
    QList<double> pedidos;
    // Rebuilds the batch from scratch each time, so it can be called again after `ticked` shrinks.
    const auto build = [&] {
        batch = planner.newBatch(request.reenvio);
        pedidos.clear();
        for (int row : std::as_const(ticked)) {
            batch->add(request.rows, row);
            pedidos << orderOf(request.rows, row);
        }
    };
    build();
    // With nothing ticked, planners that do not read staged orders return quietly. The others
    // clear key 1 and stop with the selection message.
    if (pedidos.isEmpty()) {
        if (!planner.readsStagedOrders())
            return result;
        frame::LimpaClausulaIn(1);
        stop(QString::fromUtf8(nenhumSelecionado));
    }
    planners::ExportAnswers answers;
    // Uses the real `messages`, since the lock is not yet taken. The answers are handed to
    // `writeExport` later, whose messages go to `held` and cannot confirm.
    if (!planner.askBeforeWriting({planners::writerContext(request.parametros, request.serverTime, progress, messages),
                                   request.codigoEmpresa, request.reenvio, *batch},
                                  answers))
        return result;

    HeldMessages held(messages);
    const planners::WriterContext context =
        planners::writerContext(request.parametros, request.serverTime, progress, held);
    QString recordingError;
    std::exception_ptr failure;
    {
        // Optional, so a lock failure can be caught and turned into a stop. The enclosing block
        // ends the lock's lifetime before any message is shown.
        std::optional<frame::CompanyLock> lock;
        try {
            lock.emplace(frame::CompanyRun::Export, request.codigoEmpresa, progress);
        } catch (const frame::Failure &e) {
            stop(e.message());
        }
        result.esperou = lock->waited();
        try {
            // Skipped on re-send, because those orders are expected to have `pedido_integracao`
            // rows already.
            if (!request.reenvio) {
                const QList<double> gone = sentMeanwhile(pedidos);
                if (!gone.isEmpty()) {
                    for (double n : gone)
                        result.deixadosDeFora << QString::number(qint64(n));
                    // A set: another run may have taken thousands of them.
                    const QSet<double> taken(gone.cbegin(), gone.cend());
                    // Example: rows 3, 5 and 7 hold orders 10, 11 and 12, and another run recorded
                    // 11. Then `gone` is {11}, `ticked` becomes 3 and 7, the batch is rebuilt with
                    // 10 and 12, and "11" is reported as left out.
                    ticked.removeIf([&](int row) { return taken.contains(orderOf(request.rows, row)); });
                    build();
                }
            }
            // If every order was taken meanwhile, nothing is written and `ran` stays false.
            if (!pedidos.isEmpty()) {
                // The files carry exactly the orders the run records.
                if (planner.readsStagedOrders())
                    preparaPedidosSelecionados(pedidos);
                result.output = planner.writeExport({context, request.codigoEmpresa, request.reenvio, *batch, &answers});
                // A non-empty `falhou` names a file that was not written whole, and then nothing
                // is recorded.
                if (result.output.falhou.isEmpty()) {
                    // Only what was written is recorded, and all of it or nothing.
                    const QList<planners::SentClient> clientes = result.output.clientes.isEmpty()
                                                                     ? QList<planners::SentClient>()
                                                                     : batch->sentClients();
                    const QList<planners::SentOrder> enviados = result.output.pedidos.isEmpty()
                                                                    ? QList<planners::SentOrder>()
                                                                    : batch->sentOrders();
                    // Counts, `enviados` and `ran` are set only after the commit. A `db::Error`
                    // from any step is kept as `recordingError` instead of propagating.
                    try {
                        db::Transaction transaction(*db::Connection::byAlias(QStringLiteral("Data_Base")));
                        gravaClienteIntegracao(clientes, result.output.clientes);
                        gravaPedidoIntegracao(enviados, result.output.pedidos);
                        transaction.commit();
                        result.clientesGravados = int(clientes.size());
                        result.pedidosGravados = int(enviados.size());
                        result.enviados.arquivo = result.output.pedidos;
                        for (const planners::SentOrder &p : enviados)
                            if (p.situacaoIntegracao == QLatin1String("E"))
                                result.enviados.pedidos.insert(qint64(p.sequencialPedido));
                        result.ran = true;
                    } catch (const db::Error &e) {
                        recordingError = e.message();
                    }
                    // Set once the files were written, even if recording then failed.
                    if (outputWritten)
                        *outputWritten = true;
                }
            }
        } catch (...) {
            // Any other exception is stored so the lock is released first. It is rethrown only
            // after the held messages are shown.
            failure = std::current_exception();
        }
    }

    // The lock is released: now the user may be asked to read.
    progress.hide();
    // The wording depends on whether this run had to wait for the lock.
    if (!result.deixadosDeFora.isEmpty())
        messages.information(
            (result.esperou ? Tr::tr("Os pedidos %1 foram enviados por outro usuário enquanto esta geração "
                                     "aguardava e ficaram de fora.")
                            : Tr::tr("Os pedidos %1 já tinham sido enviados por outro usuário e ficaram de fora."))
                .arg(result.deixadosDeFora.join(QStringLiteral(", "))));
    if (failure) {
        // The held messages are shown before the original exception is rethrown.
        held.showAll();
        std::rethrow_exception(failure);
    }
    if (!result.output.falhou.isEmpty()) {
        // Only the held warnings and errors precede the failure text. Success notices are dropped,
        // and the parts are joined with carriage returns.
        QStringList text = held.problems();
        text << Tr::tr("O arquivo %1 não foi gerado: nenhum pedido desta geração foi marcado como enviado.")
                    .arg(result.output.falhou);
        messages.error(text.join(u'\r'));
        throw frame::SilentAbort();
    }
    if (!recordingError.isEmpty()) {
        QStringList text = held.problems();
        text << Tr::tr("Os arquivos foram gerados, mas não foi possível registrar o envio: nenhum pedido desta geração "
                       "foi marcado como enviado.") +
                    u'\r' + Tr::tr("Ocorreu o seguinte erro: %1").arg(recordingError);
        messages.error(text.join(u'\r'));
        throw frame::SilentAbort();
    }
    // On success the held messages are shown as they came. The planner's success notice appears
    // only if at least one order was recorded.
    held.showAll();
    if (result.pedidosGravados > 0 && !planner.successMessage().isEmpty())
        messages.information(planner.successMessage());
    return result;
}

} // namespace nuvra::console
