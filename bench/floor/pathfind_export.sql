-- The least work that gives the PathFind export of the orders staged under
-- key 1: the client, product and order files, byte for byte, and the orders'
-- integration rows, in one transaction.
--
--   psql -X -q -v ON_ERROR_STOP=1 -d DB -f stage.sql -f pathfind_export.sql \
--        -v empresa=1 -v cliente=PATH -v produto=PATH -v pedido=PATH
--
-- stage.sql stages the ticked orders under key 1 in the same session.
-- The files take the paths given (no name is chosen here); the order rows
-- record the order file's path. ASCII only: the script is read in WIN1252.
-- Each line carries its CR and psql adds the LF (COPY would escape the CR).
-- A character WIN1252 lacks stops the script, where the writers put '?'.
\set ON_ERROR_STOP 1
set client_encoding = 'WIN1252';
\pset format unaligned
\pset tuples_only on
\pset pager off
-- psql holds a few thousand lines at a time, not a whole file.
\set FETCH_COUNT 10000

-- Fixed-width fields: blanks and control characters trimmed, then 'A' padded
-- with blanks on the right, 'N' with zeros on the left, both cut to width.
create function pg_temp.a(t text, w int) returns text language sql immutable as
$$ select rpad(btrim(coalesce(t, ''), E'\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x20'), w) $$;
create function pg_temp.n(t text, w int) returns text language sql immutable as
$$ select lpad(btrim(coalesce(t, ''), E'\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x20'), w, '0') $$;
-- Accented letters to plain ones; the punctuation and symbols the planner
-- cannot take are deleted (no counterpart in the second list).
create function pg_temp.sa(t text) returns text language sql immutable as
$$ select translate(t,
     E'\u00e1\u00e0\u00e3\u00e2\u00e4\u00c1\u00c0\u00c3\u00c2\u00c4\u00e9\u00e8\u00c9\u00c8\u00ed\u00ec\u00cd\u00cc'
     || E'\u00f3\u00f2\u00f6\u00f5\u00f4\u00d3\u00d2\u00d6\u00d5\u00d4\u00fa\u00f9\u00fc\u00da\u00d9\u00dc\u00e7\u00c7\u00f1\u00d1'
     || E'<>!@#$%\u00a8&*()_+={}[]?;:,|"~^\u00b4`\u00e6\u00c6\u00f8\u00a3\u00d8\u0192\u00aa\u00ba\u00bf\u00ae\u00bd\u00bc\u00df\u00b5\u00fe\u00fd\u00dd',
     'aaaaaAAAAAeeEEiiIIoooooOOOOOuuuUUUcCnN') $$;
-- Two (or three) decimals, full stop, no leading zero below 1 but "0.00" for zero.
-- Stable as to_char is: an immutable wrapper would not be inlined.
create function pg_temp.num(x numeric) returns text language sql stable as
$$ select case when x = 0 then '0.00' else to_char(x, 'FM9999999999999.00') end $$;
create function pg_temp.num3(x numeric) returns text language sql stable as
$$ select case when x = 0 then '0.000' else to_char(x, 'FM9999999999999.000') end $$;
create function pg_temp.cao(t text) returns text language sql immutable as
$$ select translate(t, E'\u00c7\u00c3\u00d5', 'CAO') $$;

begin;

create temporary table ped on commit drop as
  select p.sequencial_pedido, p.numero_pedido, coalesce(p.codigo_cliente_remessa, p.codigo_cliente) as codigo_cliente,
         p.sequencial_local_entrega, p.codigo_representante, coalesce(p.data_entrega, p.data_emissao) as data
    from nuvra_ven.pedido p
   where p.codigo_empresa = :empresa
     and p.sequencial_pedido in (select s.numero from nuvra.clausula_in s where s.chave = 1);

