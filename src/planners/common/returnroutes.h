#pragma once

#include <QList>
#include <QString>
#include <optional>

// A planner's return once it is read: routes in the planner's order, each
// the manifest it becomes, with its stops. The parsers of the Roadnet and
// PathFind files and of Visilog's answer fill it; the placement run places
// it. QtCore only.
namespace nuvra::planners {

struct ReturnStop {
    int line = 0;              // in the file, from 1
    QString placaVerificacao;  // the plate of the order checks and their rows
    QString placaRegistro;     // PLACA of the return-order record
    double pedido = 0;         // SEQUENCIAL_PEDIDO
    // The stop sequence; a PathFind stop converts it only for an accepted
    // order, so a bad one waits here as its error text.
    std::optional<double> ordem;
    QString ordemErro;
    // Coordinates update (PathFind).
    double codigoCliente = 0;
    QString latitude;
    QString longitude;
    // Monitoring layout.
    QString rotaCodigo;
    QString rotaId;
    QString poi;
    bool rotaDiferente = false; // its route identifier is not the first one's
    double rotaVisilog = 0;     // CODIGO_ROTA_VISILOG of the return-order record (Visilog)
};

struct ReturnRoute {
    int line = 0;              // the line that starts it
    QString placa;             // vehicle lookup
    QString codigo;            // Visilog's route code, named by the row of a route without plate
    double kmFinal = 0;
    double valorPedagio = 0;
    double quantidadeEntrega = 0;
    std::optional<QString> polyline;
    QList<ReturnStop> stops;
};

struct ParsedReturn {
    QList<ReturnRoute> routes;
    // Monitoring layout: the first stop line's identifier, the one every stop must have.
    QString primeiraRotaId;
    // Monitoring layout: the last stop line's identifier differs from the first's.
    bool ultimaRotaDiferente = false;
    int stopCount() const
    {
        int n = 0;
        for (const ReturnRoute &r : routes)
            n += int(r.stops.size());
        return n;
    }
};

} // namespace nuvra::planners
