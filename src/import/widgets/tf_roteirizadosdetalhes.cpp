/*
 * A read-only window for the return that is current in the console's grid (dsrRetorno). It lists
 * the manifests holding that return's orders, with each manifest's orders nested under it, beside
 * a map of the manifest under the cursor. Showing the window calls abreDetalhes, which reruns
 * three queries bound to the return id, loads the master and detail levels into the grid and keeps
 * the stop rows in m_paradas. Each change of grid row calls mostraMapa, which draws from that
 * snapshot alone. The export button saves the drawn map. dsrRetorno and parametros should be set
 * before the window is shown. When either is null, abreDetalhes falls back to no return or a
 * hidden id column.
 */
#include "import/widgets/tf_roteirizadosdetalhes.h"

#include "import/widgets/manifestmap.h"

#include "frame/core/lastfolder.h"
#include "frame/core/rowset.h"
#include "frame/core/userio.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/handler.h"
#include "frame/widgets/qtuserio.h"
#include "planners/planners.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ManifestDetails)
};
} // namespace

namespace nuvra::importing {

namespace {

// A grid column from a field name, a caption and an optional display format, with every other
// GridColumn setting left at its default.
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

// All three queries use the "Data_Base" connection and only get their SQL here. They run later, in
// abreDetalhes, once the return id is known.
TF_RoteirizadosDetalhes::TF_RoteirizadosDetalhes(QWidget *parent)
    : frame::TF_Single_Form5(parent), qryRomaneios(QStringLiteral("Data_Base")), qryPedidos(QStringLiteral("Data_Base")),
      qryMapa(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_RoteirizadosDetalhes"));
    setWindowTitle(Tr::tr("Pedidos Detalhes"));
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
    // The order level: each order of the return with its client's name. SEQUENCIAL_ROMANEIO ties
    // each order to its manifest row in the grid.
    qryPedidos.setSql(QStringLiteral(
        "SELECT P.SEQUENCIAL_PEDIDO, P.DATA_EMISSAO, P.VALOR, P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_ROMANEIO,\n"
        "       P.ID_INTEGRACAO_RAVEX, C.RAZAO_SOCIAL\n"
        "  FROM NUVRA_VEN.PEDIDO P\n"
        "  JOIN NUVRA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
        " WHERE P.SEQUENCIAL_PEDIDO IN (SELECT RP.SEQUENCIAL_PEDIDO FROM NUVRA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP\n"
        "                                WHERE RP.ID_RETORNO_ROTEIRIZADOR = :id_retorno_roteirizador)\n"
        " ORDER BY P.SEQUENCIAL_PEDIDO"));
    // Where each order goes: its delivery place, else the client it is sent
    // to, as the files sent to the planner had it.
    qryMapa.setSql(QStringLiteral(
        "SELECT P.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_PEDIDO, P.ORDEM_CARREGAMENTO,\n"
        "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN L.LATITUDE ELSE C.LATITUDE END LATITUDE,\n"
        "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN L.LONGITUDE ELSE C.LONGITUDE END LONGITUDE,\n"
        "       R.POLYLINE_ROTEIRIZADOR\n"
        "  FROM NUVRA_VEN.PEDIDO P\n"
        "  JOIN NUVRA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
        "  LEFT JOIN NUVRA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)\n"
        "  LEFT JOIN NUVRA_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA\n"
        " WHERE P.SEQUENCIAL_PEDIDO IN (SELECT RP.SEQUENCIAL_PEDIDO FROM NUVRA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP\n"
        "                                WHERE RP.ID_RETORNO_ROTEIRIZADOR = :id_retorno_roteirizador)\n"
        " ORDER BY P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO NULLS LAST, P.SEQUENCIAL_PEDIDO"));

    // A strip above the grid holds the bold label that abreDetalhes fills with the current
    // return's id.
    auto *faixa = new QWidget(clientArea());
    auto *faixaLayout = new QHBoxLayout(faixa);
    faixaLayout->setContentsMargins(4, 2, 4, 2);
    lblRetorno = new QLabel(Tr::tr("Retorno: "), faixa);
    lblRetorno->setObjectName(QStringLiteral("lblRetorno"));
    QFont bold = lblRetorno->font();
    bold.setBold(true);
    lblRetorno->setFont(bold);
    faixaLayout->addWidget(lblRetorno);
    faixaLayout->addStretch(1);
    clientLayout()->addWidget(faixa);

    // The grid and the map panel share the width 3:2 through the stretch factors set below.
    // Neither pane can be dragged shut.
    auto *divisao = new QSplitter(Qt::Horizontal, clientArea());
    divisao->setObjectName(QStringLiteral("splMapa"));
    divisao->setChildrenCollapsible(false);
    cxGridDetalhes = new frame::DataGrid(divisao);
    cxGridDetalhes->setObjectName(QStringLiteral("cxGridDetalhes"));
    cxGridDetalhes->setFitToWidth(true);
    divisao->addWidget(cxGridDetalhes);

    auto *painel = new QWidget(divisao);
    painel->setObjectName(QStringLiteral("pnlMapa"));
    auto *painelLayout = new QVBoxLayout(painel);
    painelLayout->setContentsMargins(2, 0, 0, 0);
    mapaRomaneio = new ManifestMap(painel);
    painelLayout->addWidget(mapaRomaneio, 1);
    lblSemCoordenadas = new QLabel(painel);
    lblSemCoordenadas->setObjectName(QStringLiteral("lblSemCoordenadas"));
    lblSemCoordenadas->setWordWrap(true);
    lblSemCoordenadas->setVisible(false);
    painelLayout->addWidget(lblSemCoordenadas);
    auto *botoes = new QHBoxLayout;
    btnExportarImagem = new QToolButton(painel);
    btnExportarImagem->setObjectName(QStringLiteral("btnExportarImagem"));
    btnExportarImagem->setText(Tr::tr("Exportar imagem"));
    btnExportarImagem->setToolTip(Tr::tr("Salvar o mapa do romaneio em PNG ou SVG"));
    btnExportarImagem->setAutoRaise(true);
    // The button stays off until mostraMapa shows a manifest.
    btnExportarImagem->setEnabled(false);
    botoes->addWidget(btnExportarImagem);
    botoes->addStretch(1);
    painelLayout->addLayout(botoes);
    divisao->addWidget(painel);
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 2);
    clientLayout()->addWidget(divisao, 1);

