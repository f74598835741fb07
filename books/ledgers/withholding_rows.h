// A withholding row "B" of the journal as the withholding reports read it:
// the payment, the invoice it settles, the party, the tribute code and the
// figures (see withholding_figures.h for where each one is kept).
#pragma once

#include <string>

#include "books/ledgers/withholding_figures.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct WithholdingEntry {
  Date date;
  std::string type, number;                 // of the row's document
  std::string kind, code;                   // the party
  Date settledDate;
  std::string settledType, settledNumber;   // the invoice settled
  std::string tribute;                      // SCONTO 1-4
  WithholdingRow figures;
  Cents social;         // social-security withholding (IVA)
  Cents reimbursement;  // 2% item (DESCR 1-10)
  Cents documented;     // documented expenses (DESCR 11-20)
  Cents vat;            // VAT of the fee (DESCR 21-30)
  Cents flatRate;       // flat-rate expenses (CODDEL)
  // gross + contribution - withholdings + VAT + 2% item + expenses.
  Cents netPaid() const;
};

WithholdingEntry withholdingEntry(dbf::WorkArea& mov);

// Whether the row settles a document whose type's class (position 1 of the
// type's FILLER in the code table) begins with `cls`, or one dated before
// `year`.
bool settlesClass(Runtime& rt, dbf::WorkArea& mov, int year, char cls);

}  // namespace kob::ledgers
