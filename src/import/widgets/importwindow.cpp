/*
 * The common window of the route-file importers: it lists an import's inconsistencies in a grid
 * with export and print-preview buttons, and builds the request a planner's import runs with.
 * request records the path and company code that subtitulo later prints. conclui keeps an outcome
 * and, for a result of 0, fills the grid through abreInconsistencias, which reads the stored rows
 * by query and appends the run's own. messages and progress fall back to defaults the window owns
 * when none is set, and criaJanelaImportacao picks the concrete importer window by object name.
 */
#include "import/widgets/importwindow.h"

#include "import/widgets/tf_importacaopathfindrotas.h"
#include "import/widgets/tf_importacaoroadnetrotas.h"
#include "import/widgets/tf_importacaovisilogrotas.h"

#include "frame/core/rowset.h"
#include "planners/common/storedtexts.h"
#include "frame/core/userio.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/gridexport.h"
#include "frame/widgets/handler.h"
#include "frame/widgets/qtuserio.h"

#include "db/connection.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrinter>
#include <QToolButton>
#include <QTreeView>
#include <QCoreApplication>

namespace {
// Gives tr() the "ImportWindow" translation context.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ImportWindow)
};
} // namespace

namespace nuvra::importing {

namespace {

// The default progress: every call is ignored, so an import runs with no visible progress.
class NoProgress : public frame::Progress {
public:
    void setLabel(const QString &) override {}
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void paint() override {}
    void hide() override {}
};

} // namespace

ImportWindow::ImportWindow(const QString &caption, QWidget *parent)
    : frame::TF_Single_Form5(parent), Q_Inconsistencia(QStringLiteral("Data_Base"))
{
    setWindowTitle(caption);
    resize(820, 460);

    // Only ids placed in NUVRA.CLAUSULA_IN under key 1 are listed; the description is cut to 250
    // characters, as the run's own rows are later, so both sources look alike.
    Q_Inconsistencia.setSql(QStringLiteral(
        "SELECT I.ID_INCONSISTENCIA, I.SEQUENCIAL_PEDIDO, I.PLACA,\n"
        "       SUBSTR(I.DESCRICAO_INCONSISTENCIA, 1, 250) DESCRICAO_INCONSISTENCIA,\n"
        "       I.SEQUENCIAL_ROMANEIO, I.CODIGO_EMPRESA, I.DATA_IMPORTACAO\n"
        "  FROM NUVRA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS I\n"
        " WHERE I.ID_INCONSISTENCIA IN (SELECT NUMERO FROM NUVRA.CLAUSULA_IN WHERE CHAVE = 1)"));

    cxGridInconsistencia = new frame::DataGrid(clientArea());
    cxGridInconsistencia->setObjectName(QStringLiteral("cxGridInconsistencia"));
    const auto coluna = [](const char *field, const QString &caption) {
        frame::GridColumn c;
        c.field = QString::fromLatin1(field);
        c.caption = caption;
        return c;
    };
    // The grid declares three columns of the seven fields the query selects.
    cxGridInconsistencia->setColumns({coluna("SEQUENCIAL_PEDIDO", Tr::tr("Pedido")),
                                      coluna("PLACA", Tr::tr("Placa")),
                                      coluna("DESCRICAO_INCONSISTENCIA", Tr::tr("Mensagem"))});
    // The message column takes whatever width is left.
    cxGridInconsistencia->view()->header()->setStretchLastSection(true);
    clientLayout()->addWidget(cxGridInconsistencia, 1);

    auto *barra = new QWidget(clientArea());
    barra->setObjectName(QStringLiteral("pnlBotoes"));
    auto *layout = new QHBoxLayout(barra);
    layout->setContentsMargins(2, 2, 2, 2);
    // Adds flat tool buttons left to right; the stretch added after them keeps them on the left.
    const auto botao = [barra, layout](const char *name, const QString &text, const QString &hint) {
        auto *b = new QToolButton(barra);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true); // flat
        layout->addWidget(b);
        return b;
    };
    btnExportar = botao("btnExportar", Tr::tr("Exportar"), Tr::tr("Exportar"));
    btnImprimir = botao("btnImprimir", Tr::tr("Imprimir"), Tr::tr("Imprimir"));
    layout->addStretch(1);
    clientLayout()->addWidget(barra);
    frame::onSignal(btnExportar, &QToolButton::clicked, this, [this] { btnExportarClick(); });
    frame::onSignal(btnImprimir, &QToolButton::clicked, this, [this] { btnImprimirClick(); });
}

ImportWindow::~ImportWindow() = default;

// A Messages set by setMessages wins; otherwise one QtMessages is made on first use, with the
// parent widget (or this window) as its parent, and reused.
frame::Messages &ImportWindow::messages()
{
    if (m_messages)
        return *m_messages;
    if (!m_ownMessages)
        m_ownMessages = std::make_unique<frame::QtMessages>(parentWidget() ? parentWidget() : this);
    return *m_ownMessages;
}

// Same rule as messages(): a set Progress wins, else one NoProgress is made and kept.
frame::Progress &ImportWindow::progress()
{
    if (m_progress)
        return *m_progress;
    if (!m_ownProgress)
        m_ownProgress = std::make_unique<NoProgress>();
    return *m_ownProgress;
}

