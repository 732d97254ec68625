#pragma once

#include "import/widgets/importwindow.h"

namespace nuvra::importing {

// The PathFind importer: created by the console for one return file, shown
// only when the import returns 0 (its rejected lines).
class TF_ImportacaoPathFindRotas : public ImportWindow {
    Q_OBJECT
public:
    explicit TF_ImportacaoPathFindRotas(QWidget *parent = nullptr);

    // The plain layout. The return's id; 0 with the rejected lines listed;
    // -1 after an error already shown. A file that cannot be read throws.
    double processaRetorno(const QString &caminho, int codigo_empresa);
    // The layout used with trip monitoring; also -1 when the stops' route
    // identifiers differ at the end.
    double processaRetorno14_6(const QString &caminho, int codigo_empresa);
};

} // namespace nuvra::importing
