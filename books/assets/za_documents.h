// The adjusting documents of the depreciation, type "ZA" class "P":
// "000002" moves the cost of the assets bought in the year from the
// capital-goods transit account to their asset accounts (one debit and one
// credit row per asset), "000001" books the year's depreciation per
// category (expense account debited, fund credited). The documents of an
// earlier run (both numbers, whatever their date) are removed in the same
// write that stores the new ones, through the all-or-nothing writer under
// the journal's save lock: a journal another workstation holds leaves
// everything as it was. Rows dated in a frozen month reach that month's
// progressives in the same write. `mov`, `csp`, `sfa` and `tabe` are open
// (`prg` too when a month is frozen); nothing is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "books/assets/depreciation_run.h"
#include "books/common/journal_row.h"
#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::assets {

inline constexpr const char* kZaType = "ZA";
inline constexpr const char* kDepreciationNumber = "000001";
inline constexpr const char* kTransferNumber = "000002";
inline constexpr const char* kTransitAccount = "026";

struct ZaEntries {
  std::vector<common::JournalRecord> transfer;      // 000002
  std::vector<common::JournalRecord> depreciation;  // 000001
  bool yearQuotas = false;  // the year has quota records
  std::string problem;      // why the documents cannot be written
};

class ZaDocuments {
 public:
  // The rows of both documents from the assets and the year's quotas.
  static ZaEntries plan(Runtime& rt, const RunDate& when, const std::string& transit, const std::string& user);
  // The stored rows of earlier "ZA" 000001 and 000002 documents.
  static std::vector<uint32_t> storedRows(Runtime& rt);
  // The old rows removed and the new documents written, all or nothing.
  static common::Outcome write(Runtime& rt, const ZaEntries& entries, const std::vector<uint32_t>& old);
};

}  // namespace kob::assets
