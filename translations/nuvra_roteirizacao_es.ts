<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_419" sourcelanguage="pt_BR">
<context>
    <name>Cli</name>
    <message>
        <source>Uso: nuvra-roteirizacao COMANDO [opções]

Comandos:
  export   gera a remessa da empresa para o seu roteirizador, como o botão &quot;Gerar&quot;:
           --company N                empresa (obrigatória)
           --from dd/mm/aaaa --to dd/mm/aaaa
                                      período (padrão: os últimos 30 dias do servidor)
           --all | --orders N,N,...   todos os pedidos pendentes do período, ou os listados
           --resend                   reenvia os pedidos listados já enviados (com --orders)
           --yes                      responde Sim às confirmações
           Exemplo: nuvra-roteirizacao export --company 1 --all --yes
  import   processa o retorno do roteirizador, como &quot;Processar Retorno&quot;:
           --company N ARQUIVO          layouts 3 (PathFind) e 5 (Roadnet): o arquivo de retorno
           --company N [--from dd/mm/aaaa --to dd/mm/aaaa]
                                        layout 2 (Visilog): as rotas do período, pelo serviço
           --company N                  layout 4 (Ravex): as rotas do dia seguinte à última busca,
                                        com as linhas da integração (retornos, romaneios, pedidos)
           --yes                        responde Sim à confirmação
           --force                      importa o arquivo mesmo que um retorno não desfeito da
                                        empresa já o tenha (sem ela, o arquivo é recusado)
           Mostra o retorno e quantos romaneios criou, do primeiro ao último (com --verbose,
           todos os números), ou a lista de inconsistências (saída 1).
           Exemplo: nuvra-roteirizacao import --company 5 RetornoRoadnet.txt --yes
  returns  lista os retornos processados da empresa no período (id, data, situação, arquivo,
           inconsistências):
           --company N [--from dd/mm/aaaa --to dd/mm/aaaa]
           Exemplo: nuvra-roteirizacao returns --company 5 --from 01/12/2026 --to 15/12/2026
  load     a carga inicial do roteirizador, como a página &quot;Carga Inicial&quot;; mostra os arquivos:
           products --company N (--all | --groups F:G,...)   famílias:grupos marcados
           vehicles --company N (--all | --vehicles A,B,...) veículos marcados pelo código
           clients --company N [--from dd/mm/aaaa --to dd/mm/aaaa]
                                        clientes do período (padrão: os últimos 360 dias)
           --yes                        responde Sim à confirmação
           Exemplo: nuvra-roteirizacao load products --company 1 --all --yes
  undo     desfaz um retorno processado, como &quot;Excluir Rota&quot; (saída 1 se não foi desfeito):
           --company N ID [--yes]
           Exemplo: nuvra-roteirizacao undo --company 5 1234 --yes
  watch    importa sem ninguém olhando cada arquivo de retorno que aparece na PASTA (layouts 3 e 5),
           como o import; o arquivo vai para PASTA/processados ou PASTA/rejeitados, com um relatório:
           --company N PASTA
           --interval S                 segundos entre as verificações (padrão 5); um arquivo só é lido
                                        quando duas verificações seguidas o acham igual e ninguém o
                                        tem aberto para gravação
           --once                       verifica duas vezes, importa o que estiver completo e termina
           Segue até Ctrl-C ou SIGTERM, que o param entre dois arquivos (saída 0); com --once,
           saída 1 se um arquivo foi recusado ou ficou na pasta.
           Exemplo: nuvra-roteirizacao watch --company 5 /srv/roteirizacao/retornos

Opções gerais:
  --language N    1 português, 2 espanhol, 3 inglês (padrão: LC_ALL, LC_MESSAGES ou LANG)
  --db CONNINFO   conexão PostgreSQL (&quot;dbname=erp user=logistica&quot;); sem ela, as variáveis
                  PGHOST, PGDATABASE, PGUSER... A senha nunca vai na linha de comando:
                  use ~/.pgpass ou PGPASSWORD.
  --wait S        espera até S segundos (padrão 60) enquanto outro usuário gera os pedidos
                  ou importa um retorno da mesma empresa, ou enquanto um serviço responde
  --verbose       mostra o andamento em standard error
  --help          esta ajuda

