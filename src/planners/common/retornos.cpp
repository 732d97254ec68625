#include "planners/common/retornos.h"

#include "planners/common/returnfile.h"

#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"

namespace nuvra::planners {

namespace {

db::Connection &shared()
{
    return *db::Connection::byAlias(QStringLiteral("Data_Base"));
}

// The order of the company: what the three checks read.
const char *const pedidoDaEmpresa = "SELECT 1 FROM NUVRA_VEN.PEDIDO P\n"
                                    " WHERE P.SEQUENCIAL_PEDIDO = :pedido\n"
                                    "   AND P.CODIGO_EMPRESA = :codigo_empresa";

bool hasRow(const QString &sql, double codigoEmpresa, double pedido, QVariant *first = nullptr)
{
    db::Query q(shared(), sql);
    q.bind(QStringLiteral("pedido"), pedido).bind(QStringLiteral("codigo_empresa"), codigoEmpresa).exec();
    if (q.isEmpty())
        return false;
    if (first)
        *first = q.value(0, 0);
    return true;
}

} // namespace

QString placaNormalizada(const QString &placa)
{
    QString out;
    out.reserve(placa.size());
    for (const QChar c : placa)
        if (c != u'-' && c != u' ')
            out += c;
    return out;
}

void Inconsistencias::registra(const QString &placa, double codigoEmpresa, double romaneio, double pedido,
                               const QString &mensagem)
{
    InconsistencyRow row;
    row.idInconsistencia = frame::ProximoSequencial(QStringLiteral("NUVRA_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON"));
    row.sequencialRomaneio = romaneio;
    row.sequencialPedido = pedido;
    row.descricaoInconsistencia = mensagem;
    row.codigoEmpresa = codigoEmpresa;
    row.placa = placa;
    const QDateTime agora = frame::DataServidor();
    if (m_importador == Importador::Visilog) {
        row.dataImportacao = agora.date();
        db::Query q(shared(), QStringLiteral(
                                  "INSERT INTO NUVRA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS\n"
                                  "  (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA,\n"
                                  "   CODIGO_EMPRESA, DATA_IMPORTACAO, PLACA)\n"
                                  "VALUES (:ID_INCONSISTENCIA, :SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO,\n"
                                  "        :DESCRICAO_INCONSISTENCIA, :CODIGO_EMPRESA, :DATA_IMPORTACAO, :PLACA)"));
        q.bind(QStringLiteral("ID_INCONSISTENCIA"), row.idInconsistencia)
            .bind(QStringLiteral("SEQUENCIAL_ROMANEIO"), romaneio)
            .bind(QStringLiteral("SEQUENCIAL_PEDIDO"), pedido)
            .bind(QStringLiteral("DESCRICAO_INCONSISTENCIA"), mensagem)
            .bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa)
            .bind(QStringLiteral("DATA_IMPORTACAO"), agora.date())
            // Visilog writes the plate of an order's row only when there is one.
            .bind(QStringLiteral("PLACA"), placa.isEmpty() ? QVariant() : QVariant(placa))
            .exec();
        if (placa.isEmpty())
            row.placa = QString();
    } else {
        row.dataImportacao = agora;
    }
    frame::InsereClausulaIn(ChaveInconsistencias, row.idInconsistencia);
    m_rows << row;
}

void VerificacoesRetorno::limpaInconsistenciaPedido(double pedido, double /*romaneio*/)
{
    db::Query q(shared(), QStringLiteral("DELETE FROM NUVRA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS\n"
                                         " WHERE SEQUENCIAL_PEDIDO = :pedido"));
    q.bind(QStringLiteral("pedido"), pedido).exec();
}

bool VerificacoesRetorno::pedidoNaoEhEmpresaCorrente(const QString &placa, double codigo_empresa, double pedido,
                                                     double romaneio)
{
    if (hasRow(QString::fromLatin1(pedidoDaEmpresa), codigo_empresa, pedido))
        return false;
    limpaInconsistenciaPedido(pedido, romaneio);
    m_inconsistencias.registra(placa, codigo_empresa, romaneio, pedido, textos::pedidoOutraEmpresa);
    return true;
}

