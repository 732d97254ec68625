/*
 * Shared behaviour of every planner: the layout read from the parameters row, the return file
 * filter, the generic batch that fills its order and client lists, the request a file importer
 * gets from a return job, and the base return methods, which end in a frame::Failure through
 * notAvailable unless a planner overrides them.
 */
#include "planners/common/planner.h"

#include "frame/core/errors.h"
#include "frame/core/rowset.h"
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersPlanner)
};
} // namespace

namespace nuvra::planners {

Layout layoutOf(const QVariant &value)
{
    // Any whole number names a layout; plannerFor gives the fallback planner
    // to one that no planner registered.
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Worked cases: 2 or "2" gives Visilog; 7 gives Layout(7); 2.5, 0, -3, text and null give
    // Other. The cast to int is only reached once the range check has passed.
    if (!ok || value.isNull() || !(number >= 1 && number <= 1e9) || number != double(int(number)))
        return Layout::Other;
    return Layout(int(number));
}

Layout layoutOf(const frame::RowSet &parametros)
{
    if (parametros.rowCount() == 0)
        return Layout::Other;
    // Only the first row of the parameters is read.
    return layoutOf(parametros.value(0, QStringLiteral("LAYOUT_EXPORTACAO_DADOS")));
}

QString filtroArquivosTexto()
{
    return Tr::tr("Arquivos de Texto (*.txt)|*.TXT");
}

double orderNumber(const QString &key)
{
    // "           1234" trims to "1234" and gives 1234; a key that is not a number gives 0.
    return key.trimmed().toDouble();
}

void BatchRoteirizador::add(const frame::RowSet &rows, int row)
{
    adicionaPedidoCliente(pedidos, clientes, rows, row);
}

QList<SentOrder> BatchRoteirizador::sentOrders() const
{
    QList<SentOrder> out;
    // Every entry is reported, including a repeated key, because the walk covers the whole list
    // and not only the first record of each key.
    for (const auto &e : pedidos)
        out.push_back({orderNumber(e.registro->numeroPedido), e.registro->situacaoPedido, e.registro->situacaoIntegracao});
    return out;
}

ImportRequest fileImportRequest(const ReturnJob &job)
{
    ImportRequest request;
    request.caminho = job.retorno;
    request.codigoEmpresa = job.codigoEmpresa;
    request.aceitaRepetido = job.aceitaRepetido;
    request.fretePadrao = job.parametros.value(0, QStringLiteral("FRETE_PADRAO"));
    const QVariant pedagio = job.parametros.value(0, QStringLiteral("ID_TIPO_DESPESA_PEDAGIO"));
    // A null toll expense type is sent on as 0; any other value passes unchanged.
    request.idTipoDespesaPedagio = pedagio.isNull() ? QVariant(0) : pedagio;
    return request;
}

QString Planner::fetchRoutes(const frame::RowSet &, const QDate &, const QDate &, frame::Progress &) const
{
    // notAvailable always throws, so no value is returned after it.
    notAvailable(Tr::tr("A busca das rotas deste roteirizador ainda não está disponível nesta versão."));
}

ImportOutcome Planner::importReturn(const ReturnJob &, frame::Messages &, frame::Progress &) const
{
    notAvailable(Tr::tr("O retorno deste roteirizador ainda não está disponível nesta versão."));
}

void notAvailable(const QString &what)
{
    throw frame::Failure(what);
}

} // namespace nuvra::planners
