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
    <message>
        <source> Não (use --yes para confirmar).</source>
        <translation> No (use --yes para confirmar).</translation>
    </message>
    <message>
        <source>%1: nenhum</source>
        <translation>%1: ninguno</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 a %2</translation>
    </message>
    <message>
        <source>Informe a empresa: --company N.</source>
        <translation>Indique la empresa: --company N.</translation>
    </message>
    <message>
        <source>--from e --to não se aplicam a este comando.</source>
        <translation>--from y --to no se aplican a este comando.</translation>
    </message>
    <message>
        <source>Data inválida em --%1 (dd/mm/aaaa).</source>
        <translation>Fecha inválida en --%1 (dd/mm/aaaa).</translation>
    </message>
    <message>
        <source>A data final não pode ser anterior à data inicial.</source>
        <translation>La fecha final no puede ser anterior a la fecha inicial.</translation>
    </message>
    <message>
        <source>A empresa %1 não está entre as empresas permitidas ao usuário.</source>
        <translation>La empresa %1 no está entre las empresas permitidas al usuario.</translation>
    </message>
    <message>
        <source>Retorno: %1</source>
        <translation>Retorno: %1</translation>
    </message>
    <message>
        <source>Romaneios</source>
        <translation>Manifiestos de carga</translation>
    </message>
    <message>
        <source>Pedido	Placa	Mensagem</source>
        <translation>Pedido	Placa	Mensaje</translation>
    </message>
    <message>
        <source>A empresa %1 não tem parâmetros de roteirização.</source>
        <translation>La empresa %1 no tiene parámetros de planificación de rutas.</translation>
    </message>
    <message>
        <source>A empresa %1 não recebe retorno (LAYOUT_EXPORTACAO_DADOS %2): o import serve aos layouts 2 (Visilog), 3 (PathFind) e 5 (Roadnet).</source>
        <translation>La empresa %1 no recibe retornos (LAYOUT_EXPORTACAO_DADOS %2): import sirve para los layouts 2 (Visilog), 3 (PathFind) y 5 (Roadnet).</translation>
    </message>
    <message>
        <source>Informe um arquivo de retorno: import --company N ARQUIVO.</source>
        <translation>Indique un archivo de retorno: import --company N ARCHIVO.</translation>
    </message>
    <message>
        <source>--%1 não se aplica ao import de um arquivo.</source>
        <translation>--%1 no se aplica al import de un archivo.</translation>
    </message>
    <message>
        <source>--%1 não se aplica: as rotas vêm do dia seguinte à última busca.</source>
        <translation>--%1 no se aplica: las rutas se traen desde el día siguiente a la última búsqueda.</translation>
    </message>
    <message>
        <source>O roteirizador da empresa não usa arquivo: import --company N.</source>
        <translation>El planificador de rutas de la empresa no usa archivo: import --company N.</translation>
    </message>
    <message>
        <source>O roteirizador da empresa não usa arquivo: import --company N [--from dd/mm/aaaa --to dd/mm/aaaa].</source>
        <translation>El planificador de rutas de la empresa no usa archivo: import --company N [--from dd/mm/aaaa --to dd/mm/aaaa].</translation>
    </message>
    <message>
        <source>--force só se aplica ao import de um arquivo.</source>
        <translation>--force solo se aplica al import de un archivo.</translation>
    </message>
    <message>
        <source>Não estão na lista: %1.</source>
        <translation>No están en la lista: %1.</translation>
    </message>
    <message>
        <source>Deseja gerar a carga inicial dos veículos selecionados?</source>
        <translation>¿Desea generar la carga inicial de los vehículos seleccionados?</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique.</source>
        <translation>¡OPERACIÓN NO PERMITIDA! Es necesario seleccionar al menos un vehículo. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Veículo %1:</source>
        <translation>Vehículo %1:</translation>
    </message>
    <message>
        <source>Informe --all ou --groups F:G,...</source>
        <translation>Indique --all o --groups F:G,...</translation>
    </message>
    <message>
        <source>Informe --all ou --vehicles A,B,...</source>
        <translation>Indique --all o --vehicles A,B,...</translation>
    </message>
    <message>
        <source>Nenhum pedido a enviar.</source>
        <translation>Ningún pedido para enviar.</translation>
    </message>
    <message>
        <source>Pedidos fora da lista de %1 da empresa no período: %2.</source>
        <translation>Pedidos fuera de la lista de %1 de la empresa en el período: %2.</translation>
    </message>
    <message>
        <source>enviados</source>
        <translation>enviados</translation>
    </message>
    <message>
        <source>pendentes</source>
        <translation>pendientes</translation>
    </message>
    <message>
        <source>--resend não se aplica a esta empresa: o envio só manda o que ainda falta.</source>
        <translation>--resend no se aplica a esta empresa: el envío solo manda lo que aún falta.</translation>
    </message>
    <message>
        <source>Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?</source>
        <translation>¿Confirma la generación de los archivos de envío al planificador de rutas para los pedidos seleccionados?</translation>
    </message>
    <message>
        <source>Clientes não consultados na SEFAZ: %1</source>
        <translation>Clientes no consultados en la SEFAZ: %1</translation>
    </message>
    <message>
        <source>Bloqueados na SEFAZ, fora da remessa: %1</source>
        <translation>Bloqueados en la SEFAZ, fuera del envío: %1</translation>
    </message>
    <message>
        <source>Clientes: %1 (%2 registrados)</source>
        <translation>Clientes: %1 (%2 registrados)</translation>
    </message>
    <message>
        <source>Pedidos: %1 (%2 registrados)</source>
        <translation>Pedidos: %1 (%2 registrados)</translation>
    </message>
    <message>
        <source>Deixados de fora: %1</source>
        <translation>Dejados fuera: %1</translation>
    </message>
    <message>
        <source>--language: use 1 (português), 2 (espanhol) ou 3 (inglês).</source>
        <translation>--language: use 1 (portugués), 2 (español) o 3 (inglés).</translation>
    </message>
    <message>
        <source>Opção sem o seu valor: %1</source>
        <translation>Opción sin su valor: %1</translation>
    </message>
    <message>
        <source>Opção desconhecida: --%1</source>
        <translation>Opción desconocida: --%1</translation>
    </message>
    <message>
        <source>Comando desconhecido: %1</source>
        <translation>Comando desconocido: %1</translation>
    </message>
    <message>
        <source>--interval e --once só se aplicam ao watch.</source>
        <translation>--interval y --once solo se aplican a watch.</translation>
    </message>
    <message>
        <source>A senha não vai na linha de comando: use ~/.pgpass ou PGPASSWORD.</source>
        <translation>La contraseña no va en la línea de comandos: use ~/.pgpass o PGPASSWORD.</translation>
    </message>
    <message>
        <source>Informe a espera em segundos: --wait S.</source>
        <translation>Indique la espera en segundos: --wait S.</translation>
    </message>
    <message>
        <source>A saída foi interrompida: quem a lia fechou a leitura antes do fim. O trabalho foi concluído.</source>
        <translation>La salida se interrumpió: quien la leía cerró la lectura antes del final. El trabajo se concluyó.</translation>
    </message>
    <message>
        <source>Confirma o envio ao Ravex dos pedidos selecionados?</source>
        <translation>¿Confirma el envío a Ravex de los pedidos seleccionados?</translation>
    </message>
    <message>
        <source>Pedido %1:</source>
        <translation>Pedido %1:</translation>
    </message>
    <message>
        <source>Pedidos não integrados: %1</source>
        <translation>Pedidos no integrados: %1</translation>
    </message>
    <message>
        <source>Rotas: %1</source>
        <translation>Rutas: %1</translation>
    </message>
    <message>
        <source>Retornos</source>
        <translation>Retornos</translation>
    </message>
    <message>
        <source>Pedidos vinculados: %1; recusados: %2</source>
        <translation>Pedidos vinculados: %1; rechazados: %2</translation>
    </message>
    <message>
        <source>A busca das rotas não foi concluída: as rotas seguintes serão buscadas na próxima vez.</source>
        <translation>La búsqueda de rutas no se concluyó: las rutas siguientes se buscarán la próxima vez.</translation>
    </message>
    <message>
        <source>id	data	situação	arquivo	inconsistências</source>
        <translation>id	fecha	estado	archivo	inconsistencias</translation>
    </message>
    <message>
        <source>Informe o retorno: undo --company N ID (um número inteiro).</source>
        <translation>Indique el retorno: undo --company N ID (un número entero).</translation>
    </message>
    <message>
        <source>O retorno %1 não existe (já foi desfeito?).</source>
        <translation>El retorno %1 no existe (¿ya se deshizo?).</translation>
    </message>
    <message>
        <source>O retorno %1 não é da empresa %2.</source>
        <translation>El retorno %1 no es de la empresa %2.</translation>
    </message>
    <message>
        <source>Deseja desfazer a rota importada pelo sistema?</source>
        <translation>¿Desea deshacer la ruta importada por el sistema?</translation>
    </message>
    <message>
        <source>A rota não pode ser desfeita, verifique o motivo no campo inconsistências.</source>
        <translation>La ruta no se puede deshacer; verifique el motivo en el campo inconsistencias.</translation>
    </message>
    <message>
        <source>Processo desfazer rota concluído.</source>
        <translation>Proceso de deshacer ruta concluido.</translation>
    </message>
    <message>
        <source>não foi possível criar a pasta %1/</source>
        <translation>no se pudo crear la carpeta %1/</translation>
    </message>
    <message>
        <source>o relatório %1 não foi gravado: %2</source>
        <translation>el informe %1 no se grabó: %2</translation>
    </message>
    <message>
        <source>nenhum nome livre em %1/</source>
        <translation>ningún nombre libre en %1/</translation>
    </message>
    <message>
        <source>A pasta &quot;%1&quot; não está acessível; nova tentativa na próxima verificação.</source>
        <translation>La carpeta &quot;%1&quot; no está accesible; nuevo intento en la próxima verificación.</translation>
    </message>
    <message>
        <source>%1: visto; será lido quando estiver completo.</source>
        <translation>%1: visto; se leerá cuando esté completo.</translation>
    </message>
    <message>
        <source>%1: ainda sendo gravado.</source>
        <translation>%1: todavía se está grabando.</translation>
    </message>
    <message>
        <source>%1: sem mudança, mas ainda aberto para gravação por outro programa; aguardando.</source>
        <translation>%1: sin cambios, pero todavía abierto para escritura por otro programa; esperando.</translation>
    </message>
    <message>
        <source>%1: sem permissão de leitura; aguardando.</source>
        <translation>%1: sin permiso de lectura; esperando.</translation>
    </message>
    <message>
        <source>%1: sumiu da pasta antes de ser lido; nada foi importado.</source>
        <translation>%1: desapareció de la carpeta antes de leerse; no se importó nada.</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados: %1 Nova tentativa na próxima verificação; os arquivos ficam na pasta.</source>
        <translation>Sin conexión con la base de datos: %1 Nuevo intento en la próxima verificación; los archivos quedan en la carpeta.</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados restabelecida.</source>
        <translation>Conexión con la base de datos restablecida.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados caiu; uma nova foi aberta.</source>
        <translation>La conexión con la base de datos se cayó; se abrió una nueva.</translation>
    </message>
    <message>
        <source>%1: completo; importando.</source>
        <translation>%1: completo; importando.</translation>
    </message>
    <message>
        <source>A empresa %1 não recebe mais arquivos de retorno.</source>
        <translation>La empresa %1 ya no recibe archivos de retorno.</translation>
    </message>
    <message>
        <source>%1: a conexão com o banco de dados caiu durante a importação; nada foi importado e o arquivo fica na pasta para a próxima tentativa.</source>
        <translation>%1: la conexión con la base de datos se cayó durante la importación; no se importó nada y el archivo queda en la carpeta para el próximo intento.</translation>
    </message>
    <message>
        <source>%1: outro usuário continua importando um retorno desta empresa; o arquivo fica na pasta para a próxima tentativa.</source>
        <translation>%1: otro usuario sigue importando un retorno de esta empresa; el archivo queda en la carpeta para el próximo intento.</translation>
    </message>
    <message>
        <source>importado no retorno %1; %2</source>
        <translation>importado en el retorno %1; %2</translation>
    </message>
    <message>
        <source>recusado, %1 inconsistência(s); nada foi importado</source>
        <translation>rechazado, %1 inconsistencia(s); no se importó nada</translation>
    </message>
    <message>
        <source>não importado: %1</source>
        <translation>no importado: %1</translation>
    </message>
    <message>
        <source>%1: %2; não foi possível movê-lo para %3/ (%4): não será lido de novo enquanto a vigilância durar.</source>
        <translation>%1: %2; no se pudo moverlo a %3/ (%4): no se volverá a leer mientras dure la vigilancia.</translation>
    </message>
    <message>
        <source>%1: %2; movido para %3%4.</source>
        <translation>%1: %2; movido a %3%4.</translation>
    </message>
    <message>
        <source>, mas %1</source>
        <translation>, pero %1</translation>
    </message>
    <message>
        <source>Informe a pasta: watch --company N PASTA [--interval S] [--once].</source>
        <translation>Indique la carpeta: watch --company N CARPETA [--interval S] [--once].</translation>
    </message>
    <message>
        <source>--%1 não se aplica ao watch.</source>
        <translation>--%1 no se aplica a watch.</translation>
    </message>
    <message>
        <source>Informe o intervalo entre as verificações em segundos, de 0.1 a 86400: --interval S.</source>
        <translation>Indique el intervalo entre verificaciones en segundos, de 0.1 a 86400: --interval S.</translation>
    </message>
    <message>
        <source>A empresa %1 não recebe arquivos de retorno (LAYOUT_EXPORTACAO_DADOS %2): o watch serve aos layouts 3 (PathFind) e 5 (Roadnet).</source>
        <translation>La empresa %1 no recibe archivos de retorno (LAYOUT_EXPORTACAO_DADOS %2): watch sirve para los layouts 3 (PathFind) y 5 (Roadnet).</translation>
    </message>
    <message>
        <source>A pasta &quot;%1&quot; não existe.</source>
        <translation>La carpeta &quot;%1&quot; no existe.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma pasta.</source>
        <translation>&quot;%1&quot; no es una carpeta.</translation>
    </message>
    <message>
        <source>Sem permissão para ler e mover os arquivos da pasta &quot;%1&quot;.</source>
        <translation>Sin permiso para leer y mover los archivos de la carpeta &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>A pasta &quot;%1&quot; é a das remessas da empresa %2 (CAMINHO_GRAVACAO_ARQUIVO_EXP): os arquivos enviados ao roteirizador seriam lidos como retornos. Use uma pasta só para os retornos.</source>
        <translation>La carpeta &quot;%1&quot; es la de los envíos de la empresa %2 (CAMINHO_GRAVACAO_ARQUIVO_EXP): los archivos enviados al planificador de rutas se leerían como retornos. Use una carpeta solo para los retornos.</translation>
    </message>
    <message>
        <source>Vigiando a pasta &quot;%1&quot; para a empresa %2 a cada %3 s; Ctrl-C ou SIGTERM para parar.</source>
        <translation>Vigilando la carpeta &quot;%1&quot; para la empresa %2 cada %3 s; Ctrl-C o SIGTERM para detener.</translation>
    </message>
    <message>
        <source>Vigilância encerrada (%1) entre dois arquivos: nenhuma importação ficou pela metade.</source>
        <translation>Vigilancia terminada (%1) entre dos archivos: ninguna importación quedó a medias.</translation>
    </message>
    <message>
        <source>Informe --all ou --orders N,N,... (--resend pede --orders).</source>
        <translation>Indique --all o --orders N,N,... (--resend requiere --orders).</translation>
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
    <message>
        <source>a</source>
        <comment>between the first and last day of the period</comment>
        <translation>a</translation>
    </message>
    <message>
        <source>e</source>
        <translation>y</translation>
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
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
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
    <name>FormatsTableExport</name>
    <message>
        <source>Não foi possível gravar a planilha &quot;%1&quot;</source>
        <translation>No se pudo grabar la planilla &quot;%1&quot;</translation>
    </message>
    <message>
        <source>não há espaço em disco na pasta temporária &quot;%1&quot;</source>
        <translation>no hay espacio en disco en la carpeta temporal &quot;%1&quot;</translation>
    </message>
    <message>
        <source>não há espaço em disco</source>
        <translation>no hay espacio en disco</translation>
    </message>
    <message>
        <source>sem permissão de escrita na pasta temporária &quot;%1&quot;</source>
        <translation>sin permiso de escritura en la carpeta temporal &quot;%1&quot;</translation>
    </message>
    <message>
        <source>sem permissão de escrita na pasta</source>
        <translation>sin permiso de escritura en la carpeta</translation>
    </message>
    <message>
        <source>a pasta temporária &quot;%1&quot; não existe</source>
        <translation>la carpeta temporal &quot;%1&quot; no existe</translation>
    </message>
    <message>
        <source>a pasta não existe</source>
        <translation>la carpeta no existe</translation>
    </message>
    <message>
        <source>já existe uma pasta com esse nome</source>
        <translation>ya existe una carpeta con ese nombre</translation>
    </message>
    <message>
        <source>a lista tem %1 colunas e uma planilha comporta %2</source>
        <translation>la lista tiene %1 columnas y una planilla admite %2</translation>
    </message>
    <message>
        <source>a linha %1, coluna &quot;%2&quot;, tem um texto de %3 caracteres e uma célula comporta %4</source>
        <translation>la fila %1, columna &quot;%2&quot;, tiene un texto de %3 caracteres y una celda admite %4</translation>
    </message>
