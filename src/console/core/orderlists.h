#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

namespace nuvra::frame {
class RowSet;
}

namespace nuvra::console {

enum class OrderList { Pendentes, Inconsistentes, Enviados };

// The console's order lists, with the parameters :CODIGO_EMPRESA,
// :DATA_INICIAL and :DATA_FINAL; one row per order, by SEQUENCIAL_PEDIDO.
QString orderListSql(OrderList list);

// The companies the user may work with (CODIGO_EMPRESA, RAZAO_SOCIAL as
// " 01 - Name"), ordered by that text.
frame::RowSet readCompanies();
// The company's parameters row (none for a null company).
frame::RowSet readParameters(const QVariant &codigoEmpresa);
// One of the order lists of a company and period. whileWaiting runs while
// the server works (by default the window keeps painting, input waits).
// "Selecione a empresa." without a company.
frame::RowSet readOrderList(OrderList list, const QVariant &codigoEmpresa, const QDate &from, const QDate &to,
                            std::function<void()> whileWaiting = {});

} // namespace nuvra::console
