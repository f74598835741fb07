// MEMMOVPN: the save of the document being edited, from the shared
// variables of the editor (MDATA, MTDOC, MNDOC, MCLASDOC, ESISTE, EDIREC,
// ACCESSNUM, MSTRREC, ARITEN, MPDF) and the rows of the edit copy `tmov`,
// through DocumentSave. After a save ACCESSNUM follows the head row's
// counter; a file chosen for attachment is linked by PDFLINK when that
// function exists, else the user is told it was not attached. The screen's
// side of the save: the writer's outcome is shown here.
#pragma once

#include <string>

#include "books/journal/document_save.h"
#include "platform/lang/runtime.h"

namespace kob::journal {

class JournalSave {
 public:
  // The request as the shared variables describe it; rows from `tmov`.
  static DocumentWrite request(Runtime& rt);
  static bool save(Runtime& rt);
  // The user code of the running session (3 characters, blank when none).
  static std::string user(Runtime& rt);
};

}  // namespace kob::journal
