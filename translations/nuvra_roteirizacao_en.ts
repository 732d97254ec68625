<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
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
        <translation>Usage: nuvra-roteirizacao COMMAND [options]

Commands:
  export   sends the company&apos;s orders to its route planner, as the &quot;Gerar&quot; button does:
           --company N                company (required)
           --from dd/mm/yyyy --to dd/mm/yyyy
                                      period (default: the server&apos;s last 30 days)
           --all | --orders N,N,...   every pending order of the period, or the ones listed
           --resend                   sends the listed orders that were already sent again (with --orders)
           --yes                      answers Yes to the confirmations
           Example: nuvra-roteirizacao export --company 1 --all --yes
  import   processes the route planner&apos;s return, as &quot;Processar Retorno&quot; does:
           --company N FILE             layouts 3 (PathFind) and 5 (Roadnet): the return file
           --company N [--from dd/mm/yyyy --to dd/mm/yyyy]
                                        layout 2 (Visilog): the period&apos;s routes, through the service
           --company N                  layout 4 (Ravex): the routes of the day after the last retrieval,
                                        with the integration&apos;s rows (returns, load manifests, orders)
           --yes                        answers Yes to the confirmation
           --force                      imports the file even if a return of the company that was not
                                        undone already holds it (without it, the file is refused)
           Shows the return and how many load manifests it created, from the first to the last (with
           --verbose, every number), or the list of inconsistencies (exit 1).
           Example: nuvra-roteirizacao import --company 5 RetornoRoadnet.txt --yes
  returns  lists the company&apos;s processed returns of the period (id, date, status, file,
           inconsistencies):
           --company N [--from dd/mm/yyyy --to dd/mm/yyyy]
           Example: nuvra-roteirizacao returns --company 5 --from 01/12/2026 --to 15/12/2026
  load     the route planner&apos;s initial load, as the &quot;Carga Inicial&quot; page; shows the files:
           products --company N (--all | --groups F:G,...)   ticked families:groups
           vehicles --company N (--all | --vehicles A,B,...) vehicles ticked by their code
           clients --company N [--from dd/mm/yyyy --to dd/mm/yyyy]
                                        the period&apos;s clients (default: the last 360 days)
           --yes                        answers Yes to the confirmation
           Example: nuvra-roteirizacao load products --company 1 --all --yes
  undo     undoes a processed return, as &quot;Excluir Rota&quot; does (exit 1 if it was not undone):
           --company N ID [--yes]
           Example: nuvra-roteirizacao undo --company 5 1234 --yes
  watch    imports, with nobody watching, every return file that appears in FOLDER (layouts 3 and 5),
           as import does; the file goes to FOLDER/processados or FOLDER/rejeitados, with a report:
           --company N FOLDER
           --interval S                 seconds between looks (default 5); a file is read only
                                        when two looks in a row find it unchanged and nobody
                                        has it open for writing
           --once                       looks twice, imports what is complete and ends
           Runs until Ctrl-C or SIGTERM, which stop it between two files (exit 0); with --once,
           exit 1 if a file was refused or stayed in the folder.
           Example: nuvra-roteirizacao watch --company 5 /srv/roteirizacao/retornos

General options:
  --language N    1 Portuguese, 2 Spanish, 3 English (default: LC_ALL, LC_MESSAGES or LANG)
  --db CONNINFO   PostgreSQL connection (&quot;dbname=erp user=logistica&quot;); without it, the variables
                  PGHOST, PGDATABASE, PGUSER... The password never goes on the command line:
                  use ~/.pgpass or PGPASSWORD.
  --wait S        waits up to S seconds (default 60) while another user sends the orders
                  or imports a return of the same company, or while a service answers
  --verbose       shows the progress on standard error
  --help          this help

