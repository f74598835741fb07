// The help page of the journal lists (UTF-8 HTML).
#include "books/ledgers/list_help.h"

namespace kob::ledgers {

// The view points into a string literal with static storage, so it stays valid after return;
// openListHelp writes it to a kept page. The page describes the keys that List::handle binds, so
// changing those keys leaves this text out of step unless it is edited here too.
std::string_view listHelpPage() {
  return R"(<!DOCTYPE html>
<html lang="it"><head><meta charset="utf-8"><title>Liste di prima nota</title></head>
<body>
<h1>Liste di prima nota</h1>
<p>Il mastrino, la ricerca per importo e i totali fatture mostrano le righe di prima nota
in una lista. Le colonne evidenziate portano ad altro: un doppio clic sulla cella apre
il menu della colonna.</p>
<ul>
<li><b>Frecce destra e sinistra</b>: si fermano sull'ultima colonna evidenziata in quella direzione.</li>
<li><b>F4 Edita</b>: sulla colonna Documento apre il documento in prima nota; sulle altre
colonne apre l'anagrafica del cliente o fornitore della riga.</li>
<li><b>F5 Vedi allegati</b>: gli allegati del documento o del cliente/fornitore.</li>
<li><b>F8 Mastrino</b>: il mastrino del cliente o fornitore della riga.</li>
<li><b>F9 Stampa</b>: stampa le righe della lista.</li>
<li><b>Esc</b>: chiude la lista.</li>
</ul>
<p>Dopo aver modificato un documento la lista viene riletta: saldi e importi sono quelli aggiornati.</p>
</body></html>
)";
}

}  // namespace kob::ledgers
