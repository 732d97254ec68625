#pragma once

#include "planners/common/planner.h"

namespace nuvra::planners {

// Layout 2: order and client workbooks; routes fetched from Visilog's web
// service; no initial loads.
const Planner &visilogPlanner();

// A Visilog run's records: TPedidoRastreador orders and TClienteRastreador
// clients, the clients recorded in CLIENTE_INTEGRACAO too.
class BatchVisilog final : public ExportBatch {
public:
    explicit BatchVisilog(bool reenvio) : m_reenvio(reenvio) {}
    void add(const frame::RowSet &rows, int row) override;
    QList<SentOrder> sentOrders() const override;
    QList<SentClient> sentClients() const override;

    ListaPedidosRastreador pedidos;
    ListaClientesRastreador clientes;

private:
    bool m_reenvio;
};

} // namespace nuvra::planners
