/*
 * Builds and runs the order lists (pending, inconsistent and sent) and keeps a shown grid up to
 * date after a send without rereading the whole period. orderListSql puts the company's candidate
 * orders in a materialized CTE, adds item totals and the client, address and phone joins, and
 * sorts by order key. readOrderList runs it for the period while the "Data_Base" connection's wait
 * hook keeps the window painting. readOrderRows reruns it restricted to an array of order keys.
 * After a run, sentRowsFromPending and pendingRowsAfterRun build fresh rows from a RecordedSend
 * and the database. mergeOrderRows then writes those rows into the shown set, relying on both sets
 * being in key order.
 */
#include "console/core/orderlists.h"

#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/rowset.h"
#include "orders/itemrules.h"

#include <QCoreApplication>
#include <QHash>
#include <QScopeGuard>

#include <QStringList>

#include <limits>

namespace {
// Gives the messages and the translated reason a tr() under the context OrderLists.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(OrderLists)
};
} // namespace

namespace nuvra::console {

namespace {

// 'F' selects the billing date and 'E' the emission date. Anything else, such as the 'T' that
// candidates passes, selects the delivery date.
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
    // The coalesce makes both a null key and a key of 0 fall back to the client's own address.
    return QStringLiteral("case when coalesce(ped.sequencial_local_entrega, 0) <> 0 then l.%1 else c.%1 end").arg(field);
}

// tempo_servico falls back to 20 when either delivery hour is null. For street "Rua A" and number
// "12" the endereco is "Rua A, 12". With an empty number it is "Rua A" and numero becomes '0'. An
// empty bairro, cidade or uf becomes a single space.
QString commonColumns()
{
    const QString number = addressField(QStringLiteral("numero"));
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

// With true (the pending list), orders whose client type or order category is missing drop out.
// The other lists keep them through left joins. The ec join is always inner, so a client whose uf
// has no estado row drops out of every list.
QString commonJoins(bool typeAndCategoryRequired)
{
    const QString required = typeAndCategoryRequired ? QStringLiteral("join") : QStringLiteral("left join");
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
QString candidates(OrderList list, bool byKeys)
{
    // The pending and inconsistent lists share the same checks and differ only on
    // situacao_sintegra. A null or empty value counts as 'N' and so lands in the pending list, and
    // only 'B' lands in the inconsistent list. The sent list only needs an integration row marked
    // 'E'.
    QStringList checks;
    switch (list) {
    case OrderList::Pendentes:
    case OrderList::Inconsistentes:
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
        checks << QStringLiteral("exists (select 1 from nuvra_ven.pedido_integracao pi"
                                 " where pi.sequencial_pedido = ped.sequencial_pedido"
                                 " and pi.situacao_integracao = 'E')");
        break;
    }
    QStringList branches;
    // Each branch matches only companies whose parameter equals its filter letter. A company with
    // no parameters row, or with a letter other than F, E or T, gets no rows from any branch.
    for (const char filter : {'F', 'E', 'T'}) {
        QStringList where = {QStringLiteral("ped.codigo_empresa = :CODIGO_EMPRESA"),
                             QStringLiteral("par.roteirizar_pedidos_filtro = '%1'").arg(QLatin1Char(filter)),
                             dateColumn(filter) + QStringLiteral(" between :DATA_INICIAL and :DATA_FINAL")};
        where += checks;
        // With byKeys the statement also needs :PEDIDOS bound, as readOrderRows does.
        if (byKeys)
            where << QStringLiteral("ped.sequencial_pedido in (select unnest(cast(:PEDIDOS as numeric[])))");
        branches << QStringLiteral("select ped.* from nuvra_ven.pedido ped\n"
                                   "  join nuvra_ven.parametros par on par.codigo_empresa = ped.codigo_empresa\n"
                                   " where ") +
                        where.join(QStringLiteral("\n   and "));
    }
    // Joined with "union all", so branches are concatenated without removing duplicates.
    return branches.join(QStringLiteral("\nunion all\n"));
}

// The statement gives the reason in Portuguese, as other readers of it
// expect; the rows carry it in the session's language, so the grid's
// filters and sorting see what the user sees.
frame::RowSet shownReasons(OrderList list, frame::RowSet rows)
{
    // Only the inconsistent list carries the literal reason, so the other lists come back
    // unchanged.
    if (list != OrderList::Inconsistentes)
        return rows;
    // This column is the constant that orderListSql writes for the inconsistent list.
    const int reason = rows.requireField(QStringLiteral("SITUACAO_SINTEGRA"));
    const QString blocked = QStringLiteral("Bloqueado na SEFAZ");
    const QString shown = Tr::tr("Bloqueado na SEFAZ");
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.value(r, reason).toString() == blocked)
            rows.setValue(r, reason, shown);
    return rows;
}

} // namespace

// "materialized" makes PostgreSQL compute the candidates once, for both the totals CTE and the
// main select. Orders whose totals row does not have tem_item_livre set drop out.
QString orderListSql(OrderList list, bool byKeys)
{
    QString columns = commonColumns();
    switch (list) {
    case OrderList::Pendentes:
        // Only the pending list gets the tax, contact and integration columns, together with the
        // joins it makes inner.
        columns += QStringLiteral(",\n       ped.situacao_sintegra, ped.sequencial_romaneio, c.cgc, ped.codigo_empresa,"
                                  " c.tipo_pessoa,\n       coalesce(cat.consulta_sit_cliente_sefaz, 0) as consulta_sefaz,"
                                  " tc.descricao as descricao_tipo_cliente,\n       c.inscricao_estadual, c.e_mail,"
                                  " c.contato, c.id_integracao_ravex, ped.codigo_representante");
        break;
    case OrderList::Inconsistentes:
        columns += QStringLiteral(",\n       ped.sequencial_romaneio, 'Bloqueado na SEFAZ' as situacao_sintegra");
        break;
    case OrderList::Enviados:
        // This column needs the pedido_integracao join that is added only for the sent list.
        columns += QStringLiteral(",\n       pi.nome_arquivo");
        break;
    }
    QString sql = QStringLiteral("with ped as materialized (\n") + candidates(list, byKeys) +
                  QStringLiteral("\n),\nt as (\n") + orders::itemTotalsSql(QStringLiteral("ped")) +
                  QStringLiteral("\n)\nselect ") + columns + QStringLiteral("\n  from ped\n") +
                  QStringLiteral("  join t on t.sequencial_pedido = ped.sequencial_pedido and t.tem_item_livre\n") +
                  commonJoins(list == OrderList::Pendentes);
    // This join takes every integration row of the order, so an order with several rows appears
    // once per row.
    if (list == OrderList::Enviados)
        sql += QStringLiteral("  join nuvra_ven.pedido_integracao pi on pi.sequencial_pedido = ped.sequencial_pedido\n");
    // The key order is what mergeOrderRows' merge path depends on.
    return sql + QStringLiteral(" order by ped.sequencial_pedido");
}

// Lists only companies for which nuvra.permissao_empresa returns 1. The label puts the code,
// formatted with '09', before the name and is also the sort key.
frame::RowSet readCompanies()
{
    db::Query q;
    q.setSql(QStringLiteral("/*PRG #9009*/\n"
                            "select e.codigo_empresa,\n"
                            "       to_char(e.codigo_empresa, '09') || ' - ' || e.razao_social as razao_social\n"
                            "  from nuvra_fis.empresa e\n"
                            " where nuvra.permissao_empresa(e.codigo_empresa) = 1\n"
                            " order by 2"));
    q.exec();
    return frame::RowSet::fromQuery(q);
}

frame::RowSet readParameters(const QVariant &codigoEmpresa)
{
    db::Query q;
    q.setSql(QStringLiteral("select p.* from nuvra_ven.parametros p where p.codigo_empresa = :CODIGO_EMPRESA"));
    // An invalid company binds null, and "= null" matches no row, so the result is empty.
    q.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa.isValid() ? QVariant(codigoEmpresa.toDouble()) : QVariant());
    q.exec();
    return frame::RowSet::fromQuery(q);
}

