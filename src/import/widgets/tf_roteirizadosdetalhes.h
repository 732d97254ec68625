#pragma once

#include "frame/widgets/tf_single_form5.h"

#include "db/query.h"
#include "frame/core/rowset.h"

#include <memory>

class QLabel;
class QToolButton;

namespace nuvra::frame {
class DataGrid;
class Messages;
} // namespace nuvra::frame

namespace nuvra::importing {

class ManifestMap;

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

    // The map of the manifest under the cursor, what it cannot place, its export.
    ManifestMap *mapaRomaneio = nullptr;
    QLabel *lblSemCoordenadas = nullptr;
    QToolButton *btnExportarImagem = nullptr;
    // The return's orders with the place each is delivered at, and their manifest's drawn path.
    db::Query qryMapa;

    // Qt's dialogs unless set.
    void setMessages(frame::Messages *messages) { m_messages = messages; }
    frame::Messages &messages();

    // Reopens both levels for the current return (what showing does).
    void abreDetalhes();
    // The map follows the manifest of the current row.
    void mostraMapa();
    void btnExportarImagemClick();

protected:
    void FormShow() override;

private:
    frame::RowSet m_paradas;
    frame::Messages *m_messages = nullptr;
    std::unique_ptr<frame::Messages> m_ownMessages;
};

} // namespace nuvra::importing
