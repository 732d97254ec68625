-- NUVRA host database (PostgreSQL 15 stand-in).
-- Tables, sequences and views that the routing integration plug-in reads,
-- writes or calls. Load order: schema.sql, routines.sql, then generator.sql.
--
-- Conventions kept from the Oracle original:
--   * one schema per owner; unquoted identifiers;
--   * numbers are numeric, dates with time timestamp(0), plain dates date;
--   * the host stores both null and '' (Oracle folded '' into null), so
--     callers test "empty" with coalesce(x, '') = '';
--   * session-private tables are views over a table keyed by the backend
--     (nuvra.sessao_id(), defined here because the keys default to it);
--     those tables are unlogged: the session password never reaches the
--     write-ahead log, and a crash empties them with the sessions it ends.

set client_min_messages = warning;

create schema if not exists nuvra;
create schema if not exists nuvra_ven;
create schema if not exists nuvra_fin;
create schema if not exists nuvra_fis;
create schema if not exists nuvra_mat;
create schema if not exists nuvra_fro;
create schema if not exists nuvra_nfe;
create schema if not exists nuvra_rh;
-- Stored packages: one schema each (mapping in routines.sql).
create schema if not exists pkg_nuvra;
create schema if not exists pkg_erro;
create schema if not exists pkg_romaneio;
create schema if not exists pkg_entidade;
create schema if not exists pkg_inconsistencia_contabil;

comment on schema nuvra_rh is 'Recursos humanos (funcionários); nada do roteirizador usa ainda.';

-------------------------------------------------------------------------------
-- Roles. Cluster-wide, so they may exist already.
-------------------------------------------------------------------------------
do $$
begin
  if not exists (select 1 from pg_roles where rolname = 'nuvra_user') then
    create role nuvra_user nologin;
  end if;
  if not exists (select 1 from pg_roles where rolname = 'logistica') then
    create role logistica login;
  end if;
end
$$;
grant nuvra_user to logistica;

-------------------------------------------------------------------------------
-- Session key
-------------------------------------------------------------------------------
-- The key is pid plus backend start, so rows left by a dead backend are never
-- seen by a later backend that gets the same pid. The start time is only
-- visible to a role that may see the session (not after SET ROLE nuvra_user),
-- hence the definer helper; the result is cached in a session setting so the
-- per-row cost in a sequential scan is a setting lookup.
create or replace function nuvra.sessao_chave(p_pid integer, p_inicio timestamptz)
returns text language sql immutable parallel safe as
$$ select p_pid::text || ':' || (extract(epoch from p_inicio) * 1000000)::bigint::text $$;

create or replace function nuvra.sessao_id_calcula()
returns text language plpgsql volatile security definer
set search_path = pg_catalog as
$$
declare
  v text;
begin
  select nuvra.sessao_chave(a.pid, a.backend_start)
    into v
    from pg_stat_get_activity(pg_backend_pid()) a;
  -- An owner without the right to see this backend's start gets a random
  -- key instead; it lives as long as the cached setting.
  if v is null then
    v := pg_backend_pid()::text || ':r' || floor(random() * 1e15)::bigint::text;
  end if;
  perform set_config('nuvra.sessao_id', v, false);
  -- The session begins here: what ended sessions left (the host's password
  -- among it) goes now, not at some later login.
  begin
    perform nuvra.limpa_sessoes_encerradas();
  exception when read_only_sql_transaction then
    null; -- reading the session's own rows needs no clean-up
  end;
  return v;
end
$$;

create or replace function nuvra.sessao_id()
returns text language plpgsql stable parallel restricted as
$$
declare
  v text := pg_catalog.current_setting('nuvra.sessao_id', true);
begin
  -- A cached key of another pid (copied setting, hand-made SET) is ignored.
  if v is null or v = ''
     or pg_catalog.split_part(v, ':', 1) <> pg_catalog.pg_backend_pid()::text then
    v := nuvra.sessao_id_calcula();
  end if;
  return v;
end
$$;

-- Rows of session tables whose backend is gone. Rows of a live pid are kept
-- unless its start time is visible and differs (the pid was reused). Rows
-- another session is deleting are skipped: a session's start never waits
-- for another's open transaction.
create or replace function nuvra.limpa_sessoes_encerradas()
returns integer language plpgsql volatile security definer
set search_path = pg_catalog as
$$
declare
  v_vivas text[];  -- keys of the live backends whose start is visible
  v_pids  text[];  -- live pids whose start is not
  v_total integer := 0;
  v_n     integer;
