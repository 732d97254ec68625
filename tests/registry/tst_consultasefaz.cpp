/*
 * Tests the registry check run before the export, against a test database and an EdocServer on a
 * local port, in three ways: the check window over a console grid, registry::consultaClientesSefaz
 * on a hand-made list, and the command-line binary. initTestCase copies eight test clients from a
 * listed order's client, keeps ten pending orders as a pool, and adds triggers that log every
 * occurrence, block-history and order-status write to public.t_escritas in order. Each slot starts
 * with prepare, which wipes earlier traces, resets the pool and points company 1's settings at the
 * server. Assertions cover the verdicts shown, stored status, occurrences, block history, the day
 * cache and the requests received.
 */
#include "registry/core/consultaclientesefaz.h"
#include "registry/core/tf_sefaz.h"
#include "registry/widgets/tf_consultaclientesefazmultiselecao.h"

#include "console/widgets/tf_integracaopedidosroteirizacao.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/language.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/handler.h"
#include "children.h"
#include "edocserver.h"
#include "scripted.h"
#include "testdb.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace nuvra;
using console::OrderList;
using console::TF_IntegracaoPedidosRoteirizacao;
using registry::TF_ConsultaClienteSefazMultiSelecao;
using test::child;
using test::EdocAnswer;
using test::EdocServer;
using test::Registro;

namespace {

// historico of an occurrence whose consult got a registry answer, whatever the verdict.
const QString Consultado = QStringLiteral("Consulta Automática Sefaz");
// historico of an order left unconsulted; whether the answer is kept with it depends on the kind
// of failure, as registryAnswers' arquivo column lists.
const QString SemConexao = QStringLiteral("Não foi possível efetuar a consulta na Sefaz no momento da Expedição por "
                                          "problemas com conexão na Internet.");

// Test clients: code -> taxpayer number and kind.
struct Cliente {
    int codigo;
    QString cgc;
    // 'F' is PessoaFisica's kind and 'J' every other client's; the F client's order gets
    // HABILITADO without a request, as checksTheTickedOrdersAsShown expects.
    QString tipo;
};
// The roles follow the server set-up in initTestCase and init: Habilitado is registered enabled,
// Bloqueado registered not enabled, and SemInscricao registered with nothing. SemResposta is
// answered with HTTP 500, and PessoaFisica is never registered. PedidoTravado, NaoMarcado and
// SemConsulta are registered enabled and differ only in how the slots use their orders. Codes stay
// in 990101–990108, the range every cleanup deletes.
const Cliente Habilitado{990101, QStringLiteral("11.111.111/0001-11"), QStringLiteral("J")};
const Cliente Bloqueado{990102, QStringLiteral("22.222.222/0001-22"), QStringLiteral("J")};
const Cliente PessoaFisica{990103, QStringLiteral("333.333.333-33"), QStringLiteral("F")};
const Cliente SemInscricao{990104, QStringLiteral("44.444.444/0001-44"), QStringLiteral("J")};
const Cliente SemResposta{990105, QStringLiteral("55.555.555/0001-55"), QStringLiteral("J")};
const Cliente PedidoTravado{990106, QStringLiteral("66.666.666/0001-66"), QStringLiteral("J")};
const Cliente NaoMarcado{990107, QStringLiteral("77.777.777/0001-77"), QStringLiteral("J")};
const Cliente SemConsulta{990108, QStringLiteral("88.888.888/0001-88"), QStringLiteral("J")};
// All eight, inserted as clients in initTestCase and searched by code when occurrences are
// checked.
const QList<Cliente> Clientes = {Habilitado, Bloqueado, PessoaFisica, SemInscricao, SemResposta, PedidoTravado, NaoMarcado, SemConsulta};

// A full SP registration for a client with the given cSit: the tests use '1' where they expect
// HABILITADO and '0' where they expect BLOQUEADO. IE is '1100' followed by the code, e.g.
// 1100990105 for SemResposta.
Registro registroDe(const Cliente &c, const QString &cSit)
{
    Registro r;
    r.ie = QStringLiteral("1100") + QString::number(c.codigo);
    r.cnpj = c.cgc;
    r.uf = QStringLiteral("SP");
    r.cSit = cSit;
    r.xNome = QStringLiteral("CLIENTE TESTE ") + QString::number(c.codigo);
    r.xLgr = QStringLiteral("RUA A");
    r.nro = QStringLiteral("1");
    r.xBairro = QStringLiteral("CENTRO");
    r.cMun = QStringLiteral("3550308");
    r.xMun = QStringLiteral("SAO PAULO");
    r.cep = QStringLiteral("01310100");
    return r;
}

// A fixed answer of the server.
EdocAnswer fixa(int status, const QByteArray &body, const QByteArray &contentType = "application/xml; charset=utf-8")
{
    EdocAnswer a;
    a.status = status;
    a.body = body;
    a.contentType = contentType;
    return a;
}

// What the check says when the server stopped answering.
QString aviso(int clientes)
{
    // Singular text for one client, plural with the count for any other number; aviso(2) ends in
    // '2 clientes ficaram como NAO CONSULTADO.'
    return clientes == 1 ? QStringLiteral("O servidor de NF-e não respondeu e não foi consultado de novo nesta verificação: "
                                          "1 cliente ficou como NAO CONSULTADO.")
                         : QStringLiteral("O servidor de NF-e não respondeu e não foi consultado de novo nesta verificação: "
                                          "%1 clientes ficaram como NAO CONSULTADO.")
                               .arg(clientes);
}

// One row of the check's result, in the fields the tests compare; equality is memberwise.
struct Linha {
    double pedido;
    QString cliente;
    QString situacao;
    QString bloqueado;
    QString cor;
    bool operator==(const Linha &) const = default;
};

// QCOMPARE picks up this overload and prints both rows on a mismatch, and QTest deletes the
// qstrdup copy. The order number prints with no decimals.
char *toString(const Linha &l)
{
    return qstrdup(QStringLiteral("%1 | %2 | %3 | %4 | %5").arg(QString::number(l.pedido, 'f', 0)).arg(l.cliente, l.situacao, l.bloqueado, l.cor).toUtf8());
}

} // namespace

