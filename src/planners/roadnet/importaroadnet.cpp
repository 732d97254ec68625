/*
 * Builds a file-import job that parses the lines with the Roadnet return parser and also records
 * each stop's order on its order, then runs it.
 */
#include "planners/roadnet/importaroadnet.h"

#include "planners/roadnet/retornoroadnet.h"

namespace nuvra::planners {

ImportOutcome processaRetornoRoadnet(const ImportRequest &request, frame::Messages &messages, frame::Progress &progress)
{
    FileImportJob job;
    job.request = request;
    job.parse = [](const QStringList &lines) { return parseRetornoRoadnet(lines); };
    job.gravaOrdemNoPedido = true;
    return runFileImport(job, messages, progress);
}

} // namespace nuvra::planners