begin
  select coalesce(array_agg(nuvra.sessao_chave(a.pid, a.backend_start))
                    filter (where a.backend_start is not null), '{}'),
         coalesce(array_agg(a.pid::text) filter (where a.backend_start is null), '{}')
    into v_vivas, v_pids
    from pg_stat_get_activity(null) a
   where a.pid is not null;

  -- A live pid whose start time cannot be seen keeps its rows.
  delete from nuvra.sessao_parametro t
   where t.ctid = any (array(select s.ctid from nuvra.sessao_parametro s
                              where not (s.sessao = any (v_vivas))
                                and not (split_part(s.sessao, ':', 1) = any (v_pids))
                                for update skip locked));
  get diagnostics v_n = row_count;
  v_total := v_total + v_n;

  delete from nuvra.sessao_clausula_in t
   where t.ctid = any (array(select s.ctid from nuvra.sessao_clausula_in s
                              where not (s.sessao = any (v_vivas))
                                and not (split_part(s.sessao, ':', 1) = any (v_pids))
                                for update skip locked));
  get diagnostics v_n = row_count;
  v_total := v_total + v_n;

  delete from nuvra_fis.sessao_inconsistencia_contabil t
   where t.ctid = any (array(select s.ctid from nuvra_fis.sessao_inconsistencia_contabil s
                              where not (s.sessao = any (v_vivas))
                                and not (split_part(s.sessao, ':', 1) = any (v_pids))
                                for update skip locked));
  get diagnostics v_n = row_count;
  v_total := v_total + v_n;

  return v_total;
end
$$;

-------------------------------------------------------------------------------
-- NUVRA: shared objects
-------------------------------------------------------------------------------
create unlogged table nuvra.sessao_parametro (
  sessao   text not null default nuvra.sessao_id(),
  name     varchar(100) not null,
  c_value  varchar(4000),
  n_value  numeric
);
create index sessao_parametro_ix on nuvra.sessao_parametro (sessao, name);

-- Session parameters the host writes before handing its session over.
create view nuvra.nuvra_session as
  select name, c_value, n_value
    from nuvra.sessao_parametro
   where sessao = nuvra.sessao_id()
  with local check option;

create unlogged table nuvra.sessao_clausula_in (
  sessao    text not null default nuvra.sessao_id(),
  chave     numeric(10) not null,
  numero    numeric,
  data      timestamp(0),
  caracter  varchar(4000)
);
create index sessao_clausula_in_ix on nuvra.sessao_clausula_in (sessao, chave);

-- Key lists read by later statements through a sub-select.
create view nuvra.clausula_in as
  select chave, numero, data, caracter
    from nuvra.sessao_clausula_in
   where sessao = nuvra.sessao_id()
  with local check option;

create table nuvra.config_nuvra (
  id_config            numeric(1) not null default 1 primary key check (id_config = 1),
  codigo_pais_empresa  numeric(4) not null,
  nome_sistema         varchar(60) not null default 'NUVRA',
  versao_banco         varchar(20),
  fuso_horario         varchar(40)
);

-- One-day cache of the registry (SEFAZ) answers.
create table nuvra.cache_cadastro (
  id_cache_cadastro  bigint generated always as identity primary key,
  cnpj               varchar(18) not null,
  uf                 varchar(2) not null,
  xml                varchar(4000),
  data               timestamp(0) not null default localtimestamp(0)
);
create index cache_cadastro_ix on nuvra.cache_cadastro (cnpj, uf, data);
create index cache_cadastro_data_ix on nuvra.cache_cadastro (data);

-- Compatibility for statements written as "from dual".
create view nuvra.dual as select 'X'::varchar(1) as dummy;

-------------------------------------------------------------------------------
-- NUVRA_MAT: states, families, groups, materials
-------------------------------------------------------------------------------
create table nuvra_mat.estado (
  uf           varchar(2) primary key,
  nome         varchar(40) not null,
  codigo_ibge  numeric(2),
  codigo_pais  numeric(4) not null default 1058
);

create table nuvra_mat.familia (
  codigo_familia  numeric(6) primary key,
  nome            varchar(60) not null,
  ativo           numeric(1) not null default 1
);

create table nuvra_mat.grupo (
  codigo_familia  numeric(6) not null references nuvra_mat.familia,
  codigo_grupo    numeric(6) not null,
  nome            varchar(60) not null,
  ativo           numeric(1) not null default 1,
  primary key (codigo_familia, codigo_grupo)
);

create table nuvra_mat.material (
  codigo_material  numeric(10) primary key,
  descricao        varchar(100) not null,
  codigo_familia   numeric(6) not null,
  codigo_grupo     numeric(6) not null,
  ativo            numeric(1) not null default 1,
  foreign key (codigo_familia, codigo_grupo) references nuvra_mat.grupo
);
create index material_familia_grupo_ix on nuvra_mat.material (codigo_familia, codigo_grupo);

