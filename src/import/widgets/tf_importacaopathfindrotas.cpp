/*
 * Each import method builds a request from the path and company with request(), passes it with
 * this window's messages and progress to the planner routine for that file layout, and returns
 * what conclui makes of the outcome.
 */
#include "import/widgets/tf_importacaopathfindrotas.h"

#include "planners/pathfind/importapathfind.h"
#include <QCoreApplication>

namespace {
struct Tr {
    // The tr() declared here translates in the ImportWindow context, so the window title shares
    // its translation entries with the base window.
    Q_DECLARE_TR_FUNCTIONS(ImportWindow)
};
} // namespace

namespace nuvra::importing {

TF_ImportacaoPathFindRotas::TF_ImportacaoPathFindRotas(QWidget *parent)
    : ImportWindow(Tr::tr("Importação Pathfind Inconsistências"), parent)
{
    setObjectName(QStringLiteral("F_ImportacaoPathFindRotas"));
}

double TF_ImportacaoPathFindRotas::processaRetorno(const QString &caminho, int codigo_empresa)
{
    return conclui(planners::processaRetornoPathFind(request(caminho, codigo_empresa), messages(), progress()));
}

double TF_ImportacaoPathFindRotas::processaRetorno14_6(const QString &caminho, int codigo_empresa)
{
    return conclui(planners::processaRetornoPathFind14_6(request(caminho, codigo_empresa), messages(), progress()));
}

} // namespace nuvra::importing
