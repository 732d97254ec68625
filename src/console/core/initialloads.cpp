/*
 * Builds the statements for the initial-load lists of product groups, vehicles, products and
 * clients, reads them into row sets and sends the chosen data to a planner writer. The user ticks
 * rows in the group or vehicle list, and a carga function asks for confirmation, stages the ticked
 * codes into nuvra.clausula_in under numeric keys, and only then hands an unexecuted query to the
 * writer for the company's export layout. The product statement reads keys 3 and 4 back from that
 * table, so staging has to come before the writer runs it. The client load stages nothing and
 * binds only the period, leaving the company to the writer.
 */
#include "console/core/initialloads.h"

#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"
#include "frame/core/rowset.h"
#include "frame/core/userio.h"
#include "planners/common/plannerfiles.h"
#include "planners/pathfind/remessaqueries.h"
#include "planners/roadnet/remessaroadnet.h"

#include <QList>
#include <QCoreApplication>

namespace {
// Gives the messages below a tr() under the context InitialLoads, so their translations are looked
// up there.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(InitialLoads)
};
} // namespace

namespace nuvra::console {

namespace {

// Runs a statement that has no binds and returns its rows. The group and vehicle lists use it.
frame::RowSet read(const QString &sql)
{
    db::Query q;
    q.setSql(sql);
    q.exec();
    return frame::RowSet::fromQuery(q);
}

// Address columns come from the delivery place when the client has one.
QString place(const char *column)
{
    // For "cidade" this gives "case when l.sequencial_local_entrega is not null then l.cidade else
    // c.cidade end". A null key means the left join found no delivery place.
    return QStringLiteral("case when l.sequencial_local_entrega is not null then l.%1 else c.%1 end")
        .arg(QLatin1String(column));
}

// Each key pairs a clausula_in key with the column whose value is staged under it. Returns the
// number of ticked rows. The SELECIONADO field is required only when rows exist. For rows (family
// 1, group 2, ticked), (3, 4, ticked) and (5, 6, unticked), key 3 gets [1, 3], key 4 gets [2, 4]
// and the result is 2.
int stageTicked(const frame::RowSet &rows, const QList<QPair<int, QString>> &keys)
{
    // Clearing comes before the empty check, so codes from an earlier run never remain, even when
    // the list has no rows.
    for (const auto &k : keys)
        frame::LimpaClausulaIn(k.first);
    if (rows.rowCount() == 0)
        return 0;
    const int tick = rows.requireField(QStringLiteral("SELECIONADO"));
    QList<QList<double>> staged(keys.size());
    int count = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Only exactly 1 counts as ticked. A 0 or any other value is skipped.
        if (rows.value(r, tick).toInt() != 1)
            continue;
        for (int k = 0; k < keys.size(); ++k)
            staged[k] << rows.value(r, keys[k].second).toDouble();
        ++count;
    }
    // Empty lists are not inserted, so after the clear their key stays empty and a subselect on it
    // matches nothing.
    for (int k = 0; k < keys.size(); ++k)
        if (!staged[k].isEmpty())
            frame::InsereClausulaIn(keys[k].first, staged[k]);
    return count;
}

// Gives 0 when the company has no parameters row, so neither the layout 4 branch nor the layout 5
// branch is taken.
int layoutOf(const frame::RowSet &parametros)
{
    return parametros.rowCount() ? parametros.value(0, QStringLiteral("LAYOUT_EXPORTACAO_DADOS")).toInt() : 0;
}

} // namespace

// The constant 0 in selecionado gives the grid a tick column that stageTicked later reads.
QString productGroupsSql()
{
    return QStringLiteral("select g.codigo_grupo, g.nome as grupo, f.codigo_familia, f.nome as familia,\n"
                          "       0 as selecionado\n"
                          "  from nuvra_mat.familia f\n"
                          "  join nuvra_mat.grupo g on g.codigo_familia = f.codigo_familia\n"
                          " where g.ativo = 1\n"
                          " order by f.codigo_familia, g.codigo_grupo");
}

// Only vehicles with a code and marked 'A' are listed. The left joins keep a vehicle even when its
// model, owner or denomination is missing.
QString vehiclesSql()
{
    return QStringLiteral("select e.codigo_equipamento as codigo, e.numero_placa, e.uf_placa,\n"
                          "       m.descricao as modelo, p.descricao as proprietario, d.descricao as denominacao,\n"
                          "       e.id_integracao_ravex, 0 as selecionado\n"
                          "  from nuvra_fro.equipamento e\n"
                          "  left join nuvra_fro.modelo m on m.codigo_modelo = e.codigo_modelo\n"
                          "  left join nuvra_fro.proprietario p on p.codigo_proprietario = e.codigo_proprietario\n"
                          "  left join nuvra_fro.denominacao d on d.codigo_denominacao = e.codigo_denominacao\n"
                          " where e.codigo_equipamento is not null\n"
                          "   and e.ativo_inativo = 'A'");
}