bool VerificacoesRetorno::pedidoTemRomaneio(const QString &placa, double codigo_empresa, double pedido, double romaneio)
{
    QVariant vinculado;
    if (!hasRow(QStringLiteral("SELECT R.SEQUENCIAL_ROMANEIO FROM NUVRA_VEN.ROMANEIO R\n"
                               "  JOIN NUVRA_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
                               " WHERE P.SEQUENCIAL_PEDIDO = :pedido\n"
                               "   AND P.CODIGO_EMPRESA = :codigo_empresa"),
                codigo_empresa, pedido, &vinculado))
        return false;
    limpaInconsistenciaPedido(pedido, romaneio);
    m_inconsistencias.registra(placa, codigo_empresa, romaneio, pedido,
                               textos::pedidoVinculado + numberText(vinculado.toDouble()) + u'.');
    return true;
}

bool VerificacoesRetorno::pedidoCancelado(const QString &placa, double codigo_empresa, double pedido, double romaneio)
{
    if (!hasRow(QString::fromLatin1(pedidoDaEmpresa) + QStringLiteral("\n   AND P.SITUACAO IN ('C','R')"),
                codigo_empresa, pedido))
        return false;
    limpaInconsistenciaPedido(pedido, romaneio);
    m_inconsistencias.registra(placa, codigo_empresa, romaneio, pedido, textos::pedidoCancelado);
    return true;
}

int VerificacoesRetorno::codigoVeiculo(const QString &placa, double codigo_empresa, double romaneio)
{
    // Both sides without hyphens and blanks (the expression of the plate index).
    db::Query q(shared(), QStringLiteral(
                              "SELECT E.CODIGO_EQUIPAMENTO\n"
                              "  FROM NUVRA_FRO.EQUIPAMENTO E\n"
                              "  LEFT JOIN NUVRA_FIS.BEM B ON B.ID_BEM = E.ID_BEM\n"
                              "  LEFT JOIN NUVRA_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO\n"
                              " WHERE REPLACE(REPLACE(TRIM(E.NUMERO_PLACA), '-', ''), ' ', '') =\n"
                              "       REPLACE(REPLACE(TRIM(CAST(:placa AS TEXT)), '-', ''), ' ', '')\n"
                              "   AND E.ATIVO_INATIVO = 'A'\n"
                              " ORDER BY E.CODIGO_EQUIPAMENTO"));
    q.bind(QStringLiteral("placa"), placa).exec();
    if (!q.isEmpty())
        return q.value(0, 0).toInt();
    m_inconsistencias.registra(placa, codigo_empresa, romaneio, 0, textos::veiculoNaoCadastrado);
    return 0;
}

bool VerificacoesRetorno::pedidoRejeitado(const QString &placa, double codigo_empresa, double pedido, double romaneio)
{
    return pedidoNaoEhEmpresaCorrente(placa, codigo_empresa, pedido, romaneio) ||
           pedidoTemRomaneio(placa, codigo_empresa, pedido, romaneio) ||
           pedidoCancelado(placa, codigo_empresa, pedido, romaneio);
}

void AjustaOrdemPedidos()
{
    // Through a statement, so a long re-sequencing lets the window paint.
    db::Query q(shared(), QStringLiteral("DO $$\n"
                                         "DECLARE\n"
                                         "  R RECORD;\n"
                                         "BEGIN\n"
                                         "  FOR R IN (SELECT NUMERO FROM NUVRA.CLAUSULA_IN WHERE CHAVE = 2) LOOP\n"
                                         "    PERFORM PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS(R.NUMERO);\n"
                                         "  END LOOP;\n"
                                         "END\n"
                                         "$$"));
    q.exec();
}

QList<double> proximosSequenciais(const QString &sequencia, int quantidade)
{
    QList<double> out;
    if (quantidade <= 0)
        return out;
    const QString name = sequencia.trimmed();
    const frame::Failure missing(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    if (!frame::isPlainIdentifier(name, true))
        throw missing;
    try {
        db::Query q(shared(), QStringLiteral("SELECT nextval(CAST(:nome AS regclass)) SEQUENCIAL\n"
                                             "  FROM generate_series(1, CAST(:quantidade AS integer)) G"));
        q.bind(QStringLiteral("nome"), name).bind(QStringLiteral("quantidade"), quantidade).exec();
        out.reserve(q.rowCount());
        for (int r = 0; r < q.rowCount(); ++r)
            out << q.value(r, 0).toDouble();
    } catch (const std::exception &) {
        throw missing;
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace nuvra::planners