-------------------------------------------------------------------------------
-- NUVRA_FIS: companies, assets, accounting inconsistencies
-------------------------------------------------------------------------------
create table nuvra_fis.empresa (
  codigo_empresa      numeric(4) primary key,
  razao_social        varchar(100) not null,
  nome_fantasia       varchar(60),
  cgc                 varchar(18),
  inscricao_estadual  varchar(20),
  endereco            varchar(100),
  numero              varchar(20),
  bairro              varchar(60),
  cidade              varchar(60),
  uf                  varchar(2),
  cep                 varchar(10),
  id_entidade         numeric(10),
  ativo               numeric(1) not null default 1
);

create table nuvra_fis.bem (
  id_bem              numeric(10) primary key,
  codigo_empresa      numeric(4) references nuvra_fis.empresa,
  descricao           varchar(100) not null,
  numero_patrimonio   varchar(20),
  data_aquisicao      date,
  valor_aquisicao     numeric(15,2)
);

-- Accounting problems still open, per company; the source of the session's
-- inconsistency list.
create table nuvra_fis.pendencia_contabil (
  id_pendencia_contabil  numeric(10) primary key,
  codigo_empresa         numeric(4) not null references nuvra_fis.empresa,
  data                   date not null,
  chave                  varchar(60),
  especie                varchar(10),
  documento              varchar(30),
  descricao_erro         varchar(4000) not null,
  resolvida              numeric(1) not null default 0
);
create index pendencia_contabil_ix on nuvra_fis.pendencia_contabil (codigo_empresa, resolvida);

create unlogged table nuvra_fis.sessao_inconsistencia_contabil (
  sessao          text not null default nuvra.sessao_id(),
  codigo_empresa  numeric(4),
  data            date,
  chave           varchar(60),
  especie         varchar(10),
  documento       varchar(30),
  descricao_erro  varchar(4000)
);
create index sessao_inconsistencia_contabil_ix on nuvra_fis.sessao_inconsistencia_contabil (sessao);

create view nuvra_fis.inconsistencia_contabilizacao as
  select codigo_empresa, data, chave, especie, documento, descricao_erro
    from nuvra_fis.sessao_inconsistencia_contabil
   where sessao = nuvra.sessao_id()
  with local check option;

-------------------------------------------------------------------------------
-- NUVRA_VEN: entities (shared by clients, carriers, suppliers, companies)
-------------------------------------------------------------------------------
create table nuvra_ven.entidade (
  id_entidade   numeric(10) primary key,
  nome          varchar(100) not null,
  cpf_cnpj      varchar(18),
  tipo_pessoa   varchar(1)
);
create index entidade_cpf_cnpj_ix on nuvra_ven.entidade (cpf_cnpj);

-- tipo_telefone: 1 comercial, 2 celular, 3 fax, 4 residencial.
create table nuvra_ven.telefone_entidade (
  id_telefone_entidade  numeric(10) primary key,
  id_entidade           numeric(10) not null references nuvra_ven.entidade,
  tipo_telefone         numeric(2) not null default 1,
  ddd                   varchar(3),
  numero                varchar(15) not null,
  principal             numeric(1) not null default 0
);
create index telefone_entidade_ix on nuvra_ven.telefone_entidade (id_entidade);

-------------------------------------------------------------------------------
-- NUVRA_FIN: cities, clients, delivery places, regions, representatives
-------------------------------------------------------------------------------
create table nuvra_fin.cidade (
  codigo_cidade          numeric(7) primary key,
  descricao              varchar(60) not null,
  uf                     varchar(2) not null references nuvra_mat.estado,
  codigo_municipio_ibge  numeric(7)
);
create index cidade_ibge_ix on nuvra_fin.cidade (codigo_municipio_ibge, uf);

create table nuvra_fin.tipo_cliente (
  sequencial_tipo_cliente  numeric(6) primary key,
  descricao                varchar(60) not null,
  id_integracao_ravex      varchar(60)
);

create table nuvra_fin.tipo_cadastro (
  id_tipo_cadastro  numeric(6) primary key,
  codigo            varchar(10) not null,
  descricao         varchar(60) not null
);

create table nuvra_fin.regiao_venda (
  sequencial_regiao_venda  numeric(6) primary key,
  nome                     varchar(60) not null
);

create table nuvra_fin.representante (
  codigo_representante  numeric(6) primary key,
  razao_social          varchar(100) not null,
  nome_fantasia         varchar(60),
  id_entidade           numeric(10) references nuvra_ven.entidade,
  ativo                 numeric(1) not null default 1
);

