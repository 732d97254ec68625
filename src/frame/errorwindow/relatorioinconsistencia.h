#pragma once

#include "frame/core/rowset.h"

#include <QDate>
#include <QString>

class QPrinter;

namespace nuvra::frame {

// The printed list of accounting inconsistencies (A4, portrait): a header
// with the company and period, one block per row whose description grows
// with its text, and a footer with the printing date and page number.
class TRelatorioInconsistencia {
public:
    // Values of the header's two labels.
    QString empresa;
    QString periodo;
    // Printing date shown in the footer; today when not set.
    QDate emissao;

    // Paints the rows (fields CODIGO_EMPRESA, ESPECIE, DOCUMENTO,
    // DESCRICAO_ERRO, DATA, CHAVE) onto the printer; returns the page count.
    int print(QPrinter *printer, const RowSet &rows) const;
};

} // namespace nuvra::frame
