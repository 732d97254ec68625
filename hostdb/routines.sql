-- NUVRA host routines (PostgreSQL 15 stand-in). Load after schema.sql.
--
-- Oracle packages become schemas named after the package; their procedures
-- and functions become functions there (procedures return void):
--
--   NUVRA.PKG_NUVRA                          -> pkg_nuvra
--   NUVRA.PKG_ERRO                           -> pkg_erro
--   NUVRA_VEN.PKG_ROMANEIO                   -> pkg_romaneio
--   NUVRA_VEN.PKG_ENTIDADE                   -> pkg_entidade
--   NUVRA_FIS.PKG_INCONSISTENCIA_CONTABIL    -> pkg_inconsistencia_contabil
--
-- Routines outside a package stay in their schema: nuvra.permissao_empresa,
-- nuvra.so_numero, nuvra.set_nls_parameters, nuvra.uid, nuvra.usuario.
--
-- "BEGIN NUVRA.PKG_NUVRA.SET_EMPRESA(:empresa); END;" is therefore
-- "select pkg_nuvra.set_empresa($1)", and a named argument keeps its name:
-- "select pkg_romaneio.desfazer_roteirizados(p_id_retorno_roteirizador => $1)".
--
-- Oracle's USER is the login user and does not change when a role is enabled;
-- here that is session_user (current_user turns into nuvra_user after
-- "SET ROLE nuvra_user" and into the owner inside definer functions).

set client_min_messages = warning;

-------------------------------------------------------------------------------
-- NUVRA: free routines
-------------------------------------------------------------------------------
create or replace function nuvra.so_numero(t text)
returns text language sql immutable parallel safe as
$$ select regexp_replace(t, '[^0-9]', '', 'g') $$;

-- Login user, as Oracle's USER gives it.
create or replace function nuvra.usuario()
returns text language sql stable parallel safe as
$$ select session_user::text $$;

-- Numeric id of the login user, as Oracle's UID.
create or replace function nuvra.uid()
returns integer language sql stable parallel safe as
$$ select oid::bigint::integer from pg_catalog.pg_roles where rolname = session_user $$;

-- Companies are granted to the login user, so enabling nuvra_user with
-- SET ROLE does not change what the user may see.
create or replace function nuvra.permissao_empresa(n numeric)
returns numeric language sql stable parallel safe as
$$
  select case when exists (select 1
                             from nuvra.permissao_usuario_empresa p
                            where p.usuario = session_user
                              and p.codigo_empresa = n)
              then 1 else 0 end::numeric
$$;

-- Session settings the host expects after login. DateStyle makes the text
-- dates of the key lists ('dd/mm/yyyy') read day first. Number formatting
-- (lc_numeric) and the time zone stay as the server has them: the export
-- files and the server clock must not depend on the session.
create or replace function nuvra.set_nls_parameters()
returns void language plpgsql volatile as
$$
begin
  perform set_config('DateStyle', 'ISO, DMY', false);
  perform set_config('IntervalStyle', 'postgres', false);
  perform set_config('nuvra.nls_language', 'BRAZILIAN PORTUGUESE', false);
  perform set_config('nuvra.nls_territory', 'BRAZIL', false);
  perform set_config('nuvra.nls_date_format', 'DD/MM/YYYY HH24:MI:SS', false);
  perform nuvra.sessao_id();
  perform nuvra.limpa_sessoes_encerradas();
end
$$;

-------------------------------------------------------------------------------
-- PKG_NUVRA: current company of the session
-------------------------------------------------------------------------------
create or replace function pkg_nuvra.set_empresa(empresa numeric)
returns void language plpgsql volatile as
$$
begin
  perform set_config('nuvra.empresa', coalesce(trunc(empresa)::text, ''), false);
end
$$;

create or replace function pkg_nuvra.get_empresa()
returns integer language plpgsql stable as
$$
declare
  v text := current_setting('nuvra.empresa', true);
begin
  if v is null or v = '' then
    return 1;
  end if;
  return v::numeric::integer;
exception
  when others then
    return 1;
end
$$;

-------------------------------------------------------------------------------
-- PKG_ENTIDADE
-------------------------------------------------------------------------------
-- The entity's telephone, '(ddd) number'. Without a type the main telephone
-- (then commercial before the others); with a type, the first of that type.
create or replace function pkg_entidade.telefone_entidade(p_id_entidade numeric,
                                                          p_tipo_telefone numeric default null)
returns text language plpgsql stable as
$$
declare
  v text;
