#include "console/widgets/tf_integracaopedidosroteirizacao.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/language.h"
#include "frame/errorwindow/tf_erro.h"
#include "frame/errorwindow/tf_processarcontabilizacaoinconsistencia.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/datefield.h"
#include "frame/widgets/gridexport.h"
#include "frame/widgets/qtuserio.h"
#include "frame/lookup/tf_pesquisaglobal.h"
#include "frame/lookup/tf_pesquisaglobal2.h"
#include "frame/lookup/tf_pesquisaglobal5report.h"
#include "frame/lookup/tf_pesquisaglobal5.h"
#include "import/widgets/tf_importacaoroadnetrotas.h"
#include "import/widgets/tf_importacaovisilogrotas.h"
#include "import/widgets/tf_roteirizadosdetalhes.h"
#include "registry/widgets/tf_consultaclientesefazmultiselecao.h"
#include "frame/widgets/handler.h"
#include "import/widgets/tf_importacaopathfindrotas.h"
#include "planners/common/retornos.h"
#include "planners/ravex/widgets/tf_integracaomonitoramentoviagens.h"
#include "children.h"
#include "ravexservice.h"
#include "scripted.h"
#include "testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QTimer>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <QXmlStreamReader>

#include <algorithm>

#include <functional>

using namespace nuvra;
using console::TF_IntegracaoPedidosRoteirizacao;
using test::child;

namespace {

struct Language {
    int code;
    const char *name;
};
const Language languages[] = {{1, "pt"}, {2, "es"}, {3, "en"}};

// A text as the catalogue and the screen both have it: no accelerator marks.
QString plain(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text.trimmed();
}

// The catalogue's source texts that read differently in its language, and
// every text it gives: a source that is also some translation is no finding.
// A source with values (%1...) is also found filled in, when enough of it is
// its own words.
struct Catalogue {
    QSet<QString> untranslatedLooks;
    QSet<QString> translations;
    QList<QRegularExpression> untranslatedPatterns;

    void addPattern(const QString &source)
    {
        static const QRegularExpression placeholder(QStringLiteral("%\\d{1,2}"));
        const QStringList words = source.split(placeholder);
        if (words.size() < 2 || words.join(QString()).trimmed().size() < 12)
            return;
        QStringList escaped;
        for (const QString &w : words)
            escaped << QRegularExpression::escape(w);
        untranslatedPatterns << QRegularExpression(QRegularExpression::anchoredPattern(escaped.join(QStringLiteral("(.*)"))),
                                                   QRegularExpression::DotMatchesEverythingOption);
    }

    explicit Catalogue(const QString &lang)
    {
        QFile file(QStringLiteral(NUVRA_SOURCE_DIR "/translations/nuvra_roteirizacao_%1.ts").arg(lang));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no catalogue for %s", qPrintable(lang));
        QXmlStreamReader xml(&file);
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"source") {
                source = plain(xml.readElementText());
            } else if (xml.name() == u"translation") {
                const QString translation = plain(xml.readElementText());
                translations << translation;
                if (translation != source) {
                    untranslatedLooks << source;
                    addPattern(source);
                }
            }
        }
    }
    bool untranslated(const QString &text) const
    {
        const QString t = plain(text);
        if (translations.contains(t))
            return false;
        if (untranslatedLooks.contains(t))
            return true;
        return std::any_of(untranslatedPatterns.cbegin(), untranslatedPatterns.cend(),
                           [&t](const QRegularExpression &p) { return p.match(t).hasMatch(); });
    }
};

// What a person reads on a window: its title, labels, buttons, tabs, group
// titles, column headers, fixed choices, tips, the actions of its toolbars
// and menus, and the titles of the dialogs it owns; one text per element.
QStringList visibleTexts(QWidget *window)
{
    QStringList out{window->windowTitle()};
    const auto shown = [window](QWidget *w) { return w == window || w->isVisibleTo(window); };
    const auto tips = [&out](auto *o) { out << o->toolTip() << o->statusTip() << o->whatsThis(); };
    const auto actions = [&](QWidget *w) {
        for (QAction *a : w->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            out << a->text();
            tips(a);
            if (a->menu())
                out << a->menu()->title();
        }
    };
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        // Menus and owned dialogs are read though closed: they open on demand.
        if (auto *m = qobject_cast<QMenu *>(w)) {
            out << m->title();
            actions(m);
            continue;
        }
        if (w != window && w->isWindow() && qobject_cast<QDialog *>(w)) {
            out << w->windowTitle();
            continue;
        }
        if (!shown(w))
            continue;
        tips(w);
        actions(w);
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            out << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            out << g->title();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            out << e->placeholderText();
        // A choice that carries its own key is a record's (a company, a
        // column), not one of the window's words.
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                if (!c->itemData(i).isValid())
                    out << c->itemText(i);
        if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                out << t->tabText(i) << t->tabToolTip(i);
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
            const auto *header = w->findChild<QHeaderView *>();
            for (int c = 0; c < v->model()->columnCount(); ++c)
                if (!header || !header->isSectionHidden(c)) // a title over two levels is two texts
                    out << v->model()->headerData(c, Qt::Horizontal).toString().split(u'\n')
                        << v->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
        }
    }
    out.removeIf([](const QString &s) { return plain(s).isEmpty(); });
    return out;
}

