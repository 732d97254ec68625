#pragma once

#include "planners/common/fileimport.h"

// The Visilog return import: the route service's JSON answer becomes one
// manifest per plated route with the orders that pass the checks; what was
// placed is committed, rejected orders and unplated routes stay stored as
// inconsistencies. UI-free: the importer window drives it.
namespace nuvra::planners {

inline const QString nomeArquivoVisilog = QStringLiteral("WSVisilog.txt");
inline const QString placaNaoCadastrada = textoGuardado(guardados::placaNaoCadastrada); // %1 the route

struct VisilogImportRequest {
    QString arquivoJSon;
    // The company chosen on the console, not the session's: the routes were
    // fetched with its credentials.
    int codigoEmpresa = 0;
    QVariant fretePadrao; // FRETE_PADRAO of that company's parameters row, as it stands
};

// The routes of the answer in its order: a plated route's orders with the
// loading order (its last stop loaded first) and the Visilog route; a route
// without plate only with its code. frame::Failure naming what is wrong and
// where when the text is not a JSON array of routes with the keys read (a
// route without plate needs only ROT_PLACA and ROT_CODROTA; a missing
// ROT_LISTPED is a route without orders).
ParsedReturn leRotasVisilog(const QString &arquivoJSon);

// processaRetorno of the Visilog importer, for the request's company: the
// placement run, keeping what it placed. Result: the return's id when nothing
// was counted; 0 when orders were rejected or a route had no plate (the rows
// are stored under key 1 and come in the outcome as the list shows them); -1
// after an error or an unreadable answer, with nothing of the run left. Every
// outcome is told.
ImportOutcome processaRetornoVisilog(const VisilogImportRequest &request, frame::Messages &messages,
                                     frame::Progress &progress);

} // namespace nuvra::planners