    // Moving the cursor redraws the map. abreDetalhes also calls mostraMapa directly after
    // reloading, so the map never waits for a row change.
    frame::onSignal(cxGridDetalhes, &frame::DataGrid::currentRowChanged, this, [this] { mostraMapa(); });
    frame::onSignal(btnExportarImagem, &QToolButton::clicked, this, [this] { btnExportarImagemClick(); });
}

TF_RoteirizadosDetalhes::~TF_RoteirizadosDetalhes() = default;

// An instance set with setMessages always wins. Otherwise the window creates its own QtMessages
// once, on first use, and reuses it. A later setMessages call overrides it without destroying it.
frame::Messages &TF_RoteirizadosDetalhes::messages()
{
    if (m_messages)
        return *m_messages;
    if (!m_ownMessages)
        m_ownMessages = std::make_unique<frame::QtMessages>(this);
    return *m_ownMessages;
}

void TF_RoteirizadosDetalhes::FormShow()
{
    frame::TF_Single_Form5::FormShow();
    abreDetalhes();
}

// The id comes from the console grid's current row. With no grid or no current row it stays null,
// the label shows "Retorno: " alone, and every query is bound to null, so "= :id" matches no row
// in SQL and all three levels come back empty.
void TF_RoteirizadosDetalhes::abreDetalhes()
{
    QVariant id;
    if (dsrRetorno) {
        const int row = dsrRetorno->currentRow();
        if (row >= 0)
            id = dsrRetorno->rows().value(row, QStringLiteral("ID_RETORNO_ROTEIRIZADOR"));
    }
    lblRetorno->setText(Tr::tr("Retorno: %1").arg(id.isNull() ? QString() : id.toString()));

    // Each query is closed before it is rebound, so calling this again reruns it for the console's
    // new current row. The id is bound as a double.
    qryRomaneios.close();
    qryRomaneios.bind(QStringLiteral("id_retorno_roteirizador"), id.isNull() ? QVariant() : QVariant(id.toDouble()));
    qryRomaneios.exec();
    qryPedidos.close();
    qryPedidos.bind(QStringLiteral("id_retorno_roteirizador"), id.isNull() ? QVariant() : QVariant(id.toDouble()));
    qryPedidos.exec();
    qryMapa.close();
    qryMapa.bind(QStringLiteral("id_retorno_roteirizador"), id.isNull() ? QVariant() : QVariant(id.toDouble()));
    qryMapa.exec();
    // The stop rows are copied out as soon as the query has run. mostraMapa reads only this copy,
    // so the map stays in step with the grid until the next reload.
    m_paradas = frame::RowSet::fromQuery(qryMapa);

    // One header for both levels: the manifest's caption over the order's.
    const auto nivel = [](const QString &romaneio, const QString &pedido) -> QString {
        return romaneio + u'\n' + pedido;
    };
    // Captions pair with the order level by position: Hora Saída sits over Cliente at index 3 in
    // both lists, so reordering one list means reordering the other, along with colunaRavex.
    const QList<frame::GridColumn> romaneios{
        coluna("SEQUENCIAL_ROMANEIO", nivel(Tr::tr("Romaneio"), Tr::tr("Pedido"))),
        coluna("ID_INTEGRACAO_RAVEX", Tr::tr("ID Ravex")),
        coluna("DATA_SAIDA", nivel(Tr::tr("Data Saída"), Tr::tr("Emissão")), QStringLiteral("dd/mm/yyyy")),
        coluna("HORA_SAIDA", nivel(Tr::tr("Hora Saída"), Tr::tr("Cliente"))),
        coluna("NUMERO_PLACA", nivel(Tr::tr("Placa"), Tr::tr("Valor"))),
        coluna("MODELO", nivel(Tr::tr("Modelo"), Tr::tr("Ordem"))),
        coluna("PROPRIETARIO", Tr::tr("Proprietário")),
    };
    // The seventh order-level slot sits under Proprietário and has no field, so nothing is shown
    // there for an order.
    frame::GridColumn ligacao = coluna("", QString());
    ligacao.visible = false; // SEQUENCIAL_ROMANEIO links the order to its manifest
    const QList<frame::GridColumn> pedidos{
        coluna("SEQUENCIAL_PEDIDO", Tr::tr("Pedido")),
        coluna("ID_INTEGRACAO_RAVEX", Tr::tr("ID Ravex")),
        coluna("DATA_EMISSAO", Tr::tr("Emissão"), QStringLiteral("dd/mm/yyyy")),
        coluna("RAZAO_SOCIAL", Tr::tr("Cliente")),
        coluna("VALOR", Tr::tr("Valor"), QStringLiteral("##,##0.00")),
        coluna("ORDEM_CARREGAMENTO", Tr::tr("Ordem")),
        ligacao,
    };
    // Visibility is set on a copy, so the romaneios list keeps its defaults. The integration id
    // shows only when parametros is set and the planner built from it reports
    // showsIntegrationIds(). A null parametros hides it.
    QList<frame::GridColumn> shown = romaneios;
    shown[colunaRavex].visible = parametros && planners::plannerFor(*parametros).showsIntegrationIds();
    // Orders are attached to manifests by matching SEQUENCIAL_ROMANEIO on both sides.
    cxGridDetalhes->model()->setDetail(frame::RowSet::fromQuery(qryPedidos), QStringLiteral("SEQUENCIAL_ROMANEIO"),
                                       QStringLiteral("SEQUENCIAL_ROMANEIO"), pedidos);
    cxGridDetalhes->setColumns(shown);
    cxGridDetalhes->setRows(frame::RowSet::fromQuery(qryRomaneios));
    // Every manifest is opened, so all of its orders are visible at once.
    cxGridDetalhes->view()->expandAll();
    // Redraws for whatever row is current after the reload, including no row at all.
    mostraMapa();
}

// Builds the stops of the manifest on the current grid row from m_paradas, in the qryMapa order:
// load order, with orders that have none at the end, then order number. It keeps the manifest's
// stored path only if that path passes near the stops it could place.
void TF_RoteirizadosDetalhes::mostraMapa()
{
    const int row = cxGridDetalhes->currentRow();
    const QVariant romaneio = row >= 0 ? cxGridDetalhes->rows().value(row, QStringLiteral("SEQUENCIAL_ROMANEIO")) : QVariant();
    QList<MapStop> paradas;
    QList<GeoPoint> trajeto;
    // Field positions are looked up once per call rather than once per row.
    if (!romaneio.isNull()) {
        const int fRomaneio = m_paradas.requireField(QStringLiteral("SEQUENCIAL_ROMANEIO"));
        const int fPedido = m_paradas.requireField(QStringLiteral("SEQUENCIAL_PEDIDO"));
        const int fOrdem = m_paradas.requireField(QStringLiteral("ORDEM_CARREGAMENTO"));
        const int fLatitude = m_paradas.requireField(QStringLiteral("LATITUDE"));
        const int fLongitude = m_paradas.requireField(QStringLiteral("LONGITUDE"));
        const int fTrajeto = m_paradas.requireField(QStringLiteral("POLYLINE_ROTEIRIZADOR"));
        QString polyline;
        // Scans the whole snapshot. Rows of other manifests are skipped, so each call costs one
        // pass over all of the return's orders.
        for (int r = 0; r < m_paradas.rowCount(); ++r) {
            // Compared as doubles so that the same manifest number matches even when the grid and
            // the query hold it in different numeric types, for example 1234 and 1234.0.
            if (m_paradas.value(r, fRomaneio).toDouble() != romaneio.toDouble())
                continue;
            // A stop keeps its order number and load order even when parseCoordinate cannot make a
            // place from the latitude and longitude. The map then reports it through
            // withoutCoordinates.
            paradas << MapStop{m_paradas.value(r, fPedido), m_paradas.value(r, fOrdem),
                               parseCoordinate(m_paradas.value(r, fLatitude), m_paradas.value(r, fLongitude))};
            // Every row of one manifest reads POLYLINE_ROTEIRIZADOR from the same ROMANEIO row, so
            // taking the last matching row's value gives the manifest's path.
            polyline = m_paradas.value(r, fTrajeto).toString();
        }
        // Only stops that have a place are used to judge whether the path fits.
        QList<GeoPoint> localizadas;
        for (const MapStop &p : paradas)
            if (p.place)
                localizadas << *p.place;
        trajeto = decodePolyline(polyline.trimmed());
        // A path that does not run near the placed stops is dropped, and the map shows the stops
        // without a route.
        if (!pathNearStops(trajeto, localizadas))
            trajeto.clear();
    }
    // No manifest under the cursor clears the map. The label and button below then follow from
    // that cleared state.
    if (romaneio.isNull())
        mapaRomaneio->clear();
    else
        mapaRomaneio->setManifest(romaneio, paradas, trajeto);
    // The label is shown only when at least one order lacks coordinates. For example, two unplaced
    // orders give "Pedidos sem coordenadas: 101, 102".
    const QStringList semCoordenadas = mapaRomaneio->withoutCoordinates();
    lblSemCoordenadas->setText(Tr::tr("Pedidos sem coordenadas: %1").arg(semCoordenadas.join(QStringLiteral(", "))));
    lblSemCoordenadas->setVisible(!semCoordenadas.isEmpty());
    // Export is enabled whenever a manifest is selected, even one with no placed stop.
    btnExportarImagem->setEnabled(!romaneio.isNull());
}

void TF_RoteirizadosDetalhes::btnExportarImagemClick()
{
    // Guards against a click arriving while no manifest is on the map.
    if (!mapaRomaneio->hasManifest())
        return;
    // The key under which the last export folder is remembered. The dialog opens in that folder
    // when it still exists.
    const QString kind = QStringLiteral("exportacao-mapa");
    const QString file = messages().chooseSaveFile(Tr::tr("Exportar imagem"),
                                                   Tr::tr("Imagem PNG (*.png)|*.PNG|Imagem SVG (*.svg)|*.SVG"),
                                                   QStringLiteral("png"), frame::firstExistingFolder({frame::lastFolder(kind)}));
    // An empty name means the save dialog was cancelled.
    if (file.isEmpty())
        return;
    // The folder is remembered before the overwrite question, so it is kept even when the user
    // then declines to replace the file.
    frame::rememberFolder(kind, file);
    // The dialog itself is not relied on to ask about overwriting: an existing file is replaced
    // only after this confirmation.
    if (QFileInfo::exists(file) && !messages().confirm(Tr::tr("Arquivo já existe. Deseja substituí-lo?")))
        return;
    mapaRomaneio->saveImage(file);
    // Reported after saveImage returns. Nothing here checks whether the image was written.
    messages().information(Tr::tr("Exportação da imagem concluída."));
}

} // namespace nuvra::importing
