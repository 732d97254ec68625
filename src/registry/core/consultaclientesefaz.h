#pragma once

#include "frame/core/rowset.h"

#include <QList>
#include <QString>
#include <functional>

namespace nuvra::frame {
class Messages;
class Progress;
} // namespace nuvra::frame

namespace nuvra::registry {

class TF_SEFAZ;

// The outcome list: PEDIDO, CLIENTE, SITUACAO, BLOQUEADO, COR.
frame::RowSet novoResultadoConsulta();

// A row of the pending list needs the check: ticked, and its order's
// category asks for it.
bool precisaConsultaSefaz(const frame::RowSet &pedidos, int row);

// What a check leaves for its caller to tell.
struct ResumoConsulta {
    QList<double> naoConsultados; // clients listed "NAO CONSULTADO", once each, in list order
    int semResposta = 0;          // of them, those left so because the server did not answer
};

// The batch check before an export: for each row of ordem (rows of pedidos
// in list order) that needs it, consults the client, records the outcome
// in the host database and appends it to resultado; desmarca(row) takes a
// blocked client's order out of the selection. Each taxpayer (CNPJ and
// state) is consulted once; its other orders take that outcome. The
// outcomes are recorded together when the check ends, in one transaction;
// an order whose writes fail gets an error row and the others stay
// recorded. Once the server has failed to answer, the clients the cache
// cannot answer are not asked again; messages then hears once (a warning)
// how many were left unconsulted.
// An empty list, or the consult object cancelled, ends it with SilentAbort;
// the orders decided before the stop are recorded, nothing for the order
// that was being consulted nor those after it.
ResumoConsulta consultaClientesSefaz(TF_SEFAZ &sefaz, const frame::RowSet &pedidos, const QList<int> &ordem,
                                     const std::function<void(int row)> &desmarca, frame::RowSet &resultado,
                                     frame::Messages &messages, frame::Progress &progress);

// The answer as stored in an occurrence: CR LF line breaks, one at the end.
QString textoArquivoOcorrencia(const QString &xml);

} // namespace nuvra::registry
