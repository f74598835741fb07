// Registration of the e-invoice generation module.
#include "books/fatturapa/fatturapa_module.h"

#include "books/fatturapa/fpa_functions.h"

namespace kob::fatturapa {

void registerFatturapa(Runtime& rt) { registerFpaFunctions(rt); }

}  // namespace kob::fatturapa