-- sequencial_tipo_cliente and uf carry no foreign key: the order lists check
-- that the client's type and state exist.
create table nuvra_fin.cliente (
  codigo_cliente           numeric(10) primary key,
  razao_social             varchar(100) not null,
  nome_fantasia            varchar(60),
  -- old reports spelled it this way; kept readable under both names
  nome_fantazia            varchar(60) generated always as (nome_fantasia) stored,
  cgc                      varchar(18),
  tipo_pessoa              varchar(1) not null default 'J',
  inscricao_estadual       varchar(20),
  endereco                 varchar(100),
  numero                   varchar(30),
  complemento              varchar(60),
  bairro                   varchar(60),
  cidade                   varchar(60),
  codigo_cidade            numeric(7) references nuvra_fin.cidade,
  uf                       varchar(2),
  cep                      varchar(10),
  latitude                 varchar(20),
  longitude                varchar(20),
  e_mail                   varchar(100),
  contato                  varchar(60),
  situacao                 varchar(1) not null default 'A',
  sequencial_tipo_cliente  numeric(6),
  id_tipo_cadastro         numeric(6) references nuvra_fin.tipo_cadastro,
  sequencial_regiao_venda  numeric(6) references nuvra_fin.regiao_venda,
  id_entidade              numeric(10) references nuvra_ven.entidade,
  id_integracao_ravex      varchar(60)
);
create index cliente_cgc_ix on nuvra_fin.cliente (cgc);

create table nuvra_fin.local_entrega (
  sequencial_local_entrega  numeric(10) primary key,
  codigo_cliente            numeric(10) not null references nuvra_fin.cliente,
  descricao                 varchar(60),
  endereco                  varchar(100),
  numero                    varchar(30),
  complemento               varchar(60),
  bairro                    varchar(60),
  cidade                    varchar(60),
  codigo_cidade             numeric(7) references nuvra_fin.cidade,
  uf                        varchar(2),
  cep                       varchar(10),
  latitude                  varchar(20),
  longitude                 varchar(20)
);
create index local_entrega_cliente_ix on nuvra_fin.local_entrega (codigo_cliente);

create table nuvra_fin.ocorrencia_cliente (
  sequencial_ocorrencia_cliente  numeric(12) primary key,
  codigo_cliente                 numeric(10) not null references nuvra_fin.cliente,
  data                           timestamp(0) not null,
  tipo_consulta                  varchar(1),
  tipo_ocorrencia                numeric(2),
  historico                      varchar(2000),
  data_criacao                   timestamp(0),
  usuario                        varchar(63),
  nome_arquivo                   varchar(100),
  arquivo                        text
);
create index ocorrencia_cliente_ix on nuvra_fin.ocorrencia_cliente (codigo_cliente);

create table nuvra_fin.historico_bloqueio_cliente (
  id_historico_bloqueio  numeric(12) primary key,
  data                   timestamp(0) not null,
  motivo                 varchar(200),
  tipo                   varchar(1) not null,
  codigo_cliente         numeric(10) not null references nuvra_fin.cliente,
  usuario                varchar(63),
  tipo_motivo            numeric(3)
);
create index historico_bloqueio_cliente_ix on nuvra_fin.historico_bloqueio_cliente (codigo_cliente);

-------------------------------------------------------------------------------
-- NUVRA_MAT: suppliers, integration API settings and log
-------------------------------------------------------------------------------
create table nuvra_mat.fornecedor (
  codigo_fornecedor  numeric(10) primary key,
  id_entidade        numeric(10) not null references nuvra_ven.entidade,
  ativo              numeric(1) not null default 1
);
create index fornecedor_entidade_ix on nuvra_mat.fornecedor (id_entidade);

create table nuvra_mat.integracao_api (
  id_integracao_api  numeric(6) primary key,
  nome               varchar(60) not null,
  dominio            varchar(100),
  usuario            varchar(100),
  senha              varchar(100),
  token              text,
  url                varchar(500)
);

-- ponteiro_integracao: 'dd/mm/yyyy hh24:mi:ss' of the resource's last log row.
create table nuvra_mat.integracao_recurso (
  id_integracao_recurso  numeric(8) primary key,
  id_integracao_api      numeric(6) not null references nuvra_mat.integracao_api,
  nome_recurso           varchar(100) not null,
  stored_procedure       varchar(500),
  ponteiro_integracao    varchar(19),
  frequencia             numeric(6)
);
create index integracao_recurso_ix on nuvra_mat.integracao_recurso (id_integracao_api, upper(nome_recurso));

create table nuvra_mat.integracao_log (
  id_integracao_log      numeric(12) primary key,
  id_integracao_recurso  numeric(8) not null references nuvra_mat.integracao_recurso,
  timestamp_log          varchar(19),
  identificador          varchar(500),
  chave                  varchar(200),
  situacao               varchar(60),
  json_envio             text,
  json_retorno           text,
  mensagem_retorno       text,
  resolve_integracao     numeric(1)
);
create index integracao_log_recurso_ix on nuvra_mat.integracao_log (id_integracao_recurso);

-------------------------------------------------------------------------------
-- NUVRA_FRO: fleet
-------------------------------------------------------------------------------
create table nuvra_fro.modelo (
  codigo_modelo  numeric(6) primary key,
  descricao      varchar(60) not null
);

