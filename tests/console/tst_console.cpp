#include "console/widgets/tf_integracaopedidosroteirizacao.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/handler.h"
#include "children.h"
#include "scripted.h"
#include "testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace nuvra;
using console::TF_IntegracaoPedidosRoteirizacao;
using test::child;

namespace {

// An order of company 1 that passes every listing rule, with one item per
// call of addItem; copied from a listed order so its client is complete.
const char *const newOrder = R"(
insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente, codigo_representante,
                              codigo_categoria_pedido, situacao, fechado, situacao_sintegra, data_emissao,
                              data_faturamento, data_entrega, observacao)
select %1, 1, %1, p.codigo_cliente, p.codigo_representante, p.codigo_categoria_pedido, par.roteirizar_pedidos, 1, 'N',
       current_date, current_date, current_date, 'pedido de teste'
  from nuvra_ven.pedido p
  join nuvra_ven.parametros par on par.codigo_empresa = 1
 where p.sequencial_pedido = %2)";

} // namespace

class TestConsole : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<db::Connection> m_conn;
    test::ScriptedMessages m_messages;
    QStringList m_errors;
    int m_nextOrder = 900000;
    int m_nextItem = 9000000;

    void sql(const QString &text) { db::Query(*m_conn, text).exec(); }
    QVariant scalar(const QString &text) { return db::Query::scalar(*m_conn, text); }

    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> open(int company)
    {
        sql(QStringLiteral("select pkg_nuvra.set_empresa(%1)").arg(company));
        auto form = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(nullptr, &m_messages);
        form->show();
        return form;
    }

    QList<double> listed(frame::DataGrid *grid)
    {
        QList<double> out;
        for (int r : grid->shownRows())
            out << grid->rows().value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
        return out;
    }

    // Whether a toolbar button is what the screen shows: the toolbar lays
    // out (and so hides) its widgets when it next paints.
    static bool onScreen(const std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> &form, const char *name)
    {
        QToolButton *button = child<QToolButton>(form, name);
        QCoreApplication::processEvents();
        return button->isVisible() && button->width() > 0;
    }

    int anyListedOrder()
    {
        auto form = open(1);
        form->B_LocalizarClick();
        return child<frame::DataGrid>(form, "cxGridPendentes")->rows().value(0, QStringLiteral("SEQUENCIAL_PEDIDO")).toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("console"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        frame::setErrorSink([this](QObject *, const std::exception &e) { m_errors << frame::errorText(e); });
        sql(QStringLiteral("insert into nuvra_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido,"
                           " codigo_unidade_medida, codigo_unidade_peso) values"
                           " (990001, 'T-KG10', 'Saco 10 kg', 10, 'SC', 'KG'),"
                           " (990002, 'T-ZERO', 'Peso zero', 0, 'SC', null),"
                           " (990003, 'T-UN', 'Unidade', 2.5, 'UN', ''),"
                           " (990004, 'T-KG', 'Quilo', 2.5, 'UN', 'KG')"));
    }
    void cleanupTestCase()
    {
        frame::resetErrorSink();
        m_conn.reset();
        m_db.reset();
    }
    void init()
    {
        m_errors.clear();
        m_messages.shown.clear();
    }

    void opensOnTheSessionCompany()
    {
        auto form = open(1);
        QCOMPARE(form->windowTitle(), QStringLiteral("Integração Pedidos Pathfind"));
        QVERIFY(form->windowState() & Qt::WindowMaximized);
        QCOMPARE(form->codigoEmpresa().toInt(), 1);
        QVERIFY(child<QComboBox>(form, "cmbEmpresa")->currentText().startsWith(QStringLiteral(" 01 - ")));
        // Only permitted companies, ordered by the shown text.
        QStringList texts;
        for (int i = 0; i < child<QComboBox>(form, "cmbEmpresa")->count(); ++i)
            texts << child<QComboBox>(form, "cmbEmpresa")->itemText(i);
        QStringList sorted = texts;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(texts, sorted);
        QVERIFY(child<QComboBox>(form, "cmbEmpresa")->findData(8.0) < 0);
        const QDate today = scalar(QStringLiteral("select current_date")).toDate();
        QCOMPARE(form->dataInicial(), today.addDays(-30));
        QCOMPARE(form->dataFinal(), today);
        QCOMPARE(child<QDateEdit>(form, "cxDtInicialCargaDados")->date(), today.addDays(-360));
        QVERIFY(!child<QWidget>(form, "pnlProgressBar")->isVisible());
        QVERIFY(m_errors.isEmpty());
    }

    void layoutRules_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("returns");
        QTest::addColumn<bool>("loads");
        QTest::newRow("generic") << 2 << "Integração Pedidos Roteirizador" << false << false;
        QTest::newRow("visilog") << 3 << "Integração Pedidos - Visilog" << true << false;
        QTest::newRow("pathfind") << 1 << "Integração Pedidos Pathfind" << true << true;
        QTest::newRow("ravex") << 4 << "Integração Pedidos Ravex 2.0" << true << true;
        QTest::newRow("roadnet") << 5 << "Integração Pedidos Roadnet" << true << true;
        QTest::newRow("unknown") << 6 << "Integração Roteirização" << false << false;
    }
    void layoutRules()
    {
        QFETCH(int, company);
        QFETCH(QString, caption);
        QFETCH(bool, returns);
        QFETCH(bool, loads);
        auto form = open(company);
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(onScreen(form, "B_ProcessarRetorno"), returns);
        QCOMPARE(child<QTabWidget>(form, "pgPedidos")->isTabVisible(child<QTabWidget>(form, "pgPedidos")->indexOf(child<QWidget>(form, "tabPedidoRoteirizado"))), returns);
        QCOMPARE(child<QTabWidget>(form, "pgPrincipal")->isTabVisible(child<QTabWidget>(form, "pgPrincipal")->indexOf(child<QWidget>(form, "tbCargaInicial"))), loads);
        QCOMPARE(child<QToolButton>(form, "B_Gerar")->text(), company == 4 ? QStringLiteral("Enviar") : QStringLiteral("&Gerar"));
    }

    void changingCompanyKeepsTheShowingRules()
    {
        auto form = open(4);
        form->setCodigoEmpresa(1);
        form->cmbEmpresaCloseUp();
        QCOMPARE(form->windowTitle(), QStringLiteral("Integração Pedidos Ravex 2.0"));
        QCOMPARE(child<QToolButton>(form, "B_Gerar")->text(), QStringLiteral("Enviar"));
        QCOMPARE(child<QToolButton>(form, "btnCargaVeiculos")->text(), QStringLiteral("Enviar"));
        QVERIFY(!child<QTabWidget>(form, "pgCargaInicial")->isTabVisible(child<QTabWidget>(form, "pgCargaInicial")->indexOf(child<QWidget>(form, "tbProdutos"))));
        form->setCodigoEmpresa(2);
        form->cmbEmpresaCloseUp();
        QVERIFY(!onScreen(form, "B_ProcessarRetorno"));
        QVERIFY(!child<QTabWidget>(form, "pgPrincipal")->isTabVisible(child<QTabWidget>(form, "pgPrincipal")->indexOf(child<QWidget>(form, "tbCargaInicial"))));
        QCOMPARE(form->parametro(QStringLiteral("LAYOUT_EXPORTACAO_DADOS")).toInt(), 1);
    }

    void roadnetLoadPageTabs()
    {
        auto form = open(5);
        child<QTabWidget>(form, "pgPrincipal")->setCurrentWidget(child<QWidget>(form, "tbCargaInicial"));
        QVERIFY(child<QTabWidget>(form, "pgCargaInicial")->isTabVisible(child<QTabWidget>(form, "pgCargaInicial")->indexOf(child<QWidget>(form, "tbClientes"))));
        QVERIFY(!child<QTabWidget>(form, "pgCargaInicial")->isTabVisible(child<QTabWidget>(form, "pgCargaInicial")->indexOf(child<QWidget>(form, "tbVeiculos"))));
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoEnviado"));
        child<QTabWidget>(form, "pgPrincipal")->setCurrentWidget(child<QWidget>(form, "tabPedidos"));
        QCOMPARE(child<QTabWidget>(form, "pgPedidos")->currentWidget(), child<QWidget>(form, "tabPedidoPendente"));
    }

    void listingRules()
    {
        const int model = anyListedOrder();
        auto form = open(1);
        form->B_LocalizarClick();
        QList<double> pending = listed(child<frame::DataGrid>(form, "cxGridPendentes"));
        QVERIFY(pending.contains(model));
        QVERIFY(std::is_sorted(pending.begin(), pending.end()));
        // Cross-check every listed order with the rules, written plainly.
        const QString rules = QStringLiteral(
            "select count(*) from nuvra_ven.pedido p join nuvra_ven.parametros par using (codigo_empresa)"
            " where p.codigo_empresa = 1 and p.data_faturamento between current_date - 30 and current_date"
            " and p.fechado = 1 and p.situacao = par.roteirizar_pedidos and p.situacao not in ('C','R')"
            " and coalesce(nullif(p.situacao_sintegra,''),'N') <> 'B'"
            " and not exists (select 1 from nuvra_ven.pedido_integracao i where i.sequencial_pedido = p.sequencial_pedido)"
            " and exists (select 1 from nuvra_ven.item_pedido i where i.sequencial_pedido = p.sequencial_pedido and coalesce(i.rotulo,'') = '')"
            " and exists (select 1 from nuvra_fin.cliente c join nuvra_mat.estado e on e.uf = c.uf"
            "              join nuvra_fin.tipo_cliente t on t.sequencial_tipo_cliente = c.sequencial_tipo_cliente"
            "             where c.codigo_cliente = coalesce(p.codigo_cliente_remessa, p.codigo_cliente))"
            " and exists (select 1 from nuvra_fin.representante r where r.codigo_representante = p.codigo_representante)"
            " and exists (select 1 from nuvra_ven.categoria_pedido k where k.codigo_categoria_pedido = p.codigo_categoria_pedido)");
        QCOMPARE(pending.size(), scalar(rules).toInt());

        // Sent, whatever the integration row holds: never pending again.
        sql(QStringLiteral("insert into nuvra_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido,"
                           " situacao_integracao) values (990001, %1, 'X')").arg(model));
        form->B_LocalizarClick();
        QVERIFY(!listed(child<frame::DataGrid>(form, "cxGridPendentes")).contains(model));
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoEnviado"));
        form->B_LocalizarClick();
        QVERIFY(!listed(child<frame::DataGrid>(form, "cxGridEnviados")).contains(model)); // only "E" rows count as sent
        sql(QStringLiteral("update nuvra_ven.pedido_integracao set situacao_integracao = 'E', nome_arquivo = 'REMESSA.TXT'"
                           " where sequencial_pedido = %1").arg(model));
        sql(QStringLiteral("update nuvra_ven.pedido set situacao = 'C' where sequencial_pedido = %1").arg(model));
        form->B_LocalizarClick();
        const int row = listed(child<frame::DataGrid>(form, "cxGridEnviados")).indexOf(model);
        QVERIFY(row >= 0); // cancelled and sent: listed, in red
        const int source = child<frame::DataGrid>(form, "cxGridEnviados")->shownRows()[row];
        QCOMPARE(child<frame::DataGrid>(form, "cxGridEnviados")->rows().value(source, QStringLiteral("NOME_ARQUIVO")).toString(),
                 QStringLiteral("REMESSA.TXT"));
        const int nameColumn = child<frame::DataGrid>(form, "cxGridEnviados")->model()->columnOf(QStringLiteral("RAZAO_SOCIAL"));
        QCOMPARE(child<frame::DataGrid>(form, "cxGridEnviados")->model()
                     ->data(child<frame::DataGrid>(form, "cxGridEnviados")->model()->index(source, nameColumn), Qt::ForegroundRole)
                     .value<QColor>(),
                 QColor(Qt::red));
        sql(QStringLiteral("delete from nuvra_ven.pedido_integracao where sequencial_pedido = %1").arg(model));
        sql(QStringLiteral("update nuvra_ven.pedido set situacao = 'L' where sequencial_pedido = %1").arg(model));

        // Blocked at the registry: inconsistent, with its reason.
        sql(QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = 'B' where sequencial_pedido = %1").arg(model));
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoPendente"));
        form->B_LocalizarClick();
        QVERIFY(!listed(child<frame::DataGrid>(form, "cxGridPendentes")).contains(model));
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidosInconsistente"));
        form->B_LocalizarClick();
        const int at = listed(child<frame::DataGrid>(form, "cxGridInconsistentes")).indexOf(model);
        QVERIFY(at >= 0);
        QCOMPARE(child<frame::DataGrid>(form, "cxGridInconsistentes")->rows().value(child<frame::DataGrid>(form, "cxGridInconsistentes")->shownRows()[at],
                                                          QStringLiteral("SITUACAO_SINTEGRA")).toString(),
                 QStringLiteral("Bloqueado na SEFAZ"));
        sql(QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = null where sequencial_pedido = %1").arg(model));
        QVERIFY(m_errors.isEmpty());
    }

    void dateFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("column");
        QTest::newRow("billing") << "F" << "data_faturamento";
        QTest::newRow("issue") << "E" << "data_emissao";
        QTest::newRow("delivery") << "T" << "data_entrega";
        QTest::newRow("other lists nothing") << "X" << "";
    }
    void dateFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, column);
        const int model = anyListedOrder();
        sql(QStringLiteral("update nuvra_ven.parametros set roteirizar_pedidos_filtro = '%1' where codigo_empresa = 1").arg(filter));
        // Only the chosen date lies in the period.
        sql(QStringLiteral("update nuvra_ven.pedido set data_faturamento = date '2001-01-10', data_emissao = date '2001-02-10',"
                           " data_entrega = date '2001-03-10' where sequencial_pedido = %1").arg(model));
        auto form = open(1);
        child<QDateEdit>(form, "edtDataInicial")->setDate(QDate(2001, 1, 1));
        child<QDateEdit>(form, "edtDataFinal")->setDate(QDate(2001, 12, 31));
        form->B_LocalizarClick();
        const QList<double> all = listed(child<frame::DataGrid>(form, "cxGridPendentes"));
        QCOMPARE(all.contains(model), !column.isEmpty());
        if (!column.isEmpty()) {
            const QDate day = scalar(QStringLiteral("select %1 from nuvra_ven.pedido where sequencial_pedido = %2").arg(column).arg(model)).toDate();
            child<QDateEdit>(form, "edtDataInicial")->setDate(day.addDays(1));
            form->B_LocalizarClick();
            QVERIFY(!listed(child<frame::DataGrid>(form, "cxGridPendentes")).contains(model));
            child<QDateEdit>(form, "edtDataInicial")->setDate(day);
            child<QDateEdit>(form, "edtDataFinal")->setDate(day);
            form->B_LocalizarClick();
            QCOMPARE(listed(child<frame::DataGrid>(form, "cxGridPendentes")), QList<double>{double(model)});
        }
        sql(QStringLiteral("update nuvra_ven.parametros set roteirizar_pedidos_filtro = 'F' where codigo_empresa = 1"));
        sql(QStringLiteral("update nuvra_ven.pedido set data_faturamento = current_date, data_emissao = current_date,"
                           " data_entrega = current_date where sequencial_pedido = %1").arg(model));
    }

    void totals_data()
    {
        // product, quantity, shipped qty, weighed qty, avg weight, unit type, boarding, shipped, label
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("volumes");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("value");
        QTest::newRow("3 kg of a 10 kg unit") << "990001, 3, null, null, null, 'S', null, 0, null" << 1.0 << 3.0 << 4.5;
        QTest::newRow("30 kg of a 10 kg unit") << "990001, 30, null, null, null, 'S', null, 0, null" << 3.0 << 30.0 << 45.0;
        QTest::newRow("unit weight 0 counts one volume") << "990002, 5, null, null, null, 'S', null, 0, null" << 1.0 << 5.0 << 7.5;
        QTest::newRow("unit-measured, weight unit KG") << "990004, 4, null, null, null, 'U', null, 0, null" << 4.0 << 10.0 << 15.0;
        QTest::newRow("unit-measured, other unit") << "990003, 4, null, null, null, 'U', null, 0, null" << 4.0 << 10.0 << 6.0;
        QTest::newRow("unit-measured, average weight") << "990003, 4, null, null, 3, 'U', null, 0, null" << 4.0 << 12.0 << 6.0;
        QTest::newRow("shipped unit KG, weighed") << "990004, 4, 6, 7, null, 'U', 'C', 1, null" << 6.0 << 7.0 << 10.5;
        QTest::newRow("shipped unit KG, not weighed") << "990004, 4, 6, 0, null, 'U', 'C', 1, null" << 6.0 << 4.0 << 15.0;
        QTest::newRow("shipped unit other unit") << "990003, 4, 6, 7, null, 'U', 'B', 1, null" << 6.0 << 10.0 << 9.0;
        QTest::newRow("shipped bulk") << "990001, 4, 6, 7, null, 'S', 'B', 1, null" << 6.0 << 4.0 << 10.5;
        QTest::newRow("labelled items still count") << "990001, 30, null, null, null, 'S', null, 0, 'ROT'" << 3.0 << 30.0 << 45.0;
    }
    void totals()
    {
        QFETCH(QString, item);
        QFETCH(double, volumes);
        QFETCH(double, weight);
        QFETCH(double, value);
        const int model = anyListedOrder();
        const int order = ++m_nextOrder;
        sql(QString::fromLatin1(newOrder).arg(order).arg(model));
        auto addItem = [&](const QString &values) {
            sql(QStringLiteral("insert into nuvra_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                               " quantidade, quantidade_expedido, quantidade_peso, peso_medio_estoque, tipo_unidade_medida,"
                               " modo_embarque, expedido, rotulo, valor_unitario) values (%1, %2, %3, 1.5)")
                    .arg(++m_nextItem).arg(order).arg(values));
        };
        addItem(item);
        if (item.endsWith(u"'ROT'"))
            addItem(QStringLiteral("990001, 0, null, null, null, 'S', null, 0, null")); // the unlabelled one that lists it
        auto form = open(1);
        form->B_LocalizarClick();
        const int at = listed(child<frame::DataGrid>(form, "cxGridPendentes")).indexOf(order);
        QVERIFY2(at >= 0, qPrintable(m_errors.join(u'\n')));
        const int row = child<frame::DataGrid>(form, "cxGridPendentes")->shownRows()[at];
        const frame::RowSet &rows = child<frame::DataGrid>(form, "cxGridPendentes")->rows();
        const double extra = item.endsWith(u"'ROT'") ? 1 : 0; // the empty item counts one volume
        QCOMPARE(rows.value(row, QStringLiteral("TOTAL_QTDE")).toDouble(), volumes + extra);
        QCOMPARE(rows.value(row, QStringLiteral("TOTAL_PESO")).toDouble(), weight);
        QCOMPARE(rows.value(row, QStringLiteral("VALOR_TOTAL")).toDouble(), value);
        QCOMPARE(rows.value(row, QStringLiteral("OBSERVACAO_PEDIDO")).toString(), QStringLiteral("pedido de teste"));
    }

    void orderWithOnlyLabelledItemsIsNotListed()
    {
        const int model = anyListedOrder();
        const int order = ++m_nextOrder;
        sql(QString::fromLatin1(newOrder).arg(order).arg(model));
        sql(QStringLiteral("insert into nuvra_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,"
                           " quantidade, rotulo) values (%1, %2, 990001, 1, 'ETQ')").arg(++m_nextItem).arg(order));
        auto form = open(1);
        form->B_LocalizarClick();
        QVERIFY(!listed(child<frame::DataGrid>(form, "cxGridPendentes")).contains(order));
    }

    void tickingAndExport()
    {
        auto form = open(1);
        form->B_LocalizarClick();
        const int n = child<frame::DataGrid>(form, "cxGridPendentes")->shownRows().size();
        QVERIFY(n > 10);
        child<QToolButton>(form, "b_SelecionarTodos")->click();
        QCOMPARE(child<frame::DataGrid>(form, "cxGridPendentes")->tickedShownRows().size(), n);
        child<frame::DataGrid>(form, "cxGridPendentes")->setFilterText(QStringLiteral("padaria"));
        const int shown = child<frame::DataGrid>(form, "cxGridPendentes")->shownRows().size();
        child<QToolButton>(form, "b_InverterSelecao")->click();
        child<frame::DataGrid>(form, "cxGridPendentes")->setFilterText(QString());
        QCOMPARE(child<frame::DataGrid>(form, "cxGridPendentes")->tickedShownRows().size(), n - shown);
        child<QToolButton>(form, "b_DesmarcarTodos")->click();
        QVERIFY(child<frame::DataGrid>(form, "cxGridPendentes")->tickedShownRows().isEmpty());

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("pendentes.xls"));
        m_messages.fileAnswers << file;
        child<QToolButton>(form, "btnExportaExcel")->click();
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(m_errors.join(u'\n')));
        QCOMPARE(m_messages.shown.constLast(), QStringLiteral("information: Exportação do grid concluída."));

        // Empty lists: nothing to export, a message instead of a preview.
        m_messages.shown.clear();
        child<QDateEdit>(form, "edtDataInicial")->setDate(QDate(1990, 1, 1));
        child<QDateEdit>(form, "edtDataFinal")->setDate(QDate(1990, 1, 2));
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidoEnviado"));
        form->B_LocalizarClick();
        child<QToolButton>(form, "SpeedButton1")->click();
        child<QTabWidget>(form, "pgPedidos")->setCurrentWidget(child<QWidget>(form, "tabPedidosInconsistente"));
        form->B_LocalizarClick();
        child<QToolButton>(form, "SpeedButton3")->click();
        QCOMPARE(m_messages.shown,
                 QStringList{"information: ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão"});
    }

    void databaseErrorKeepsTheWindow()
    {
        auto form = open(1);
        form->B_LocalizarClick();
        const int before = child<frame::DataGrid>(form, "cxGridPendentes")->rows().rowCount();
        sql(QStringLiteral("alter table nuvra_ven.item_pedido rename to item_pedido_x"));
        child<QToolButton>(form, "B_Localizar")->click();
        sql(QStringLiteral("alter table nuvra_ven.item_pedido_x rename to item_pedido"));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(QStringLiteral("item_pedido")), qPrintable(m_errors[0]));
        QCOMPARE(child<frame::DataGrid>(form, "cxGridPendentes")->rows().rowCount(), before);
        QVERIFY(form->isVisible());
    }

    void noCompanyChosen()
    {
        auto form = open(1);
        child<QComboBox>(form, "cmbEmpresa")->setCurrentIndex(-1);
        child<QToolButton>(form, "B_Localizar")->click();
        QCOMPARE(m_errors, QStringList{"Selecione a empresa."});
    }
};

QTEST_MAIN(TestConsole)
#include "tst_console.moc"
