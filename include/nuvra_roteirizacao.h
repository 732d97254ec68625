/* Entry points of the routing integration plug-in, as the host calls them.
   The host's database handle is a libpq connection. */
#ifndef NUVRA_ROTEIRIZACAO_H
#define NUVRA_ROTEIRIZACAO_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct pg_conn PGconn;

/* Attaches the plug-in to the host's open session; application and
   reserved carry nothing the plug-in reads. */
typedef void (*DBSyncFn)(void *application, PGconn *handle, void *reserved);
/* Opens the routing console, modally when modal is non-zero. */
typedef void (*Ex_F_IntegracaoPedidosRoteirizacaoFn)(void *application, unsigned char modal);
/* Frees the plug-in's shared objects before the host unloads it. */
typedef void (*LibExitFn)(void);

void DBSync(void *application, PGconn *handle, void *reserved);
void Ex_F_IntegracaoPedidosRoteirizacao(void *application, unsigned char modal);
void LibExit(void);

#ifdef __cplusplus
}
#endif

#endif
