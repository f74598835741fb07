// "Prima Nota": the entry of every journal document. PRG11 opens the
// journal's tables, creates the shared state of the editors (MTDOC, MNDOC,
// MDATA, MCLASDOC, the template, MDUPLICA, ARITEN, ...) as privates of the
// call and shows the form "ricmov" until it is left with Esc. Its field
// functions:
// - PSTTDOC: the type must name a class the company can use; a new type
//   proposes its next number (and the stored date of an existing one);
// - PSTNDOC: a number above 0, padded to 6 digits; an existing annual
//   number imposes its stored date;
// - FORZADATPN: a date of the current year that keeps an annual type's
//   numbers in date order; an existing number imposes its date;
// - NXMOVPN (F5): the next number of the type into the number field;
// - LKPDOCPN (F2): the documents of the type, or all head rows by date; a
//   choice opens the document at once;
// - RICMOV (F10, Ctrl+F10 duplicates): sends the document to the editor of
//   its class; editors of later classes say that they are not available yet.
// DISPUTEPN (F7 of the grids): the user who last saved the document.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::journal {

void registerDocumentForm(Runtime& rt);

}  // namespace kob::journal
