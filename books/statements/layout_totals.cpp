// The balance-sheet totals the layouts keep.
#include "books/statements/layout_totals.h"

#include <string>

#include "platform/core/cents.h"
#include "platform/lang/variables.h"

namespace kob::statements {
namespace {

// Totals are kept as numbers of 16 digits with 2 decimals.
Value money(Cents c) { return Value::number(c.amount(), 16, 2); }

Cents read(Variables& v, const std::string& name) { return Cents::of(v.number(name)); }

// The private is read, summed in cents and written back.
void add(Variables& v, const std::string& name, Cents amount) { v.assign(name, money(read(v, name) + amount)); }

// The section totals, ledger and grand totals of one line; `c` is "" or the
// "C" of the previous year's totals.
void addLine(Variables& v, const std::string& c, Cents debit, Cents credit) {
  const std::string type = v.text("TIPOCONTO");
  // Types starting with 1 or 2 go to the sheet totals (…SP); any other type, an empty one
  // included, goes to the income totals (…PP).
  const bool sheet = !type.empty() && (type[0] == '1' || type[0] == '2');
  // With c = "C" the names become CDARESP, CAVERESP and so on, so the previous year's totals run
  // beside the current ones.
  const std::string d = c + (sheet ? "DARESP" : "DAREPP"), a = c + (sheet ? "AVERESP" : "AVEREPP");
  add(v, d, debit);
  add(v, a, credit);
  // QUADRA is not accumulated; it is recomputed as the difference of the two section totals after
  // the line is added.
  v.assign(c + "QUADRA", money(read(v, d) - read(v, a)));
  add(v, c + "TDAREMA", debit);
  add(v, c + "TAVEREMA", credit);
  add(v, c + "TDARE", debit);
  add(v, c + "TAVERE", credit);
}

void lineOf(Variables& v, const std::string& c) {
  // For example, c = "C" reads NCDARE and NCAVERE.
  const std::string d = "N" + c + "DARE", a = "N" + c + "AVERE";
  addLine(v, c, read(v, d), read(v, a));
  // The accumulators are zeroed after use, so the next account line starts from nothing.
  v.assign(d, money(Cents()));
  v.assign(a, money(Cents()));
}

Value fnCalcBil(Runtime& rt, Args&) {
  lineOf(rt.service<Variables>(), "");
  return Value::text("");
}

Value fnCalcBil2(Runtime& rt, Args&) {
  Variables& v = rt.service<Variables>();
  lineOf(v, "");
  // The current line is done first, then the same for the C-prefixed comparison totals.
  lineOf(v, "C");
  return Value::text("");
}

// One element of a private array of five; 0 when missing.
Cents item(Variables& v, const std::string& name, size_t n) {
  Value* a = v.find(name);
  // A missing private, a non-array, an array too short or a non-number element each reads as zero.
  if (!a || !a->isArray() || a->asArray()->items.size() <= n || !a->asArray()->items[n].isNumber()) return Cents();
  return Cents::of(a->asArray()->items[n].asNumber());
}

void setItem(Variables& v, const std::string& name, size_t n, Cents c) {
  Value* a = v.find(name);
  // A missing or non-array private is replaced by an array of five zeros.
  if (!a || !a->isArray()) a = &v.assign(name, Value::array(std::vector<Value>(5, money(Cents()))));
  auto& items = a->asArray()->items;
  if (items.size() <= n) items.resize(5, money(Cents()));
  items[n] = money(c);
}

Value fnCalcBil3(Runtime& rt, Args&) {
  Variables& v = rt.service<Variables>();
  // Only the first column's line feeds the section, ledger and grand totals through addLine.
  addLine(v, "", item(v, "ADARE5", 0), item(v, "AAVERE5", 0));
  Cents rowDebit, rowCredit;
  for (size_t n = 0; n < 5; ++n) {
    const Cents d = item(v, "ADARE5", n), a = item(v, "AAVERE5", n);
    // Each column's debit goes into both its ledger and its grand total array, and each column's
    // credit likewise.
    for (const char* t : {"ATDAREMA5", "ATDARE5"}) setItem(v, t, n, item(v, t, n) + d);
    for (const char* t : {"ATAVEREMA5", "ATAVERE5"}) setItem(v, t, n, item(v, t, n) + a);
    rowDebit += d;
    rowCredit += a;
    setItem(v, "ADARE5", n, Cents());
    setItem(v, "AAVERE5", n, Cents());
  }
  // The line's sums over the five columns were taken before the column accumulators were zeroed;
  // they are also added into NTOTDA and NTOTAV.
  v.assign("NRIGADA", money(rowDebit));
  v.assign("NRIGAAV", money(rowCredit));
  add(v, "NTOTDA", rowDebit);
  add(v, "NTOTAV", rowCredit);
  return Value::text("");
}

}  // namespace

void registerLayoutTotals(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("CALCBIL", fnCalcBil);
  f.add("CALCBIL2", fnCalcBil2);
  f.add("CALCBIL3", fnCalcBil3);
}

}  // namespace kob::statements