</context>
<context>
    <name>FormatsTextFile</name>
    <message>
        <source>Não foi possível criar a pasta &quot;%1&quot;.</source>
        <translation>No se pudo crear la carpeta &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo &quot;%1&quot;: %2</source>
        <translation>No se pudo crear el archivo &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; já foi fechado.</source>
        <translation>El archivo &quot;%1&quot; ya fue cerrado.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;: %2</source>
        <translation>No se pudo grabar el archivo &quot;%1&quot;: %2</translation>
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
    <message>
        <source>%1 a %2</source>
        <comment>a period: its first and last day</comment>
        <translation>%1 a %2</translation>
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
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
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
    <message>
        <source>Bloqueado na SEFAZ</source>
        <translation>Bloqueado en la SEFAZ</translation>
    </message>
</context>
<context>
    <name>PlannersFileImport</name>
    <message>
        <source>Este arquivo já foi processado no retorno %1.</source>
        <translation>Este archivo ya se procesó en el retorno %1.</translation>
    </message>
    <message>
        <source>Gravando os romaneios...</source>
        <translation>Grabando los manifiestos de carga...</translation>
    </message>
    <message>
        <source>O arquivo não é um retorno deste roteirizador; nada foi importado.</source>
        <translation>El archivo no es un retorno de este planificador de rutas; no se importó nada.</translation>
    </message>
    <message>
        <source>Não foi possível importar o arquivo. Ocorreu o seguinte erro: %1</source>
        <translation>No se pudo importar el archivo. Ocurrió el siguiente error: %1</translation>
    </message>
    <message>
        <source>Nenhuma rota nova no período.</source>
        <translation>Ninguna ruta nueva en el período.</translation>
    </message>
    <message>
        <source>Arquivo importado com sucesso!</source>
        <translation>¡Archivo importado con éxito!</translation>
    </message>
    <message>
        <source>Atenção, todos os pedidos devem ter o mesmo idRoute.</source>
        <translation>Atención: todos los pedidos deben tener el mismo idRoute.</translation>
    </message>
    <message>
        <source>Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.</source>
        <translation>¡Los pedidos listados no se importaron, hay inconsistencias en los datos! Por favor, verifique.</translation>
    </message>
    <message>
        <source>Nenhum romaneio foi gerado; corrija o arquivo e importe novamente.</source>
        <translation>No se generó ningún manifiesto de carga; corrija el archivo e impórtelo de nuevo.</translation>
    </message>
    <message>
        <source>Vinculando os pedidos aos romaneios...</source>
        <translation>Vinculando los pedidos a los manifiestos de carga...</translation>
    </message>
    <message>
        <source>Lendo o arquivo de retorno...</source>
        <translation>Leyendo el archivo de retorno...</translation>
    </message>