begin
  select case when coalesce(t.ddd, '') <> '' then '(' || t.ddd || ') ' else '' end || t.numero
    into v
    from nuvra_ven.telefone_entidade t
   where t.id_entidade = p_id_entidade
     and (p_tipo_telefone is null or t.tipo_telefone = p_tipo_telefone)
   order by t.principal desc, t.tipo_telefone, t.id_telefone_entidade
   limit 1;
  return v;
end
$$;

-------------------------------------------------------------------------------
-- PKG_ERRO: user-facing wording of a database error
-------------------------------------------------------------------------------
create or replace function pkg_erro.mensagem_erro(t text)
returns text language plpgsql stable as
$$
declare
  c_generica constant text := 'Ocorreu um erro inesperado no banco de dados. Tente novamente; se persistir, procure o suporte.';
  v_txt      text;
  v_linha    text;
  v_detalhe  text;
  m          text[];
  d          text[];
begin
  if t is null or btrim(t) = '' then
    return c_generica;
  end if;

  v_txt := replace(t, E'\r', '');
  select btrim(l) into v_linha
    from regexp_split_to_table(v_txt, E'\n') with ordinality as x(l, i)
   where btrim(l) <> ''
   order by i
   limit 1;
  -- "ERROR:  ", "FATAL: ", a verbose SQLSTATE; also the Portuguese server wording
  v_linha := regexp_replace(v_linha,
               '^((ERROR|ERRO|FATAL|PANIC|PÂNICO|WARNING|AVISO)\s*:\s*)+([0-9A-Z]{5}:\s*)?', '', 'i');
  v_detalhe := substring(v_txt from '(?:DETAIL|DETALHE):\s*([^\n]*)');

  -- lost or refused connection
  if v_txt ~* '(server closed the connection|no connection to the server|could not connect to server|connection to server .* failed|terminating connection|connection not open|could not (receive|send) data (from|to) server|SSL SYSCALL error|connection refused|the database system is (shutting down|starting up|in recovery mode)|conexão .*(perdida|fechada|recusada)|servidor fechou a conexão)' then
    return 'A conexão com o banco de dados foi perdida. Verifique a rede e entre novamente no sistema.';
  end if;

  -- unique key
  if v_txt ~* '(duplicate key value violates unique constraint|viola a restrição de unicidade)' then
    d := regexp_match(coalesce(v_detalhe, ''), '\((.*)\)=\((.*)\)');
    if d is not null then
      return format('Registro duplicado: já existe um registro com %s = %s.', d[1], d[2]);
    end if;
    m := regexp_match(v_txt, '"([^"]+)"');
    return 'Registro duplicado: já existe um registro com esta chave'
           || coalesce(' (' || m[1] || ')', '') || '.';
  end if;

  -- foreign key, child side and parent side
  m := regexp_match(v_txt, 'update or delete on table "([^"]+)" violates foreign key constraint "([^"]+)" on table "([^"]+)"', 'i');
  if m is not null then
    return format('O registro de %s não pode ser excluído ou alterado porque é usado em %s.', m[1], m[3]);
  end if;
  if v_txt ~* '(violates foreign key constraint|viola (a )?restrição de chave estrangeira)' then
    d := regexp_match(coalesce(v_detalhe, ''), '\((.*)\)=\((.*)\) is not present in table "([^"]+)"', 'i');
    if d is not null then
      return format('O valor %s informado em %s não está cadastrado em %s.', d[2], d[1], d[3]);
    end if;
    return 'O registro faz referência a um cadastro que não existe.';
  end if;

  -- not null
  m := regexp_match(v_txt, 'null value in column "([^"]+)"(?: of relation "([^"]+)")? violates not-null constraint', 'i');
  if m is not null then
    return format('O campo %s é obrigatório%s.', upper(m[1]), coalesce(' em ' || m[2], ''));
  end if;
  if v_txt ~* 'viola a restrição de não-nulo' then
    return 'Um campo obrigatório não foi preenchido.';
  end if;

  -- check
  m := regexp_match(v_txt, 'new row for relation "([^"]+)" violates check constraint "([^"]+)"', 'i');
  if m is not null then
    return format('Valor não permitido: a regra %s de %s não foi atendida.', m[2], m[1]);
  end if;
  if v_txt ~* '(violates check constraint|viola a restrição de verificação)' then
    return 'Valor não permitido por uma regra do cadastro.';
  end if;

  if v_txt ~* '(division by zero|divisão por zero)' then
    return 'Divisão por zero em um cálculo. Verifique os valores cadastrados (por exemplo, o peso médio dos produtos).';
  end if;

  m := regexp_match(v_txt, 'permission denied for (table|relation|view|sequence|schema|function|procedure|database) ([^\s]+)', 'i');
  if m is not null then
    return format('Acesso negado: o usuário não tem permissão sobre %s %s.',
                  case lower(m[1])
                    when 'table' then 'a tabela' when 'relation' then 'a tabela'
                    when 'view' then 'a visão' when 'sequence' then 'a sequência'
                    when 'schema' then 'o esquema' when 'database' then 'o banco'
                    else 'a rotina' end,
                  m[2]);
  end if;
  if v_txt ~* '(permission denied|permissão negada|must be owner)' then
    return 'Acesso negado: o usuário não tem permissão para esta operação.';
  end if;

  m := regexp_match(v_txt, 'value too long for type character(?: varying)?\((\d+)\)', 'i');
  if m is not null then
    return format('Texto maior que o permitido para o campo (máximo de %s caracteres).', m[1]);
  end if;

  if v_txt ~* '(numeric field overflow|out of range for type (integer|bigint|smallint))' then
    return 'Número maior que o permitido para o campo.';
  end if;

  m := regexp_match(v_txt, 'invalid input syntax for type (numeric|integer|bigint|smallint|double precision|real): "([^"]*)"', 'i');
  if m is not null then
    return format('Valor inválido: "%s" não é um número.', m[2]);
  end if;
  m := regexp_match(v_txt, '(?:invalid input syntax for type (?:date|timestamp[^:]*)|date/time field value out of range): "([^"]*)"', 'i');
  if m is not null then
    return format('Data inválida: "%s".', m[1]);
  end if;

  if v_txt ~* 'deadlock detected' then
    return 'Conflito com outro usuário que alterava os mesmos dados. Tente novamente.';
  end if;
  if v_txt ~* '(lock timeout|could not obtain lock)' then
    return 'O registro está em uso por outro usuário. Tente novamente em instantes.';
  end if;
  if v_txt ~* 'could not serialize access' then
    return 'Os dados foram alterados por outro usuário. Tente novamente.';
  end if;
  if v_txt ~* 'statement timeout' then
    return 'A operação demorou mais que o permitido e foi cancelada.';
  end if;
  if v_txt ~* 'canceling statement due to user request' then
    return 'Operação cancelada pelo usuário.';
  end if;

  m := regexp_match(v_txt, 'relation "([^"]+)" does not exist', 'i');
  if m is not null then
    return format('Tabela ou visão não encontrada no banco de dados: %s.', m[1]);
  end if;
  m := regexp_match(v_txt, 'column "([^"]+)" (?:of relation "[^"]+" )?does not exist', 'i');
  if m is not null then
    return format('Coluna não encontrada no banco de dados: %s.', m[1]);
  end if;
  m := regexp_match(v_txt, '(?:function|procedure) (.+) does not exist', 'i');
  if m is not null then
    return format('Rotina não encontrada no banco de dados: %s.', m[1]);
  end if;
  m := regexp_match(v_txt, 'sequence "?([^"\s]+)"? does not exist', 'i');
  if m is not null then
    return format('Sequência não encontrada no banco de dados: %s.', m[1]);
  end if;

  return coalesce(nullif(v_linha, ''), c_generica);
