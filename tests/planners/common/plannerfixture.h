#pragma once

// What the PathFind and Roadnet file tests share: the orders of the
// documented examples, a progress that keeps every call, and reading files
// back as bytes.

#include "db/connection.h"
#include "db/query.h"
#include "frame/core/rowset.h"
#include "frame/core/helpers.h"
#include "frame/core/userio.h"
#include "planners/common/plannerfiles.h"
#include "testdb.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTest>
#include <memory>

namespace nuvra::test {

// Company 1 unless said otherwise. Client 990001 has no delivery place, a
// 60-character street and no number; client 990002 is delivered at its
// place 9900021 (a 60-character street with the number 123); client 990003
// is abroad. Order 990001 has three items: 12 units of a half-kilo product,
// 1234.5 kg of a "CCO" product and one item worth 1234567.89. Order 990002
// has a bulk-shipped item counted as half a unit and an item of an inactive
// product. Order 990004 belongs to company 2; order 990005 repeats products.
// Order 990006 has two shipped items whose shipping mode is null and empty:
// 4 of 10 units shipped weighing 3.5, and 5 of 6 weighing 5.5 ("CCO").
// Vehicle 990004 has a plate of blanks.
inline const char *const remessaFixture = R"SQL(
insert into nuvra_fin.tipo_cadastro values (99, 'ATACADISTA', 'Atacadista de teste');
insert into nuvra_fin.representante (codigo_representante, razao_social) values
  (990, 'REPRESENTAÇÕES Ação Łódź');
insert into nuvra_fin.cliente (codigo_cliente, razao_social, cgc, endereco, numero, bairro, cidade, uf, cep,
                               latitude, longitude, situacao, id_tipo_cadastro) values
  (990001, 'Padaria São José & Filhos Ltda', '12.345.678/0001-95',
   'Rua das Palmeiras Imperiais do Jardim Botânico Setor Norte A', null, 'Centro', 'São Paulo', 'SP', '01310-100',
   '-23.550520', '-46.633308', 'A', 99),
  (990002, 'MERCEARIA CONCEIÇÃO & FILHOS', null, 'Rua Sem Uso', '1', 'Nenhum', 'Campinas', 'SP', '13000-000',
   '1.0', '2.0', 'I', null),
  (990003, 'Importadora do Prata SA', '33.444.555/0001-66', 'Calle Florida', '100', 'Centro', 'Buenos Aires', 'Ex',
   'C1002', '-34.6037', '-58.3816', 'A', 1);
insert into nuvra_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cidade, uf,
                                     cep, latitude, longitude) values
  (9900021, 990002, 'Avenida Doutor Francisco Junqueira de Andrade Filho Quadra 7', ' 123 ', 'Jardim Irajá',
   'Ribeirão Preto', 'SP', '14025-090', '-21.1775', '-47.81032');
insert into nuvra_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha, quantidade_caixa,
                               peso_bruto, peso_liquido, situacao, codigo_unidade_medida, codigo_unidade_peso,
                               tipo_classificacao) values
  (990001, 'T-CCO', 'Carne; com ponto', 7, 1, 2, 2, 0, 'KG', 'KG', 'CCO'),
  (990002, 'T-MEIO', 'Meio quilo', 3, 12, 0.5, 0.5, 0, 'UN', 'KG', null),
  (990003, 'T-VAL', 'Valor alto', null, null, 1, 1, 0, 'KG', null, null),
  (990004, 'T-INA', 'Inativo', 1, 1, 1, 1, 1, 'UN', null, null);
insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente, codigo_cliente_remessa,
                              sequencial_local_entrega, codigo_representante, situacao, fechado, data_emissao,
                              data_entrega) values
  (990001, 1, 70001, 990001, null, null, 990, 'F', 1, date '2026-12-10', date '2026-12-13'),
  (990002, 1, 70002, 990003, 990002, 9900021, null, 'F', 1, date '2026-11-05', null),
  (990003, 1, 70003, 990003, null, null, 990, 'F', 1, date '2026-12-01', null),
  (990004, 2, 70004, 990001, null, null, 990, 'F', 1, date '2026-12-01', null),
  (990005, 1, 70005, 990001, null, null, 990, 'F', 1, date '2026-12-01', null),
  (990006, 1, 70006, 990001, null, null, 990, 'F', 1, date '2026-12-02', null);