Saída: 0 feito; 1 recusado, inconsistências ou erro (a mensagem vai para standard error); 2 uso incorreto;
3 confirmação não respondida (falta --yes).
</source>
        <translation>Uso: nuvra-roteirizacao COMANDO [opciones]

Comandos:
  export   envía los pedidos de la empresa a su planificador de rutas, como el botón &quot;Gerar&quot;:
           --company N                empresa (obligatoria)
           --from dd/mm/aaaa --to dd/mm/aaaa
                                      período (por omisión: los últimos 30 días del servidor)
           --all | --orders N,N,...   todos los pedidos pendientes del período, o los indicados
           --resend                   vuelve a enviar los pedidos indicados ya enviados (con --orders)
           --yes                      responde Sí a las confirmaciones
           Ejemplo: nuvra-roteirizacao export --company 1 --all --yes
  import   procesa el retorno del planificador de rutas, como &quot;Processar Retorno&quot;:
           --company N ARCHIVO          layouts 3 (PathFind) y 5 (Roadnet): el archivo de retorno
           --company N [--from dd/mm/aaaa --to dd/mm/aaaa]
                                        layout 2 (Visilog): las rutas del período, por el servicio
           --company N                  layout 4 (Ravex): las rutas del día siguiente a la última consulta,
                                        con las filas de la integración (retornos, manifiestos de carga, pedidos)
           --yes                        responde Sí a la confirmación
           --force                      importa el archivo aunque un retorno no deshecho de la
                                        empresa ya lo tenga (sin ella, el archivo se rechaza)
           Muestra el retorno y cuántos manifiestos de carga creó, del primero al último (con --verbose,
           todos los números), o la lista de inconsistencias (salida 1).
           Ejemplo: nuvra-roteirizacao import --company 5 RetornoRoadnet.txt --yes
  returns  lista los retornos procesados de la empresa en el período (id, fecha, estado, archivo,
           inconsistencias):
           --company N [--from dd/mm/aaaa --to dd/mm/aaaa]
           Ejemplo: nuvra-roteirizacao returns --company 5 --from 01/12/2026 --to 15/12/2026
  load     la carga inicial del planificador de rutas, como la página &quot;Carga Inicial&quot;; muestra los archivos:
           products --company N (--all | --groups F:G,...)   familias:grupos marcados
           vehicles --company N (--all | --vehicles A,B,...) vehículos marcados por su código
           clients --company N [--from dd/mm/aaaa --to dd/mm/aaaa]
                                        clientes del período (por omisión: los últimos 360 días)
           --yes                        responde Sí a la confirmación
           Ejemplo: nuvra-roteirizacao load products --company 1 --all --yes
  undo     deshace un retorno procesado, como &quot;Excluir Rota&quot; (salida 1 si no se deshizo):
           --company N ID [--yes]
           Ejemplo: nuvra-roteirizacao undo --company 5 1234 --yes
  watch    importa sin que nadie mire cada archivo de retorno que aparece en la CARPETA (layouts 3 y 5),
           como import; el archivo pasa a CARPETA/processados o CARPETA/rejeitados, con un informe:
           --company N CARPETA
           --interval S                 segundos entre revisiones (por omisión 5); un archivo solo se lee
                                        cuando dos revisiones seguidas lo encuentran igual y nadie lo
                                        tiene abierto para escritura
           --once                       revisa dos veces, importa lo que esté completo y termina
           Sigue hasta Ctrl-C o SIGTERM, que lo detienen entre dos archivos (salida 0); con --once,
           salida 1 si un archivo fue rechazado o quedó en la carpeta.
           Ejemplo: nuvra-roteirizacao watch --company 5 /srv/roteirizacao/retornos

Opciones generales:
  --language N    1 portugués, 2 español, 3 inglés (por omisión: LC_ALL, LC_MESSAGES o LANG)
  --db CONNINFO   conexión PostgreSQL (&quot;dbname=erp user=logistica&quot;); sin ella, las variables
                  PGHOST, PGDATABASE, PGUSER... La contraseña nunca va en la línea de comandos:
                  use ~/.pgpass o PGPASSWORD.
  --wait S        espera hasta S segundos (por omisión 60) mientras otro usuario envía los pedidos
                  o importa un retorno de la misma empresa, o mientras un servicio responde
  --verbose       muestra el avance en standard error
  --help          esta ayuda

