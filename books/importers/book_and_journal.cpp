// The screens of an import that brings an address book with its journal.
#include "books/importers/book_and_journal.h"

#include "books/common/outcome_box.h"
#include "books/importers/import_log.h"
#include "books/importers/import_screen.h"
#include "books/importers/import_summary.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::importers {

// When the book adds parties but the journal plan is empty, the question is still asked. Only when
// neither adds anything is the stop box shown.
bool confirmBookAndPlan(Runtime& rt, const std::string& book, bool bookAdds, const ImportPlan& plan) {
  const std::string summary = book + "\n\n" + planSummary(plan);
  if (!bookAdds && plan.documents.empty()) {
    forms::msgStop(rt, summary + "\n\nNessun dato da importare.", common::kWarningTitle);
    return false;
  }
  return forms::msgYesNo(rt, summary + "\n\nConfermi l'importazione?", "Importazione");
}

void tellBookAndCounts(Runtime& rt, const std::string& importer, const common::Outcome& book,
                       const ImportCounts& counts, const std::vector<RefusedLine>& noted) {
  // A failed book write is told instead of the counts, but the log still gets both lists, the
  // noted lines first.
  if (!book.ok()) common::tell(rt, book);
  else tellCounts(rt, counts);
  ImportLog log(importer);
  log.addRefused(noted);
  log.addRefused(counts.refused);
  closeLog(rt, log);
}

}  // namespace kob::importers
