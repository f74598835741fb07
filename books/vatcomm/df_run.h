// DfRun: one generation of the invoice-data communication for a period
// (kind "M", "T", "S" and number of the current year), or a supplementary
// one for chosen documents: the rows read, the files built, every kept file
// stored in `liq` (replacing the record of its key, else appended) in one
// all-or-nothing write, then every one written to "ivatel/" + name + ".xml"
// as sent (purchase files without numbers); only then, when asked, each is
// opened, and one that cannot be opened (a console without a desktop) is
// said in the note while the others are opened and all stay on disk.
// Nothing is stored when the build is refused; a period whose rows are all
// left out is refused with "Nessuna fattura da comunicare nel periodo: "
// and the count of the documents left out by reason. The notes of the
// build come back as the outcome's note.
#pragma once

#include <set>
#include <string>

#include "books/common/outcome.h"
#include "books/vatcomm/df_journal.h"
#include "platform/lang/runtime.h"

namespace kob::vatcomm {

struct DfRequest {
  int year = 0;
  char kind = 'M';
  int number = 1;
  std::set<std::string> documents;  // supplementary: type + number chosen
  bool supplementary = false;
  bool open = true;                 // open the written files once all are written
};

class DfRun {
 public:
  explicit DfRun(Runtime& rt) : rt_(rt) {}
  common::Outcome generate(const DfRequest& request, const AskOverwrite& ask);
  // The files written by the last generate().
  const std::vector<DfFile>& files() const { return files_; }
  // Each file of the last generate() opened; refused naming those that
  // could not be.
  common::Outcome openWritten() const;

 private:
  common::Outcome store(const std::vector<DfFile>& files);
  std::string pathOf(const DfFile& f) const;
  Runtime& rt_;
  std::vector<DfFile> files_;
};

}  // namespace kob::vatcomm
