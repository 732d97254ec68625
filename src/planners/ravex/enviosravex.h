#pragma once

#include "planners/ravex/integracaoapi.h"

#include <QSet>
#include <QString>

#include <memory>

namespace nuvra::db {
class Query;
}

// What Ravex is sent: an order with whatever it refers to that Ravex does
// not know yet ("Envia Pedidos"), and a vehicle with its type after looking
// its owner up as a carrier ("Envia Carga"). Every record Ravex knows keeps
// Ravex's identifier in its id_integracao_ravex; only what is null is sent,
// so a second run goes on where the first stopped.
namespace nuvra::planners::ravex {

class EnviosRavex {
public:
    explicit EnviosRavex(IntegracaoApi &api);
    ~EnviosRavex();
    EnviosRavex(const EnviosRavex &) = delete;
    EnviosRavex &operator=(const EnviosRavex &) = delete;

    double vSequencialPedido = 0;
    double vCodigoCliente = 0;
    double vSequencialTipoCliente = 0;
    double vSequencialProduto = 0;
    double vSequencialItemPedido = 0;
    double vCodigoEquipamento = 0;
    bool vExisteTransportadora = false;

    // The window's "Envia Pedidos" and "Envia Carga": one flow each, inside
    // IntegracaoApi::executa. enviaPedido says whether the order ended
    // integrated.
    bool enviaPedido(double sequencialPedido);
    void enviaCarga(double codigoEquipamento);

    void OperacaoEnviaPedido(const QString &AIntegracao, int AIdAPI);
    void OperacaoEnviaCarga(const QString &AIntegracao, int AIdAPI);

    bool enviarGrupoReferencia(const QString &ARecurso, int AIdAPI);
    bool enviarPontoReferencia(const QString &ARecurso, int AIdAPI);
    bool enviarProdutos(const QString &ARecurso, int AIdAPI);
    bool enviarPedido(const QString &ARecurso, int AIdAPI);
    bool enviarItensPedido(const QString &ARecurso, int AIdAPI);
    bool enviarTipoVeiculo(const QString &ARecurso, int AIdAPI);
    bool localizarTransportadora(const QString &ARecurso, int AIdAPI);
    bool enviarVeiculoRavex(const QString &ARecurso, int AIdAPI);

private:
    void openQuerys(const QString &vProcesso, const QString &layout);
    void abreItens();

    IntegracaoApi &m_api;
    std::unique_ptr<db::Query> Q_Pedido;
    std::unique_ptr<db::Query> Q_ValidaClienteRavex;
    std::unique_ptr<db::Query> Q_ItemPedido;
    std::unique_ptr<db::Query> Q_TipoVeiculo;
    std::unique_ptr<db::Query> Q_Veiculo;
    bool m_integrado = false;
    // Products sent in this run: a second item of one reads a stale row.
    QSet<double> m_produtosEnviados;
};

} // namespace nuvra::planners::ravex