-- Clients: distinct on what the fields show, by name.
\o :cliente
with origem as (
  select c.codigo_cliente,
         substr(pg_temp.cao(c.razao_social), 1, 30) as razao_social,
         coalesce(trim(pg_temp.cao(case when l.sequencial_local_entrega is not null then l.endereco else c.endereco end)), '') as rua,
         coalesce(trim(case when l.sequencial_local_entrega is not null then l.numero else c.numero end), '') as numero,
         case when l.sequencial_local_entrega is not null then l.cidade else c.cidade end as cidade,
         case when l.sequencial_local_entrega is not null then l.bairro else c.bairro end as bairro,
         case when l.sequencial_local_entrega is not null then l.uf else c.uf end as uf,
         case when l.sequencial_local_entrega is not null then l.cep else c.cep end as cep,
         case when l.sequencial_local_entrega is not null then l.latitude else c.latitude end as latitude,
         case when l.sequencial_local_entrega is not null then l.longitude else c.longitude end as longitude,
         tc.codigo as canal, c.situacao, c.cgc
    from ped
    join nuvra_fin.cliente c on c.codigo_cliente = ped.codigo_cliente
    left join nuvra_fin.local_entrega l on l.sequencial_local_entrega = ped.sequencial_local_entrega
    left join nuvra_fin.tipo_cadastro tc on tc.id_tipo_cadastro = c.id_tipo_cadastro
),
cli as (
  select distinct o.codigo_cliente, o.razao_social,
         case when length(o.rua) + length(',' || o.numero) > 50
              then substr(o.rua, 1, greatest(least(length(o.rua), 49) - length(o.numero), 0))
              else o.rua end || ',' || o.numero as endereco,
         substr(o.cidade, 1, 30) as municipio, substr(o.bairro, 1, 30) as bairro, o.uf as estado,
         nuvra.so_numero(o.cep) as cep, substr(o.canal, 1, 5) as canal,
         case when o.situacao = 'A' then '0' else '1' end as situacao,
         substr(o.latitude, 1, 10) as latitude, substr(o.longitude, 1, 10) as longitude,
         substr(translate(o.cgc, './-', ''), 1, 14) as cnpj
    from origem o
   where upper(coalesce(o.uf, '')) <> 'EX'
)
select '10' || pg_temp.a(pg_temp.sa(codigo_cliente::text), 15) || pg_temp.a(pg_temp.sa(razao_social), 30)
       || pg_temp.a(pg_temp.sa(endereco), 50) || pg_temp.a(pg_temp.sa(municipio), 30)
       || pg_temp.a(pg_temp.sa(bairro), 30) || pg_temp.a(pg_temp.sa(estado), 20) || pg_temp.a(cep, 10)
       || pg_temp.a(canal, 5) || pg_temp.a(situacao, 1) || pg_temp.a(latitude, 10) || ' '
       || pg_temp.a(longitude, 10) || ' 00000000' || pg_temp.a(cnpj, 14) || E'\r'
  from cli
 order by razao_social, codigo_cliente, endereco, municipio, bairro, estado, cep, canal, situacao, latitude, longitude, cnpj;

-- Products: one line per product and item quantity of each order, active products only.
\o :produto
select pg_temp.a(pr.codigo_produto, 15) || pg_temp.a(pr.sequencial_linha::text, 10)
       || pg_temp.a(substr(pr.descricao, 1, 30), 60) || '  ' || pg_temp.n(pg_temp.num(pr.quantidade_caixa), 5)
       || pg_temp.n(pg_temp.num(pr.peso_bruto), 15) || pg_temp.n(pg_temp.num(pr.peso_liquido), 15)
       || '000000000000000000000000000000A' || E'\r'
  from ped
  join nuvra_ven.item_pedido i on i.sequencial_pedido = ped.sequencial_pedido
  join nuvra_ven.produto pr on pr.sequencial_produto = i.sequencial_produto
 where pr.situacao = 0
 group by ped.sequencial_pedido, pr.sequencial_produto, i.quantidade
 order by ped.sequencial_pedido, substr(pr.descricao, 1, 30), pr.codigo_produto, i.quantidade;

