#pragma once

#include "planners/common/fileimport.h"

// The Visilog return import: the route service's JSON answer becomes one
// manifest per plated route with the orders that pass the checks; the run is
// committed as a whole, rejected orders and unplated routes stay stored as
// inconsistencies. UI-free: the importer window drives it.
namespace nuvra::planners {

inline const QString nomeArquivoVisilog = QStringLiteral("WSVisilog.txt");
inline const QString placaNaoCadastrada = QStringLiteral("Placa não Cadastrada para a Rota: ");

struct VisilogImportRequest {
    QString arquivoJSon;
    // The company chosen on the console, not the session's: the routes were
    // fetched with its credentials.
    int codigoEmpresa = 0;
    QVariant fretePadrao; // FRETE_PADRAO of that company's parameters row, as it stands
};

// One order of a route as the service returns it.
struct VisilogOrder {
    double pedido = 0;     // PED_DOC
    double sequencia = 0;  // PED_ROTA_SEQ
    double rotaVisilog = 0; // PED_ROTA
};

struct VisilogRoute {
    QString placa;  // ROT_PLACA as text, empty for null
    QString codigo; // ROT_CODROTA as text, read only without a plate
    QList<VisilogOrder> pedidos; // none without ROT_LISTPED, and never read without a plate
};

// The routes of the answer; frame::Failure naming what is wrong and where
// when the text is not a JSON array of routes with the keys read (a route
// without plate needs only ROT_PLACA and ROT_CODROTA; a missing ROT_LISTPED
// is a route without orders).
QList<VisilogRoute> leRotasVisilog(const QString &arquivoJSon);

// processaRetorno of the Visilog importer, for the request's company. Result: the return's id when nothing was counted; 0 when
// orders were rejected or a route had no plate (the rows are stored under
// key 1, the caller lists them from the table); -1 after an error or an
// unreadable answer, with nothing of the run left. Every outcome is told.
// The outcome's inconsistencias stay empty: the table holds them.
ImportOutcome processaRetornoVisilog(const VisilogImportRequest &request, frame::Messages &messages,
                                     frame::Progress &progress);

} // namespace nuvra::planners
