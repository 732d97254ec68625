#pragma once

#include "frame/widgets/tf_single_form5.h"

#include "db/query.h"

class QLabel;

namespace nuvra::frame {
class DataGrid;
class RowSet;
} // namespace nuvra::frame

namespace nuvra::importing {

// The manifests a processed return produced, each with its vehicle, and
// under each its orders as they are now. Only reads.
class TF_RoteirizadosDetalhes : public frame::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_RoteirizadosDetalhes(QWidget *parent = nullptr);
    ~TF_RoteirizadosDetalhes() override;

    // The console's list of returns; its current row is the return shown.
    frame::DataGrid *dsrRetorno = nullptr;
    // The console's parameters row: "ID Ravex" shows when its planner keeps its own ids.
    const frame::RowSet *parametros = nullptr;

    QLabel *lblRetorno = nullptr;
    frame::DataGrid *cxGridDetalhes = nullptr;
    db::Query qryRomaneios;
    db::Query qryPedidos;

    // Reopens both levels for the current return (what showing does).
    void abreDetalhes();

protected:
    void FormShow() override;
};

} // namespace nuvra::importing
