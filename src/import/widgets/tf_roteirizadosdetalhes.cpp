#include "import/widgets/tf_roteirizadosdetalhes.h"

#include "frame/core/rowset.h"
#include "frame/widgets/datagrid.h"
#include "planners/planners.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTreeView>

namespace nuvra::importing {

namespace {

frame::GridColumn coluna(const char *field, const QString &caption, const QString &format = {})
{
    frame::GridColumn c;
    c.field = QString::fromLatin1(field);
    c.caption = caption;
    c.displayFormat = format;
    return c;
}

// View column of "ID Ravex", the same on both levels.
constexpr int colunaRavex = 1;

} // namespace

TF_RoteirizadosDetalhes::TF_RoteirizadosDetalhes(QWidget *parent)
    : frame::TF_Single_Form5(parent), qryRomaneios(QStringLiteral("Data_Base")), qryPedidos(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_RoteirizadosDetalhes"));
    setWindowTitle(QStringLiteral("Pedidos Detalhes"));
    setWindowState(Qt::WindowMaximized);
    resize(1100, 600);

    // One row per manifest the return's orders are on now.
    qryRomaneios.setSql(QStringLiteral(
        "SELECT P.SEQUENCIAL_ROMANEIO, R.DATA_SAIDA, R.HORA_SAIDA, E.NUMERO_PLACA, M.DESCRICAO MODELO,\n"
        "       PR.DESCRICAO PROPRIETARIO, R.ID_INTEGRACAO_RAVEX\n"
        "  FROM NUVRA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP\n"
        "  JOIN NUVRA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = RP.SEQUENCIAL_PEDIDO\n"
        "  JOIN NUVRA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
        "  LEFT JOIN NUVRA_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO\n"
        "  LEFT JOIN NUVRA_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO\n"
        "  LEFT JOIN NUVRA_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO\n"
        " WHERE RP.ID_RETORNO_ROTEIRIZADOR = :id_retorno_roteirizador\n"
        " GROUP BY P.SEQUENCIAL_ROMANEIO, R.DATA_SAIDA, R.HORA_SAIDA, E.NUMERO_PLACA, M.DESCRICAO, PR.DESCRICAO,\n"
        "          R.ID_INTEGRACAO_RAVEX\n"
        " ORDER BY P.SEQUENCIAL_ROMANEIO"));
    qryPedidos.setSql(QStringLiteral(
        "SELECT P.SEQUENCIAL_PEDIDO, P.DATA_EMISSAO, P.VALOR, P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_ROMANEIO,\n"
        "       P.ID_INTEGRACAO_RAVEX, C.RAZAO_SOCIAL\n"
        "  FROM NUVRA_VEN.PEDIDO P\n"
        "  JOIN NUVRA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
        " WHERE P.SEQUENCIAL_PEDIDO IN (SELECT RP.SEQUENCIAL_PEDIDO FROM NUVRA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP\n"
        "                                WHERE RP.ID_RETORNO_ROTEIRIZADOR = :id_retorno_roteirizador)\n"
        " ORDER BY P.SEQUENCIAL_PEDIDO"));

    auto *faixa = new QWidget(clientArea());
    auto *faixaLayout = new QHBoxLayout(faixa);
    faixaLayout->setContentsMargins(4, 2, 4, 2);
    lblRetorno = new QLabel(QStringLiteral("Retorno: "), faixa);
    lblRetorno->setObjectName(QStringLiteral("lblRetorno"));
    QFont bold = lblRetorno->font();
    bold.setBold(true);
    lblRetorno->setFont(bold);
    faixaLayout->addWidget(lblRetorno);
    faixaLayout->addStretch(1);
    clientLayout()->addWidget(faixa);

    cxGridDetalhes = new frame::DataGrid(clientArea());
    cxGridDetalhes->setObjectName(QStringLiteral("cxGridDetalhes"));
    cxGridDetalhes->setFitToWidth(true);
    clientLayout()->addWidget(cxGridDetalhes, 1);
}

TF_RoteirizadosDetalhes::~TF_RoteirizadosDetalhes() = default;

void TF_RoteirizadosDetalhes::FormShow()
{
    frame::TF_Single_Form5::FormShow();
    abreDetalhes();
}

void TF_RoteirizadosDetalhes::abreDetalhes()
{
    QVariant id;
    if (dsrRetorno) {
        const int row = dsrRetorno->currentRow();
        if (row >= 0)
            id = dsrRetorno->rows().value(row, QStringLiteral("ID_RETORNO_ROTEIRIZADOR"));
    }
    lblRetorno->setText(QStringLiteral("Retorno: ") + (id.isNull() ? QString() : id.toString()));

    qryRomaneios.close();
    qryRomaneios.bind(QStringLiteral("id_retorno_roteirizador"), id.isNull() ? QVariant() : QVariant(id.toDouble()));
    qryRomaneios.exec();
    qryPedidos.close();
    qryPedidos.bind(QStringLiteral("id_retorno_roteirizador"), id.isNull() ? QVariant() : QVariant(id.toDouble()));
    qryPedidos.exec();

    // One header for both levels: the manifest's caption over the order's.
    const auto nivel = [](const QString &romaneio, const QString &pedido) -> QString {
        return romaneio + u'\n' + pedido;
    };
    const QList<frame::GridColumn> romaneios{
        coluna("SEQUENCIAL_ROMANEIO", nivel(QStringLiteral("Romaneio"), QStringLiteral("Pedido"))),
        coluna("ID_INTEGRACAO_RAVEX", QStringLiteral("ID Ravex")),
        coluna("DATA_SAIDA", nivel(QStringLiteral("Data Saída"), QStringLiteral("Emissão")), QStringLiteral("dd/mm/yyyy")),
        coluna("HORA_SAIDA", nivel(QStringLiteral("Hora Saída"), QStringLiteral("Cliente"))),
        coluna("NUMERO_PLACA", nivel(QStringLiteral("Placa"), QStringLiteral("Valor"))),
        coluna("MODELO", nivel(QStringLiteral("Modelo"), QStringLiteral("Ordem"))),
        coluna("PROPRIETARIO", QStringLiteral("Proprietário")),
    };
    frame::GridColumn ligacao = coluna("", QString());
    ligacao.visible = false; // SEQUENCIAL_ROMANEIO links the order to its manifest
    const QList<frame::GridColumn> pedidos{
        coluna("SEQUENCIAL_PEDIDO", QStringLiteral("Pedido")),
        coluna("ID_INTEGRACAO_RAVEX", QStringLiteral("ID Ravex")),
        coluna("DATA_EMISSAO", QStringLiteral("Emissão"), QStringLiteral("dd/mm/yyyy")),
        coluna("RAZAO_SOCIAL", QStringLiteral("Cliente")),
        coluna("VALOR", QStringLiteral("Valor"), QStringLiteral("##,##0.00")),
        coluna("ORDEM_CARREGAMENTO", QStringLiteral("Ordem")),
        ligacao,
    };
    QList<frame::GridColumn> shown = romaneios;
    shown[colunaRavex].visible = parametros && planners::plannerFor(*parametros).showsIntegrationIds();
    cxGridDetalhes->model()->setDetail(frame::RowSet::fromQuery(qryPedidos), QStringLiteral("SEQUENCIAL_ROMANEIO"),
                                       QStringLiteral("SEQUENCIAL_ROMANEIO"), pedidos);
    cxGridDetalhes->setColumns(shown);
    cxGridDetalhes->setRows(frame::RowSet::fromQuery(qryRomaneios));
    cxGridDetalhes->view()->expandAll();
}

} // namespace nuvra::importing
