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
</context>
</TS>
