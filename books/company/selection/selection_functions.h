// Registers by name the functions of the company and year selection:
// PRG511() the menu item "Cambio azienda" (at start too), CAMBIAAZ(program,
// title, version, version code) the selection sequence, LOGGAUTENTE(flag)
// the logged-in mark of the current user, EDITDATI(), the key F4 of form
// "cambio" that unlocks its data-root field, and RAGSOCAZ(), the decode that
// shows the chosen company's name on that form.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::company {

void registerCompanySelectionFunctions(Runtime& rt);

}  // namespace kob::company
