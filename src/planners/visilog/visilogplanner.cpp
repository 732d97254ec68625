/*
 * Connects one routing layout to the common planner interface. A batch collects order and client
 * records row by row, and the planner writes them as a client workbook and an order workbook. It
 * then fetches routes from the route web service and passes a returned route file to
 * processaRetornoVisilog. BatchVisilog::add decides for each client whether it is sent and with
 * which entry code; the first time it needs them, it reads the clients' integration situations in
 * one query and keeps them for the rest of the batch. askBeforeWriting runs before writeExport and
 * records which existing workbook names may be replaced, and writeExport reads those answers back.
 */
#include "planners/visilog/visilogplanner.h"

#include "db/query.h"
#include "frame/core/errors.h"
#include "formats/text/filenames.h"
#include "formats/text/textfile.h"
#include "frame/core/rowset.h"
#include "frame/core/userio.h"
#include "planners/common/planner.h"
#include "planners/visilog/planilhasvisilog.h"
#include "planners/visilog/retornovisilog.h"
#include "planners/visilog/rotasvisilog.h"

#include <QSet>
#include <QCoreApplication>

namespace {
// Gives this file's texts tr() under the PlannersPlanner translation context.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersPlanner)
};
} // namespace

namespace nuvra::planners {

namespace {

// Q_VerificaClienteIntegrado for the clients of every row of the list in
// one statement, not one per client: a client without a row is absent.
QHash<double, QString> situacoesClientesIntegrados(const frame::RowSet &rows)
{
    // Distinct client codes in first-seen order; the set only makes the duplicate test fast, while
    // the list keeps the order.
    QList<double> codigos;
    QSet<double> vistos;
    const int coluna = rows.fieldIndex(QStringLiteral("CODIGO_CLIENTE"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant v = rows.value(r, coluna);
        // Rows without a client code are skipped and repeated codes are listed once, so five
        // orders for two clients send two codes.
        if (!v.isNull() && !vistos.contains(v.toDouble())) {
            vistos.insert(v.toDouble());
            codigos << v.toDouble();
        }
    }
    QHash<double, QString> situacoes;
    // With no codes there is no query, and every client then reads as absent from the integration
    // table.
    if (codigos.isEmpty())
        return situacoes;
    db::Query q(QStringLiteral("Data_Base"));
    // Every code goes in one numeric array bound to :codigos, so a longer list does not mean more
    // statements.
    q.setSql(QStringLiteral("select codigo_cliente, situacao_integracao from nuvra_ven.cliente_integracao "
                            "where codigo_cliente = any(cast(:codigos as numeric[]))"));
    q.bind(QStringLiteral("codigos"), db::numericArray(codigos)).exec();
    for (int r = 0; r < q.rowCount(); ++r) {
        const double codigo = q.value(r, 0).toDouble();
        // If a client has several integration rows, the first one returned is kept and the later
        // ones are ignored.
        if (!situacoes.contains(codigo))
            situacoes.insert(codigo, q.text(r, 1));
    }
    return situacoes;
}

// Planner for the two-workbook layout: it offers no initial loads, writes the workbooks and takes
// routes from the route service.
class VisilogPlanner final : public Planner {
public:
    Layout layout() const override { return Layout::Visilog; }
    QString consoleCaption() const override { return Tr::tr("Integração Pedidos - Visilog"); }
    bool offersInitialLoads() const override { return false; }
    QString successMessage() const override { return Tr::tr("Arquivo gerado com sucesso!"); }

    // Each run gets a fresh batch, and reenvio decides how that batch's add() picks client entry
    // codes.
    std::unique_ptr<ExportBatch> newBatch(bool reenvio) const override { return std::make_unique<BatchVisilog>(reenvio); }

    // A name taken already is asked about now, before the writing.
    bool askBeforeWriting(const ExportJob &job, ExportAnswers &answers) const override
    {
        // Relies on job.batch being the BatchVisilog that newBatch created for this planner.
        const auto &batch = static_cast<const BatchVisilog &>(job.batch);
        if (job.context.folder.trimmed().isEmpty())
            return true; // the writer says so
        // Clients (false) come before orders (true), the same order writeExport writes in; an
        // empty list makes no workbook, so it cannot collide with a file.
        for (const bool pedidos : {false, true}) {
            if (pedidos ? batch.pedidos.isEmpty() : batch.clientes.isEmpty())
                continue;
            // The name is built from the server time, so writeExport finds these answers only when
            // it gets the same serverTime.
            const QString nome = nomePlanilha(pedidos, job.context.serverTime);
            if (!formats::pathTaken(formats::joinPath(job.context.folder, nome)))
                continue;
            // Declining one overwrite cancels the whole writing, even when the other workbook's
            // name is free.
            if (!job.context.messages.confirm(perguntaSobrescrever()))
                return false;
            // Confirmed names are recorded so that writeExport replaces them without asking again.
            answers.substituir << nome;
        }
        return true;
    }

    // The client workbook, then the order workbook; a workbook that is not
    // written ends the writing.
    ExportOutput writeExport(const ExportJob &job) const override
    {
        const auto &batch = static_cast<const BatchVisilog &>(job.batch);
        ExportOutput out;
        // Without answers, the generator is told to ask for itself; with answers, a listed name is
        // replaced and any other existing file is kept.
        const auto substituicao = [&](bool pedidos) {
            if (!job.answers)
                return Substituicao::Perguntar;
            return job.answers->substituir.contains(nomePlanilha(pedidos, job.context.serverTime))
                       ? Substituicao::Substituir
                       : Substituicao::Manter;
        };
        // An empty path from the generator means failure: falhou gets the client workbook's name
        // and the order workbook is not attempted.
        if (!batch.clientes.isEmpty() &&
            (out.clientes = geraArquivoRoteirizador(job.context, batch.clientes, substituicao(false)))
                .isEmpty()) {
            out.falhou = nomePlanilha(false, job.context.serverTime);
            return out;
        }
        // A failed order workbook still returns the client path already written, with falhou
        // naming the order workbook.
        if (!batch.pedidos.isEmpty() &&
            (out.pedidos = geraArquivoRoteirizador(job.context, batch.pedidos, substituicao(true)))
                .isEmpty())
            out.falhou = nomePlanilha(true, job.context.serverTime);
        return out;
    }

    ReturnSource returnSource() const override { return ReturnSource::RouteService; }
    QString importWindow() const override { return QStringLiteral("F_ImportacaoVisilogRotas"); }

    QString fetchRoutes(const frame::RowSet &parametros, const QDate &from, const QDate &to,
                        frame::Progress &progress) const override
    {
        return consultaRotasVisilog(parametros, from, to, &progress);
    }

    // The job's company, whose credentials fetched the routes, and its
    // FRETE_PADRAO as it stands (an empty one is written empty).
    ImportOutcome importReturn(const ReturnJob &job, frame::Messages &messages,
                               frame::Progress &progress) const override
    {
        VisilogImportRequest request;
        request.arquivoJSon = job.retorno;
        request.codigoEmpresa = job.codigoEmpresa;
        // FRETE_PADRAO is read from the first parameter row only.
        request.fretePadrao = job.parametros.value(0, QStringLiteral("FRETE_PADRAO"));
        return processaRetornoVisilog(request, messages, progress);
    }
};

} // namespace

// A pending run sends a client new to Visilog ("I") or marked to go again
// ("P", sent as a change "A"); a re-send sends every client as "A".
void BatchVisilog::add(const frame::RowSet &rows, int row)
{
    // Every row becomes an order keyed by its document; only the client side is filtered below.
    TPedidoRastreador pedido = TPedidoRastreador::fromRow(rows, row, m_reenvio);
    const QString chave = pedido.Documento;
    const QString cliente = pedido.CNPJCliente;
    pedidos.append(chave, std::move(pedido));
    // A client already in the batch is not looked at again, so its first row decides how it is
    // sent.
    if (clientes.contains(cliente))
        return;
    // On a re-send every new client goes as a change, "A".
    QString idEntrada = QStringLiteral("A");
    if (!m_reenvio) {
        // Read once, on the first client that needs it, for every client in the rows passed then;
        // later calls reuse it whatever rows they pass.
        if (!m_situacoes)
            m_situacoes = situacoesClientesIntegrados(rows);
        const auto situacao = m_situacoes->constFind(rows.value(row, QStringLiteral("CODIGO_CLIENTE")).toDouble());
        // For example, no integration row gives "I", situation "P" keeps "A", and any other
        // situation leaves the client out of the workbook.
        if (situacao == m_situacoes->cend())
            idEntrada = QStringLiteral("I");
        else if (*situacao != u"P")
            return;
    }
    clientes.append(cliente, TClienteRastreador::fromRow(rows, row, idEntrada, m_reenvio));
}

// Lists one entry per order in the batch, its number taken from the document by orderNumber, with
// the order's situations.
QList<SentOrder> BatchVisilog::sentOrders() const
{
    QList<SentOrder> out;
    for (const auto &e : pedidos)
        out.push_back({orderNumber(e.registro->Documento), e.registro->situacaoPedido, e.registro->situacaoIntegracao});
    return out;
}

QList<SentClient> BatchVisilog::sentClients() const
{
    QList<SentClient> out;
    // Clients are reported by their trimmed CNPJ.
    for (const auto &e : clientes)
        out.push_back({e.registro->CNPJ.trimmed(), e.registro->situacaoIntegracao});
    return out;
}

const Planner &visilogPlanner()
{
    // A function-local static, built once on the first call and shared for the rest of the
    // process.
    static const VisilogPlanner planner;
    return planner;
}

} // namespace nuvra::planners
