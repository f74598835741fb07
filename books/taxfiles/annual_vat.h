// The annual VAT communication file ("IVC10") in the sub-folder "ivatel" of
// the data root: record "A", one "B" per company of the person in charge
// whose communication (the one record of `iva`) is ready and that sends it
// (setting A102 FILLER 2 not "N"), and "Z" counting the "B". A final run
// makes the communications written "T" once the file is whole; any other
// run leaves them "P".
#pragma once

#include <string>

#include "books/taxfiles/tax_run.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

// Record "B" of the open `iva` record; "" with `problem` when a value does
// not fit.
std::string annualVatRecordB(Runtime& rt, std::string& problem);

struct AnnualVatRequest {
  std::string fileName;  // as typed
  std::string responsible;
  bool final = false;
};

TaxFileResult writeAnnualVatFile(Runtime& rt, const AnnualVatRequest& request);

}  // namespace kob::taxfiles
