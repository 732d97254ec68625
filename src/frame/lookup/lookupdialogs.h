#pragma once

namespace nuvra::frame {

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

// The four shared lookup dialogs, created hidden when the library loads and
// freed when it unloads, in the host's order.
void createLookupDialogs();
void freeLookupDialogs();

TF_PesquisaGlobal *F_PesquisaGlobal();
TF_PesquisaGlobal2 *F_PesquisaGlobal2();
TF_PesquisaGlobal5 *F_PesquisaGlobal5();
TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report();

} // namespace nuvra::frame
