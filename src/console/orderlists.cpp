/*
 * Builds the SQL text of the console's three order lists from shared pieces. candidates picks the
 * company's orders of the period, one union branch per date filter, with the checks of the list;
 * itemTotalsSql sums each order's items into volumes, weight and value; orderListSql puts both
 * into CTEs, joins customer, representative, address and phone data, and adds the columns only its
 * list shows. The per-item expressions are public so other SQL can count items the same way.
 * Nothing here touches the database: callers bind :CODIGO_EMPRESA, :DATA_INICIAL and :DATA_FINAL
 * and run the text.
 */
#include "console/orderlists.h"

#include <QStringList>

namespace nuvra::console {

namespace {

// Quantities an item is counted by: shipped when set and not 0, weighed likewise.
const char *const shippedQty = "coalesce(nullif(i.quantidade_expedido, 0), i.quantidade)";
const char *const weighedQty = "coalesce(nullif(i.quantidade_peso, 0), i.quantidade)";
// A unit weight of 0 counts as none: dividing by it would fail the whole list.
const char *const unitWeight = "nullif(coalesce(i.peso_medio_estoque, pr.peso_liquido, 0), 0)";
// The product's weight unit, falling back to its measuring unit when empty or null; itemValueExpr
// compares it with KG.
const char *const weightUnit = "coalesce(nullif(pr.codigo_unidade_peso, ''), pr.codigo_unidade_medida)";

// F picks ped.data_faturamento, E ped.data_emissao, and any other code, including the T used by
// candidates, ped.data_entrega.
QString dateColumn(char filter)
{
    switch (filter) {
    case 'F':
        return QStringLiteral("ped.data_faturamento");
    case 'E':
        return QStringLiteral("ped.data_emissao");
    default:
        return QStringLiteral("ped.data_entrega");
    }
}

// Address fields come from the delivery place when the order has one.
QString addressField(const QString &field)
{
    // A nonzero sequencial_local_entrega reads the field from alias l, else from the customer c;
    // null and 0 both mean no delivery place. For uf it gives case when ... then l.uf else c.uf
    // end.
    return QStringLiteral("case when coalesce(ped.sequencial_local_entrega, 0) <> 0 then l.%1 else c.%1 end").arg(field);
}

QString commonColumns()
{
    // Built once because it is used twice: inside the address text and as the NUMERO column.
    const QString number = addressField(QStringLiteral("numero"));
    // ENDERECO adds the number after a comma only when it is not blank: street X and number 12
    // give X, 12, an empty number gives just X. A blank NUMERO becomes 0, blank BAIRRO, CIDADE and
    // UF a single space, TEMPO_SERVICO is 20 when either hour is null, and SELECIONADO starts at 0
    // for the grids' ticks.
    return QStringLiteral(
               "0 as selecionado, ped.sequencial_pedido, ped.situacao, ped.data_emissao, ped.data_entrega,\n"
               "       case when ped.situacao = 'C' then 'S' else '' end as pedido_inativo,\n"
               "       substr(coalesce(nullif(ped.observacao, ''), c.nome_fantasia), 1, 20) as observacao_pedido,\n"
               "       coalesce(ped.hora_final_entrega - ped.hora_inicial_entrega, 20) as tempo_servico,\n"
               "       t.total_qtde, t.total_peso, t.valor_total,\n"
               "       c.codigo_cliente, c.razao_social, c.nome_fantazia,\n"
               "       coalesce(%1, '') || case when coalesce(%2, '') <> '' then ', ' || %2 else '' end as endereco,\n"
               "       coalesce(nullif(%2, ''), '0') as numero,\n"
               "       coalesce(nullif(%3, ''), ' ') as bairro,\n"
               "       coalesce(nullif(%4, ''), ' ') as cidade,\n"
               "       coalesce(nullif(%5, ''), ' ') as uf,\n"
               "       coalesce(ea.nome, ' ') as estado,\n"
               "       substr(nuvra.so_numero(%6), 1, 10) as cep,\n"
               "       fone.telefone, fone.telefone as fax,\n"
               "       'A' as id_entrada,\n"
               "       c.sequencial_regiao_venda, rv.nome,\n"
               "       r.nome_fantasia as representante")
        .arg(addressField(QStringLiteral("endereco")), number, addressField(QStringLiteral("bairro")),
             addressField(QStringLiteral("cidade")), addressField(QStringLiteral("uf")),
             addressField(QStringLiteral("cep")));
}

QString commonJoins(bool typeAndCategoryRequired)
{
    // With true, orders without a customer type or an order category drop out (inner join);
    // otherwise they stay with null columns.
    const QString required = typeAndCategoryRequired ? QStringLiteral("join") : QStringLiteral("left join");
    // The customer is the shipping customer when the order has one, else the ordering one; the
    // estado alias ea looks up the UF that addressField chose.
    return QStringLiteral(
               "  join nuvra_fin.cliente c on c.codigo_cliente = coalesce(ped.codigo_cliente_remessa, ped.codigo_cliente)\n"
               "  join nuvra_mat.estado ec on ec.uf = c.uf\n"
               "  join nuvra_fin.representante r on r.codigo_representante = ped.codigo_representante\n"
               "  %1 nuvra_fin.tipo_cliente tc on tc.sequencial_tipo_cliente = c.sequencial_tipo_cliente\n"
               "  %1 nuvra_ven.categoria_pedido cat on cat.codigo_categoria_pedido = ped.codigo_categoria_pedido\n"
               "  left join nuvra_fin.local_entrega l on l.sequencial_local_entrega = ped.sequencial_local_entrega\n"
               "  left join nuvra_mat.estado ea on ea.uf = %2\n"
               "  left join nuvra_fin.regiao_venda rv on rv.sequencial_regiao_venda = c.sequencial_regiao_venda\n"
               // asked once per order: the host routine is not cheap
               "  cross join lateral (select substr(nuvra.so_numero(pkg_entidade.telefone_entidade(c.id_entidade, null)),"
               " 1, 20) as telefone) fone\n")
        .arg(required, addressField(QStringLiteral("uf")));
}

// The company's orders of the period that pass the order's own checks: one
// branch per date filter, so each uses the index of its own date.
QString candidates(OrderList list)
{
    QStringList checks;
    switch (list) {
    case OrderList::Pendentes:
    case OrderList::Inconsistentes:
        // Pending and inconsistent share every check but the blocked status: pending takes status
        // other than B, with null or empty counted as N, inconsistent only B, so an order falls in
        // at most one of them; orders that already have an integration row fall in neither.
        checks << QStringLiteral("ped.fechado = 1")
               << QStringLiteral("not exists (select 1 from nuvra_ven.pedido_integracao pi"
                                 " where pi.sequencial_pedido = ped.sequencial_pedido)")
               << QStringLiteral("ped.situacao = par.roteirizar_pedidos")
               << QStringLiteral("ped.situacao not in ('C', 'R')")
               << (list == OrderList::Pendentes
                       ? QStringLiteral("coalesce(nullif(ped.situacao_sintegra, ''), 'N') <> 'B'")
                       : QStringLiteral("ped.situacao_sintegra = 'B'"));
        break;
    case OrderList::Enviados:
        // Sent orders are those with an integration row in situation E; none of the pending checks
        // apply.
        checks << QStringLiteral("exists (select 1 from nuvra_ven.pedido_integracao pi"
                                 " where pi.sequencial_pedido = ped.sequencial_pedido"
                                 " and pi.situacao_integracao = 'E')");
        break;
    }
    QStringList branches;
    // Each branch also requires the company's roteirizar_pedidos_filtro to equal its code, so only
    // one branch yields rows for a company, and a filter other than F, E or T matches none and the
    // list is empty.
    for (const char filter : {'F', 'E', 'T'}) {
        QStringList where = {QStringLiteral("ped.codigo_empresa = :CODIGO_EMPRESA"),
                             QStringLiteral("par.roteirizar_pedidos_filtro = '%1'").arg(QLatin1Char(filter)),
                             dateColumn(filter) + QStringLiteral(" between :DATA_INICIAL and :DATA_FINAL")};
        where += checks;
        branches << QStringLiteral("select ped.* from nuvra_ven.pedido ped\n"
                                   "  join nuvra_ven.parametros par on par.codigo_empresa = ped.codigo_empresa\n"
                                   " where ") +
                        where.join(QStringLiteral("\n   and "));
    }
    // union all suffices because the filter conditions exclude each other, so no order comes from
    // two branches.
    return branches.join(QStringLiteral("\nunion all\n"));
}

} // namespace

// Volumes of one item: a shipped item counts its shipped quantity, a unit item its quantity (1
// when null), any other divides the quantity by the unit weight with a floor of 1. 12.5 at 2.5 per
// unit gives 5, 1 at 2.5 gives 0.4 and so 1, and a missing unit weight makes the division null and
// so 1.
QString itemVolumeExpr()
{
    return QStringLiteral("case when i.expedido = 1 then %1\n"
                          "            when i.tipo_unidade_medida = 'U' then coalesce(i.quantidade, 1)\n"
                          "            else greatest(coalesce(i.quantidade / %2, 1), 1) end")
        .arg(QLatin1String(shippedQty), QLatin1String(unitWeight));
}

// Weight of one item: a shipped item whose modo_embarque is set and not B takes its weighed
// quantity; a unit item multiplies its quantity by the stock average weight, else the product's
// net weight, else 0; any other takes its quantity as the weight. A shipped item with empty mode
// or B falls to the later branches.
QString itemWeightExpr()
{
    return QStringLiteral("case when i.expedido = 1 and coalesce(i.modo_embarque, '') not in ('', 'B') then %1\n"
                          "            when i.tipo_unidade_medida = 'U' then i.quantidade * coalesce(i.peso_medio_estoque, pr.peso_liquido, 0)\n"
                          "            else coalesce(i.quantidade, 0) end")
        .arg(QLatin1String(weighedQty));
}

// Value rounded to 2 places. Shipped unit items in KG use the weighed quantity, or quantity times
// net weight when none was weighed; shipped unit items in other units the shipped quantity; other
// shipped items the weighed quantity. Unshipped unit items in KG use quantity times net weight: 3
// units of 0.5 at 10 give 15.00.
QString itemValueExpr()
{
    return QStringLiteral(
               "round(case when i.expedido = 1 and i.tipo_unidade_medida = 'U' then\n"
               "                 case when %3 = 'KG' then coalesce(nullif(i.quantidade_peso, 0), i.quantidade * pr.peso_liquido)\n"
               "                      else %1 end * i.valor_unitario\n"
               "            when i.expedido = 1 then %2 * i.valor_unitario\n"
               "            when i.tipo_unidade_medida = 'U' then\n"
               "                 case when %3 = 'KG' then i.quantidade * pr.peso_liquido else i.quantidade end * i.valor_unitario\n"
               "            else coalesce(i.quantidade, 0) * i.valor_unitario end, 2)")
        .arg(QLatin1String(shippedQty), QLatin1String(weighedQty), QLatin1String(weightUnit));
}

// The item join is inner, so only orders with items appear. Items without a product are kept out
// of the sums by the filter clauses but still count for TEM_ITEM_LIVRE, so an order whose items
// all lack a product gets 0 totals; bool_or is true when any item has an empty or null label.
QString itemTotalsSql(const QString &ordersRelation)
{
    return QStringLiteral("select i.sequencial_pedido,\n"
                          "       coalesce(sum(%2) filter (where pr.sequencial_produto is not null), 0) as total_qtde,\n"
                          "       coalesce(sum(%3) filter (where pr.sequencial_produto is not null), 0) as total_peso,\n"
                          "       coalesce(sum(coalesce(%4, 0)) filter (where pr.sequencial_produto is not null), 0) as valor_total,\n"
                          "       bool_or(coalesce(i.rotulo, '') = '') as tem_item_livre\n"
                          "  from %1 o\n"
                          "  join nuvra_ven.item_pedido i on i.sequencial_pedido = o.sequencial_pedido\n"
                          "  left join nuvra_ven.produto pr on pr.sequencial_produto = i.sequencial_produto\n"
                          " group by i.sequencial_pedido")
        .arg(ordersRelation, itemVolumeExpr(), itemWeightExpr(), itemValueExpr());
}

// Appends the columns of the chosen list to the common ones: tax and contact data for pending, the
// fixed reason text for inconsistent, the file name for sent.
QString orderListSql(OrderList list)
{
    QString columns = commonColumns();
    switch (list) {
    case OrderList::Pendentes:
        columns += QStringLiteral(",\n       ped.situacao_sintegra, ped.sequencial_romaneio, c.cgc, ped.codigo_empresa,"
                                  " c.tipo_pessoa,\n       coalesce(cat.consulta_sit_cliente_sefaz, 0) as consulta_sefaz,"
                                  " tc.descricao as descricao_tipo_cliente,\n       c.inscricao_estadual, c.e_mail,"
                                  " c.contato, c.id_integracao_ravex, ped.codigo_representante");
        break;
    case OrderList::Inconsistentes:
        columns += QStringLiteral(",\n       ped.sequencial_romaneio, 'Bloqueado na SEFAZ' as situacao_sintegra");
        break;
    case OrderList::Enviados:
        columns += QStringLiteral(",\n       pi.nome_arquivo");
        break;
    }
    // ped is materialized so the union of candidates is evaluated once and feeds both the totals
    // CTE and the final select; joining t on tem_item_livre keeps only orders with at least one
    // unlabeled item.
    QString sql = QStringLiteral("with ped as materialized (\n") + candidates(list) +
                  QStringLiteral("\n),\nt as (\n") + itemTotalsSql(QStringLiteral("ped")) +
                  QStringLiteral("\n)\nselect ") + columns + QStringLiteral("\n  from ped\n") +
                  QStringLiteral("  join t on t.sequencial_pedido = ped.sequencial_pedido and t.tem_item_livre\n") +
                  commonJoins(list == OrderList::Pendentes);
    // The sent list joins pedido_integracao again for NOME_ARQUIVO, since the pi alias inside
    // candidates is local to its subquery.
    if (list == OrderList::Enviados)
        sql += QStringLiteral("  join nuvra_ven.pedido_integracao pi on pi.sequencial_pedido = ped.sequencial_pedido\n");
    return sql + QStringLiteral(" order by ped.sequencial_pedido");
}

} // namespace nuvra::console