Exit: 0 done; 1 refused, inconsistencies or error (the message goes to standard error); 2 wrong usage;
3 confirmation not answered (--yes missing).
</translation>
    </message>
    <message>
        <source> Não (use --yes para confirmar).</source>
        <translation> No (use --yes to confirm).</translation>
    </message>
    <message>
        <source>%1: nenhum</source>
        <translation>%1: none</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Informe a empresa: --company N.</source>
        <translation>Give the company: --company N.</translation>
    </message>
    <message>
        <source>--from e --to não se aplicam a este comando.</source>
        <translation>--from and --to do not apply to this command.</translation>
    </message>
    <message>
        <source>Data inválida em --%1 (dd/mm/aaaa).</source>
        <translation>Invalid date in --%1 (dd/mm/yyyy).</translation>
    </message>
    <message>
        <source>A data final não pode ser anterior à data inicial.</source>
        <translation>The end date cannot be before the start date.</translation>
    </message>
    <message>
        <source>A empresa %1 não está entre as empresas permitidas ao usuário.</source>
        <translation>Company %1 is not among the companies the user may access.</translation>
    </message>
    <message>
        <source>Retorno: %1</source>
        <translation>Return: %1</translation>
    </message>
    <message>
        <source>Romaneios</source>
        <translation>Load manifests</translation>
    </message>
    <message>
        <source>Pedido	Placa	Mensagem</source>
        <translation>Order	Plate	Message</translation>
    </message>
    <message>
        <source>A empresa %1 não tem parâmetros de roteirização.</source>
        <translation>Company %1 has no routing parameters.</translation>
    </message>
    <message>
        <source>A empresa %1 não recebe retorno (LAYOUT_EXPORTACAO_DADOS %2): o import serve aos layouts 2 (Visilog), 3 (PathFind) e 5 (Roadnet).</source>
        <translation>Company %1 receives no returns (LAYOUT_EXPORTACAO_DADOS %2): import serves layouts 2 (Visilog), 3 (PathFind) and 5 (Roadnet).</translation>
    </message>
    <message>
        <source>Informe um arquivo de retorno: import --company N ARQUIVO.</source>
        <translation>Give a return file: import --company N FILE.</translation>
    </message>
    <message>
        <source>--%1 não se aplica ao import de um arquivo.</source>
        <translation>--%1 does not apply to importing a file.</translation>
    </message>
    <message>
        <source>--%1 não se aplica: as rotas vêm do dia seguinte à última busca.</source>
        <translation>--%1 does not apply: routes are fetched from the day after the last retrieval.</translation>
    </message>
    <message>
        <source>O roteirizador da empresa não usa arquivo: import --company N.</source>
        <translation>The company&apos;s route planner uses no file: import --company N.</translation>
    </message>
    <message>
        <source>O roteirizador da empresa não usa arquivo: import --company N [--from dd/mm/aaaa --to dd/mm/aaaa].</source>
        <translation>The company&apos;s route planner uses no file: import --company N [--from dd/mm/yyyy --to dd/mm/yyyy].</translation>
    </message>
    <message>
        <source>--force só se aplica ao import de um arquivo.</source>
        <translation>--force only applies to importing a file.</translation>
    </message>
    <message>
        <source>Não estão na lista: %1.</source>
        <translation>Not in the list: %1.</translation>
    </message>
    <message>
        <source>Deseja gerar a carga inicial dos veículos selecionados?</source>
        <translation>Generate the initial load of the selected vehicles?</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique.</source>
        <translation>OPERATION NOT ALLOWED! Select at least one vehicle. Please check.</translation>
    </message>
    <message>
        <source>Veículo %1:</source>
        <translation>Vehicle %1:</translation>
    </message>
    <message>
        <source>Informe --all ou --groups F:G,...</source>
        <translation>Give --all or --groups F:G,...</translation>
    </message>
    <message>
        <source>Informe --all ou --vehicles A,B,...</source>
        <translation>Give --all or --vehicles A,B,...</translation>
    </message>
    <message>
        <source>Nenhum pedido a enviar.</source>
        <translation>No orders to send.</translation>
    </message>
    <message>
        <source>Pedidos fora da lista de %1 da empresa no período: %2.</source>
        <translation>Orders not in the company&apos;s list of %1 for the period: %2.</translation>
    </message>
    <message>
        <source>enviados</source>
        <translation>sent orders</translation>
    </message>
    <message>
        <source>pendentes</source>
        <translation>pending orders</translation>
    </message>
    <message>
        <source>--resend não se aplica a esta empresa: o envio só manda o que ainda falta.</source>
        <translation>--resend does not apply to this company: sending only sends what is still missing.</translation>
    </message>
    <message>
        <source>Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?</source>
        <translation>Generate the route planner&apos;s shipment files for the selected orders?</translation>
    </message>
    <message>
        <source>Clientes não consultados na SEFAZ: %1</source>
        <translation>Customers not checked with SEFAZ: %1</translation>
    </message>
    <message>
        <source>Bloqueados na SEFAZ, fora da remessa: %1</source>
        <translation>Blocked by SEFAZ, left out of the shipment: %1</translation>
    </message>
    <message>
        <source>Clientes: %1 (%2 registrados)</source>
        <translation>Customers: %1 (%2 recorded)</translation>
    </message>
    <message>
        <source>Pedidos: %1 (%2 registrados)</source>
        <translation>Orders: %1 (%2 recorded)</translation>
    </message>
    <message>
        <source>Deixados de fora: %1</source>
        <translation>Left out: %1</translation>
    </message>
    <message>
        <source>--language: use 1 (português), 2 (espanhol) ou 3 (inglês).</source>
        <translation>--language: use 1 (Portuguese), 2 (Spanish) or 3 (English).</translation>
    </message>
    <message>
        <source>Opção sem o seu valor: %1</source>
        <translation>Option without its value: %1</translation>
    </message>
    <message>
        <source>Opção desconhecida: --%1</source>
        <translation>Unknown option: --%1</translation>
    </message>
    <message>
        <source>Comando desconhecido: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>--interval e --once só se aplicam ao watch.</source>
        <translation>--interval and --once only apply to watch.</translation>
    </message>
    <message>
        <source>A senha não vai na linha de comando: use ~/.pgpass ou PGPASSWORD.</source>
        <translation>The password does not go on the command line: use ~/.pgpass or PGPASSWORD.</translation>
    </message>
    <message>
        <source>Informe a espera em segundos: --wait S.</source>
        <translation>Give the wait in seconds: --wait S.</translation>
    </message>
    <message>
        <source>A saída foi interrompida: quem a lia fechou a leitura antes do fim. O trabalho foi concluído.</source>
        <translation>Output was interrupted: its reader closed it before the end. The work was completed.</translation>
    </message>
    <message>
        <source>Confirma o envio ao Ravex dos pedidos selecionados?</source>
        <translation>Send the selected orders to Ravex?</translation>
    </message>
    <message>
        <source>Pedido %1:</source>
        <translation>Order %1:</translation>
    </message>
    <message>
        <source>Pedidos não integrados: %1</source>
        <translation>Orders not integrated: %1</translation>
    </message>
    <message>
        <source>Rotas: %1</source>
        <translation>Routes: %1</translation>
    </message>
    <message>
        <source>Retornos</source>
        <translation>Returns</translation>
    </message>
    <message>
        <source>Pedidos vinculados: %1; recusados: %2</source>
        <translation>Orders linked: %1; refused: %2</translation>
    </message>
    <message>
        <source>A busca das rotas não foi concluída: as rotas seguintes serão buscadas na próxima vez.</source>
        <translation>Route retrieval did not finish: the remaining routes will be fetched next time.</translation>
    </message>
    <message>
        <source>id	data	situação	arquivo	inconsistências</source>
        <translation>id	date	status	file	inconsistencies</translation>
    </message>
    <message>
        <source>Informe o retorno: undo --company N ID (um número inteiro).</source>
        <translation>Give the return: undo --company N ID (a whole number).</translation>
    </message>
    <message>
        <source>O retorno %1 não existe (já foi desfeito?).</source>
        <translation>Return %1 does not exist (already undone?).</translation>
    </message>
    <message>
        <source>O retorno %1 não é da empresa %2.</source>
        <translation>Return %1 does not belong to company %2.</translation>
    </message>
    <message>
        <source>Deseja desfazer a rota importada pelo sistema?</source>
        <translation>Undo the route imported by the system?</translation>
    </message>
    <message>
        <source>A rota não pode ser desfeita, verifique o motivo no campo inconsistências.</source>
        <translation>The route cannot be undone; see the reason in the inconsistencies field.</translation>
    </message>
    <message>
        <source>Processo desfazer rota concluído.</source>
        <translation>Route undo completed.</translation>
    </message>
    <message>
        <source>não foi possível criar a pasta %1/</source>
        <translation>could not create the folder %1/</translation>
    </message>
    <message>
        <source>o relatório %1 não foi gravado: %2</source>
        <translation>the report %1 was not written: %2</translation>
    </message>
    <message>
        <source>nenhum nome livre em %1/</source>
        <translation>no free name in %1/</translation>
    </message>
    <message>
        <source>A pasta &quot;%1&quot; não está acessível; nova tentativa na próxima verificação.</source>
        <translation>The folder &quot;%1&quot; is not accessible; trying again at the next check.</translation>
    </message>
    <message>
        <source>%1: visto; será lido quando estiver completo.</source>
        <translation>%1: seen; it will be read once complete.</translation>
    </message>
    <message>
        <source>%1: ainda sendo gravado.</source>
        <translation>%1: still being written.</translation>
    </message>
    <message>
        <source>%1: sem mudança, mas ainda aberto para gravação por outro programa; aguardando.</source>
        <translation>%1: unchanged, but still open for writing by another program; waiting.</translation>
    </message>
    <message>
        <source>%1: sem permissão de leitura; aguardando.</source>
        <translation>%1: no read permission; waiting.</translation>
    </message>
    <message>
        <source>%1: sumiu da pasta antes de ser lido; nada foi importado.</source>
        <translation>%1: disappeared from the folder before it was read; nothing was imported.</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados: %1 Nova tentativa na próxima verificação; os arquivos ficam na pasta.</source>
        <translation>No connection to the database: %1 Trying again at the next check; the files stay in the folder.</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados restabelecida.</source>
        <translation>Connection to the database restored.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados caiu; uma nova foi aberta.</source>
        <translation>The database connection dropped; a new one was opened.</translation>
    </message>
    <message>
        <source>%1: completo; importando.</source>
        <translation>%1: complete; importing.</translation>
    </message>
    <message>
        <source>A empresa %1 não recebe mais arquivos de retorno.</source>
        <translation>Company %1 no longer receives return files.</translation>
    </message>
    <message>
        <source>%1: a conexão com o banco de dados caiu durante a importação; nada foi importado e o arquivo fica na pasta para a próxima tentativa.</source>
        <translation>%1: the database connection dropped during the import; nothing was imported and the file stays in the folder for the next attempt.</translation>
    </message>
    <message>
        <source>%1: outro usuário continua importando um retorno desta empresa; o arquivo fica na pasta para a próxima tentativa.</source>
        <translation>%1: another user is still importing a return of this company; the file stays in the folder for the next attempt.</translation>
    </message>
    <message>
        <source>importado no retorno %1; %2</source>
        <translation>imported in return %1; %2</translation>
    </message>
    <message>
        <source>recusado, %1 inconsistência(s); nada foi importado</source>
        <translation>refused, %1 inconsistency(ies); nothing was imported</translation>
    </message>
    <message>
        <source>não importado: %1</source>
        <translation>not imported: %1</translation>
    </message>
    <message>
        <source>%1: %2; não foi possível movê-lo para %3/ (%4): não será lido de novo enquanto a vigilância durar.</source>
        <translation>%1: %2; could not move it to %3/ (%4): it will not be read again while the watch lasts.</translation>
    </message>
    <message>
        <source>%1: %2; movido para %3%4.</source>
        <translation>%1: %2; moved to %3%4.</translation>
    </message>
    <message>
        <source>, mas %1</source>
        <translation>, but %1</translation>
    </message>
    <message>
        <source>Informe a pasta: watch --company N PASTA [--interval S] [--once].</source>
        <translation>Give the folder: watch --company N FOLDER [--interval S] [--once].</translation>
    </message>
    <message>
        <source>--%1 não se aplica ao watch.</source>
        <translation>--%1 does not apply to watch.</translation>
    </message>
    <message>
        <source>Informe o intervalo entre as verificações em segundos, de 0.1 a 86400: --interval S.</source>
        <translation>Give the interval between checks in seconds, from 0.1 to 86400: --interval S.</translation>
    </message>
    <message>
        <source>A empresa %1 não recebe arquivos de retorno (LAYOUT_EXPORTACAO_DADOS %2): o watch serve aos layouts 3 (PathFind) e 5 (Roadnet).</source>
        <translation>Company %1 receives no return files (LAYOUT_EXPORTACAO_DADOS %2): watch serves layouts 3 (PathFind) and 5 (Roadnet).</translation>
    </message>
    <message>
        <source>A pasta &quot;%1&quot; não existe.</source>
        <translation>The folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma pasta.</source>
        <translation>&quot;%1&quot; is not a folder.</translation>
    </message>
    <message>
        <source>Sem permissão para ler e mover os arquivos da pasta &quot;%1&quot;.</source>
        <translation>No permission to read and move the files of the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>A pasta &quot;%1&quot; é a das remessas da empresa %2 (CAMINHO_GRAVACAO_ARQUIVO_EXP): os arquivos enviados ao roteirizador seriam lidos como retornos. Use uma pasta só para os retornos.</source>
        <translation>The folder &quot;%1&quot; is company %2&apos;s shipment folder (CAMINHO_GRAVACAO_ARQUIVO_EXP): the files sent to the route planner would be read as returns. Use a folder for returns only.</translation>
    </message>
    <message>
        <source>Vigiando a pasta &quot;%1&quot; para a empresa %2 a cada %3 s; Ctrl-C ou SIGTERM para parar.</source>
        <translation>Watching the folder &quot;%1&quot; for company %2 every %3 s; Ctrl-C or SIGTERM to stop.</translation>
    </message>
    <message>
        <source>Vigilância encerrada (%1) entre dois arquivos: nenhuma importação ficou pela metade.</source>
        <translation>Watch ended (%1) between two files: no import was left half done.</translation>
    </message>
    <message>
        <source>Informe --all ou --orders N,N,... (--resend pede --orders).</source>
        <translation>Give --all or --orders N,N,... (--resend needs --orders).</translation>
    </message>