</context>
<context>
    <name>PlannersFiles</name>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! O &quot;Caminho Arquivo Exportação&quot; (%1) nos Parâmetros Venda aba &quot;Roteirização&quot; não é uma pasta deste computador. Informe o caminho completo de uma pasta, por exemplo /srv/roteirizacao. Por favor verifique.</source>
        <translation>¡OPERACIÓN NO PERMITIDA! La &quot;Ruta archivo exportación&quot; (%1) en Parámetros de venta, pestaña &quot;Ruteo&quot;, no es una carpeta de esta computadora. Indique la ruta completa de una carpeta, por ejemplo /srv/roteirizacao. Por favor, verifique.</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! É necessário configurar o &quot;Caminho Arquivo Exportação&quot; nos Parâmetros Venda aba &quot;Roteirização&quot;. Por favor verifique.</source>
        <translation>¡OPERACIÓN NO PERMITIDA! Es necesario configurar la &quot;Ruta archivo exportación&quot; en Parámetros de venta, pestaña &quot;Ruteo&quot;. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Gerando arquivo %1...</source>
        <translation>Generando el archivo %1...</translation>
    </message>
    <message>
        <source>Não foi possível gerar o arquivo de remessa para clientes! </source>
        <translation>¡No se pudo generar el archivo de envío de clientes! </translation>
    </message>
    <message>
        <source>Não foi possível gerar o arquivo de remessa para produtos! </source>
        <translation>¡No se pudo generar el archivo de envío de productos! </translation>
    </message>
    <message>
        <source>Não foi possível gerar o arquivo de remessa para veículos! </source>
        <translation>¡No se pudo generar el archivo de envío de vehículos! </translation>
    </message>
    <message>
        <source>Não foi possível gerar o arquivo de remessa para pedidos! </source>
        <translation>¡No se pudo generar el archivo de envío de pedidos! </translation>
    </message>
    <message>
        <source>Arquivos gerados com sucesso!</source>
        <translation>¡Archivos generados con éxito!</translation>
    </message>
    <message>
        <source>Gerando Arquivo %1...</source>
        <translation>Generando el archivo %1...</translation>
    </message>
    <message>
        <source>Arquivo gerado com sucesso!</source>
        <translation>¡Archivo generado con éxito!</translation>
    </message>