// The cells of a grid's column as they are drawn.
QStringList columnTexts(const frame::DataGrid &grid, const QString &field)
{
    QStringList out;
    const int column = grid.model()->columnOf(field);
    for (int r = 0; column >= 0 && r < grid.model()->rowCount(); ++r)
        out << grid.model()->displayText(r, column);
    return out;
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<db::Connection> m_conn;
    test::ScriptedMessages m_messages;
    test::RavexService m_ravex;
    QStringList m_errors;
    QDir m_out;
    QString m_lang;
    std::unique_ptr<Catalogue> m_catalogue;
    QStringList m_findings; // "window: text" still in Portuguese
    // What each window showed in Portuguese (the first row): a text that reads
    // the same in another language and never went through the catalogue is
    // caught too.
    QHash<QString, QSet<QString>> m_portuguese;

    void sql(const QString &text) { db::Query(*m_conn, text).exec(); }

    // ownWords false: a window Qt makes (a file dialog, a calendar) speaks
    // Qt's catalogue and the locale's names, where a word the same in two
    // languages is no sign; our catalogue's sources are still found there.
    void save(QWidget *window, const QString &name, bool ownWords = true)
    {
        QCoreApplication::processEvents();
        QVERIFY2(window->grab().save(m_out.filePath(name + QStringLiteral(".png"))), qPrintable(name));
        check(name, visibleTexts(window), ownWords);
    }
    // onWidgets: the window's own texts, where one that reads as in Portuguese
    // (letters, no figures, not a name) is a finding even if no catalogue
    // knows it; a report's lines mix in data and are checked by catalogue only.
    void check(const QString &name, const QStringList &texts, bool onWidgets = false)
    {
        if (!m_catalogue) {
            for (const QString &t : texts)
                m_portuguese[name] << plain(t);
            return;
        }
        // Names and marks that read the same in every language.
        static const QSet<QString> neutral = {QStringLiteral("Excel"), QStringLiteral("OK"), QStringLiteral("Ravex"),
                                              QStringLiteral("SEFAZ")};
        for (const QString &t : texts) {
            if (qEnvironmentVariableIsSet("NUVRA_SHOW_TEXTS")) // every text read, for a person checking the check
                qInfo("%s", qPrintable(name + QStringLiteral(" | ") + plain(t)));
            const QString p = plain(t);
            // What could be a language's words: file patterns and names left out.
            QString words = p;
            words.remove(QRegularExpression(QStringLiteral("\\(\\*\\.[^)]*\\)")));
            for (const QString &n : neutral)
                words.remove(QRegularExpression(QStringLiteral("\\b%1\\b").arg(n)));
            const bool sameAsPortuguese = onWidgets && m_portuguese.value(name).contains(p) &&
                                          std::none_of(p.cbegin(), p.cend(), [](QChar c) { return c.isDigit(); }) &&
                                          !m_catalogue->translations.contains(p) &&
                                          std::any_of(words.cbegin(), words.cend(), [](QChar c) { return c.isLower(); });
            if (m_catalogue->untranslated(t) || sameAsPortuguese)
                m_findings << name + QStringLiteral(": ") + p;
        }
    }
    // Runs the action; the first modal window it opens is saved and closed.
    void whileModal(const QString &name, const std::function<void()> &action, bool ownWords = true)
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || seen)
                return;
            seen = true;
            w->resize(900, 500);
            save(w, name, ownWords);
            w->close();
        });
        poll.start();
        action();
        QVERIFY2(seen, qPrintable(name));
    }
    // The report as its print preview paints it, and its text from a PDF.
    void report(const QString &name, const std::function<void(QPrinter *)> &print)
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewWidget preview(&printer);
        connect(&preview, &QPrintPreviewWidget::paintRequested, this, [&](QPrinter *p) { print(p); });
        preview.resize(900, 1200);
        preview.show();
        preview.updatePreview();
        preview.fitInView();
        QCoreApplication::processEvents();
        QVERIFY(preview.grab().save(m_out.filePath(name + QStringLiteral(".png"))));
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(m_out.filePath(name + QStringLiteral(".pdf")));
        print(&pdf);
        // Its fixed texts: runs of two spaces or more separate them.
        QStringList texts;
        for (const QString &line : pdfText(pdf.outputFileName()).split(u'\n'))
            for (const QString &part : line.split(QRegularExpression(QStringLiteral("\\s{2,}"))))
                texts << part;
        check(name, texts);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("screenshots"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        frame::setErrorSink([this](QObject *, const std::exception &e) { m_errors << frame::errorText(e); });
        QVERIFY(m_ravex.start());
        db::Query(*m_conn, QStringLiteral("update nuvra_mat.integracao_api set url = '%1' where id_integracao_api = 1")
                               .arg(m_ravex.url()))
            .exec();
        // A few open accounting problems for the inconsistency list and its report.
        sql(QStringLiteral("delete from nuvra_fis.pendencia_contabil"));
        sql(QStringLiteral("insert into nuvra_fis.pendencia_contabil (id_pendencia_contabil, codigo_empresa, data, chave,"
                           " especie, documento, descricao_erro, resolvida) values"
                           " (1, 1, date '2026-12-01', 'NF-1', 'NFE', 'DOC-A', 'Conta inativa', 0),"
                           " (2, 1, date '2026-12-02', 'NF-2', 'NFS', 'DOC-B', 'Sem centro de custo', 0),"
                           " (3, 1, date '2026-12-03', 'CT-1', 'CTE', 'DOC-C', 'Histórico sem contrapartida', 0)"));
        // Some orders blocked at the registry, for the inconsistent list.
        sql(QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = 'B' where sequencial_pedido in"
                           " (select sequencial_pedido from nuvra_ven.pedido where codigo_empresa = 1"
                           " order by sequencial_pedido limit 5)"));
    }
    void cleanupTestCase()
    {
        frame::applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR));
        frame::resetErrorSink();
        m_conn.reset();
        m_db.reset();
    }

    void windows_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        for (const Language &l : languages)
            QTest::newRow(l.name) << l.code << QString::fromLatin1(l.name);
    }
    // Each window and a report in each language, as PNGs for a person; in
    // Spanish and English no text on them may still be a Portuguese source.
    void windows()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        frame::applyLanguage(language, QStringLiteral(NUVRA_BINARY_DIR));
        const auto back = qScopeGuard([] { frame::applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR)); });
        m_out = QDir(QStringLiteral(NUVRA_BINARY_DIR "/screenshots/") + name);
        QVERIFY(m_out.mkpath(QStringLiteral(".")));
        m_catalogue = language == 1 ? nullptr : std::make_unique<Catalogue>(name);
        m_findings.clear();
        m_errors.clear();

        {
            sql(QStringLiteral("select pkg_nuvra.set_empresa(1)"));
            TF_IntegracaoPedidosRoteirizacao console(nullptr, &m_messages);
            console.show();
            // The size of a common laptop screen, not the offscreen one's.
            console.setWindowState(Qt::WindowNoState);
            console.resize(1366, 768);
            console.B_LocalizarClick();
            save(&console, QStringLiteral("console_pendentes"));
            child<QTabWidget>(&console, "pgPedidos")->setCurrentWidget(child<QWidget>(&console, "tabPedidosInconsistente"));
            console.B_LocalizarClick();
            save(&console, QStringLiteral("console_inconsistentes"));
            QVERIFY(!child<frame::DataGrid>(&console, "cxGridInconsistentes")->shownRows().isEmpty());
            for (const char *tab : {"tabPedidoEnviado", "tabPedidoRoteirizado"}) {
                child<QTabWidget>(&console, "pgPedidos")->setCurrentWidget(child<QWidget>(&console, tab));
                save(&console, QStringLiteral("console_") + QLatin1String(tab));
            }
            child<QTabWidget>(&console, "pgPrincipal")->setCurrentIndex(1);
            save(&console, QStringLiteral("console_carga_inicial"));
        }
        {
            frame::TF_Erro erro;
            erro.Memo1->setPlainText(frame::connectionLostMessage());
            erro.show();
            save(&erro, QStringLiteral("erro"));
        }
        {
            sql(QStringLiteral("select pkg_inconsistencia_contabil.grava_inconsistencia()"));
            const auto zera = qScopeGuard([this] { sql(QStringLiteral("select pkg_inconsistencia_contabil.zera_inconsistencia()")); });
            frame::TF_ProcessarContabilizacaoInconsistencia list;
            list.abreInconsistencias();
            list.resize(1000, 500);
            list.show();
            QCOMPARE(list.cxGridInconsistencia->rows().rowCount(), 3);
            save(&list, QStringLiteral("inconsistencias_contabeis"));
            report(QStringLiteral("relatorio_inconsistencias"), [&list](QPrinter *p) { list.imprimeRelatorio(p); });
        }
        {
            importing::TF_ImportacaoPathFindRotas window;
            window.setMessages(&m_messages);
            // Texts the importers store, in Portuguese: fixed, with a value
            // and with two.
            const QStringList stored{planners::textos::veiculoNaoCadastrado,
                                     planners::textos::pedidoVinculado.arg(QStringLiteral("88001")),
                                     planners::textoGuardado(planners::guardados::outroIdRoute).arg(QStringLiteral("7"), QStringLiteral("5"))};
            QList<planners::InconsistencyRow> rows;
            for (int i = 1; i <= 3; ++i) {
                planners::InconsistencyRow r;
                r.idInconsistencia = i;
                r.sequencialRomaneio = 100 + i;
                r.sequencialPedido = 5000 + i;
                r.descricaoInconsistencia = stored[i - 1];
                r.codigoEmpresa = 1;
                r.dataImportacao = QDateTime(QDate(2026, 12, 15), QTime(10, 0));
                r.placa = QStringLiteral("ABC1D2%1").arg(i);
                rows << r;
            }
            window.abreInconsistencias(rows);
            window.resize(1000, 500);
            window.show();
            save(&window, QStringLiteral("importacao_pathfind"));
            const QStringList mensagens = columnTexts(*window.cxGridInconsistencia, QStringLiteral("DESCRICAO_INCONSISTENCIA"));
            QCOMPARE(mensagens.size(), 3);
            check(QStringLiteral("importacao_pathfind"), mensagens);
            report(QStringLiteral("importacao_pathfind_impressa"), [&window](QPrinter *p) { window.imprime(p); });
        }
        {
            planners::ravex::TF_IntegracaoMonitoramentoViagens ravex;
            ravex.show();
            save(&ravex, QStringLiteral("ravex_integracao"));
        }
        {
            // After its start-up routine, for a Ravex company: its buttons.
            planners::ravex::TF_IntegracaoMonitoramentoViagens ravex;
            ravex.vCodigoEmpresa = 4;
            ravex.FormShow();
            ravex.show();
            save(&ravex, QStringLiteral("ravex_integracao_iniciada"));
        }
        {
            // Its log once flows ran against the stand-in service: lines mix
            // in data, so only the catalogue judges them.
            planners::ravex::TF_IntegracaoMonitoramentoViagens ravex;
            ravex.vCodigoEmpresa = 4;
            ravex.vSequencialPedido = db::Query::scalar(*m_conn, QStringLiteral("select min(sequencial_pedido) from"
                                                                               " nuvra_ven.pedido where codigo_empresa = 4"))
                                          .toDouble();
            ravex.show();
            ravex.btnEnviaPedidosClick();
            ravex.btnProcessaRetornoClick();
            save(&ravex, QStringLiteral("ravex_integracao_log"));
            const QString log = ravex.memoRetorno->toPlainText();
            QVERIFY(!log.trimmed().isEmpty());
            check(QStringLiteral("ravex_integracao_log"), log.split(u'\n'));
        }
        // The initial loads of a file planner (Roadnet) and of Ravex: every
        // tab it shows, the client list read, and the date field's calendar.
        for (int empresa : {5, 4}) {
            sql(QStringLiteral("select pkg_nuvra.set_empresa(%1)").arg(empresa));
            TF_IntegracaoPedidosRoteirizacao console(nullptr, &m_messages);
            console.show();
            console.setWindowState(Qt::WindowNoState);
            console.resize(1366, 768);
            child<QTabWidget>(&console, "pgPrincipal")->setCurrentWidget(child<QWidget>(&console, "tbCargaInicial"));
            auto *cargas = child<QTabWidget>(&console, "pgCargaInicial");
            for (int i = 0; i < cargas->count(); ++i) {
                if (!cargas->isTabVisible(i))
                    continue;
                cargas->setCurrentIndex(i);
                if (cargas->widget(i) == child<QWidget>(&console, "tbClientes"))
                    console.carregaClientesCarga();
                save(&console, QStringLiteral("carga_inicial_%1_%2").arg(empresa).arg(i));
            }
            cargas->setCurrentWidget(child<QWidget>(&console, "tbClientes"));
            auto *data = child<frame::DateField>(&console, "cxDtInicialCargaDados");
            data->showCalendar();
            auto *calendario = data->findChild<QCalendarWidget *>();
            QVERIFY(calendario && calendario->isVisible());
            QCOMPARE(calendario->locale().language(), QLocale().language());
            save(calendario, QStringLiteral("calendario_%1").arg(empresa), false);
            calendario->close();
        }
        {
            // The registry check as it opens, with nothing to consult.
            frame::DataGrid pedidos;
            registry::TF_ConsultaClienteSefazMultiSelecao consulta(pedidos);
            consulta.resize(1000, 500);
            consulta.show();
            save(&consulta, QStringLiteral("consulta_sefaz"));
        }
        {
            // The details of a return, also of a Ravex company's.
            frame::DataGrid retornos;
            frame::RowSet linhas(QStringList{QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), QStringLiteral("CODIGO_EMPRESA")});
            linhas.appendRow({1.0, 4});
            retornos.setRows(linhas);
            retornos.setCurrentRow(0);
            frame::RowSet parametros(QStringList{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("LAYOUT_EXPORTACAO_DADOS")});
            parametros.appendRow({4, 4.0});
            importing::TF_RoteirizadosDetalhes detalhes;
            detalhes.dsrRetorno = &retornos;
            detalhes.parametros = &parametros;
            detalhes.setMessages(&m_messages);
            detalhes.show();
            save(&detalhes, QStringLiteral("roteirizados_detalhes"));
        }
        {
            importing::TF_ImportacaoVisilogRotas visilog;
            visilog.setMessages(&m_messages);
            visilog.resize(1000, 500);
            visilog.show();
            save(&visilog, QStringLiteral("importacao_visilog"));
            importing::TF_ImportacaoRoadnetRotas roadnet;
            roadnet.setMessages(&m_messages);
            roadnet.resize(1000, 500);
            roadnet.show();
            save(&roadnet, QStringLiteral("importacao_roadnet"));
        }
        // The global searches with their operators, and the grid's Excel
        // export file dialog: modal, read while they wait.
        {
            const QString materiais = QStringLiteral("select codigo_material, descricao from nuvra_mat.material");
            frame::TF_PesquisaGlobal2 pesquisa2;
            whileModal(QStringLiteral("pesquisa_global2"), [&] { pesquisa2.Open(materiais, 1, 1, 0); });
            frame::TF_PesquisaGlobal5 pesquisa5;
            whileModal(QStringLiteral("pesquisa_global5"), [&] { pesquisa5.Open(materiais, 1, 1, 0); });
            // Its own search, and several ticked rows with the active panel.
            frame::TF_PesquisaGlobal pesquisa;
            pesquisa.Sql = QStringLiteral("select codigo_material, descricao from nuvra_mat.material"
                                          " where descricao like :WordSearch");
            whileModal(QStringLiteral("pesquisa_global"), [&] { pesquisa.Open(); });
            frame::TF_PesquisaGlobal5Report relatorio;
            relatorio.parametrosPesquisa.Sql = QStringLiteral("select codigo_material, descricao, ativo from nuvra_mat.material");
            relatorio.parametrosPesquisa.utilizaMultiplasSelecao = true;
            whileModal(QStringLiteral("pesquisa_global5_marcando"), [&] { relatorio.Open(); });
            QWidget dono;
            frame::QtMessages dialogos(&dono);
            whileModal(QStringLiteral("exportacao_grid_arquivo"), [&] { frame::EscolheArquivoExportacao(dialogos); }, false);
        }
        qInfo("%s", qPrintable(QStringLiteral("screenshots in ") + m_out.absolutePath()));
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QVERIFY2(m_findings.isEmpty(), qPrintable(QStringLiteral("still in Portuguese:\n") + m_findings.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
