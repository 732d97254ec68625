#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "planners/common/storedtexts.h"

// What every route importer shares: the inconsistency rows, the system's
// texts, the key lists of a run and the final re-sequencing of its
// manifests. QtCore only; statements on the shared connection ("Data_Base").
namespace nuvra::planners {

// The system's texts of the checks.
namespace textos {
inline const QString pedidoOutraEmpresa = textoGuardado(guardados::pedidoOutraEmpresa);
inline const QString pedidoVinculado = textoGuardado(guardados::pedidoVinculado); // %1 the manifest
inline const QString pedidoCancelado = textoGuardado(guardados::pedidoCancelado);
inline const QString veiculoNaoCadastrado = textoGuardado(guardados::veiculoNaoCadastrado);
inline const QString importadoComSucesso = QStringLiteral("Arquivo importado com sucesso!");
inline const QString pedidosNaoImportados = QStringLiteral(
    "Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.");
inline const QString naoFoiPossivelImportar =
    QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ");
} // namespace textos

// Key lists of an import run in NUVRA.CLAUSULA_IN.
enum ChaveImportacao { ChaveInconsistencias = 1, ChaveRomaneios = 2, ChavePedidosRomaneio = 3 };

// One row of NUVRA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS.
struct InconsistencyRow {
    double idInconsistencia = 0;
    double sequencialRomaneio = 0;
    double sequencialPedido = 0;
    QString descricaoInconsistencia;
    double codigoEmpresa = 0;
    QVariant dataImportacao; // date and time; Visilog: the date
    QString placa;           // Visilog: null when empty
};

// The plate as matched against a vehicle's NUMERO_PLACA: every hyphen and
// blank removed (both sides are compared this way).
QString placaNormalizada(const QString &placa);

// The host re-sequences the orders of every manifest under key 2.
void AjustaOrdemPedidos();

// Next values of a sequence in one statement, ascending; the failure text is
// ProximoSequencial's.
QList<double> proximosSequenciais(const QString &sequencia, int quantidade);

} // namespace nuvra::planners
