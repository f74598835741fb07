// The classification of VAT rows into the accumulator.
#include "books/vat/vat_accumulator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/cents.h"
#include "platform/core/number.h"

namespace kob::vat {

using common::RowLetter;

namespace {

// Classifies journal VAT rows into keyed entries and running totals, and converts between the
// accumulator and AIVA arrays. keyOf and moveOf decide a row's key, pair and totals without side
// effects. add applies these, creating an entry for each new key. sortForSettlement and
// renameNonDeductibleKeys prepare the entries for the settlement, and registerRowAmounts splits
// the tax out of amounts that include it.
std::string prefix(const std::string& code, size_t n) {
  std::string s = code.substr(0, std::min(n, code.size()));
  s.resize(n, ' ');
  return s;
}

// Only a sale flagged 'S' whose status is exactly "VSOSP " counts as suspended; other 'S' rows
// fall through to the later cases.
bool suspendedSale(const common::JournalRecord& row, char flag) { return flag == 'S' && row.vatStatus == "VSOSP "; }

// The row's taxable amount (debit + credit) and tax, in cents.
int64_t taxableOf(const common::JournalRecord& row) { return (row.debit + row.credit).count(); }
int64_t taxOf(const common::JournalRecord& row) { return row.vat.count(); }

}  // namespace

int vatCodeValue(const std::string& code) { return static_cast<int>(parseNumber(code)); }

std::string VatAccumulator::keyOf(const common::JournalRecord& row, char flag) {
  if (!common::isVatRow(row.letter)) return "";
  const std::string& code = row.vatCode;
  // Codes are cut or padded with blanks: code "4" on a purchase flagged 'I' gives the key "I4 ",
  // and on a sale it gives "4  ".
  if (flag == 'I') return row.letter == RowLetter::PurchaseVat ? "I" + prefix(code, 2) : prefix(code, 3);
  if (suspendedSale(row, flag)) return "S" + prefix(code, 2);
  if (flag == 'Y') return "Y" + prefix(code, 2);
  return prefix(code, 3);
}

VatEntry* VatAccumulator::find(const std::string& key) {
  for (VatEntry& e : entries_)
    if (e.key == key) return &e;
  return nullptr;
}

VatMove VatAccumulator::moveOf(const common::JournalRecord& row, char flag) {
  VatMove m;
  m.key = keyOf(row, flag);
  // A row that is not a VAT row moves nothing and gets no pair.
  if (m.key.empty()) return m;
  VatTotals& t = m.totals;
  if (flag == 'I') {
    if (row.letter == RowLetter::PurchaseVat) {
      t.taxableNonDeductible = taxableOf(row);
      t.taxNonDeductible = taxOf(row);
    }
  } else if (suspendedSale(row, flag)) {
    t.taxableSuspended = taxableOf(row);
    t.taxSuspended = taxOf(row);
  } else if (flag != 'Y') {
    t.taxable = taxableOf(row);
    t.tax = taxOf(row);
  }
  // The pair depends on the row's class, not on the running totals, so a 'Y' sale adds to the
  // not-due pair even though it adds to no running total.
  if (row.cls == 'A') m.pair = m.key[0] == 'I' ? kNonDeductible : kPurchase;
  else if (row.cls == 'V') m.pair = m.key[0] == 'Y' ? kNotDue : m.key[0] == 'S' ? kSuspended : kSales;
  return m;
}

void VatAccumulator::add(const common::JournalRecord& row, char flag) {
  const VatMove m = moveOf(row, flag);
  if (m.key.empty()) return;
  totals_.taxable += m.totals.taxable;
  totals_.tax += m.totals.tax;
  totals_.taxableNonDeductible += m.totals.taxableNonDeductible;
  totals_.taxNonDeductible += m.totals.taxNonDeductible;
  totals_.taxableSuspended += m.totals.taxableSuspended;
  totals_.taxSuspended += m.totals.taxSuspended;
  // An entry is created for every new key, even when the row has no pair, so such a key still
  // appears with zero amounts.
  VatEntry* e = find(m.key);
  if (!e) {
    entries_.push_back({m.key, {}});
    e = &entries_.back();
  }
  if (!m.pair) return;
  e->amounts[static_cast<size_t>(*m.pair) * 2] += taxableOf(row);
  e->amounts[static_cast<size_t>(*m.pair) * 2 + 1] += taxOf(row);
}

void VatAccumulator::sortForSettlement() {
  // The sort is stable, so entries are ordered by key alone.
  std::stable_sort(entries_.begin(), entries_.end(), [](const VatEntry& a, const VatEntry& b) { return a.key < b.key; });
  // With no entries, one empty-keyed entry gives the settlement print a single blank line.
  if (entries_.empty()) entries_.push_back({"", {}});
}

void VatAccumulator::renameNonDeductibleKeys() {
  // Only three-character keys that start with 'I' change; for example, "I22" becomes "22I".
  for (VatEntry& e : entries_)
    if (e.key.size() == 3 && e.key[0] == 'I') e.key = e.key.substr(1) + "I";
}

Value VatAccumulator::toArray() const {
  std::vector<Value> out;
  for (const VatEntry& e : entries_) {
    std::vector<Value> items{Value::text(e.key)};
    // Each amount is written as a number of width 15 with 2 decimals, giving 11 elements per
    // entry.
    for (int64_t a : e.amounts) items.push_back(Value::number(Cents::whole(a).amount(), 15, 2));
    out.push_back(Value::array(std::move(items)));
  }
  return Value::array(std::move(out));
}

VatAccumulator VatAccumulator::fromArray(const Value& array) {
  VatAccumulator acc;
  ArrayData* a = array.asArray();
  if (!a) return acc;
  for (const Value& item : a->items) {
    ArrayData* e = item.asArray();
    // Items that are not arrays, or that are empty, are skipped; missing or non-numeric amounts
    // stay 0, and any elements beyond the tenth amount are ignored.
    if (!e || e->items.empty()) continue;
    VatEntry entry;
    entry.key = e->items[0].isText() ? e->items[0].textCopy() : std::string();
    for (size_t i = 1; i < e->items.size() && i <= entry.amounts.size(); ++i)
      entry.amounts[i - 1] = e->items[i].isNumber() ? Cents::of(e->items[i].asNumber()).count() : 0;
    acc.entries_.push_back(entry);
  }
  return acc;
}

RowAmounts registerRowAmounts(const std::string& code, int64_t total, int64_t tax, double rate) {
  return registerRowAmounts(vatCodeValue(code), total, tax, rate);
}

RowAmounts registerRowAmounts(int codeValue, int64_t total, int64_t tax, double rate) {
  // Codes of 100 or below, or a rate that is not positive, keep the journal's taxable and tax
  // unchanged.
  if (codeValue <= 100 || rate <= 0) return {total, tax};
  // The taxable part of an amount that includes the tax, rounded up to the
  // cent as the program rounds amounts derived from a percentage.
  const double taxable = roundHalfAway(Cents::whole(total).amount() * 100.0 / (100.0 + rate) + 0.00499999999, 2);
  // The taxable part is 10.00 × 100 / 122 = 8.1967, which rounds up to 8.20 at a rate of 22, so
  // the tax becomes 10.00 - 8.20 = 1.80; the `tax` argument is not used on this path.
  const int64_t taxableCents = Cents::of(taxable).count();
  return {taxableCents, total - taxableCents};
}

}  // namespace kob::vat
