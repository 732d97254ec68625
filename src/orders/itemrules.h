#pragma once

#include <QString>

// How an order's items count in volumes, weight and value: one set of rules
// for the console's lists and the planners' files. Expressions are over the
// item alias I and the product alias PR.
namespace nuvra::orders {

// Volumes of an item as the lists and the planner files' order totals count them.
QString itemVolumeExpr();
// Volumes of an item row of the planner files: a bulk shipment (MODO_EMBARQUE
// "B") counts as if not yet shipped; no mode is not bulk.
QString itemFileVolumeExpr();
// Weight of an item as the lists count it: shipped counts by what left only
// with a shipping mode set and other than bulk.
QString itemWeightExpr();
// Weight of an item in the planner files: as above, but an item shipped with
// no mode counts by what left too.
QString itemFileWeightExpr();
// The item's value, never null, before any rounding.
QString itemRawValueExpr();
// The same rounded to cents, as the order totals sum it.
QString itemValueExpr();

// Per order of ordersRelation (any relation with SEQUENCIAL_PEDIDO): the sums
// of its items that have a product, TOTAL_QTDE (volumes), TOTAL_PESO (weight)
// and VALOR_TOTAL (value), and TEM_ITEM_LIVRE, whether an item has no label.
QString itemTotalsSql(const QString &ordersRelation);

} // namespace nuvra::orders
