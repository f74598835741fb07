// The lines of a section of the balance sheet.
#include "books/statements/sheet_lines.h"

#include <algorithm>

namespace kob::statements {
namespace {

bool qualifies(const ExcessRecord& r, const SheetChart& chart, const SheetChoice& c) {
  const std::string type = chart.type(r.code);
  if (type.empty() || c.types.find(type[0]) == std::string::npos) return false;
  if (!c.zeroToo && r.debit + r.credit == 0) return false;
  return !c.keep || c.keep(r);
}

SheetLine total(const char* label, int64_t debit, int64_t credit) {
  return SheetLine{SheetLine::Kind::total, label, "", debit, credit};
}

// Lines grouped by the first `outer` characters of the code, one line per
// first `inner` characters, each netted.
struct Grouping {
  size_t outer, inner;
  const char* totalLabel;
};

}  // namespace

Section sheetSection(const std::vector<ExcessRecord>& records, const SheetChart& chart, const SheetChoice& choice) {
  const Grouping g = choice.byLedger ? Grouping{2, 4, " Totale Gruppo :"} : Grouping{4, 6, "    Totale mastro :"};
  Section s;
  std::string outer, inner;
  int64_t lineDebit = 0, lineCredit = 0, outerDebit = 0, outerCredit = 0;
  auto flushLine = [&] {
    if (inner.empty()) return;
    const Net n = Net::of(lineDebit, lineCredit);
    s.lines.push_back({SheetLine::Kind::account, inner.substr(g.inner - 2, 2), chart.name(inner + std::string(6 - g.inner, ' ')),
                       n.debit, n.credit});
    outerDebit += n.debit;
    outerCredit += n.credit;
    s.totals.debit += n.debit;
    s.totals.credit += n.credit;
    inner.clear();
    lineDebit = lineCredit = 0;
  };
  auto flushOuter = [&] {
    flushLine();
    if (outer.empty()) return;
    s.lines.push_back(total(g.totalLabel, outerDebit, outerCredit));
    s.lines.push_back({});
    outer.clear();
    outerDebit = outerCredit = 0;
  };
  for (const ExcessRecord& r : records) {
    if (!qualifies(r, chart, choice)) continue;
    const std::string o = r.code.substr(0, g.outer), i = r.code.substr(0, g.inner);
    if (o != outer) {
      flushOuter();
      outer = o;
      s.lines.push_back({SheetLine::Kind::heading, o, chart.name(o + std::string(6 - g.outer, ' ')), 0, 0});
    }
    if (i != inner) {
      flushLine();
      inner = i;
    }
    lineDebit += r.debit;
    lineCredit += r.credit;
  }
  flushOuter();
  return s;
}

void closeSection(Section& s) {
  const SectionTotals t = s.totals;
  s.lines.push_back(total("Totali parziali :", t.debit, t.credit));
  if (t.quadra() != 0) {
    const Net n = Net::of(t.credit, t.debit);  // on the side that balances
    s.lines.push_back(total("Quadratura :", n.debit, n.credit));
  }
  const int64_t even = std::max(t.debit, t.credit);
  s.lines.push_back(total("Totali a pareggio:", even, even));
}

}  // namespace kob::statements