</context>
<context>
    <name>ConsoleWindow</name>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert selection</translation>
    </message>
    <message>
        <source>Gerar arquivo de Conferência no Excel</source>
        <translation>Create a checking file in Excel</translation>
    </message>
    <message>
        <source>Integração Roteirização</source>
        <translation>Route planning integration</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localizar Pedidos</source>
        <translation>Find orders</translation>
    </message>
    <message>
        <source>&amp;Gerar</source>
        <translation>&amp;Generate</translation>
    </message>
    <message>
        <source>Gerar Arquivo Exportação</source>
        <translation>Generate the export file</translation>
    </message>
    <message>
        <source>&amp;Processar Retorno</source>
        <translation>&amp;Process return</translation>
    </message>
    <message>
        <source>Processar Arquivo de Retorno</source>
        <translation>Process the return file</translation>
    </message>
    <message>
        <source>Pedidos</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Pendentes</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Inconsistentes</source>
        <translation>Inconsistent</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Enviados</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issued</translation>
    </message>
    <message>
        <source>Entrega</source>
        <translation>Delivery</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Volumes</source>
        <translation>Packages</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Romaneio</source>
        <translation>Load manifest</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Company name</translation>
    </message>
    <message>
        <source>Nome Fantasia</source>
        <translation>Trade name</translation>
    </message>
    <message>
        <source>Bairro</source>
        <translation>District</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Vendedor</source>
        <translation>Sales rep</translation>
    </message>
    <message>
        <source>Região Venda</source>
        <translation>Sales region</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Roteirizados</source>
        <translation>Routed</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Data Importação</source>
        <translation>Import date</translation>
    </message>
    <message>
        <source>Inconsistências</source>
        <translation>Inconsistencies</translation>
    </message>
    <message>
        <source>Detalhes</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Visualizar Detalhes</source>
        <translation>View details</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Excluir Rota</source>
        <translation>Delete route</translation>
    </message>
    <message>
        <source>Visualizar Arquivo de Retorno</source>
        <translation>View the return file</translation>
    </message>
    <message>
        <source>Carga Inicial</source>
        <translation>Initial load</translation>
    </message>
    <message>
        <source>Produtos</source>
        <translation>Products</translation>
    </message>
    <message>
        <source>Veículos</source>
        <translation>Vehicles</translation>
    </message>
    <message>
        <source>Clientes</source>
        <translation>Customers</translation>
    </message>
    <message>
        <source>ID Ravex</source>
        <translation>Ravex ID</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Proprietário</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>Gerar Carga</source>
        <translation>Generate load</translation>
    </message>
    <message>
        <source>Gerar carga de veículos</source>
        <translation>Generate the vehicles load</translation>
    </message>
    <message>
        <source>Gerar carga de clientes</source>
        <translation>Generate the customers load</translation>
    </message>
    <message>
        <source>Clientes com Fatramento entre</source>
        <translation>Customers invoiced between</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>CEP</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>Gerar carga de produtos</source>
        <translation>Generate the products load</translation>
    </message>
    <message>
        <source>Família</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>A empresa não tem parâmetros de roteirização.</source>
        <translation>The company has no route planning settings.</translation>
    </message>
    <message>
        <source>Enviar</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Consulta cancelada. A lista ficou como estava.</source>
        <translation>Query cancelled. The list was left as it was.</translation>
    </message>
    <message>
        <source>Empresa: %1 — Período: %2 a %3</source>
        <translation>Company: %1 — Period: %2 to %3</translation>
    </message>
    <message>
        <source>Arquivo: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Rotas do período: %1 a %2</source>
        <translation>Routes of the period: %1 to %2</translation>
    </message>
    <message>
        <source>Retorno %1, importado em %2.</source>
        <translation>Return %1, imported on %2.</translation>
    </message>
    <message>
        <source>Deseja desfazer a rota importada pelo sistema?</source>
        <translation>Do you want to undo the route imported by the system?</translation>
    </message>
    <message>
        <source>A rota não pode ser desfeita, verifique o motivo no campo inconsistências.</source>
        <translation>The route cannot be undone; see the reason in the Inconsistencies field.</translation>
    </message>
    <message>
        <source>Processo desfazer rota concluído.</source>
        <translation>Undoing the route is complete.</translation>
    </message>
    <message>
        <source>Consultando os pedidos...</source>
        <translation>Querying the orders...</translation>
    </message>
    <message>
        <source>Selecione a empresa.</source>
        <translation>Select the company.</translation>
    </message>
    <message>
        <source>Nenhum pedido pendente para enviar.</source>
        <translation>No pending orders to send.</translation>
    </message>
    <message>
        <source>Pedido %1</source>
        <translation>Order %1</translation>
    </message>
    <message>
        <source>Pedidos integrados: %1 de %2.</source>
        <translation>Orders integrated: %1 of %2.</translation>
    </message>
    <message>
        <source>%1 Não integrados: %2.</source>
        <translation>%1 Not integrated: %2.</translation>
    </message>
    <message>
        <source>Desmarcando registros...</source>
        <translation>Clearing records...</translation>
    </message>
    <message>
        <source>Selecionando registros...</source>
        <translation>Selecting records...</translation>
    </message>
    <message>
        <source>Invertendo seleção de registros...</source>
        <translation>Inverting the selection of records...</translation>
    </message>
    <message>
        <source>Ocorreu o seguinte erro: %1</source>
        <translation>The following error occurred: %1</translation>
    </message>
    <message>
        <source>Deseja gerar a carga inicial dos veículos selecionados?</source>
        <translation>Do you want to generate the initial load of the selected vehicles?</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique.</source>
        <translation>OPERATION NOT ALLOWED! Select at least one vehicle. Please check.</translation>
    </message>
    <message>
        <source>Informe uma data inicial válida no período.</source>
        <translation>Enter a valid start date for the period.</translation>
    </message>
    <message>
        <source>Informe uma data final válida no período.</source>
        <translation>Enter a valid end date for the period.</translation>
    </message>
    <message>
        <source>A data final não pode ser anterior à data inicial.</source>
        <translation>The end date cannot be before the start date.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão</source>
        <translation>ATTENTION! There is no visible inconsistent data to print</translation>
    </message>
    <message>
        <source>Pedidos Inconsistentes</source>
        <translation>Inconsistent orders</translation>
    </message>
    <message>
        <source>Nenhum programa está configurado para abrir o arquivo de retorno. Ele foi gravado em:</source>
        <translation>No program is set up to open the return file. It was saved to:</translation>
    </message>
    <message>
        <source>Copiar o caminho para a área de transferência?</source>
        <translation>Copy the path to the clipboard?</translation>
    </message>
    <message>
        <source>a</source>
        <comment>between the first and last day of the period</comment>
        <translation>to</translation>
    </message>
    <message>
        <source>e</source>
        <translation>and</translation>
    </message>