create table nuvra_fro.proprietario (
  codigo_proprietario  numeric(6) primary key,
  descricao            varchar(100) not null,
  cnpj_cpf             varchar(18),
  id_integracao_ravex  varchar(60)
);

create table nuvra_fro.denominacao (
  codigo_denominacao  numeric(6) primary key,
  descricao           varchar(60) not null
);

create table nuvra_fro.tipo_frota (
  codigo_tipo          numeric(6) primary key,
  descricao            varchar(60) not null,
  capacidade_kg        numeric(12,2),
  capacidade_m3        numeric(12,3),
  id_integracao_ravex  varchar(60)
);

-- tipo_rodado keeps the leading zero of the fleet code ('02', '05'...).
create table nuvra_fro.equipamento (
  codigo_equipamento   numeric(6) primary key,
  numero_placa         varchar(10),
  uf_placa             varchar(2),
  codigo_modelo        numeric(6) references nuvra_fro.modelo,
  codigo_proprietario  numeric(6) references nuvra_fro.proprietario,
  codigo_denominacao   numeric(6) references nuvra_fro.denominacao,
  codigo_tipo          numeric(6) references nuvra_fro.tipo_frota,
  id_bem               numeric(10) references nuvra_fis.bem,
  ativo_inativo        varchar(1) not null default 'A',
  capacidade_carga     numeric(12,2),
  capacidade_m3        numeric(12,3),
  tara_kg              numeric(12,2),
  numero_patrimonio    varchar(20),
  tipo_rodado          varchar(2),
  ano_fabricacao       numeric(4),
  id_integracao_ravex  varchar(60)
);
create index equipamento_placa_ix on nuvra_fro.equipamento (numero_placa);
-- The two plate spellings the importers compare.
create index equipamento_placa_sem_sep_ix
  on nuvra_fro.equipamento (replace(replace(trim(numero_placa), '-', ''), ' ', ''));
create index equipamento_placa_espaco_ix
  on nuvra_fro.equipamento (replace(trim(numero_placa), '-', ' '));

create view nuvra_fro.v_equipamento as
  select e.*,
         m.descricao  as descricao_modelo,
         p.descricao  as descricao_proprietario,
         d.descricao  as descricao_denominacao,
         t.descricao  as descricao_tipo
    from nuvra_fro.equipamento e
    left join nuvra_fro.modelo m on m.codigo_modelo = e.codigo_modelo
    left join nuvra_fro.proprietario p on p.codigo_proprietario = e.codigo_proprietario
    left join nuvra_fro.denominacao d on d.codigo_denominacao = e.codigo_denominacao
    left join nuvra_fro.tipo_frota t on t.codigo_tipo = e.codigo_tipo;

create table nuvra_fro.grupo_despesa (
  id_grupo_despesa  numeric(6) primary key,
  descricao         varchar(60) not null
);

create table nuvra_fro.tipo_despesa (
  sequencial_tipo_despesa  numeric(6) primary key,
  descricao                varchar(60) not null,
  id_grupo_despesa         numeric(6) references nuvra_fro.grupo_despesa,
  necessita_aprovacao      numeric(1) not null default 0
);

create table nuvra_fro.categoria_viagem (
  id_categoria_viagem  numeric(6) primary key,
  descricao            varchar(60) not null
);

-------------------------------------------------------------------------------
-- NUVRA_VEN: products, categories, carriers, parameters
-------------------------------------------------------------------------------
-- situacao: 0 active. Weight unit: codigo_unidade_peso, else codigo_unidade_medida.
create table nuvra_ven.produto (
  sequencial_produto     numeric(10) primary key,
  codigo_produto         varchar(15) not null unique,
  codigo_material        numeric(10) references nuvra_mat.material,
  sequencial_linha       numeric(6),
  descricao              varchar(120) not null,
  quantidade_caixa       numeric(10,2),
  peso_bruto             numeric(15,4),
  peso_liquido           numeric(15,4),
  situacao               numeric(1) not null default 0,
  codigo_unidade_medida  varchar(6),
  codigo_unidade_peso    varchar(6),
  tipo_classificacao     varchar(3),
  unidade_medida_indea   varchar(6),
  preco_venda            numeric(15,4),
  id_integracao_ravex    varchar(60)
);
create index produto_material_ix on nuvra_ven.produto (codigo_material);

create table nuvra_ven.categoria_pedido (
  codigo_categoria_pedido     numeric(6) primary key,
  descricao                   varchar(60) not null,
  consulta_sit_cliente_sefaz  numeric(1)
);

create table nuvra_ven.transportadora (
  sequencial_transportadora  numeric(10) primary key,
  id_entidade                numeric(10) not null references nuvra_ven.entidade,
  razao_social               varchar(100),
  ativo                      numeric(1) not null default 1
);
create index transportadora_entidade_ix on nuvra_ven.transportadora (id_entidade);

