-- Demo and benchmark data for the NUVRA host database.
-- Not part of the host contract: everything lives in schema nuvra_gen.
--
--   select nuvra_gen.gerar(42, 300);                 -- demo
--   select nuvra_gen.gerar(42, 100000, '2026-12-13'); -- benchmark, fixed date
--
-- Determinism: every choice is a hash of (seed, row number, purpose), never
-- random(), so the same seed, size and reference date give the same rows
-- whatever order the server evaluates them in. Dates and times derive from
-- the reference date, never from the clock.

set client_min_messages = warning;

create schema if not exists nuvra_gen;

-------------------------------------------------------------------------------
-- Hash helpers (inlined by the planner)
-------------------------------------------------------------------------------
create or replace function nuvra_gen.h(p_seed integer, p_n numeric, p_proposito text)
returns bigint language sql immutable parallel safe as
$$ select hashint8extended(p_n::bigint, (p_seed::bigint << 32) # (hashtext(p_proposito)::bigint & 4294967295)) $$;

-- Uniform in [0, 1).
create or replace function nuvra_gen.r(p_seed integer, p_n numeric, p_proposito text)
returns double precision language sql immutable parallel safe as
$$ select (nuvra_gen.h(p_seed, p_n, p_proposito) & 9007199254740991)::double precision / 9007199254740992.0 $$;

-- Whole number in [p_min, p_max].
create or replace function nuvra_gen.ri(p_seed integer, p_n numeric, p_proposito text, p_min integer, p_max integer)
returns integer language sql immutable parallel safe as
$$ select p_min + floor(nuvra_gen.r(p_seed, p_n, p_proposito) * (p_max - p_min + 1))::integer $$;

create or replace function nuvra_gen.escolhe(p_seed integer, p_n numeric, p_proposito text, p_opcoes text[])
returns text language sql immutable parallel safe as
$$ select p_opcoes[1 + floor(nuvra_gen.r(p_seed, p_n, p_proposito) * cardinality(p_opcoes))::integer] $$;

-- Delivery places of a client: 0, 1 or 2 (ids codigo_cliente * 10 + k).
create or replace function nuvra_gen.locais(p_seed integer, p_cliente numeric, p_clientes integer)
returns integer language sql immutable parallel safe as
$$
  select case when p_cliente < 1 or p_cliente > p_clientes then 0
              when nuvra_gen.r(p_seed, p_cliente, 'cli.locais') < 0.10 then 2
              when nuvra_gen.r(p_seed, p_cliente, 'cli.locais') < 0.30 then 1
              else 0 end
$$;

create or replace function nuvra_gen.ajusta_sequencia(p_sequencia regclass, p_maximo numeric)
returns void language plpgsql as
$$
begin
  if p_maximo is null or p_maximo < 1 then
    perform setval(p_sequencia, 1, false);
  else
    perform setval(p_sequencia, p_maximo::bigint, true);
  end if;
end
$$;

-- Digits of a CNPJ-like number, formatted 99.999.999/0001-99.
create or replace function nuvra_gen.cnpj(p_seed integer, p_n numeric, p_proposito text)
returns text language sql immutable parallel safe as
$$
  select substr(d, 1, 2) || '.' || substr(d, 3, 3) || '.' || substr(d, 6, 3) || '/0001-' || substr(d, 9, 2)
    from (select lpad((abs(nuvra_gen.h(p_seed, p_n, p_proposito)) % 10000000000)::text, 10, '0') d) x
$$;

create or replace function nuvra_gen.cpf(p_seed integer, p_n numeric, p_proposito text)
returns text language sql immutable parallel safe as
$$
  select substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '-' || substr(d, 10, 2)
    from (select lpad((abs(nuvra_gen.h(p_seed, p_n, p_proposito)) % 100000000000)::text, 11, '0') d) x
$$;

-------------------------------------------------------------------------------
-- The generator
-------------------------------------------------------------------------------
create or replace function nuvra_gen.gerar(p_seed integer, p_pedidos integer,
                                           p_referencia date default current_date)
returns text language plpgsql volatile
set jit = off as
$$
declare
  v_seed      integer := p_seed;
  v_ref       date    := p_referencia;
  v_clientes  integer := greatest(60, p_pedidos / 20);
  v_produtos  constant integer := 150;
  v_veiculos  constant integer := 30;
  v_ativos    numeric[];
  v_max_rom   numeric;
  v_ret_exp   numeric;
  v_n         bigint;
  v_cmd       text;
  v_inicio    timestamptz := clock_timestamp();
begin
  if p_pedidos is null or p_pedidos < 1 then
    raise exception 'Informe a quantidade de pedidos (maior que zero).';
  end if;
  if exists (select 1 from nuvra_fis.empresa) or exists (select 1 from nuvra_ven.pedido) then
    raise exception 'O banco já tem dados: o gerador só preenche um banco vazio.';
  end if;

  ---------------------------------------------------------------------------
  -- Configuration, states, cities
  ---------------------------------------------------------------------------
  insert into nuvra.config_nuvra (id_config, codigo_pais_empresa, nome_sistema, versao_banco, fuso_horario)
  values (1, 1058, 'NUVRA ERP', '15.0.0', 'America/Sao_Paulo');

  insert into nuvra_mat.estado (uf, nome, codigo_ibge) values
    ('AC', 'Acre', 12), ('AL', 'Alagoas', 27), ('AP', 'Amapá', 16), ('AM', 'Amazonas', 13),
    ('BA', 'Bahia', 29), ('CE', 'Ceará', 23), ('DF', 'Distrito Federal', 53),
    ('ES', 'Espírito Santo', 32), ('GO', 'Goiás', 52), ('MA', 'Maranhão', 21),
    ('MT', 'Mato Grosso', 51), ('MS', 'Mato Grosso do Sul', 50), ('MG', 'Minas Gerais', 31),
    ('PA', 'Pará', 15), ('PB', 'Paraíba', 25), ('PR', 'Paraná', 41), ('PE', 'Pernambuco', 26),
    ('PI', 'Piauí', 22), ('RJ', 'Rio de Janeiro', 33), ('RN', 'Rio Grande do Norte', 24),
    ('RS', 'Rio Grande do Sul', 43), ('RO', 'Rondônia', 11), ('RR', 'Roraima', 14),
    ('SC', 'Santa Catarina', 42), ('SP', 'São Paulo', 35), ('SE', 'Sergipe', 28),
    ('TO', 'Tocantins', 17);
  insert into nuvra_mat.estado (uf, nome, codigo_ibge, codigo_pais) values ('EX', 'Exterior', 99, 0);

  create temporary table gen_cidade (
    codigo_cidade integer primary key, descricao text, uf text, ibge integer,
    ddd text, cep text, lat double precision, lon double precision
  ) on commit drop;
  insert into gen_cidade values
    ( 1, 'São Paulo',           'SP', 3550308, '11', '01310', -23.5505, -46.6333),
    ( 2, 'Campinas',            'SP', 3509502, '19', '13010', -22.9056, -47.0608),
    ( 3, 'Santos',              'SP', 3548500, '13', '11010', -23.9608, -46.3336),
    ( 4, 'Ribeirão Preto',      'SP', 3543402, '16', '14010', -21.1775, -47.8103),
    ( 5, 'São José dos Campos', 'SP', 3549904, '12', '12210', -23.1794, -45.8869),
    ( 6, 'Jundiaí',             'SP', 3525904, '11', '13201', -23.1857, -46.8978),
    ( 7, 'Rio de Janeiro',      'RJ', 3304557, '21', '20040', -22.9068, -43.1729),
    ( 8, 'Niterói',             'RJ', 3303302, '21', '24020', -22.8832, -43.1034),
    ( 9, 'Belo Horizonte',      'MG', 3106200, '31', '30130', -19.9167, -43.9345),
    (10, 'Uberlândia',          'MG', 3170206, '34', '38400', -18.9186, -48.2772),
    (11, 'Curitiba',            'PR', 4106902, '41', '80010', -25.4284, -49.2733),
    (12, 'Londrina',            'PR', 4113700, '43', '86010', -23.3045, -51.1696),
    (13, 'Maringá',             'PR', 4115200, '44', '87013', -23.4210, -51.9331),
    (14, 'Porto Alegre',        'RS', 4314902, '51', '90010', -30.0346, -51.2177),
    (15, 'Caxias do Sul',       'RS', 4305108, '54', '95020', -29.1678, -51.1794),
    (16, 'Florianópolis',       'SC', 4205407, '48', '88010', -27.5954, -48.5480),
    (17, 'Joinville',           'SC', 4209102, '47', '89201', -26.3045, -48.8487),
    (18, 'Goiânia',             'GO', 5208707, '62', '74003', -16.6869, -49.2648),
    (19, 'Brasília',            'DF', 5300108, '61', '70040', -15.7939, -47.8828),
    (20, 'Salvador',            'BA', 2927408, '71', '40010', -12.9777, -38.5016),
    (21, 'Recife',              'PE', 2611606, '81', '50010',  -8.0476, -34.8770),
    (22, 'Fortaleza',           'CE', 2304400, '85', '60010',  -3.7319, -38.5267),
    (23, 'Cuiabá',              'MT', 5103403, '65', '78005', -15.6014, -56.0979),
    (24, 'Campo Grande',        'MS', 5002704, '67', '79002', -20.4697, -54.6201),
    (25, 'Vitória',             'ES', 3205309, '27', '29010', -20.3155, -40.3128),
    (26, 'São José',            'SC', 4216602, '48', '88101', -27.6136, -48.6366),
    (27, 'Buenos Aires',        'EX', null,    null, 'C1002', -34.6037, -58.3816),
    (28, 'Montevidéu',          'EX', null,    null, '11000', -34.9011, -56.1645);

  insert into nuvra_fin.cidade (codigo_cidade, descricao, uf, codigo_municipio_ibge)
  select codigo_cidade, descricao, uf, ibge from gen_cidade;

  ---------------------------------------------------------------------------
  -- Companies, their entities, parameters and permissions
  ---------------------------------------------------------------------------
  insert into nuvra_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa) values
    (800001, 'Nuvra Alimentos Distribuição Ltda',                      '12.345.678/0001-95', 'J'),
    (800002, 'Laticínios Serra da Canastra S.A.',                      '23.456.789/0001-06', 'J'),
    (800003, 'Frigorífico Vale do Paranapanema Ltda',                  '34.567.890/0001-17', 'J'),
    (800004, 'Bebidas Três Corações Indústria e Comércio Ltda',        '45.678.901/0001-28', 'J'),
    (800005, 'Atacadão União Comércio de Alimentos Ltda',              '56.789.012/0001-39', 'J'),
    (800006, 'Distribuidora Ação Logística EIRELI',                    '67.890.123/0001-40', 'J'),
    (800007, 'Panificadora São José Indústria e Comércio de Pães e Confeitos Ltda', '78.901.234/0001-51', 'J'),
    (800008, 'Comercial Modelo Sem Acesso Ltda',                       '89.012.345/0001-62', 'J');

  insert into nuvra_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, inscricao_estadual,
                                 endereco, numero, bairro, cidade, uf, cep, id_entidade)
  select e.id_entidade - 800000, e.nome, f.fantasia, e.cpf_cnpj, f.ie, f.rua, f.num, f.bairro, f.cidade, f.uf, f.cep, e.id_entidade
    from nuvra_ven.entidade e
    join (values
      (800001, 'Nuvra Alimentos',        '110.042.490.114', 'Avenida das Nações Unidas',   '12901', 'Brooklin',            'São Paulo',      'SP', '04578-000'),
      (800002, 'Serra da Canastra',      '062.307.904.0081', 'Rodovia BR-050 Km 12',        null,   'Distrito Industrial', 'Uberlândia',     'MG', '38402-000'),
      (800003, 'Frigovale',              '90.123.456-78',   'Rua Paranaguá',               '1450', 'Centro',              'Londrina',       'PR', '86020-030'),
      (800004, 'Três Corações Bebidas',  '77.123.456',      'Avenida Brasil',              '8800', 'Penha',               'Rio de Janeiro', 'RJ', '21012-351'),
      (800005, 'Atacadão União',         '096/1234567',     'Avenida Assis Brasil',        '3535', 'Jardim Lindóia',      'Porto Alegre',   'RS', '91010-007'),
      (800006, 'Ação Logística',         '10.456.789-0',    'Rua 84',                      '120',  'Setor Sul',           'Goiânia',        'GO', '74080-400'),
      (800007, 'Panificadora São José',  '255.123.456',     'Rua Conselheiro Mafra',       '55',   'Centro',              'Florianópolis',  'SC', '88010-100'),
      (800008, 'Modelo',                 'ISENTO',          'Avenida Sete de Setembro',    '400',  'Dois de Julho',       'Salvador',       'BA', '40060-001'))
      f(id, fantasia, ie, rua, num, bairro, cidade, uf, cep) on f.id = e.id_entidade;

  insert into nuvra.permissao_usuario_empresa (usuario, codigo_empresa)
  select u.usuario, e.codigo_empresa
    from nuvra_fis.empresa e
   cross join (select distinct x from unnest(array[current_user::text, 'logistica']) x) u(usuario)
   where e.codigo_empresa <> 8;

  ---------------------------------------------------------------------------
  -- Fleet reference data, expenses, integration APIs
  ---------------------------------------------------------------------------
  insert into nuvra_fro.modelo values
    (1, 'Volkswagen Delivery 9.170'), (2, 'Mercedes-Benz Accelo 1016'), (3, 'Ford Cargo 816'),
    (4, 'Iveco Daily 35-150'), (5, 'Fiat Fiorino Furgão'), (6, 'Scania R 450');
  insert into nuvra_fro.denominacao values
    (1, 'Caminhão Baú'), (2, 'Caminhão Refrigerado'), (3, 'Utilitário Furgão'), (4, 'Carreta Sider'), (5, 'VUC Baú');
  insert into nuvra_fro.tipo_frota values
    (1, 'VUC', 3000, 16.5, 'RVX-TF-1'), (2, 'Toco', 6000, 30, null), (3, 'Truck', 12000, 45, 'RVX-TF-3'),
    (4, 'Carreta', 27000, 90, null), (5, 'Utilitário', 1500, 8.2, null);
  insert into nuvra_fro.proprietario values
    (1, 'Nuvra Alimentos Distribuição Ltda (frota própria)', '12.345.678/0001-95', 'RVX-TR-1'),
    (2, 'Transportes Irmãos Gonçalves Ltda',                  '11.222.333/0001-44', null),
    (3, 'Expresso São Cristóvão Ltda',                        '22.333.444/0001-55', 'RVX-TR-3'),
    (4, 'José Antônio da Conceição (agregado)',               '123.456.789-09',     null),
    (5, 'Logística Ação Rápida ME',                           null,                 null);

  insert into nuvra_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa) values
    (700002, 'Transportes Irmãos Gonçalves Ltda', '11.222.333/0001-44', 'J'),
    (700003, 'Expresso São Cristóvão Ltda',       '22.333.444/0001-55', 'J');
  insert into nuvra_ven.transportadora values
    (1, 700002, 'Transportes Irmãos Gonçalves Ltda', 1),
    (2, 700003, 'Expresso São Cristóvão Ltda', 1);
  -- The company itself supplies the toll (its own entity).
  insert into nuvra_mat.fornecedor values (1, 800001, 1), (2, 800005, 1);

  insert into nuvra_fis.bem (id_bem, codigo_empresa, descricao, numero_patrimonio, data_aquisicao, valor_aquisicao)
  select i, 1, 'Veículo de entrega ' || i, 'PAT-' || lpad(i::text, 5, '0'),
         v_ref - nuvra_gen.ri(v_seed, i, 'bem.data', 200, 3000),
         round((80000 + nuvra_gen.r(v_seed, i, 'bem.valor') * 400000)::numeric, 2)
    from generate_series(1, v_veiculos) i;

  -- Plates in the spellings the importers must reconcile: with a hyphen,
  -- with a blank, with neither, Mercosul; one duplicate and one padded.
  insert into nuvra_fro.equipamento (codigo_equipamento, numero_placa, uf_placa, codigo_modelo, codigo_proprietario,
         codigo_denominacao, codigo_tipo, id_bem, ativo_inativo, capacidade_carga, capacidade_m3, tara_kg,
         numero_patrimonio, tipo_rodado, ano_fabricacao, id_integracao_ravex)
  select i,
         case when i = 29 then null else
           case when i = 30 then ' ' else '' end ||
           case i % 4
             when 0 then l || '-' || d
             when 1 then l || ' ' || d
             when 2 then l || d
             else l || substr(d, 1, 1) || chr(65 + nuvra_gen.ri(v_seed, i, 'vei.merc', 0, 25)) || substr(d, 3, 2)
           end ||
           case when i = 30 then ' ' else '' end
         end,
         nuvra_gen.escolhe(v_seed, i, 'vei.uf', array['SP','SP','MG','PR','RS','SC','RJ','GO']),
         case when i % 11 = 0 then null else 1 + i % 6 end,
         case when i % 13 = 0 then null else 1 + i % 5 end,
         case when i % 9 = 0 then null else 1 + i % 5 end,
         1 + i % 5,
         i,
         case when i % 7 = 0 then 'I' else 'A' end,
         t.capacidade_kg, t.capacidade_m3,
         round((t.capacidade_kg * (0.45 + nuvra_gen.r(v_seed, i, 'vei.tara') * 0.2))::numeric, 2),
         'FROTA-' || lpad(i::text, 3, '0'),
         nuvra_gen.escolhe(v_seed, i, 'vei.rodado', array['02','03','04','05']),
         nuvra_gen.ri(v_seed, i, 'vei.ano', 2008, 2025),
         case when i % 3 = 0 then 'RVX-VEI-' || i end
    from (select i,
                 chr(65 + nuvra_gen.ri(v_seed, i, 'vei.l1', 0, 25)) ||
                 chr(65 + nuvra_gen.ri(v_seed, i, 'vei.l2', 0, 25)) ||
                 chr(65 + nuvra_gen.ri(v_seed, i, 'vei.l3', 0, 25)) as l,
                 nuvra_gen.ri(v_seed, i, 'vei.d', 1000, 9999)::text as d
            from generate_series(1, v_veiculos) i) p
    join nuvra_fro.tipo_frota t on t.codigo_tipo = 1 + p.i % 5;
  -- Vehicle 29 is vehicle 1 written with a hyphen instead of a blank.
  update nuvra_fro.equipamento
     set numero_placa = (select replace(numero_placa, ' ', '-') from nuvra_fro.equipamento where codigo_equipamento = 1)
   where codigo_equipamento = 29;

  insert into nuvra_fro.grupo_despesa values (1, 'Despesas de Viagem'), (2, 'Manutenção de Frota');
  insert into nuvra_fro.tipo_despesa values
    (1, 'Pedágio', 1, 0), (2, 'Combustível', 1, 1), (3, 'Diária de Motorista', 1, 1), (4, 'Manutenção Corretiva', 2, 1);
  insert into nuvra_fro.categoria_viagem values (1, 'Entrega Urbana'), (2, 'Entrega Regional'), (3, 'Transferência');

  insert into nuvra_mat.integracao_api (id_integracao_api, nome, dominio, usuario, senha, token, url) values
    (1, 'RAVEX',                  'ravex',     'nuvra.integracao', 'demo-ravex',    null, 'http://127.0.0.1:8089'),
    (2, 'PATHFIND MONITORAMENTO', 'NUVRA01',   'nuvra.pathfind',   'b6f1d2c4-demo', null, 'http://127.0.0.1:8089/pathfind'),
    (3, 'TRAFEGUS',               'trafegus',  'nuvra.trafegus',   'demo-trafegus', null, 'http://127.0.0.1:8089/trafegus');

  insert into nuvra_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso,
                                            stored_procedure, ponteiro_integracao, frequencia)
  select row_number() over (order by a, o), a, nome, sp,
         to_char(v_ref - 1 + time '08:00', 'DD/MM/YYYY HH24:MI:SS'), 60
    from (values
      (1,  1, 'Authenticate',            '/api/token'),
      (1,  2, 'enviarGrupoReferencia',   '/api/grupos-referencia'),
      (1,  3, 'enviarPontoReferencia',   '/api/pontos-referencia'),
      (1,  4, 'enviarProdutos',          '/api/produtos'),
      (1,  5, 'enviarPedido',            '/api/pedidos'),
      (1,  6, 'enviarItensPedido',       '/api/pedidos/:id_pedido/itens'),
      (1,  7, 'enviarTipoVeiculo',       '/api/tipos-veiculo'),
      (1,  8, 'localizarTransportadora', '/api/transportadoras/'),
      (1,  9, 'enviarVeiculo',           '/api/veiculos'),
      (1, 10, 'obterRotas',              '/api/rotas?'),
      (1, 11, 'obterItensRota',          '/api/rotas/:id_rota/pedidos'),
      (2,  1, 'Authenticate',            '/auth/login'),
      (3,  1, 'Authenticate',            '/ws/autenticacao'))
      r(a, o, nome, sp);

  insert into nuvra_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log, identificador,
                                        chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao) values
    (1, 1, to_char(v_ref - 1 + time '08:00', 'DD/MM/YYYY HH24:MI:SS'), 'Atualização Token INCLUSÃO', '0',
        'Integração Concluida', '', '', '', 0),
    (2, 5, to_char(v_ref - 1 + time '08:02', 'DD/MM/YYYY HH24:MI:SS'), 'Confirmação de Envio do Pedido Concluído INCLUSÃO',
        'RVX-PED-DEMO', 'Integração Concluida', '{"numero":"0"}', '{"success":true,"data":"RVX-PED-DEMO"}',
        '{"success":true,"data":"RVX-PED-DEMO"}', 0),
    (3, 9, to_char(v_ref - 1 + time '08:05', 'DD/MM/YYYY HH24:MI:SS'), 'Envio de Veículo Pendente INCLUSÃO', '12',
        'Integração Pendente (Cliente)', '{"placa":"ABC1234"}', '{"success":false,"message":"Placa já cadastrada"}',
        '{"success":false,"message":"Placa já cadastrada"}', 1);

  -- Layouts: 1 generic, 2 Visilog, 3 PathFind, 4 Ravex, 5 Roadnet, 9 unknown.
  insert into nuvra_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos, roteirizar_pedidos_filtro,
         caminho_gravacao_arquivo_exp, frete_padrao, id_tipo_despesa_pedagio, id_categoria_viagem,
         utiliza_monitoramento_viagem, layout_integracao, usuario_ws_visilog, senha_ws_visilog,
         atualizar_coordenadas_cliente, id_api_carga_pathfind, id_api_carga_trafegus, id_api_ravex,
         codigo_pgr_padrao, id_empresa_ravex, id_embarcador_ravex) values
    (1, 3, 'L', 'F', '/tmp/nuvra/exporta',                '1',  1,    1,    0, 'P', null, null,             1, 2,    null, null, null,   null,   null),
    (2, 1, 'L', 'E', '/tmp/nuvra/exporta/generico',       '0',  null, null, 0, null, null, null,            0, null, null, null, null,   null,   null),
    (3, 2, 'L', 'T', '/tmp/nuvra/exporta/visilog',        '',   null, null, 0, null, 'nuvra.visilog', 'Vis"log#2024', 0, null, null, null, null, null, null),
    (4, 4, 'L', 'E', '/tmp/nuvra/exporta/ravex',          '0',  null, null, 1, 'X', null, null,             0, null, null, 1,    null,   '1001', '5001'),
    (5, 5, 'F', 'F', '/tmp/nuvra/exporta/roadnet',        '0',  1,    2,    1, 'T', null, null,             0, null, 3,    null, '7781', null,   null),
    (6, 9, 'L', 'T', '',                                  null, null, null, 0, null, null, null,            0, null, null, null, null,   null,   null),
    (7, 3, 'L', 'E', '/tmp/nuvra/exporta/monitoramento',  '2',  1,    null, 1, 'P', null, null,             0, 2,    null, null, null,   null,   null),
    (8, 3, 'L', 'F', '/tmp/nuvra/exporta',                '0',  null, null, 0, null, null, null,            0, null, null, null, null,   null,   null);

  -- Company 6 has no electronic-document server; company 2 gives the scheme.
  insert into nuvra_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha, ambiente)
  select codigo_empresa,
         case when codigo_empresa = 2 then 'http://127.0.0.1' else '127.0.0.1' end,
         8090, 'NUVRA', 'edoc', 'edoc-demo', 2
    from nuvra_fis.empresa where codigo_empresa <> 6;

  insert into nuvra_fis.pendencia_contabil (id_pendencia_contabil, codigo_empresa, data, chave, especie, documento, descricao_erro, resolvida) values
    (1, 1, v_ref - 3, '35' || to_char(v_ref, 'YYMM') || '12345678000195550010000123451000123450', 'NFE', '12345',
        'Nota fiscal de saída sem conta contábil de receita para o CFOP 5102 na empresa 1. Cadastre a conta na natureza de operação "Venda de mercadoria adquirida de terceiros".', 0),
    (2, 1, v_ref - 2, 'DUP-88231', 'DUP', '88231/1', 'Duplicata a receber sem histórico contábil padrão para o portador 341 (Itaú).', 0),
    (3, 1, v_ref - 2, 'ROM-1002',  'ROM', '1002', 'Frete do romaneio sem centro de custo de logística.', 0),
    (4, 1, v_ref - 1, '35' || to_char(v_ref, 'YYMM') || '12345678000195550010000123461000123461', 'NFE', '12346',
        'Lançamento de ICMS-ST sem conta de passivo configurada; valor 1.234,56 não contabilizado.', 0),
    (5, 1, v_ref - 9, 'NFE-12001', 'NFE', '12001', 'Inconsistência já resolvida.', 1),
    (6, 4, v_ref - 1, 'CTE-5521',  'CTE', '5521', 'Conhecimento de transporte sem conta de despesa de frete.', 0);

  ---------------------------------------------------------------------------
  -- Sales reference data
  ---------------------------------------------------------------------------
  insert into nuvra_ven.categoria_pedido values
    (1, 'Venda Normal', 0), (2, 'Venda com Consulta SEFAZ', 1), (3, 'Bonificação', null), (4, 'Venda Atacado', 1);
  insert into nuvra_fin.tipo_cliente values
    (1, 'Varejo', 'RVX-GR-1'), (2, 'Atacado', 'RVX-GR-2'), (3, 'Supermercado', null),
    (4, 'Food Service', null), (5, 'Indústria', null);
  insert into nuvra_fin.tipo_cadastro values
    (1, 'VAREJ', 'Varejo tradicional'), (2, 'ATACADO', 'Atacado distribuidor'),
    (3, 'FOOD', 'Bares e restaurantes'), (4, 'INST', 'Institucional');
  insert into nuvra_fin.regiao_venda values
    (1, 'Grande São Paulo'), (2, 'Interior Paulista'), (3, 'Região Sul'),
    (4, 'Triângulo Mineiro'), (5, 'Litoral e Baixada'), (6, 'Centro-Oeste e Nordeste');

  insert into nuvra_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa)
  select 900000 + r.c, r.razao, r.doc, 'J'
    from (values
      ( 1, 'Distribuição Ação Representações Ltda', '31.111.222/0001-01'),
      ( 2, 'João Conceição Representações Comerciais', '32.222.333/0001-02'),
      ( 3, 'Márcia Gonçalves', '321.654.987-00'),
      ( 4, 'Antônio Araújo Vendas ME', '33.333.444/0001-03'),
      ( 5, 'Representações Três Irmãos Ltda', '34.444.555/0001-04'),
      ( 6, 'Sebastião Magalhães', '654.987.321-11'),
      ( 7, 'Lúcia Simões Comércio e Representação', '35.555.666/0001-05'),
      ( 8, 'Fábio Assunção Representações', '36.666.777/0001-06'),
      ( 9, 'Cláudia Brandão', '987.321.654-22'),
      (10, 'Vendas Diretas Nuvra', '12.345.678/0001-95'),
      (11, 'Caio Estêvão Pereira', '111.222.333-44'),
      (12, 'Rita de Cássia Loureiro', '555.666.777-88')) r(c, razao, doc);
  insert into nuvra_fin.representante (codigo_representante, razao_social, nome_fantasia, id_entidade, ativo)
  select e.id_entidade - 900000, e.nome,
         (array['Ação Representações','João Conceição','Márcia','Toninho','Três Irmãos','Tião',
                'Lúcia','Fábio','Cláudia','Venda Direta','Caio',null])[e.id_entidade - 900000],
         e.id_entidade, case when e.id_entidade = 900011 then 0 else 1 end
    from nuvra_ven.entidade e where e.id_entidade between 900001 and 900012;

  ---------------------------------------------------------------------------
  -- Families, groups, materials, products
  ---------------------------------------------------------------------------
  insert into nuvra_mat.familia values
    (1, 'Panificação', 1), (2, 'Laticínios', 1), (3, 'Carnes e Frios', 1),
    (4, 'Bebidas', 1), (5, 'Mercearia Seca', 1), (6, 'Hortifrúti', 0);
  insert into nuvra_mat.grupo values
    (1, 1, 'Pães', 1), (1, 2, 'Bolos e Tortas', 1), (1, 3, 'Biscoitos', 0),
    (2, 1, 'Queijos', 1), (2, 2, 'Iogurtes', 1), (2, 3, 'Manteigas e Requeijões', 1),
    (3, 1, 'Bovinos', 1), (3, 2, 'Suínos', 1), (3, 3, 'Embutidos', 1), (3, 4, 'Aves', 0),
    (4, 1, 'Refrigerantes', 1), (4, 2, 'Sucos', 1), (4, 3, 'Águas', 1),
    (5, 1, 'Grãos', 1), (5, 2, 'Massas', 1), (5, 3, 'Óleos e Azeites', 1), (5, 4, 'Açúcar e Café', 1),
    (6, 1, 'Frutas', 1), (6, 2, 'Legumes e Verduras', 1);

  create temporary table gen_base_produto (
    b integer primary key, familia integer, grupo integer, nome text, unidade text, unidade_peso text,
    peso numeric, preco numeric, classificacao text
  ) on commit drop;
  insert into gen_base_produto values
    ( 1, 1, 1, 'Pão Francês',                    'KG',  null, 1.000,  14.90, 'PA'),
    ( 2, 1, 1, 'Pão de Forma Tradicional',       'UN',  'KG', 0.500,   8.49, 'PA'),
    ( 3, 1, 2, 'Bolo de Fubá com Erva-Doce',     'UN',  'KG', 0.450,  12.90, 'PA'),
    ( 4, 1, 2, 'Torta de Limão',                 'UN',  'KG', 1.200,  39.90, 'PA'),
    ( 5, 1, 3, 'Biscoito de Polvilho',           'PCT', 'KG', 0.100,   5.29, 'REV'),
    ( 6, 2, 1, 'Queijo Muçarela Fatiado',        'KG',  null, 1.000,  42.90, 'PA'),
    ( 7, 2, 1, 'Queijo Minas Frescal',           'UN',  'KG', 0.500,  18.90, 'PA'),
    ( 8, 2, 2, 'Iogurte Natural Integral',       'UN',  'KG', 0.170,   3.49, 'PA'),
    ( 9, 2, 3, 'Manteiga com Sal',               'UN',  'KG', 0.200,  11.90, 'PA'),
    (10, 2, 3, 'Requeijão Cremoso',              'UN',  'KG', 0.200,   8.99, 'PA'),
    (11, 3, 1, 'Contrafilé Bovino Resfriado',    'KG',  'KG', 1.000,  54.90, 'CCO'),
    (12, 3, 1, 'Acém Bovino em Cubos',           'KG',  'KG', 1.000,  32.90, 'CCO'),
    (13, 3, 2, 'Lombo Suíno Temperado',          'KG',  null, 1.000,  26.90, 'CCO'),
    (14, 3, 3, 'Linguiça Toscana',               'KG',  'KG', 1.000,  19.90, 'CCO'),
    (15, 3, 3, 'Presunto Cozido Fatiado',        'UN',  'KG', 0.200,   7.90, 'PA'),
    (16, 3, 4, 'Filé de Peito de Frango',        'KG',  'KG', 1.000,  22.90, 'CCO'),
    (17, 4, 1, 'Refrigerante Guaraná',           'UN',  'KG', 2.000,   8.99, 'REV'),
    (18, 4, 1, 'Refrigerante de Cola',           'FD',  'KG', 12.00,  54.90, 'REV'),
    (19, 4, 2, 'Suco de Uva Integral',           'UN',  'KG', 1.500,  17.90, 'REV'),
    (20, 4, 3, 'Água Mineral sem Gás',           'FD',  'KG', 9.000,  14.90, 'REV'),
    (21, 5, 1, 'Arroz Agulhinha Tipo 1',         'FD',  'KG', 30.00, 139.00, 'REV'),
    (22, 5, 1, 'Feijão Carioca Tipo 1',          'FD',  'KG', 10.00,  79.90, 'REV'),
    (23, 5, 2, 'Macarrão Espaguete com Ovos',    'CX',  'KG', 10.00,  62.00, 'REV'),
    (24, 5, 3, 'Óleo de Soja',                   'CX',  'KG', 18.00, 149.00, 'REV'),
    (25, 5, 3, 'Azeite de Oliva Extravirgem',    'UN',  'KG', 0.500,  39.90, 'REV'),
    (26, 5, 4, 'Açúcar Cristal',                 'FD',  'KG', 10.00,  42.90, 'REV'),
    (27, 5, 4, 'Café Torrado e Moído',           'CX',  'KG', 5.000, 119.00, 'REV'),
    (28, 6, 1, 'Banana Nanica',                  'KG',  null, 1.000,   6.99, 'REV'),
    (29, 6, 2, 'Alface Crespa Hidropônica',      'UN',  null, 0.300,   3.49, 'REV'),
    (30, 6, 2, 'Tomate Italiano',                'KG',  'KG', 1.000,   9.90, 'REV');

  insert into nuvra_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, ativo)
  select i, left(b.nome || v.sufixo, 100), b.familia, b.grupo, 1
    from generate_series(1, v_produtos) i
    join gen_base_produto b on b.b = 1 + (i - 1) % 30
    join (values (0, ''), (1, ' 500 g'), (2, ' Embalagem Econômica'), (3, ' Caixa com 12'), (4, ' Premium'))
         v(k, sufixo) on v.k = ((i - 1) / 30) % 5;

  insert into nuvra_ven.produto (sequencial_produto, codigo_produto, codigo_material, sequencial_linha, descricao,
         quantidade_caixa, peso_bruto, peso_liquido, situacao, codigo_unidade_medida, codigo_unidade_peso,
         tipo_classificacao, unidade_medida_indea, preco_venda, id_integracao_ravex)
  select i,
         case when i % 10 = 0 then 'PA-' || lpad(i::text, 4, '0') else (10000 + i * 7)::text end,
         i,
         100 + b.familia * 10 + b.grupo,
         case when i = 6 then 'Queijo Muçarela Fatiado Zero Lactose; Embalagem Econômica Família 1 kg (Validade Estendida)'
              else m.descricao end,
         case when b.unidade in ('FD', 'CX') then 12 when b.unidade = 'PCT' then 20 else 1 end,
         case when i = 7 then 0 when i = 8 then null when i = 12 then 0.5
              else round(b.peso * (1 + v.k * 0.5) * 1.04, 4) end,
         case when i = 7 then 0 when i = 8 then null when i = 12 then 0.5
              else round(b.peso * (1 + v.k * 0.5), 4) end,
         case when i % 19 = 0 then 1 else 0 end,
         b.unidade, b.unidade_peso, b.classificacao,
         case when b.unidade = 'KG' then 'KG' else 'UN' end,
         round(b.preco * (1 + v.k * 0.35), 2),
         case when nuvra_gen.r(v_seed, i, 'prod.ravex') < 0.4 then 'RVX-PRD-' || i end
    from generate_series(1, v_produtos) i
    join nuvra_mat.material m on m.codigo_material = i
    join gen_base_produto b on b.b = 1 + (i - 1) % 30
    join (values (0), (1), (2), (3), (4)) v(k) on v.k = ((i - 1) / 30) % 5;

  ---------------------------------------------------------------------------
  -- Clients, their entities and telephones, delivery places
  ---------------------------------------------------------------------------
  create temporary table gen_cliente on commit drop as
  select n,
         case when n = 1 then 'Padaria São José & Filhos Ltda'
              when n = 2 then 'Distribuidora Ação'
              when n = 3 then 'Supermercado Irmãos Conceição Comércio de Gêneros Alimentícios e Bebidas Ltda'
              when n = 4 then 'AÇOUGUE E MERCEARIA CONCEIÇÃO LTDA'
              when n = 5 then 'EMPÓRIO DAS NAÇÕES & CIA'
              when n % 13 = 0 then pre || ' ' || nome || ' Comércio Varejista de Produtos Alimentícios Ltda - EPP'
              else pre || ' ' || nome || suf end as razao_social,
         case when n = 1 then 'Padaria São José'
              when n = 2 then 'Ação'
              when nuvra_gen.r(v_seed, n, 'cli.semfantasia') < 0.05 then null
              else left(pre || ' ' || nome, 60) end as nome_fantasia,
         cid.codigo_cidade, cid.descricao as cidade_nome,
         case when n > 5 and nuvra_gen.r(v_seed, n, 'cli.semuf') < 0.01 then null else cid.uf end as uf,
         cid.ddd, cid.cep as cep_base, cid.lat, cid.lon,
         case when cid.uf = 'EX' or nuvra_gen.r(v_seed, n, 'cli.pessoa') < 0.85 then 'J' else 'F' end as tipo_pessoa
    from (select n,
                 nuvra_gen.escolhe(v_seed, n, 'cli.pre', array['Padaria','Mercado','Supermercado','Distribuidora',
                   'Açougue','Restaurante','Lanchonete','Mercearia','Empório','Confeitaria','Pizzaria','Hortifrúti',
                   'Cantina','Atacadão','Panificadora','Armazém','Sacolão','Churrascaria']) as pre,
                 nuvra_gen.escolhe(v_seed, n, 'cli.nome', array['São José','Ação','Nossa Senhora Aparecida',
                   'Irmãos Conceição','Três Corações','Bom Preço','Estrela do Sul','Boa Vista','Santa Luzia','União',
                   'Paraíso','Coração de Maria','Dona Cotinha','Pão Quente','Vó Conceição','Bênção Divina',
                   'Água Branca','Ipê Amarelo','Jardim Botânico','Sabor & Arte','Galpão Gaúcho','Alvorada',
                   'Primavera','Tropical','Real','Imperial','Piauí','Cristóvão','Araújo','Magalhães','Gonçalves',
                   'Assunção','Irmãos Simões','Fênix','Pôr do Sol','Maré Alta']) as nome,
                 nuvra_gen.escolhe(v_seed, n, 'cli.suf', array[' Ltda',' ME',' EIRELI',' & Filhos Ltda',
                   ' Comércio de Alimentos Ltda','',' Ltda - EPP',' S.A.']) as suf,
                 case when nuvra_gen.r(v_seed, n, 'cli.exterior') < 0.03 then 27 + nuvra_gen.ri(v_seed, n, 'cli.ext', 0, 1)
                      when nuvra_gen.r(v_seed, n, 'cli.exterior') < 0.45 then 1 + nuvra_gen.ri(v_seed, n, 'cli.cid', 0, 5)
                      else 7 + nuvra_gen.ri(v_seed, n, 'cli.cid', 0, 19) end as cidx
            from generate_series(1, v_clientes) n) x
    join gen_cidade cid on cid.codigo_cidade = x.cidx;
  -- The first clients stay in Brazil so the demo cases are listed.
  update gen_cliente g set codigo_cidade = 1, cidade_nome = 'São Paulo', uf = 'SP', ddd = '11',
                           cep_base = '01310', lat = -23.5505, lon = -46.6333, tipo_pessoa = 'J'
   where n <= 5;

  insert into nuvra_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa)
  select n, left(razao_social, 100),
         case when tipo_pessoa = 'J' then nuvra_gen.cnpj(v_seed, n, 'cli.cnpj') else nuvra_gen.cpf(v_seed, n, 'cli.cpf') end,
         tipo_pessoa
    from gen_cliente;

  insert into nuvra_ven.telefone_entidade (id_telefone_entidade, id_entidade, tipo_telefone, ddd, numero, principal)
  select n * 2 - 1, n, 1, ddd,
         nuvra_gen.ri(v_seed, n, 'tel.a', 2000, 3999)::text || '-' || lpad(nuvra_gen.ri(v_seed, n, 'tel.b', 0, 9999)::text, 4, '0'),
         1
    from gen_cliente
   where nuvra_gen.r(v_seed, n, 'tel.tem') < 0.85
  union all
  select n * 2, n, 2, ddd,
         '9' || nuvra_gen.ri(v_seed, n, 'cel.a', 6000, 9999)::text || '-' || lpad(nuvra_gen.ri(v_seed, n, 'cel.b', 0, 9999)::text, 4, '0'),
         case when nuvra_gen.r(v_seed, n, 'tel.tem') < 0.85 then 0 else 1 end
    from gen_cliente
   where nuvra_gen.r(v_seed, n, 'cel.tem') < 0.30;

  insert into nuvra_fin.cliente (codigo_cliente, razao_social, nome_fantasia, cgc, tipo_pessoa, inscricao_estadual,
         endereco, numero, complemento, bairro, cidade, codigo_cidade, uf, cep, latitude, longitude, e_mail, contato,
         situacao, sequencial_tipo_cliente, id_tipo_cadastro, sequencial_regiao_venda, id_entidade, id_integracao_ravex)
  select g.n, g.razao_social, g.nome_fantasia, e.cpf_cnpj, g.tipo_pessoa,
         case when g.tipo_pessoa = 'F' then null
              when nuvra_gen.r(v_seed, g.n, 'cli.ie') < 0.1 then 'ISENTO'
              else nuvra_gen.ri(v_seed, g.n, 'cli.ie.a', 100, 999)::text || '.' || nuvra_gen.ri(v_seed, g.n, 'cli.ie.b', 100, 999)::text
                   || '.' || nuvra_gen.ri(v_seed, g.n, 'cli.ie.c', 100, 999)::text || '.' || nuvra_gen.ri(v_seed, g.n, 'cli.ie.d', 100, 999)::text end,
         case when g.n = 3 or nuvra_gen.r(v_seed, g.n, 'cli.ruagrande') < 0.05
                then 'Avenida Presidente Juscelino Kubitschek de Oliveira, Conjunto Residencial Ação'
              when g.n in (2, 4)
                then 'Rua Professor Doutor Antônio Cândido de Camargo Filho Lote 2'
              else nuvra_gen.escolhe(v_seed, g.n, 'cli.tipo.rua', array['Rua','Rua','Avenida','Travessa','Alameda','Rodovia','Estrada','Praça'])
                   || ' ' || nuvra_gen.escolhe(v_seed, g.n, 'cli.rua', array['das Flores','São João','Barão de Mauá',
                     'Dom Pedro II','Conceição','Tiradentes','XV de Novembro','Sete de Setembro','Marechal Deodoro',
                     'Getúlio Vargas','Santos Dumont','25 de Março','Brigadeiro Faria Lima','dos Andradas',
                     'Padre Anchieta','Visconde de Mauá','Coronel Fernandes','José Bonifácio','Frei Caneca',
                     'Voluntários da Pátria','Cônego Januário','SP-330 Km 98','Marquês de São Vicente','das Acácias']) end,
         case when g.n = 2 then null
              when g.n = 4 then '123'
              when nuvra_gen.r(v_seed, g.n, 'cli.num') < 0.78 then nuvra_gen.ri(v_seed, g.n, 'cli.num.v', 1, 4999)::text
              when nuvra_gen.r(v_seed, g.n, 'cli.num') < 0.88 then null
              when nuvra_gen.r(v_seed, g.n, 'cli.num') < 0.92 then ''
              when nuvra_gen.r(v_seed, g.n, 'cli.num') < 0.96 then 'S/N'
              else '1234 Bloco B Sala 1502 Fundos' end,
         case when nuvra_gen.r(v_seed, g.n, 'cli.compl') < 0.2
              then nuvra_gen.escolhe(v_seed, g.n, 'cli.compl.v', array['Sala 2','Galpão 3','Loja A','Box 14','Fundos']) end,
         case when nuvra_gen.r(v_seed, g.n, 'cli.bairro') < 0.05 then null
              else nuvra_gen.escolhe(v_seed, g.n, 'cli.bairro.v', array['Centro','Jardim América','Vila Mariana','Boa Vista',
                     'São Cristóvão','Água Verde','Santa Efigênia','Bela Vista','Distrito Industrial',
                     'Vila Nova Conceição','Parque São Jorge','Jardim Paulistano','Três Figueiras']) end,
         g.cidade_nome, g.codigo_cidade, g.uf,
         case when nuvra_gen.r(v_seed, g.n, 'cli.cep') < 0.03 then null
              when g.uf = 'EX' then g.cep_base
              when nuvra_gen.r(v_seed, g.n, 'cli.cep') < 0.13 then g.cep_base || lpad(nuvra_gen.ri(v_seed, g.n, 'cli.cep.s', 0, 999)::text, 3, '0')
              else g.cep_base || '-' || lpad(nuvra_gen.ri(v_seed, g.n, 'cli.cep.s', 0, 999)::text, 3, '0') end,
         case when nuvra_gen.r(v_seed, g.n, 'cli.geo') < 0.15 then null
              else to_char(g.lat + (nuvra_gen.r(v_seed, g.n, 'cli.lat') - 0.5) * 0.08, 'FM990.000000') end,
         case when nuvra_gen.r(v_seed, g.n, 'cli.geo') < 0.15 then null
              else to_char(g.lon + (nuvra_gen.r(v_seed, g.n, 'cli.lon') - 0.5) * 0.08, 'FM990.000000') end,
         case when nuvra_gen.r(v_seed, g.n, 'cli.email') < 0.8 then 'compras' || g.n || '@cliente' || g.n || '.com.br' end,
         nuvra_gen.escolhe(v_seed, g.n, 'cli.contato', array['Sr. João','Dona Maria','Antônio (compras)','Luíza','Sebastião',
           'Conceição','Marcos Vinícius','Ana Cláudia', null]),
         case when nuvra_gen.r(v_seed, g.n, 'cli.situacao') < 0.05 then 'I' else 'A' end,
         case when g.n > 5 and nuvra_gen.r(v_seed, g.n, 'cli.tipo') < 0.03 then 99
              else nuvra_gen.ri(v_seed, g.n, 'cli.tipo.v', 1, 5) end,
         case when nuvra_gen.r(v_seed, g.n, 'cli.cad') < 0.1 then null else nuvra_gen.ri(v_seed, g.n, 'cli.cad.v', 1, 4) end,
         case when nuvra_gen.r(v_seed, g.n, 'cli.regiao') < 0.1 then null else nuvra_gen.ri(v_seed, g.n, 'cli.regiao.v', 1, 6) end,
         g.n,
         case when nuvra_gen.r(v_seed, g.n, 'cli.ravex') < 0.3 then 'RVX-PR-' || g.n end
    from gen_cliente g
    join nuvra_ven.entidade e on e.id_entidade = g.n;

  insert into nuvra_fin.local_entrega (sequencial_local_entrega, codigo_cliente, descricao, endereco, numero, complemento,
         bairro, cidade, codigo_cidade, uf, cep, latitude, longitude)
  select c.codigo_cliente * 10 + k, c.codigo_cliente,
         case k when 1 then 'Depósito' else 'Filial ' || k end,
         nuvra_gen.escolhe(v_seed, c.codigo_cliente * 10 + k, 'loc.rua', array['Rua Joaquim Nabuco','Avenida Paulista',
           'Rua da Consolação','Rodovia Anhanguera Km 104','Rua Tabapuã','Avenida Sapopemba','Rua Açores',
           'Estrada do Campo Limpo','Rua Conselheiro Crispiniano']),
         case when nuvra_gen.r(v_seed, c.codigo_cliente * 10 + k, 'loc.num') < 0.85
              then nuvra_gen.ri(v_seed, c.codigo_cliente * 10 + k, 'loc.num.v', 1, 3999)::text end,
         null,
         nuvra_gen.escolhe(v_seed, c.codigo_cliente * 10 + k, 'loc.bairro', array['Centro','Bom Retiro','Mooca',
           'Ipiranga','Vila Leopoldina','Barra Funda', null]),
         cid.descricao, cid.codigo_cidade, cid.uf,
         cid.cep || '-' || lpad(nuvra_gen.ri(v_seed, c.codigo_cliente * 10 + k, 'loc.cep', 0, 999)::text, 3, '0'),
         to_char(cid.lat + (nuvra_gen.r(v_seed, c.codigo_cliente * 10 + k, 'loc.lat') - 0.5) * 0.06, 'FM990.000000'),
         to_char(cid.lon + (nuvra_gen.r(v_seed, c.codigo_cliente * 10 + k, 'loc.lon') - 0.5) * 0.06, 'FM990.000000')
    from nuvra_fin.cliente c
   cross join lateral generate_series(1, nuvra_gen.locais(v_seed, c.codigo_cliente, v_clientes)) k
    join gen_cidade cid on cid.codigo_cidade =
         case when nuvra_gen.r(v_seed, c.codigo_cliente * 10 + k, 'loc.exterior') < 0.02 then 27
              when nuvra_gen.r(v_seed, c.codigo_cliente * 10 + k, 'loc.mesma') < 0.7 then coalesce(c.codigo_cidade, 1)
              else 1 + nuvra_gen.ri(v_seed, c.codigo_cliente * 10 + k, 'loc.cid', 0, 25) end;

  ---------------------------------------------------------------------------
  -- Orders. About 85% in company 1; almost all within the 30 days before the
  -- reference date. Order 97 (company 6) carries the item whose unit weight
  -- is 0, which makes that company's lists fail with a division by zero.
  ---------------------------------------------------------------------------
  -- Bulk load: the secondary indexes and foreign keys of orders and items
  -- are built once after the load instead of row by row.
  create temporary table gen_ddl (ordem integer, comando text) on commit drop;
  insert into gen_ddl
  select 1, pg_get_indexdef(i.indexrelid)
    from pg_index i
   where i.indrelid in ('nuvra_ven.pedido'::regclass, 'nuvra_ven.item_pedido'::regclass)
     and not exists (select 1 from pg_constraint c where c.conindid = i.indexrelid);
  insert into gen_ddl
  select 2, format('alter table %s add constraint %I %s', c.conrelid::regclass, c.conname, pg_get_constraintdef(c.oid))
    from pg_constraint c
   where c.contype = 'f'
     and c.conrelid in ('nuvra_ven.pedido'::regclass, 'nuvra_ven.item_pedido'::regclass);
  for v_cmd in select format('alter table %s drop constraint %I', c.conrelid::regclass, c.conname)
                 from pg_constraint c
                where c.contype = 'f'
                  and c.conrelid in ('nuvra_ven.pedido'::regclass, 'nuvra_ven.item_pedido'::regclass)
  loop
    execute v_cmd;
  end loop;
  for v_cmd in select format('drop index %s', i.indexrelid::regclass)
                 from pg_index i
                where i.indrelid in ('nuvra_ven.pedido'::regclass, 'nuvra_ven.item_pedido'::regclass)
                  and not exists (select 1 from pg_constraint c where c.conindid = i.indexrelid)
  loop
    execute v_cmd;
  end loop;

  -- Items first, so the orders can carry their value. Every branch of the
  -- weight, volume and value rules; ids are order * 10 + position.
  insert into nuvra_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, codigo_empresa, sequencial_produto,
         quantidade, quantidade_expedido, quantidade_peso, peso_medio_estoque, valor_unitario,
         tipo_unidade_medida, modo_embarque, expedido, rotulo)
  select k, ped, emp, prod, qtd,
         case when exp = 1 then
           case when r_qe < 0.70 then case when tipo = 'U' then greatest(1, qtd - nuvra_gen.ri(v_seed, k, 'item.qe.u', 0, 2))
                                          else round(qtd * (0.95 + nuvra_gen.r(v_seed, k, 'item.qe.k')::numeric * 0.1), 3) end
                when r_qe < 0.85 then 0 end end,
         case when exp = 1 then
                case when r_qp < 0.60 then round(coalesce(qtd, 1) * case when tipo = 'U' then 0.3 + nuvra_gen.r(v_seed, k, 'item.qp.u')::numeric * 12
                                                                       else 0.97 + nuvra_gen.r(v_seed, k, 'item.qp.k')::numeric * 0.06 end, 3)
                     when r_qp < 0.80 then 0 end
              when r_qp < 0.20 then round(coalesce(qtd, 1) * (0.9 + nuvra_gen.r(v_seed, k, 'item.qp.e')::numeric * 0.2), 3) end,
         case when forca_zero then null
              when pme is null and prod in (7, 8) and exp = 0 and coalesce(tipo, '') <> 'U' then 0.85
              else pme end,
         case when nuvra_gen.r(v_seed, k, 'item.semvalor') < 0.01 then null
              when tipo = 'U' then round((1.5 + nuvra_gen.r(v_seed, k, 'item.vu') * 120)::numeric, 2)
              else round((3 + nuvra_gen.r(v_seed, k, 'item.vu') * 60)::numeric, 2) end,
         tipo, modo, exp,
         case when ped % 50 = 25 then 'ETQ' || k
              when j = 1 then null
              when r_rot < 0.10 then 'ETQ' || k
              when r_rot < 0.15 then '' end
    from (select k, j, ped, emp, forca_zero,
                 case when forca_zero then 7
                      when nuvra_gen.r(v_seed, k, 'item.semprod') < 0.01 then null
                      else nuvra_gen.ri(v_seed, k, 'item.prod', 1, v_produtos) end as prod,
                 case when forca_zero then 0 when nuvra_gen.r(v_seed, k, 'item.exp') < 0.30 then 1 else 0 end as exp,
                 case when forca_zero then 'K' else tipo end as tipo,
                 case when nuvra_gen.r(v_seed, k, 'item.semqtd') < 0.01 and not forca_zero then null
                      when tipo = 'U' then nuvra_gen.ri(v_seed, k, 'item.qtd.u', 1, 60)::numeric
                      else round((0.5 + nuvra_gen.r(v_seed, k, 'item.qtd.k') * 400)::numeric, 3) end as qtd,
                 case when nuvra_gen.r(v_seed, k, 'item.pme') < 0.4
                      then round((0.2 + nuvra_gen.r(v_seed, k, 'item.pme.v') * 25)::numeric, 4) end as pme,
                 case when r_modo < 0.2 then 'B' when r_modo < 0.8 then 'C' end as modo,
                 nuvra_gen.r(v_seed, k, 'item.qe') as r_qe,
                 nuvra_gen.r(v_seed, k, 'item.qp') as r_qp,
                 nuvra_gen.r(v_seed, k, 'item.rot') as r_rot
            from (select n * 10 + j as k, j, n as ped,
                         case when n % 20 < 17 then 1 else 2 + ((n / 20) % 7)::integer end as emp,
                         (n = 97 and j = 1) as forca_zero,
                         case when nuvra_gen.r(v_seed, n * 10 + j, 'item.tipo') < 0.5 then 'U'
                              when nuvra_gen.r(v_seed, n * 10 + j, 'item.tipo') < 0.95 then 'K' end as tipo,
                         nuvra_gen.r(v_seed, n * 10 + j, 'item.modo') as r_modo
                    from generate_series(1, p_pedidos) n
                   cross join lateral generate_series(1, nuvra_gen.ri(v_seed, n, 'ped.itens', 1, 9)) j
                  offset 0) i0
          offset 0) i;

  insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente, codigo_cliente_remessa,
         sequencial_local_entrega, codigo_representante, codigo_categoria_pedido, situacao, fechado, situacao_sintegra,
         data_emissao, data_faturamento, data_entrega, hora_inicial_entrega, hora_final_entrega, observacao, valor)
  select n, emp, 50000 + n, cli, rem,
         case when nuvra_gen.locais(v_seed, coalesce(rem, cli), v_clientes) > 0 then
                case when r_loc < 0.6 then coalesce(rem, cli) * 10 + least(nuvra_gen.locais(v_seed, coalesce(rem, cli), v_clientes),
                                                                       1 + nuvra_gen.ri(v_seed, n, 'ped.loc.k', 0, 1))
                     when r_loc < 0.7 then 0 end
              when r_loc < 0.05 then 0 end,
         case when n % 211 = 11 then 99 else nuvra_gen.ri(v_seed, n, 'ped.rep', 1, 12) end,
         case when n % 173 = 13 then 99
              when r_cat < 0.55 then 1 when r_cat < 0.80 then 2 when r_cat < 0.90 then 3 else 4 end,
         case when n = 97 then 'L'
              when r_sit < 0.66 then alvo
              when r_sit < 0.74 then 'C'
              when r_sit < 0.78 then 'R'
              when r_sit < 0.86 then 'A'
              when r_sit < 0.92 then case when alvo = 'F' then 'L' else 'F' end
              else 'B' end,
         case when n = 97 or nuvra_gen.r(v_seed, n, 'ped.fechado') < 0.9 then 1 else 0 end,
         case when n = 97 or r_sin < 0.80 then null when r_sin < 0.88 then 'N' when r_sin < 0.95 then 'H' else 'B' end,
         emis,
         case when nuvra_gen.r(v_seed, n, 'ped.semfat') < 0.03 then null else fat end,
         case when nuvra_gen.r(v_seed, n, 'ped.sement') < 0.04 then null else least(fat + nuvra_gen.ri(v_seed, n, 'ped.ent', 0, 2), v_ref) end,
         case when r_hora < 0.25 then 8 when r_hora < 0.45 then 13 when r_hora < 0.60 then 7.5 when r_hora < 0.63 then 9 end,
         case when r_hora < 0.25 then 12 when r_hora < 0.45 then 18 when r_hora < 0.60 then 11 end,
         case when r_obs < 0.35 then nuvra_gen.escolhe(v_seed, n, 'ped.obs.v', array[
                'Entregar no período da manhã; portão lateral.',
                'Cliente pede nota com pedido de compra nº 4471.',
                'Não receber após as 16h.',
                'Descarga com paleteira — doca 2.',
                'Ligar antes: (11) 99876-5432.',
                'Mercadoria refrigerada, manter cadeia de frio.'])
              when r_obs < 0.45 then '' end,
         coalesce(t.total, 0)
    from (select n, emp, alvo, cli,
                 case when n % 997 = 7 then 99999999
                      when nuvra_gen.r(v_seed, n, 'ped.rem') < 0.08 then 1 + floor(nuvra_gen.r(v_seed, n, 'ped.rem.c') * v_clientes)::integer
                 end as rem,
                 emis, emis + nuvra_gen.ri(v_seed, n, 'ped.fat', 0, 2) as fat,
                 nuvra_gen.r(v_seed, n, 'ped.loc') as r_loc,
                 nuvra_gen.r(v_seed, n, 'ped.cat') as r_cat,
                 nuvra_gen.r(v_seed, n, 'ped.sit') as r_sit,
                 nuvra_gen.r(v_seed, n, 'ped.sintegra') as r_sin,
                 nuvra_gen.r(v_seed, n, 'ped.hora') as r_hora,
                 nuvra_gen.r(v_seed, n, 'ped.obs') as r_obs
            from (select n,
                         case when n % 20 < 17 then 1 else 2 + ((n / 20) % 7)::integer end as emp,
                         case when n % 20 < 17 or (n / 20) % 7 <> 3 then 'L' else 'F' end as alvo,
                         case when n <= 5 then n::integer when n = 97 then 1
                              else 1 + floor(nuvra_gen.r(v_seed, n, 'ped.cli') * v_clientes)::integer end as cli,
                         case when nuvra_gen.r(v_seed, n, 'ped.antigo') < 0.06
                              then v_ref - nuvra_gen.ri(v_seed, n, 'ped.antigo.d', 31, 90)
                              else v_ref - 29 + nuvra_gen.ri(v_seed, n, 'ped.emis', 0, 25) end as emis
                    from generate_series(1, p_pedidos) n
                  offset 0) a
          offset 0) b
    left join (select sequencial_pedido, round(sum(coalesce(quantidade, 0) * coalesce(valor_unitario, 0)), 2) as total
                 from nuvra_ven.item_pedido group by sequencial_pedido) t on t.sequencial_pedido = b.n;

  for v_cmd in select comando from gen_ddl order by ordem loop
    execute v_cmd;
  end loop;

  ---------------------------------------------------------------------------
  -- What was already sent. Some cancelled orders were sent before being
  -- cancelled (their row keeps the status of the send).
  ---------------------------------------------------------------------------
  insert into nuvra_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido,
                                           situacao_integracao, nome_arquivo)
  select row_number() over (order by p.sequencial_pedido), p.sequencial_pedido,
         case when p.codigo_empresa = 4 then 'F'
              when p.situacao = 'C' and nuvra_gen.r(v_seed, p.sequencial_pedido, 'int.antes') < 0.4 then 'L'
              else p.situacao end,
         case when nuvra_gen.r(v_seed, p.sequencial_pedido, 'int.sit') < 0.95 then 'E' else 'P' end,
         case a.layout_exportacao_dados
           when 1 then 'PED' || to_char(p.data_emissao + 1, 'DDMMYYYY') || '_0915' || lpad((p.sequencial_pedido % 60)::text, 2, '0') || '.txt'
           when 2 then 'PED' || to_char(p.data_emissao + 1, 'DDMMYYYY') || '_1030' || lpad((p.sequencial_pedido % 60)::text, 2, '0') || '.xls'
           when 4 then 'API'
           when 5 then a.caminho_gravacao_arquivo_exp || '/Pedido-' || to_char(p.data_emissao + 1, 'DD-MM-YYYY') || '.txt'
           else coalesce(nullif(a.caminho_gravacao_arquivo_exp, ''), '/tmp/nuvra/exporta')
                || '/REMESSA_PEDIDO-' || to_char(p.data_emissao + 1, 'DD-MM-YYYY') || '.txt'
         end
    from nuvra_ven.pedido p
    join nuvra_ven.parametros a on a.codigo_empresa = p.codigo_empresa
   where p.fechado = 1
     and p.sequencial_pedido <> 97
     and nuvra_gen.r(v_seed, p.sequencial_pedido, 'int') < case when p.codigo_empresa = 1 then 0.35 else 0.5 end;

  -- Orders sent through the Ravex API carry their ids, items too.
  update nuvra_ven.pedido p set id_integracao_ravex = 'RVX-PED-' || p.sequencial_pedido
    from nuvra_ven.pedido_integracao i
   where i.sequencial_pedido = p.sequencial_pedido and p.codigo_empresa = 4 and i.situacao_integracao = 'E';
  update nuvra_ven.item_pedido i set id_integracao_ravex = 'RVX-ITM-' || i.sequencial_item_pedido
    from nuvra_ven.pedido p
   where p.sequencial_pedido = i.sequencial_pedido and p.id_integracao_ravex is not null;

  insert into nuvra_ven.cliente_integracao (id_cliente_integracao, codigo_cliente, situacao_integracao, nome_arquivo)
  select row_number() over (order by c.cli), c.cli,
         case when nuvra_gen.r(v_seed, c.cli, 'cliint.p') < 0.25 then 'P' else 'E' end,
         'CLI' || to_char(c.dia + 1, 'DDMMYYYY') || '_103000.xls'
    from (select coalesce(p.codigo_cliente_remessa, p.codigo_cliente) as cli, min(p.data_emissao) as dia
            from nuvra_ven.pedido p
            join nuvra_ven.pedido_integracao i on i.sequencial_pedido = p.sequencial_pedido
           where p.codigo_empresa = 3
           group by 1) c
    join nuvra_fin.cliente cl on cl.codigo_cliente = c.cli;

  ---------------------------------------------------------------------------
  -- Returns already processed: per company and day one return (Ravex: one
  -- per route), about 12 orders a manifest.
  ---------------------------------------------------------------------------
  select array_agg(codigo_equipamento order by codigo_equipamento) into v_ativos
    from nuvra_fro.equipamento where ativo_inativo = 'A' and numero_placa is not null and length(btrim(numero_placa)) <= 8;

  create temporary table gen_rota on commit drop as
  select p.sequencial_pedido, p.codigo_empresa, p.data_emissao,
         coalesce(p.codigo_cliente_remessa, p.codigo_cliente) as cliente,
         p.sequencial_local_entrega,
         row_number() over (partition by p.codigo_empresa, p.data_emissao
                            order by nuvra_gen.h(v_seed, p.sequencial_pedido, 'rota.ordem'), p.sequencial_pedido) as rn
    from nuvra_ven.pedido p
    join nuvra_ven.pedido_integracao i on i.sequencial_pedido = p.sequencial_pedido
   where i.situacao_integracao = 'E'
     and p.situacao not in ('C', 'R')
     and p.codigo_empresa in (1, 3, 4, 5, 7)
     and p.data_emissao >= v_ref - 29
     and p.data_emissao <= v_ref - 1
     and nuvra_gen.r(v_seed, p.sequencial_pedido, 'rota') < case when p.codigo_empresa = 1 then 0.5 else 0.8 end;

  alter table gen_rota add column grp integer, add column ordem integer,
                       add column romaneio numeric, add column retorno numeric;
  update gen_rota set grp = (rn - 1) / 12, ordem = ((rn - 1) % 12) + 1;
  update gen_rota g
     set romaneio = 1000 + x.rom, retorno = x.ret
    from (select codigo_empresa, data_emissao, grp,
                 dense_rank() over (order by codigo_empresa, data_emissao, grp) as rom,
                 dense_rank() over (order by codigo_empresa, data_emissao,
                                             case when codigo_empresa = 4 then grp else -1 end) as ret
            from (select distinct codigo_empresa, data_emissao, grp from gen_rota) d) x
   where x.codigo_empresa = g.codigo_empresa and x.data_emissao = g.data_emissao and x.grp = g.grp;

  insert into nuvra_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, data_importacao,
                                              nome_arquivo, situacao, arquivo, inconsistencias)
  select retorno, codigo_empresa,
         least(data_emissao + 1, v_ref) + time '10:15' + (retorno % 40)::integer * interval '1 minute',
         case codigo_empresa
           when 3 then 'WSVisilog.txt'
           when 4 then 'Retorno Integração RAVEX'
           when 5 then 'RetornoRoadnet_' || to_char(data_emissao, 'DDMMYYYY') || '.txt'
           else 'RETORNO_PATHFIND_' || to_char(data_emissao, 'DDMMYYYY') || '.txt' end,
         'F', null, null
    from (select distinct retorno, codigo_empresa, data_emissao from gen_rota) r;

  insert into nuvra_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, hora_saida, exportacao,
         tipo_transporte, expedido, liberado, valor_frete, local_expedicao, possui_romaneio_transbordo,
         codigo_modalidade_frete, frete, km_inicial, km_final, vale, sobra, em_expedicao, impresso_faturamento,
         impresso_estoque, nao_possui_bo, nao_possui_cheque, pagar_descarga, pagar_entrega, despesa_adicional_frete,
         expedicao_palm, usuario_visto, codigo_veiculo, valor_pedagio, sequencial_transportadora, placa_veiculo,
         polyline_roteirizador, id_integracao_ravex, id_retorno_roteirizador)
  select m.romaneio, m.codigo_empresa, rr.data_importacao, rr.data_importacao, to_char(rr.data_importacao, 'HH24:MI'), 0,
         case when m.codigo_empresa = 3 then 'TE' else 'PR' end,
         0, 1, 0, 'L', 0,
         coalesce(nullif(a.frete_padrao, ''), case when m.codigo_empresa = 3 then a.frete_padrao else '0' end),
         case when m.codigo_empresa = 3 then null else 'E' end,
         0, round((15 + nuvra_gen.r(v_seed, m.romaneio::bigint, 'rom.km') * 320)::numeric, 1),
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
         'LOGISTICA',
         v.codigo_equipamento,
         case when m.codigo_empresa in (1, 7) and nuvra_gen.r(v_seed, m.romaneio::bigint, 'rom.pedagio') < 0.5
              then round((8 + nuvra_gen.r(v_seed, m.romaneio::bigint, 'rom.pedagio.v') * 90)::numeric, 2)
              when m.codigo_empresa = 3 then null else 0 end,
         case when m.codigo_empresa = 3 then t.sequencial_transportadora end,
         case when m.codigo_empresa = 3 then v.numero_placa end,
         case when m.codigo_empresa in (1, 7) and nuvra_gen.r(v_seed, m.romaneio::bigint, 'rom.poly') < 0.6
              then 'f`seFp~nwG' || lpad(m.romaneio::text, 6, '0') || 'vA_@~@aBtCgDjEkF' end,
         case when m.codigo_empresa = 4 then 'RVX-ROTA-' || m.romaneio end,
         case when m.codigo_empresa = 4 then m.retorno end
    from (select distinct romaneio, retorno, codigo_empresa from gen_rota) m
    join nuvra_ven.retorno_roteirizador rr on rr.id_retorno_roteirizador = m.retorno
    join nuvra_ven.parametros a on a.codigo_empresa = m.codigo_empresa
    join nuvra_fro.equipamento v
      on v.codigo_equipamento = v_ativos[1 + floor(nuvra_gen.r(v_seed, m.romaneio::bigint, 'rom.veiculo') * cardinality(v_ativos))::integer]
    left join nuvra_fro.proprietario o on o.codigo_proprietario = v.codigo_proprietario
    left join nuvra_ven.entidade te on te.cpf_cnpj = o.cnpj_cpf and te.id_entidade between 700000 and 799999
    left join nuvra_ven.transportadora t on t.id_entidade = te.id_entidade;

  insert into nuvra_ven.retorno_roteirizador_pedido (id_retorno_roteirizador_pedido, id_retorno_roteirizador,
         codigo_empresa, placa, ordem_carregamento, sequencial_pedido, codigo_rota_visilog)
  select row_number() over (order by g.retorno, g.romaneio, g.ordem), g.retorno, g.codigo_empresa,
         btrim(v.numero_placa), g.ordem, g.sequencial_pedido,
         case when g.codigo_empresa = 3 then 4700 + g.romaneio end
    from gen_rota g
    join nuvra_ven.romaneio r on r.sequencial_romaneio = g.romaneio
    join nuvra_fro.equipamento v on v.codigo_equipamento = r.codigo_veiculo;

  update nuvra_ven.pedido p
     set sequencial_romaneio = g.romaneio,
         ordem_carregamento = g.ordem,
         usuario_inclusao_romaneio = 'LOGISTICA',
         data_inclusao_romaneio = rr.data_importacao,
         rota_monitoramento_id = case when g.codigo_empresa = 7 then 'ROUTE-' || lpad(g.retorno::text, 8, '0') end,
         rota_monitoramento_codigo = case when g.codigo_empresa = 7 then lpad((g.romaneio % 1000000)::text, 9, '0') end,
         rota_monitoramento_poi = case when g.codigo_empresa = 7 then 'POI' || g.cliente end
    from gen_rota g
    join nuvra_ven.retorno_roteirizador rr on rr.id_retorno_roteirizador = g.retorno
   where p.sequencial_pedido = g.sequencial_pedido;

  -- The stored return files, as the planners wrote them (CR LF lines).
  update nuvra_ven.retorno_roteirizador rr
     set arquivo = convert_to(f.txt, 'UTF8')
    from (select x.retorno, string_agg(x.linha, E'\r\n' order by x.romaneio, x.ordem) || E'\r\n' as txt
            from (
              -- PathFind header per manifest (90 characters)
              select g.retorno, g.romaneio, 0 as ordem,
                     'HEADER ' || rpad(btrim(v.numero_placa), 8) || repeat(' ', 9)
                     || lpad(count(*)::text, 2, '0') || repeat(' ', 49)
                     || lpad(to_char(r.km_final, 'FM99990.0'), 8) || lpad(to_char(coalesce(r.valor_pedagio, 0), 'FM990.00'), 7) as linha
                from gen_rota g
                join nuvra_ven.romaneio r on r.sequencial_romaneio = g.romaneio
                join nuvra_fro.equipamento v on v.codigo_equipamento = r.codigo_veiculo
               where g.codigo_empresa in (1, 7)
               group by g.retorno, g.romaneio, v.numero_placa, r.km_final, r.valor_pedagio
              union all
              -- PathFind stops, plain layout (company 1) or monitoring layout (company 7)
              select g.retorno, g.romaneio, g.ordem,
                     case when g.codigo_empresa = 1 then
                       repeat(' ', 7) || rpad(btrim(v.numero_placa), 8) || ' ' || lpad(g.ordem::text, 3, '0')
                       || lpad(g.cliente::text, 15) || repeat(' ', 9) || lpad(g.sequencial_pedido::text, 15)
                       || repeat(' ', 3) || rpad(coalesce(c.latitude, ''), 10) || ' ' || rpad(coalesce(c.longitude, ''), 10)
                     else
                       lpad((g.romaneio % 1000000)::text, 9, '0') || rpad('ROUTE-' || lpad(g.retorno::text, 8, '0'), 25)
                       || rpad(btrim(v.numero_placa), 8) || ' ' || lpad(g.ordem::text, 3, '0')
                       || lpad(g.cliente::text, 15) || repeat(' ', 9) || lpad(g.sequencial_pedido::text, 15)
                       || ' ' || rpad('POI' || g.cliente, 15) || repeat(' ', 3)
                       || rpad(coalesce(c.latitude, ''), 10) || ' ' || rpad(coalesce(c.longitude, ''), 10)
                     end
                from gen_rota g
                join nuvra_ven.romaneio r on r.sequencial_romaneio = g.romaneio
                join nuvra_fro.equipamento v on v.codigo_equipamento = r.codigo_veiculo
                left join nuvra_fin.cliente c on c.codigo_cliente = g.cliente
               where g.codigo_empresa in (1, 7)
              union all
              -- Roadnet: plate;distance;stop;date;order;route
              select g.retorno, g.romaneio, g.ordem,
                     btrim(v.numero_placa) || ';' || to_char(r.km_final, 'FM99990.0') || ';' || g.ordem || ';'
                     || to_char(g.data_emissao + 1, 'YYYY-MM-DD') || ';' || g.sequencial_pedido || ';' || g.romaneio
                from gen_rota g
                join nuvra_ven.romaneio r on r.sequencial_romaneio = g.romaneio
                join nuvra_fro.equipamento v on v.codigo_equipamento = r.codigo_veiculo
               where g.codigo_empresa = 5) x
           group by x.retorno) f
   where f.retorno = rr.id_retorno_roteirizador;

  -- One return of company 1 has no stored file; the first one has a
  -- manifest already shipped, so it cannot be undone.
  select min(id_retorno_roteirizador) into v_ret_exp
    from nuvra_ven.retorno_roteirizador where codigo_empresa = 1;
  update nuvra_ven.retorno_roteirizador set arquivo = null
   where id_retorno_roteirizador = (select min(id_retorno_roteirizador) from nuvra_ven.retorno_roteirizador
                                     where codigo_empresa = 1 and id_retorno_roteirizador > v_ret_exp);
  update nuvra_ven.romaneio set expedido = 1, em_expedicao = 0, impresso_faturamento = 1, impresso_estoque = 1
   where sequencial_romaneio = (select min(romaneio) from gen_rota where retorno = v_ret_exp);

  -- Toll expenses of the PathFind manifests.
  insert into nuvra_fro.lancamento_despesa (sequencial_controle, codigo_equipamento, codigo_proprietario, data_viagem,
         data_final_viagem, quantidade_entrega, km_inicial, km_final, sequencial_romaneio, id_categoria_viagem)
  select row_number() over (order by r.sequencial_romaneio), r.codigo_veiculo, v.codigo_proprietario,
         r.data::date, r.data::date,
         q.entregas, 0, r.km_final, r.sequencial_romaneio, a.id_categoria_viagem
    from nuvra_ven.romaneio r
    join (select romaneio, count(*) as entregas from gen_rota group by romaneio) q on q.romaneio = r.sequencial_romaneio
    join nuvra_ven.parametros a on a.codigo_empresa = r.codigo_empresa
    join nuvra_fro.equipamento v on v.codigo_equipamento = r.codigo_veiculo
   where r.codigo_empresa = 1 and r.valor_pedagio > 0;
  insert into nuvra_fro.item_lancamento_despesa (sequencial_item_lancamento, sequencial_controle, sequencial_tipo_despesa,
         data_ocorrencia, valor_despesa, id_grupo_despesa, origem, codigo_fornecedor, situacao_aprovacao,
         data_criacao, usuario_criacao)
  select l.sequencial_controle, l.sequencial_controle, 1, l.data_viagem, r.valor_pedagio, 1, 'A', 1, 'A',
         r.data, 'LOGISTICA'
    from nuvra_fro.lancamento_despesa l
    join nuvra_ven.romaneio r on r.sequencial_romaneio = l.sequencial_romaneio;

  -- An order still pointing at a manifest that no longer exists.
  update nuvra_ven.pedido set sequencial_romaneio = 999
   where sequencial_pedido = (select min(p.sequencial_pedido)
                                from nuvra_ven.pedido p
                                join nuvra_ven.pedido_integracao i on i.sequencial_pedido = p.sequencial_pedido
                               where p.codigo_empresa = 1 and p.sequencial_romaneio is null
                                 and p.situacao = 'L' and i.situacao_integracao = 'E');

  -- Stored inconsistencies of the Visilog and Ravex imports; their manifest
  -- numbers were reserved and never used.
  select coalesce(max(sequencial_romaneio), 1000) into v_max_rom from nuvra_ven.romaneio;
  insert into nuvra_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_romaneio, sequencial_pedido,
         descricao_inconsistencia, codigo_empresa, data_importacao, placa)
  select row_number() over (order by ord), v_max_rom + rom, ped, msg, emp, (v_ref - 1) + time '10:20', placa
    from (select 1 as ord, 1 as rom, 0::numeric as ped, 'Placa não Cadastrada para a Rota: 4711' as msg, 3 as emp, '' as placa
          union all
          select 2, 2, 0, 'Veículo não cadastrado.', 3, 'XYZ9Z99'
          union all
          select 3, 3, 0, 'Veículo não cadastrado.', 4, 'KKK-0000'
          union all
          (select 3 + row_number() over (order by p.sequencial_pedido), 2, p.sequencial_pedido,
                  'O pedido está cancelado ou reprovado.', 3, 'XYZ9Z99'
             from nuvra_ven.pedido p
            where p.codigo_empresa = 3 and p.situacao in ('C', 'R')
            order by p.sequencial_pedido
            limit 5)) x;

  ---------------------------------------------------------------------------
  -- Registry (SEFAZ) history of the blocked orders' clients, and the cache
  ---------------------------------------------------------------------------
  insert into nuvra_fin.ocorrencia_cliente (sequencial_ocorrencia_cliente, codigo_cliente, data, tipo_consulta,
         tipo_ocorrencia, historico, data_criacao, usuario, nome_arquivo, arquivo)
  select row_number() over (order by c.cli), c.cli, c.quando, 'Z', 0, 'Consulta Automática Sefaz', c.quando, 'LOGISTICA',
         nuvra.so_numero(cl.cgc) || to_char(c.quando, 'DDMMYYYY') || '.xml',
         '<retConsCad><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo>'
         || '<infCad><IE>' || coalesce(nuvra.so_numero(cl.inscricao_estadual), '') || '</IE><CNPJ>' || nuvra.so_numero(cl.cgc)
         || '</CNPJ><UF>' || coalesce(cl.uf, '') || '</UF><cSit>0</cSit><xNome>' || cl.razao_social
         || '</xNome></infCad></infCons></retConsCad>' || E'\r\n'
    from (select coalesce(p.codigo_cliente_remessa, p.codigo_cliente) as cli,
                 min(p.data_emissao) + time '09:30' as quando
            from nuvra_ven.pedido p
           where p.situacao_sintegra = 'B'
           group by 1) c
    join nuvra_fin.cliente cl on cl.codigo_cliente = c.cli;
  insert into nuvra_fin.historico_bloqueio_cliente (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario, tipo_motivo)
  select sequencial_ocorrencia_cliente, data, 'NEGATIVADO - INATIVO NA SEFAZ', 'B', codigo_cliente, 'LOGISTICA', 7
    from nuvra_fin.ocorrencia_cliente;

  insert into nuvra.cache_cadastro (cnpj, uf, xml, data)
  select c.cgc, c.uf,
         '<retConsCad><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo><infCad><IE>'
         || coalesce(nuvra.so_numero(c.inscricao_estadual), '') || '</IE><CNPJ>' || nuvra.so_numero(c.cgc) || '</CNPJ><UF>'
         || c.uf || '</UF><cSit>1</cSit><xNome>' || c.razao_social || '</xNome></infCad></infCons></retConsCad>',
         v_ref + time '07:45' - case when c.codigo_cliente = 1 then interval '0' else interval '3 days' end
    from nuvra_fin.cliente c where c.codigo_cliente in (1, 3);

  ---------------------------------------------------------------------------
  -- Sequences past the generated ids
  ---------------------------------------------------------------------------
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_pedido_integracao', (select max(id_pedido_integracao) from nuvra_ven.pedido_integracao));
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_cliente_integracao', (select max(id_cliente_integracao) from nuvra_ven.cliente_integracao));
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_retorno_roteirizador', (select max(id_retorno_roteirizador) from nuvra_ven.retorno_roteirizador));
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_retorno_roteirizador_pedido', (select max(id_retorno_roteirizador_pedido) from nuvra_ven.retorno_roteirizador_pedido));
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_retorno_roteirizador_incon', (select max(id_inconsistencia) from nuvra_ven.retorno_roteirizador_inconsis));
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_romaneio', greatest(v_max_rom + 3, (select max(sequencial_romaneio) from nuvra_ven.romaneio)));
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_pedido', (select max(sequencial_pedido) from nuvra_ven.pedido));
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_item_pedido', (select max(sequencial_item_pedido) from nuvra_ven.item_pedido));
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_produto', (select max(sequencial_produto) from nuvra_ven.produto));
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_entidade', (select max(id_entidade) from nuvra_ven.entidade));
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_telefone_entidade', (select max(id_telefone_entidade) from nuvra_ven.telefone_entidade));
  perform nuvra_gen.ajusta_sequencia('nuvra_ven.sq_transportadora', (select max(sequencial_transportadora) from nuvra_ven.transportadora));
  perform nuvra_gen.ajusta_sequencia('nuvra_fin.sq_ocorrencia_cliente', (select max(sequencial_ocorrencia_cliente) from nuvra_fin.ocorrencia_cliente));
  perform nuvra_gen.ajusta_sequencia('nuvra_fin.sq_historico_bloqueio_cliente', (select max(id_historico_bloqueio) from nuvra_fin.historico_bloqueio_cliente));
  perform nuvra_gen.ajusta_sequencia('nuvra_fin.sq_cliente', (select max(codigo_cliente) from nuvra_fin.cliente));
  perform nuvra_gen.ajusta_sequencia('nuvra_fin.sq_local_entrega', (select max(sequencial_local_entrega) from nuvra_fin.local_entrega));
  perform nuvra_gen.ajusta_sequencia('nuvra_fro.sq_lancamento_despesa', (select max(sequencial_controle) from nuvra_fro.lancamento_despesa));
  perform nuvra_gen.ajusta_sequencia('nuvra_fro.sq_item_lancamento_despesa', (select max(sequencial_item_lancamento) from nuvra_fro.item_lancamento_despesa));
  perform nuvra_gen.ajusta_sequencia('nuvra_fro.sq_equipamento', (select max(codigo_equipamento) from nuvra_fro.equipamento));
  perform nuvra_gen.ajusta_sequencia('nuvra_mat.sq_integracao_log', (select max(id_integracao_log) from nuvra_mat.integracao_log));
  perform nuvra_gen.ajusta_sequencia('nuvra_mat.sq_integracao_api', (select max(id_integracao_api) from nuvra_mat.integracao_api));
  perform nuvra_gen.ajusta_sequencia('nuvra_mat.sq_integracao_recurso', (select max(id_integracao_recurso) from nuvra_mat.integracao_recurso));
  perform nuvra_gen.ajusta_sequencia('nuvra_mat.sq_fornecedor', (select max(codigo_fornecedor) from nuvra_mat.fornecedor));
  perform nuvra_gen.ajusta_sequencia('nuvra_fis.sq_pendencia_contabil', (select max(id_pendencia_contabil) from nuvra_fis.pendencia_contabil));

  analyze nuvra_ven.pedido;
  analyze nuvra_ven.item_pedido;
  analyze nuvra_ven.pedido_integracao;
  analyze nuvra_ven.produto;
  analyze nuvra_ven.romaneio;
  analyze nuvra_ven.retorno_roteirizador;
  analyze nuvra_ven.retorno_roteirizador_pedido;
  analyze nuvra_ven.cliente_integracao;
  analyze nuvra_ven.entidade;
  analyze nuvra_ven.telefone_entidade;
  analyze nuvra_fin.cliente;
  analyze nuvra_fin.local_entrega;
  analyze nuvra_fro.equipamento;

  select count(*) into v_n from nuvra_ven.pedido;
  return format('%s pedidos, %s itens, %s clientes, %s romaneios em %s s',
                v_n, (select count(*) from nuvra_ven.item_pedido), v_clientes,
                (select count(*) from nuvra_ven.romaneio),
                round(extract(epoch from clock_timestamp() - v_inicio)::numeric, 1));
end
$$;
