// The three functions the host resolves, plus the load routine. Exceptions
// cannot cross into the host, so what escapes goes to the error sink here.
#include "nuvra_roteirizacao.h"

#include "frame/widgets/handler.h"
#include "plugin/library.h"

#include <cstdio>

#define NUVRA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

template <typename F>
void guarded(F &&f)
{
    nuvra::frame::runGuarded(nullptr, [&] { f(); });
}

__attribute__((constructor)) void LibInit()
{
    try {
        nuvra::plugin::LibInit();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "nuvra_roteirizacao: %s\n", e.what());
    }
}

} // namespace

NUVRA_EXPORT void DBSync(void * /*application*/, PGconn *handle, void * /*reserved*/)
{
    guarded([&] { nuvra::plugin::DBSync(handle); });
}

NUVRA_EXPORT void Ex_F_IntegracaoPedidosRoteirizacao(void * /*application*/, unsigned char modal)
{
    guarded([&] { nuvra::plugin::Ex_F_IntegracaoPedidosRoteirizacao(modal != 0); });
}

NUVRA_EXPORT void LibExit(void)
{
    guarded([] { nuvra::plugin::LibExit(); });
}