</context>
<context>
    <name>PlannersPathFind</name>
    <message>
        <source>Não foi possível importar o arquivo!</source>
        <translation>¡No se pudo importar el archivo!</translation>
    </message>
    <message>
        <source>O arquivo selecionado não é válido. Cabeçalho com tamanho diferente de 90</source>
        <translation>El archivo seleccionado no es válido. Encabezado con longitud distinta de 90</translation>
    </message>
    <message>
        <source>O arquivo selecionado não é um arquivo de retorno. Cabeçalho não inicia como HEADER</source>
        <translation>El archivo seleccionado no es un archivo de retorno. El encabezado no comienza con HEADER</translation>
    </message>
    <message>
        <source>quantidade de entregas</source>
        <translation>cantidad de entregas</translation>
    </message>
    <message>
        <source>distância</source>
        <translation>distancia</translation>
    </message>
    <message>
        <source>pedágio</source>
        <translation>peaje</translation>
    </message>
    <message>
        <source>sequência</source>
        <translation>secuencia</translation>
    </message>
    <message>
        <source>cliente</source>
        <translation>cliente</translation>
    </message>
    <message>
        <source>pedido</source>
        <translation>pedido</translation>
    </message>
    <message>
        <source>%1, posições %2 a %3</source>
        <translation>%1, posiciones %2 a %3</translation>
    </message>
    <message>
        <source>Linha %1: linha curta (%2 caracteres); a parada do retorno PathFind vai ao menos até a posição %3 (o pedido).</source>
        <translation>Línea %1: línea corta (%2 caracteres); la parada del retorno PathFind llega al menos hasta la posición %3 (el pedido).</translation>
    </message>