Salida: 0 hecho; 1 rechazado, inconsistencias o error (el mensaje va a standard error); 2 uso incorrecto;
3 confirmación no respondida (falta --yes).
</translation>
    </message>
</context>
<context>
    <name>ConsoleWindow</name>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Gerar arquivo de Conferência no Excel</source>
        <translation>Generar archivo de verificación en Excel</translation>
    </message>
    <message>
        <source>Integração Roteirização</source>
        <translation>Integración con planificación de rutas</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Localizar Pedidos</source>
        <translation>Buscar pedidos</translation>
    </message>
    <message>
        <source>&amp;Gerar</source>
        <translation>&amp;Generar</translation>
    </message>
    <message>
        <source>Gerar Arquivo Exportação</source>
        <translation>Generar archivo de exportación</translation>
    </message>
    <message>
        <source>&amp;Processar Retorno</source>
        <translation>&amp;Procesar retorno</translation>
    </message>
    <message>
        <source>Processar Arquivo de Retorno</source>
        <translation>Procesar archivo de retorno</translation>
    </message>
    <message>
        <source>Pedidos</source>
        <translation>Pedidos</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Pendentes</source>
        <translation>Pendientes</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Inconsistentes</source>
        <translation>Inconsistentes</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Enviados</source>
        <translation>Enviados</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Entrega</source>
        <translation>Entrega</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Volumes</source>
        <translation>Bultos</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Pedido</translation>
    </message>
    <message>
        <source>Romaneio</source>
        <translation>Manifiesto de carga</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Razón social</translation>
    </message>
    <message>
        <source>Nome Fantasia</source>
        <translation>Nombre comercial</translation>
    </message>
    <message>
        <source>Bairro</source>
        <translation>Barrio</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>Ciudad</translation>
    </message>
    <message>
        <source>Vendedor</source>
        <translation>Vendedor</translation>
    </message>
    <message>
        <source>Região Venda</source>
        <translation>Región de venta</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Roteirizados</source>
        <translation>Con ruta</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Data Importação</source>
        <translation>Fecha de importación</translation>
    </message>
    <message>
        <source>Inconsistências</source>
        <translation>Inconsistencias</translation>
    </message>
    <message>
        <source>Detalhes</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <source>Visualizar Detalhes</source>
        <translation>Ver detalles</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Excluir Rota</source>
        <translation>Eliminar ruta</translation>
    </message>
    <message>
        <source>Visualizar Arquivo de Retorno</source>
        <translation>Ver archivo de retorno</translation>
    </message>
    <message>
        <source>Carga Inicial</source>
        <translation>Carga inicial</translation>
    </message>
    <message>
        <source>Produtos</source>
        <translation>Productos</translation>
    </message>
    <message>
        <source>Veículos</source>
        <translation>Vehículos</translation>
    </message>
    <message>
        <source>Clientes</source>
        <translation>Clientes</translation>
    </message>
    <message>
        <source>ID Ravex</source>
        <translation>ID Ravex</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Placa</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Proprietário</source>
        <translation>Propietario</translation>
    </message>
    <message>
        <source>Gerar Carga</source>
        <translation>Generar carga</translation>
    </message>
    <message>
        <source>Gerar carga de veículos</source>
        <translation>Generar carga de vehículos</translation>
    </message>
    <message>
        <source>Gerar carga de clientes</source>
        <translation>Generar carga de clientes</translation>
    </message>
    <message>
        <source>Clientes com Fatramento entre</source>
        <translation>Clientes con facturación entre</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>CEP</source>
        <translation>Código postal</translation>
    </message>
    <message>
        <source>Gerar carga de produtos</source>
        <translation>Generar carga de productos</translation>
    </message>
    <message>
        <source>Família</source>
        <translation>Familia</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>A empresa não tem parâmetros de roteirização.</source>
        <translation>La empresa no tiene parámetros de planificación de rutas.</translation>
    </message>
    <message>
        <source>Enviar</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Consulta cancelada. A lista ficou como estava.</source>
        <translation>Consulta cancelada. La lista quedó como estaba.</translation>
    </message>
    <message>
        <source>Empresa: %1 — Período: %2 a %3</source>
        <translation>Empresa: %1 — Período: %2 a %3</translation>
    </message>
    <message>
        <source>Arquivo: %1</source>
        <translation>Archivo: %1</translation>
    </message>
    <message>
        <source>Rotas do período: %1 a %2</source>
        <translation>Rutas del período: %1 a %2</translation>
    </message>
    <message>
        <source>Retorno %1, importado em %2.</source>
        <translation>Retorno %1, importado el %2.</translation>
    </message>
    <message>
        <source>Deseja desfazer a rota importada pelo sistema?</source>
        <translation>¿Desea deshacer la ruta importada por el sistema?</translation>
    </message>
    <message>
        <source>A rota não pode ser desfeita, verifique o motivo no campo inconsistências.</source>
        <translation>La ruta no se puede deshacer; verifique el motivo en el campo Inconsistencias.</translation>
    </message>
    <message>
        <source>Processo desfazer rota concluído.</source>
        <translation>Se terminó de deshacer la ruta.</translation>
    </message>
    <message>
        <source>Consultando os pedidos...</source>
        <translation>Consultando los pedidos...</translation>
    </message>
    <message>
        <source>Selecione a empresa.</source>
        <translation>Seleccione la empresa.</translation>
    </message>
    <message>
        <source>Nenhum pedido pendente para enviar.</source>
        <translation>No hay pedidos pendientes para enviar.</translation>
    </message>
    <message>
        <source>Pedido %1</source>
        <translation>Pedido %1</translation>
    </message>
    <message>
        <source>Pedidos integrados: %1 de %2.</source>
        <translation>Pedidos integrados: %1 de %2.</translation>
    </message>
    <message>
        <source>%1 Não integrados: %2.</source>
        <translation>%1 No integrados: %2.</translation>
    </message>
    <message>
        <source>Desmarcando registros...</source>
        <translation>Desmarcando registros...</translation>
    </message>
    <message>
        <source>Selecionando registros...</source>
        <translation>Seleccionando registros...</translation>
    </message>
    <message>
        <source>Invertendo seleção de registros...</source>
        <translation>Invirtiendo la selección de registros...</translation>
    </message>
    <message>
        <source>Ocorreu o seguinte erro: %1</source>
        <translation>Ocurrió el siguiente error: %1</translation>
    </message>
    <message>
        <source>Deseja gerar a carga inicial dos veículos selecionados?</source>
        <translation>¿Desea generar la carga inicial de los vehículos seleccionados?</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique.</source>
        <translation>¡OPERACIÓN NO PERMITIDA! Debe seleccionar al menos un vehículo. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Informe uma data inicial válida no período.</source>
        <translation>Ingrese una fecha inicial válida en el período.</translation>
    </message>
    <message>
        <source>Informe uma data final válida no período.</source>
        <translation>Ingrese una fecha final válida en el período.</translation>
    </message>
    <message>
        <source>A data final não pode ser anterior à data inicial.</source>
        <translation>La fecha final no puede ser anterior a la fecha inicial.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão</source>
        <translation>¡ATENCIÓN! No hay datos inconsistentes visibles para imprimir</translation>
    </message>
    <message>
        <source>Pedidos Inconsistentes</source>
        <translation>Pedidos inconsistentes</translation>
    </message>
    <message>
        <source>Nenhum programa está configurado para abrir o arquivo de retorno. Ele foi gravado em:</source>
        <translation>No hay ningún programa configurado para abrir el archivo de retorno. Se guardó en:</translation>
    </message>
    <message>
        <source>Copiar o caminho para a área de transferência?</source>
        <translation>¿Copiar la ruta al portapapeles?</translation>
    </message>