-- Orders with items: the order part, then one part per item by product code.
-- The items are gathered per order as the join yields them, by order key;
-- only the orders are sorted.
\o :pedido
with itens as (
  select i.sequencial_pedido, sum(v.valor) as valor,
         string_agg(pg_temp.a(pr.codigo_produto, 15) || pg_temp.n(pg_temp.num3(v.peso), 15)
                    || '0000000000000000000000000000000' || pg_temp.n(pg_temp.num(round(v.unidades)), 7),
                    '' order by pr.codigo_produto, i.sequencial_item_pedido) as partes
    from ped
    join nuvra_ven.item_pedido i on i.sequencial_pedido = ped.sequencial_pedido
    left join nuvra_ven.produto pr on pr.sequencial_produto = i.sequencial_produto
    cross join lateral (
      select i.expedido = 1 and coalesce(i.modo_embarque, '') <> 'B' as expedido,
             coalesce(nullif(pr.codigo_unidade_peso, ''), pr.codigo_unidade_medida) = 'KG' as kg
    ) f
    cross join lateral (
      select case when f.expedido then coalesce(nullif(i.quantidade_expedido, 0), i.quantidade)
                  when i.tipo_unidade_medida = 'U' then coalesce(i.quantidade, 1)
                  else greatest(coalesce(i.quantidade / nullif(coalesce(i.peso_medio_estoque, pr.peso_liquido, 0), 0), 1), 1)
             end as unidades,
             case when f.expedido then coalesce(nullif(i.quantidade_peso, 0), i.quantidade)
                  when i.tipo_unidade_medida = 'U' then i.quantidade * coalesce(i.peso_medio_estoque, pr.peso_liquido, 0)
                  else coalesce(i.quantidade, 0)
             end as peso,
             coalesce(case when i.expedido = 1 and i.tipo_unidade_medida = 'U' then
                             case when f.kg then coalesce(nullif(i.quantidade_peso, 0), i.quantidade * pr.peso_liquido)
                                  else coalesce(nullif(i.quantidade_expedido, 0), i.quantidade) end * i.valor_unitario
                           when i.expedido = 1 then coalesce(nullif(i.quantidade_peso, 0), i.quantidade) * i.valor_unitario
                           when i.tipo_unidade_medida = 'U' then
                             case when f.kg then i.quantidade * pr.peso_liquido else i.quantidade end * i.valor_unitario
                           else coalesce(i.quantidade, 0) * i.valor_unitario end, 0) as valor
    ) v
   group by i.sequencial_pedido
)
select '                   ' || pg_temp.a(ped.codigo_cliente::text, 15) || 'O'
       || to_char(ped.data, 'YYYY') || to_char(ped.data, 'MM') || to_char(ped.data, 'DD')
       || pg_temp.n(ped.sequencial_pedido::text, 15) || '   ' || pg_temp.n(ped.codigo_representante::text, 8)
       || pg_temp.a(pg_temp.cao(r.razao_social), 40) || pg_temp.n(pg_temp.num(itens.valor), 9)
       || itens.partes || E'\r'
  from ped
  join itens on itens.sequencial_pedido = ped.sequencial_pedido
  left join nuvra_fin.representante r on r.codigo_representante = ped.codigo_representante
 order by ped.codigo_cliente, ped.numero_pedido, ped.sequencial_pedido;
\o

-- Every staged order is recorded as sent in the order file, a key drawn for each.
insert into nuvra_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido, situacao_integracao, nome_arquivo)
select nextval('nuvra_ven.sq_pedido_integracao'), p.sequencial_pedido, p.situacao, 'E', :'pedido'
  from nuvra_ven.pedido p
 where p.sequencial_pedido in (select s.numero from nuvra.clausula_in s where s.chave = 1)
on conflict (sequencial_pedido) do update
   set situacao_pedido = excluded.situacao_pedido, situacao_integracao = excluded.situacao_integracao,
       nome_arquivo = excluded.nome_arquivo;

commit;
