/*
 * Runs the return-processing action as a chain of guarded steps: the confirmation, the planner's
 * return source, the company, then either the period with the route service's routes or a return
 * file picked in a dialog, and finally the import. Each early stop sets RetornoProcessado::fim to
 * the step that ended it and returns at once, so the caller can tell what happened; only a
 * finished import sets Importado. Exchange planners skip both the period and the file, and run the
 * request's troca callback when one is set.
 */
#include "console/core/processaretorno.h"

#include "frame/core/lastfolder.h"
#include "frame/core/userio.h"
#include "planners/common/plannerfiles.h"
#include <QCoreApplication>

namespace {
// Gives tr() the ProcessReturn translation context for the messages of this file.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ProcessReturn)
};
} // namespace

namespace nuvra::console {

RetornoProcessado processaRetorno(const RetornoRequest &request, frame::Messages &messages,
                                  frame::Progress &progress)
{
    using Fim = RetornoProcessado::Fim;
    // Starts as Recusado, so returning it right after a No answer needs no assignment.
    RetornoProcessado r;
    if (!messages.confirm(Tr::tr("Deseja Confirmar o Processo de Retorno?")))
        return r;
    const planners::Planner &planner = request.planner;
    const planners::ReturnSource source = planner.returnSource();
    if (source == planners::ReturnSource::None) {
        r.fim = Fim::SemRetorno;
        return r;
    }
    // A null variant and a company code of 0 both count as no company.
    if (!request.codigoEmpresa.isValid() || request.codigoEmpresa.toInt() == 0) {
        messages.information(Tr::tr("Atenção! Selecione a empresa que deseja fazer a importação."));
        r.fim = Fim::SemEmpresa;
        return r;
    }
    planners::ReturnJob job{request.parametros, request.codigoEmpresa.toInt(), {}, request.aceitaRepetido};
    if (source != planners::ReturnSource::Exchange) {
        // periodo fills both dates; on false they are cleared so the result never carries a
        // half-read period.
        if (!request.periodo(r.dataInicial, r.dataFinal)) {
            r.dataInicial = r.dataFinal = {};
            r.fim = Fim::SemPeriodo;
            return r;
        }
        if (source == planners::ReturnSource::RouteService) {
            job.retorno = planner.fetchRoutes(request.parametros, r.dataInicial, r.dataFinal, progress);
            // The answer is compared as text: exactly [] stops with SemRotas after the warning.
            if (job.retorno == u"[]") {
                messages.warning(Tr::tr("Não foi Encontrada rotas Ativas nesse Período!"));
                r.fim = Fim::SemRotas;
                return r;
            }
        } else {
            // Where this company's last return came from, else where its files go.
            const QString kind = QStringLiteral("retorno/empresa-%1").arg(job.codigoEmpresa);
            job.retorno = messages.chooseOpenFile(
                Tr::tr("Arquivo de retorno"), planner.returnFileFilter(),
                frame::firstExistingFolder({frame::lastFolder(kind), planners::exportFolder(request.parametros)}));
            if (job.retorno.isEmpty()) {
                r.fim = Fim::SemArquivo;
                return r;
            }
            if (request.lembraPasta)
                frame::rememberFolder(kind, job.retorno);
            r.arquivo = job.retorno;
        }
    }
    // troca replaces importReturn only for Exchange planners; an unset troca falls back to the
    // planner's own import.
    r.importacao = source == planners::ReturnSource::Exchange && request.troca ? request.troca(job)
                                                                                : planner.importReturn(job, messages, progress);
    r.fim = Fim::Importado;
    return r;
}

} // namespace nuvra::console
