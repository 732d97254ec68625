#pragma once

#include "planners/common/planner.h"

#include <QHash>
#include <QString>

#include <optional>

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
    // Q_VerificaClienteIntegrado for every client of the list, read once.
    std::optional<QHash<double, QString>> m_situacoes;
};

} // namespace nuvra::planners
