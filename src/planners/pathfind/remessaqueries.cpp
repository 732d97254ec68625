/*
 * Builds the SQL text of the export queries. Every order-based statement starts with the same
 * materialized CTE holding the company's orders staged under key 1, and selects from it, so the
 * staged list is read once per statement. The vehicle statement reads key 2 directly. Numbers are
 * formatted on the server by numeroRemessa, so every file gets a full stop as its decimal mark.
 * Item values, volumes and weights come from the shared item expressions, so the order totals and
 * the item lines are computed alike.
 */
#include "planners/pathfind/remessaqueries.h"

#include "orders/itemrules.h"

namespace nuvra::planners {

namespace {

// The staged orders of the company, read once by the rest of the statement.
const char *const pedidosSelecionados =
    "with ped as materialized (\n"
    "  select p.* from nuvra_ven.pedido p\n"
    "   where p.codigo_empresa = :CODIGO_EMPRESA\n"
    "     and p.sequencial_pedido in (select s.numero from nuvra.clausula_in s where s.chave = 1)\n"
    ")\n";

// Address columns come from the order's delivery place when it has one.
QString enderecoEntrega(const char *coluna)
{
    // Both branches use the same column name through %1. When the order has a delivery place, each
    // address column comes from that place even if it is null there; the client's value is not
    // used as a fallback.
    return QStringLiteral("case when l.sequencial_local_entrega is not null then l.%1 else c.%1 end")
        .arg(QLatin1String(coluna));
}

} // namespace

// Example with decimais 2: the mask becomes 'FM9999999999999D00', so 12.5 gives "12.50" on either
// server locale, because a comma is replaced by a full stop. A value equal to zero takes the first
// branch and gives "0.00". A null value fails the = 0 test and goes through to_char, which yields
// null. The expression is pasted twice, so it is evaluated in both places.
QString numeroRemessa(const QString &expressao, int decimais)
{
    // D is the server's decimal character; whatever it is, the files carry '.'.
    // The host's mask keeps one zero for a zero value ("0.00"); PostgreSQL's
    // drops it (".00"), so zero is spelled out.
    return QStringLiteral("case when (%1) = 0 then '0.%2' else replace(to_char(%1, 'FM9999999999999D%2'), ',', '.') end")
        .arg(expressao, QString(decimais, u'0'));
}

// Each order is resolved to its delivery client when one is set, otherwise to its own client,
// together with that order's address. The distinct then folds orders that share the same client
// and address into one row, so a client with two delivery places gives two rows. Letters with a
// cedilla or tilde in the name and street are translated to plain letters. Clients whose state is
// 'EX' are left out, while a null state is kept through coalesce. The hours are fixed as '0000',
// and situacao is '0' only for an 'A' client.
QString sqlRemessaCliente()
{
    // Address example: a 48-character street with number "123" gives 48 + 4 = 52, which is more
    // than 50. The street is then cut to least(48, 49) - 3 = 45 characters, so the result is 45 +
    // ",123" = 49 characters. A number of 49 characters or more leaves no street at all, because
    // of greatest(..., 0).
    return QLatin1String(pedidosSelecionados) +
           QStringLiteral(
               ", origem as (\n"
               "  select c.codigo_cliente,\n"
               "         substr(translate(c.razao_social, 'ÇÃÕ', 'CAO'), 1, 30) as razao_social,\n"
               "         coalesce(trim(translate(%1, 'ÇÃÕ', 'CAO')), '') as rua,\n"
               "         coalesce(trim(%2), '') as numero,\n"
               "         %3 as cidade, %4 as bairro, %5 as uf, %6 as cep, %7 as latitude, %8 as longitude,\n"
               "         tc.codigo as canal, c.situacao, c.cgc\n"
               "    from ped\n"
               "    join nuvra_fin.cliente c on c.codigo_cliente = coalesce(ped.codigo_cliente_remessa, ped.codigo_cliente)\n"
               "    left join nuvra_fin.local_entrega l on l.sequencial_local_entrega = ped.sequencial_local_entrega\n"
               "    left join nuvra_fin.tipo_cadastro tc on tc.id_tipo_cadastro = c.id_tipo_cadastro\n"
               ")\n"
               "select distinct o.codigo_cliente, o.razao_social,\n"
               // The street gives way to the number so that both fit in 50;
               // the comma stays even without a number.
               "       case when length(o.rua) + length(',' || o.numero) > 50\n"
               "            then substr(o.rua, 1, greatest(least(length(o.rua), 49) - length(o.numero), 0))\n"
               "            else o.rua end || ',' || o.numero as endereco,\n"
               "       substr(o.cidade, 1, 30) as municipio,\n"
               "       substr(o.bairro, 1, 30) as bairro,\n"
               "       o.uf as estado,\n"
               "       nuvra.so_numero(o.cep) as cep,\n"
               "       substr(o.canal, 1, 5) as canal,\n"
               "       case when o.situacao = 'A' then '0' else '1' end as situacao,\n"
               "       substr(o.latitude, 1, 10) as latitude,\n"
               "       substr(o.longitude, 1, 10) as longitude,\n"
               "       '0000' as hora_inicial,\n"
               "       '0000' as hora_final,\n"
               "       substr(translate(o.cgc, './-', ''), 1, 14) as cnpj\n"
               "  from origem o\n"
               " where upper(coalesce(o.uf, '')) <> 'EX'\n"
               " order by razao_social, codigo_cliente, endereco")
               .arg(enderecoEntrega("endereco"), enderecoEntrega("numero"), enderecoEntrega("cidade"),
                    enderecoEntrega("bairro"), enderecoEntrega("uf"), enderecoEntrega("cep"),
                    enderecoEntrega("latitude"), enderecoEntrega("longitude"));
}

// Only products with situacao 0 pass the filter, so the situacao column here always reads 'A'. The
// box quantity and both weights carry two decimals. The inner joins drop items that have no
// product row.
QString sqlRemessaProduto()
{
    // Grouped per order and item quantity: the same product twice in an
    // order with other quantities is listed twice, as PathFind expects.
    return QLatin1String(pedidosSelecionados) +
           QStringLiteral("select pr.codigo_produto, pr.sequencial_linha,\n"
                          "       substr(pr.descricao, 1, 30) as descricao,\n"
                          "       %1 as quantidade_caixa,\n"
                          "       %2 as peso_bruto,\n"
                          "       %3 as peso_liquido,\n"
                          "       case when pr.situacao = 0 then 'A' else 'I' end as situacao\n"
                          "  from ped\n"
                          "  join nuvra_ven.item_pedido i on i.sequencial_pedido = ped.sequencial_pedido\n"
                          "  join nuvra_ven.produto pr on pr.sequencial_produto = i.sequencial_produto\n"
                          " where pr.situacao = 0\n"
                          " group by ped.sequencial_pedido, pr.sequencial_produto, i.quantidade\n"
                          " order by ped.sequencial_pedido, descricao, pr.codigo_produto, i.quantidade")
               .arg(numeroRemessa(QStringLiteral("pr.quantidade_caixa")),
                    numeroRemessa(QStringLiteral("pr.peso_bruto")),
                    numeroRemessa(QStringLiteral("pr.peso_liquido")));
}

// The inner join to the items leaves out orders that have none. The date fields come from the
// delivery date, or from the issue date when there is no delivery date. The value and quantity
// totals carry two decimals and the weight carries three. peso_cco sums the weight of
// CCO-classified products only, is not formatted by numeroRemessa, and is 0 when the order has no
// such product. Grouping by r.codigo_representante lets the representative's name be selected next
// to the sums.
QString sqlRemessaPedido()
{
    // One join and one grouping: the planner cannot count the staged keys,
    // and a join between two derived sets would be planned as if each held
    // one row.
    return QLatin1String(pedidosSelecionados) +
           QStringLiteral(
               "select coalesce(ped.codigo_cliente_remessa, ped.codigo_cliente) as codigo_cliente,\n"
               "       'O' as tipo_entrega,\n"
               "       to_char(coalesce(ped.data_entrega, ped.data_emissao), 'YYYY') as ano,\n"
               "       to_char(coalesce(ped.data_entrega, ped.data_emissao), 'MM') as mes,\n"
               "       to_char(coalesce(ped.data_entrega, ped.data_emissao), 'DD') as dia,\n"
               "       ped.sequencial_pedido, ped.numero_pedido, ped.codigo_representante,\n"
               "       translate(r.razao_social, 'ÇÃÕ', 'CAO') as nome_representante,\n"
               "       %1 as valor_total,\n"
               "       %2 as total_qtde,\n"
               "       %3 as total_peso,\n"
               "       coalesce(sum(%4) filter (where pr.tipo_classificacao = 'CCO'), 0) as peso_cco\n"
               "  from ped\n"
               "  join nuvra_ven.item_pedido i on i.sequencial_pedido = ped.sequencial_pedido\n"
               "  left join nuvra_ven.produto pr on pr.sequencial_produto = i.sequencial_produto\n"
               "  left join nuvra_fin.representante r on r.codigo_representante = ped.codigo_representante\n"
               " group by ped.sequencial_pedido, ped.numero_pedido, ped.codigo_cliente, ped.codigo_cliente_remessa,\n"
               "          ped.data_entrega, ped.data_emissao, ped.codigo_representante, r.codigo_representante\n"
               " order by codigo_cliente, ped.numero_pedido, ped.sequencial_pedido")
               .arg(numeroRemessa(QStringLiteral("sum(%1)").arg(orders::itemRawValueExpr())),
                    numeroRemessa(QStringLiteral("sum(%1)").arg(orders::itemVolumeExpr())),
                    numeroRemessa(QStringLiteral("sum(%1)").arg(orders::itemFileWeightExpr()), 3),
                    orders::itemFileWeightExpr());
}

// seq numbers the items within each order in the same order as the final sort, so it counts 1, 2,
// 3 down the rows of one order. For example, items of products 20, 10 and 10 get seq 1 and 2 for
// the two product-10 items and seq 3 for product 20. The volume is rounded to a whole number, the
// value to two decimals, and the weight has three decimals. The volume column is always 0. The
// left join keeps an item whose product is missing, with a null product code.
QString sqlRemessaItensPedido()
{
    return QLatin1String(pedidosSelecionados) +
           QStringLiteral(
               "select i.sequencial_pedido, pr.codigo_produto,\n"
               "       row_number() over (partition by i.sequencial_pedido\n"
               "                          order by pr.codigo_produto, i.sequencial_item_pedido) as seq,\n"
               "       %1 as quantidade_caixa,\n"
               "       %2 as peso_bruto,\n"
               "       %3 as valor_total,\n"
               "       0 as volume,\n"
               "       case when pr.tipo_classificacao = 'CCO' then %4 else 0 end as peso_cco\n"
               "  from ped\n"
               "  join nuvra_ven.item_pedido i on i.sequencial_pedido = ped.sequencial_pedido\n"
               "  left join nuvra_ven.produto pr on pr.sequencial_produto = i.sequencial_produto\n"
               " order by i.sequencial_pedido, pr.codigo_produto, i.sequencial_item_pedido")
               .arg(numeroRemessa(QStringLiteral("round(%1)").arg(orders::itemFileVolumeExpr())),
                    numeroRemessa(orders::itemFileWeightExpr(), 3),
                    numeroRemessa(QStringLiteral("round(%1, 2)").arg(orders::itemRawValueExpr())),
                    orders::itemFileWeightExpr());
}

// Capacity example: 1500.5 is written by to_char as "1500.50" or "1500,50", and translate removes
// both marks, giving "150050". Blanks are stripped from the plate, and an all-blank plate becomes
// null. Because of the filter, situacao is always '000'. The grouping on all five columns removes
// duplicate rows. The statement takes no company parameter.
QString sqlRemessaVeiculo()
{
    // PathFind reads the capacities with two implied decimals: the decimal
    // character is dropped, whichever the server uses. A plate of blanks is
    // none, as the host stores it, and sorts last.
    return QStringLiteral(
        "select nullif(replace(e.numero_placa, ' ', ''), '') as numero_placa,\n"
        "       e.codigo_equipamento as codigo,\n"
        "       case when e.ativo_inativo = 'A' then '000' else '001' end as situacao,\n"
        "       translate(to_char(e.capacidade_carga, 'FM9999999999999D00'), ',.', '') as capacidade_carga,\n"
        "       translate(to_char(e.capacidade_m3, 'FM9999999999999D00'), ',.', '') as capacidade_m3\n"
        "  from nuvra_fro.equipamento e\n"
        " where e.ativo_inativo = 'A'\n"
        "   and e.codigo_equipamento in (select s.numero from nuvra.clausula_in s where s.chave = 2)\n"
        " group by 1, 2, 3, 4, 5\n"
        " order by numero_placa, codigo");
}

} // namespace nuvra::planners