</context>
<context>
    <name>DataGrid</name>
    <message>
        <source>Filtrar...</source>
        <translation>Filter...</translation>
    </message>
    <message>
        <source>Linhas mostradas e marcadas; as somas são das marcadas entre as mostradas</source>
        <translation>Rows shown and ticked; the sums are of the ticked rows among those shown</translation>
    </message>
    <message>
        <source>Mostrados: %1    Marcados: %2</source>
        <translation>Shown: %1    Ticked: %2</translation>
    </message>
    <message>
        <source>%1    Página %2 de %3</source>
        <translation>%1    Page %2 of %3</translation>
    </message>
</context>
<context>
    <name>DateField</name>
    <message>
        <source>Calendário (Alt+Seta abaixo)</source>
        <translation>Calendar (Alt+Down arrow)</translation>
    </message>
</context>
<context>
    <name>ErrorHandler</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>ErrorWindow</name>
    <message>
        <source>A conexão com o servidor de banco de dados foi perdida. Feche o sistema e entre novamente; se o problema continuar, procure o suporte.</source>
        <translation>The connection to the database server was lost. Close the system and sign in again; if the problem persists, contact support.</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical details</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>****** Mensagem Exibida ******</source>
        <translation>****** Message shown ******</translation>
    </message>
    <message>
        <source>****** Mensagem Técnica ******</source>
        <translation>****** Technical message ******</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>ExportRun</name>
    <message>
        <source>Confima a geração dos Arquivos de Remessa para os pedidos selecionados?</source>
        <translation>Confirm generating the shipment files for the selected orders?</translation>
    </message>
    <message>
        <source>Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?</source>
        <translation>Confirm generating the route planning files for the selected orders?</translation>
    </message>
    <message>
        <source>Os pedidos %1 foram enviados por outro usuário enquanto esta geração aguardava e ficaram de fora.</source>
        <translation>Orders %1 were sent by another user while this run was waiting and were left out.</translation>
    </message>
    <message>
        <source>Os pedidos %1 já tinham sido enviados por outro usuário e ficaram de fora.</source>
        <translation>Orders %1 had already been sent by another user and were left out.</translation>
    </message>
    <message>
        <source>O arquivo %1 não foi gerado: nenhum pedido desta geração foi marcado como enviado.</source>
        <translation>File %1 was not created: no order of this run was marked as sent.</translation>
    </message>
    <message>
        <source>Os arquivos foram gerados, mas não foi possível registrar o envio: nenhum pedido desta geração foi marcado como enviado.</source>
        <translation>The files were created, but the sending could not be recorded: no order of this run was marked as sent.</translation>
    </message>
    <message>
        <source>Ocorreu o seguinte erro: %1</source>
        <translation>The following error occurred: %1</translation>
    </message>
</context>
<context>
    <name>Form</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a title&gt;</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the window</translation>
    </message>
</context>
<context>
    <name>FormatsTableExport</name>
    <message>
        <source>Não foi possível gravar a planilha &quot;%1&quot;</source>
        <translation>Could not write the spreadsheet &quot;%1&quot;</translation>
    </message>
    <message>
        <source>não há espaço em disco na pasta temporária &quot;%1&quot;</source>
        <translation>there is no disk space in the temporary folder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>não há espaço em disco</source>
        <translation>there is no disk space</translation>
    </message>
    <message>
        <source>sem permissão de escrita na pasta temporária &quot;%1&quot;</source>
        <translation>no write permission in the temporary folder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>sem permissão de escrita na pasta</source>
        <translation>no write permission in the folder</translation>
    </message>
    <message>
        <source>a pasta temporária &quot;%1&quot; não existe</source>
        <translation>the temporary folder &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>a pasta não existe</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>já existe uma pasta com esse nome</source>
        <translation>a folder with that name already exists</translation>
    </message>
    <message>
        <source>a lista tem %1 colunas e uma planilha comporta %2</source>
        <translation>the list has %1 columns and a sheet holds %2</translation>
    </message>
    <message>
        <source>a linha %1, coluna &quot;%2&quot;, tem um texto de %3 caracteres e uma célula comporta %4</source>
        <translation>row %1, column &quot;%2&quot;, has a text of %3 characters and a cell holds %4</translation>
    </message>
</context>
<context>
    <name>FormatsTextFile</name>
    <message>
        <source>Não foi possível criar a pasta &quot;%1&quot;.</source>
        <translation>Could not create the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo &quot;%1&quot;: %2</source>
        <translation>Could not create the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; já foi fechado.</source>
        <translation>The file &quot;%1&quot; was already closed.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;: %2</source>
        <translation>Could not write the file &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>Frame</name>
    <message>
        <source>Outro usuário está gerando os pedidos desta empresa. Aguardando o término...</source>
        <translation>Another user is generating this company&apos;s orders. Waiting for it to finish...</translation>
    </message>
    <message>
        <source>Outro usuário está importando um retorno desta empresa. Aguardando o término...</source>
        <translation>Another user is importing a return for this company. Waiting for it to finish...</translation>
    </message>
    <message>
        <source>Outro usuário continua gerando os pedidos desta empresa. A espera foi interrompida: nenhum arquivo foi gerado e nenhum pedido foi marcado como enviado.</source>
        <translation>Another user is still generating this company&apos;s orders. The wait was stopped: no file was created and no order was marked as sent.</translation>
    </message>
    <message>
        <source>Outro usuário continua importando um retorno desta empresa. A espera foi interrompida: nada foi importado.</source>
        <translation>Another user is still importing a return for this company. The wait was stopped: nothing was imported.</translation>
    </message>
    <message>
        <source>Ocorreu o seguinte erro: %1</source>
        <translation>The following error occurred: %1</translation>
    </message>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>Sequence %1 does not exist!</translation>
    </message>
    <message>
        <source>Tipo de dado inválido!</source>
        <translation>Invalid data type!</translation>
    </message>
</context>
<context>
    <name>GridExport</name>
    <message>
        <source>Exportar dados do grid</source>
        <translation>Export grid data</translation>
    </message>
    <message>
        <source>Arquivo já existe. Deseja substituí-lo?</source>
        <translation>The file already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>Extensão de arquivo não suportada!</source>
        <translation>File extension not supported!</translation>
    </message>
    <message>
        <source>Exportação do grid concluída.</source>
        <translation>Grid export complete.</translation>
    </message>
</context>
<context>
    <name>ImportWindow</name>
    <message>
        <source>Pedido</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Empresa: %1</source>
        <translation>Company: %1</translation>
    </message>
    <message>
        <source>Arquivo: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Importação Pathfind Inconsistências</source>
        <translation>Pathfind import - Inconsistencies</translation>
    </message>
    <message>
        <source>Importação Roadnet Inconsistências</source>
        <translation>Roadnet import - Inconsistencies</translation>
    </message>
    <message>
        <source>Importação de Rotas Visilog</source>
        <translation>Visilog route import</translation>
    </message>
</context>
<context>
    <name>InconsistencyReport</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting posting inconsistencies</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Emissão: %1</source>
        <translation>Issued: %1</translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Page: %1</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <comment>a period: its first and last day</comment>
        <translation>%1 to %2</translation>
    </message>
</context>
<context>
    <name>InitialLoads</name>
    <message>
        <source>Selecione a empresa.</source>
        <translation>Select the company.</translation>
    </message>
    <message>
        <source>Deseja gerar a carga inicial dos produtos selecionados?</source>
        <translation>Do you want to generate the initial load of the selected products?</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. Por favor verifique.</source>
        <translation>OPERATION NOT ALLOWED! Select at least one record. Please check.</translation>
    </message>
    <message>
        <source>Deseja gerar a carga inicial dos veículos selecionados?</source>
        <translation>Do you want to generate the initial load of the selected vehicles?</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique.</source>
        <translation>OPERATION NOT ALLOWED! Select at least one vehicle. Please check.</translation>
    </message>
    <message>
        <source>O envio de veículos ao Ravex é feito pela janela de integração.</source>
        <translation>Vehicles are sent to Ravex from the integration window.</translation>
    </message>
