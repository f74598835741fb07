// The "G" accounts of the trial balance read once and found by prefix.
#include "books/statements/trial_prefixes.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "books/statements/key_order.h"
#include "books/statements/record_cells.h"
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

// Whether the controlling key begins with CONTIP of one byte: the "G"
// records then lie together in it, and only they.
bool firstInKey(dbf::WorkArea& prs, int contip) {
  return KeyOrder::leadsWith(prs, contip) && prs.table().layout().fields()[static_cast<size_t>(contip)].length == 1;
}

}  // namespace

const std::vector<TrialAccount>& TrialPrefixes::all() {
  if (!read_) read();
  return accounts_;
}

void TrialPrefixes::read() {
  read_ = true;
  const int contip = prs_.fieldPos("CONTIP") - 1, code = prs_.fieldPos("CODICE") - 1,
            sub = prs_.fieldPos("SCONTO") - 1, debit = prs_.fieldPos("EDARE") - 1, credit = prs_.fieldPos("EAVERE") - 1;
  if (contip < 0 || code < 0 || sub < 0 || debit < 0 || credit < 0) return;
  prs_.setOrder(1);
  const dbf::DbfLayout& layout = prs_.table().layout();
  const bool plain = plainFields(layout, {contip, code, sub}, {debit, credit});
  if (plain && reading_ == TrialReading::records && KeyOrder::follows(prs_) && firstInKey(prs_, contip) &&
      readRecords(contip, code, sub, debit, credit))
    return;
  accounts_.reserve(prs_.table().recCount());  // at most one account a record
  prs_.seek(Value::text("G"), true, false);
  if (!plain) {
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

// The "G" records read in runs of their bytes, then put in the order of
// their keys (equal keys by record number); `prs` is then put where the
// walk would leave it: past the last of them, or on the seek's landing when
// there are none. False when a run could not be read (the error raised as
// by a move): nothing is kept, the key is walked.
bool TrialPrefixes::readRecords(int contip, int code, int sub, int debit, int credit) {
  const dbf::DbfLayout& layout = prs_.table().layout();
  const size_t type = layout.fields()[static_cast<size_t>(contip)].offset;
  KeyOrder order(prs_);
  std::vector<TrialAccount> read;
  read.reserve(prs_.table().recCount());
  std::string image;
  const bool ok = order.visit([&](uint32_t, std::string_view record) {
    if (record[type] != 'G') return false;
    read.push_back({std::string(cellOf(layout, record, code)), std::string(cellOf(layout, record, sub)),
                    centsOf(layout, record, debit, image), centsOf(layout, record, credit, image)});
    return true;
  });
  if (!ok) return false;
  const std::vector<uint32_t> at = order.ordered();
  accounts_ = KeyOrder::arranged(std::move(read), at);
  order.standAfter(at, Value::text("G"));
  return true;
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
