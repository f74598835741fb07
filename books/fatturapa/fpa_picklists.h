// The pick lists of the e-invoice data form, by name. Each puts the chosen
// code into the field and presses Enter for the user, and returns false so
// that the cursor stays (nothing is pressed when the list is left with Esc):
//   LKPTDOCFEL()      TAB_TD "Selezione tipo documento", 4 characters
//   LKPTIPOORDINE()   TAB_TO "Selezione tipo ordine", 1 character
//   LKPCPAGFEL()      TAB_TP "Selezione tipo pagamento", 4 characters
//   LKPBOLFEL()       TAB_TB "Selezione tipo bollo", 1 character
//   LKPFEL()          the register's issued invoices by document, "Selezione
//                     fattura elettronica": puts type and number
//   LKPFILE(nLen)     "Seleziona il file da allegare": the files of the
//                     folder of files to attach, by base name (nothing from
//                     another folder can be named), padded to nLen
//   LKPDOCV(cType)    "Selezione documento": the journal's documents of that
//                     type (tag mov3) from the typed number on, of the
//                     current document's party (MEXCLIFOR) when it is set;
//                     puts the number
//   KOB_FELLKPTIPLINK()  the document types of class "V" (LKPTAB of kind "C")
// LKPPAGFEL (TAB_MP) is the master data's.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::fatturapa {

void registerFpaPickLists(Runtime& rt);

}  // namespace kob::fatturapa