exception
  when others then
    return coalesce(nullif(v_linha, ''), c_generica);
end
$$;

-------------------------------------------------------------------------------
-- PKG_INCONSISTENCIA_CONTABIL: the session's accounting inconsistencies
-------------------------------------------------------------------------------
create or replace function pkg_inconsistencia_contabil.grava_inconsistencia()
returns void language plpgsql volatile as
$$
begin
  delete from nuvra_fis.inconsistencia_contabilizacao;
  insert into nuvra_fis.inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  select p.codigo_empresa, p.data, p.chave, p.especie, p.documento, p.descricao_erro
    from nuvra_fis.pendencia_contabil p
   where p.codigo_empresa = pkg_nuvra.get_empresa()
     and p.resolvida = 0
   order by p.data, p.especie, p.id_pendencia_contabil;
end
$$;

create or replace function pkg_inconsistencia_contabil.zera_inconsistencia()
returns void language plpgsql volatile as
$$
begin
  delete from nuvra_fis.inconsistencia_contabilizacao;
end
$$;

-------------------------------------------------------------------------------
-- PKG_ROMANEIO: load manifests
-------------------------------------------------------------------------------
-- Loading order 1..n of a manifest's orders, following the planner's order:
-- the latest return record of each order (the PathFind import does not copy
-- it to the order), else the order's own value; ties by order number.
create or replace function pkg_romaneio.ajusta_sequencia_pedidos(p_sequencial_romaneio numeric)
returns void language plpgsql volatile as
$$
begin
  with ordem as (
    select p.sequencial_pedido,
           row_number() over (order by coalesce(r.ordem_carregamento, p.ordem_carregamento) nulls last,
                                       p.sequencial_pedido) as nova
      from nuvra_ven.pedido p
      left join lateral (select rp.ordem_carregamento
                           from nuvra_ven.retorno_roteirizador_pedido rp
                          where rp.sequencial_pedido = p.sequencial_pedido
                          order by rp.id_retorno_roteirizador_pedido desc
                          limit 1) r on true
     where p.sequencial_romaneio = p_sequencial_romaneio
  )
  update nuvra_ven.pedido p
     set ordem_carregamento = o.nova
    from ordem o
   where p.sequencial_pedido = o.sequencial_pedido
     and p.ordem_carregamento is distinct from o.nova;
