// The editor of plain documents over the edit copy `tmov`:
// - GSTPNOTA: the shared variables of the grid (TOTDA, TOTAV, MSTRREC,
//   CHIAVE, ESISTE, EDIREC, ACCESSNUM, MDOCGELATO) as privates of the call,
//   the frozen-month refusal of a new document, then the grid "rigmov"
//   (TABENTRY) with PREPDOCPN as its preparation step;
// - PREPDOCPN (start flag): at the start loads the stored document (rows B,
//   H, L and P left out; the other records listed in MSTRREC) or the
//   template rows of a new one into the edit copy; at the end drops the
//   empty rows and saves (MEMMOVPN);
// - TABCTRLPN (F10): refuses a read-only document and a document that does
//   not balance to the cent ("Errore nel documento :" with the difference,
//   then the debit and credit totals).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::journal {

class JournalGrid {
 public:
  static void edit(Runtime& rt);
  static bool prepare(Runtime& rt, bool start);
  static bool confirm(Runtime& rt);
  // Loads the document of CHIAVE into `tmov`; sets MSTRREC.
  static void loadDocument(Runtime& rt);
  // Copies the template (class + code) into `tmov`; false when it has no rows.
  static bool loadTemplate(Runtime& rt, char cls, const std::string& code);
};

}  // namespace kob::journal
