// Registers by name the journal's functions: rows and numbering
// (WHATCLASDOC, NEXTMOVPN, MAXCOD, CONTOAUTO, INIDATANN, FINDATANN,
// QUADRAPN, QUADRAVE, RIEPIVA, DELAUTPN, NEXRECPN, DELREMAININGRECS,
// TRAVSPN, MEMMOVPN), month freezing (DOCGELATO, CREAMESI, CONGELA,
// DELGELATO, ARRTOSTR, PRG135), the document form and its dispatch, and the
// row grid (journal_entry.h, journal_grid.h).
#pragma once

namespace kob {
class Runtime;
}

namespace kob::journal {

void registerJournal(Runtime& rt);

}  // namespace kob::journal
