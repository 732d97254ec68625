/*
 * Shows the rows of the accounting inconsistency table in a grid and prints them as a report. The
 * constructor builds the print button, the query and the grid, then calls FormCreate, which sets
 * the report's company and period header values. The grid stays empty until abreInconsistencias
 * reruns the query and copies its result in. Both semInconsistencias and the report read the
 * grid's rows, not the query. Printing goes through imprimeRelatorio, which copies the header
 * values into Relatorio before printing.
 */
#include "frame/errorwindow/tf_processarcontabilizacaoinconsistencia.h"

#include "frame/widgets/datagrid.h"
#include "frame/widgets/handler.h"
#include "frame/core/helpers.h"
#include "frame/core/workstation.h"

#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(InconsistencyReport)
};
} // namespace

namespace nuvra::frame {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent), Q_Inconsistencia(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(Tr::tr("Inconsistências Contábeis"));
    resize(920, 500);

    B_Imprime = addToolButton(QStringLiteral("B_Imprime"), Tr::tr("&Imprime"),
                              Tr::tr("Imprimir o relatório"));
    onSignal(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });

    // DESCRICAO holds the first 250 characters of DESCRICAO_ERRO and is the column the grid's
    // Descrição shows; the rows come ordered by date, then by species, which is also the report's
    // order.
    Q_Inconsistencia.setSql(QStringLiteral("SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO\n"
                                           "  FROM NUVRA_FIS.INCONSISTENCIA_CONTABILIZACAO I\n"
                                           " ORDER BY I.DATA, I.ESPECIE"));

    cxGridInconsistencia = new DataGrid(clientArea());
    cxGridInconsistencia->setObjectName(QStringLiteral("cxGridInconsistencia"));
    const auto coluna = [](const char *field, const QString &caption, const QString &format = {}) {
        GridColumn c;
        c.field = QString::fromLatin1(field);
        c.caption = caption;
        c.displayFormat = format;
        return c;
    };
    cxGridInconsistencia->setColumns({
        coluna("CODIGO_EMPRESA", Tr::tr("Empresa")),
        coluna("DATA", Tr::tr("Data"), QStringLiteral("dd/mm/yyyy")),
        coluna("CHAVE", Tr::tr("Chave")),
        coluna("ESPECIE", Tr::tr("Espécie")),
        coluna("DOCUMENTO", Tr::tr("Documento")),
        coluna("DESCRICAO", Tr::tr("Descrição")),
    });
    // The footer under the company column counts the grid's rows.
    cxGridInconsistencia->setFooter(QStringLiteral("CODIGO_EMPRESA"), DataGrid::Summary::Count,
                                    Tr::tr("Total:") + QStringLiteral(",0"));
    // The description takes what the other columns leave.
    cxGridInconsistencia->view()->header()->setStretchLastSection(true);
    clientLayout()->addWidget(cxGridInconsistencia);

    // The base constructor ran only its own step.
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    const QString hoje = DataServidor().date().toString(displayConventions().shortDateFormat);
    // Both ends of the period are the server's current date in the short date format, so the
    // report header names a one-day period.
    sPeriodoContabil = Tr::tr("%1 a %2", "a period: its first and last day").arg(hoje, hoje);
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow()
{
    TF_Single_Form5::FormShow();
}

void TF_ProcessarContabilizacaoInconsistencia::abreInconsistencias()
{
    // Closing first makes exec run the statement again, so each call shows the table as it is now
    // rather than an earlier result.
    Q_Inconsistencia.close();
    Q_Inconsistencia.exec();
    cxGridInconsistencia->setRows(RowSet::fromQuery(Q_Inconsistencia));
}

bool TF_ProcessarContabilizacaoInconsistencia::semInconsistencias() const
{
    // Reads the grid rather than the query, so it reflects the last abreInconsistencias.
    return cxGridInconsistencia->rows().rowCount() == 0;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(Tr::tr("Relação Inconsistências Contabilização"));
    QPrintDialog dialog(&printer, this);
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    imprimeRelatorio(&printer);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio.empresa = sEmpresaContabil;
    Relatorio.periodo = sPeriodoContabil;
}

int TF_ProcessarContabilizacaoInconsistencia::imprimeRelatorio(QPrinter *printer)
{
    // The header values go into Relatorio first, since print reads them together with the grid's
    // rows.
    RelatorioBeforePrint();
    return Relatorio.print(printer, cxGridInconsistencia->rows());
}

} // namespace nuvra::frame
