#pragma once

#include "import/widgets/importwindow.h"

namespace nuvra::importing {

// The Visilog importer: created by the console for the routes of a period,
// shown only when the import returns 0. Its list is read from the table
// (the run stores its rows there): order, plate and message by order.
class TF_ImportacaoVisilogRotas : public ImportWindow {
    Q_OBJECT
public:
    explicit TF_ImportacaoVisilogRotas(QWidget *parent = nullptr);

    // The routes of codigoEmpresa (the console's company, with parametros
    // its row). The return's id; 0 with the rejected orders and unplated
    // routes listed; -1 after an error or an unreadable answer, already shown.
    double processaRetorno(const QString &arquivoJSon, int codigoEmpresa);
};

} // namespace nuvra::importing
