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
</context>
</TS>
