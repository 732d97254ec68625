/*
 * Builds the export records from rows of the console's pending or sent list. Small readers turn a
 * named field into text, a number or a fixed-width text. Each fromRow fills one record type:
 * planner records get numbers as formatted text, Visilog records keep them as doubles. Every order
 * record and the Visilog client record are marked with the "E" integration situation.
 * adicionaPedidoCliente appends an order, and also its client the first time the client's padded
 * code is seen.
 */
#include "planners/common/transferrecords.h"

#include "formats/text/texthelpers.h"
#include "frame/core/rowset.h"

#include <QDate>
#include <QDateTime>

namespace nuvra::planners {

using namespace nuvra::formats;

namespace {

QString text(const frame::RowSet &rows, int row, const char *field)
{
    return valueText(rows.value(row, QLatin1String(field)));
}

// A field only one of the lists has; absent reads as null.
QString optionalText(const frame::RowSet &rows, int row, const char *field)
{
    // fieldIndex is negative when the RowSet lacks the column, which then reads as a null QString.
    const int i = rows.fieldIndex(QLatin1String(field));
    return i < 0 ? QString() : valueText(rows.value(row, i));
}

double number(const frame::RowSet &rows, int row, const char *field)
{
    return rows.value(row, QLatin1String(field)).toDouble();
}

QString padded(const frame::RowSet &rows, int row, const char *field, int width)
{
    return completaEsquerda(text(rows, row, field), width);
}

QString filled(const frame::RowSet &rows, int row, const char *field, int width)
{
    return completaDireita(text(rows, row, field), width);
}

// The situacaoIntegracao given to every record built here except TClienteRoteirizador.
const QString sent = QStringLiteral("E");
constexpr QStringView quantityPattern = u"000000000.000000";

} // namespace

double serialDate(const QVariant &value)
{
    // Day 0 of spreadsheet serial dates: 31 December 1899 gives 1, and a date-time on that day at
    // 18:00 adds 64800000 / 86400000 = 0.75.
    static const QDate epoch(1899, 12, 30);
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return double(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    // Anything that is not a QDateTime is read as a date, so it gets whole days only; an invalid
    // date gives 0, the same as null.
    const QDate date = value.toDate();
    return date.isValid() ? double(epoch.daysTo(date)) : 0;
}

TPedidoRoteirizador TPedidoRoteirizador::fromRow(const frame::RowSet &rows, int row)
{
    TPedidoRoteirizador r;
    // Both keys are padded to 15, the same form addClient checks and appends under.
    r.idCliente = padded(rows, row, "CODIGO_CLIENTE", 15);
    r.numeroPedido = padded(rows, row, "SEQUENCIAL_PEDIDO", 15);
    r.pedidoInativo = filled(rows, row, "PEDIDO_INATIVO", 1);
    r.peso = formatFloat(number(rows, row, "TOTAL_PESO"), quantityPattern);
    r.volume = formatFloat(number(rows, row, "TOTAL_QTDE"), quantityPattern);
    r.situacaoPedido = text(rows, row, "SITUACAO");
    r.situacaoIntegracao = sent;
    return r;
}

TPedidoRoadnet TPedidoRoadnet::fromRow(const frame::RowSet &rows, int row, bool reenvio)
{
    TPedidoRoadnet r;
    r.numeroPedido = padded(rows, row, "SEQUENCIAL_PEDIDO", 15);
    r.codigoCliente = padded(rows, row, "CODIGO_CLIENTE", 15);
    // Only a row of the pending list reads the representative; optionalText leaves it empty when
    // the column is absent.
    if (!reenvio) {
        r.codigoRepresentante = optionalText(rows, row, "CODIGO_REPRESENTANTE");
        r.nomeRepresentante = optionalText(rows, row, "REPRESENTANTE");
    }
    // Weight gets three decimals, quantity and value two, unlike the sixteen-character pattern of
    // the PathFind layout.
    r.peso = formatFloat(number(rows, row, "TOTAL_PESO"), u"0.000");
    r.quantidade = formatFloat(number(rows, row, "TOTAL_QTDE"), u"0.00");
    r.valor = formatFloat(number(rows, row, "VALOR_TOTAL"), u"0.00");
    r.dataEntrega = text(rows, row, "DATA_ENTREGA");
    r.situacaoPedido = text(rows, row, "SITUACAO");
    r.situacaoIntegracao = sent;
    return r;
}

TClienteRoteirizador TClienteRoteirizador::fromRow(const frame::RowSet &rows, int row)
{
    TClienteRoteirizador r;
    r.id = padded(rows, row, "CODIGO_CLIENTE", 15);
    r.nome = filled(rows, row, "RAZAO_SOCIAL", 60);
    r.endereco = filled(rows, row, "ENDERECO", 50);
    r.cidade = filled(rows, row, "CIDADE", 30);
    r.estado = filled(rows, row, "ESTADO", 20);
    r.cep = padded(rows, row, "CEP", 10);
    r.telefone = padded(rows, row, "TELEFONE", 20);
    r.fax = padded(rows, row, "FAX", 20);
    return r;
}

namespace {

// The tracker's order and client records carry the same address fields.
template <typename Registro>
void preencheEndereco(Registro &r, const frame::RowSet &rows, int row, bool reenvio)
{
    // Address texts are cut to the lengths shown; Numero is cut to 15 only on a resend, and
    // EstadoUF and CEP are never cut.
    r.Endereco = text(rows, row, "ENDERECO").left(50);
    r.Numero = text(rows, row, "NUMERO");
    if (reenvio)
        r.Numero = r.Numero.left(15);
    r.Bairro = text(rows, row, "BAIRRO").left(30);
    r.Cidade = text(rows, row, "CIDADE").left(30);
    r.EstadoUF = text(rows, row, "UF");
    r.CEP = text(rows, row, "CEP");
}

} // namespace

TPedidoRastreador TPedidoRastreador::fromRow(const frame::RowSet &rows, int row, bool reenvio)
{
    TPedidoRastreador r;
    r.Documento = text(rows, row, "SEQUENCIAL_PEDIDO");
    r.CNPJCliente = text(rows, row, "CODIGO_CLIENTE");
    r.Nome = text(rows, row, "NOME_FANTAZIA").left(50);
    // The raw QVariant is passed, so a date-time column keeps its time of day as the fraction.
    r.DTPrevistaOperacao = serialDate(rows.value(row, QStringLiteral("DATA_ENTREGA")));
    r.Peso = number(rows, row, "TOTAL_PESO");
    r.Volume = number(rows, row, "TOTAL_QTDE");
    r.Valor = number(rows, row, "VALOR_TOTAL");
    r.TempoServico = number(rows, row, "TEMPO_SERVICO");
    preencheEndereco(r, rows, row, reenvio);
    r.situacaoPedido = text(rows, row, "SITUACAO");
    r.situacaoIntegracao = sent;
    return r;
}

TClienteRastreador TClienteRastreador::fromRow(const frame::RowSet &rows, int row, const QString &idEntrada,
                                               bool reenvio)
{
    TClienteRastreador r;
    // Taken as given: whether the client is new or changed is decided by the caller.
    r.IDEntrada = idEntrada;
    r.CNPJ = text(rows, row, "CODIGO_CLIENTE");
    r.Nome = text(rows, row, "RAZAO_SOCIAL").left(50);
    preencheEndereco(r, rows, row, reenvio);
    r.CodRegiao = text(rows, row, "SEQUENCIAL_REGIAO_VENDA");
    r.DescRegiao = text(rows, row, "NOME").left(30);
    r.situacaoIntegracao = sent;
    return r;
}

namespace {

void addClient(ListaClientesRoteirizador &listaClientes, const frame::RowSet &rows, int row)
{
    // Compares the same padded CODIGO_CLIENTE that fromRow puts in id, so a client's first row
    // fixes its values and its later rows are ignored.
    if (!listaClientes.contains(padded(rows, row, "CODIGO_CLIENTE", 15))) {
        TClienteRoteirizador cliente = TClienteRoteirizador::fromRow(rows, row);
        // The key is copied before the move, since cliente.id is moved from afterwards.
        const QString key = cliente.id;
        listaClientes.append(key, std::move(cliente));
    }
}

} // namespace

void adicionaPedidoCliente(ListaPedidosRoteirizador &listaPedidos, ListaClientesRoteirizador &listaClientes,
                           const frame::RowSet &rows, int row)
{
    TPedidoRoteirizador pedido = TPedidoRoteirizador::fromRow(rows, row);
    // The order is appended without checking whether its key is listed already.
    const QString key = pedido.numeroPedido;
    listaPedidos.append(key, std::move(pedido));
    addClient(listaClientes, rows, row);
}

void adicionaPedidoCliente(ListaPedidosRoadnet &listaPedidos, ListaClientesRoteirizador &listaClientes,
                           const frame::RowSet &rows, int row, bool reenvio)
{
    TPedidoRoadnet pedido = TPedidoRoadnet::fromRow(rows, row, reenvio);
    const QString key = pedido.numeroPedido;
    listaPedidos.append(key, std::move(pedido));
    addClient(listaClientes, rows, row);
}

} // namespace nuvra::planners
