/*
 * Shared setup for the tests that use RavexService. RavexFixture owns a TestDatabase, a
 * db::Connection named Data_Base on it and the service. ravexFixture is the SQL that deletes the
 * rows in the tests' key ranges, clears the integration log and tokens, sets every resource
 * pointer to one fixed past moment and inserts the rows described above it. setUp must run once
 * before any reset, and each test calls reset to rerun that SQL and point the API urls at the
 * service. RecordingLog turns log calls into "colour: text" lines that tests compare.
 */
#pragma once

// What the Ravex tests share: a database of their own with small records of
// company 4 (layout 4, integration "X", API 1), the stand-in service the
// APIs point at, and a log that keeps every line.

#include "db/connection.h"
#include "db/query.h"
#include "planners/ravex/integracaoapi.h"
#include "ravexservice.h"
#include "testdb.h"

#include <QDateTime>
#include <QStringList>
#include <QTest>
#include <memory>

namespace nuvra::test {

// A LogLines that keeps every line in call order, each prefixed with the name of its colour.
class RecordingLog : public planners::ravex::LogLines {
public:
    QStringList lines; // "black: text", "green: text", "red: text", "highlight: text"
    void exibirLog(const QString &texto, planners::ravex::LogColour cor) override
    {
        // Indexed by int(cor), so this array must follow LogColour's values from 0 to 3.
        static const char *const names[] = {"black", "green", "red", "highlight"};
        lines << QString::fromLatin1(names[int(cor)]) + QStringLiteral(": ") + texto;
    }
};

// Order 990001 (client 990001, delivered at its place 9900011, of type 9901:
// neither known to Ravex) has three items: 10 of product 990001 and 2.5 of
// 990002 (unknown), 4 of 990003 (known). Orders 990002 to 990005 are of
// client 990002, known with its type: 990002 has no items, 990003 two items
// of the unknown product 990002, 990004 and 990005 one item each of the
// known product 990003. Vehicle 9901's owner is a carrier Ravex knows, 9902's
// owner is not, 9903's owner has no CNPJ/CPF; type 9901 is unknown to Ravex.
inline const char *const ravexFixture = R"SQL(
delete from nuvra_ven.item_pedido where sequencial_pedido between 990001 and 990099;
delete from nuvra_ven.pedido_integracao where sequencial_pedido between 990001 and 990099;
delete from nuvra_ven.pedido where sequencial_pedido between 990001 and 990099;
delete from nuvra_fin.local_entrega where codigo_cliente between 990001 and 990099;
delete from nuvra_fin.cliente where codigo_cliente between 990001 and 990099;
delete from nuvra_ven.telefone_entidade where id_entidade = 9900001;
delete from nuvra_ven.entidade where id_entidade = 9900001;
delete from nuvra_fin.tipo_cliente where sequencial_tipo_cliente between 9901 and 9999;
delete from nuvra_ven.produto where sequencial_produto between 990001 and 990099;
delete from nuvra_fro.equipamento where codigo_equipamento between 9901 and 9999;
delete from nuvra_fro.proprietario where codigo_proprietario between 9901 and 9999;
delete from nuvra_fro.tipo_frota where codigo_tipo between 9901 and 9999;
delete from nuvra_mat.integracao_log;
update nuvra_mat.integracao_api set token = null;
update nuvra_mat.integracao_recurso set ponteiro_integracao = '01/01/2020 08:00:00';

insert into nuvra_fin.tipo_cliente values (9901, 'Supermercado', null), (9902, 'Atacado', 'RVX-GR-OLD');
insert into nuvra_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa) values
  (9900001, 'Mercado Boa Vista Ltda', '12.345.678/0001-95', 'J');
insert into nuvra_ven.telefone_entidade (id_telefone_entidade, id_entidade, tipo_telefone, ddd, numero, principal) values
  (9900001, 9900001, 1, '11', '3333-4444', 1);
insert into nuvra_fin.cliente (codigo_cliente, razao_social, cgc, inscricao_estadual, endereco, numero, bairro, cidade,
                               uf, cep, e_mail, contato, sequencial_tipo_cliente, id_entidade, id_integracao_ravex) values
  (990001, 'Mercado Boa Vista Ltda', '12.345.678/0001-95', '110.042.490.114', 'Rua das Flores', '10', 'Centro',
   'São Paulo', 'SP', '01310-100', 'compras@boavista.com.br', 'Ana "Compras"', 9901, 9900001, null),
  (990002, 'Atacado Central', '98.765.432/0001-10', null, 'Av. Brasil', null, 'Centro', 'Campinas', 'SP',
   '13000-000', null, null, 9902, null, 'RVX-PR-OLD');
insert into nuvra_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cep) values
  (9900011, 990001, 'Rua do Depósito', '200', null, '01311-000');
insert into nuvra_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto, peso_liquido,
                               unidade_medida_indea, quantidade_caixa, id_integracao_ravex) values
  (990001, 'RV-ARROZ', 'Arroz Tipo 1 5kg', 5.2, 5, 'FD', 1, null),
  (990002, 'RV-FEIJAO', 'Feijão Carioca 1kg', 1.05, 1, 'UN', 10, null),
  (990003, 'RV-OLEO', 'Óleo de Soja 900ml', 0.95, 0.9, 'UN', 20, 'RVX-PRD-OLD');
insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente, sequencial_local_entrega,
                              codigo_representante, codigo_categoria_pedido, situacao, fechado, data_emissao,
                              data_entrega, valor, observacao) values
  (990001, 4, 990001, 990001, 9900011, 1, 1, 'L', 1, '2031-06-10', '2031-06-20', 1234.5, 'Entregar pela manhã'),
  (990002, 4, 990002, 990002, null, 1, 1, 'L', 1, '2031-06-10', null, 10, null),
  (990003, 4, 990003, 990002, null, 1, 1, 'L', 1, '2031-06-10', '2031-06-21', 20, null),
  (990004, 4, 990004, 990002, null, 1, 1, 'L', 1, '2031-06-10', '2031-06-21', 30, null),
  (990005, 4, 990005, 990002, null, 1, 1, 'L', 1, '2031-06-10', '2031-06-21', 40, null);
insert into nuvra_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, codigo_empresa, sequencial_produto,
                                   quantidade, valor_unitario, expedido) values
  (9900001, 990001, 4, 990001, 10, 25.9, 0),
  (9900002, 990001, 4, 990002, 2.5, 7.45, 0),
  (9900003, 990001, 4, 990003, 4, 8.99, 0),
  (9900031, 990003, 4, 990002, 1, 7.45, 0),
  (9900032, 990003, 4, 990002, 3, 7.45, 0),
  (9900041, 990004, 4, 990003, 1, 8.99, 0),
  (9900051, 990005, 4, 990003, 2, 8.99, 0);

insert into nuvra_fro.proprietario values
  (9901, 'Transportadora Conhecida Ltda', '11.111.111/0001-11', null),
  (9902, 'Transportes Novos Ltda', '22.222.222/0001-22', 'RVX-TR-OLD'),
  (9903, 'Motorista Autônomo', null, 'RVX-TR-AUT');
insert into nuvra_fro.tipo_frota values (9901, 'Truck Teste', 12000, 45.5, null), (9902, 'Toco Teste', 6000, 30, 'RVX-TF-OLD');
insert into nuvra_fro.equipamento (codigo_equipamento, numero_placa, codigo_proprietario, codigo_tipo, tara_kg,
                                   numero_patrimonio, tipo_rodado) values
  (9901, 'ABC1D23', 9901, 9901, 5200.5, 'FROTA-9901', '02'),
  (9902, 'DEF4G56', 9902, 9901, 5400, 'FROTA-9902', '03'),
  (9903, 'GHI7J89', 9903, 9902, 3000, 'FROTA-9903', '05');
)SQL";

class RavexFixture {
public:
    // Created in setUp; conn takes its session from db, so db must exist first.
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<db::Connection> conn;
    // Its registered carriers, url, token issuing and script are used by the tests; reset clears
    // what it recorded.
    RavexService ravex;

    void setUp(const QString &tag)
    {
        db = std::make_unique<TestDatabase>(tag);
        conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        conn->attach(db->openSession());
        // Only this document, which the fixture gives owner 9901, is known to the service. That is
        // what makes 9901 a known carrier and 9902 and 9903 not.
        ravex.transportadoras.insert(QStringLiteral("11.111.111/0001-11"), QStringLiteral("RVX-TR-77"));
        // On failure QVERIFY returns from setUp and fails the current test.
        QVERIFY(ravex.start());
    }
    // Every test starts from the fixture, the APIs pointing at the stand-in.
    void reset()
    {
        // Runs the whole fixture in one call. Its deletes come before its inserts, so each rerun
        // starts from the same rows.
        conn->execute(QString::fromUtf8(ravexFixture));
        // API 2 and API 3 get their own path after the service url; every other API gets the bare
        // url.
        sql(QStringLiteral("update nuvra_mat.integracao_api set url = :u || case id_integracao_api when 2 then '/pathfind'"
                           " when 3 then '/trafegus' else '' end"),
            {{QStringLiteral("u"), ravex.url()}});
        // Drops the calls the service recorded and any scripted reply, so no test sees the
        // previous test's traffic.
        ravex.clear();
        ravex.script = nullptr;
    }
    // Binds each name and value in turn and runs the statement, keeping no result.
    void sql(const QString &text, const QList<std::pair<QString, QVariant>> &binds = {})
    {
        db::Query q(*conn, text);
        for (const auto &[name, value] : binds)
            q.bind(name, value);
        q.exec();
    }
    QVariant scalar(const QString &text, const QList<std::pair<QString, QVariant>> &binds = {})
    {
        return db::Query::scalar(*conn, text, binds);
    }
    // The first column of every row as text, in the order the statement returns them.
    QStringList column(const QString &text)
    {
        db::Query q(*conn, text);
        q.exec();
        QStringList out;
        for (int r = 0; r < q.rowCount(); ++r)
            out << q.text(r, 0);
        return out;
    }
    // The login resource's pointer so many minutes ago, with a token Ravex takes.
    QString cacheToken(int minutesAgo, int api = 1)
    {
        const QString token = ravex.newToken();
        sql(QStringLiteral("update nuvra_mat.integracao_api set token = :t where id_integracao_api = :a"),
            {{QStringLiteral("t"), token}, {QStringLiteral("a"), api}});
        // The pointer is written as dd/MM/yyyy HH:mm:ss text, the same form the fixture uses to
        // reset every pointer.
        sql(QStringLiteral("update nuvra_mat.integracao_recurso set ponteiro_integracao = :p"
                           " where id_integracao_api = :a and nome_recurso = 'Authenticate'"),
            {{QStringLiteral("p"), QDateTime::currentDateTime().addSecs(-60 * minutesAgo).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))},
             {QStringLiteral("a"), api}});
        return token;
    }
};

} // namespace nuvra::test
