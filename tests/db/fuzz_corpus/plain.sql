select * from nuvra_ven.pedido where codigo_empresa = :empresa and situacao = :SITUACAO
