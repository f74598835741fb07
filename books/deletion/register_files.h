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
#pragma once

#include "platform/lang/runtime.h"

namespace kob::deletion {

class RegisterFiles {
 public:
  static bool restoreInvoice(Runtime& rt);
  static bool restoreOrder(Runtime& rt);
};

}  // namespace kob::deletion
