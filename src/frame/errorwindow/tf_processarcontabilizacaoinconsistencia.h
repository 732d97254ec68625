#pragma once

#include "frame/errorwindow/relatorioinconsistencia.h"
#include "frame/widgets/tf_single_form5.h"

#include "db/query.h"

class QPrinter;
class QToolButton;

namespace nuvra::frame {

class DataGrid;

// The session's accounting inconsistencies, shown when the host's online
// accounting check stopped an operation, with a printable report.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QToolButton *B_Imprime = nullptr;
    DataGrid *cxGridInconsistencia = nullptr;
    db::Query Q_Inconsistencia;
    TRelatorioInconsistencia Relatorio;

    // Header values of the report.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Closes and opens Q_Inconsistencia and shows its rows.
    void abreInconsistencias();
    bool semInconsistencias() const;

    // Paints the report onto any printer (a PDF file in tests); returns the
    // page count.
    int imprimeRelatorio(QPrinter *printer);

protected:
    void FormCreate() override;
    void FormShow() override;
    void B_ImprimeClick();
    void RelatorioBeforePrint();
};

} // namespace nuvra::frame
