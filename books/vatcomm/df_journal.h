// DfJournal: what the invoice-data communication reads from the company's
// tables (open: mov, ana, com, tabe, liq):
//   rows()     the VAT-analysis rows ("I", "J") of the months, or of the
//              chosen documents, totalled per counterpart, sub-account (for
//              codes with "X"), date, document and VAT code, in that order,
//              each with its document's date (DDOCUM of the head row);
//   sources()  the counterparts and their representatives, the VAT codes
//              left out, the natures (FELNATURA, by name) and the
//              progressive of a side's first file (the register's last one:
//              `ask` decides between overwriting it (Yes), the next (No) and
//              building without keeping (Cancel); the next always in
//              supplementary runs);
//   company()  the company's block from its settings.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "books/vatcomm/dati_fattura.h"
#include "platform/lang/runtime.h"

namespace kob::vatcomm {

// The answer to the overwrite question: 1 Yes, 2 No, 0 Cancel.
using AskOverwrite = std::function<int(const std::string& question)>;

class DfJournal {
 public:
  explicit DfJournal(Runtime& rt) : rt_(rt) {}
  // `documents`: type + number of the documents to take; empty: all.
  std::vector<DftRow> rows(int year, int firstMonth, int lastMonth, const std::set<std::string>& documents = {});
  DfSources sources(int year, char period, bool supplementary, const AskOverwrite& ask);
  DfCompany company();
  // The key prefix (year + period + side) and the last progressive of the
  // register for it (0 when none).
  int lastProgressive(const std::string& prefix);

 private:
  Runtime& rt_;
};

}  // namespace kob::vatcomm
