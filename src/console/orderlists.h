#pragma once

#include <QString>

namespace nuvra::console {

enum class OrderList { Pendentes, Inconsistentes, Enviados };

// The console's order lists, with the parameters :CODIGO_EMPRESA,
// :DATA_INICIAL and :DATA_FINAL; one row per order, by SEQUENCIAL_PEDIDO.
QString orderListSql(OrderList list);

// Per order of ordersRelation (any relation with SEQUENCIAL_PEDIDO): the sums
// of its items that have a product, TOTAL_QTDE (volumes), TOTAL_PESO (weight)
// and VALOR_TOTAL (value), and TEM_ITEM_LIVRE, whether an item has no label.
// The planner files count the same way.
QString itemTotalsSql(const QString &ordersRelation);

// Per-item expressions over item alias I and product alias PR.
QString itemVolumeExpr();
QString itemWeightExpr();
QString itemValueExpr();

} // namespace nuvra::console