</context>
<context>
    <name>DataGrid</name>
    <message>
        <source>Filtrar...</source>
        <translation>Filtrar...</translation>
    </message>
    <message>
        <source>Linhas mostradas e marcadas; as somas são das marcadas entre as mostradas</source>
        <translation>Filas mostradas y marcadas; las sumas son de las marcadas entre las mostradas</translation>
    </message>
    <message>
        <source>Mostrados: %1    Marcados: %2</source>
        <translation>Mostrados: %1    Marcados: %2</translation>
    </message>
    <message>
        <source>%1    Página %2 de %3</source>
        <translation>%1    Página %2 de %3</translation>
    </message>
</context>
<context>
    <name>DateField</name>
    <message>
        <source>Calendário (Alt+Seta abaixo)</source>
        <translation>Calendario (Alt+Flecha abajo)</translation>
    </message>
</context>
<context>
    <name>ErrorHandler</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Error desconocido.</translation>
    </message>
</context>
<context>
    <name>ErrorWindow</name>
    <message>
        <source>A conexão com o servidor de banco de dados foi perdida. Feche o sistema e entre novamente; se o problema continuar, procure o suporte.</source>
        <translation>Se perdió la conexión con el servidor de base de datos. Cierre el sistema e ingrese nuevamente; si el problema continúa, contacte a soporte.</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>****** Mensagem Exibida ******</source>
        <translation>****** Mensaje mostrado ******</translation>
    </message>
    <message>
        <source>****** Mensagem Técnica ******</source>
        <translation>****** Mensaje técnico ******</translation>
    </message>
