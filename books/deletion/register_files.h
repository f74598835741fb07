// RegisterFiles: the files of an entry of the e-invoice register `fel`
// (RISUSCITAXML) or of the e-order register `boe` (RISUSCITABOE) put back
// into the company's exchange folder, so that they can be imported again:
//   fel: ftel/<company>/acquisti/ for a received entry ("A"), else vendite/;
//   boe: ftel/<company>/ordini/ for an order ("O"), else das/.
// A file found in the folder's "acquisite"/"acquisiti" sub-folder is moved
// back (with, for fel, the exchange-system metadata file that
// CERCAFILEMETADATO names, when registered); otherwise it is written from
// the register's compressed copy, with the stored receipt beside it
// (fel: name + "_metaDato.xml"; boe: the outcome as name + "_esito.xml"
// and the PDF as name + "_pdf.xml"). Names from the register are reduced to
// their base name: nothing is written outside the folder. False, after a
// message in Italian, when the files cannot be put back.
// A caller that may still fail afterwards (the deletion of a document)
// collects what was done in Changes and takes it back with undo. The
// put-back and take-back functions do the same showing nothing: their
// outcome says why they failed (empty when there is nothing to tell).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::deletion {

class RegisterFiles {
 public:
  struct Changes {
    std::vector<std::pair<std::string, std::string>> moved;  // from, to
    std::vector<std::string> written;                         // files that were not there
  };

  static bool restoreInvoice(Runtime& rt, Changes* done = nullptr);
  static bool restoreOrder(Runtime& rt, Changes* done = nullptr);
  // Moves the files back where they were and removes the written ones;
  // false, after a message in Italian, when one of them cannot be.
  static bool undo(Runtime& rt, Changes& done);

  // The files of the current record of `fel` / `boe` put back, and taken
  // back again, showing nothing.
  static common::Outcome putBackInvoice(Runtime& rt, Changes& done);
  static common::Outcome putBackOrder(Runtime& rt, Changes& done);
  static common::Outcome takeBack(Runtime& rt, Changes& done);
};

}  // namespace kob::deletion
