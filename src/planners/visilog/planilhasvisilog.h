#pragma once

#include "planners/common/plannerfiles.h"
#include "planners/common/transferrecords.h"

#include <QString>

// geraArquivoRoteirizador in its workbook kinds: Visilog's order workbook
// (kind 2, "PED<stamp>.xls", sheet "Pedidos_xls") and client workbook
// (kind 3, "CLI<stamp>.xls", sheet "Clientes_xls"), one header row and one
// row per record in list order, written by our own BIFF8 writer.
namespace nuvra::planners {

// What to do when the workbook's name is taken.
enum class Substituicao {
    Perguntar,  // ask the user (the writer alone)
    Substituir, // the user agreed beforehand
    Manter,     // asked nothing now: a name taken is a failure to save
};

// After the common steps (iniciaArquivoRoteirizador): the export folder
// must exist (it is not created); a name already taken is replaced only when
// the user says so, and the workbook gets its name only when whole (written
// under a hidden temporary name in the folder, no links followed). Returns
// the bare name of the workbook written; empty when none was (the user
// declined, the folder is missing, or saving failed; each said). When the
// writer cannot start (the folder cannot be written) it warns "Erro ao abrir
// o Excel" and throws frame::SilentAbort, which ends the run.
QString geraArquivoRoteirizador(const WriterContext &context, const ListaPedidosRastreador &lista,
                                Substituicao substituicao = Substituicao::Perguntar);
QString geraArquivoRoteirizador(const WriterContext &context, const ListaClientesRastreador &lista,
                                Substituicao substituicao = Substituicao::Perguntar);

// The workbook's name for a run at the server's time: what the overwrite
// question is about.
QString nomePlanilha(bool pedidos, const QDateTime &momentoServidor);

// The question asked before a taken name is replaced.
QString perguntaSobrescrever();

} // namespace nuvra::planners
