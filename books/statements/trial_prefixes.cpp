// The "G" accounts of the trial balance read once and found by prefix.
#include "books/statements/trial_prefixes.h"

#include <algorithm>
#include <initializer_list>

#include "platform/core/value.h"
#include "platform/dbf/table.h"

namespace kob::statements {

namespace {

// Whether the fields have the types of the trial balance (texts, then
// amounts): their bytes are then read straight from the record.
bool plainFields(const dbf::DbfLayout& layout, std::initializer_list<int> texts, std::initializer_list<int> amounts) {
  const auto& fields = layout.fields();
  return std::all_of(texts.begin(), texts.end(), [&](int f) { return fields[static_cast<size_t>(f)].type == 'C'; }) &&
         std::all_of(amounts.begin(), amounts.end(), [&](int f) { return fields[static_cast<size_t>(f)].type == 'N'; });
}

}  // namespace

void TrialPrefixes::read() {
  read_ = true;
  const int contip = prs_.fieldPos("CONTIP") - 1, code = prs_.fieldPos("CODICE") - 1,
            sub = prs_.fieldPos("SCONTO") - 1, debit = prs_.fieldPos("EDARE") - 1, credit = prs_.fieldPos("EAVERE") - 1;
  if (contip < 0 || code < 0 || sub < 0 || debit < 0 || credit < 0) return;
  accounts_.reserve(prs_.table().recCount());  // at most one account a record
  prs_.setOrder(1);
  prs_.seek(Value::text("G"), true, false);
  const dbf::DbfLayout& layout = prs_.table().layout();
  if (!plainFields(layout, {contip, code, sub}, {debit, credit})) {
    readValues(contip, code, sub, debit, credit);
    return;
  }
  auto cell = [&](const std::string& record, int f) {
    const dbf::FieldDef& d = layout.fields()[static_cast<size_t>(f)];
    return std::string_view(record).substr(d.offset, static_cast<size_t>(d.length));
  };
  for (; !prs_.eof(); prs_.skip(1)) {
    const std::string& record = prs_.table().recordBytes();
    if (cell(record, contip) != "G") break;
    accounts_.push_back({std::string(cell(record, code)), std::string(cell(record, sub)),
                         Cents::of(layout.decode(record, debit).asNumber()),
                         Cents::of(layout.decode(record, credit).asNumber())});
  }
}

// The same walk through the fields' values, whatever their types.
void TrialPrefixes::readValues(int contip, int code, int sub, int debit, int credit) {
  for (; !prs_.eof(); prs_.skip(1)) {
    const Value type = prs_.get(contip);
    if (!type.isText() || type.asText() != "G") break;
    const Value c = prs_.get(code), s = prs_.get(sub);
    accounts_.push_back({c.isText() ? c.textCopy() : std::string(), s.isText() ? s.textCopy() : std::string(),
                         Cents::of(prs_.get(debit).asNumber()), Cents::of(prs_.get(credit).asNumber())});
  }
}

// The accounts in key order make one run per prefix of a length; the first
// run of each prefix is the one a seek lands on.
const TrialPrefixes::Runs& TrialPrefixes::runsOf(size_t length) {
  auto [it, fresh] = runs_.try_emplace(length);
  if (!fresh) return it->second;
  Runs& runs = it->second;
  size_t i = 0;
  while (i < accounts_.size()) {
    if (accounts_[i].code.size() < length) {
      ++i;
      continue;
    }
    const std::string_view head = std::string_view(accounts_[i].code).substr(0, length);
    size_t end = i + 1;
    while (end < accounts_.size() && std::string_view(accounts_[end].code).starts_with(head)) ++end;
    runs.try_emplace(std::string(head), i, end);
    i = end;
  }
  return runs;
}

std::span<const TrialAccount> TrialPrefixes::withPrefix(const std::string& prefix) {
  if (!read_) read();
  const Runs& runs = runsOf(prefix.size());
  const auto it = runs.find(prefix);
  if (it == runs.end()) return {};
  return std::span<const TrialAccount>(accounts_).subspan(it->second.first, it->second.second - it->second.first);
}

}  // namespace kob::statements
