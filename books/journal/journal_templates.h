// Journal templates (table `cau`; `cam` for the warehouse kind "M"): key
// class + 4-digit code, description DESCAU, one record per row with the
// fields of the edit copy, RIGA "A" on the first row and "R" on the others.
// - CTRLTIPCAUSPN: the kind is "C", or "M" with the warehouse; a changed
//   kind clears the code;
// - CTRLCAUSPN (kind): a numeric code becomes 4 digits, a text is looked up
//   by description and replaced by the code found; always accepted;
// - DISPCAUPN (kind): the template's description under the field;
// - LKPCAUS (class, kind): the list of the class's templates;
// - DELCAUS (kind): removes a template after confirmation;
// - CPYCAU (Shift+F10 of the grids): the rows of the edit copy saved as a
//   template (form "ccaupn": code and description).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::journal {

void registerJournalTemplates(Runtime& rt);

}  // namespace kob::journal