</context>
<context>
    <name>ExportRun</name>
    <message>
        <source>Confima a geração dos Arquivos de Remessa para os pedidos selecionados?</source>
        <translation>¿Confirma la generación de los archivos de envío para los pedidos seleccionados?</translation>
    </message>
    <message>
        <source>Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?</source>
        <translation>¿Confirma la generación de los archivos de planificación de rutas para los pedidos seleccionados?</translation>
    </message>
    <message>
        <source>Os pedidos %1 foram enviados por outro usuário enquanto esta geração aguardava e ficaram de fora.</source>
        <translation>Los pedidos %1 fueron enviados por otro usuario mientras esta generación esperaba y quedaron fuera.</translation>
    </message>
    <message>
        <source>Os pedidos %1 já tinham sido enviados por outro usuário e ficaram de fora.</source>
        <translation>Los pedidos %1 ya habían sido enviados por otro usuario y quedaron fuera.</translation>
    </message>
    <message>
        <source>O arquivo %1 não foi gerado: nenhum pedido desta geração foi marcado como enviado.</source>
        <translation>El archivo %1 no se generó: ningún pedido de esta generación se marcó como enviado.</translation>
    </message>
    <message>
        <source>Os arquivos foram gerados, mas não foi possível registrar o envio: nenhum pedido desta geração foi marcado como enviado.</source>
        <translation>Los archivos se generaron, pero no fue posible registrar el envío: ningún pedido de esta generación se marcó como enviado.</translation>
    </message>
    <message>
        <source>Ocorreu o seguinte erro: %1</source>
        <translation>Ocurrió el siguiente error: %1</translation>
    </message>
</context>
<context>
    <name>Form</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un título&gt;</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la ventana</translation>
    </message>
</context>
<context>
    <name>Frame</name>
    <message>
        <source>Outro usuário está gerando os pedidos desta empresa. Aguardando o término...</source>
        <translation>Otro usuario está generando los pedidos de esta empresa. Esperando que termine...</translation>
    </message>
    <message>
        <source>Outro usuário está importando um retorno desta empresa. Aguardando o término...</source>
        <translation>Otro usuario está importando un retorno de esta empresa. Esperando que termine...</translation>
    </message>
    <message>
        <source>Outro usuário continua gerando os pedidos desta empresa. A espera foi interrompida: nenhum arquivo foi gerado e nenhum pedido foi marcado como enviado.</source>
        <translation>Otro usuario sigue generando los pedidos de esta empresa. Se interrumpió la espera: no se generó ningún archivo y ningún pedido se marcó como enviado.</translation>
    </message>
    <message>
        <source>Outro usuário continua importando um retorno desta empresa. A espera foi interrompida: nada foi importado.</source>
        <translation>Otro usuario sigue importando un retorno de esta empresa. Se interrumpió la espera: no se importó nada.</translation>
    </message>
    <message>
        <source>Ocorreu o seguinte erro: %1</source>
        <translation>Ocurrió el siguiente error: %1</translation>
    </message>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Error desconocido.</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;Todas&gt;</translation>
    </message>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>¡La secuencia %1 no existe!</translation>
    </message>
    <message>
        <source>Tipo de dado inválido!</source>
        <translation>¡Tipo de dato no válido!</translation>
    </message>