</context>
<context>
    <name>LookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Confirmar a escolha</source>
        <translation>Confirm the choice</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Fechar sem escolher (Esc)</source>
        <translation>Close without choosing (Esc)</translation>
    </message>
    <message>
        <source>Pesquisa</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>&amp;Campo:</source>
        <translation>&amp;Field:</translation>
    </message>
    <message>
        <source>Ope&amp;rador:</source>
        <translation>Ope&amp;rator:</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>&amp;Palavra:</source>
        <translation>&amp;Word:</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Localizar (F3)</source>
        <translation>Find (F3)</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert selection</translation>
    </message>
    <message>
        <source>1 registro</source>
        <translation>1 record</translation>
    </message>
    <message>
        <source>%1 registros</source>
        <translation>%1 records</translation>
    </message>
    <message>
        <source>A pesquisa não tem a coluna %1.</source>
        <translation>The search has no column %1.</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the statuses, &quot;Active&quot; or &quot;Inactive&quot;!</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um número válido para o campo %2.</source>
        <translation>&quot;%1&quot; is not a valid number for the field %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma data válida para o campo %2 (dd/mm/aaaa).</source>
        <translation>&quot;%1&quot; is not a valid date for the field %2 (dd/mm/yyyy).</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Error in the filter!</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Campo de ordenação inválido: &quot;%1&quot;.</source>
        <translation>Invalid sort field: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ManifestDetails</name>
    <message>
        <source>%1 (ordem %2)</source>
        <translation>%1 (stop %2)</translation>
    </message>
    <message>
        <source>Selecione um romaneio para ver o mapa.</source>
        <translation>Select a load manifest to see the map.</translation>
    </message>
    <message>
        <source>Nenhum pedido do romaneio tem coordenadas.</source>
        <translation>No order of the load manifest has coordinates.</translation>
    </message>
    <message>
        <source>Romaneio %1</source>
        <translation>Load manifest %1</translation>
    </message>
    <message>
        <source>Extensão de arquivo não suportada!</source>
        <translation>File extension not supported!</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;: %2</source>
        <translation>Could not write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Pedidos Detalhes</source>
        <translation>Order details</translation>
    </message>
    <message>
        <source>Retorno: </source>
        <translation>Return: </translation>
    </message>
    <message>
        <source>Exportar imagem</source>
        <translation>Export image</translation>
    </message>
    <message>
        <source>Salvar o mapa do romaneio em PNG ou SVG</source>
        <translation>Save the load manifest&apos;s map as PNG or SVG</translation>
    </message>
    <message>
        <source>Retorno: %1</source>
        <translation>Return: %1</translation>
    </message>
    <message>
        <source>Romaneio</source>
        <translation>Load manifest</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>ID Ravex</source>
        <translation>Ravex ID</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Departure date</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issued</translation>
    </message>
    <message>
        <source>Hora Saída</source>
        <translation>Departure time</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Proprietário</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>Pedidos sem coordenadas: %1</source>
        <translation>Orders without coordinates: %1</translation>
    </message>
    <message>
        <source>Imagem PNG (*.png)|*.PNG|Imagem SVG (*.svg)|*.SVG</source>
        <translation>PNG image (*.png)|*.PNG|SVG image (*.svg)|*.SVG</translation>
    </message>
    <message>
        <source>Arquivo já existe. Deseja substituí-lo?</source>
        <translation>The file already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>Exportação da imagem concluída.</source>
        <translation>Image export complete.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
</context>
<context>
    <name>OrderLists</name>
    <message>
        <source>Selecione a empresa.</source>
        <translation>Select the company.</translation>
    </message>
    <message>
        <source>As colunas da lista mudaram: use Localizar.</source>
        <translation>The list&apos;s columns changed: use Find.</translation>
    </message>
    <message>
        <source>Bloqueado na SEFAZ</source>
        <translation>Blocked by SEFAZ</translation>
    </message>
</context>
<context>
    <name>PlannersFileImport</name>
    <message>
        <source>Este arquivo já foi processado no retorno %1.</source>
        <translation>This file was already processed in return %1.</translation>
    </message>
    <message>
        <source>Gravando os romaneios...</source>
        <translation>Saving the load manifests...</translation>
    </message>
    <message>
        <source>O arquivo não é um retorno deste roteirizador; nada foi importado.</source>
        <translation>The file is not a return of this route planner; nothing was imported.</translation>
    </message>
    <message>
        <source>Não foi possível importar o arquivo. Ocorreu o seguinte erro: %1</source>
        <translation>Could not import the file. The following error occurred: %1</translation>
    </message>
    <message>
        <source>Nenhuma rota nova no período.</source>
        <translation>No new routes in the period.</translation>
    </message>
    <message>
        <source>Arquivo importado com sucesso!</source>
        <translation>File imported successfully!</translation>
    </message>
    <message>
        <source>Atenção, todos os pedidos devem ter o mesmo idRoute.</source>
        <translation>Attention: all orders must have the same idRoute.</translation>
    </message>
    <message>
        <source>Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.</source>
        <translation>The listed orders were not imported: the data has inconsistencies! Please check.</translation>
    </message>
    <message>
        <source>Nenhum romaneio foi gerado; corrija o arquivo e importe novamente.</source>
        <translation>No load manifest was created; correct the file and import it again.</translation>
    </message>
    <message>
        <source>Vinculando os pedidos aos romaneios...</source>
        <translation>Linking the orders to the load manifests...</translation>
    </message>
    <message>
        <source>Lendo o arquivo de retorno...</source>
        <translation>Reading the return file...</translation>
    </message>
</context>
<context>
    <name>PlannersFiles</name>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! O &quot;Caminho Arquivo Exportação&quot; (%1) nos Parâmetros Venda aba &quot;Roteirização&quot; não é uma pasta deste computador. Informe o caminho completo de uma pasta, por exemplo /srv/roteirizacao. Por favor verifique.</source>
        <translation>OPERATION NOT ALLOWED! The &quot;Export file path&quot; (%1) in Sales Settings, &quot;Routing&quot; tab, is not a folder of this computer. Give the full path of a folder, for example /srv/roteirizacao. Please check.</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! É necessário configurar o &quot;Caminho Arquivo Exportação&quot; nos Parâmetros Venda aba &quot;Roteirização&quot;. Por favor verifique.</source>
        <translation>OPERATION NOT ALLOWED! The &quot;Export file path&quot; must be set in Sales Settings, &quot;Routing&quot; tab. Please check.</translation>
    </message>
    <message>
        <source>Gerando arquivo %1...</source>
        <translation>Generating the file %1...</translation>
    </message>
    <message>
        <source>Não foi possível gerar o arquivo de remessa para clientes! </source>
        <translation>Could not generate the customers shipment file! </translation>
    </message>
    <message>
        <source>Não foi possível gerar o arquivo de remessa para produtos! </source>
        <translation>Could not generate the products shipment file! </translation>
    </message>
    <message>
        <source>Não foi possível gerar o arquivo de remessa para veículos! </source>
        <translation>Could not generate the vehicles shipment file! </translation>
    </message>
    <message>
        <source>Não foi possível gerar o arquivo de remessa para pedidos! </source>
        <translation>Could not generate the orders shipment file! </translation>
    </message>
    <message>
        <source>Arquivos gerados com sucesso!</source>
        <translation>Files generated successfully!</translation>
    </message>
    <message>
        <source>Gerando Arquivo %1...</source>
        <translation>Generating the file %1...</translation>
    </message>
    <message>
        <source>Arquivo gerado com sucesso!</source>
        <translation>File generated successfully!</translation>
    </message>
</context>
<context>
    <name>PlannersPathFind</name>
    <message>
        <source>Não foi possível importar o arquivo!</source>
        <translation>Could not import the file!</translation>
    </message>
    <message>
        <source>O arquivo selecionado não é válido. Cabeçalho com tamanho diferente de 90</source>
        <translation>The selected file is not valid. The header&apos;s length is not 90</translation>
    </message>
    <message>
        <source>O arquivo selecionado não é um arquivo de retorno. Cabeçalho não inicia como HEADER</source>
        <translation>The selected file is not a return file. The header does not start with HEADER</translation>
    </message>
    <message>
        <source>quantidade de entregas</source>
        <translation>number of deliveries</translation>
    </message>
    <message>
        <source>distância</source>
        <translation>distance</translation>
    </message>
    <message>
        <source>pedágio</source>
        <translation>toll</translation>
    </message>
    <message>
        <source>sequência</source>
        <translation>sequence</translation>
    </message>
    <message>
        <source>cliente</source>
        <translation>customer</translation>
    </message>
    <message>
        <source>pedido</source>
        <translation>order</translation>
    </message>
    <message>
        <source>%1, posições %2 a %3</source>
        <translation>%1, positions %2 to %3</translation>
    </message>
    <message>
        <source>Linha %1: linha curta (%2 caracteres); a parada do retorno PathFind vai ao menos até a posição %3 (o pedido).</source>
        <translation>Line %1: short line (%2 characters); a stop of the PathFind return reaches at least position %3 (the order).</translation>
    </message>