// The grouping over all seven columns merges identical rows that the material join could repeat.
QString initialLoadProductsSql()
{
    // Families and groups are matched apart: ticking 1/2 and 3/4 also sends
    // family 1 with group 4, as the planner has always received it.
    return QStringLiteral("select r.codigo_produto, r.sequencial_linha,\n"
                          "       substr(r.descricao, 1, 30) as descricao,\n"
                          "       %1 as quantidade_caixa,\n"
                          "       %2 as peso_bruto,\n"
                          "       %3 as peso_liquido,\n"
                          "       case when r.situacao = 0 then 'A' else 'I' end as situacao\n"
                          "  from nuvra_ven.produto r\n"
                          "  join nuvra_mat.material m on m.codigo_material = r.codigo_material\n"
                          " where r.situacao = 0\n"
                          "   and m.codigo_familia in (select s.numero from nuvra.clausula_in s where s.chave = 3)\n"
                          "   and m.codigo_grupo in (select s.numero from nuvra.clausula_in s where s.chave = 4)\n"
                          " group by 1, 2, 3, 4, 5, 6, 7\n"
                          " order by descricao, codigo_produto")
        .arg(planners::numeroRemessa(QStringLiteral("r.quantidade_caixa")),
             planners::numeroRemessa(QStringLiteral("r.peso_bruto")),
             planners::numeroRemessa(QStringLiteral("r.peso_liquido")));
}

// The first branch applies only when the company's parameter is 'F'. The second branch's left join
// and "is distinct from" also cover a company with no parameters row, and for it the emission date
// is used. The union lists each client once. For the address, a 60-character street with an empty
// number gives 49 characters plus ',' (50 in all). A 48-character street with "123" gives 45
// characters plus ",123".
QString initialLoadClientsSql()
{
    // One branch per date filter, so each uses the index of its own date.
    return QStringLiteral(
               "with clientes as (\n"
               "  select coalesce(p.codigo_cliente_remessa, p.codigo_cliente) as codigo_cliente\n"
               "    from nuvra_ven.pedido p\n"
               "    join nuvra_ven.parametros par on par.codigo_empresa = p.codigo_empresa\n"
               "   where p.codigo_empresa = :CODIGO_EMPRESA and p.situacao <> 'C'\n"
               "     and par.roteirizar_pedidos_filtro = 'F'\n"
               "     and p.data_faturamento between :DATA_FATURAMENTO_INICIAL and :DATA_FATURAMENTO_FINAL\n"
               "  union\n"
               "  select coalesce(p.codigo_cliente_remessa, p.codigo_cliente)\n"
               "    from nuvra_ven.pedido p\n"
               "    left join nuvra_ven.parametros par on par.codigo_empresa = p.codigo_empresa\n"
               "   where p.codigo_empresa = :CODIGO_EMPRESA and p.situacao <> 'C'\n"
               "     and par.roteirizar_pedidos_filtro is distinct from 'F'\n"
               "     and p.data_emissao between :DATA_FATURAMENTO_INICIAL and :DATA_FATURAMENTO_FINAL\n"
               "),\n"
               "origem as (\n"
               "  select c.codigo_cliente, l.sequencial_local_entrega,\n"
               "         substr(translate(c.razao_social, 'ÇÃÕ', 'CAO'), 1, 30) as razao_social,\n"
               "         coalesce(trim(translate(%1, 'ÇÃÕ', 'CAO')), '') as rua,\n"
               "         coalesce(trim(%2), '') as numero,\n"
               "         %3 as cidade, %4 as bairro, %5 as uf, %6 as cep,\n"
               "         coalesce(c.latitude, l.latitude) as latitude, coalesce(c.longitude, l.longitude) as longitude,\n"
               "         tc.codigo as canal, c.situacao, c.cgc\n"
               "    from clientes k\n"
               "    join nuvra_fin.cliente c on c.codigo_cliente = k.codigo_cliente\n"
               "    left join nuvra_fin.local_entrega l on l.codigo_cliente = c.codigo_cliente\n"
               "    left join nuvra_fin.tipo_cadastro tc on tc.id_tipo_cadastro = c.id_tipo_cadastro\n"
               ")\n"
               "select o.codigo_cliente, o.razao_social,\n"
               // The street gives way to the number so that both fit in 50;
               // the comma stays even without a number.
               "       case when length(o.rua) + length(',' || o.numero) > 50\n"
               "            then substr(o.rua, 1, greatest(least(length(o.rua), 49) - length(o.numero), 0))\n"
               "            else o.rua end || ',' || o.numero as endereco,\n"
               "       substr(o.cidade, 1, 30) as municipio,\n"
               "       substr(o.bairro, 1, 30) as bairro,\n"
               "       o.uf as estado,\n"
               "       substr(nuvra.so_numero(o.cep), 1, 10) as cep,\n"
               "       substr(o.canal, 1, 5) as canal,\n"
               "       case when o.situacao = 'A' then '0' else '1' end as situacao,\n"
               "       substr(o.latitude, 1, 10) as latitude,\n"
               "       substr(o.longitude, 1, 10) as longitude,\n"
               "       '0000' as hora_inicial,\n"
               "       '0000' as hora_final,\n"
               "       substr(translate(o.cgc, './-', ''), 1, 14) as cnpj\n"
               "  from origem o\n"
               " where upper(coalesce(o.uf, '')) <> 'EX'\n"
               " order by razao_social, codigo_cliente, o.sequencial_local_entrega")
        .arg(place("endereco"), place("numero"), place("cidade"), place("bairro"), place("uf"), place("cep"));
}

