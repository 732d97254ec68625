#pragma once

#include "planners/common/plannerfiles.h"
#include "planners/common/transferrecords.h"

#include <QString>

// geraArquivoRoteirizador in its workbook kinds: Visilog's order workbook
// (kind 2, "PED<stamp>.xls", sheet "Pedidos_xls") and client workbook
// (kind 3, "CLI<stamp>.xls", sheet "Clientes_xls"), one header row and one
// row per record in list order, written by our own BIFF8 writer.
namespace nuvra::planners {

// After the common steps (iniciaArquivoRoteirizador): a name already taken
// is replaced only when the user says so, and the workbook gets its name
// only when whole (written under a hidden temporary name in the folder, no
// links followed). Returns the bare name of the workbook written; empty
// when none was (the user declined, or saving failed after the warning
// "Erro ao Salvar o arquivo no caminho ..."). When the writer cannot start
// (the folder cannot be created or written) it warns "Erro ao abrir o
// Excel" and throws frame::SilentAbort, which ends the run.
QString geraArquivoRoteirizador(const WriterContext &context, const ListaPedidosRastreador &lista);
QString geraArquivoRoteirizador(const WriterContext &context, const ListaClientesRastreador &lista);

} // namespace nuvra::planners
