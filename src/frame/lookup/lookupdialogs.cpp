/*
 * Keeps one process-wide instance of each of the four lookup dialogs in a function-local static
 * record, so every accessor reads the same pointers. The accessors return null until
 * createLookupDialogs runs. A repeated create builds only the dialogs still missing.
 * freeLookupDialogs deletes them and nulls their pointers, so a later create builds fresh ones.
 */
#include "frame/lookup/lookupdialogs.h"

#include "frame/lookup/tf_pesquisaglobal.h"
#include "frame/lookup/tf_pesquisaglobal2.h"
#include "frame/lookup/tf_pesquisaglobal5.h"
#include "frame/lookup/tf_pesquisaglobal5report.h"

#include <utility>

namespace nuvra::frame {

namespace {

struct Dialogs {
    TF_PesquisaGlobal *global = nullptr;
    TF_PesquisaGlobal2 *global2 = nullptr;
    TF_PesquisaGlobal5 *global5 = nullptr;
    TF_PesquisaGlobal5Report *global5Report = nullptr;
};

Dialogs &dialogs()
{
    static Dialogs d;
    return d;
}

} // namespace

void createLookupDialogs()
{
    Dialogs &d = dialogs();
    if (!d.global)
        d.global = new TF_PesquisaGlobal;
    if (!d.global2)
        d.global2 = new TF_PesquisaGlobal2;
    if (!d.global5)
        d.global5 = new TF_PesquisaGlobal5;
    if (!d.global5Report)
        d.global5Report = new TF_PesquisaGlobal5Report;
}

void freeLookupDialogs()
{
    // The reference goes first, so nothing reaches a dialog being destroyed.
    Dialogs &d = dialogs();
    // std::exchange nulls the field before the delete runs, so a second free finds only nulls and
    // deletes nothing twice.
    delete std::exchange(d.global, nullptr);
    delete std::exchange(d.global2, nullptr);
    delete std::exchange(d.global5, nullptr);
    delete std::exchange(d.global5Report, nullptr);
}

TF_PesquisaGlobal *F_PesquisaGlobal()
{
    return dialogs().global;
}

TF_PesquisaGlobal2 *F_PesquisaGlobal2()
{
    return dialogs().global2;
}

TF_PesquisaGlobal5 *F_PesquisaGlobal5()
{
    return dialogs().global5;
}

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report()
{
    return dialogs().global5Report;
}

} // namespace nuvra::frame