frame::RowSet readProductGroups()
{
    return read(productGroupsSql());
}

frame::RowSet readVehicles()
{
    return read(vehiclesSql());
}

frame::RowSet readInitialLoadClients(const QVariant &codigoEmpresa, const QDate &from, const QDate &to)
{
    // An invalid company stops here, before any statement runs.
    if (!codigoEmpresa.isValid())
        throw frame::Failure(Tr::tr("Selecione a empresa."));
    db::Query q;
    q.setSql(initialLoadClientsSql());
    // The company is bound as a double, the same numeric form the order lists bind.
    q.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa.toDouble());
    q.bind(QStringLiteral("DATA_FATURAMENTO_INICIAL"), from);
    q.bind(QStringLiteral("DATA_FATURAMENTO_FINAL"), to);
    q.exec();
    return frame::RowSet::fromQuery(q);
}

// Families are staged under key 3 and groups under key 4, the keys that initialLoadProductsSql
// reads.
int preparaProdutosSelecionados(const frame::RowSet &grupos)
{
    return stageTicked(grupos, {{3, QStringLiteral("CODIGO_FAMILIA")}, {4, QStringLiteral("CODIGO_GRUPO")}});
}

int preparaVeiculosSelecionados(const frame::RowSet &veiculos)
{
    // Vehicle codes go under key 2 and are read back by the vehicle writer's statement.
    return stageTicked(veiculos, {{2, QStringLiteral("CODIGO")}});
}

bool cargaProdutos(const InitialLoad &load, const frame::RowSet &grupos, frame::Messages &messages,
                   frame::Progress &progress)
{
    // Refusing the question returns before staging, so clausula_in keeps whatever it held before.
    if (!messages.confirm(Tr::tr("Deseja gerar a carga inicial dos produtos selecionados?"), load.title))
        return false;
    // Staging runs here even when the count is zero, so the keys are already cleared when the
    // error is shown.
    if (preparaProdutosSelecionados(grupos) < 1) {
        messages.error(Tr::tr("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. "
                                      "Por favor verifique."));
        return false;
    }
    // The context is built only after both checks pass, so a refusal creates no writer context.
    const planners::WriterContext context = planners::writerContext(load.parametros, load.serverTime, progress, messages);
    db::Query q;
    q.setSql(initialLoadProductsSql());
    // Layout 5 goes to the Roadnet writer. Every other layout, including 0 for a missing
    // parameters row, goes to the PathFind writer.
    if (layoutOf(load.parametros) == 5)
        planners::geraRemessaProdutoRoadnet(context, load.codigoEmpresa, planners::ModoRemessa::CargaInicial, q);
    else
        planners::geraRemessaProduto(context, load.codigoEmpresa, planners::ModoRemessa::CargaInicial, q);
    return true;
}

bool cargaVeiculos(const InitialLoad &load, const frame::RowSet &veiculos, frame::Messages &messages,
                   frame::Progress &progress)
{
    if (!messages.confirm(Tr::tr("Deseja gerar a carga inicial dos veículos selecionados?"), load.title))
        return false;
    if (preparaVeiculosSelecionados(veiculos) < 1) {
        messages.error(Tr::tr("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. "
                                      "Por favor verifique."));
        return false;
    }
    // This check comes after staging, so key 2 already holds the ticked vehicles when the failure
    // is thrown.
    if (layoutOf(load.parametros) == 4)
        throw frame::Failure(Tr::tr("O envio de veículos ao Ravex é feito pela janela de integração."));
    db::Query q;
    q.setSql(planners::sqlRemessaVeiculo());
    // The statement is built by planners::sqlRemessaVeiculo, not in this file, and only the
    // company's parameters reach the writer here.
    planners::geraRemessaVeiculo(planners::writerContext(load.parametros, load.serverTime, progress, messages), q);
    return true;
}

void cargaClientes(const InitialLoad &load, const QDate &from, const QDate &to, frame::Messages &messages,
                   frame::Progress &progress)
{
    // No confirmation or tick check is made: every client in the period is written.
    const planners::WriterContext context = planners::writerContext(load.parametros, load.serverTime, progress, messages);
    db::Query q;
    q.setSql(initialLoadClientsSql());
    // The writer binds the company and opens the list itself.
    q.bind(QStringLiteral("DATA_FATURAMENTO_INICIAL"), from);
    q.bind(QStringLiteral("DATA_FATURAMENTO_FINAL"), to);
    // The same layout rule as for products applies: 5 goes to Roadnet, anything else to PathFind.
    if (layoutOf(load.parametros) == 5)
        planners::geraRemessaClienteRoadnet(context, load.codigoEmpresa, q);
    else
        planners::geraRemessaCliente(context, load.codigoEmpresa, q);
}

} // namespace nuvra::console
