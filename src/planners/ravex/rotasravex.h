#pragma once

#include "planners/common/fileimport.h"
#include "planners/ravex/integracaoapi.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace nuvra::frame {
class Progress;
}

// The routes Ravex planned become load manifests ("Processa Retorno"): the
// routes of the day that starts at the resource's pointer, one return record
// and manifest per route, then the route's orders placed on it. UI-free: the
// integration window shows the lines, the command line prints them.
namespace nuvra::planners::ravex {

// What one retrieval left in the database.
struct RotasRecebidas {
    bool concluida = false;  // every route placed and the pointer moved
    int rotas = 0;           // routes Ravex listed
    QList<double> retornos;  // return records stored, in route order
    QList<double> romaneios; // their manifests
    int aceitos = 0;         // orders placed
    int recusados = 0;       // orders refused (each told in red)
};

// As the importers tell it: the last return's id when every route was placed,
// 0 when orders were refused, -1 when nothing came of it.
ImportOutcome desfecho(const RotasRecebidas &recebidas);

class RotasRavex {
public:
    // progress, when given, says why the retrieval waits for another
    // workstation's import of the company and lets the wait be given up.
    RotasRavex(IntegracaoApi &api, frame::Progress *progress = nullptr);
    ~RotasRavex();
    RotasRavex(const RotasRavex &) = delete;
    RotasRavex &operator=(const RotasRavex &) = delete;

    // FRETE_PADRAO of the console's parameters row: the manifests' freight mode.
    QVariant fretePadrao;
    QString vIdRota;

    // The window's "Processa Retorno": the flow inside IntegracaoApi::executa.
    RotasRecebidas processaRetorno();

    void OperacaoRoteirizadorRetorno(const QString &AIntegracao, int AIdAPI);
    bool obterRotas(const QString &ARecurso, int AIdAPI);
    bool obterItensRota(const QString &ARecurso, const QString &APlaca, double idRetornoRoterizador, int AIdAPI);
    // The first active vehicle of the plate; none stores the route's
    // inconsistency row, commits, and ends the retrieval (SilentAbort).
    int localizarVeiculoPlaca(const QString &placa, int empresa, double romaneio);

private:
    // One route of the answer, its own text (keys in the answer's order).
    bool processaRota(const QString &rota, int AIdAPI);
    // Stores what the retrieval placed so far; the lock goes with it.
    void encerraTransacao();

    IntegracaoApi &m_api;
    frame::Progress *m_progress;
    RotasRecebidas m_recebidas;
    IntegracaoApi::Resposta m_ultima; // the last answer read, as a failure shows it
    std::unique_ptr<RunTransaction> m_transacao;
    bool m_transacaoEncerrada = false;
    bool m_rotaAberta = false; // a route's savepoint is open
    QDateTime m_agora;         // the server's time of the route in progress
};

} // namespace nuvra::planners::ravex
