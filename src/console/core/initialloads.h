#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace nuvra::frame {
class Messages;
class Progress;
class RowSet;
} // namespace nuvra::frame

namespace nuvra::console {

// The "Carga Inicial" lists. None takes parameters except the client list
// (:CODIGO_EMPRESA, :DATA_FATURAMENTO_INICIAL, :DATA_FATURAMENTO_FINAL).

// qryProdutos: the active groups under their families, SELECIONADO 0, by
// family code, then group code.
QString productGroupsSql();
// qryVeiculos: the active vehicles with a code, SELECIONADO 0.
QString vehiclesSql();
// qryCargaInicialProduto: the active products whose family is staged under
// key 3 and whose group is staged under key 4 (two separate sets), by
// description.
QString initialLoadProductsSql();
// Q_CargaIinicialCliente: one row per client of the company's orders in the
// period and per delivery place of that client, none abroad ("EX"), by name.
QString initialLoadClientsSql();

frame::RowSet readProductGroups();
frame::RowSet readVehicles();
frame::RowSet readInitialLoadClients(const QVariant &codigoEmpresa, const QDate &from, const QDate &to);

// Stage the ticked rows (SELECIONADO 1) of a list read above: families under
// key 3 and groups under key 4; vehicles (CODIGO) under key 2. The keys are
// cleared first, also for an empty list. Return how many rows were ticked.
int preparaProdutosSelecionados(const frame::RowSet &grupos);
int preparaVeiculosSelecionados(const frame::RowSet &veiculos);

// What the loads write for: the company's parameters row (its layout and
// export folder), the company and the server's time for the file names.
struct InitialLoad {
    const frame::RowSet &parametros;
    int codigoEmpresa;
    QDateTime serverTime;
    QString title; // of the questions
};

// Each asks first (false on No), refuses with nothing ticked (the error
// shown, nothing written, false) and writes through the layout's writer:
// Roadnet for layout 5, PathFind otherwise. The writers report their own
// failures. Vehicles for layout 4 go to Ravex instead: not done here.
bool cargaProdutos(const InitialLoad &load, const frame::RowSet &grupos, frame::Messages &messages,
                   frame::Progress &progress);
bool cargaVeiculos(const InitialLoad &load, const frame::RowSet &veiculos, frame::Messages &messages,
                   frame::Progress &progress);
// No question: the clients of the period, as readInitialLoadClients lists them.
void cargaClientes(const InitialLoad &load, const QDate &from, const QDate &to, frame::Messages &messages,
                   frame::Progress &progress);

} // namespace nuvra::console