</context>
<context>
    <name>PlannersPlanner</name>
    <message>
        <source>A busca das rotas deste roteirizador ainda não está disponível nesta versão.</source>
        <translation>La búsqueda de rutas de este planificador de rutas todavía no está disponible en esta versión.</translation>
    </message>
    <message>
        <source>O retorno deste roteirizador ainda não está disponível nesta versão.</source>
        <translation>El retorno de este planificador de rutas todavía no está disponible en esta versión.</translation>
    </message>
    <message>
        <source>Integração Pedidos Roteirizador</source>
        <translation>Integración de pedidos con el planificador de rutas</translation>
    </message>
    <message>
        <source>Arquivo gerado com sucesso!</source>
        <translation>¡Archivo generado con éxito!</translation>
    </message>
    <message>
        <source>Não foi possível gerar o arquivo do roteirizador! </source>
        <translation>¡No se pudo generar el archivo del planificador de rutas! </translation>
    </message>
    <message>
        <source>Integração Pedidos Pathfind</source>
        <translation>Integración de pedidos PathFind</translation>
    </message>
    <message>
        <source>Integração Pedidos Ravex 2.0</source>
        <translation>Integración de pedidos Ravex 2.0</translation>
    </message>
    <message>
        <source>Pedidos não integrados: %1</source>
        <translation>Pedidos no integrados: %1</translation>
    </message>
    <message>
        <source>Processo desfazer rota Ravex não permitido.</source>
        <translation>No se permite deshacer una ruta de Ravex.</translation>
    </message>
    <message>
        <source>Integração Pedidos Roadnet</source>
        <translation>Integración de pedidos Roadnet</translation>
    </message>
    <message>
        <source>Integração Pedidos - Visilog</source>
        <translation>Integración de pedidos - Visilog</translation>
    </message>
    <message>
        <source>Arquivos de Texto (*.txt)|*.TXT</source>
        <translation>Archivos de texto (*.txt)|*.TXT</translation>
    </message>
</context>
<context>
    <name>PlannersRavex</name>
    <message>
        <source>Pedido integrado com sucesso...</source>
        <translation>Pedido integrado con éxito...</translation>
    </message>
    <message>
        <source>Enviando Tipo de Cliente...</source>
        <translation>Enviando el tipo de cliente...</translation>
    </message>
    <message>
        <source>Tipo de Cliente enviado com sucesso...</source>
        <translation>Tipo de cliente enviado con éxito...</translation>
    </message>
    <message>
        <source>Enviando Ponto de Referencia...</source>
        <translation>Enviando el punto de referencia...</translation>
    </message>
    <message>
        <source>Ponto de Referência enviado com sucesso...</source>
        <translation>Punto de referencia enviado con éxito...</translation>
    </message>
    <message>
        <source>Enviando Produto: %1</source>
        <translation>Enviando producto: %1</translation>
    </message>
    <message>
        <source>Produto: %1 enviado com sucesso!</source>
        <translation>¡Producto %1 enviado con éxito!</translation>
    </message>
    <message>
        <source>Enviando Pedido</source>
        <translation>Enviando el pedido</translation>
    </message>
    <message>
        <source>Enviando Item: %1</source>
        <translation>Enviando ítem: %1</translation>
    </message>
    <message>
        <source>Itens do Pedido: %1 enviado com sucesso...</source>
        <translation>Ítems del pedido %1 enviados con éxito...</translation>
    </message>
    <message>
        <source>Transportadora não localizada</source>
        <translation>Transportista no encontrado</translation>
    </message>
    <message>
        <source>Enviando Tipo Veículo...</source>
        <translation>Enviando el tipo de vehículo...</translation>
    </message>
    <message>
        <source>Tipo Veículo enviado com sucesso...</source>
        <translation>Tipo de vehículo enviado con éxito...</translation>
    </message>
    <message>
        <source>Localizando Transportadora...</source>
        <translation>Buscando el transportista...</translation>
    </message>
    <message>
        <source>Atualização Transportadora enviado com sucesso...</source>
        <translation>Actualización del transportista enviada con éxito...</translation>
    </message>
    <message>
        <source>Enviando Veículo</source>
        <translation>Enviando el vehículo</translation>
    </message>
    <message>
        <source>Veículo enviado com sucesso...</source>
        <translation>Vehículo enviado con éxito...</translation>
    </message>
    <message>
        <source>Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento</source>
        <translation>Atención: la API de comunicación con el sistema de monitoreo no está configurada. Verifique en Parámetros comerciales, pestaña Sistema de monitoreo</translation>
    </message>
    <message>
        <source>Atenção, pedido %1 não possui id de monitoramento informado </source>
        <translation>Atención: el pedido %1 no tiene informado el id de monitoreo </translation>
    </message>
    <message>
        <source>Atenção, pedido  não possui poi de monitoramento informado </source>
        <translation>Atención: el pedido no tiene informado el POI de monitoreo </translation>
    </message>
    <message>
        <source>Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento</source>
        <translation>Atención: el código PGR predeterminado para la comunicación con el sistema de monitoreo no está configurado. Verifique en Parámetros comerciales, pestaña Sistema de monitoreo</translation>
    </message>
    <message>
        <source>Atenção, recurso login não parametrizado no Console de Integração</source>
        <translation>Atención: el recurso login no está configurado en la Consola de integración</translation>
    </message>
    <message>
        <source>Atenção, recurso %1 não parametrizado na API %2, verifique no console de Integração.</source>
        <translation>Atención: el recurso %1 no está configurado en la API %2; verifique en la consola de integración.</translation>
    </message>
    <message>
        <source>Autenticando...</source>
        <translation>Autenticando...</translation>
    </message>
    <message>
        <source>Erro ao executar %1</source>
        <translation>Error al ejecutar %1</translation>
    </message>
    <message>
        <source>Localizando Rotas</source>
        <translation>Buscando rutas</translation>
    </message>
    <message>
        <source>Nenhuma Roteirização Disponível...</source>
        <translation>Ninguna planificación de rutas disponible...</translation>
    </message>
    <message>
        <source>Rotas Localizadas</source>
        <translation>Rutas encontradas</translation>
    </message>
    <message>
        <source>Iniciando Roteirização</source>
        <translation>Iniciando la planificación de rutas</translation>
    </message>
    <message>
        <source>Rota id: %1 já importada no romaneio %2.</source>
        <translation>Ruta id %1 ya importada en el manifiesto de carga %2.</translation>
    </message>
    <message>
        <source>Roteirização id: %1 concluída...</source>
        <translation>Planificación de ruta id %1 concluida...</translation>
    </message>
    <message>
        <source>Atenção! Veículo não cadastrado, verifique no console de integração</source>
        <translation>¡Atención! Vehículo no registrado; verifique en la consola de integración</translation>
    </message>
    <message>
        <source>Localizando Ítens Rotas...</source>
        <translation>Buscando los ítems de las rutas...</translation>
    </message>
    <message>
        <source>O pedido %1 não é da empresa %2 ou não existe.</source>
        <translation>El pedido %1 no es de la empresa %2 o no existe.</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Grupo de Referência - %1, verifique no console de integração</source>
        <translation>¡Atención! Falla en el envío del grupo de referencia - %1, verifique en la consola de integración</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Ponto de Referência - %1, verifique no console de integração</source>
        <translation>¡Atención! Falla en el envío del punto de referencia - %1, verifique en la consola de integración</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Produto - %1, verifique no console de integração</source>
        <translation>¡Atención! Falla en el envío del producto - %1, verifique en la consola de integración</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Pedido - %1, verique no console de integração</source>
        <translation>¡Atención! Falla en el envío del pedido - %1, verifique en la consola de integración</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio de Itens do Pedido - %1, verifique no console de integração</source>
        <translation>¡Atención! Falla en el envío de los ítems del pedido - %1, verifique en la consola de integración</translation>
    </message>
    <message>
        <source>O veículo %1 não existe ou não tem proprietário e tipo de frota: não pode ser enviado ao Ravex.</source>
        <translation>El vehículo %1 no existe o no tiene propietario y tipo de flota: no se puede enviar a Ravex.</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Tipo Veículo - %1, verifique no console de integração</source>
        <translation>¡Atención! Falla en el envío del tipo de vehículo - %1, verifique en la consola de integración</translation>
    </message>
    <message>
        <source>Atenção! Falha na Consulta da Transportadora - %1, verifique no console de integração</source>
        <translation>¡Atención! Falla en la consulta del transportista - %1, verifique en la consola de integración</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Veículo - %1, verifique no console de integração</source>
        <translation>¡Atención! Falla en el envío del vehículo - %1, verifique en la consola de integración</translation>
    </message>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>¡La secuencia %1 no existe!</translation>
    </message>
    <message>
        <source>A chamada ao serviço %1 em %2 foi interrompida.</source>
        <translation>La llamada al servicio %1 en %2 fue interrumpida.</translation>
    </message>
    <message>
        <source>O serviço %1 em %2 não respondeu em %3 segundos.</source>
        <translation>El servicio %1 en %2 no respondió en %3 segundos.</translation>
    </message>
    <message>
        <source>A resposta do serviço %1 em %2 é grande demais (%3).</source>
        <translation>La respuesta del servicio %1 en %2 es demasiado grande (%3).</translation>
    </message>
    <message>
        <source>Não foi possível comunicar com o serviço %1 em %2: %3</source>
        <translation>No fue posible comunicarse con el servicio %1 en %2: %3</translation>
    </message>
    <message>
        <source>HTTP %1: redirecionamento não seguido. %2</source>
        <translation>HTTP %1: redirección no seguida. %2</translation>
    </message>
    <message>
        <source>HTTP %1: redirecionamento para %2 não seguido. %3</source>
        <translation>HTTP %1: redirección a %2 no seguida. %3</translation>
    </message>
    <message>
        <source>O Ravex enviou %1 em &quot;%2&quot;, que não é um número.</source>
        <translation>Ravex envió %1 en &quot;%2&quot;, que no es un número.</translation>
    </message>
    <message>
        <source>nada</source>
        <translation>nada</translation>
    </message>
    <message>
        <source>O ponteiro do recurso %1 não é uma data e hora (dd/mm/aaaa hh:mm:ss): corrija-o no Console de Integração.</source>
        <translation>El puntero del recurso %1 no es una fecha y hora (dd/mm/aaaa hh:mm:ss): corríjalo en la Consola de integración.</translation>
    </message>
    <message>
        <source>A resposta do Ravex não traz a lista de rotas em &quot;data&quot;.</source>
        <translation>La respuesta de Ravex no trae la lista de rutas en &quot;data&quot;.</translation>
    </message>
    <message>
        <source>Atenção! Falha na Atualização de Rotas - %1, verifique no console de integração</source>
        <translation>¡Atención! Falla en la actualización de rutas - %1, verifique en la consola de integración</translation>
    </message>
    <message>
        <source>Atenção! Falha na Atualização de Ítens Rotas - %1, verifique no console de integração</source>
        <translation>¡Atención! Falla en la actualización de los ítems de las rutas - %1, verifique en la consola de integración</translation>
    </message>
    <message>
        <source>A resposta do Ravex não traz os pedidos da rota em &quot;data&quot;.</source>
        <translation>La respuesta de Ravex no trae los pedidos de la ruta en &quot;data&quot;.</translation>
    </message>
    <message>
        <source>Pedido não é da empresa corrente</source>
        <translation>El pedido no es de la empresa actual</translation>
    </message>
    <message>
        <source>Pedido já está vinculado a um romaneio</source>
        <translation>El pedido ya está vinculado a un manifiesto de carga</translation>
    </message>
    <message>
        <source>Pedido cancelado</source>
        <translation>Pedido cancelado</translation>
    </message>
    <message>
        <source>Pedido %1 não foi vinculado ao romaneio: %2</source>
        <translation>El pedido %1 no se vinculó al manifiesto de carga: %2</translation>
    </message>
