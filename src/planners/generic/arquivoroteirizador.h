#pragma once

#include "planners/common/plannerfiles.h"
#include "planners/common/transferrecords.h"

#include <QDateTime>
#include <QString>

// geraArquivoRoteirizador: the generic planner's two text files (layout 1)
// and, written elsewhere on the same common steps, the Visilog workbooks.
namespace nuvra::planners {

enum class SaidaRoteirizador {
    PedidosTexto = 0,     // "PED<stamp>.txt"
    ClientesTexto = 1,    // "CLI<stamp>.txt"
    PedidosPlanilha = 2,  // "PED<stamp>.xls"
    ClientesPlanilha = 3, // "CLI<stamp>.xls"
};

QString nomeArquivoRoteirizador(SaidaRoteirizador saida, const QDateTime &momentoServidor);

struct ArquivoRoteirizador {
    QString pasta; // the export folder as the parameters row holds it
    QString nome;  // bare name, what the integration rows record
    QString caminho() const;
};

// The steps every output kind starts with: the context's export folder
// must be set and be an absolute path of this system (else the error is
// shown and SilentAbort thrown), the progress is set up for the records, and the name is made
// from the server's date and time. Nothing is created.
ArquivoRoteirizador iniciaArquivoRoteirizador(const WriterContext &context, SaidaRoteirizador saida, int registros);

// Kind 0, the order file: one 63-character line per order, list order.
// Kind 1, the client file: one 225-character line per client.
// A name already taken (a file, a link) is never replaced: the file takes
// the next free "_N". The folder must exist. An I/O failure throws
// frame::Failure and leaves nothing under the name; the caller ends the run
// without a further message. Returns the bare name it got.
QString geraArquivoRoteirizador(const WriterContext &context, const ListaPedidosRoteirizador &lista);
QString geraArquivoRoteirizador(const WriterContext &context, const ListaClientesRoteirizador &lista);

// The lines, without their CR LF: the record's fields as it holds them.
QString linhaPedidoRoteirizador(const TPedidoRoteirizador &pedido);
QString linhaClienteRoteirizador(const TClienteRoteirizador &cliente);

} // namespace nuvra::planners
