#include "registry/core/consultaclientesefaz.h"

#include "registry/core/tf_sefaz.h"

#include "frame/core/errors.h"
#include "frame/core/userio.h"

#include "db/query.h"

#include <QDate>
#include <QSet>

namespace nuvra::registry {

namespace {

const QString Consultado = QStringLiteral("Consulta Automática Sefaz");
const QString SemConexao = QStringLiteral("Não foi possível efetuar a consulta na Sefaz no momento da Expedição por "
                                          "problemas com conexão na Internet.");

struct Desfecho {
    QString historico;
    QString situacaoSintegra;
    bool bloqueia;
    QString situacao;
    QString cor;
};

Desfecho desfechoDe(int resultado)
{
    switch (resultado) {
    case TF_SEFAZ::Habilitado:
        return {Consultado, QStringLiteral("H"), false, QStringLiteral("HABILITADO"), QStringLiteral("Green")};
    case TF_SEFAZ::NaoHabilitado:
        return {Consultado, QStringLiteral("B"), true, QStringLiteral("BLOQUEADO"), QStringLiteral("Red")};
    case TF_SEFAZ::SemCadastro:
        return {Consultado, QStringLiteral("H"), false, QStringLiteral("ISENTO"), QStringLiteral("Green")};
    default:
        return {SemConexao, QStringLiteral("N"), false, QStringLiteral("NAO CONSULTADO"), QStringLiteral("clBlack")};
    }
}

void gravaOcorrencia(double codigoCliente, const QString &historico, const QString &cgc, const QString &xml)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral(
        "INSERT /*PRG #9001*/ INTO nuvra_fin.ocorrencia_cliente\n"
        "  (sequencial_ocorrencia_cliente, codigo_cliente, data, tipo_consulta, tipo_ocorrencia, historico,\n"
        "   data_criacao, usuario, nome_arquivo, arquivo)\n"
        "VALUES (nextval('nuvra_fin.sq_ocorrencia_cliente'), :CODIGO_CLIENTE, localtimestamp(0), 'Z', 0, :HISTORICO,\n"
        "        localtimestamp(0), nuvra.usuario(), :NOME_ARQUIVO, :ARQUIVO)"));
    q.bind(QStringLiteral("CODIGO_CLIENTE"), codigoCliente).bind(QStringLiteral("HISTORICO"), historico);
    if (xml.isEmpty()) {
        q.bindNull(QStringLiteral("NOME_ARQUIVO")).bindNull(QStringLiteral("ARQUIVO"));
    } else {
        const QString nome = cgc + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".xml");
        q.bind(QStringLiteral("NOME_ARQUIVO"), nome);
        q.bind(QStringLiteral("ARQUIVO"), textoArquivoOcorrencia(xml));
    }
    q.exec();
}

void gravaHistoricoBloqueio(double codigoCliente)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral(
        "INSERT /*PRG #9001*/ INTO nuvra_fin.historico_bloqueio_cliente\n"
        "  (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario, tipo_motivo)\n"
        "VALUES (nextval('nuvra_fin.sq_historico_bloqueio_cliente'), localtimestamp(0), 'NEGATIVADO - INATIVO NA SEFAZ',\n"
        "        'B', :CODIGO_CLIENTE, nuvra.usuario(), 7)"));
    q.bind(QStringLiteral("CODIGO_CLIENTE"), codigoCliente).exec();
}

void gravaSituacaoPedido(double pedido, const QString &situacao)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("UPDATE nuvra_ven.pedido SET situacao_sintegra = :SITUACAO_SINTEGRA\n"
                            " WHERE sequencial_pedido = :SEQUENCIAL_PEDIDO"));
    q.bind(QStringLiteral("SITUACAO_SINTEGRA"), situacao).bind(QStringLiteral("SEQUENCIAL_PEDIDO"), pedido).exec();
}

// Said once per check, however many clients the silence cost.
QString avisoSemResposta(int clientes)
{
    const QString inicio =
        QStringLiteral("O servidor de NF-e não respondeu e não foi consultado de novo nesta verificação: ");
    if (clientes == 1)
        return inicio + QStringLiteral("1 cliente ficou como NAO CONSULTADO.");
    return inicio + QStringLiteral("%1 clientes ficaram como NAO CONSULTADO.").arg(clientes);
}

} // namespace

frame::RowSet novoResultadoConsulta()
{
    return frame::RowSet({QStringLiteral("PEDIDO"), QStringLiteral("CLIENTE"), QStringLiteral("SITUACAO"),
                          QStringLiteral("BLOQUEADO"), QStringLiteral("COR")});
}

bool precisaConsultaSefaz(const frame::RowSet &pedidos, int row)
{
    return pedidos.value(row, QStringLiteral("CONSULTA_SEFAZ")).toDouble() > 0 &&
           pedidos.value(row, QStringLiteral("SELECIONADO")).toInt() == 1;
}