</context>
<context>
    <name>PlannersPlanner</name>
    <message>
        <source>A busca das rotas deste roteirizador ainda não está disponível nesta versão.</source>
        <translation>Retrieving routes from this route planner is not available in this version yet.</translation>
    </message>
    <message>
        <source>O retorno deste roteirizador ainda não está disponível nesta versão.</source>
        <translation>This route planner&apos;s return is not available in this version yet.</translation>
    </message>
    <message>
        <source>Integração Pedidos Roteirizador</source>
        <translation>Route Planner Order Integration</translation>
    </message>
    <message>
        <source>Arquivo gerado com sucesso!</source>
        <translation>File generated successfully!</translation>
    </message>
    <message>
        <source>Não foi possível gerar o arquivo do roteirizador! </source>
        <translation>Could not generate the route planner&apos;s file! </translation>
    </message>
    <message>
        <source>Integração Pedidos Pathfind</source>
        <translation>PathFind Order Integration</translation>
    </message>
    <message>
        <source>Integração Pedidos Ravex 2.0</source>
        <translation>Ravex 2.0 Order Integration</translation>
    </message>
    <message>
        <source>Pedidos não integrados: %1</source>
        <translation>Orders not integrated: %1</translation>
    </message>
    <message>
        <source>Processo desfazer rota Ravex não permitido.</source>
        <translation>Undoing a Ravex route is not allowed.</translation>
    </message>
    <message>
        <source>Integração Pedidos Roadnet</source>
        <translation>Roadnet Order Integration</translation>
    </message>
    <message>
        <source>Integração Pedidos - Visilog</source>
        <translation>Order Integration - Visilog</translation>
    </message>
    <message>
        <source>Arquivos de Texto (*.txt)|*.TXT</source>
        <translation>Text files (*.txt)|*.TXT</translation>
    </message>
</context>
<context>
    <name>PlannersRavex</name>
    <message>
        <source>Pedido integrado com sucesso...</source>
        <translation>Order integrated successfully...</translation>
    </message>
    <message>
        <source>Enviando Tipo de Cliente...</source>
        <translation>Sending the customer type...</translation>
    </message>
    <message>
        <source>Tipo de Cliente enviado com sucesso...</source>
        <translation>Customer type sent successfully...</translation>
    </message>
    <message>
        <source>Enviando Ponto de Referencia...</source>
        <translation>Sending the reference point...</translation>
    </message>
    <message>
        <source>Ponto de Referência enviado com sucesso...</source>
        <translation>Reference point sent successfully...</translation>
    </message>
    <message>
        <source>Enviando Produto: %1</source>
        <translation>Sending product: %1</translation>
    </message>
    <message>
        <source>Produto: %1 enviado com sucesso!</source>
        <translation>Product %1 sent successfully!</translation>
    </message>
    <message>
        <source>Enviando Pedido</source>
        <translation>Sending the order</translation>
    </message>
    <message>
        <source>Enviando Item: %1</source>
        <translation>Sending item: %1</translation>
    </message>
    <message>
        <source>Itens do Pedido: %1 enviado com sucesso...</source>
        <translation>Order items %1 sent successfully...</translation>
    </message>
    <message>
        <source>Transportadora não localizada</source>
        <translation>Carrier not found</translation>
    </message>
    <message>
        <source>Enviando Tipo Veículo...</source>
        <translation>Sending the vehicle type...</translation>
    </message>
    <message>
        <source>Tipo Veículo enviado com sucesso...</source>
        <translation>Vehicle type sent successfully...</translation>
    </message>
    <message>
        <source>Localizando Transportadora...</source>
        <translation>Looking up the carrier...</translation>
    </message>
    <message>
        <source>Atualização Transportadora enviado com sucesso...</source>
        <translation>Carrier update sent successfully...</translation>
    </message>
    <message>
        <source>Enviando Veículo</source>
        <translation>Sending the vehicle</translation>
    </message>
    <message>
        <source>Veículo enviado com sucesso...</source>
        <translation>Vehicle sent successfully...</translation>
    </message>
    <message>
        <source>Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento</source>
        <translation>Attention: the API for the tracking system is not set up. Check Commercial Settings, Tracking System tab</translation>
    </message>
    <message>
        <source>Atenção, pedido %1 não possui id de monitoramento informado </source>
        <translation>Attention: order %1 has no tracking id </translation>
    </message>
    <message>
        <source>Atenção, pedido  não possui poi de monitoramento informado </source>
        <translation>Attention: the order has no tracking POI </translation>
    </message>
    <message>
        <source>Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento</source>
        <translation>Attention: the default PGR code for the tracking system is not set up. Check Commercial Settings, Tracking System tab</translation>
    </message>
    <message>
        <source>Atenção, recurso login não parametrizado no Console de Integração</source>
        <translation>Attention: the login resource is not set up in the Integration Console</translation>
    </message>
    <message>
        <source>Atenção, recurso %1 não parametrizado na API %2, verifique no console de Integração.</source>
        <translation>Attention: resource %1 is not set up in API %2; check the integration console.</translation>
    </message>
    <message>
        <source>Autenticando...</source>
        <translation>Authenticating...</translation>
    </message>
    <message>
        <source>Erro ao executar %1</source>
        <translation>Error running %1</translation>
    </message>
    <message>
        <source>Localizando Rotas</source>
        <translation>Looking up routes</translation>
    </message>
    <message>
        <source>Nenhuma Roteirização Disponível...</source>
        <translation>No route plan available...</translation>
    </message>
    <message>
        <source>Rotas Localizadas</source>
        <translation>Routes found</translation>
    </message>
    <message>
        <source>Iniciando Roteirização</source>
        <translation>Starting the route plan</translation>
    </message>
    <message>
        <source>Rota id: %1 já importada no romaneio %2.</source>
        <translation>Route id %1 already imported in load manifest %2.</translation>
    </message>
    <message>
        <source>Roteirização id: %1 concluída...</source>
        <translation>Route plan id %1 completed...</translation>
    </message>
    <message>
        <source>Atenção! Veículo não cadastrado, verifique no console de integração</source>
        <translation>Attention! Vehicle not registered; check the integration console</translation>
    </message>
    <message>
        <source>Localizando Ítens Rotas...</source>
        <translation>Looking up the route items...</translation>
    </message>
    <message>
        <source>O pedido %1 não é da empresa %2 ou não existe.</source>
        <translation>Order %1 does not belong to company %2 or does not exist.</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Grupo de Referência - %1, verifique no console de integração</source>
        <translation>Attention! Sending the reference group failed - %1, check the integration console</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Ponto de Referência - %1, verifique no console de integração</source>
        <translation>Attention! Sending the reference point failed - %1, check the integration console</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Produto - %1, verifique no console de integração</source>
        <translation>Attention! Sending the product failed - %1, check the integration console</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Pedido - %1, verique no console de integração</source>
        <translation>Attention! Sending the order failed - %1, check the integration console</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio de Itens do Pedido - %1, verifique no console de integração</source>
        <translation>Attention! Sending the order items failed - %1, check the integration console</translation>
    </message>
    <message>
        <source>O veículo %1 não existe ou não tem proprietário e tipo de frota: não pode ser enviado ao Ravex.</source>
        <translation>Vehicle %1 does not exist or has no owner and fleet type: it cannot be sent to Ravex.</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Tipo Veículo - %1, verifique no console de integração</source>
        <translation>Attention! Sending the vehicle type failed - %1, check the integration console</translation>
    </message>
    <message>
        <source>Atenção! Falha na Consulta da Transportadora - %1, verifique no console de integração</source>
        <translation>Attention! Looking up the carrier failed - %1, check the integration console</translation>
    </message>
    <message>
        <source>Atenção! Falha no Envio do Veículo - %1, verifique no console de integração</source>
        <translation>Attention! Sending the vehicle failed - %1, check the integration console</translation>
    </message>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>Sequence %1 does not exist!</translation>
    </message>
    <message>
        <source>A chamada ao serviço %1 em %2 foi interrompida.</source>
        <translation>The call to the %1 service at %2 was interrupted.</translation>
    </message>
    <message>
        <source>O serviço %1 em %2 não respondeu em %3 segundos.</source>
        <translation>The %1 service at %2 did not answer within %3 seconds.</translation>
    </message>
    <message>
        <source>A resposta do serviço %1 em %2 é grande demais (%3).</source>
        <translation>The answer of the %1 service at %2 is too large (%3).</translation>
    </message>
    <message>
        <source>Não foi possível comunicar com o serviço %1 em %2: %3</source>
        <translation>Could not reach the %1 service at %2: %3</translation>
    </message>
    <message>
        <source>HTTP %1: redirecionamento não seguido. %2</source>
        <translation>HTTP %1: redirect not followed. %2</translation>
    </message>
    <message>
        <source>HTTP %1: redirecionamento para %2 não seguido. %3</source>
        <translation>HTTP %1: redirect to %2 not followed. %3</translation>
    </message>
    <message>
        <source>O Ravex enviou %1 em &quot;%2&quot;, que não é um número.</source>
        <translation>Ravex sent %1 in &quot;%2&quot;, which is not a number.</translation>
    </message>
    <message>
        <source>nada</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>O ponteiro do recurso %1 não é uma data e hora (dd/mm/aaaa hh:mm:ss): corrija-o no Console de Integração.</source>
        <translation>The pointer of resource %1 is not a date and time (dd/mm/yyyy hh:mm:ss): correct it in the Integration Console.</translation>
    </message>
    <message>
        <source>A resposta do Ravex não traz a lista de rotas em &quot;data&quot;.</source>
        <translation>Ravex&apos;s answer has no list of routes in &quot;data&quot;.</translation>
    </message>
    <message>
        <source>Atenção! Falha na Atualização de Rotas - %1, verifique no console de integração</source>
        <translation>Attention! Updating the routes failed - %1, check the integration console</translation>
    </message>
    <message>
        <source>Atenção! Falha na Atualização de Ítens Rotas - %1, verifique no console de integração</source>
        <translation>Attention! Updating the route items failed - %1, check the integration console</translation>
    </message>
    <message>
        <source>A resposta do Ravex não traz os pedidos da rota em &quot;data&quot;.</source>
        <translation>Ravex&apos;s answer has no orders of the route in &quot;data&quot;.</translation>
    </message>
    <message>
        <source>Pedido não é da empresa corrente</source>
        <translation>The order does not belong to the current company</translation>
    </message>
    <message>
        <source>Pedido já está vinculado a um romaneio</source>
        <translation>The order is already on a load manifest</translation>
    </message>
    <message>
        <source>Pedido cancelado</source>
        <translation>Order cancelled</translation>
    </message>
    <message>
        <source>Pedido %1 não foi vinculado ao romaneio: %2</source>
        <translation>Order %1 was not added to the load manifest: %2</translation>
    </message>