// Reruns the list restricted to the given order keys, with the same period and company, and
// applies the same reason translation as the full list.
frame::RowSet readOrderRows(OrderList list, const QVariant &codigoEmpresa, const QDate &from, const QDate &to,
                            const QList<double> &pedidos)
{
    if (!codigoEmpresa.isValid())
        throw frame::Failure(Tr::tr("Selecione a empresa."));
    db::Query q;
    q.setSql(orderListSql(list, true));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa.toDouble());
    q.bind(QStringLiteral("DATA_INICIAL"), from);
    q.bind(QStringLiteral("DATA_FINAL"), to);
    q.bind(QStringLiteral("PEDIDOS"), db::numericArray(pedidos));
    q.exec();
    return shownReasons(list, frame::RowSet::fromQuery(q));
}

// Builds sent-list rows from the pending grid's rows instead of querying the sent list. Orders in
// the RecordedSend take its file name, and the rest are looked up among integration rows marked
// 'E'. Orders found in neither place are left out, and the output keeps the pending grid's row
// order.
frame::RowSet sentRowsFromPending(const frame::RowSet &pending, const QStringList &sentFields,
                                  const QList<double> &pedidos, const RecordedSend &recorded)
{
    QHash<qint64, QVariant> arquivo;
    arquivo.reserve(pedidos.size());
    QList<double> asked;
    for (double p : pedidos) {
        // Keys are compared as qint64, so a fractional order key would be truncated before the
        // lookup.
        if (recorded.pedidos.contains(qint64(p)))
            arquivo.insert(qint64(p), recorded.arquivo);
        else
            asked << p;
    }
    if (!asked.isEmpty()) {
        db::Query q;
        q.setSql(QStringLiteral("select sequencial_pedido, nome_arquivo from nuvra_ven.pedido_integracao\n"
                                " where sequencial_pedido in (select unnest(cast(:PEDIDOS as numeric[])))\n"
                                "   and situacao_integracao = 'E'"));
        q.bind(QStringLiteral("PEDIDOS"), db::numericArray(asked));
        q.exec();
        // If an order has several rows marked 'E', the last one read sets its file name.
        for (int r = 0; r < q.rowCount(); ++r)
            arquivo.insert(qint64(q.value(r, 0).toDouble()), q.value(r, 1));
    }
    // Every other column of the sent list is one the pending list shows.
    QList<int> from;
    int file = -1;
    // For sent fields [SELECIONADO, SEQUENCIAL_PEDIDO, NOME_ARQUIVO] the map is [i0, i1, -1] and
    // file is 2. requireField throws if the pending list lacks any other field.
    for (const QString &f : sentFields) {
        if (f.compare(QLatin1String("NOME_ARQUIVO"), Qt::CaseInsensitive) == 0) {
            file = int(from.size());
            from << -1;
        } else {
            from << pending.requireField(f);
        }
    }
    const int key = pending.requireField(QStringLiteral("SEQUENCIAL_PEDIDO"));
    frame::RowSet out(sentFields);
    // The number of orders with a file name is an upper bound on the rows appended.
    out.reserveRows(int(arquivo.size()));
    for (int r = 0; r < pending.rowCount(); ++r) {
        const auto found = arquivo.constFind(qint64(pending.value(r, key).toDouble()));
        if (found == arquivo.constEnd())
            continue;
        out.appendRowPicked(pending, r, from);
        if (file >= 0)
            out.setValue(out.rowCount() - 1, file, *found);
    }
    return out;
}