</context>
<context>
    <name>PlannersReturnFile</name>
    <message>
        <source>uma pasta</source>
        <translation>una carpeta</translation>
    </message>
    <message>
        <source>um pipe (FIFO)</source>
        <translation>un pipe (FIFO)</translation>
    </message>
    <message>
        <source>um socket</source>
        <translation>un socket</translation>
    </message>
    <message>
        <source>um dispositivo</source>
        <translation>un dispositivo</translation>
    </message>
    <message>
        <source>um arquivo especial</source>
        <translation>un archivo especial</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um arquivo comum, e sim %2.</source>
        <translation>&quot;%1&quot; no es un archivo común, sino %2.</translation>
    </message>
    <message>
        <source>Não foi possível abrir o arquivo &quot;%1&quot;.</source>
        <translation>No se pudo abrir el archivo &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;.</source>
        <translation>No se pudo leer el archivo &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>O arquivo tem %1 MB; um arquivo de retorno tem no máximo %2 MB.</source>
        <translation>El archivo tiene %1 MB; un archivo de retorno tiene como máximo %2 MB.</translation>
    </message>
    <message>
        <source>O arquivo está vazio.</source>
        <translation>El archivo está vacío.</translation>
    </message>
    <message>
        <source>O arquivo não é um arquivo de texto (contém bytes nulos).</source>
        <translation>El archivo no es un archivo de texto (contiene bytes nulos).</translation>
    </message>
    <message>
        <source>O arquivo tem mais de %1 linhas; um arquivo de retorno tem no máximo %1.</source>
        <translation>El archivo tiene más de %1 líneas; un archivo de retorno tiene como máximo %1.</translation>
    </message>
    <message>
        <source>Linha %1: o campo &quot;%2&quot; está vazio.</source>
        <translation>Línea %1: el campo &quot;%2&quot; está vacío.</translation>
    </message>
    <message>
        <source>Linha %1: o campo &quot;%2&quot; não é um número: &quot;%3&quot;.</source>
        <translation>Línea %1: el campo &quot;%2&quot; no es un número: &quot;%3&quot;.</translation>
    </message>