insert into nuvra_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, codigo_empresa, sequencial_produto,
                                   quantidade, quantidade_expedido, quantidade_peso, peso_medio_estoque,
                                   valor_unitario, tipo_unidade_medida, modo_embarque, expedido) values
  (99000101, 990001, 1, 990002, 12, null, null, null, 0, 'U', null, 0),
  (99000102, 990001, 1, 990001, 1234.5, null, null, null, 0, 'K', 'C', 0),
  (99000103, 990001, 1, 990003, 1, null, null, null, 1234567.89, 'K', null, 0),
  (99000201, 990002, 1, 990002, 3, 0.5, 0, null, 0.1, 'K', 'B', 1),
  (99000202, 990002, 1, 990004, 0, null, null, null, 5, 'U', null, 0),
  (99000301, 990003, 1, 990003, 2, null, null, null, 1, 'K', null, 0),
  (99000401, 990004, 2, 990004, 1, null, null, null, 1, 'K', null, 0),
  (99000501, 990005, 1, 990002, 1, null, null, null, 1, 'U', null, 0),
  (99000502, 990005, 1, 990002, 2, null, null, null, 1, 'U', null, 0),
  (99000503, 990005, 1, 990003, 5, null, null, null, 1, 'K', null, 0),
  (99000504, 990005, 1, 990003, 5, null, null, null, 1, 'K', null, 0),
  (99000601, 990006, 1, 990003, 10, 4, 3.5, null, 2, 'K', null, 1),
  (99000602, 990006, 1, 990001, 6, 5, 5.5, null, 1, 'K', '', 1);
insert into nuvra_fro.equipamento (codigo_equipamento, numero_placa, ativo_inativo, capacidade_carga, capacidade_m3) values
  (990001, 'ABC 1234', 'A', 1500, 16.5),
  (990002, 'ZZZ9999', 'I', 1000, 10),
  (990003, ' AAA-0001 ', 'A', 0.5, null),
  (990004, '   ', 'A', 100, 1);
)SQL";

// Every call, in order: "label:...", "max:n", "pos:n", "paint", "hide".
class LoggingProgress : public frame::Progress {
public:
    QStringList log;
    void setLabel(const QString &text) override { log << QStringLiteral("label:") + text; }
    void setMaximum(int m) override { log << QStringLiteral("max:%1").arg(m); }
    void setPosition(int p) override { log << QStringLiteral("pos:%1").arg(p); }
    void paint() override { log << QStringLiteral("paint"); }
    void hide() override { log << QStringLiteral("hide"); }
};

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing ") + path.toUtf8() + '>';
    return f.readAll();
}

// The lines of a file that must end every line with CR LF and hold no
// other CR or LF.
inline QList<QByteArray> crlfLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    if (bytes.isEmpty())
        return lines;
    if (!bytes.endsWith("\r\n"))
        return {QByteArray("<no CR LF at the end>")};
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", from);
        QByteArray line = bytes.mid(from, end - from);
        if (line.contains('\r') || line.contains('\n'))
            return {QByteArray("<stray CR or LF>")};
        lines << line;
        from = end + 2;
    }
    return lines;
}

inline frame::RowSet parametrosCom(const QString &pasta)
{
    frame::RowSet rows(QStringList{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")});
    rows.appendRow({1, pasta});
    return rows;
}

// A writer's context on the export folder of those parameters, named by
// the server's clock.
inline planners::WriterContext contexto(const frame::RowSet &parametros, frame::Progress &progress,
                                        frame::Messages &messages)
{
    return planners::writerContext(parametros, frame::DataServidor(), progress, messages);
}
inline planners::WriterContext contexto(const QString &pasta, frame::Progress &progress, frame::Messages &messages)
{
    return contexto(parametrosCom(pasta), progress, messages);
}

// The shared connection on a fresh database with the examples loaded.
struct RemessaDatabase {
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<db::Connection> conn;

    explicit RemessaDatabase(const QString &tag)
    {
        db = std::make_unique<TestDatabase>(tag);
        db->exec(QString::fromUtf8(remessaFixture));
        conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        conn->attach(db->openSession());
    }

    QVariant scalar(const QString &sql) { return db::Query::scalar(*conn, sql); }

    void stage(int chave, const QList<int> &keys)
    {
        frame::LimpaClausulaIn(chave);
        for (int k : keys)
            frame::InsereClausulaIn(chave, k);
    }

    // The server's date as the file names carry it.
    QString dataArquivo() { return frame::DataServidor().toString(QStringLiteral("dd-MM-yyyy")); }

    // Where a writer puts a file of that prefix today (suffix: "_1", "_2"...).
    QString expectedPath(const QString &folderPath, const QString &prefix, const QString &suffix = {})
    {
        return QDir(folderPath).filePath(prefix + u'-' + dataArquivo() + suffix + QStringLiteral(".txt"));
    }
};

} // namespace nuvra::test