-- One row per company: steers the console, the exports and the imports.
create table nuvra_ven.parametros (
  codigo_empresa                 numeric(4) primary key references nuvra_fis.empresa,
  layout_exportacao_dados        numeric(2),
  roteirizar_pedidos             varchar(1),
  roteirizar_pedidos_filtro      varchar(1),
  caminho_gravacao_arquivo_exp   varchar(255),
  frete_padrao                   varchar(2),
  id_tipo_despesa_pedagio        numeric(6) references nuvra_fro.tipo_despesa,
  id_categoria_viagem            numeric(6) references nuvra_fro.categoria_viagem,
  utiliza_monitoramento_viagem   numeric(1) not null default 0,
  layout_integracao              varchar(1),
  usuario_ws_visilog             varchar(60),
  senha_ws_visilog               varchar(60),
  atualizar_coordenadas_cliente  numeric(1) not null default 0,
  id_api_carga_pathfind          numeric(6) references nuvra_mat.integracao_api,
  id_api_carga_trafegus          numeric(6) references nuvra_mat.integracao_api,
  id_api_ravex                   numeric(6) references nuvra_mat.integracao_api,
  codigo_pgr_padrao              varchar(20),
  id_empresa_ravex               varchar(60),
  id_embarcador_ravex            varchar(60)
);

-------------------------------------------------------------------------------
-- NUVRA_VEN: orders and items
-------------------------------------------------------------------------------
-- codigo_cliente_remessa, codigo_representante, codigo_categoria_pedido,
-- sequencial_local_entrega (0 means none) and sequencial_romaneio carry no
-- foreign key on purpose: the lists and importers test their existence.
create table nuvra_ven.pedido (
  sequencial_pedido          numeric(10) primary key,
  codigo_empresa             numeric(4) not null references nuvra_fis.empresa,
  numero_pedido              numeric(10) not null,
  codigo_cliente             numeric(10) not null references nuvra_fin.cliente,
  codigo_cliente_remessa     numeric(10),
  sequencial_local_entrega   numeric(10),
  codigo_representante       numeric(6),
  codigo_categoria_pedido    numeric(6),
  situacao                   varchar(1) not null,
  fechado                    numeric(1) not null default 0,
  situacao_sintegra          varchar(1),
  data_emissao               date not null,
  data_faturamento           date,
  data_entrega               date,
  hora_inicial_entrega       numeric(4,2),
  hora_final_entrega         numeric(4,2),
  valor                      numeric(15,2),
  observacao                 varchar(2000),
  sequencial_romaneio        numeric(10),
  ordem_carregamento         numeric(6),
  usuario_inclusao_romaneio  varchar(63),
  data_inclusao_romaneio     timestamp(0),
  rota_monitoramento_id      varchar(25),
  rota_monitoramento_codigo  varchar(9),
  rota_monitoramento_poi     varchar(15),
  id_integracao_ravex        varchar(60)
);
-- The console filters by company and one of three dates.
create index pedido_empresa_faturamento_ix on nuvra_ven.pedido (codigo_empresa, data_faturamento);
create index pedido_empresa_emissao_ix on nuvra_ven.pedido (codigo_empresa, data_emissao);
create index pedido_empresa_entrega_ix on nuvra_ven.pedido (codigo_empresa, data_entrega);
create index pedido_romaneio_ix on nuvra_ven.pedido (sequencial_romaneio);
create index pedido_cliente_ix on nuvra_ven.pedido (codigo_cliente);

-- tipo_unidade_medida 'U' sells by unit; modo_embarque 'B' is bulk (weighed
-- quantity not used); expedido 1 once shipped.
create table nuvra_ven.item_pedido (
  sequencial_item_pedido  numeric(12) primary key,
  sequencial_pedido       numeric(10) not null references nuvra_ven.pedido,
  codigo_empresa          numeric(4),
  sequencial_produto      numeric(10) references nuvra_ven.produto,
  quantidade              numeric(15,4),
  quantidade_expedido     numeric(15,4),
  quantidade_peso         numeric(15,4),
  peso_medio_estoque      numeric(15,4),
  valor_unitario          numeric(15,4),
  tipo_unidade_medida     varchar(1),
  modo_embarque           varchar(1),
  expedido                numeric(1) not null default 0,
  rotulo                  varchar(30),
  id_integracao_ravex     varchar(60)
);
create index item_pedido_pedido_ix on nuvra_ven.item_pedido (sequencial_pedido);
create index item_pedido_produto_ix on nuvra_ven.item_pedido (sequencial_produto);

-------------------------------------------------------------------------------
-- NUVRA_VEN: what was sent to a planner
-------------------------------------------------------------------------------
create table nuvra_ven.pedido_integracao (
  id_pedido_integracao  numeric(12) primary key,
  sequencial_pedido     numeric(10) not null unique references nuvra_ven.pedido,
  situacao_pedido       varchar(1),
  situacao_integracao   varchar(1) not null,
  nome_arquivo          varchar(500)
);