</context>
<context>
    <name>PlannersRoadnet</name>
    <message>
        <source>Linha %1: a linha tem %2 campo(s) separados por &quot;;&quot;; o retorno Roadnet tem 6 (placa;distância;sequência;data;pedido;rota).</source>
        <translation>Línea %1: la línea tiene %2 campo(s) separados por &quot;;&quot;; el retorno Roadnet tiene 6 (placa;distancia;secuencia;fecha;pedido;ruta).</translation>
    </message>
    <message>
        <source>distância</source>
        <translation>distancia</translation>
    </message>
    <message>
        <source>sequência</source>
        <translation>secuencia</translation>
    </message>
    <message>
        <source>Linha %1: &quot;%2&quot; não é uma data válida (ano-mês-dia).</source>
        <translation>Línea %1: &quot;%2&quot; no es una fecha válida (año-mes-día).</translation>
    </message>
    <message>
        <source>pedido</source>
        <translation>pedido</translation>
    </message>
    <message>
        <source>rota</source>
        <translation>ruta</translation>
    </message>
</context>
<context>
    <name>PlannersVisilog</name>
    <message>
        <source>Erro ao Salvar o arquivo no caminho %1</source>
        <translation>Error al guardar el archivo en la ruta %1</translation>
    </message>
    <message>
        <source>A pasta de exportação &quot;%1&quot; não existe.</source>
        <translation>La carpeta de exportación &quot;%1&quot; no existe.</translation>
    </message>
    <message>
        <source>Outro arquivo com este nome foi criado durante a geração.</source>
        <translation>Otro archivo con este nombre se creó durante la generación.</translation>
    </message>
    <message>
        <source>Erro ao abrir o Excel</source>
        <translation>Error al abrir Excel</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. </source>
        <translation>El archivo indicado ya existe. </translation>
    </message>
    <message>
        <source>Deseja sobrescrever o arquivo existente?</source>
        <translation>¿Desea sobrescribir el archivo existente?</translation>
    </message>
    <message>
        <source>na rota %1</source>
        <translation>en la ruta %1</translation>
    </message>
    <message>
        <source>no pedido %1 da rota %2</source>
        <translation>en el pedido %1 de la ruta %2</translation>
    </message>
    <message>
        <source>O retorno do Visilog é inválido: %1</source>
        <translation>El retorno de Visilog no es válido: %1</translation>
    </message>
    <message>
        <source>falta o campo %1 %2.</source>
        <translation>falta el campo %1 %2.</translation>
    </message>
    <message>
        <source>o campo %1 %2 não é um número.</source>
        <translation>el campo %1 %2 no es un número.</translation>
    </message>
    <message>
        <source>o campo %1 %2 não é um texto nem um número.</source>
        <translation>el campo %1 %2 no es un texto ni un número.</translation>
    </message>
    <message>
        <source>o texto não é JSON (%1, posição %2).</source>
        <translation>el texto no es JSON (%1, posición %2).</translation>
    </message>
    <message>
        <source>o texto não é uma lista de rotas.</source>
        <translation>el texto no es una lista de rutas.</translation>
    </message>
    <message>
        <source>a rota %1 não é um objeto.</source>
        <translation>la ruta %1 no es un objeto.</translation>
    </message>
    <message>
        <source>o campo ROT_LISTPED %1 não é uma lista de pedidos.</source>
        <translation>el campo ROT_LISTPED %1 no es una lista de pedidos.</translation>
    </message>
    <message>
        <source>o pedido %1 da rota %2 não é um objeto.</source>
        <translation>el pedido %1 de la ruta %2 no es un objeto.</translation>
    </message>
    <message>
        <source>O endereço do serviço de rotas do Visilog não está configurado (NUVRA_VISILOG_URL).</source>
        <translation>La dirección del servicio de rutas de Visilog no está configurada (NUVRA_VISILOG_URL).</translation>
    </message>
    <message>
        <source>A descrição do serviço de rotas do Visilog em %1 não pôde ser lida: %2</source>
        <translation>No se pudo leer la descripción del servicio de rutas de Visilog en %1: %2</translation>
    </message>
    <message>
        <source>A descrição do serviço de rotas do Visilog em %1 não tem o serviço VisiLog_Rotas_PRO_WS com a porta VisiLog_Rotas_PRO_WSSoap.</source>
        <translation>La descripción del servicio de rutas de Visilog en %1 no tiene el servicio VisiLog_Rotas_PRO_WS con el puerto VisiLog_Rotas_PRO_WSSoap.</translation>
    </message>
    <message>
        <source>A descrição do serviço de rotas do Visilog em %1 indica um endereço sem criptografia (%2); a consulta não foi feita.</source>
        <translation>La descripción del servicio de rutas de Visilog en %1 indica una dirección sin cifrado (%2); no se hizo la consulta.</translation>
    </message>
    <message>
        <source>Não foi possível montar a consulta ao serviço de rotas do Visilog.</source>
        <translation>No se pudo armar la consulta al servicio de rutas de Visilog.</translation>
    </message>
    <message>
        <source>O serviço de rotas do Visilog em %1 deu uma resposta que não é um envelope SOAP (elementos aninhados em mais de %2 níveis).</source>
        <translation>El servicio de rutas de Visilog en %1 dio una respuesta que no es un sobre SOAP (elementos anidados en más de %2 niveles).</translation>
    </message>
    <message>
        <source>O serviço de rotas do Visilog recusou a consulta: </source>
        <translation>El servicio de rutas de Visilog rechazó la consulta: </translation>
    </message>
    <message>
        <source>O serviço de rotas do Visilog em %1 respondeu com %2.</source>
        <translation>El servicio de rutas de Visilog en %1 respondió con %2.</translation>
    </message>
    <message>
        <source>O serviço de rotas do Visilog em %1 não deu a resposta de %2.</source>
        <translation>El servicio de rutas de Visilog en %1 no dio la respuesta de %2.</translation>
    </message>
    <message>
        <source>A descrição do serviço de rotas do Visilog em %1 não pôde ser obtida: %2</source>
        <translation>No se pudo obtener la descripción del servicio de rutas de Visilog en %1: %2</translation>
    </message>
    <message>
        <source>O endereço do serviço de rotas do Visilog (%1) não é um endereço HTTP.</source>
        <translation>La dirección del servicio de rutas de Visilog (%1) no es una dirección HTTP.</translation>
    </message>
    <message>
        <source>Consultando as rotas do Visilog...</source>
        <translation>Consultando las rutas de Visilog...</translation>
    </message>
    <message>
        <source>A consulta ao serviço de rotas do Visilog foi interrompida; nada foi importado.</source>
        <translation>La consulta al servicio de rutas de Visilog se interrumpió; no se importó nada.</translation>
    </message>
    <message>
        <source>O serviço de rotas do Visilog em %1 não respondeu em %2 segundos.</source>
        <translation>El servicio de rutas de Visilog en %1 no respondió en %2 segundos.</translation>
    </message>
    <message>
        <source>A resposta do serviço de rotas do Visilog em %1 passou de %2 MB.</source>
        <translation>La respuesta del servicio de rutas de Visilog en %1 superó los %2 MB.</translation>
    </message>
    <message>
        <source>Não foi possível comunicar com o serviço de rotas do Visilog em %1: %2</source>
        <translation>No se pudo comunicar con el servicio de rutas de Visilog en %1: %2</translation>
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
    <name>RegistrySefaz</name>
    <message>
        <source>O servidor de NF-e não respondeu e não foi consultado de novo nesta verificação: 1 cliente ficou como NAO CONSULTADO.</source>
        <translation>El servidor de NF-e no respondió y no se volvió a consultar en esta verificación: 1 cliente quedó como NO CONSULTADO.</translation>
    </message>
    <message>
        <source>O servidor de NF-e não respondeu e não foi consultado de novo nesta verificação: %1 clientes ficaram como NAO CONSULTADO.</source>
        <translation>El servidor de NF-e no respondió y no se volvió a consultar en esta verificación: %1 clientes quedaron como NO CONSULTADO.</translation>
    </message>
    <message>
        <source>Consultando o Pedido... %1</source>
        <translation>Consultando el pedido... %1</translation>
    </message>
    <message>
        <source>HABILITADO</source>
        <translation>HABILITADO</translation>
    </message>
    <message>
        <source>BLOQUEADO</source>
        <translation>BLOQUEADO</translation>
    </message>
    <message>
        <source>ISENTO</source>
        <translation>EXENTO</translation>
    </message>
    <message>
        <source>NAO CONSULTADO</source>
        <translation>NO CONSULTADO</translation>
    </message>
    <message>
        <source>***ERRO NA CONSULTA A SEFAZ***</source>
        <translation>***ERROR EN LA CONSULTA A LA SEFAZ***</translation>
    </message>
    <message>
        <source>SIM</source>
        <translation>SÍ</translation>
    </message>
    <message>
        <source>NÃO</source>
        <translation>NO</translation>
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
    <message>
        <source>Pendente</source>
        <translation>Pendiente</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Finalizado</translation>
    </message>