// The slots share one database, connection, server and pool, and depend on initTestCase having
// run; each slot's first prepare call keeps it independent of the previous slot's writes.
class TestConsultaSefaz : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<db::Connection> m_conn;
    test::ScriptedMessages m_messages;
    // Filled by the error sink set in initTestCase; slots expect it to be empty after each run.
    QStringList m_errors;
    // Started once in initTestCase and shared by every slot; prepare clears its request log.
    EdocServer m_server;
    QList<double> m_pool;      // listed orders the tests give to their clients
    QString m_representante;   // of the pool's orders

    // Executes one statement on the shared connection with named binds, e.g. {{"p", 12}} for :p.
    void sql(const QString &text, const QList<std::pair<QString, QVariant>> &binds = {})
    {
        db::Query q(*m_conn, text);
        for (const auto &[name, value] : binds)
            q.bind(name, value);
        q.exec();
    }
    QVariant scalar(const QString &text, const QList<std::pair<QString, QVariant>> &binds = {})
    {
        return db::Query::scalar(*m_conn, text, binds);
    }
    void settings(int port)
    {
        sql(QStringLiteral("update nuvra_nfe.parametros set edoc_host = '127.0.0.1', edoc_porta = :p, edoc_grupo = :g,"
                           " edoc_usuario = :u, edoc_senha = :s where codigo_empresa = 1"),
            {{QStringLiteral("p"), port},
             {QStringLiteral("g"), m_server.grupo},
             {QStringLiteral("u"), m_server.usuario},
             {QStringLiteral("s"), m_server.senha}});
    }

    // A shown console that has read its pending list and sends its dialogs to m_messages.
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> openConsole()
    {
        auto form = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(nullptr, &m_messages);
        form->show();
        form->B_LocalizarClick();
        // Called directly rather than through a click, so the list is read before openConsole
        // returns.
        return form;
    }

    // Pool order i goes to a client in a category; every earlier trace goes.
    struct Pedido {
        int pool;
        Cliente cliente;
        // 2 needs the check and 1 does not; 3 has a null flag and also skips it, as
        // noWindowWhenNothingNeedsTheCheck shows.
        int categoria;
        // Whether tick() ticks the order in the grid.
        bool marcado;
    };
    // The steps run in an order the triggers need. t_pedido_travado is emptied before pool
    // statuses are reset, or t_trava would refuse the reset of a previously locked order. The
    // reset to null status and category 1 writes pedido rows into t_escritas, so that table is
    // emptied only after every update. settings comes last because the refused case left a dead
    // port in the settings.
    void prepare(const QList<Pedido> &pedidos)
    {
        sql(QStringLiteral("delete from nuvra_fin.ocorrencia_cliente where codigo_cliente between 990101 and 990108"));
        sql(QStringLiteral("delete from nuvra_fin.historico_bloqueio_cliente where codigo_cliente between 990101 and 990108"));
        sql(QStringLiteral("delete from nuvra.cache_cadastro"));
        sql(QStringLiteral("delete from public.t_pedido_travado"));
        sql(QStringLiteral("delete from nuvra_ven.cliente_integracao where codigo_cliente between 990101 and 990108"));
        // Integration rows that an earlier Gerar left for pool orders are dropped first.
        for (double p : m_pool)
            sql(QStringLiteral("delete from nuvra_ven.pedido_integracao where sequencial_pedido = :p"), {{QStringLiteral("p"), p}});
        for (double p : m_pool)
            sql(QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = null, codigo_categoria_pedido = 1 where sequencial_pedido = :p"),
                {{QStringLiteral("p"), p}});
        // Only this slot's orders get a test client; the other pool orders keep their original
        // client with category 1.
        for (const Pedido &p : pedidos)
            sql(QStringLiteral("update nuvra_ven.pedido set codigo_cliente = :c, codigo_categoria_pedido = :cat"
                               " where sequencial_pedido = :p"),
                {{QStringLiteral("c"), p.cliente.codigo}, {QStringLiteral("cat"), p.categoria}, {QStringLiteral("p"), m_pool[p.pool]}});
        sql(QStringLiteral("delete from public.t_escritas"));
        // Request counts and request lists in each slot start from zero.
        m_server.clearRequests();
        settings(m_server.port());
    }
    // "&Gerar", the check's window closed once it has consulted.
    void generateClosingTheCheck(TF_IntegracaoPedidosRoteirizacao &form)
    {
        // Gerar shows the check modally and does not return until it closes. This timer polls from
        // inside that modal loop and closes the check once it stops consulting; the confirm
        // question that follows goes to the form's scripted messages.
        QTimer closer;
        closer.setInterval(50);
        connect(&closer, &QTimer::timeout, this, [] {
            auto *check = qobject_cast<TF_ConsultaClienteSefazMultiSelecao *>(QApplication::activeModalWidget());
            if (check && !check->consultando())
                check->close();
        });
        closer.start();
        child<QToolButton>(&form, "B_Gerar")->click();
    }
    void tick(frame::DataGrid &grid, const QList<Pedido> &pedidos)
    {
        for (const Pedido &p : pedidos) {
            if (!p.marcado)
                continue;
            // An order that is not in the grid fails the slot here, inside tick.
            const int row = rowOf(grid, m_pool[p.pool]);
            QVERIFY(row >= 0);
            grid.model()->setTicks({row}, 1);
        }
    }
    // Pool positions by order number, lowest first.
    QList<int> poolAscending() const
    {
        QList<int> out;
        for (int i = 0; i < m_pool.size(); ++i)
            out << i;
        std::sort(out.begin(), out.end(), [this](int a, int b) { return m_pool[a] < m_pool[b]; });
        return out;
    }
    static int rowOf(const frame::DataGrid &grid, double pedido)
    {
        // Exact comparison of doubles read from the same column; -1 when the order is not listed.
        for (int r = 0; r < grid.rows().rowCount(); ++r)
            if (grid.rows().value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble() == pedido)
                return r;
        return -1;
    }
    static bool ticked(const frame::DataGrid &grid, double pedido)
    {
        return grid.rows().value(rowOf(grid, pedido), QStringLiteral("SELECIONADO")).toInt() == 1;
    }

    // Runs the check as the export run does; the window closes itself when
    // the check is over. Returns whether it was shown.
    bool run(TF_ConsultaClienteSefazMultiSelecao &check, const QString &shot = {})
    {
        // Set only by consultaConcluida; when no shown, ticked order needs the check, the signal
        // never comes and run returns false.
        bool concluded = false;
        QObject::connect(&check, &TF_ConsultaClienteSefazMultiSelecao::consultaConcluida, &check, [&] {
            concluded = true;
            // Deferred to the event loop so the screenshot and close happen after the emitter's
            // slots have returned.
            QTimer::singleShot(0, &check, [&] {
                if (!shot.isEmpty())
                    check.grab().save(QDir(test::shotsDir()).filePath(shot));
                check.close();
            });
        });
        QTimer guard;
        guard.setSingleShot(true);
        // A check still open after a minute is ended with done(0), so the slot fails instead of
        // hanging the suite.
        QObject::connect(&guard, &QTimer::timeout, &check, [&] { check.done(0); });
        guard.start(60000);
        // Returns only once the window has closed, which is why concluded can be read right after.
        check.gerenciaConsultaClienteSefaz();
        return concluded;
    }

    QList<Linha> linhas(const TF_ConsultaClienteSefazMultiSelecao &check)
    {
        QList<Linha> out;
        // Reads the result rowset, not the grid view, so hidden columns such as COR are compared
        // too.
        const frame::RowSet &r = check.resultado();
        for (int i = 0; i < r.rowCount(); ++i)
            out.append({r.value(i, QStringLiteral("PEDIDO")).toDouble(), r.value(i, QStringLiteral("CLIENTE")).toString(),
                        r.value(i, QStringLiteral("SITUACAO")).toString(), r.value(i, QStringLiteral("BLOQUEADO")).toString(),
                        r.value(i, QStringLiteral("COR")).toString()});
        return out;
    }
    QString cliente(const Cliente &c) const
    {
        // Eight-character right-justified code, a hyphen, then the representative: 990101 gives '
        // 990101-VENDEDOR TESTE', as checked below.
        return QString::number(c.codigo).rightJustified(8) + u'-' + m_representante;
    }
    QString situacaoSintegra(double pedido)
    {
        const QVariant v = scalar(QStringLiteral("select situacao_sintegra from nuvra_ven.pedido where sequencial_pedido = :p"),
                                  {{QStringLiteral("p"), pedido}});
        // A null status is shown as '<null>' so it compares as text in string lists.
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    struct Saida {
        // Stays -1 unless the process finishes normally.
        int exit = -1;
        QString out;
        QString err;
    };
    // The command line against the test database. The stand-in server lives
    // on this thread: the wait keeps events flowing.
    Saida cli(QStringList args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        // Adds the test database's conninfo with the user the command line logs in as.
        args << QStringLiteral("--db") << m_db->conninfo() + QStringLiteral(" user=logistica");
        QProcess p;
        // The environment lets a slot shorten the command line's server wait.
        p.setProcessEnvironment(env);
        QSignalSpy finished(&p, &QProcess::finished);
        p.start(QStringLiteral(NUVRA_BINARY_DIR "/nuvra-roteirizacao"), args);
        // Two minutes at most; a killed or crashed run reports exit -1.
        if (!finished.wait(120000)) {
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }
    QStringList escritas()
    {
        // Each trigger row as 'table key' in write order, e.g. 'pedido 1234' or
        // 'ocorrencia_cliente 990102'; the key is the order number when the row has one, else the
        // client code.
        db::Query q(*m_conn, QStringLiteral("select tabela || ' ' || chave from public.t_escritas order by n"));
        q.exec();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.value(q.row(), 0).toString();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("consultasefaz"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        // The frame's error reports are collected instead of shown, so slots can assert that
        // nothing failed.
        frame::setErrorSink([this](QObject *, const std::exception &e) { m_errors << frame::errorText(e); });
        sql(QStringLiteral("select pkg_nuvra.set_empresa(1)"));
        // The server accepts only the issuer number read from company 1, which is also what the
        // check sends.
        m_server.cnpjEmpresa = scalar(QStringLiteral("select cgc from nuvra_fis.empresa where codigo_empresa = 1")).toString();
        // Started before the registra calls; its port stays the same for the whole run and every
        // prepare writes it into the settings.
        QVERIFY(m_server.start());
        // SemResposta is not registered here, because init gives it a fixed 500 for every slot.
        // PessoaFisica is not registered at all.
        m_server.registra(Habilitado.cgc, QStringLiteral("SP"), {registroDe(Habilitado, QStringLiteral("1"))});
        m_server.registra(Bloqueado.cgc, QStringLiteral("SP"), {registroDe(Bloqueado, QStringLiteral("0"))});
        // Registered with an empty list, so the server answers 259.
        m_server.registra(SemInscricao.cgc, QStringLiteral("SP"), {});
        m_server.registra(PedidoTravado.cgc, QStringLiteral("SP"), {registroDe(PedidoTravado, QStringLiteral("1"))});
        m_server.registra(NaoMarcado.cgc, QStringLiteral("SP"), {registroDe(NaoMarcado, QStringLiteral("1"))});
        m_server.registra(SemConsulta.cgc, QStringLiteral("SP"), {registroDe(SemConsulta, QStringLiteral("1"))});

        // Ten listed orders, made orders of one representative delivered to their client's address.
        {
            auto form = openConsole();
            const frame::RowSet &rows = form->grid(OrderList::Pendentes).rows();
            QVERIFY(rows.rowCount() > 20);
            // The first listed order's client is the template for every test client's address,
            // type and region; the clients get no state registration.
            const double base = rows.value(0, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
            // The pool is the first ten listed orders, in list order; m_pool[0] also serves as the
            // base for the representative and client data.
            for (int r = 0; r < 10; ++r)
                m_pool << rows.value(r, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
            for (const Cliente &c : Clientes)
                sql(QStringLiteral("insert into nuvra_fin.cliente (codigo_cliente, razao_social, nome_fantasia, cgc, tipo_pessoa,"
                                   " inscricao_estadual, endereco, numero, bairro, cidade, codigo_cidade, uf, cep, situacao,"
                                   " sequencial_tipo_cliente, id_tipo_cadastro, sequencial_regiao_venda, id_entidade)"
                                   " select :c, :nome, 'TESTE', :cgc, :tipo, null, c.endereco, c.numero,"
                                   " c.bairro, c.cidade, c.codigo_cidade, 'SP', c.cep, c.situacao, c.sequencial_tipo_cliente,"
                                   " c.id_tipo_cadastro, c.sequencial_regiao_venda, c.id_entidade"
                                   "   from nuvra_fin.cliente c join nuvra_ven.pedido p on p.codigo_cliente = c.codigo_cliente"
                                   "  where p.sequencial_pedido = :base"),
                    {{QStringLiteral("c"), c.codigo}, {QStringLiteral("nome"), QStringLiteral("CLIENTE TESTE %1").arg(c.codigo)},
                     {QStringLiteral("cgc"), c.cgc}, {QStringLiteral("tipo"), c.tipo},
                     {QStringLiteral("base"), base}});
        }
        m_representante = QStringLiteral("VENDEDOR TESTE");
        // The pool's representative gets a known name, which cliente() appends to each expected
        // client text.
        sql(QStringLiteral("update nuvra_fin.representante set nome_fantasia = :n where codigo_representante ="
                           " (select codigo_representante from nuvra_ven.pedido where sequencial_pedido = :p)"),
            {{QStringLiteral("n"), m_representante}, {QStringLiteral("p"), m_pool[0]}});
        for (double p : m_pool)
            sql(QStringLiteral("update nuvra_ven.pedido set codigo_cliente_remessa = null, sequencial_local_entrega = null,"
                               " codigo_representante = (select codigo_representante from nuvra_ven.pedido where sequencial_pedido = :base)"
                               " where sequencial_pedido = :p"),
                {{QStringLiteral("p"), p}, {QStringLiteral("base"), m_pool[0]}});

        // What the check writes, in the order it writes it; and an order
        // whose status cannot be written.
        m_db->exec(QStringLiteral(R"(
            create table public.t_escritas (n bigserial primary key, tabela text, chave numeric);
            create table public.t_pedido_travado (sequencial_pedido numeric primary key);
            create function public.t_registra() returns trigger language plpgsql as $$
            begin
              insert into public.t_escritas (tabela, chave)
              values (tg_table_name, coalesce((to_jsonb(new) ->> 'sequencial_pedido')::numeric,
                                              (to_jsonb(new) ->> 'codigo_cliente')::numeric));
              return new;
            end $$;
            create function public.t_trava() returns trigger language plpgsql as $$
            begin
              if exists (select 1 from public.t_pedido_travado t where t.sequencial_pedido = new.sequencial_pedido) then
                raise exception 'pedido % travado', new.sequencial_pedido;
              end if;
              return new;
            end $$;
            create trigger t_registra after insert on nuvra_fin.ocorrencia_cliente for each row execute function public.t_registra();
            create trigger t_registra after insert on nuvra_fin.historico_bloqueio_cliente for each row execute function public.t_registra();
            create trigger t_registra after update of situacao_sintegra on nuvra_ven.pedido for each row execute function public.t_registra();
            create trigger t_trava before update of situacao_sintegra on nuvra_ven.pedido for each row execute function public.t_trava();
            -- The command line writes as the plug-in's role.
            grant select, insert on public.t_escritas to nuvra_user;
            grant usage on sequence public.t_escritas_n_seq to nuvra_user;
            grant select on public.t_pedido_travado to nuvra_user;
        )"));
    }
    void cleanupTestCase()
    {
        // The error sink is reset before the connection and database go away.
        frame::resetErrorSink();
        m_conn.reset();
        m_db.reset();
    }
    // Each slot starts with no recorded errors, company 1 and a 500 answer for SemResposta.
    // registra for that taxpayer drops the fixed answer, and this puts it back before the next
    // slot.
    void init()
    {
        m_errors.clear();
        sql(QStringLiteral("select pkg_nuvra.set_empresa(1)"));
        m_server.respondeCom(SemResposta.cgc, QStringLiteral("SP"),
                             fixa(500, "java.lang.IllegalStateException", "text/plain"));
    }

    void checksTheTickedOrdersAsShown()
    {
        // Answers with line breaks of every kind; stored with CR LF.
        const QByteArray answer = "<retConsCad>\n<infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo>\r\n"
                                  "<infCad><IE>1</IE><UF>SP</UF><cSit>1</cSit><xNome>CLIENTE TESTE</xNome></infCad>\r"
                                  "</infCons></retConsCad>\n";
        // Overrides Habilitado's registration with a body mixing LF, CR LF and a lone CR, served
        // as application/xml without a charset.
        m_server.respondeCom(Habilitado.cgc, QStringLiteral("SP"), fixa(200, answer, "application/xml"));
        // Pool 4 is left unticked, pool 8 is in category 1, and pool 3's status write will fail.
        // Pools 1 and 5 share Bloqueado, the second in category 4, which also needs the check.
        const QList<Pedido> pedidos = {
            {0, Habilitado, 2, true},   {1, Bloqueado, 2, true},    {2, PessoaFisica, 2, true},
            {3, PedidoTravado, 2, true}, {4, NaoMarcado, 2, false}, {5, Bloqueado, 4, true},
            {6, SemInscricao, 2, true}, {7, SemResposta, 2, true},  {8, SemConsulta, 1, true}};
        prepare(pedidos);
        // Locks pool 3: t_trava raises when its status is updated.
        sql(QStringLiteral("insert into public.t_pedido_travado values (:p)"), {{QStringLiteral("p"), m_pool[3]}});
        // Pool order 9 is ticked and needs the check, but the filter hides it.
        sql(QStringLiteral("update nuvra_ven.pedido set codigo_categoria_pedido = 2 where sequencial_pedido = :p"),
            {{QStringLiteral("p"), m_pool[9]}});

        auto form = openConsole();
        frame::DataGrid &grid = form->grid(OrderList::Pendentes);
        tick(grid, pedidos);
        grid.model()->setTicks({rowOf(grid, m_pool[9])}, 1);
        // Matches only the test clients' names, so the nine shown rows are pools 0 to 8.
        grid.setFilterText(QStringLiteral("CLIENTE TESTE"));
        // The check follows the grid's shown order, so descending order numbers fix the order of
        // the results and of the writes below.
        grid.sortByField(QStringLiteral("SEQUENCIAL_PEDIDO"), Qt::DescendingOrder);
        QCOMPARE(grid.shownRows().size(), 9);

        TF_ConsultaClienteSefazMultiSelecao check(grid, form.get());
        // Saves a screenshot of the finished window to the shots directory.
        QVERIFY(run(check, QStringLiteral("consulta_cliente_sefaz.png")));
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));

        // In the order shown, skipping what is not ticked or not asked for.
        const auto &p = m_pool;
        // Missing are pool 4 (not ticked), pool 8 (category 1) and pool 9 (hidden). Pool 3 shows
        // the error verdict because its status write failed. PessoaFisica is HABILITADO,
        // SemInscricao's 259 shows ISENTO, and the 500 leaves SemResposta NAO CONSULTADO in black.
        const QList<Linha> expected = {
            {p[7], cliente(SemResposta), "NAO CONSULTADO", "NÃO", "clBlack"},
            {p[6], cliente(SemInscricao), "ISENTO", "NÃO", "Green"},
            {p[5], cliente(Bloqueado), "BLOQUEADO", "SIM", "Red"},
            {p[3], cliente(PedidoTravado), "***ERRO NA CONSULTA A SEFAZ***", "NÃO", "Red"},
            {p[2], cliente(PessoaFisica), "HABILITADO", "NÃO", "Green"},
            {p[1], cliente(Bloqueado), "BLOQUEADO", "SIM", "Red"},
            {p[0], cliente(Habilitado), "HABILITADO", "NÃO", "Green"}};
        QCOMPARE(linhas(check), expected);
        QCOMPARE(cliente(Habilitado), QStringLiteral("  990101-VENDEDOR TESTE"));

        // The grid shows them all, coloured by COR, which it does not show.
        auto *view = child<frame::DataGrid>(&check, "cxGridConsulta")->view();
        QCOMPARE(view->model()->rowCount(), expected.size());
        const QHash<QString, QColor> colours = {{"Green", QColor(0, 128, 0)}, {"Red", QColor(255, 0, 0)}, {"clBlack", QColor(0, 0, 0)}};
        // Column 2 is the verdict column; its foreground follows COR, e.g. Red as (255, 0, 0).
        for (int r = 0; r < expected.size(); ++r)
            QCOMPARE(view->model()->index(r, 2).data(Qt::ForegroundRole).value<QColor>(), colours.value(expected[r].cor));
        QStringList captions;
        // Only visible column captions are compared, so COR and any other hidden column are left
        // out.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c))
                captions << view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(captions, (QStringList{"Pedido", "Cliente", "Situação Sefaz", "Bloqueado"}));

        // The bar counted every row shown; the label names the last order consulted.
        QCOMPARE(child<QProgressBar>(&check, "pbConsulta")->maximum(), 9);
        QCOMPARE(child<QProgressBar>(&check, "pbConsulta")->value(), 9);
        QCOMPARE(child<QLabel>(&check, "lblConsulta")->text(), QStringLiteral("Consultando o Pedido... ") + QString::number(p[0], 'f', 0));

        // Blocked clients' orders are no longer ticked; the others stay as they were.
        for (int i : {1, 5})
            QVERIFY(!ticked(grid, p[i]));
        // Unconsulted, failed, unchecked and hidden orders keep their ticks.
        for (int i : {0, 2, 3, 6, 7, 8, 9})
            QVERIFY(ticked(grid, p[i]));
        // The grid's painting is switched back on after the check.
        QVERIFY(grid.view()->updatesEnabled());

        // One request per client: the blocked client's second order read the stored answer.
        QCOMPARE(m_server.requestCount(), 5);

        // Occurrence, block history and order status, order by order; the
        // failed order keeps its occurrence.
        const auto w = [](const char *table, double key) { return QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(key); };
        // Per order: occurrence, then block history if blocked, then status. PedidoTravado has an
        // occurrence but no pedido entry, because the trigger's exception undid that update.
        // PessoaFisica's p[2] has a status write and no occurrence.
        QCOMPARE(escritas(), (QStringList{w("ocorrencia_cliente", SemResposta.codigo), w("pedido", p[7]),
                                          w("ocorrencia_cliente", SemInscricao.codigo), w("pedido", p[6]),
                                          w("ocorrencia_cliente", Bloqueado.codigo), w("historico_bloqueio_cliente", Bloqueado.codigo),
                                          w("pedido", p[5]), w("ocorrencia_cliente", PedidoTravado.codigo), w("pedido", p[2]),
                                          w("ocorrencia_cliente", Bloqueado.codigo), w("historico_bloqueio_cliente", Bloqueado.codigo),
                                          w("pedido", p[1]), w("ocorrencia_cliente", Habilitado.codigo), w("pedido", p[0])}));
        const QStringList status = {situacaoSintegra(p[0]), situacaoSintegra(p[1]), situacaoSintegra(p[2]), situacaoSintegra(p[3]),
                                    situacaoSintegra(p[4]), situacaoSintegra(p[5]), situacaoSintegra(p[6]), situacaoSintegra(p[7]),
                                    situacaoSintegra(p[8]), situacaoSintegra(p[9])};
        // Pool 3 stays null after its failed write, and pools 4, 8 and 9 were never checked.
        // SemInscricao's ISENTO is stored as H and the unconsulted pool 7 as N.
        QCOMPARE(status, (QStringList{"H", "B", "H", "<null>", "<null>", "B", "H", "N", "<null>", "<null>"}));

        // usuario and data are computed as booleans by the server: the writer is the session user,
        // and the date equals the creation date within the last minute.
        db::Query o(*m_conn, QStringLiteral(
                                 "select codigo_cliente, historico, tipo_consulta, tipo_ocorrencia, usuario = session_user as usuario,"
                                 "       data = data_criacao and data between localtimestamp(0) - interval '1 minute' and localtimestamp(0) as data,"
                                 "       nome_arquivo, arquivo"
                                 "  from nuvra_fin.ocorrencia_cliente where codigo_cliente between 990101 and 990108"
                                 " order by sequencial_ocorrencia_cliente"));
        o.exec();
        // Six: one per consulted order, PessoaFisica excepted, with Bloqueado twice.
        QCOMPARE(o.rowCount(), 6);
        const QString hoje = QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
        for (; !o.eof(); o.next()) {
            const int c = o.value(QStringLiteral("codigo_cliente")).toInt();
            QCOMPARE(o.text(QStringLiteral("tipo_consulta")), QStringLiteral("Z"));
            QCOMPARE(o.value(QStringLiteral("tipo_ocorrencia")).toInt(), 0);
            QVERIFY(o.value(QStringLiteral("usuario")).toBool());
            QVERIFY(o.value(QStringLiteral("data")).toBool());
            // Only the unconsulted taxpayer gets the no-connection text, and its occurrence has
            // neither file name nor file.
            QCOMPARE(o.text(QStringLiteral("historico")), c == SemResposta.codigo ? SemConexao : Consultado);
            if (c == SemResposta.codigo) {
                QVERIFY(o.isNull(QStringLiteral("nome_arquivo")));
                QVERIFY(o.isNull(QStringLiteral("arquivo")));
                continue;
            }
            // The client is found by code to build the expected file name.
            const Cliente &cl = *std::find_if(Clientes.begin(), Clientes.end(), [c](const Cliente &x) { return x.codigo == c; });
            // File name: the taxpayer number as stored, punctuation included, then today as
            // ddMMyyyy and '.xml'.
            QCOMPARE(o.text(QStringLiteral("nome_arquivo")), cl.cgc + hoje + QStringLiteral(".xml"));
            const QString arquivo = o.text(QStringLiteral("arquivo"));
            QVERIFY(arquivo.endsWith(QStringLiteral("</retConsCad>\r\n")));
            // No CR without an LF after it and no LF without a CR before it: every line break is
            // CR LF.
            QVERIFY(!arquivo.contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n"))));
            if (c == Habilitado.codigo)
                QCOMPARE(arquivo, QStringLiteral("<retConsCad>\r\n<infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma "
                                                 "ocorrência</xMotivo>\r\n<infCad><IE>1</IE><UF>SP</UF><cSit>1</cSit><xNome>"
                                                 "CLIENTE TESTE</xNome></infCad>\r\n</infCons></retConsCad>\r\n"));
        }
        db::Query h(*m_conn, QStringLiteral(
                                 "select count(*) filter (where motivo = 'NEGATIVADO - INATIVO NA SEFAZ' and tipo = 'B'"
                                 "                          and tipo_motivo = 7 and usuario = session_user) as certos, count(*) as todos"
                                 "  from nuvra_fin.historico_bloqueio_cliente where codigo_cliente between 990101 and 990108"));
        h.exec();
        // Both counts are compared, so a row with a wrong reason, kind or user shows as a
        // mismatch; there are two rows, one per Bloqueado order.
        QCOMPARE(h.value(QStringLiteral("todos")).toInt(), 2);
        QCOMPARE(h.value(QStringLiteral("certos")).toInt(), 2);

        // No row anywhere holds the server's password.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_fin.ocorrencia_cliente where strpos(arquivo, :s) > 0"
                                       " or strpos(historico, :s) > 0"),
                        {{QStringLiteral("s"), m_server.senha}})
                     .toInt(),
                 0);
    }

    // Each kind of answer, for the first of three clients; the second is
    // not in the cache, the third is (stored not enabled). Only a registry
    // answer about the taxpayer decides; a server that failed to answer is
    // not asked again in the run, and the window says once how many clients
    // were left unconsulted.
    void registryAnswers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("situacao"); // of the first client's order
        QTest::addColumn<QString>("sintegra");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<bool>("arquivo");     // the answer kept in the occurrence
        QTest::addColumn<bool>("cached");      // the answer kept for a day
        QTest::addColumn<QString>("segundo");  // the uncached client's order
        QTest::addColumn<QString>("terceiro"); // the cached client's order
        QTest::addColumn<QStringList>("asked"); // whose consults reached the server, in order
        QTest::addColumn<QString>("aviso");

        const QString nc = QStringLiteral("NAO CONSULTADO");
        // SemResposta's consult and then Habilitado's reach the server; Bloqueado is answered from
        // the cache row inserted in the slot and is never asked.
        const QStringList both = {SemResposta.cgc, Habilitado.cgc};
        QTest::newRow("111 enabled") << "111 enabled" << "HABILITADO" << "H" << Consultado << true << true << "HABILITADO"
                                     << "BLOQUEADO" << both << "";
        QTest::newRow("111 not enabled") << "111 not enabled" << "BLOQUEADO" << "B" << Consultado << true << true << "HABILITADO"
                                         << "BLOQUEADO" << both << "";
        QTest::newRow("112, the client's own registration not enabled")
            << "112 own" << "BLOQUEADO" << "B" << Consultado << true << true << "HABILITADO" << "BLOQUEADO" << both << "";
        QTest::newRow("112 without the client's registration: an enabled one")
            << "112 other" << "HABILITADO" << "H" << Consultado << true << true << "HABILITADO" << "BLOQUEADO" << both << "";
        // A not-a-taxpayer answer decides (ISENTO, stored as H) but is not kept in the cache.
        QTest::newRow("259 not a taxpayer in the state")
            << "259" << "ISENTO" << "H" << Consultado << true << false << "HABILITADO" << "BLOQUEADO" << both << "";
        // A registry answer that is not about the taxpayer: the body is kept in the occurrence,
        // but the taxpayer stays unconsulted and uncached.
        QTest::newRow("108 service paused") << "108" << nc << "N" << SemConexao << true << false << "HABILITADO" << "BLOQUEADO"
                                            << both << "";
        QTest::newRow("error answer") << "exception" << nc << "N" << SemConexao << true << false << "HABILITADO"
                                      << "BLOQUEADO" << both << "";
        // Too large and HTTP 500 keep no file; the next taxpayer is still asked, so there is no
        // warning.
        QTest::newRow("an answer past 1 MB") << "too large" << nc << "N" << SemConexao << false << false << "HABILITADO"
                                             << "BLOQUEADO" << both << "";
        QTest::newRow("HTTP 500") << "server error" << nc << "N" << SemConexao << false << false << "HABILITADO"
                                  << "BLOQUEADO" << both << "";
        // Without settings nothing is asked, even the cached taxpayer shows NAO CONSULTADO, and no
        // warning appears.
        QTest::newRow("no settings") << "no settings" << nc << "N" << SemConexao << false << false << nc << nc
                                     << QStringList() << "";
        // Refused, hang-up and hanging end the server's use for the run. Habilitado is not asked
        // and joins SemResposta in the two-client warning, while the cached Bloqueado keeps its
        // verdict.
        QTest::newRow("refused") << "refused" << nc << "N" << SemConexao << false << false << nc << "BLOQUEADO"
                                 << QStringList() << aviso(2);
        QTest::newRow("closes without answering") << "hang-up" << nc << "N" << SemConexao << false << false << nc
                                                  << "BLOQUEADO" << QStringList{SemResposta.cgc} << aviso(2);
        QTest::newRow("hanging") << "hanging" << nc << "N" << SemConexao << false << false << nc << "BLOQUEADO"
                                 << QStringList{SemResposta.cgc} << aviso(2);
    }
    void registryAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, situacao);
        QFETCH(QString, sintegra);
        QFETCH(QString, historico);
        QFETCH(bool, arquivo);
        QFETCH(bool, cached);
        QFETCH(QString, segundo);
        QFETCH(QString, terceiro);
        QFETCH(QStringList, asked);
        QFETCH(QString, aviso);
        const QList<int> pool = poolAscending();
        // After sorting ascending the list reads SemResposta, Habilitado, Bloqueado, so
        // SemResposta's kind of answer is met first.
        const QList<Pedido> pedidos = {{pool[0], SemResposta, 2, true}, {pool[1], Habilitado, 2, true}, {pool[2], Bloqueado, 2, true}};
        prepare(pedidos);
        // Runs even when a QVERIFY returns early, undoing the company switch and the client IE set
        // by the 112 rows.
        const auto restore = qScopeGuard([this] {
            sql(QStringLiteral("select pkg_nuvra.set_empresa(1)"));
            sql(QStringLiteral("update nuvra_fin.cliente set inscricao_estadual = null where codigo_cliente = :c"),
                {{QStringLiteral("c"), SemResposta.codigo}});
        });
        // A stored not-enabled registration for Bloqueado, keyed by its punctuated number, which
        // the check is expected to read instead of asking.
        sql(QStringLiteral("insert into nuvra.cache_cadastro (cnpj, uf, xml) values (:c, 'SP', :x)"),
            {{QStringLiteral("c"), Bloqueado.cgc},
             {QStringLiteral("x"), QString::fromUtf8(EdocServer::retConsCad(QStringLiteral("SP"), QStringLiteral("22222222000122"),
                                                                            {registroDe(Bloqueado, QStringLiteral("0"))}))}});
        auto form = openConsole();
        frame::DataGrid &grid = form->grid(OrderList::Pendentes);
        tick(grid, pedidos);
        grid.sortByField(QStringLiteral("SEQUENCIAL_PEDIDO"), Qt::AscendingOrder);
        TF_ConsultaClienteSefazMultiSelecao check(grid, form.get());

        const QString sp = QStringLiteral("SP");
        // Two more registrations for the same number, IE 888 enabled and IE 999 not, around the
        // client's own.
        Registro outra = registroDe(SemResposta, QStringLiteral("1"));
        outra.ie = QStringLiteral("888");
        Registro filial = registroDe(SemResposta, QStringLiteral("0"));
        filial.ie = QStringLiteral("999");
        // Used only by the refused row.
        std::unique_ptr<EdocServer> gone;
        if (kind == u"111 enabled") {
            m_server.registra(SemResposta.cgc, sp, {registroDe(SemResposta, QStringLiteral("1"))});
        } else if (kind == u"111 not enabled") {
            m_server.registra(SemResposta.cgc, sp, {registroDe(SemResposta, QStringLiteral("0"))});
        } else if (kind.startsWith(u"112")) {
            m_server.registra(SemResposta.cgc, sp, {filial, registroDe(SemResposta, QStringLiteral("0")), outra});
            // With the client's IE '1100.990105', the own registration 1100990105 matches apart
            // from the dot and is not enabled, so the verdict is BLOQUEADO. Without an IE, the 112
            // other row expects the enabled 888 to decide.
            if (kind == u"112 own")
                sql(QStringLiteral("update nuvra_fin.cliente set inscricao_estadual = '1100.990105' where codigo_cliente = :c"),
                    {{QStringLiteral("c"), SemResposta.codigo}});
        } else if (kind == u"259") {
            m_server.registra(SemResposta.cgc, sp, {});
        } else if (kind == u"108") {
            m_server.respondeCom(SemResposta.cgc, sp,
                                 fixa(200, "<retConsCad><infCons><cStat>108</cStat><xMotivo>Serviço Paralisado "
                                           "Momentaneamente (curto prazo)</xMotivo></infCons></retConsCad>"));
        } else if (kind == u"too large") {
            // A registration, but buried in more than the cap: no answer at all.
            m_server.respondeCom(SemResposta.cgc, sp,
                                 fixa(200, "<retConsCad><infCons><cStat>111</cStat><xMotivo>ok</xMotivo><!-- " +
                                               QByteArray(1100 * 1024, 'x') +
                                               " --><infCad><cSit>1</cSit></infCad></infCons></retConsCad>"));
        } else if (kind == u"exception") {
            // A 200 with an error text instead of XML; the row expects the body to be kept in the
            // occurrence.
            m_server.respondeCom(SemResposta.cgc, sp,
                                 fixa(200, "EspdManNFeException|Erro na consulta do cadastro: SEFAZ-SP indisponível;", "text/plain"));
        } else if (kind == u"no settings") {
            // Switches to company 6, which the row treats as having no server settings; the guard
            // switches back.
            sql(QStringLiteral("select pkg_nuvra.set_empresa(6)"));
        } else if (kind == u"refused") {
            gone = std::make_unique<EdocServer>();
            QVERIFY(gone->start());
            const quint16 port = gone->port();
            // Destroying the server frees a port nothing listens on, so the connect is refused.
            gone.reset(); // a port that was just free
            settings(port);
        } else if (kind == u"hang-up") {
            EdocAnswer a;
            a.hangUp = true;
            m_server.respondeCom(SemResposta.cgc, sp, a);
        } else if (kind == u"hanging") {
            // Shortens the check's read wait for this run, so the silent server costs little time.
            check.sefaz().setReadTimeout(300);
            EdocAnswer a;
            a.never = true;
            m_server.respondeCom(SemResposta.cgc, sp, a);
        }
        // Every row ends with the window reporting completion, even when nothing could be asked.
        QVERIFY(run(check));
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));

        const auto cor = [](const QString &s) {
            // Verdict to colour as the check is expected to choose it: BLOQUEADO red, NAO
            // CONSULTADO black, anything else green.
            return s == u"BLOQUEADO" ? QStringLiteral("Red") : s == u"NAO CONSULTADO" ? QStringLiteral("clBlack") : QStringLiteral("Green");
        };
        const auto linha = [&](int i, const Cliente &c, const QString &s) {
            return Linha{m_pool[pool[i]], cliente(c), s, s == u"BLOQUEADO" ? QStringLiteral("SIM") : QStringLiteral("NÃO"), cor(s)};
        };
        QCOMPARE(linhas(check), (QList<Linha>{linha(0, SemResposta, situacao), linha(1, Habilitado, segundo),
                                               linha(2, Bloqueado, terceiro)}));
        QCOMPARE(situacaoSintegra(m_pool[pool[0]]), sintegra);
        // Only a blocked order loses its tick.
        QCOMPARE(ticked(grid, m_pool[pool[0]]), situacao != u"BLOQUEADO");
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_fin.historico_bloqueio_cliente where codigo_cliente = :c"),
                        {{QStringLiteral("c"), SemResposta.codigo}})
                     .toInt(),
                 situacao == u"BLOQUEADO" ? 1 : 0);
        db::Query o(*m_conn, QStringLiteral("select historico, arquivo from nuvra_fin.ocorrencia_cliente where codigo_cliente = :c"));
        o.bind(QStringLiteral("c"), SemResposta.codigo).exec();
        QCOMPARE(o.rowCount(), 1);
        QCOMPARE(o.text(QStringLiteral("historico")), historico);
        QCOMPARE(!o.isNull(QStringLiteral("arquivo")), arquivo);
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra.cache_cadastro where cnpj = :c"),
                        {{QStringLiteral("c"), SemResposta.cgc}})
                     .toInt(),
                 cached ? 1 : 0);

        QStringList reached;
        // Each CNPJConsCad once, in the order first received.
        for (const test::EdocRequest &r : m_server.requests())
            if (const QString c = r.queryValue(QStringLiteral("CNPJConsCad")); !reached.contains(c))
                reached << c;
        QCOMPARE(reached, asked);
        if (kind == u"hanging") // one time-out for the whole run
            QCOMPARE(m_server.requestCount(), 1);
        auto *line = check.findChild<QLabel *>(QStringLiteral("lblAviso"));
        QVERIFY2(line, "the window has no line for the check's warning");
        // Hidden exactly when there is no warning text.
        QCOMPARE(line->isHidden(), aviso.isEmpty());
        QCOMPARE(line->text(), aviso);
    }


    void noWindowWhenNothingNeedsTheCheck_data()
    {
        QTest::addColumn<int>("categoria");
        QTest::addColumn<bool>("marcado");
        QTest::addColumn<bool>("oculto");
        QTest::newRow("not ticked") << 2 << false << false;
        // Category 1 has no check; category 3 has a null flag, which counts the same.
        QTest::newRow("category without the check") << 1 << true << false;
        QTest::newRow("category with a null flag") << 3 << true << false;
        // The filter shows only Habilitado's order, which is in category 1, so the ticked
        // Bloqueado order is hidden.
        QTest::newRow("filtered out") << 2 << true << true;
    }
    void noWindowWhenNothingNeedsTheCheck()
    {
        QFETCH(int, categoria);
        QFETCH(bool, marcado);
        QFETCH(bool, oculto);
        // The second order is always category 1 and never needs the check.
        const QList<Pedido> pedidos = {{0, Bloqueado, categoria, marcado}, {1, Habilitado, 1, true}};
        prepare(pedidos);
        auto form = openConsole();
        frame::DataGrid &grid = form->grid(OrderList::Pendentes);
        tick(grid, pedidos);
        if (oculto)
            grid.setFilterText(QStringLiteral("CLIENTE TESTE 990101"));
        TF_ConsultaClienteSefazMultiSelecao check(grid, form.get());
        // Nothing to check: no window, no request, no write, and the tick left as it was.
        QVERIFY(!run(check));
        QVERIFY(!check.isVisible());
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(escritas(), QStringList());
        QCOMPARE(ticked(grid, m_pool[0]), marcado);
    }

    // A list read before another workstation blocked one of its orders: that
    // order is left out without a consult or a second block-history row.
    void blockedSinceTheListWasRead()
    {
        const QList<Pedido> pedidos = {{0, Bloqueado, 2, true}, {1, Habilitado, 2, true}};
        prepare(pedidos);
        auto form = openConsole();
        frame::DataGrid &grid = form->grid(OrderList::Pendentes);
        tick(grid, pedidos);
        sql(QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = 'B' where sequencial_pedido = :p"),
            {{QStringLiteral("p"), m_pool[0]}});
        // Clears the trigger row of that update so only the check's own writes are compared.
        sql(QStringLiteral("delete from public.t_escritas"));
        TF_ConsultaClienteSefazMultiSelecao check(grid, form.get());
        QVERIFY(run(check));
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QCOMPARE(m_server.requestCount(), 1); // the enabled client's only
        QVERIFY(!ticked(grid, m_pool[0]));
        QVERIFY(ticked(grid, m_pool[1]));
        // No write names the blocked client or its order; the client code and order number are
        // searched as text.
        for (const QString &w : escritas())
            QVERIFY2(!w.contains(QString::number(Bloqueado.codigo)) && !w.contains(QString::number(qint64(m_pool[0]))),
                     qPrintable(w));
        // Still listed, first, as BLOQUEADO.
        QCOMPARE(linhas(check).value(0).situacao, QStringLiteral("BLOQUEADO"));
    }

    // "&Gerar" with a blocked client's order ticked: the check unticks it and
    // the totals under the question say so; answering No reads the lists
    // again, so the blocked order leaves the pending list for the
    // inconsistent one, and the other order keeps its tick.
    void generateDeclinedAfterTheCheck()
    {
        const QList<Pedido> pedidos = {{0, Bloqueado, 2, true}, {1, Habilitado, 1, true}};
        prepare(pedidos);
        // Records the totals line at the moment the question is asked, then answers from
        // confirmAnswers as usual.
        struct Asking : test::ScriptedMessages {
            std::function<void()> onConfirm;
            bool confirm(const QString &text, const QString &title = {}) override
            {
                if (onConfirm)
                    onConfirm();
                return test::ScriptedMessages::confirm(text, title);
            }
        } messages;
        TF_IntegracaoPedidosRoteirizacao form(nullptr, &messages);
        form.show();
        form.B_LocalizarClick();
        frame::DataGrid &grid = form.grid(OrderList::Pendentes);
        tick(grid, pedidos);
        grid.setFilterText(QStringLiteral("CLIENTE TESTE"));
        // Two marked before Gerar: both test orders pass the filter.
        QVERIFY(grid.tickTotalsText().contains(u"Marcados: 2"_qs));
        QString totalsAsked;
        messages.onConfirm = [&] { totalsAsked = grid.tickTotalsText(); };
        // The only answer: No to the generation question.
        messages.confirmAnswers = {false};
        generateClosingTheCheck(form);
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        // One marked by the time of the question, so the check had already unticked the blocked
        // order; the trailing space keeps a count such as 12 from matching.
        QVERIFY2(totalsAsked.contains(u"Marcados: 1 "_qs), qPrintable(totalsAsked));
        QCOMPARE(situacaoSintegra(m_pool[0]), QStringLiteral("B"));
        // Re-reading the lists after No removes the now blocked order from the pending grid.
        QCOMPARE(rowOf(grid, m_pool[0]), -1);
        QVERIFY(ticked(grid, m_pool[1]));
        QCOMPARE(grid.tickedShownRows().size(), 1);
        QVERIFY2(grid.tickTotalsText().contains(u"Marcados: 1 "_qs), qPrintable(grid.tickTotalsText()));
        // Ticking another row counts it once.
        const int other = grid.shownRows().value(0) == rowOf(grid, m_pool[1]) ? grid.shownRows().value(1, -1)
                                                                                : grid.shownRows().value(0);
        if (other >= 0) {
            grid.toggleTick(other);
            QVERIFY2(grid.tickTotalsText().contains(u"Marcados: 2 "_qs), qPrintable(grid.tickTotalsText()));
        }
        // The inconsistent tab must be current for B_LocalizarClick to read that list.
        child<QTabWidget>(&form, "pgPedidos")->setCurrentWidget(child<QWidget>(&form, "tabPedidosInconsistente"));
        form.B_LocalizarClick();
        QVERIFY(rowOf(form.grid(OrderList::Inconsistentes), m_pool[0]) >= 0);
        m_server.clearRequests();
    }

    // The same, answered Yes: the blocked order leaves the pending list
    // without being sent, the other joins the sent list on screen with the
    // file its integration row names.
    void generateAfterTheCheck()
    {
        const QList<Pedido> pedidos = {{0, Bloqueado, 2, true}, {1, Habilitado, 1, true}};
        prepare(pedidos);
        QTemporaryDir dir;
        // The export folder is pointed at a temporary directory and put back by the guard.
        const QString folder = scalar(QStringLiteral("select caminho_gravacao_arquivo_exp from nuvra_ven.parametros"
                                                     " where codigo_empresa = 1")).toString();
        sql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = :f where codigo_empresa = 1"),
            {{QStringLiteral("f"), dir.path()}});
        const auto restore = qScopeGuard([&] {
            sql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = :f where codigo_empresa = 1"),
                {{QStringLiteral("f"), folder}});
        });
        TF_IntegracaoPedidosRoteirizacao form(nullptr, &m_messages);
        form.show();
        // The sent list is read first, so the checks below can see Gerar add to it on screen.
        child<QTabWidget>(&form, "pgPedidos")->setCurrentWidget(child<QWidget>(&form, "tabPedidoEnviado"));
        form.B_LocalizarClick();
        child<QTabWidget>(&form, "pgPedidos")->setCurrentWidget(child<QWidget>(&form, "tabPedidoPendente"));
        form.B_LocalizarClick();
        frame::DataGrid &grid = form.grid(OrderList::Pendentes);
        tick(grid, pedidos);
        // Yes to the generation question.
        m_messages.confirmAnswers = {true};
        generateClosingTheCheck(form);
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QCOMPARE(situacaoSintegra(m_pool[0]), QStringLiteral("B"));
        // Both orders leave the pending grid: the blocked one unsent, the other because it was
        // sent.
        QCOMPARE(rowOf(grid, m_pool[0]), -1);
        QCOMPARE(rowOf(grid, m_pool[1]), -1);
        // The blocked order got no integration row at all.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_ven.pedido_integracao where sequencial_pedido = %1")
                            .arg(qint64(m_pool[0]))).toInt(),
                 0);
        const frame::DataGrid &enviados = form.grid(OrderList::Enviados);
        QCOMPARE(rowOf(enviados, m_pool[0]), -1);
        const int row = rowOf(enviados, m_pool[1]);
        QVERIFY(row >= 0);
        // The integration row with situation 'E' names a file inside the temporary folder, and the
        // sent grid shows that same name.
        const QString stored = scalar(QStringLiteral("select nome_arquivo from nuvra_ven.pedido_integracao"
                                                     " where sequencial_pedido = %1 and situacao_integracao = 'E'")
                                          .arg(qint64(m_pool[1]))).toString();
        QVERIFY(stored.startsWith(dir.path()));
        QCOMPARE(enviados.rows().value(row, QStringLiteral("NOME_ARQUIVO")).toString(), stored);
        m_server.clearRequests();
    }

    // In a Spanish session the window's verdicts are Spanish; what the check
    // stores (the order's registry state) is the same as in Portuguese.
    void verdictsShownInTheSessionLanguage()
    {
        const QList<Pedido> pedidos = {{0, Bloqueado, 2, true}, {1, SemResposta, 2, true}, {2, SemInscricao, 2, true}};
        prepare(pedidos);
        // Language 2 is the Spanish session; the guard brings language 1 back.
        frame::applyLanguage(2, QStringLiteral(NUVRA_BINARY_DIR));
        const auto back = qScopeGuard([] { frame::applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR)); });
        auto form = openConsole();
        frame::DataGrid &grid = form->grid(OrderList::Pendentes);
        tick(grid, pedidos);
        TF_ConsultaClienteSefazMultiSelecao check(grid, form.get());
        QVERIFY(run(check));
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        QHash<double, QString> shown;
        for (const Linha &l : linhas(check))
            shown.insert(l.pedido, l.situacao + u'/' + l.bloqueado);
        QCOMPARE(shown.value(m_pool[0]), QStringLiteral("BLOQUEADO/SÍ"));
        QCOMPARE(shown.value(m_pool[1]), QStringLiteral("NO CONSULTADO/NO"));
        QCOMPARE(shown.value(m_pool[2]), QStringLiteral("EXENTO/NO"));
        // Stored status codes are the same letters as in a Portuguese session.
        QCOMPARE(situacaoSintegra(m_pool[0]), QStringLiteral("B"));
        QCOMPARE(situacaoSintegra(m_pool[1]), QStringLiteral("N"));
        m_server.clearRequests();
    }

    void emptyListEndsQuietly()
    {
        // A fresh TF_SEFAZ, progress recorder and result set, called without any window.
        registry::TF_SEFAZ sefaz;
        test::RecordingProgress progress;
        test::ScriptedMessages messages;
        frame::RowSet resultado = registry::novoResultadoConsulta();
        // A list with no rows and an empty order list: the check stops silently with nothing
        // shown, asked or added.
        frame::RowSet pedidos({QStringLiteral("SELECIONADO")});
        QVERIFY_THROWS_EXCEPTION(frame::SilentAbort, registry::consultaClientesSefaz(sefaz, pedidos, {}, [](int) {}, resultado,
                                                                                    messages, progress));
        QCOMPARE(resultado.rowCount(), 0);
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(m_server.requestCount(), 0);
    }

    // The window paints while a consult waits for the server.
    void paintsWhileWaiting()
    {
        const QList<Pedido> pedidos = {{0, Habilitado, 2, true}, {1, Bloqueado, 2, true}};
        prepare(pedidos);
        // Each of the two answers waits 400 ms.
        m_server.delayMs = 400;
        const auto restore = qScopeGuard([this] { m_server.delayMs = 0; });
        auto form = openConsole();
        frame::DataGrid &grid = form->grid(OrderList::Pendentes);
        tick(grid, pedidos);
        TF_ConsultaClienteSefazMultiSelecao check(grid, form.get());

        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++paints;
                // The filter only counts; returning false lets every event through.
                return false;
            }
        } counter;
        QLabel *label = child<QLabel>(&check, "lblConsulta");
        label->installEventFilter(&counter);
        QTimer ticker;
        // Asks for a repaint every 20 ms, about forty times over the wait. At least fifteen must
        // reach the label, which happens only if events are processed during the consults.
        QObject::connect(&ticker, &QTimer::timeout, label, [label] { label->update(); });
        ticker.start(20);
        QVERIFY(run(check));
        ticker.stop();
        // Both orders still get their verdicts despite the delay.
        QCOMPARE(check.resultado().rowCount(), 2);
        QCOMPARE(m_server.requestCount(), 2);
        // 800 ms of waiting: a blocked thread would paint only between orders.
        QVERIFY2(counter.paints >= 15, qPrintable(QString::number(counter.paints)));
    }

    // A server that keeps the line open: "Cancelar", Esc, "Sair" or closing
    // the window stop the check then and there. The order being consulted
    // and those after it are left as they were, and the check ends with a
    // silent stop, so the export run does not start. "Cancelar" leaves the
    // list on screen; the others close the window.
    void cancelStopsTheCheck_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("Cancelar") << "Cancelar" << true;
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("Sair") << "Sair" << false;
        QTest::newRow("closing the window") << "close" << false;
    }
    void cancelStopsTheCheck()
    {
        QFETCH(QString, how);
        QFETCH(bool, staysOpen);
        const QList<int> pool = poolAscending();
        // Ascending order: Habilitado answers, SemResposta's request is held open, and Bloqueado
        // is never reached.
        const QList<Pedido> pedidos = {{pool[0], Habilitado, 2, true}, {pool[1], SemResposta, 2, true}, {pool[2], Bloqueado, 2, true}};
        prepare(pedidos);
        EdocAnswer silent;
        silent.never = true;
        m_server.respondeCom(SemResposta.cgc, QStringLiteral("SP"), silent);
        auto form = openConsole();
        frame::DataGrid &grid = form->grid(OrderList::Pendentes);
        tick(grid, pedidos);
        grid.sortByField(QStringLiteral("SEQUENCIAL_PEDIDO"), Qt::AscendingOrder);
        TF_ConsultaClienteSefazMultiSelecao check(grid, form.get());
        check.sefaz().setReadTimeout(5000); // without the stop, the check would go on after it

        // Once the silent server holds the second request, the user stops the check.
        bool triggered = false;
        bool cancelShown = false;
        QTimer watch;
        // Fires once, as soon as the second request, SemResposta's, has reached the server.
        QObject::connect(&watch, &QTimer::timeout, &check, [&] {
            if (triggered || m_server.requestCount() < 2)
                return;
            triggered = true;
            if (how == u"Cancelar") {
                if (auto *cancelar = check.findChild<QToolButton *>(QStringLiteral("B_Cancelar"))) {
                    cancelShown = cancelar->isVisible();
                    cancelar->click();
                }
            } else if (how == u"Esc") {
                // The window must be active for the key press to reach it.
                check.activateWindow();
                QTest::keyClick(&check, Qt::Key_Escape);
            } else if (how == u"Sair") {
                child<QToolButton>(&check, "B_Sair")->click();
            } else {
                check.close();
            }
        });
        watch.start(20);
        bool openWhenStopped = false;
        // Whether the window was still open when the check reported its end; the close is deferred
        // past the signal.
        QObject::connect(&check, &TF_ConsultaClienteSefazMultiSelecao::consultaConcluida, &check, [&] {
            QTimer::singleShot(0, &check, [&] {
                openWhenStopped = check.isVisible();
                check.close();
            });
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &check, [&] { check.done(0); });
        guard.start(60000);
        // A stopped check must end with SilentAbort, not return normally.
        QVERIFY_THROWS_EXCEPTION(frame::SilentAbort, check.gerenciaConsultaClienteSefaz());
        watch.stop();

        QVERIFY(triggered);
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
        // Cancelar must have been visible while consulting.
        if (how == u"Cancelar")
            QVERIFY(cancelShown);
        // Only Cancelar leaves the window open when the end is signalled.
        QCOMPARE(openWhenStopped, staysOpen);
        QVERIFY(!check.isVisible());
        // The label's last text names the cancellation.
        QCOMPARE(child<QLabel>(&check, "lblConsulta")->text(), QStringLiteral("Consulta cancelada."));
        const double p0 = m_pool[pool[0]], p1 = m_pool[pool[1]], p2 = m_pool[pool[2]];
        // Only Habilitado's order, consulted before the stop, is listed.
        QCOMPARE(linhas(check), (QList<Linha>{{p0, cliente(Habilitado), "HABILITADO", "NÃO", "Green"}}));
        // Its occurrence and order status are the only writes.
        QCOMPARE(escritas(), (QStringList{QStringLiteral("ocorrencia_cliente %1").arg(Habilitado.codigo),
                                          QStringLiteral("pedido %1").arg(p0)}));
        QCOMPARE(situacaoSintegra(p1), QStringLiteral("<null>"));
        QCOMPARE(situacaoSintegra(p2), QStringLiteral("<null>"));
        // Bloqueado's order, never reached, keeps its tick and its null status.
        QVERIFY(ticked(grid, p2));
        // No further request after the stop.
        QCOMPARE(m_server.requestCount(), 2);
    }

    // Later orders of a taxpayer take its one consult, also when the answer
    // is not kept for the day; every order still gets its occurrence, with
    // the answer as it came, and a blocked client its block history.
    void oneConsultPerTaxpayer()
    {
        // Braces, commas, backslashes, quotes and the word NULL in the answer text, which the
        // stored occurrence and cache must keep unchanged.
        const QByteArray especial = "<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><xMotivo>{a,b} \\ \"NULL\"</xMotivo>"
                                    "<infCad><IE>1</IE><UF>SP</UF><cSit>1</cSit><xNome>A \\ B, {C}</xNome></infCad>"
                                    "</infCons></retConsCad>";
        m_server.respondeCom(Habilitado.cgc, QStringLiteral("SP"), fixa(200, especial));
        // registra also drops the fixed answer, so the guard restores Habilitado's normal registry
        // state for later slots.
        const auto restore = qScopeGuard([this] {
            m_server.registra(Habilitado.cgc, QStringLiteral("SP"), {registroDe(Habilitado, QStringLiteral("1"))});
        });
        const QList<int> pool = poolAscending();
        // Each taxpayer twice, the second round in the same order as the first.
        const QList<Cliente> deQuem = {SemInscricao, Bloqueado, Habilitado, SemInscricao, Bloqueado, Habilitado};
        QList<Pedido> pedidos;
        for (int i = 0; i < deQuem.size(); ++i)
            pedidos.append({pool[i], deQuem[i], 2, true});
        prepare(pedidos);
        auto form = openConsole();
        frame::DataGrid &grid = form->grid(OrderList::Pendentes);
        tick(grid, pedidos);
        grid.sortByField(QStringLiteral("SEQUENCIAL_PEDIDO"), Qt::AscendingOrder);
        TF_ConsultaClienteSefazMultiSelecao check(grid, form.get());
        QVERIFY(run(check));
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));

        QStringList asked;
        for (const test::EdocRequest &r : m_server.requests())
            asked << r.queryValue(QStringLiteral("CNPJConsCad"));
        // Three requests, in the list's first-seen order.
        QCOMPARE(asked, (QStringList{SemInscricao.cgc, Bloqueado.cgc, Habilitado.cgc}));

        const QStringList situacoes = {"ISENTO", "BLOQUEADO", "HABILITADO", "ISENTO", "BLOQUEADO", "HABILITADO"};
        QList<Linha> expected;
        for (int i = 0; i < deQuem.size(); ++i) {
            const bool b = situacoes[i] == u"BLOQUEADO";
            expected.append({m_pool[pool[i]], cliente(deQuem[i]), situacoes[i], b ? "SIM" : "NÃO", b ? "Red" : "Green"});
            // Every order of a blocked taxpayer is B and unticked; every other order is H and
            // ticked.
            QCOMPARE(situacaoSintegra(m_pool[pool[i]]), b ? QStringLiteral("B") : QStringLiteral("H"));
            QCOMPARE(ticked(grid, m_pool[pool[i]]), !b);
        }
        QCOMPARE(linhas(check), expected);

        // Occurrences numbered in the list's order, each with its taxpayer's answer.
        db::Query o(*m_conn, QStringLiteral("select codigo_cliente, historico, nome_arquivo, arquivo from nuvra_fin.ocorrencia_cliente"
                                            " where codigo_cliente between 990101 and 990108 order by sequencial_ocorrencia_cliente"));
        o.exec();
        // One occurrence per order, six in all, in list order.
        QCOMPARE(o.rowCount(), deQuem.size());
        const QString hoje = QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
        QHash<int, QString> arquivos;
        for (int i = 0; i < deQuem.size(); ++i, o.next()) {
            QCOMPARE(o.value(QStringLiteral("codigo_cliente")).toInt(), deQuem[i].codigo);
            QCOMPARE(o.text(QStringLiteral("historico")), Consultado);
            QCOMPARE(o.text(QStringLiteral("nome_arquivo")), deQuem[i].cgc + hoje + QStringLiteral(".xml"));
            const QString arquivo = o.text(QStringLiteral("arquivo"));
            QVERIFY(arquivo.contains(QStringLiteral("<cStat>")));
            // value falls back to the current file, so the first order of a client passes and each
            // later one must equal the first.
            QCOMPARE(arquivos.value(deQuem[i].codigo, arquivo), arquivo);
            arquivos.insert(deQuem[i].codigo, arquivo);
        }
        // The answer as sent, plus a final CR LF.
        QCOMPARE(arquivos.value(Habilitado.codigo), QString::fromUtf8(especial) + QStringLiteral("\r\n"));
        // Block history once per blocked order, not once per taxpayer.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_fin.historico_bloqueio_cliente where codigo_cliente = :c"),
                        {{QStringLiteral("c"), Bloqueado.codigo}})
                     .toInt(),
                 2);

        // Registrations are kept for the day as they came; "not a taxpayer" is not.
        db::Query c(*m_conn, QStringLiteral("select cnpj, xml from nuvra.cache_cadastro order by cnpj"));
        c.exec();
        // Habilitado ('11…') comes before Bloqueado ('22…') in number order; SemInscricao is
        // absent.
        QCOMPARE(c.rowCount(), 2);
        QCOMPARE(c.text(QStringLiteral("cnpj")), Habilitado.cgc);
        // Kept as it came: no CR LF is added, unlike the occurrence's copy.
        QCOMPARE(c.text(QStringLiteral("xml")), QString::fromUtf8(especial));
        c.next();
        QCOMPARE(c.text(QStringLiteral("cnpj")), Bloqueado.cgc);
    }

    // The pending list as the command line hands it over.
    frame::RowSet listaDe(const QList<std::tuple<double, Cliente, QString>> &pedidos)
    {
        frame::RowSet rows({QStringLiteral("SELECIONADO"), QStringLiteral("CONSULTA_SEFAZ"), QStringLiteral("SEQUENCIAL_PEDIDO"),
                            QStringLiteral("CGC"), QStringLiteral("UF"), QStringLiteral("TIPO_PESSOA"), QStringLiteral("CODIGO_EMPRESA"),
                            QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("REPRESENTANTE")});
        for (const auto &[pedido, c, uf] : pedidos)
            rows.appendRow({1, 1, pedido, c.cgc, uf, c.tipo, 1, c.codigo, m_representante});
        return rows;
    }

    // An answer that cannot be kept for the day leaves its taxpayer
    // unconsulted, as a failed consult does; the other orders are written
    // as usual.
    void answerThatCannotBeKept()
    {
        const QList<int> pool = poolAscending();
        // Cleanup only; the orders are fed directly as a list, not through a grid.
        prepare({});
        const QString spx = QStringLiteral("SPX"); // longer than the cache's column
        // Registered under SPX so the consult itself succeeds and only keeping the answer fails.
        m_server.registra(Habilitado.cgc, spx, {registroDe(Habilitado, QStringLiteral("1"))});
        const double p0 = m_pool[pool[0]], p1 = m_pool[pool[1]], p2 = m_pool[pool[2]];
        // Habilitado twice in state SPX, with Bloqueado once in SP between them.
        const frame::RowSet rows = listaDe({{p0, Habilitado, spx}, {p1, Bloqueado, QStringLiteral("SP")}, {p2, Habilitado, spx}});
        registry::TF_SEFAZ sefaz;
        frame::RowSet resultado = registry::novoResultadoConsulta();
        test::ScriptedMessages messages;
        test::RecordingProgress progress;
        QList<int> fora;
        // fora receives each row index the check takes out of the list; the order list {0, 1, 2}
        // gives the consult order.
        const registry::ResumoConsulta resumo = registry::consultaClientesSefaz(
            sefaz, rows, {0, 1, 2}, [&](int row) { fora << row; }, resultado, messages, progress);

        // Habilitado once, its second order not asked again after the first could not be kept, and
        // Bloqueado once.
        QCOMPARE(m_server.requestCount(), 2);
        QStringList situacoes;
        for (int r = 0; r < resultado.rowCount(); ++r)
            situacoes << resultado.value(r, QStringLiteral("SITUACAO")).toString();
        QCOMPARE(situacoes, (QStringList{"NAO CONSULTADO", "BLOQUEADO", "NAO CONSULTADO"}));
        QCOMPARE(resultado.value(0, QStringLiteral("COR")).toString(), QStringLiteral("clBlack"));
        // Only the blocked row is taken out; the unconsulted ones stay.
        QCOMPARE(fora, QList<int>{1});
        // Habilitado's code appears once, though two orders were left unconsulted. semResposta is
        // 0 because the server did answer, so nothing is shown.
        QCOMPARE(resumo.naoConsultados, QList<double>{double(Habilitado.codigo)});
        QCOMPARE(resumo.semResposta, 0);
        QCOMPARE(messages.shown, QStringList());
        // Both Habilitado orders are stored as N and the blocked one as B.
        QCOMPARE((QStringList{situacaoSintegra(p0), situacaoSintegra(p1), situacaoSintegra(p2)}), (QStringList{"N", "B", "N"}));
        db::Query o(*m_conn, QStringLiteral("select codigo_cliente, historico, arquivo is null as sem_arquivo from nuvra_fin.ocorrencia_cliente"
                                            " where codigo_cliente between 990101 and 990108 order by sequencial_ocorrencia_cliente"));
        o.exec();
        QStringList ocorrencias;
        for (; !o.eof(); o.next())
            ocorrencias << QStringLiteral("%1 %2 %3").arg(o.text(QStringLiteral("codigo_cliente")),
                                                          o.text(QStringLiteral("historico")) == Consultado ? "Z" : "N",
                                                          o.value(QStringLiteral("sem_arquivo")).toBool() ? "-" : "xml");
        // Z or N tells Consultado from the other text, and '-' means no file: Habilitado's two
        // occurrences have the no-connection text and no file.
        QCOMPARE(ocorrencias, (QStringList{QStringLiteral("%1 N -").arg(Habilitado.codigo), QStringLiteral("%1 Z xml").arg(Bloqueado.codigo),
                                           QStringLiteral("%1 N -").arg(Habilitado.codigo)}));
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_fin.historico_bloqueio_cliente where codigo_cliente = :c"),
                        {{QStringLiteral("c"), Bloqueado.codigo}})
                     .toInt(),
                 1);
        // Only Bloqueado's SP answer reached the cache.
        QCOMPARE(scalar(QStringLiteral("select string_agg(cnpj || ' ' || uf, ',') from nuvra.cache_cadastro")).toString(),
                 Bloqueado.cgc + QStringLiteral(" SP"));
    }

    // Every order of the database, of forty taxpayers, one in four blocked:
    // one request per taxpayer, every order written and listed in order.
    void manyOrders()
    {
        prepare({});
        // Every order in the database, in number order.
        db::Query q(*m_conn, QStringLiteral("select sequencial_pedido, situacao_sintegra from nuvra_ven.pedido order by sequencial_pedido"));
        q.exec();
        // At least 200, so each of the forty taxpayers has five orders or more.
        QVERIFY(q.rowCount() >= 200);
        QList<std::tuple<double, Cliente, QString>> lista;
        QList<std::pair<double, QVariant>> antes;
        const QList<Cliente> codigos = {Habilitado, Bloqueado, SemInscricao, SemResposta, PedidoTravado, NaoMarcado, SemConsulta};
        for (int r = 0; r < q.rowCount(); ++r) {
            // Row r belongs to taxpayer r % 40, while its client code cycles through seven clients
            // by r % 7, so one taxpayer's orders carry different client codes.
            const int t = r % 40;
            Cliente c = codigos[r % codigos.size()];
            // Taxpayer t's number is '10.' plus t as three digits: t = 7 gives
            // '10.007.000/0001-00'.
            c.cgc = QStringLiteral("10.%1.000/0001-00").arg(t, 3, 10, QLatin1Char('0'));
            lista.append({q.value(r, 0).toDouble(), c, QStringLiteral("SP")});
            antes.append({q.value(r, 0).toDouble(), q.value(r, 1)});
        }
        // Saves every order's status and restores it in one update over two arrays, with the text
        // NULL standing for a null status.
        const auto restore = qScopeGuard([&] {
            QStringList pedidos, situacoes;
            for (const auto &[p, s] : antes) {
                pedidos << QString::number(qint64(p));
                situacoes << (s.isNull() ? QStringLiteral("NULL") : s.toString());
            }
            sql(QStringLiteral("update nuvra_ven.pedido p set situacao_sintegra = nullif(v.s, 'NULL')"
                               "  from unnest(cast(:p as numeric[]), cast(:s as text[])) v(p, s) where p.sequencial_pedido = v.p"),
                {{QStringLiteral("p"), QString(u'{' + pedidos.join(u',') + u'}')},
                 {QStringLiteral("s"), QString(u'{' + situacoes.join(u',') + u'}')}});
        });
        // All statuses are set to null first, so no order is skipped as already blocked.
        sql(QStringLiteral("update nuvra_ven.pedido set situacao_sintegra = null"));
        for (int t = 0; t < 40; ++t) {
            Cliente c{0, QStringLiteral("10.%1.000/0001-00").arg(t, 3, 10, QLatin1Char('0')), QStringLiteral("J")};
            // Every fourth taxpayer (t = 0, 4, …, 36) is registered not enabled: ten of forty.
            m_server.registra(c.cgc, QStringLiteral("SP"), {registroDe(c, t % 4 == 0 ? QStringLiteral("0") : QStringLiteral("1"))});
        }
        const frame::RowSet rows = listaDe(lista);
        QList<int> ordem;
        for (int r = 0; r < rows.rowCount(); ++r)
            ordem << r;
        registry::TF_SEFAZ sefaz;
        frame::RowSet resultado = registry::novoResultadoConsulta();
        test::ScriptedMessages messages;
        test::RecordingProgress progress;
        QList<int> fora;
        // The return value is not used here; every row is in the consult order.
        registry::consultaClientesSefaz(sefaz, rows, ordem, [&](int row) { fora << row; }, resultado, messages, progress);

        // One request per taxpayer, however many orders it has.
        QCOMPARE(m_server.requestCount(), 40);
        // The recorded progress reached one step per row.
        QCOMPARE(progress.position, rows.rowCount());
        QCOMPARE(resultado.rowCount(), rows.rowCount());
        QList<int> bloqueados;
        QList<int> ocorrenciasEsperadas;
        for (int r = 0; r < rows.rowCount(); ++r) {
            // Since 40 is a multiple of 4, (r % 40) % 4 == 0 is the same as r % 4 == 0.
            const bool b = (r % 40) % 4 == 0;
            if (b)
                bloqueados << r;
            ocorrenciasEsperadas << std::get<1>(lista[r]).codigo;
            QCOMPARE(resultado.value(r, QStringLiteral("PEDIDO")).toDouble(), std::get<0>(lista[r]));
            QCOMPARE(resultado.value(r, QStringLiteral("SITUACAO")).toString(), b ? QStringLiteral("BLOQUEADO") : QStringLiteral("HABILITADO"));
        }
        // Every blocked row, and only those, was taken out of the list.
        QCOMPARE(fora, bloqueados);
        QList<double> numeros;
        QStringList esperadas;
        for (int r = 0; r < lista.size(); ++r) {
            numeros << std::get<0>(lista[r]);
            esperadas << ((r % 40) % 4 == 0 ? QStringLiteral("B") : QStringLiteral("H"));
        }
        // Counts the orders whose stored status equals the expected letter; all of them must
        // match.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_ven.pedido p"
                                       "  join unnest(cast(:p as numeric[]), cast(:s as text[])) v(p, s) on v.p = p.sequencial_pedido"
                                       " where p.situacao_sintegra = v.s"),
                        {{QStringLiteral("p"), db::numericArray(numeros)},
                         {QStringLiteral("s"), QString(u'{' + esperadas.join(u',') + u'}')}})
                     .toInt(),
                 int(lista.size()));
        db::Query o(*m_conn, QStringLiteral("select codigo_cliente from nuvra_fin.ocorrencia_cliente"
                                            " where codigo_cliente between 990101 and 990108 order by sequencial_ocorrencia_cliente"));
        o.exec();
        QList<int> ocorrencias;
        for (; !o.eof(); o.next())
            ocorrencias << o.value(QStringLiteral("codigo_cliente")).toInt();
        // One occurrence per row, in row order.
        QCOMPARE(ocorrencias, ocorrenciasEsperadas);
        // One block-history row per blocked order.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra_fin.historico_bloqueio_cliente where codigo_cliente between 990101 and 990108")).toInt(),
                 int(bloqueados.size()));
        // One cache row per taxpayer, blocked ones included.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra.cache_cadastro")).toInt(), 40);
    }

    // The command line asks before the check: without --yes nothing is
    // consulted and nothing written.
    void commandLineAsksBeforeTheCheck()
    {
        const QList<int> pool = poolAscending();
        const QList<Pedido> pedidos = {{pool[0], Bloqueado, 2, true}, {pool[1], Habilitado, 2, true}};
        prepare(pedidos);
        const double p0 = m_pool[pool[0]], p1 = m_pool[pool[1]];
        // Occurrence and block-history counts for the test clients plus both order statuses, taken
        // before and after the run.
        const auto state = [&] {
            return QStringList{
                scalar(QStringLiteral("select count(*) from nuvra_fin.ocorrencia_cliente where codigo_cliente between 990101 and 990108")).toString(),
                scalar(QStringLiteral("select count(*) from nuvra_fin.historico_bloqueio_cliente where codigo_cliente between 990101 and 990108")).toString(),
                situacaoSintegra(p0), situacaoSintegra(p1)};
        };
        const QStringList before = state();
        // Export without --yes: the question is answered No on stderr and the run exits with 3.
        const Saida r = cli({QStringLiteral("export"), QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--orders"),
                             QStringLiteral("%1,%2").arg(qint64(p0)).arg(qint64(p1)), QStringLiteral("--from"),
                             QStringLiteral("01/01/2000"), QStringLiteral("--to"), QStringLiteral("01/01/2100")});
        QVERIFY2(r.exit == 3, qPrintable(r.out + r.err));
        QVERIFY2(r.err.contains(QStringLiteral("Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos "
                                               "selecionados? Não (use --yes para confirmar).")),
                 qPrintable(r.err));
        // Counts and both statuses are as they were before the run.
        QCOMPARE(state(), before);
        QCOMPARE(escritas(), QStringList());
        // The question comes before any consult.
        QCOMPARE(m_server.requestCount(), 0);
    }

    // On the command line a silent server also costs one time-out for the
    // run; it says so and names the clients left unconsulted.
    void commandLineNamesTheClientsNotConsulted()
    {
        const QList<int> pool = poolAscending();
        const QList<Pedido> pedidos = {{pool[0], SemResposta, 2, true}, {pool[1], Habilitado, 2, true}};
        prepare(pedidos);
        EdocAnswer silent;
        silent.never = true;
        m_server.respondeCom(SemResposta.cgc, QStringLiteral("SP"), silent);
        // The run after the check stops at once: no export folder.
        const QString folder = scalar(QStringLiteral("select caminho_gravacao_arquivo_exp from nuvra_ven.parametros"
                                                     " where codigo_empresa = 1")).toString();
        // Blank rather than null; the guard puts the saved folder back.
        sql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = ' ' where codigo_empresa = 1"));
        const auto restore = qScopeGuard([&] {
            sql(QStringLiteral("update nuvra_ven.parametros set caminho_gravacao_arquivo_exp = :f where codigo_empresa = 1"),
                {{QStringLiteral("f"), folder}});
        });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The command line reads its server wait from this variable, here 0.3 s.
        env.insert(QStringLiteral("NUVRA_EDOC_TIMEOUT_S"), QStringLiteral("0.3"));
        const double p0 = m_pool[pool[0]], p1 = m_pool[pool[1]];
        const Saida r = cli({QStringLiteral("export"), QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--orders"),
                             QStringLiteral("%1,%2").arg(qint64(p0)).arg(qint64(p1)), QStringLiteral("--from"),
                             QStringLiteral("01/01/2000"), QStringLiteral("--to"), QStringLiteral("01/01/2100"),
                             QStringLiteral("--yes")},
                            env);
        // Exit 1 from the stopped run; stdout names both clients, Habilitado's code first, and
        // stderr carries the two-client warning.
        QVERIFY2(r.exit == 1, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Clientes não consultados na SEFAZ: %1, %2").arg(Habilitado.codigo).arg(SemResposta.codigo)),
                 qPrintable(r.out + r.err));
        QVERIFY2(r.err.contains(aviso(2)), qPrintable(r.err));
        // Only SemResposta's request was sent; after its time-out Habilitado was not asked.
        QCOMPARE(m_server.requestCount(), 1);
        // Habilitado's order, never asked, is also stored as N.
        QCOMPARE(situacaoSintegra(p0), QStringLiteral("N"));
        QCOMPARE(situacaoSintegra(p1), QStringLiteral("N"));
    }
};

QTEST_MAIN(TestConsultaSefaz)
#include "tst_consultasefaz.moc"