create table nuvra_ven.cliente_integracao (
  id_cliente_integracao  numeric(12) primary key,
  codigo_cliente         numeric(10) not null unique references nuvra_fin.cliente,
  situacao_integracao    varchar(1) not null,
  nome_arquivo           varchar(500)
);

-------------------------------------------------------------------------------
-- NUVRA_VEN: planner returns and load manifests
-------------------------------------------------------------------------------
-- situacao: 'P' pending, 'F' finished.
create table nuvra_ven.retorno_roteirizador (
  id_retorno_roteirizador  numeric(10) primary key,
  codigo_empresa           numeric(4) not null references nuvra_fis.empresa,
  data_importacao          timestamp(0) not null,
  nome_arquivo             varchar(255),
  situacao                 varchar(1),
  arquivo                  bytea,
  inconsistencias          text
);
create index retorno_roteirizador_ix on nuvra_ven.retorno_roteirizador (codigo_empresa, data_importacao);

-- codigo_veiculo has no foreign key: the Visilog import writes 0 for an
-- unknown plate.
create table nuvra_ven.romaneio (
  sequencial_romaneio         numeric(10) primary key,
  codigo_empresa              numeric(4) not null references nuvra_fis.empresa,
  data                        timestamp(0),
  data_saida                  timestamp(0),
  hora_saida                  varchar(5),
  exportacao                  numeric(1),
  tipo_transporte             varchar(2),
  expedido                    numeric(1) not null default 0,
  liberado                    numeric(1),
  valor_frete                 numeric(15,2),
  local_expedicao             varchar(1),
  possui_romaneio_transbordo  numeric(1),
  codigo_modalidade_frete     varchar(2),
  frete                       varchar(1),
  km_inicial                  numeric(12,2),
  km_final                    numeric(12,2),
  vale                        numeric(15,2),
  sobra                       numeric(15,2),
  em_expedicao                numeric(1),
  impresso_faturamento        numeric(1),
  impresso_estoque            numeric(1),
  nao_possui_bo               numeric(1),
  nao_possui_cheque           numeric(1),
  pagar_descarga              numeric(1),
  pagar_entrega               numeric(1),
  despesa_adicional_frete     numeric(15,2),
  expedicao_palm              numeric(1),
  usuario_visto               varchar(63),
  codigo_veiculo              numeric(6),
  valor_pedagio               numeric(15,2),
  sequencial_transportadora   numeric(10) references nuvra_ven.transportadora,
  placa_veiculo               varchar(20),
  polyline_roteirizador       text,
  id_integracao_ravex         varchar(60),
  id_retorno_roteirizador     numeric(10) references nuvra_ven.retorno_roteirizador
);
create index romaneio_retorno_ix on nuvra_ven.romaneio (id_retorno_roteirizador);
create index romaneio_empresa_ix on nuvra_ven.romaneio (codigo_empresa, data);

create table nuvra_ven.retorno_roteirizador_pedido (
  id_retorno_roteirizador_pedido  numeric(12) primary key,
  id_retorno_roteirizador         numeric(10) not null references nuvra_ven.retorno_roteirizador,
  codigo_empresa                  numeric(4),
  placa                           varchar(20),
  ordem_carregamento              numeric(6),
  sequencial_pedido               numeric(10) not null references nuvra_ven.pedido,
  codigo_rota_visilog             numeric(12)
);
create index retorno_roteirizador_pedido_ix on nuvra_ven.retorno_roteirizador_pedido (id_retorno_roteirizador);
create index retorno_roteirizador_pedido_ped_ix on nuvra_ven.retorno_roteirizador_pedido (sequencial_pedido);

-- sequencial_romaneio may name a manifest never stored; sequencial_pedido is
-- 0 for route-level problems.
create table nuvra_ven.retorno_roteirizador_inconsis (
  id_inconsistencia         numeric(12) primary key,
  sequencial_romaneio       numeric(10),
  sequencial_pedido         numeric(10),
  descricao_inconsistencia  varchar(4000),
  codigo_empresa            numeric(4) references nuvra_fis.empresa,
  data_importacao           timestamp(0),
  placa                     varchar(20)
);
create index retorno_roteirizador_inconsis_ix on nuvra_ven.retorno_roteirizador_inconsis (sequencial_pedido);

-------------------------------------------------------------------------------
-- NUVRA_FRO: trip expenses (tolls of imported routes)
-------------------------------------------------------------------------------
create table nuvra_fro.lancamento_despesa (
  sequencial_controle  numeric(12) primary key,
  codigo_equipamento   numeric(6),
  codigo_proprietario  numeric(6) references nuvra_fro.proprietario,
  data_viagem          date,
  data_final_viagem    date,
  quantidade_entrega   numeric(4),
  km_inicial           numeric(12,2),
  km_final             numeric(12,2),
  sequencial_romaneio  numeric(10) unique references nuvra_ven.romaneio,
  id_categoria_viagem  numeric(6) references nuvra_fro.categoria_viagem
);

