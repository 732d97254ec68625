#pragma once

#include "planners/common/fileimport.h"
#include "planners/pathfind/retornopathfind.h"

#include <QDate>

namespace nuvra::planners {

// processaRetorno (plain layout) and processaRetorno14_6 (monitoring
// layout) of the PathFind importer: every header becomes a manifest with its
// drawn path, toll and orders; the toll becomes a fleet expense, the stops'
// coordinates go to the delivery places or clients; all or nothing.
ImportOutcome processaRetornoPathFind(const ImportRequest &request, PathFindLayout layout, frame::Messages &messages,
                                      frame::Progress &progress);
// The importer's two entry operations by the host's names.
ImportOutcome processaRetornoPathFind(const ImportRequest &request, frame::Messages &messages,
                                      frame::Progress &progress);
ImportOutcome processaRetornoPathFind14_6(const ImportRequest &request, frame::Messages &messages,
                                          frame::Progress &progress);

// The toll expense of manifests: what every one of a run shares, read once.
class DespesaPedagio {
public:
    DespesaPedagio(const ImportRequest &request, const QDateTime &agora);

    // The toll expense of one manifest: a header in NUVRA_FRO.LANCAMENTO_DESPESA
    // and its item. Each problem is a row in linhas and one more rejection;
    // a failing statement's text too, and the run goes on.
    void lancaDespesaPedagio(const QString &placa, int &rejeitadas, const QDate &dataInicio, const QDate &dataFim,
                             double pedagio, double entregas, double km, double kmInicial, double empresa,
                             double veiculo, double romaneio, QList<PendingRow> &linhas);

    // The expenses of every tolled manifest of a run in two statements; when
    // one fails, manifest by manifest as above.
    void lancaDespesas(RunContext &run);

private:
    // The rows every manifest gets before its statements run.
    void linhasPrevias(const QString &placa, double romaneio, int &rejeitadas, QList<PendingRow> &linhas) const;
    void linhaFornecedor(const QString &placa, double romaneio, int &rejeitadas, QList<PendingRow> &linhas) const;

    const ImportRequest &m_request;
    double m_idTipo = 0;
    QDate m_hoje;
    QVariant m_categoria;     // null: none configured
    QVariant m_grupoDespesa;
    QString m_situacao;       // "P" when the type needs approval, else "A"
    QVariant m_fornecedor;    // null: none for the company
};

} // namespace nuvra::planners
