// The lines of the trial-balance print.
#include "books/balance/statement_lines.h"

#include <map>

#include "books/balance/trial_table.h"

namespace kob::balance {
namespace {

std::string fitTo(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

}  // namespace

std::vector<StatementLine> statementLines(dbf::WorkArea& prs, const StatementOptions& o) {
  // Sub-accounts summed per account, in code order.
  std::map<std::string, TrialAmounts> accounts;
  prs.setOrder(1);
  for ((void)prs.seek(Value::text(o.type), true, false); !prs.eof() && fieldText(prs, "CONTIP") == o.type; prs.skip(1)) {
    TrialAmounts& a = accounts[fieldText(prs, "CODICE")];
    a.debit += centsOf(prs, "DARE");
    a.credit += centsOf(prs, "AVERE");
  }
  std::vector<StatementLine> out;
  auto amounts = [&](const TrialAmounts& a) {
    return o.money(a.debit) + " " + o.money(a.credit) + " " + o.money(a.excessDebit()) + " " + o.money(a.excessCredit());
  };
  const bool chart = o.type == "G";
  TrialAmounts group, total;
  std::string groupCode;
  auto closeGroup = [&] {
    if (!chart || groupCode.empty()) return;
    out.push_back({fitTo("Totale mastro :", 51) + amounts(group), 0, 0});
    out.push_back({"", 0, 0});
  };
  for (const auto& [code, a] : accounts) {
    if (o.openOnly && a.debit == a.credit) continue;
    if (chart && code.substr(0, 4) != groupCode) {
      closeGroup();
      groupCode = code.substr(0, 4);
      group = {};
      out.push_back({groupCode + "  " + o.name("G", groupCode), 0, 0});
    }
    const std::string indent = chart ? "  " : "";
    out.push_back({fitTo(indent + code + " " + o.name(o.type, code), 51) + amounts(a), a.debit, a.credit});
    group.debit += a.debit;
    group.credit += a.credit;
    total.debit += a.debit;
    total.credit += a.credit;
  }
  closeGroup();
  if (!out.empty()) out.push_back({fitTo("Totali  :", 51) + amounts(total), 0, 0});
  return out;
}

}  // namespace kob::balance
