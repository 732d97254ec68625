#pragma once

#include "frame/widgets/tf_single_form5.h"
#include "planners/common/fileimport.h"

#include "db/query.h"

#include <QVariant>
#include <memory>

class QPrinter;
class QToolButton;

namespace nuvra::frame {
class DataGrid;
class Messages;
class Progress;
class RowSet;
} // namespace nuvra::frame

namespace nuvra::importing {

// What the file importers' windows share: the inconsistency list the console
// shows when an import returns 0, with its export and printing.
class ImportWindow : public frame::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit ImportWindow(const QString &caption, QWidget *parent = nullptr);
    ~ImportWindow() override;

    // Set by the console from ID_TIPO_DESPESA_PEDAGIO (0 when null).
    QVariant idTipoDespesaPedagio = 0;
    // The console's parameters row (FRETE_PADRAO); when unset, the company's
    // row is read.
    const frame::RowSet *parametros = nullptr;
    // What the printed list says it is of: the company as the console shows
    // it ("5 - NOME"), and where the routes came from ("Arquivo: ..."). Unset,
    // the run's company code and file are printed.
    QString empresa;
    QString origem;

    frame::DataGrid *cxGridInconsistencia = nullptr;
    QToolButton *btnExportar = nullptr;
    QToolButton *btnImprimir = nullptr;
    db::Query Q_Inconsistencia;

    // Where the work talks to the user; Qt's dialogs and no progress unless set.
    void setMessages(frame::Messages *messages) { m_messages = messages; }
    void setProgress(frame::Progress *progress) { m_progress = progress; }
    frame::Messages &messages();
    frame::Progress &progress();

    // The list of the last run: the stored rows under key 1, then the run's own.
    void abreInconsistencias(const QList<planners::InconsistencyRow> &daExecucao);
    // Keeps a run's outcome and, for a result of 0, lists its rows; gives its result.
    double conclui(const planners::ImportOutcome &outcome);
    const planners::ImportOutcome &ultimaImportacao() const { return m_ultima; }

    // The list on a printer (a PDF file in the tests).
    void imprime(QPrinter *printer) const;

protected:
    planners::ImportRequest request(const QString &caminho, int codigoEmpresa) const;
    void btnExportarClick();
    void btnImprimirClick();

private:
    frame::Messages *m_messages = nullptr;
    frame::Progress *m_progress = nullptr;
    std::unique_ptr<frame::Messages> m_ownMessages;
    std::unique_ptr<frame::Progress> m_ownProgress;
    planners::ImportOutcome m_ultima;
    mutable int m_codigoEmpresa = 0;
    mutable QString m_caminho;
    QString subtitulo() const;
};

// The importer's window of that object name (a planner's importWindow());
// null for a name no importer has.
std::unique_ptr<ImportWindow> criaJanelaImportacao(const QString &nome, QWidget *parent = nullptr);

} // namespace nuvra::importing
