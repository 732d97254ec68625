#pragma once

#include <QDate>
#include <QList>
#include <QSet>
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
// byKeys: only the orders of :PEDIDOS (a numeric array).
QString orderListSql(OrderList list, bool byKeys = false);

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

// The rows of the given orders as the list would show them now: those no
// longer in the list are missing.
frame::RowSet readOrderRows(OrderList list, const QVariant &codigoEmpresa, const QDate &from, const QDate &to,
                            const QList<double> &pedidos);

// What an export run has just committed: these orders sent in that file.
// They left the pending list and joined the sent list; nothing needs to ask
// the server about them again.
struct RecordedSend {
    QSet<qint64> pedidos;
    QString arquivo;
};

// The sent list's rows of the orders of pedidos that pending shows and a
// run has just recorded as sent: the columns the pending list read, the file
// from the run (recorded) or else from the integration row; in the pending
// list's order.
frame::RowSet sentRowsFromPending(const frame::RowSet &pending, const QStringList &sentFields,
                                  const QList<double> &pedidos, const RecordedSend &recorded = {});

// The pending list's rows of pedidos after a run: those the run recorded
// as sent left it and are not asked for; none is asked when none is left
// (an empty set of the shown fields).
frame::RowSet pendingRowsAfterRun(const QVariant &codigoEmpresa, const QDate &from, const QDate &to,
                                  const QList<double> &pedidos, const RecordedSend &recorded,
                                  const QStringList &shownFields);

// shown with the rows of pedidos replaced by fresh (read by readOrderRows):
// each order of pedidos takes its fresh row, or leaves when it has none;
// fresh orders not shown join in key order. Other rows keep their ticks;
// an order of pedidos is ticked when it is in ticked. In place; shown is
// left as it was when the columns differ.
void mergeOrderRows(frame::RowSet &shown, frame::RowSet fresh, const QSet<qint64> &pedidos,
                    const QSet<qint64> &ticked);

} // namespace nuvra::console
