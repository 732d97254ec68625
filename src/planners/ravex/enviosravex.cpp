/*
 * Sends one order, or one vehicle, to a remote API through IntegracaoApi, first creating any
 * related record that has no remote id yet. enviaPedido and enviaCarga store the key in a member
 * and pass an operation to m_api.executa, which calls it with the integration layout and the API
 * id. Each operation validates the parameters, authenticates, opens its member queries and calls
 * one enviar* method per record with no remote id yet. Each enviar* builds a Chamada, calls the
 * resource and hands the response to conclui with the table, key column, key value and returned
 * id; a false result ends the operation.
 */
#include "planners/ravex/enviosravex.h"

#include "db/query.h"
#include "frame/core/errors.h"

#include <QDate>
#include <QDateTime>
#include <QCoreApplication>

namespace {
// Translation context for this file's messages, used by Tr::tr.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersRavex)
};
} // namespace

namespace nuvra::planners::ravex {

namespace {

using Chamada = IntegracaoApi::Chamada;
using Desfecho = IntegracaoApi::Desfecho;

// "2026-12-15T00:00:00.000Z": the stored value as it stands, no time zone
// conversion.
QString iso8601(const QVariant &v)
{
    // A null value gives an empty string, which is then sent in place of a date.
    if (v.isNull())
        return {};
    // A QDate gets a time of 00:00. The 'Z' in the format is literal text, not a conversion to
    // UTC.
    const QDateTime dt = v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    return dt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

// A field's text with the decimal comma made a point.
QString comPonto(const QVariant &v)
{
    // Every comma is replaced, so "12,5" becomes "12.5".
    return textoCampo(v).replace(u',', u'.');
}

// Binds each named value in the order given, then runs the query.
void exec(db::Query &q, const QList<std::pair<QString, QVariant>> &binds)
{
    for (const auto &[name, value] : binds)
        q.bind(name, value);
    q.exec();
}

// Reads the returned id from the response content under the key "data" by default; the carrier
// search passes "id".
QString idRetornado(const IntegracaoApi::Resposta &r, const char *chave = "data")
{
    return getCamposJsonString(r.conteudo, QLatin1String(chave));
}

} // namespace

// Keeps a reference, so the IntegracaoApi passed in must outlive this object.
EnviosRavex::EnviosRavex(IntegracaoApi &api) : m_api(api) {}

EnviosRavex::~EnviosRavex() = default;

bool EnviosRavex::enviaPedido(double sequencialPedido)
{
    // m_integrado is cleared before the run, so the result reflects only what this call's
    // operation set; it becomes true only at the end of a complete send.
    vSequencialPedido = sequencialPedido;
    m_integrado = false;
    m_api.executa([this](const QString &layout, int idApi) { OperacaoEnviaPedido(layout, idApi); });
    return m_integrado;
}

void EnviosRavex::enviaCarga(double codigoEquipamento)
{
    // Unlike enviaPedido, this reports no result; the outcome shows only through the API's log and
    // the rows stored by conclui.
    vCodigoEquipamento = codigoEquipamento;
    m_api.executa([this](const QString &layout, int idApi) { OperacaoEnviaCarga(layout, idApi); });
}

void EnviosRavex::openQuerys(const QString &vProcesso, const QString &layout)
{
    // Any other process or layout opens nothing and leaves both queries as they were.
    if (vProcesso != u"EnviaPedidoRavex" || layout != u"X")
        return;
    db::Connection &session = m_api.session();
    Q_Pedido = std::make_unique<db::Query>(session, QStringLiteral(R"(
        select p.sequencial_pedido, p.data_entrega, p.data_emissao, p.valor, p.observacao,
               p.id_integracao_ravex as ped_integracao_ravex,
               c.codigo_cliente, c.cgc, c.inscricao_estadual, c.razao_social, c.e_mail, c.contato,
               c.id_integracao_ravex as "pontoReferenciaId",
               substr(nuvra.so_numero(pkg_entidade.telefone_entidade(c.id_entidade, null)), 1, 20) as telefone,
               t.id_integracao_ravex as "grupoReferenciaId",
               case when l.sequencial_local_entrega is not null
                    then nullif(coalesce(l.endereco, '') ||
                                case when nullif(l.numero, '') is not null then ', ' || l.numero else '' end, '')
                    else nullif(coalesce(c.endereco, '') ||
                                case when nullif(c.numero, '') is not null then ', ' || c.numero else '' end, '')
               end as endereco,
               coalesce(nullif(case when l.sequencial_local_entrega is not null then l.bairro else c.bairro end, ''), ' ')
                 as bairro,
               substr(nuvra.so_numero(case when l.sequencial_local_entrega is not null then l.cep else c.cep end), 1, 10)
                 as cep
          from nuvra_ven.pedido p
          join nuvra_fin.cliente c on c.codigo_cliente = coalesce(p.codigo_cliente_remessa, p.codigo_cliente)
          left join nuvra_fin.tipo_cliente t on t.sequencial_tipo_cliente = c.sequencial_tipo_cliente
          left join nuvra_fin.local_entrega l on l.sequencial_local_entrega = p.sequencial_local_entrega
         where p.codigo_empresa = :empresa and p.sequencial_pedido = :pedido)"));
    // An order that belongs to another company, or that does not exist, throws FalhaRavex with the
    // order number and the company code.
    exec(*Q_Pedido, {{QStringLiteral("empresa"), m_api.vCodigoEmpresa}, {QStringLiteral("pedido"), vSequencialPedido}});
    if (Q_Pedido->isEmpty())
        throw FalhaRavex(textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "O pedido %1 não é da empresa %2 ou não existe."))
                                 .arg(numeroTexto(vSequencialPedido))
                                 .arg(m_api.vCodigoEmpresa));
    // The type's description is the console's "DESCRICAO_TIPO_CLIENTE" of
    // the same client, read here so the command line needs no list row.
    Q_ValidaClienteRavex = std::make_unique<db::Query>(session, QStringLiteral(R"(
        select c.codigo_cliente, c.sequencial_tipo_cliente, c.id_integracao_ravex as cliente_integracao_ravex,
               t.id_integracao_ravex as tipo_cliente_integracao_ravex, t.descricao as descricao_tipo_cliente
          from nuvra_fin.cliente c
          left join nuvra_fin.tipo_cliente t on t.sequencial_tipo_cliente = c.sequencial_tipo_cliente
         where c.codigo_cliente = :cliente)"));
    // The client comes from Q_Pedido, so it is the order's delivery client when one is set.
    exec(*Q_ValidaClienteRavex, {{QStringLiteral("cliente"), Q_Pedido->value(QStringLiteral("codigo_cliente"))}});
    // These members are the keys that conclui writes the returned ids against for the client type
    // and the client.
    vCodigoCliente = Q_ValidaClienteRavex->toDouble(QStringLiteral("codigo_cliente"));
    vSequencialTipoCliente = Q_ValidaClienteRavex->toDouble(QStringLiteral("sequencial_tipo_cliente"));
}

void EnviosRavex::abreItens()
{
    // The inner join to the products drops items without a product. total_registro repeats the row
    // count on every row, so the second item loop can check that it walked all the rows.
    Q_ItemPedido = std::make_unique<db::Query>(m_api.session(), QStringLiteral(R"(
        select i.quantidade, i.valor_unitario, i.sequencial_item_pedido,
               i.id_integracao_ravex as item_integracao_ravex, p.id_integracao_ravex as ped_integracao_ravex,
               pr.id_integracao_ravex as prod_integracao_ravex, pr.codigo_produto, pr.sequencial_produto, pr.descricao,
               pr.unidade_medida_indea, pr.peso_bruto, pr.peso_liquido, pr.preco_venda,
               count(*) over () as total_registro
          from nuvra_ven.item_pedido i
          join nuvra_ven.pedido p on p.sequencial_pedido = i.sequencial_pedido
          join nuvra_ven.produto pr on pr.sequencial_produto = i.sequencial_produto
         where p.codigo_empresa = :empresa and i.sequencial_pedido = :pedido
         order by i.sequencial_item_pedido)"));
    exec(*Q_ItemPedido, {{QStringLiteral("empresa"), m_api.vCodigoEmpresa}, {QStringLiteral("pedido"), vSequencialPedido}});
}

void EnviosRavex::OperacaoEnviaPedido(const QString &AIntegracao, int AIdAPI)
{
    // If either the parameter check or the authentication fails, the operation stops here with
    // nothing sent.
    if (!m_api.ValidaParametrizacao(AIntegracao, AIdAPI) || !m_api.Autenticacao(QStringLiteral("Authenticate"), AIdAPI))
        return;
    // Cleared for each order, so a product that appears on several items of this order is sent
    // only once.
    m_produtosEnviados.clear();
    Q_Pedido.reset();
    Q_ValidaClienteRavex.reset();
    openQuerys(QStringLiteral("EnviaPedidoRavex"), AIntegracao);
    // The queries were just reset, so a layout other than X leaves them null and the operation
    // fails here.
    if (!Q_ValidaClienteRavex)
        throw frame::Failure(QStringLiteral("Q_ValidaClienteRavex: Cannot perform this operation on a closed dataset"));
    // The rows are read again only after a send stored something in them.
    bool gravou = false;
    if (Q_ValidaClienteRavex->isNull(QStringLiteral("tipo_cliente_integracao_ravex"))) {
        if (!enviarGrupoReferencia(QStringLiteral("enviarGrupoReferencia"), AIdAPI))
            return;
        // The queries are reopened at once because enviarPontoReferencia sends grupoReferenciaId
        // from Q_Pedido, which must carry the type's new id.
        openQuerys(QStringLiteral("EnviaPedidoRavex"), AIntegracao);
    }
    if (Q_ValidaClienteRavex->isNull(QStringLiteral("cliente_integracao_ravex"))) {
        if (!enviarPontoReferencia(QStringLiteral("enviarPontoReferencia"), AIdAPI))
            return;
        // This reopen is deferred to just before the order send, which reads pontoReferenciaId
        // from Q_Pedido.
        gravou = true;
    }

    abreItens();
    // The item query is not reopened after each product send, so a later item of the same product
    // still shows a null remote id; m_produtosEnviados skips it.
    for (; !Q_ItemPedido->eof(); Q_ItemPedido->next()) {
        vSequencialProduto = Q_ItemPedido->toDouble(QStringLiteral("sequencial_produto"));
        if (!Q_ItemPedido->isNull(QStringLiteral("prod_integracao_ravex")) || m_produtosEnviados.contains(vSequencialProduto))
            continue;
        if (!enviarProdutos(QStringLiteral("enviarProdutos"), AIdAPI))
            return;
        m_produtosEnviados.insert(vSequencialProduto);
    }

    if (gravou)
        openQuerys(QStringLiteral("EnviaPedidoRavex"), AIntegracao);
    // The order is sent only when it has no remote id yet; on a repeated run an order that already
    // went skips straight to its items.
    if (Q_Pedido->isNull(QStringLiteral("ped_integracao_ravex")) && !enviarPedido(QStringLiteral("enviarPedido"), AIdAPI))
        return;

    // The items are reopened so that every row carries the order's remote id and the product ids
    // stored by the sends above, which enviarItensPedido sends.
    abreItens();
    // On an empty result total stays 0 and the loop does not run, so contados equals total and the
    // order is still marked.
    const int total = Q_ItemPedido->isEmpty() ? 0 : Q_ItemPedido->value(QStringLiteral("total_registro")).toInt();
    int contados = 0;
    for (; !Q_ItemPedido->eof(); Q_ItemPedido->next()) {
        // Items that already have a remote id are counted without being sent again.
        vSequencialItemPedido = Q_ItemPedido->toDouble(QStringLiteral("sequencial_item_pedido"));
        if (Q_ItemPedido->isNull(QStringLiteral("item_integracao_ravex")) &&
            !enviarItensPedido(QStringLiteral("enviarItensPedido"), AIdAPI))
            return;
        ++contados;
    }
    // Any failed item send has already returned, so the mark below is reached only after every row
    // was walked.
    if (contados != total)
        return;
    // The row set to "E", or made (a sequence value drawn only then); another
    // workstation's insert meanwhile is the same row.
    db::Query marca(m_api.session(), QStringLiteral(R"(
        with existente as (
          update nuvra_ven.pedido_integracao set situacao_integracao = 'E'
           where sequencial_pedido = :pedido and situacao_integracao is distinct from 'E')
        insert into nuvra_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido,
                                                 situacao_integracao, nome_arquivo)
        select nextval('nuvra_ven.sq_pedido_integracao'), :pedido, 'F', 'E', 'API'
         where not exists (select 1 from nuvra_ven.pedido_integracao where sequencial_pedido = :pedido)
        on conflict (sequencial_pedido) do update set situacao_integracao = 'E')"));
    // The insert path gives a new row situacao_pedido 'F', situacao_integracao 'E' and
    // nome_arquivo 'API'. An existing row already at 'E' is left untouched.
    exec(marca, {{QStringLiteral("pedido"), vSequencialPedido}});
    m_integrado = true;
    m_api.exibirLog(Tr::tr("Pedido integrado com sucesso..."), LogColour::Green);
}

bool EnviosRavex::enviarGrupoReferencia(const QString &ARecurso, int AIdAPI)
{
    Chamada c;
    c.progresso = Tr::tr("Enviando Tipo de Cliente...");
    c.recurso = ARecurso;
    // The body holds only the type's description, which openQuerys reads from the client's row.
    c.corpo = {{QStringLiteral("nome"), Q_ValidaClienteRavex->value(QStringLiteral("descricao_tipo_cliente"))}};
    const auto r = m_api.chamaRecurso(c, AIdAPI);
    Desfecho d;
    d.linhaVerde = Tr::tr("Tipo de Cliente enviado com sucesso...");
    d.descricao = QStringLiteral("Confirmação de Envio do Grupo de Referência Concluído");
    d.chave = Q_ValidaClienteRavex->text(QStringLiteral("tipo_cliente_integracao_ravex"));
    d.pendente = QStringLiteral("Envio de Grupo de Referência Pendente");
    d.falha = Tr::tr("Atenção! Falha no Envio do Grupo de Referência - %1, verifique no console de integração");
    d.abortaNaFalha = true;
    // conclui gets the type's table, key column and key, plus the returned id. abortaNaFalha is
    // set here and for the client, vehicle type, carrier and vehicle sends, but not for products,
    // the order or items.
    return m_api.conclui(c, r, AIdAPI, d, {QStringLiteral("nuvra_fin.tipo_cliente"), QStringLiteral("sequencial_tipo_cliente"), vSequencialTipoCliente, idRetornado(r)});
}

bool EnviosRavex::enviarPontoReferencia(const QString &ARecurso, int AIdAPI)
{
    // Every field comes from the order row, so the address, district and postcode are those of the
    // delivery place when the order has one.
    const db::Query &p = *Q_Pedido;
    const auto v = [&p](const char *column) { return p.value(QLatin1String(column)); };
    Chamada c;
    c.progresso = Tr::tr("Enviando Ponto de Referencia...");
    c.recurso = ARecurso;
    // The person type is fixed as "F", the coordinates are sent as "0" and the complement as
    // empty, whatever the client holds.
    c.corpo = {{QStringLiteral("codigo"), v("codigo_cliente")},
               {QStringLiteral("tipoPessoa"), QStringLiteral("F")},
               {QStringLiteral("cnPjCpf"), v("cgc")},
               {QStringLiteral("numeroIdentificacao"), v("inscricao_estadual")},
               {QStringLiteral("nome"), v("razao_social")},
               {QStringLiteral("telefone"), v("telefone")},
               {QStringLiteral("email"), v("e_mail")},
               {QStringLiteral("contato"), v("contato")},
               {QStringLiteral("endereco"), v("endereco")},
               {QStringLiteral("complemento"), QString()},
               {QStringLiteral("bairro"), v("bairro")},
               {QStringLiteral("cep"), v("cep")},
               {QStringLiteral("latitude"), QStringLiteral("0")},
               {QStringLiteral("longitude"), QStringLiteral("0")},
               {QStringLiteral("grupoReferenciaId"), v("grupoReferenciaId")}};
    const auto r = m_api.chamaRecurso(c, AIdAPI);
    // The id is read once and used both as the outcome's key and as the value stored on the client
    // row.
    const QString id = idRetornado(r);
    Desfecho d;
    d.linhaVerde = Tr::tr("Ponto de Referência enviado com sucesso...");
    d.descricao = QStringLiteral("Envio de Ponto de Referência Concluído");
    d.chave = id;
    d.pendente = QStringLiteral("Envio de Ponto de Referência Pendente");
    d.falha = Tr::tr("Atenção! Falha no Envio do Ponto de Referência - %1, verifique no console de integração");
    d.abortaNaFalha = true;
    return m_api.conclui(c, r, AIdAPI, d, {QStringLiteral("nuvra_fin.cliente"), QStringLiteral("codigo_cliente"), vCodigoCliente, id});
}

bool EnviosRavex::enviarProdutos(const QString &ARecurso, int AIdAPI)
{
    // The body is read from the current item row, so this must be called while the first item loop
    // stands on the product's item.
    const db::Query &i = *Q_ItemPedido;
    const auto v = [&i](const char *column) { return i.value(QLatin1String(column)); };
    const QString produto = numeroTexto(vSequencialProduto);
    Chamada c;
    c.progresso = Tr::tr("Enviando Produto: %1").arg(produto);
    c.recurso = ARecurso;
    c.corpo = {{QStringLiteral("codigo"), v("codigo_produto")},
               {QStringLiteral("descricao"), v("descricao")},
               {QStringLiteral("unidade"), v("unidade_medida_indea")},
               {QStringLiteral("pesoLiquido"), v("peso_liquido")},
               {QStringLiteral("pesoBruto"), v("peso_bruto")}};
    const auto r = m_api.chamaRecurso(c, AIdAPI);
    Desfecho d;
    d.linhaVerde = Tr::tr("Produto: %1 enviado com sucesso!").arg(produto);
    d.descricao = QStringLiteral("Envio de Produto Concluído");
    // The outcome's key is the local product sequence, not a remote id.
    d.chave = produto;
    d.pendente = QStringLiteral("Envio de Produto Pendente");
    d.falha = Tr::tr("Atenção! Falha no Envio do Produto - %1, verifique no console de integração");
    return m_api.conclui(c, r, AIdAPI, d, {QStringLiteral("nuvra_ven.produto"), QStringLiteral("sequencial_produto"), vSequencialProduto, idRetornado(r)});
}

// Each item's weight is chosen case by case: a shipped item not in mode 'b' uses quantidade_peso,
// or the quantity when that is zero; a unit-measured item uses quantity times the stock average
// weight or the product's net weight, or 0. Example: 10 units with no average weight and a net
// weight of 2.5 give 25, sent as "25.00".
bool EnviosRavex::enviarPedido(const QString &ARecurso, int AIdAPI)
{
    // Only the first product's weight goes, as both weights.
    db::Query peso(m_api.session(), QStringLiteral(R"(
        select pr.codigo_produto, pr.quantidade_caixa,
               replace(to_char(sum(case when i.expedido = 1 and i.modo_embarque <> 'b'
                                        then coalesce(nullif(i.quantidade_peso, 0), i.quantidade)
                                        when i.tipo_unidade_medida = 'u'
                                        then i.quantidade * coalesce(i.peso_medio_estoque, pr.peso_liquido, 0)
                                        else coalesce(i.quantidade, 0) end), 'FM9999999999999D00'), ',', '.') as peso_bruto,
               0 as volume
          from nuvra_ven.item_pedido i
          join nuvra_ven.pedido p on p.sequencial_pedido = i.sequencial_pedido
          join nuvra_ven.produto pr on pr.sequencial_produto = i.sequencial_produto
         where p.codigo_empresa = :empresa and i.sequencial_pedido = :pedido
         group by pr.codigo_produto, pr.quantidade_caixa
         order by pr.codigo_produto)"));
    exec(peso, {{QStringLiteral("empresa"), m_api.vCodigoEmpresa}, {QStringLiteral("pedido"), vSequencialPedido}});
    // When the order has no items, a null variant goes as both weights.
    const QVariant pesoBruto = peso.isEmpty() ? QVariant() : peso.value(QStringLiteral("peso_bruto"));
    const db::Query &p = *Q_Pedido;
    const auto v = [&p](const char *column) { return p.value(QLatin1String(column)); };
    Chamada c;
    c.progresso = Tr::tr("Enviando Pedido");
    c.recurso = ARecurso;
    // The order is identified by its local sequence. unidadeId is the company's id_empresa_ravex
    // parameter, and pontoReferenciaId is the client's remote id as last read.
    c.corpo = {{QStringLiteral("numero"), v("sequencial_pedido")},
               {QStringLiteral("estimativaEntrega"), iso8601(v("data_entrega"))},
               {QStringLiteral("dataPedido"), iso8601(v("data_emissao"))},
               {QStringLiteral("pesoBruto"), pesoBruto},
               {QStringLiteral("pesoLiquido"), pesoBruto},
               {QStringLiteral("valorPedido"), v("valor")},
               {QStringLiteral("observacoes"), v("observacao")},
               {QStringLiteral("unidadeId"), m_api.parametro(QStringLiteral("id_empresa_ravex"))},
               {QStringLiteral("pontoReferenciaId"), v("pontoReferenciaId")}};
    const auto r = m_api.chamaRecurso(c, AIdAPI);
    const QString id = idRetornado(r);
    Desfecho d;
    // No linhaVerde is set for this outcome, unlike the other sends.
    d.descricao = QStringLiteral("Confirmação de Envio do Pedido Concluído");
    d.chave = id;
    d.pendente = QStringLiteral("Envio de Pedido Pendente");
    d.falha = Tr::tr("Atenção! Falha no Envio do Pedido - %1, verique no console de integração");
    return m_api.conclui(c, r, AIdAPI, d, {QStringLiteral("nuvra_ven.pedido"), QStringLiteral("sequencial_pedido"), vSequencialPedido, id});
}

bool EnviosRavex::enviarItensPedido(const QString &ARecurso, int AIdAPI)
{
    const db::Query &i = *Q_ItemPedido;
    const QString item = numeroTexto(vSequencialItemPedido);
    Chamada c;
    c.progresso = Tr::tr("Enviando Item: %1").arg(item);
    c.recurso = ARecurso;
    // Pairs the placeholder :id_pedido with the order's remote id, as read when the items were
    // reopened after the order send.
    c.trocas = {{QStringLiteral(":id_pedido"), i.text(QStringLiteral("ped_integracao_ravex"))}};
    c.corpo = {{QStringLiteral("quantidade"), i.value(QStringLiteral("quantidade"))},
               {QStringLiteral("valorUnitario"), comPonto(i.value(QStringLiteral("valor_unitario")))},
               {QStringLiteral("produtoId"), i.value(QStringLiteral("prod_integracao_ravex"))}};
    const auto r = m_api.chamaRecurso(c, AIdAPI);
    // A refusal ends the flow without a word; only an error is told.
    if (!r.sucesso && !r.erro) {
        m_api.vStatusCode = r.status;
        m_api.vJsonEnvio = m_api.semSegredos(r.corpo);
        m_api.vIdentificador = QStringLiteral("Envio de Itens do Pedido Pendente");
        return false;
    }
    Desfecho d;
    d.linhaVerde = Tr::tr("Itens do Pedido: %1 enviado com sucesso...").arg(item);
    d.descricao = QStringLiteral("Confirmação de Envio de Itens do Pedido Concluído");
    d.chave = item;
    d.pendente = QStringLiteral("Envio de Itens do Pedido Pendente");
    d.falha = Tr::tr("Atenção! Falha no Envio de Itens do Pedido - %1, verifique no console de integração");
    return m_api.conclui(c, r, AIdAPI, d, {QStringLiteral("nuvra_ven.item_pedido"), QStringLiteral("sequencial_item_pedido"), vSequencialItemPedido, idRetornado(r)});
}

void EnviosRavex::OperacaoEnviaCarga(const QString &AIntegracao, int AIdAPI)
{
    if (!m_api.ValidaParametrizacao(AIntegracao, AIdAPI) || !m_api.Autenticacao(QStringLiteral("Authenticate"), AIdAPI))
        return;
    // Both vehicle queries take the same :equipamento. The inner joins require an owner and a
    // fleet type, so a vehicle lacking either gives no row and throws.
    const auto abre = [this](std::unique_ptr<db::Query> &q, const QString &sql) {
        q = std::make_unique<db::Query>(m_api.session(), sql);
        exec(*q, {{QStringLiteral("equipamento"), vCodigoEquipamento}});
        if (q->isEmpty())
            throw FalhaRavex(textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "O veículo %1 não existe ou não tem proprietário e "
                                                                           "tipo de frota: não pode ser enviado ao Ravex."))
                                 .arg(numeroTexto(vCodigoEquipamento)));
    };
    // tara is the largest tare among all the equipment of the vehicle's type.
    abre(Q_TipoVeiculo, QStringLiteral(R"(
        select o.cnpj_cpf, o.id_integracao_ravex as transportadorid, o.descricao as nome, o.codigo_proprietario,
               t.id_integracao_ravex as "tipoVeiculoId", t.id_integracao_ravex, t.codigo_tipo,
               t.capacidade_m3 as peso, t.capacidade_kg as cubagem,
               (select max(e.tara_kg) from nuvra_fro.equipamento e where e.codigo_tipo = t.codigo_tipo) as tara,
               v.numero_patrimonio as frota, v.numero_placa
          from nuvra_fro.v_equipamento v
          join nuvra_fro.proprietario o on o.codigo_proprietario = v.codigo_proprietario
          join nuvra_fro.tipo_frota t on t.codigo_tipo = v.codigo_tipo
         where v.codigo_equipamento = :equipamento)"));
    // A vehicle type with no remote id is sent first; if that send fails, nothing else goes.
    if (Q_TipoVeiculo->isNull(QStringLiteral("id_integracao_ravex")) &&
        !enviarTipoVeiculo(QStringLiteral("enviarTipoVeiculo"), AIdAPI))
        return;
    // Read after the type went: the vehicle carries the type's new identifier.
    abre(Q_Veiculo, QStringLiteral(R"(
        select o.id_integracao_ravex as transportadorid, o.id_integracao_ravex, o.codigo_proprietario,
               nullif(o.cnpj_cpf, '') as cnpj_cpf, t.id_integracao_ravex as "tipoVeiculoId",
               t.capacidade_m3 as peso, t.capacidade_kg as cubagem, v.numero_patrimonio as frota,
               v.numero_placa as placa, v.tara_kg as tara, v.codigo_equipamento,
               v.id_integracao_ravex as "equipamentoId",
               case when v.tipo_rodado in ('02', '05') then 2 else 3 end as tipo_rodado
          from nuvra_fro.v_equipamento v
          join nuvra_fro.proprietario o on o.codigo_proprietario = v.codigo_proprietario
          join nuvra_fro.tipo_frota t on t.codigo_tipo = v.codigo_tipo
         where v.codigo_equipamento = :equipamento)"));
    // The carrier is looked up only when the owner has a document, since nullif turns an empty one
    // into null. The lookup sends Q_TipoVeiculo's cnpj_cpf, which is the same owner's document.
    vExisteTransportadora = false;
    if (!Q_Veiculo->isNull(QStringLiteral("cnpj_cpf"))) {
        if (!localizarTransportadora(QStringLiteral("localizarTransportadora"), AIdAPI))
            return;
        if (!vExisteTransportadora)
            m_api.exibirLog(Tr::tr("Transportadora não localizada"), LogColour::Highlight);
    }
    // The vehicle goes only when no carrier was found and it has no remote id yet. The result is
    // ignored because this is the operation's last step.
    if (!vExisteTransportadora && Q_Veiculo->isNull(QStringLiteral("equipamentoId")))
        enviarVeiculoRavex(QStringLiteral("enviarVeiculo"), AIdAPI);
}

bool EnviosRavex::enviarTipoVeiculo(const QString &ARecurso, int AIdAPI)
{
    const db::Query &t = *Q_TipoVeiculo;
    const auto v = [&t](const char *column) { return t.value(QLatin1String(column)); };
    Chamada c;
    c.progresso = Tr::tr("Enviando Tipo Veículo...");
    c.recurso = ARecurso;
    c.corpo = {{QStringLiteral("nome"), v("nome")},
               {QStringLiteral("peso"), v("peso")},
               {QStringLiteral("cubagem"), v("cubagem")},
               {QStringLiteral("tara"), v("tara")},
               {QStringLiteral("descricao"), QString()},
               {QStringLiteral("ehCavalo"), false}};
    const auto r = m_api.chamaRecurso(c, AIdAPI);
    // The local type code serves both as the outcome's key and as the row that receives the
    // returned id.
    const double tipo = t.toDouble(QStringLiteral("codigo_tipo"));
    Desfecho d;
    d.linhaVerde = Tr::tr("Tipo Veículo enviado com sucesso...");
    d.descricao = QStringLiteral("Envio de Tipo Veículo Concluído");
    d.chave = numeroTexto(tipo);
    d.pendente = QStringLiteral("Envio de Tipo Veículo Pendente");
    d.falha = Tr::tr("Atenção! Falha no Envio do Tipo Veículo - %1, verifique no console de integração");
    d.abortaNaFalha = true;
    return m_api.conclui(c, r, AIdAPI, d, {QStringLiteral("nuvra_fro.tipo_frota"), QStringLiteral("codigo_tipo"), tipo, idRetornado(r)});
}

bool EnviosRavex::localizarTransportadora(const QString &ARecurso, int AIdAPI)
{
    Chamada c;
    c.progresso = Tr::tr("Localizando Transportadora...");
    c.recurso = ARecurso;
    // A GET request with the owner's document appended as acrescimo.
    c.metodo = "GET";
    c.acrescimo = Q_TipoVeiculo->text(QStringLiteral("cnpj_cpf"));
    const auto r = m_api.chamaRecurso(c, AIdAPI);
    if (r.erro) {
        m_api.falha(r, QStringLiteral("Consulta de Transportadora Pendente"),
                    Tr::tr("Atenção! Falha na Consulta da Transportadora - %1, verifique no console de integração")
                        .arg(r.texto()));
        // After recording the failure, a silent abort ends the whole operation rather than
        // returning false.
        throw frame::SilentAbort();
    }
    // Not found is no failure: the vehicle then goes with its own carrier.
    if (!r.sucesso) {
        vExisteTransportadora = false;
        return true;
    }
    vExisteTransportadora = true;
    // Here the id is read under "id", not "data". It is stored on the owner's row and also used as
    // the outcome's description.
    const QString id = idRetornado(r, "id");
    const double proprietario = Q_Veiculo->toDouble(QStringLiteral("codigo_proprietario"));
    Desfecho d;
    d.linhaVerde = Tr::tr("Atualização Transportadora enviado com sucesso...");
    d.descricao = id;
    d.chave = numeroTexto(proprietario);
    d.pendente = QStringLiteral("Consulta de Transportadora Pendente");
    d.falha = Tr::tr("Atenção! Falha na Consulta da Transportadora - %1, verifique no console de integração");
    d.abortaNaFalha = true;
    return m_api.conclui(c, r, AIdAPI, d, {QStringLiteral("nuvra_fro.proprietario"), QStringLiteral("codigo_proprietario"), proprietario, id});
}

bool EnviosRavex::enviarVeiculoRavex(const QString &ARecurso, int AIdAPI)
{
    const db::Query &q = *Q_Veiculo;
    const auto v = [&q](const char *column) { return q.value(QLatin1String(column)); };
    Chamada c;
    c.progresso = Tr::tr("Enviando Veículo");
    c.recurso = ARecurso;
    // The weight and tare have commas made points. eixos is 2 for tipo_rodado '02' or '05' and 3
    // otherwise. spot and estrangeiro are always false.
    c.corpo = {{QStringLiteral("transportadoraId"), v("transportadorid")},
               {QStringLiteral("tipoVeiculoId"), v("tipoVeiculoId")},
               {QStringLiteral("frota"), v("frota")},
               {QStringLiteral("placa"), v("placa")},
               {QStringLiteral("peso"), comPonto(v("peso"))},
               {QStringLiteral("cubagem"), v("cubagem")},
               {QStringLiteral("tara"), comPonto(v("tara"))},
               {QStringLiteral("eixos"), v("tipo_rodado")},
               {QStringLiteral("spot"), false},
               {QStringLiteral("estrangeiro"), false}};
    const auto r = m_api.chamaRecurso(c, AIdAPI);
    const QString id = idRetornado(r);
    // The local equipment code serves as the outcome's key and as the row that receives the
    // vehicle's remote id.
    const double equipamento = q.toDouble(QStringLiteral("codigo_equipamento"));
    Desfecho d;
    d.linhaVerde = Tr::tr("Veículo enviado com sucesso...");
    d.descricao = id;
    d.chave = numeroTexto(equipamento);
    d.pendente = QStringLiteral("Envio de Veículo Pendente");
    d.falha = Tr::tr("Atenção! Falha no Envio do Veículo - %1, verifique no console de integração");
    d.abortaNaFalha = true;
    return m_api.conclui(c, r, AIdAPI, d, {QStringLiteral("nuvra_fro.equipamento"), QStringLiteral("codigo_equipamento"), equipamento, id});
}

} // namespace nuvra::planners::ravex