QString textoArquivoOcorrencia(const QString &xml)
{
    QString text = xml;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

ResumoConsulta consultaClientesSefaz(TF_SEFAZ &sefaz, const frame::RowSet &pedidos, const QList<int> &ordem,
                                     const std::function<void(int row)> &desmarca, frame::RowSet &resultado,
                                     frame::Messages &messages, frame::Progress &progress)
{
    if (ordem.isEmpty())
        throw frame::SilentAbort();
    // Missing columns are the caller's mistake: found before anything is written.
    const int fSelecionado = pedidos.requireField(QStringLiteral("SELECIONADO"));
    const int fConsulta = pedidos.requireField(QStringLiteral("CONSULTA_SEFAZ"));
    const int fPedido = pedidos.requireField(QStringLiteral("SEQUENCIAL_PEDIDO"));
    const int fCgc = pedidos.requireField(QStringLiteral("CGC"));
    const int fUf = pedidos.requireField(QStringLiteral("UF"));
    const int fTipoPessoa = pedidos.requireField(QStringLiteral("TIPO_PESSOA"));
    const int fEmpresa = pedidos.requireField(QStringLiteral("CODIGO_EMPRESA"));
    const int fCliente = pedidos.requireField(QStringLiteral("CODIGO_CLIENTE"));
    const int fRepresentante = pedidos.requireField(QStringLiteral("REPRESENTANTE"));

    // The list may be older than the orders: one blocked since it was read
    // is not consulted (nor blocked) again, only left out.
    QSet<double> jaBloqueados;
    {
        QList<double> candidatos;
        for (int row : ordem)
            if (pedidos.value(row, fConsulta).toDouble() > 0 && pedidos.value(row, fSelecionado).toInt() == 1)
                candidatos << pedidos.value(row, fPedido).toDouble();
        if (!candidatos.isEmpty()) {
            db::Query q(QStringLiteral("Data_Base"));
            q.setSql(QStringLiteral("select sequencial_pedido from nuvra_ven.pedido"
                                    " where sequencial_pedido = any (cast(:PEDIDOS as numeric[]))"
                                    "   and situacao_sintegra = 'B'"));
            q.bind(QStringLiteral("PEDIDOS"), db::numericArray(candidatos));
            q.exec();
            for (int r = 0; r < q.rowCount(); ++r)
                jaBloqueados.insert(q.value(r, 0).toDouble());
        }
    }

    ResumoConsulta resumo;
    QSet<double> semResposta;
    progress.setMaximum(int(ordem.size()));
    int posicao = 0;
    for (int row : ordem) {
        if (sefaz.cancelada())
            throw frame::SilentAbort();
        progress.setPosition(++posicao);
        if (!(pedidos.value(row, fConsulta).toDouble() > 0 && pedidos.value(row, fSelecionado).toInt() == 1)) {
            progress.paint();
            continue;
        }
        const double pedido = pedidos.value(row, fPedido).toDouble();
        const double codigoCliente = pedidos.value(row, fCliente).toDouble();
        const QString cliente = QString::asprintf("%8d", int(codigoCliente)) + u'-' +
                                pedidos.value(row, fRepresentante).toString();
        const auto lista = [&](const QString &situacao, const QString &cor, const QString &bloqueado) {
            resultado.appendRow({pedido, cliente, situacao, bloqueado, cor});
        };
        progress.setLabel(QStringLiteral("Consultando o Pedido... ") + QString::number(pedido, 'f', 0));
        progress.paint();
        if (jaBloqueados.contains(pedido)) {
            lista(QStringLiteral("BLOQUEADO"), QStringLiteral("Red"), QStringLiteral("SIM"));
            desmarca(row);
            continue;
        }
        try {
            if (pedidos.value(row, fTipoPessoa).toString() != u"J") {
                gravaSituacaoPedido(pedido, QStringLiteral("H"));
                lista(QStringLiteral("HABILITADO"), QStringLiteral("Green"), QStringLiteral("NÃO"));
            } else {
                const QString cgc = pedidos.value(row, fCgc).toString();
                const int r = sefaz.ConsultaCNPJ(cgc, pedidos.value(row, fUf).toString(),
                                                 pedidos.value(row, fEmpresa).toDouble());
                // A cancel while waiting: the order stays as it was.
                if (sefaz.cancelada())
                    throw frame::SilentAbort();
                const Desfecho d = desfechoDe(r);
                gravaOcorrencia(codigoCliente, d.historico, cgc, sefaz.XMLCadastro.XML);
                if (d.bloqueia)
                    gravaHistoricoBloqueio(codigoCliente);
                gravaSituacaoPedido(pedido, d.situacaoSintegra);
                lista(d.situacao, d.cor, d.bloqueia ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
                if (r == TF_SEFAZ::NaoConsultado) {
                    if (!resumo.naoConsultados.contains(codigoCliente))
                        resumo.naoConsultados << codigoCliente;
                    if (sefaz.semResposta())
                        semResposta.insert(codigoCliente);
                }
                if (d.bloqueia)
                    desmarca(row);
            }
        } catch (const frame::SilentAbort &) {
            throw;
        } catch (const std::exception &) {
            // The order is listed as failed; what was written before stays.
            lista(QStringLiteral("***ERRO NA CONSULTA A SEFAZ***"), QStringLiteral("Red"), QStringLiteral("NÃO"));
        }
        progress.paint();
    }
    if (sefaz.cancelada()) // while the last row painted
        throw frame::SilentAbort();
    resumo.semResposta = int(semResposta.size());
    if (resumo.semResposta > 0)
        messages.warning(avisoSemResposta(resumo.semResposta));
    return resumo;
}

} // namespace nuvra::registry
