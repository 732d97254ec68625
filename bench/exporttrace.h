/*
 * Snapshots at construction what company 1's export runs change in the bench database, and puts it
 * back on request: the two parameter rows, each listed order's `situacao_sintegra`, full copies of
 * `cache_cadastro` and `cliente_integracao` in temporary tables, and the highest occurrence and
 * block-history ids. `pointAt` then rewrites the parameters for a run, `undo` removes what a run
 * added and restores the snapshots, and `restoreParameters` writes the saved parameter values
 * back. The temporary tables belong to the connection's session, so `undo` needs the same open
 * connection the constructor used. The connection is held by reference and must outlive the
 * object.
 */
#pragma once

#include "db/connection.h"
#include "db/query.h"
#include "edocserver.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <cstdio>

namespace nuvra::bench {

// What export runs of company 1 leave in the bench database, put back after
// each: the orders' integration rows, the clients' integration rows, the
// registry answers kept, the occurrences and block history the check adds,
// the orders' registry state; and the company's registry address and export
// parameters the bench points elsewhere.
class ExportTrace {
public:
    ExportTrace(db::Connection &conn, const QList<double> &orders) : m_conn(conn), m_orders(orders)
    {
        m_edoc = row(QStringLiteral("select edoc_host, edoc_porta from nuvra_nfe.parametros where codigo_empresa = 1"));
        m_venda = row(QStringLiteral("select caminho_gravacao_arquivo_exp, layout_exportacao_dados"
                                     " from nuvra_ven.parametros where codigo_empresa = 1"));
        // A null status becomes '-' so it can be kept in a QStringList; `undo` turns '-' back into
        // null with `nullif`.
        db::Query sintegra(conn, QStringLiteral("select sequencial_pedido, coalesce(situacao_sintegra, '-') from nuvra_ven.pedido"
                                                " where sequencial_pedido = any (cast(:P as numeric[]))"));
        sintegra.bind(QStringLiteral("P"), db::numericArray(orders)).exec();
        // `m_savedOrders` and `m_savedStatus` are filled in step, so index r of one matches index
        // r of the other. Orders that have no row in `pedido` are simply absent.
        for (int r = 0; r < sintegra.rowCount(); ++r) {
            m_savedOrders << sintegra.value(r, 0).toDouble();
            m_savedStatus << sintegra.text(r, 1);
        }
        conn.execute(QStringLiteral("create temporary table trace_cache as select cnpj, uf, xml, data from nuvra.cache_cadastro"));
        conn.execute(QStringLiteral("create temporary table trace_ci as select * from nuvra_ven.cliente_integracao"));
        // `coalesce` gives 0 on an empty table, so `undo` then deletes every row in it.
        m_lastOccurrence = db::Query::scalar(
            conn, QStringLiteral("select coalesce(max(sequencial_ocorrencia_cliente), 0) from nuvra_fin.ocorrencia_cliente"));
        m_lastBlock = db::Query::scalar(
            conn, QStringLiteral("select coalesce(max(id_historico_bloqueio), 0) from nuvra_fin.historico_bloqueio_cliente"));
    }

    // The registry at a port that was just free (nothing listens there), the
    // PathFind layout and the files into folder. False when no port is free.
    bool pointAt(const QString &folder)
    {
        // The server lives only inside the block: it is started to obtain a port, and it is gone
        // before the parameters are updated.
        quint16 port = 0;
        {
            test::EdocServer gone;
            // Returning here leaves both parameter rows untouched.
            if (!gone.start())
                return false;
            port = gone.port();
        }
        db::Query q(m_conn, QStringLiteral("update nuvra_nfe.parametros set edoc_host = '127.0.0.1', edoc_porta = :P"
                                           " where codigo_empresa = 1"));
        q.bind(QStringLiteral("P"), port).exec();
        q.setSql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = :D, layout_exportacao_dados = 3"
                                " where codigo_empresa = 1"));
        q.bind(QStringLiteral("D"), folder).exec();
        return true;
    }

    void undo()
    {
        db::Query q(m_conn);
        // Only the integration rows of the orders given to the constructor are removed. Other
        // orders' rows stay.
        q.setSql(QStringLiteral("delete from nuvra_ven.pedido_integracao where sequencial_pedido = any (cast(:P as numeric[]))"));
        q.bind(QStringLiteral("P"), db::numericArray(m_orders)).exec();
        // The client table is emptied and refilled from the snapshot as a whole, since any client
        // row may have been added or changed.
        m_conn.execute(QStringLiteral("delete from nuvra_ven.cliente_integracao"));
        m_conn.execute(QStringLiteral("insert into nuvra_ven.cliente_integracao select * from trace_ci"));
        q.setSql(QStringLiteral("delete from nuvra_fin.ocorrencia_cliente where sequencial_ocorrencia_cliente > :N"));
        q.bind(QStringLiteral("N"), m_lastOccurrence).exec();
        q.setSql(QStringLiteral("delete from nuvra_fin.historico_bloqueio_cliente where id_historico_bloqueio > :N"));
        q.bind(QStringLiteral("N"), m_lastBlock).exec();
        // `is distinct from` treats nulls as values, so a null saved against a set status is still
        // written. Rows that already match are left alone.
        q.setSql(QStringLiteral("update nuvra_ven.pedido p set situacao_sintegra = nullif(v.s, '-')"
                                "  from unnest(cast(:P as numeric[]), cast(:S as text[])) as v(p, s)"
                                " where p.sequencial_pedido = v.p and p.situacao_sintegra is distinct from nullif(v.s, '-')"));
        q.bind(QStringLiteral("P"), db::numericArray(m_savedOrders)).bind(QStringLiteral("S"), db::textArray(m_savedStatus)).exec();
        // Only the four columns copied at construction are put back.
        m_conn.execute(QStringLiteral("delete from nuvra.cache_cadastro"));
        m_conn.execute(QStringLiteral("insert into nuvra.cache_cadastro (cnpj, uf, xml, data) select cnpj, uf, xml, data from trace_cache"));
    }

    void restoreParameters()
    {
        db::Query q(m_conn, QStringLiteral("update nuvra_nfe.parametros set edoc_host = :H, edoc_porta = :P where codigo_empresa = 1"));
        q.bind(QStringLiteral("H"), m_edoc.value(0)).bind(QStringLiteral("P"), m_edoc.value(1)).exec();
        q.setSql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = :D, layout_exportacao_dados = :L"
                                " where codigo_empresa = 1"));
        q.bind(QStringLiteral("D"), m_venda.value(0)).bind(QStringLiteral("L"), m_venda.value(1)).exec();
    }

private:
    // Returns one value per column from the first row. With no row, each column gets a null
    // QVariant, and `restoreParameters` would then write nulls. For `m_edoc`, value(0) is the host
    // and value(1) the port.
    QVariantList row(const QString &sql)
    {
        db::Query q(m_conn, sql);
        q.exec();
        QVariantList out;
        for (int c = 0; c < q.columnCount(); ++c)
            out << (q.rowCount() > 0 ? q.value(0, c) : QVariant());
        return out;
    }

    db::Connection &m_conn;
    QList<double> m_orders;
    QVariantList m_edoc, m_venda;
    QList<double> m_savedOrders;
    QStringList m_savedStatus;
    QVariant m_lastOccurrence, m_lastBlock;
};

} // namespace nuvra::bench
