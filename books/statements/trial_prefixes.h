// TrialPrefixes: the "G" accounts of the trial balance `prs` read once, in
// the order of its first key (CONTIP+CODICE+SCONTO), and found by prefix of
// their code: the accounts of a prefix are the ones a seek of "G" + prefix
// on that key and a walk while the code begins with it would meet. For a
// scheme whose formulas name many prefixes, in place of one seek and walk
// each.
// The records are read in record order from their bytes and put in the
// key's order (equal keys by record number, as the index keeps them) when
// that is what the walk of the key would meet (key_order.h), the key
// beginning with CONTIP; otherwise the key is walked. Either way `prs` is
// left with its first key as the controlling order, where the walk leaves
// it.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/cents.h"
#include "platform/dbf/work_area.h"

namespace kob::statements {

// One "G" record of `prs`: account, sub-account and the period's debit and
// credit (EDARE, EAVERE).
struct TrialAccount {
  std::string code, subAccount;
  Cents debit, credit;
};

// How the accounts are read: from the records where that meets what the
// walk meets, or always by the walk of the key.
enum class TrialReading { records, walk };

class TrialPrefixes {
 public:
  // Reads nothing until the first prefix is asked for.
  explicit TrialPrefixes(dbf::WorkArea& prs, TrialReading reading = TrialReading::records)
      : prs_(prs), reading_(reading) {}

  // The accounts whose code begins with `prefix`, in key order.
  std::span<const TrialAccount> withPrefix(const std::string& prefix);
  // Every account, in key order.
  const std::vector<TrialAccount>& all();

 private:
  using Runs = std::unordered_map<std::string, std::pair<size_t, size_t>>;  // prefix to [first, end)
  void read();
  bool readRecords(int contip, int code, int sub, int debit, int credit);
  void readValues(int contip, int code, int sub, int debit, int credit);
  const Runs& runsOf(size_t length);

  dbf::WorkArea& prs_;
  TrialReading reading_;
  bool read_ = false;
  std::vector<TrialAccount> accounts_;
  std::map<size_t, Runs> runs_;  // by prefix length
};

}  // namespace kob::statements
