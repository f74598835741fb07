// The e-invoice generation module's entry for the program: registers by name
// every function of the generation of issued e-invoices, of their form, of
// signing and of the viewer (fpa_functions.h).
#pragma once

namespace kob {
class Runtime;
}

namespace kob::fatturapa {

void registerFatturapa(Runtime& rt);

}  // namespace kob::fatturapa