</context>
<context>
    <name>GridExport</name>
    <message>
        <source>Exportar dados do grid</source>
        <translation>Exportar datos de la grilla</translation>
    </message>
    <message>
        <source>Arquivo já existe. Deseja substituí-lo?</source>
        <translation>El archivo ya existe. ¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>Extensão de arquivo não suportada!</source>
        <translation>¡Extensión de archivo no soportada!</translation>
    </message>
    <message>
        <source>Exportação do grid concluída.</source>
        <translation>Exportación de la grilla terminada.</translation>
    </message>
</context>
<context>
    <name>ImportWindow</name>
    <message>
        <source>Pedido</source>
        <translation>Pedido</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Placa</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Empresa: %1</source>
        <translation>Empresa: %1</translation>
    </message>
    <message>
        <source>Arquivo: %1</source>
        <translation>Archivo: %1</translation>
    </message>
    <message>
        <source>Importação Pathfind Inconsistências</source>
        <translation>Importación Pathfind - Inconsistencias</translation>
    </message>
    <message>
        <source>Importação Roadnet Inconsistências</source>
        <translation>Importación Roadnet - Inconsistencias</translation>
    </message>
    <message>
        <source>Importação de Rotas Visilog</source>
        <translation>Importación de rutas Visilog</translation>
    </message>
</context>
<context>
    <name>InconsistencyReport</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Lista de inconsistencias de contabilización</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Emissão: %1</source>
        <translation>Emisión: %1</translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Pág.: %1</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
</context>
<context>
    <name>InitialLoads</name>
    <message>
        <source>Selecione a empresa.</source>
        <translation>Seleccione la empresa.</translation>
    </message>
    <message>
        <source>Deseja gerar a carga inicial dos produtos selecionados?</source>
        <translation>¿Desea generar la carga inicial de los productos seleccionados?</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. Por favor verifique.</source>
        <translation>¡OPERACIÓN NO PERMITIDA! Debe seleccionar al menos un registro. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Deseja gerar a carga inicial dos veículos selecionados?</source>
        <translation>¿Desea generar la carga inicial de los vehículos seleccionados?</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique.</source>
        <translation>¡OPERACIÓN NO PERMITIDA! Debe seleccionar al menos un vehículo. Por favor, verifique.</translation>
    </message>
    <message>
        <source>O envio de veículos ao Ravex é feito pela janela de integração.</source>
        <translation>El envío de vehículos a Ravex se hace desde la ventana de integración.</translation>
    </message>
