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
</TS>
