/*
 * The constructor points the list query at the inconsistency table. The import method copies the
 * file and company into a planner request, takes fretePadrao from the base request, and returns
 * what conclui makes of the routine's outcome.
 */
#include "import/widgets/tf_importacaovisilogrotas.h"

#include "planners/visilog/retornovisilog.h"
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ImportWindow)
};
} // namespace

namespace nuvra::importing {

TF_ImportacaoVisilogRotas::TF_ImportacaoVisilogRotas(QWidget *parent)
    : ImportWindow(Tr::tr("Importação de Rotas Visilog"), parent)
{
    setObjectName(QStringLiteral("F_ImportacaoVisilogRotas"));
    // Lists only the inconsistencies whose ids sit in CLAUSULA_IN under CHAVE = 1, in order
    // sequence and then id order. The list stays empty unless the run has filled that key.
    Q_Inconsistencia.setSql(QStringLiteral(
        "SELECT I.ID_INCONSISTENCIA, I.SEQUENCIAL_PEDIDO, I.PLACA, I.DESCRICAO_INCONSISTENCIA\n"
        "  FROM NUVRA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS I\n"
        " WHERE I.ID_INCONSISTENCIA IN (SELECT NUMERO FROM NUVRA.CLAUSULA_IN WHERE CHAVE = 1)\n"
        " ORDER BY I.SEQUENCIAL_PEDIDO, I.ID_INCONSISTENCIA"));
}

double TF_ImportacaoVisilogRotas::processaRetorno(const QString &arquivoJSon, int codigoEmpresa)
{
    planners::VisilogImportRequest visilog;
    visilog.arquivoJSon = arquivoJSon;
    visilog.codigoEmpresa = codigoEmpresa;
    // The base request is built with an empty path only to read its fretePadrao. This request
    // carries the JSON file itself.
    visilog.fretePadrao = request(QString(), codigoEmpresa).fretePadrao;
    // The list is the table's: the run's rows are stored there.
    return conclui(planners::processaRetornoVisilog(visilog, messages(), progress()));
}

} // namespace nuvra::importing