// Orders recorded as sent are skipped. The rest are reread as pending, so an order that no longer
// qualifies simply does not come back. If every order was recorded, an empty set with the shown
// fields is returned without running a query.
frame::RowSet pendingRowsAfterRun(const QVariant &codigoEmpresa, const QDate &from, const QDate &to,
                                  const QList<double> &pedidos, const RecordedSend &recorded,
                                  const QStringList &shownFields)
{
    QList<double> asked;
    for (double p : pedidos)
        if (!recorded.pedidos.contains(qint64(p)))
            asked << p;
    if (asked.isEmpty())
        return frame::RowSet(shownFields);
    return readOrderRows(OrderList::Pendentes, codigoEmpresa, from, to, asked);
}

// pedidos are the orders that were reread, fresh holds their current rows, and ticked lists the
// keys whose SELECIONADO is set to 1. Any other key gets 0. A shown row whose key is in pedidos
// but has no fresh row is dropped.
void mergeOrderRows(frame::RowSet &shown, frame::RowSet fresh, const QSet<qint64> &pedidos,
                    const QSet<qint64> &ticked)
{
    const int key = shown.requireField(QStringLiteral("SEQUENCIAL_PEDIDO"));
    const int tick = shown.requireField(QStringLiteral("SELECIONADO"));
    const QStringList fields = shown.fieldNames();
    // The same statement read both, so the columns match; checked all the same.
    if (fresh.fieldNames() != fields)
        throw frame::Failure(Tr::tr("As colunas da lista mudaram: use Localizar."));
    const auto keyOf = [key](const frame::RowSet &r, int row) { return qint64(r.value(row, key).toDouble()); };
    QHash<qint64, int> freshRow;
    freshRow.reserve(fresh.rowCount());
    for (int j = 0; j < fresh.rowCount(); ++j)
        freshRow.insert(keyOf(fresh, j), j);
    // No order joins (the pending list, a resend): the rows are compacted
    // where they are, the fresh ones written over the old.
    int found = 0;
    for (int i = 0; i < shown.rowCount(); ++i) {
        const qint64 k = keyOf(shown, i);
        if (pedidos.contains(k) && freshRow.contains(k))
            ++found;
    }
    // For shown [1, 2, 3, 4], pedidos {2, 3} and fresh [2'], found is 1, equal to one fresh row.
    // The result is [1, 2', 4]: row 3 is skipped and row 4 moves up before the set is truncated to
    // 3.
    if (found == fresh.rowCount()) {
        int w = 0;
        for (int i = 0; i < shown.rowCount(); ++i) {
            const qint64 k = keyOf(shown, i);
            if (!pedidos.contains(k)) {
                if (w != i)
                    shown.moveRow(i, w);
                ++w;
                continue;
            }
            const auto f = freshRow.constFind(k);
            if (f == freshRow.constEnd())
                continue; // left the list
            shown.assignRow(w, fresh, *f);
            shown.setValue(w, tick, ticked.contains(k) ? 1 : 0);
            ++w;
        }
        shown.truncate(w);
        return;
    }
    // Both are in order of the key: the fresh rows join the set, and one
    // merge orders the rows kept, the fresh row in place of the old. Only row
    // pointers move; no value is copied.
    const int old = shown.rowCount();
    const int added = fresh.rowCount();
    shown.takeRowsOf(std::move(fresh));
    for (int j = old; j < old + added; ++j)
        shown.setValue(j, tick, ticked.contains(keyOf(shown, j)) ? 1 : 0);
    std::vector<int> order;
    order.reserve(size_t(old + added));
    int i = 0, j = old;
    while (i < old || j < old + added) {
        if (i < old && pedidos.contains(keyOf(shown, i))) {
            ++i; // replaced by its fresh row, or it left the list
        } else if (j < old + added && (i >= old || keyOf(shown, j) <= keyOf(shown, i))) {
            order.push_back(j++);
        } else {
            order.push_back(i++);
        }
    }
    // Rows not listed in order, which are the replaced old rows, are dropped.
    shown.keepRows(order);
}

// A caller can pass its own hook. Otherwise the default processes events while excluding user
// input.
frame::RowSet readOrderList(OrderList list, const QVariant &codigoEmpresa, const QDate &from, const QDate &to,
                            std::function<void()> whileWaiting)
{
    if (!codigoEmpresa.isValid())
        throw frame::Failure(Tr::tr("Selecione a empresa."));
    db::Query q;
    q.setSql(orderListSql(list));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa.toDouble());
    q.bind(QStringLiteral("DATA_INICIAL"), from);
    q.bind(QStringLiteral("DATA_FINAL"), to);
    // The window keeps painting while a long list runs; clicks wait.
    db::Connection &conn = *db::Connection::byAlias(QStringLiteral("Data_Base"));
    if (!whileWaiting)
        whileWaiting = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    conn.setWaitHook(std::move(whileWaiting));
    // The guard clears the hook when the function returns or when exec throws, so later queries on
    // the connection run without it.
    const auto restore = qScopeGuard([&conn] { conn.setWaitHook({}); });
    q.exec();
    return shownReasons(list, frame::RowSet::fromQuery(q));
}

} // namespace nuvra::console