</context>
<context>
    <name>PlannersReturnFile</name>
    <message>
        <source>uma pasta</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>um pipe (FIFO)</source>
        <translation>a pipe (FIFO)</translation>
    </message>
    <message>
        <source>um socket</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>um dispositivo</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>um arquivo especial</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um arquivo comum, e sim %2.</source>
        <translation>&quot;%1&quot; is not a regular file but %2.</translation>
    </message>
    <message>
        <source>Não foi possível abrir o arquivo &quot;%1&quot;.</source>
        <translation>Could not open the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;.</source>
        <translation>Could not read the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>O arquivo tem %1 MB; um arquivo de retorno tem no máximo %2 MB.</source>
        <translation>The file has %1 MB; a return file has at most %2 MB.</translation>
    </message>
    <message>
        <source>O arquivo está vazio.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>O arquivo não é um arquivo de texto (contém bytes nulos).</source>
        <translation>The file is not a text file (it contains null bytes).</translation>
    </message>
    <message>
        <source>O arquivo tem mais de %1 linhas; um arquivo de retorno tem no máximo %1.</source>
        <translation>The file has more than %1 lines; a return file has at most %1.</translation>
    </message>
    <message>
        <source>Linha %1: o campo &quot;%2&quot; está vazio.</source>
        <translation>Line %1: the field &quot;%2&quot; is empty.</translation>
    </message>
    <message>
        <source>Linha %1: o campo &quot;%2&quot; não é um número: &quot;%3&quot;.</source>
        <translation>Line %1: the field &quot;%2&quot; is not a number: &quot;%3&quot;.</translation>
    </message>
</context>
<context>
    <name>PlannersRoadnet</name>
    <message>
        <source>Linha %1: a linha tem %2 campo(s) separados por &quot;;&quot;; o retorno Roadnet tem 6 (placa;distância;sequência;data;pedido;rota).</source>
        <translation>Line %1: the line has %2 field(s) separated by &quot;;&quot;; the Roadnet return has 6 (plate;distance;sequence;date;order;route).</translation>
    </message>
    <message>
        <source>distância</source>
        <translation>distance</translation>
    </message>
    <message>
        <source>sequência</source>
        <translation>sequence</translation>
    </message>
    <message>
        <source>Linha %1: &quot;%2&quot; não é uma data válida (ano-mês-dia).</source>
        <translation>Line %1: &quot;%2&quot; is not a valid date (year-month-day).</translation>
    </message>
    <message>
        <source>pedido</source>
        <translation>order</translation>
    </message>
    <message>
        <source>rota</source>
        <translation>route</translation>
    </message>
</context>
<context>
    <name>PlannersVisilog</name>
    <message>
        <source>Erro ao Salvar o arquivo no caminho %1</source>
        <translation>Error saving the file to the path %1</translation>
    </message>
    <message>
        <source>A pasta de exportação &quot;%1&quot; não existe.</source>
        <translation>The export folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Outro arquivo com este nome foi criado durante a geração.</source>
        <translation>Another file with this name was created while generating.</translation>
    </message>
    <message>
        <source>Erro ao abrir o Excel</source>
        <translation>Error opening Excel</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. </source>
        <translation>The file given already exists. </translation>
    </message>
    <message>
        <source>Deseja sobrescrever o arquivo existente?</source>
        <translation>Overwrite the existing file?</translation>
    </message>
    <message>
        <source>na rota %1</source>
        <translation>in route %1</translation>
    </message>
    <message>
        <source>no pedido %1 da rota %2</source>
        <translation>in order %1 of route %2</translation>
    </message>
    <message>
        <source>O retorno do Visilog é inválido: %1</source>
        <translation>The Visilog return is invalid: %1</translation>
    </message>
    <message>
        <source>falta o campo %1 %2.</source>
        <translation>the field %1 is missing %2.</translation>
    </message>
    <message>
        <source>o campo %1 %2 não é um número.</source>
        <translation>the field %1 %2 is not a number.</translation>
    </message>
    <message>
        <source>o campo %1 %2 não é um texto nem um número.</source>
        <translation>the field %1 %2 is neither a text nor a number.</translation>
    </message>
    <message>
        <source>o texto não é JSON (%1, posição %2).</source>
        <translation>the text is not JSON (%1, position %2).</translation>
    </message>
    <message>
        <source>o texto não é uma lista de rotas.</source>
        <translation>the text is not a list of routes.</translation>
    </message>
    <message>
        <source>a rota %1 não é um objeto.</source>
        <translation>route %1 is not an object.</translation>
    </message>
    <message>
        <source>o campo ROT_LISTPED %1 não é uma lista de pedidos.</source>
        <translation>the field ROT_LISTPED %1 is not a list of orders.</translation>
    </message>
    <message>
        <source>o pedido %1 da rota %2 não é um objeto.</source>
        <translation>order %1 of route %2 is not an object.</translation>
    </message>
    <message>
        <source>O endereço do serviço de rotas do Visilog não está configurado (NUVRA_VISILOG_URL).</source>
        <translation>The address of Visilog&apos;s route service is not set (NUVRA_VISILOG_URL).</translation>
    </message>
    <message>
        <source>A descrição do serviço de rotas do Visilog em %1 não pôde ser lida: %2</source>
        <translation>The description of Visilog&apos;s route service at %1 could not be read: %2</translation>
    </message>
    <message>
        <source>A descrição do serviço de rotas do Visilog em %1 não tem o serviço VisiLog_Rotas_PRO_WS com a porta VisiLog_Rotas_PRO_WSSoap.</source>
        <translation>The description of Visilog&apos;s route service at %1 has no service VisiLog_Rotas_PRO_WS with the port VisiLog_Rotas_PRO_WSSoap.</translation>
    </message>
    <message>
        <source>A descrição do serviço de rotas do Visilog em %1 indica um endereço sem criptografia (%2); a consulta não foi feita.</source>
        <translation>The description of Visilog&apos;s route service at %1 gives an unencrypted address (%2); the query was not made.</translation>
    </message>
    <message>
        <source>Não foi possível montar a consulta ao serviço de rotas do Visilog.</source>
        <translation>Could not build the query to Visilog&apos;s route service.</translation>
    </message>
    <message>
        <source>O serviço de rotas do Visilog em %1 deu uma resposta que não é um envelope SOAP (elementos aninhados em mais de %2 níveis).</source>
        <translation>Visilog&apos;s route service at %1 gave an answer that is not a SOAP envelope (elements nested more than %2 levels deep).</translation>
    </message>
    <message>
        <source>O serviço de rotas do Visilog recusou a consulta: </source>
        <translation>Visilog&apos;s route service refused the query: </translation>
    </message>
    <message>
        <source>O serviço de rotas do Visilog em %1 respondeu com %2.</source>
        <translation>Visilog&apos;s route service at %1 answered with %2.</translation>
    </message>
    <message>
        <source>O serviço de rotas do Visilog em %1 não deu a resposta de %2.</source>
        <translation>Visilog&apos;s route service at %1 did not give the answer of %2.</translation>
    </message>
    <message>
        <source>A descrição do serviço de rotas do Visilog em %1 não pôde ser obtida: %2</source>
        <translation>The description of Visilog&apos;s route service at %1 could not be fetched: %2</translation>
    </message>
    <message>
        <source>O endereço do serviço de rotas do Visilog (%1) não é um endereço HTTP.</source>
        <translation>The address of Visilog&apos;s route service (%1) is not an HTTP address.</translation>
    </message>
    <message>
        <source>Consultando as rotas do Visilog...</source>
        <translation>Querying Visilog&apos;s routes...</translation>
    </message>
    <message>
        <source>A consulta ao serviço de rotas do Visilog foi interrompida; nada foi importado.</source>
        <translation>The query to Visilog&apos;s route service was interrupted; nothing was imported.</translation>
    </message>
    <message>
        <source>O serviço de rotas do Visilog em %1 não respondeu em %2 segundos.</source>
        <translation>Visilog&apos;s route service at %1 did not answer within %2 seconds.</translation>
    </message>
    <message>
        <source>A resposta do serviço de rotas do Visilog em %1 passou de %2 MB.</source>
        <translation>The answer of Visilog&apos;s route service at %1 exceeded %2 MB.</translation>
    </message>
    <message>
        <source>Não foi possível comunicar com o serviço de rotas do Visilog em %1: %2</source>
        <translation>Could not reach Visilog&apos;s route service at %1: %2</translation>
    </message>
