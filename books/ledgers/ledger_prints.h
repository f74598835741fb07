// The ledgers printed over several accounts:
//   multiple ledger (MULTIMASTR): the accounts of one kind from one code to
//     another, each printed with MASTRINO into one output (accounts without
//     rows in the period print nothing);
//   compensated ledger (MASTRCOMP): a customer and its supplier twin (or
//     any two accounts) as one ledger, carried forward over both, from a
//     private temporary copy of their rows that takes the journal's alias
//     for the print.
#pragma once

#include <string>

#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct MultipleRequest {
  char kind = 'G';
  std::string fromCode, toCode;
  Date from, to;
  bool carry = false;
  std::string filter = "N";
  Value device = Value::text("*");
  std::string file;  // without extension; empty: a temporary name
};

// Returns the number of accounts printed; -1 when the output failed.
int multipleLedger(Runtime& rt, const MultipleRequest& r);
// False when neither account has rows (after the message) or the copy
// could not be made.
bool compensatedLedger(Runtime& rt, const std::string& account, const std::string& twin, Date from, Date to,
                       const Value& device, const std::string& file = "");

}  // namespace kob::ledgers
