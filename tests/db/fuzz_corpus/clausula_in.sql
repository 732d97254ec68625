insert into nuvra.clausula_in (chave, numero, data, caracter)
select :chave, p.sequencial_pedido, :data, 'romaneio: ' || :romaneio
  from nuvra_ven.pedido p
 where p.codigo_empresa = :empresa
   and p.data_pedido between :inicio and :fim
   and p.situacao in (select numero from nuvra.clausula_in where chave = :chave)