</context>
<context>
    <name>Plugin</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server&apos;s date/time is very different from this computer&apos;s.</translation>
    </message>
</context>
<context>
    <name>ProcessReturn</name>
    <message>
        <source>Deseja Confirmar o Processo de Retorno?</source>
        <translation>Do you want to confirm processing the return?</translation>
    </message>
    <message>
        <source>Atenção! Selecione a empresa que deseja fazer a importação.</source>
        <translation>Attention! Select the company to import for.</translation>
    </message>
    <message>
        <source>Não foi Encontrada rotas Ativas nesse Período!</source>
        <translation>No active routes were found in this period!</translation>
    </message>
    <message>
        <source>Arquivo de retorno</source>
        <translation>Return file</translation>
    </message>
</context>
<context>
    <name>ProgressPanel</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>RegistrySefaz</name>
    <message>
        <source>O servidor de NF-e não respondeu e não foi consultado de novo nesta verificação: 1 cliente ficou como NAO CONSULTADO.</source>
        <translation>The NF-e server did not answer and was not queried again in this check: 1 customer was left as NOT CONSULTED.</translation>
    </message>
    <message>
        <source>O servidor de NF-e não respondeu e não foi consultado de novo nesta verificação: %1 clientes ficaram como NAO CONSULTADO.</source>
        <translation>The NF-e server did not answer and was not queried again in this check: %1 customers were left as NOT CONSULTED.</translation>
    </message>
    <message>
        <source>Consultando o Pedido... %1</source>
        <translation>Checking order... %1</translation>
    </message>
    <message>
        <source>HABILITADO</source>
        <translation>ENABLED</translation>
    </message>
    <message>
        <source>BLOQUEADO</source>
        <translation>BLOCKED</translation>
    </message>
    <message>
        <source>ISENTO</source>
        <translation>EXEMPT</translation>
    </message>
    <message>
        <source>NAO CONSULTADO</source>
        <translation>NOT CONSULTED</translation>
    </message>
    <message>
        <source>***ERRO NA CONSULTA A SEFAZ***</source>
        <translation>***SEFAZ CONSULT ERROR***</translation>
    </message>
    <message>
        <source>SIM</source>
        <translation>YES</translation>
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
        <translation>Select the company.</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta &quot;%1&quot;: %2</source>
        <translation>Could not create the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>A pasta &quot;%1&quot; não é só deste usuário (é de outro usuário, é um atalho ou outros podem gravar nela); o arquivo não foi gravado. Apague a pasta e tente de novo.</source>
        <translation>The folder &quot;%1&quot; is not this user&apos;s alone (it belongs to another user, is a link, or others can write to it); the file was not saved. Delete the folder and try again.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;: %2</source>
        <translation>Could not write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Pendente</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Finished</translation>
    </message>
</context>
<context>
    <name>StoredTexts</name>
    <message>
        <source>O pedido não é da empresa selecionada.</source>
        <translation>The order does not belong to the selected company.</translation>
    </message>
    <message>
        <source>O pedido já está vinculado ao romaneio %1.</source>
        <translation>The order is already assigned to load manifest %1.</translation>
    </message>
    <message>
        <source>O pedido está cancelado ou reprovado.</source>
        <translation>The order is cancelled or rejected.</translation>
    </message>
    <message>
        <source>Veículo não cadastrado.</source>
        <translation>Vehicle not registered.</translation>
    </message>
    <message>
        <source>O pedido é do idRoute %1; todos os pedidos devem ter o mesmo idRoute (%2).</source>
        <translation>The order belongs to idRoute %1; all orders must have the same idRoute (%2).</translation>
    </message>
    <message>
        <source>Placa não Cadastrada para a Rota: %1</source>
        <translation>No registered plate for route: %1</translation>
    </message>
    <message>
        <source>Não foi configurado a Categoria de Viagem no Parametros de Vendas.</source>
        <translation>The trip category is not set in the Sales Settings.</translation>
    </message>
    <message>
        <source>Não Existe nenhuma Fornecedor vinculados a Empresa.</source>
        <translation>No supplier is linked to the company.</translation>
    </message>
</context>
<context>
    <name>nuvra::planners::ravex::TF_IntegracaoMonitoramentoViagens</name>
    <message>
        <source>Integração Monitoramento de Viagens</source>
        <translation>Trip Tracking Integration</translation>
    </message>
    <message>
        <source>Romaneio:</source>
        <translation>Load manifest:</translation>
    </message>
    <message>
        <source>Transportador:</source>
        <translation>Carrier:</translation>
    </message>
    <message>
        <source>Placa:</source>
        <translation>Plate:</translation>
    </message>
    <message>
        <source> Progresso </source>
        <translation> Progress </translation>
    </message>
    <message>
        <source>Operações</source>
        <translation>Operations</translation>
    </message>
    <message>
        <source>Envia Pedidos</source>
        <translation>Send orders</translation>
    </message>
    <message>
        <source>Envia Carga</source>
        <translation>Send load</translation>
    </message>
    <message>
        <source>Processa Retorno</source>
        <translation>Process return</translation>
    </message>
</context>
<context>
    <name>nuvra::registry::TF_ConsultaClienteSefazMultiSelecao</name>
    <message>
        <source>Consulta Cliente Sefaz</source>
        <translation>Sefaz Customer Check</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Parar a consulta</source>
        <translation>Stop the check</translation>
    </message>
    <message>
        <source>Consultando Pedido...</source>
        <translation>Checking order...</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Situação Sefaz</source>
        <translation>Sefaz status</translation>
    </message>
    <message>
        <source>Bloqueado</source>
        <translation>Blocked</translation>
    </message>
    <message>
        <source>Consulta cancelada.</source>
        <translation>Check cancelled.</translation>
    </message>
</context>
</TS>
