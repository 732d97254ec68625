#pragma once

#include "frame/core/rowset.h"

#include <QList>
#include <QString>
#include <functional>

namespace nuvra::frame {
class Progress;
}

namespace nuvra::registry {

class TF_SEFAZ;

// The outcome list: PEDIDO, CLIENTE, SITUACAO, BLOQUEADO, COR.
frame::RowSet novoResultadoConsulta();

// A row of the pending list needs the check: ticked, and its order's
// category asks for it.
bool precisaConsultaSefaz(const frame::RowSet &pedidos, int row);

// The batch check before an export: for each row of ordem (rows of pedidos
// in list order) that needs it, consults the client, records the outcome
// in the host database and appends it to resultado; desmarca(row) takes a
// blocked client's order out of the selection. An order that fails gets an
// error row and the check goes on. An empty list ends it with SilentAbort.
void consultaClientesSefaz(TF_SEFAZ &sefaz, const frame::RowSet &pedidos, const QList<int> &ordem,
                           const std::function<void(int row)> &desmarca, frame::RowSet &resultado,
                           frame::Progress &progress);

// The answer as stored in an occurrence: CR LF line breaks, one at the end.
QString textoArquivoOcorrencia(const QString &xml);

} // namespace nuvra::registry