end
$$;

-- Undoes one planner return: the orders leave its manifests, and the
-- manifests (with their toll expenses), the return-order records and the
-- return are deleted. A return with a shipped manifest is kept; the reason
-- goes to its INCONSISTENCIAS and nothing else changes. Never raises for a
-- refusal: the caller tells the outcome by whether the return still exists.
create or replace function pkg_romaneio.desfazer_roteirizados(p_id_retorno_roteirizador numeric)
returns void language plpgsql volatile as
$$
declare
  v_romaneios numeric[];
  v_expedidos numeric[];
begin
  perform 1
     from nuvra_ven.retorno_roteirizador
    where id_retorno_roteirizador = p_id_retorno_roteirizador
      for update;
  if not found then
    return;
  end if;

  -- File imports do not stamp the return on the manifest: reach those
  -- through the orders, but never a manifest of another return.
  select coalesce(array_agg(r.sequencial_romaneio order by r.sequencial_romaneio), '{}')
    into v_romaneios
    from nuvra_ven.romaneio r
   where r.id_retorno_roteirizador = p_id_retorno_roteirizador
      or (r.id_retorno_roteirizador is null
          and r.sequencial_romaneio in (select p.sequencial_romaneio
                                          from nuvra_ven.retorno_roteirizador_pedido rp
                                          join nuvra_ven.pedido p on p.sequencial_pedido = rp.sequencial_pedido
                                         where rp.id_retorno_roteirizador = p_id_retorno_roteirizador));

  perform 1 from nuvra_ven.romaneio
    where sequencial_romaneio = any (v_romaneios)
      for update;

  select array_agg(sequencial_romaneio order by sequencial_romaneio)
    into v_expedidos
    from nuvra_ven.romaneio
   where sequencial_romaneio = any (v_romaneios)
     and expedido = 1;

  if v_expedidos is not null then
    update nuvra_ven.retorno_roteirizador
       set inconsistencias = to_char(localtimestamp(0), 'DD/MM/YYYY HH24:MI:SS') || ' - '
           || case when cardinality(v_expedidos) = 1
                   then 'Rota não desfeita: o romaneio ' || v_expedidos[1]::text || ' já foi expedido.'
                   else 'Rota não desfeita: os romaneios ' || array_to_string(v_expedidos, ', ') || ' já foram expedidos.'
              end
     where id_retorno_roteirizador = p_id_retorno_roteirizador;
    return;
  end if;

  update nuvra_ven.pedido
     set sequencial_romaneio       = null,
         ordem_carregamento        = null,
         usuario_inclusao_romaneio = null,
         data_inclusao_romaneio    = null,
         rota_monitoramento_id     = null,
         rota_monitoramento_codigo = null,
         rota_monitoramento_poi    = null
   where sequencial_romaneio = any (v_romaneios);

  delete from nuvra_fro.item_lancamento_despesa i
   using nuvra_fro.lancamento_despesa l
   where i.sequencial_controle = l.sequencial_controle
     and l.sequencial_romaneio = any (v_romaneios);
  delete from nuvra_fro.lancamento_despesa
   where sequencial_romaneio = any (v_romaneios);

  delete from nuvra_ven.retorno_roteirizador_pedido
   where id_retorno_roteirizador = p_id_retorno_roteirizador;
  delete from nuvra_ven.romaneio
   where sequencial_romaneio = any (v_romaneios);
  delete from nuvra_ven.retorno_roteirizador
   where id_retorno_roteirizador = p_id_retorno_roteirizador;
end
$$;

-------------------------------------------------------------------------------
-- Rights
-------------------------------------------------------------------------------
grant usage on schema pkg_nuvra, pkg_erro, pkg_romaneio, pkg_entidade,
                      pkg_inconsistencia_contabil
  to nuvra_user;
grant execute on all functions in schema nuvra, pkg_nuvra, pkg_erro, pkg_romaneio,
                                          pkg_entidade, pkg_inconsistencia_contabil
  to nuvra_user;
