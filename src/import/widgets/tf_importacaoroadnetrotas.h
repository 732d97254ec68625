#pragma once

#include "import/widgets/importwindow.h"

namespace nuvra::importing {

// The Roadnet importer: created by the console for one return file, shown
// only when the import returns 0 (its rejected lines).
class TF_ImportacaoRoadnetRotas : public ImportWindow {
    Q_OBJECT
public:
    explicit TF_ImportacaoRoadnetRotas(QWidget *parent = nullptr);

    // The return's id; 0 with the rejected lines listed; -1 after an error
    // already shown. A file that cannot be read throws.
    double processaRetorno(const QString &caminho, int codigo_empresa);
};

} // namespace nuvra::importing