</context>
<context>
    <name>StoredTexts</name>
    <message>
        <source>O pedido não é da empresa selecionada.</source>
        <translation>El pedido no es de la empresa seleccionada.</translation>
    </message>
    <message>
        <source>O pedido já está vinculado ao romaneio %1.</source>
        <translation>El pedido ya está vinculado al manifiesto de carga %1.</translation>
    </message>
    <message>
        <source>O pedido está cancelado ou reprovado.</source>
        <translation>El pedido está cancelado o rechazado.</translation>
    </message>
    <message>
        <source>Veículo não cadastrado.</source>
        <translation>Vehículo no registrado.</translation>
    </message>
    <message>
        <source>O pedido é do idRoute %1; todos os pedidos devem ter o mesmo idRoute (%2).</source>
        <translation>El pedido es del idRoute %1; todos los pedidos deben tener el mismo idRoute (%2).</translation>
    </message>
    <message>
        <source>Placa não Cadastrada para a Rota: %1</source>
        <translation>Placa no registrada para la ruta: %1</translation>
    </message>
    <message>
        <source>Não foi configurado a Categoria de Viagem no Parametros de Vendas.</source>
        <translation>No se configuró la categoría de viaje en Parámetros de venta.</translation>
    </message>
    <message>
        <source>Não Existe nenhuma Fornecedor vinculados a Empresa.</source>
        <translation>No hay ningún proveedor vinculado a la empresa.</translation>
    </message>
</context>
<context>
    <name>nuvra::planners::ravex::TF_IntegracaoMonitoramentoViagens</name>
    <message>
        <source>Integração Monitoramento de Viagens</source>
        <translation>Integración de monitoreo de viajes</translation>
    </message>
    <message>
        <source>Romaneio:</source>
        <translation>Manifiesto de carga:</translation>
    </message>
    <message>
        <source>Transportador:</source>
        <translation>Transportista:</translation>
    </message>
    <message>
        <source>Placa:</source>
        <translation>Placa:</translation>
    </message>
    <message>
        <source> Progresso </source>
        <translation> Progreso </translation>
    </message>
    <message>
        <source>Operações</source>
        <translation>Operaciones</translation>
    </message>
    <message>
        <source>Envia Pedidos</source>
        <translation>Enviar pedidos</translation>
    </message>
    <message>
        <source>Envia Carga</source>
        <translation>Enviar carga</translation>
    </message>
    <message>
        <source>Processa Retorno</source>
        <translation>Procesar retorno</translation>
    </message>
</context>
<context>
    <name>nuvra::registry::TF_ConsultaClienteSefazMultiSelecao</name>
    <message>
        <source>Consulta Cliente Sefaz</source>
        <translation>Consulta de clientes en la Sefaz</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Parar a consulta</source>
        <translation>Detener la consulta</translation>
    </message>
    <message>
        <source>Consultando Pedido...</source>
        <translation>Consultando el pedido...</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Pedido</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Situação Sefaz</source>
        <translation>Situación en la Sefaz</translation>
    </message>
    <message>
        <source>Bloqueado</source>
        <translation>Bloqueado</translation>
    </message>
    <message>
        <source>Consulta cancelada.</source>
        <translation>Consulta cancelada.</translation>
    </message>
</context>
</TS>