</context>
<context>
    <name>LookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Confirmar a escolha</source>
        <translation>Confirmar la elección</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Fechar sem escolher (Esc)</source>
        <translation>Cerrar sin elegir (Esc)</translation>
    </message>
    <message>
        <source>Pesquisa</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>&amp;Campo:</source>
        <translation>&amp;Campo:</translation>
    </message>
    <message>
        <source>Ope&amp;rador:</source>
        <translation>Ope&amp;rador:</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>&amp;Palavra:</source>
        <translation>&amp;Palabra:</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Localizar (F3)</source>
        <translation>Buscar (F3)</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>1 registro</source>
        <translation>1 registro</translation>
    </message>
    <message>
        <source>%1 registros</source>
        <translation>%1 registros</translation>
    </message>
    <message>
        <source>A pesquisa não tem a coluna %1.</source>
        <translation>La búsqueda no tiene la columna %1.</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>¡Indique una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;!</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um número válido para o campo %2.</source>
        <translation>&quot;%1&quot; no es un número válido para el campo %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma data válida para o campo %2 (dd/mm/aaaa).</source>
        <translation>&quot;%1&quot; no es una fecha válida para el campo %2 (dd/mm/aaaa).</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Campo de ordenação inválido: &quot;%1&quot;.</source>
        <translation>Campo de ordenación no válido: &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>ManifestDetails</name>
    <message>
        <source>%1 (ordem %2)</source>
        <translation>%1 (orden %2)</translation>
    </message>
    <message>
        <source>Selecione um romaneio para ver o mapa.</source>
        <translation>Seleccione un manifiesto de carga para ver el mapa.</translation>
    </message>
    <message>
        <source>Nenhum pedido do romaneio tem coordenadas.</source>
        <translation>Ningún pedido del manifiesto de carga tiene coordenadas.</translation>
    </message>
    <message>
        <source>Romaneio %1</source>
        <translation>Manifiesto de carga %1</translation>
    </message>
    <message>
        <source>Extensão de arquivo não suportada!</source>
        <translation>¡Extensión de archivo no soportada!</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;: %2</source>
        <translation>No fue posible guardar el archivo &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Pedidos Detalhes</source>
        <translation>Detalles de los pedidos</translation>
    </message>
    <message>
        <source>Retorno: </source>
        <translation>Retorno: </translation>
    </message>
    <message>
        <source>Exportar imagem</source>
        <translation>Exportar imagen</translation>
    </message>
    <message>
        <source>Salvar o mapa do romaneio em PNG ou SVG</source>
        <translation>Guardar el mapa del manifiesto de carga en PNG o SVG</translation>
    </message>
    <message>
        <source>Retorno: %1</source>
        <translation>Retorno: %1</translation>
    </message>
    <message>
        <source>Romaneio</source>
        <translation>Manifiesto de carga</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Pedido</translation>
    </message>
    <message>
        <source>ID Ravex</source>
        <translation>ID Ravex</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Fecha de salida</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Hora Saída</source>
        <translation>Hora de salida</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Placa</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation>Orden</translation>
    </message>
    <message>
        <source>Proprietário</source>
        <translation>Propietario</translation>
    </message>
    <message>
        <source>Pedidos sem coordenadas: %1</source>
        <translation>Pedidos sin coordenadas: %1</translation>
    </message>
    <message>
        <source>Imagem PNG (*.png)|*.PNG|Imagem SVG (*.svg)|*.SVG</source>
        <translation>Imagen PNG (*.png)|*.PNG|Imagen SVG (*.svg)|*.SVG</translation>
    </message>
    <message>
        <source>Arquivo já existe. Deseja substituí-lo?</source>
        <translation>El archivo ya existe. ¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>Exportação da imagem concluída.</source>
        <translation>Exportación de la imagen terminada.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
</context>
<context>
    <name>OrderLists</name>
    <message>
        <source>Selecione a empresa.</source>
        <translation>Seleccione la empresa.</translation>
    </message>
    <message>
        <source>As colunas da lista mudaram: use Localizar.</source>
        <translation>Las columnas de la lista cambiaron: use Buscar.</translation>
    </message>
</context>
<context>
    <name>Plugin</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la de la computadora local.</translation>
    </message>
</context>
<context>
    <name>ProcessReturn</name>
    <message>
        <source>Deseja Confirmar o Processo de Retorno?</source>
        <translation>¿Desea confirmar el procesamiento del retorno?</translation>
    </message>
    <message>
        <source>Atenção! Selecione a empresa que deseja fazer a importação.</source>
        <translation>¡Atención! Seleccione la empresa para la que desea importar.</translation>
    </message>
    <message>
        <source>Não foi Encontrada rotas Ativas nesse Período!</source>
        <translation>¡No se encontraron rutas activas en este período!</translation>
    </message>
    <message>
        <source>Arquivo de retorno</source>
        <translation>Archivo de retorno</translation>
    </message>
</context>
<context>
    <name>ProgressPanel</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>RoutedReturns</name>
    <message>
        <source>Selecione a empresa.</source>
        <translation>Seleccione la empresa.</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta &quot;%1&quot;: %2</source>
        <translation>No fue posible crear la carpeta &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>A pasta &quot;%1&quot; não é só deste usuário (é de outro usuário, é um atalho ou outros podem gravar nela); o arquivo não foi gravado. Apague a pasta e tente de novo.</source>
        <translation>La carpeta &quot;%1&quot; no es solo de este usuario (es de otro usuario, es un acceso directo u otros pueden escribir en ella); el archivo no se guardó. Borre la carpeta e intente de nuevo.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;: %2</source>
        <translation>No fue posible guardar el archivo &quot;%1&quot;: %2</translation>
    </message>
</context>
</TS>
