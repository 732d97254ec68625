#pragma once

#include <QString>

// How an order's items count in volumes, weight and value: one set of rules
// for the console's lists and the planners' files. Expressions are over the
// item alias I and the product alias PR.
namespace nuvra::orders {

// Volumes of an item as the lists count them.
QString itemVolumeExpr();
// Volumes of an item as the planner files count them: a bulk shipment
// (MODO_EMBARQUE "B") counts as if not yet shipped.
QString itemFileVolumeExpr();
QString itemWeightExpr();
// The item's value, never null, before any rounding.
QString itemRawValueExpr();
// The same rounded to cents, as the order totals sum it.
QString itemValueExpr();

// Per order of ordersRelation (any relation with SEQUENCIAL_PEDIDO): the sums
// of its items that have a product, TOTAL_QTDE (volumes), TOTAL_PESO (weight)
// and VALOR_TOTAL (value), and TEM_ITEM_LIVRE, whether an item has no label.
QString itemTotalsSql(const QString &ordersRelation);

} // namespace nuvra::orders
