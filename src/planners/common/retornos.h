#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What every route importer shares: the inconsistency rows, the order checks
// and the vehicle lookup in each importer's form, the key lists of a run and
// the final re-sequencing of its manifests. QtCore only; statements on the
// shared connection ("Data_Base").
namespace nuvra::planners {

// Whose copy of the checks: the copies differ in small ways.
enum class Importador { Roadnet, PathFind, Visilog };

// The system's texts of the checks.
namespace textos {
inline const QString pedidoOutraEmpresa = QStringLiteral("O pedido não é da empresa selecionada.");
inline const QString pedidoVinculado = QStringLiteral("O pedido já está vinculado ao romaneio ");
inline const QString pedidoCancelado = QStringLiteral("O pedido está cancelado ou reprovado.");
inline const QString veiculoNaoCadastrado = QStringLiteral("Veículo não cadastrado.");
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

// Where an importer keeps its inconsistency rows: the file importers in
// memory only, Visilog in the table at once.
class Inconsistencias {
public:
    explicit Inconsistencias(Importador importador) : m_importador(importador) {}

    // To record an inconsistency: a new ID_INCONSISTENCIA, the row, its id
    // under key 1.
    void registra(const QString &placa, double codigoEmpresa, double romaneio, double pedido, const QString &mensagem);

    const QList<InconsistencyRow> &rows() const { return m_rows; }
    Importador importador() const { return m_importador; }

private:
    Importador m_importador;
    QList<InconsistencyRow> m_rows;
};

// The family of checks each importer class carries, one statement each.
class VerificacoesRetorno {
public:
    explicit VerificacoesRetorno(Inconsistencias &inconsistencias) : m_inconsistencias(inconsistencias) {}

    // Removes the order's stored inconsistencies of earlier runs.
    void limpaInconsistenciaPedido(double pedido, double romaneio);
    // True (and the row recorded) when the order is not the company's.
    bool pedidoNaoEhEmpresaCorrente(const QString &placa, double codigo_empresa, double pedido, double romaneio);
    // True when the order is on an existing manifest.
    bool pedidoTemRomaneio(const QString &placa, double codigo_empresa, double pedido, double romaneio);
    // True when the order's status is "C" or "R".
    bool pedidoCancelado(const QString &placa, double codigo_empresa, double pedido, double romaneio);
    // The first active vehicle of that plate, or 0 with "Veículo não cadastrado.".
    int codigoVeiculo(const QString &placa, double codigo_empresa, double romaneio);
    // Steps 1 to 3 of the order acceptance: true when rejected (one row recorded).
    bool pedidoRejeitado(const QString &placa, double codigo_empresa, double pedido, double romaneio);

private:
    Inconsistencias &m_inconsistencias;
};

// The host re-sequences the orders of every manifest under key 2.
void AjustaOrdemPedidos();

// Next values of a sequence in one statement, ascending; the failure text is
// ProximoSequencial's.
QList<double> proximosSequenciais(const QString &sequencia, int quantidade);

} // namespace nuvra::planners
