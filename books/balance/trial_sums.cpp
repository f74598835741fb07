// The counting rules of the trial balance over journal rows.
#include "books/balance/trial_sums.h"
#include "platform/core/text.h"

namespace kob::balance {

bool TrialSums::counted(const TrialRow& row) {
  const bool cls = row.cls == "A" || row.cls == "V" || row.cls == "P";
  // An empty letter counts; otherwise its first character must be none of B, D, H, L, P, so class
  // "V" with letter "D" is left out.
  const bool letter = row.letter.empty() || std::string("BDHLP").find(row.letter[0]) == std::string::npos;
  return cls && letter;
}

bool TrialSums::opening(const std::string& type) const {
  return type == "BA" || type == "AP" || (type == "WA" && (mode_ == 'T' || mode_ == 'W'));
}

bool TrialSums::period(const std::string& type) const {
  // The special types are tested before the catch-all: in mode N an "AP" row counts as both
  // opening and period, a "BC" row as neither.
  if (type == "BC") return mode_ == 'S';
  if (type == "W ") return mode_ == 'T' || mode_ == 'W';
  if (type == "WC" || type == "WA") return false;
  return mode_ != 'W';
}

void TrialSums::addRow(const TrialRow& row) {
  if (!counted(row)) return;
  TrialAmounts& e = entries_[row.key];
  if (opening(row.type)) {
    e.openDebit += row.debit;
    e.openCredit += row.credit;
  }
  if (period(row.type)) {
    e.debit += row.debit;
    e.credit += row.credit;
    runDebit_ += row.debit;
    runCredit_ += row.credit;
  }
}

TrialKey TrialSums::controlKey(const std::string& code) const {
  const std::string padded = padRight(code, 6);
  // The empty sub-account sorts before any other, so lower_bound lands on the first entry of that
  // code when there is one.
  auto it = entries_.lower_bound({"G", padded, ""});
  if (it != entries_.end() && std::get<0>(it->first) == "G" && std::get<1>(it->first) == padded) return it->first;
  return {"G", padded, std::string(6, ' ')};
}

}  // namespace kob::balance
