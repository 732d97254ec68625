/*
 * Builds SQL expression texts over the item alias i and the product alias pr that count an item's
 * volumes, weight and value, and a grouped statement that sums them per order. Constant fragments
 * hold the quantity fallbacks and the shipped conditions; volumeExpr and weightExpr splice one
 * shipped condition into a case expression, so the list and file variants differ only in that
 * condition. itemTotalsSql embeds the list variants of volume, weight and rounded value, so a
 * change to any fragment reaches every statement built from it.
 */
#include "orders/itemrules.h"

namespace nuvra::orders {

namespace {

// Quantities an item is counted by: shipped when set and not 0, weighed likewise.
const char *const shippedQty = "coalesce(nullif(i.quantidade_expedido, 0), i.quantidade)";
// quantidade_peso when set and not 0, else quantidade: quantidade_peso 0 and quantidade 12 give
// 12.
const char *const weighedQty = "coalesce(nullif(i.quantidade_peso, 0), i.quantidade)";
// A unit weight of 0 counts as none: dividing by it would fail the whole statement.
const char *const unitWeight = "nullif(coalesce(i.peso_medio_estoque, pr.peso_liquido, 0), 0)";
// The product's weight unit code unless null or empty, else its measure unit code;
// itemRawValueExpr compares it with 'KG'.
const char *const weightUnit = "coalesce(nullif(pr.codigo_unidade_peso, ''), pr.codigo_unidade_medida)";

// Shipped and counted by what left: the lists want a shipping mode other
// than bulk; the planner files take any mode but bulk, none included.
const char *const listShipped = "i.expedido = 1 and coalesce(i.modo_embarque, '') not in ('', 'B')";
// The two differ only on an empty or null mode: coalesce turns null into '', so listShipped is
// false there and fileShipped true.
const char *const fileShipped = "i.expedido = 1 and coalesce(i.modo_embarque, '') <> 'B'";

// Shipped items count shippedQty; 'U' items their quantity, 1 when null; the rest quantity over
// unit weight, never under 1. With quantidade 250 and unit weight 10 this gives 25; with
// quantidade 5 it gives 0.5, raised to 1; a null unit weight makes the division null, so coalesce
// gives 1.
QString volumeExpr(const char *shipped)
{
    return QStringLiteral("case when %1 then %2\n"
                          "            when i.tipo_unidade_medida = 'U' then coalesce(i.quantidade, 1)\n"
                          "            else greatest(coalesce(i.quantidade / %3, 1), 1) end")
        .arg(QLatin1String(shipped), QLatin1String(shippedQty), QLatin1String(unitWeight));
}

// Unlike unitWeight, the 'U' case keeps a 0 weight, so a product with no weight counts 0; other
// items count their quantity itself as weight, 0 when null.
QString weightExpr(const char *shipped)
{
    return QStringLiteral("case when %1 then %2\n"
                          "            when i.tipo_unidade_medida = 'U' then i.quantidade * coalesce(i.peso_medio_estoque, pr.peso_liquido, 0)\n"
                          "            else coalesce(i.quantidade, 0) end")
        .arg(QLatin1String(shipped), QLatin1String(weighedQty));
}

} // namespace

QString itemVolumeExpr()
{
    // Any shipped item counts by shippedQty here, whatever its shipping mode.
    return volumeExpr("i.expedido = 1");
}

QString itemFileVolumeExpr()
{
    return volumeExpr(fileShipped);
}

QString itemWeightExpr()
{
    return weightExpr(listShipped);
}

QString itemFileWeightExpr()
{
    return weightExpr(fileShipped);
}

// The cases are tried in order: shipped 'U' items priced by weight when the unit is KG, else by
// shippedQty; other shipped items by weighedQty; unshipped 'U' items by quantity times net weight
// for KG, else by quantity. The outer coalesce turns any null, such as a missing product, into 0.
QString itemRawValueExpr()
{
    return QStringLiteral(
               "coalesce(case when i.expedido = 1 and i.tipo_unidade_medida = 'U' then\n"
               "                 case when %3 = 'KG' then coalesce(nullif(i.quantidade_peso, 0), i.quantidade * pr.peso_liquido)\n"
               "                      else %1 end * i.valor_unitario\n"
               "            when i.expedido = 1 then %2 * i.valor_unitario\n"
               "            when i.tipo_unidade_medida = 'U' then\n"
               "                 case when %3 = 'KG' then i.quantidade * pr.peso_liquido else i.quantidade end * i.valor_unitario\n"
               "            else coalesce(i.quantidade, 0) * i.valor_unitario end, 0)")
        .arg(QLatin1String(shippedQty), QLatin1String(weighedQty), QLatin1String(weightUnit));
}

QString itemValueExpr()
{
    // Each item is rounded to two places before itemTotalsSql sums it, so a total is a sum of
    // rounded values.
    return QStringLiteral("round(%1, 2)").arg(itemRawValueExpr());
}

// ordersRelation is pasted in as text and given the alias o. Orders with no items yield no row;
// sums count only items with a product and fall to 0 when none has one, while tem_item_livre looks
// at every item.
QString itemTotalsSql(const QString &ordersRelation)
{
    return QStringLiteral("select i.sequencial_pedido,\n"
                          "       coalesce(sum(%2) filter (where pr.sequencial_produto is not null), 0) as total_qtde,\n"
                          "       coalesce(sum(%3) filter (where pr.sequencial_produto is not null), 0) as total_peso,\n"
                          "       coalesce(sum(%4) filter (where pr.sequencial_produto is not null), 0) as valor_total,\n"
                          "       bool_or(coalesce(i.rotulo, '') = '') as tem_item_livre\n"
                          "  from %1 o\n"
                          "  join nuvra_ven.item_pedido i on i.sequencial_pedido = o.sequencial_pedido\n"
                          "  left join nuvra_ven.produto pr on pr.sequencial_produto = i.sequencial_produto\n"
                          " group by i.sequencial_pedido")
        .arg(ordersRelation, itemVolumeExpr(), itemWeightExpr(), itemValueExpr());
}

} // namespace nuvra::orders
