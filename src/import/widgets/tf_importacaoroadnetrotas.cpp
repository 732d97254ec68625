/*
 * The import method builds a request from the path and company with request(), hands it with this
 * window's messages and progress to the planner's return routine, and returns what conclui makes
 * of the outcome.
 */
#include "import/widgets/tf_importacaoroadnetrotas.h"

#include "planners/roadnet/importaroadnet.h"
#include <QCoreApplication>

namespace {
struct Tr {
    // The tr() declared here translates in the ImportWindow context, so the window title shares
    // its translation entries with the base window.
    Q_DECLARE_TR_FUNCTIONS(ImportWindow)
};
} // namespace

namespace nuvra::importing {

TF_ImportacaoRoadnetRotas::TF_ImportacaoRoadnetRotas(QWidget *parent)
    : ImportWindow(Tr::tr("Importação Roadnet Inconsistências"), parent)
{
    setObjectName(QStringLiteral("F_ImportacaoRoadnetRotas"));
}

double TF_ImportacaoRoadnetRotas::processaRetorno(const QString &caminho, int codigo_empresa)
{
    return conclui(planners::processaRetornoRoadnet(request(caminho, codigo_empresa), messages(), progress()));
}

} // namespace nuvra::importing