// Although const, this stores the path and company code in mutable members so a later printout's
// subtitle can name them; a null toll expense type is sent as 0.
planners::ImportRequest ImportWindow::request(const QString &caminho, int codigoEmpresa) const
{
    planners::ImportRequest r;
    m_caminho = caminho;
    m_codigoEmpresa = codigoEmpresa;
    r.caminho = caminho;
    r.codigoEmpresa = codigoEmpresa;
    r.idTipoDespesaPedagio = idTipoDespesaPedagio.isNull() ? QVariant(0) : idTipoDespesaPedagio;
    // The console's row is used only when set, non-empty and carrying FRETE_PADRAO, taking its
    // first row; otherwise one scalar query reads the company's own row.
    if (parametros && parametros->rowCount() > 0 && parametros->fieldIndex(QStringLiteral("FRETE_PADRAO")) >= 0) {
        r.fretePadrao = parametros->value(0, QStringLiteral("FRETE_PADRAO"));
    } else {
        r.fretePadrao = db::Query::scalar(*db::Connection::byAlias(QStringLiteral("Data_Base")),
                                          QStringLiteral("SELECT FRETE_PADRAO FROM NUVRA_VEN.PARAMETROS\n"
                                                         " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"),
                                          {{QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa}});
    }
    return r;
}

double ImportWindow::conclui(const planners::ImportOutcome &outcome)
{
    m_ultima = outcome;
    // When the run already stored its rows, an empty list is passed so the query alone lists them
    // and none appears twice.
    if (outcome.resultado == 0) {
        // Rows stored already are the table's, listed from there.
        abreInconsistencias(outcome.inconsistenciasGravadas ? QList<planners::InconsistencyRow>()
                                                            : outcome.inconsistencias);
    } else {
        // Not shown; after an error the session may be gone.
        frame::RowSet rows(cxGridInconsistencia->rows().fieldNames());
        cxGridInconsistencia->setRows(std::move(rows));
    }
    return outcome.resultado;
}

void ImportWindow::abreInconsistencias(const QList<planners::InconsistencyRow> &daExecucao)
{
    // Closing first makes each call re-run the query against the current table.
    Q_Inconsistencia.close();
    Q_Inconsistencia.exec();
    frame::RowSet rows = frame::RowSet::fromQuery(Q_Inconsistencia);
    // Values follow the SELECT's column order, so appended rows line up with the queried ones.
    for (const planners::InconsistencyRow &i : daExecucao)
        rows.appendRow({i.idInconsistencia, i.sequencialPedido, i.placa, i.descricaoInconsistencia.left(250),
                        i.sequencialRomaneio, i.codigoEmpresa, i.dataImportacao});
    // Stored in Portuguese; the list, its print and export in the session's language.
    const int descricao = rows.requireField(QStringLiteral("DESCRICAO_INCONSISTENCIA"));
    for (int r = 0; r < rows.rowCount(); ++r)
        if (const QVariant v = rows.value(r, descricao); !v.isNull())
            rows.setValue(r, descricao, planners::shownText(v.toString()));
    cxGridInconsistencia->setRows(std::move(rows));
}

// A printed list lies on a desk among others: it says whose and from where.
QString ImportWindow::subtitulo() const
{
    QStringList partes;
    // The console's company text wins, then the run's code when not 0, e.g. empty text and code 5
    // gives "Empresa: 5"; origem likewise wins over the file, and the parts join with an em dash,
    // or give an empty string when nothing is known.
    const QString quem = !empresa.isEmpty() ? empresa : m_codigoEmpresa ? QString::number(m_codigoEmpresa) : QString();
    if (!quem.isEmpty())
        partes << Tr::tr("Empresa: %1").arg(quem);
    if (!origem.isEmpty())
        partes << origem;
    else if (!m_caminho.isEmpty())
        partes << Tr::tr("Arquivo: %1").arg(m_caminho);
    return partes.join(QStringLiteral(" — "));
}

void ImportWindow::imprime(QPrinter *printer) const
{
    frame::GridPage page;
    page.title = windowTitle();
    page.subtitle = subtitulo();
    // Same title and subtitle as the preview, sent straight to the given printer.
    cxGridInconsistencia->print(printer, page);
}

void ImportWindow::btnExportarClick()
{
    // The export reports through messages(), so a set Messages sees its prompts and errors.
    frame::ExportaGridExcel(*cxGridInconsistencia, messages());
}

void ImportWindow::btnImprimirClick()
{
    frame::GridPage page;
    page.title = windowTitle();
    page.subtitle = subtitulo();
    cxGridInconsistencia->printPreview(page);
}

// The name must match exactly, case included; any other name returns a null pointer, and the
// caller owns the window.
std::unique_ptr<ImportWindow> criaJanelaImportacao(const QString &nome, QWidget *parent)
{
    std::unique_ptr<ImportWindow> janela;
    if (nome == u"F_ImportacaoPathFindRotas")
        janela = std::make_unique<TF_ImportacaoPathFindRotas>(parent);
    else if (nome == u"F_ImportacaoRoadnetRotas")
        janela = std::make_unique<TF_ImportacaoRoadnetRotas>(parent);
    else if (nome == u"F_ImportacaoVisilogRotas")
        janela = std::make_unique<TF_ImportacaoVisilogRotas>(parent);
    return janela;
}

} // namespace nuvra::importing