-- situacao_aprovacao: 'P' waiting for approval, 'A' approved. origem 'A': automatic.
create table nuvra_fro.item_lancamento_despesa (
  sequencial_item_lancamento  numeric(12) primary key,
  sequencial_controle         numeric(12) not null references nuvra_fro.lancamento_despesa,
  sequencial_tipo_despesa     numeric(6) not null references nuvra_fro.tipo_despesa,
  data_ocorrencia             date,
  valor_despesa               numeric(15,2),
  id_grupo_despesa            numeric(6) references nuvra_fro.grupo_despesa,
  origem                      varchar(1),
  codigo_fornecedor           numeric(10) references nuvra_mat.fornecedor,
  situacao_aprovacao          varchar(1),
  data_criacao                timestamp(0),
  usuario_criacao             varchar(63),
  unique (sequencial_controle, sequencial_tipo_despesa)
);

-------------------------------------------------------------------------------
-- NUVRA_NFE: electronic-document server of each company
-------------------------------------------------------------------------------
create table nuvra_nfe.parametros (
  codigo_empresa  numeric(4) primary key references nuvra_fis.empresa,
  edoc_host       varchar(200),
  edoc_porta      numeric(5),
  edoc_grupo      varchar(60),
  edoc_usuario    varchar(60),
  edoc_senha      varchar(60),
  ambiente        numeric(1) not null default 2
);

-------------------------------------------------------------------------------
-- NUVRA: which login may work with which company
-------------------------------------------------------------------------------
create table nuvra.permissao_usuario_empresa (
  usuario         varchar(63) not null,
  codigo_empresa  numeric(4) not null references nuvra_fis.empresa,
  primary key (usuario, codigo_empresa)
);

-------------------------------------------------------------------------------
-- Sequences
-------------------------------------------------------------------------------
create sequence nuvra_ven.sq_pedido_integracao;
create sequence nuvra_ven.sq_cliente_integracao;
create sequence nuvra_ven.sq_retorno_roteirizador;
create sequence nuvra_ven.sq_retorno_roteirizador_pedido;
create sequence nuvra_ven.sq_retorno_roteirizador_incon;
create sequence nuvra_ven.sq_romaneio;
create sequence nuvra_ven.sq_pedido;
create sequence nuvra_ven.sq_item_pedido;
create sequence nuvra_ven.sq_produto;
create sequence nuvra_ven.sq_entidade;
create sequence nuvra_ven.sq_telefone_entidade;
create sequence nuvra_ven.sq_transportadora;
create sequence nuvra_fin.sq_ocorrencia_cliente;
create sequence nuvra_fin.sq_historico_bloqueio_cliente;
create sequence nuvra_fin.sq_cliente;
create sequence nuvra_fin.sq_local_entrega;
create sequence nuvra_fro.sq_lancamento_despesa;
create sequence nuvra_fro.sq_item_lancamento_despesa;
create sequence nuvra_fro.sq_equipamento;
create sequence nuvra_mat.sq_integracao_log;
create sequence nuvra_mat.sq_integracao_api;
create sequence nuvra_mat.sq_integracao_recurso;
create sequence nuvra_mat.sq_fornecedor;
create sequence nuvra_fis.sq_pendencia_contabil;

-------------------------------------------------------------------------------
-- Rights of the application role
-------------------------------------------------------------------------------
grant usage on schema nuvra, nuvra_ven, nuvra_fin, nuvra_fis, nuvra_mat,
                      nuvra_fro, nuvra_nfe, nuvra_rh
  to nuvra_user;

grant select, insert, update, delete on all tables in schema
  nuvra_ven, nuvra_fin, nuvra_fis, nuvra_mat, nuvra_fro, nuvra_nfe
  to nuvra_user;
grant usage, select, update on all sequences in schema
  nuvra, nuvra_ven, nuvra_fin, nuvra_fis, nuvra_mat, nuvra_fro, nuvra_nfe
  to nuvra_user;

-- Session tables are reached only through their views.
revoke all on nuvra_fis.sessao_inconsistencia_contabil from nuvra_user;
revoke all on nuvra_fis.pendencia_contabil from nuvra_user;
grant select on nuvra_fis.pendencia_contabil to nuvra_user;

grant select, insert, update, delete on nuvra.nuvra_session, nuvra.clausula_in,
  nuvra.cache_cadastro to nuvra_user;
grant select on nuvra.config_nuvra, nuvra.permissao_usuario_empresa, nuvra.dual to nuvra_user;

grant execute on function nuvra.sessao_id(), nuvra.sessao_id_calcula(),
  nuvra.sessao_chave(integer, timestamptz) to nuvra_user;
