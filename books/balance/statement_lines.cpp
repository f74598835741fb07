// The lines of the trial-balance prints.
#include "books/balance/statement_lines.h"

#include <algorithm>
#include <map>

#include "books/balance/trial_table.h"

namespace kob::balance {
namespace {

std::string fitTo(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

struct Account {
  std::string code;
  TrialAmounts sum;
  std::map<std::string, TrialAmounts> subs;  // perSubAccount only
};

// The accounts of the type that the options keep, in print order.
std::vector<Account> readAccounts(dbf::WorkArea& prs, const StatementOptions& o) {
  std::map<std::string, Account> byCode;
  prs.setOrder(1);
  for ((void)prs.seek(Value::text(o.type), true, false); !prs.eof() && fieldText(prs, "CONTIP") == o.type;
       prs.skip(1)) {
    const std::string code = fieldText(prs, "CODICE"), sub = fieldText(prs, "SCONTO");
    if (o.kind == StatementKind::perSubAccount && (blank(sub) || (!o.subAccount.empty() && sub != o.subAccount)))
      continue;
    if (o.keep && !o.keep(code)) continue;
    const TrialAmounts a{centsOf(prs, "ADARE"), centsOf(prs, "AAVERE"), centsOf(prs, "DARE"), centsOf(prs, "AVERE")};
    Account& acc = byCode[code];
    acc.code = code;
    acc.sum.add(a);
    if (o.kind == StatementKind::perSubAccount) acc.subs[sub].add(a);
  }
  std::vector<Account> out;
  for (auto& [code, acc] : byCode)
    if (!o.openOnly || acc.sum.debit != acc.sum.credit) out.push_back(std::move(acc));
  if (o.sortKey) {
    std::vector<std::pair<std::string, size_t>> keys;
    for (size_t i = 0; i < out.size(); ++i) keys.emplace_back(o.sortKey(out[i].code) + out[i].code, i);
    std::sort(keys.begin(), keys.end());
    std::vector<Account> sorted;
    for (const auto& k : keys) sorted.push_back(std::move(out[k.second]));
    out = std::move(sorted);
  }
  return out;
}

class LineWriter {
 public:
  LineWriter(const StatementOptions& o, std::vector<StatementLine>& out) : o_(o), out_(out) {}

  void heading(const std::string& text) { out_.push_back({text}); }
  void blankLine() { out_.push_back({""}); }
  void total(const std::string& label, const TrialAmounts& a) { out_.push_back({fitTo(label, kNameColumns) + amounts(a)}); }
  void account(const std::string& label, const TrialAmounts& a) {
    StatementLine l{fitTo(label, kNameColumns) + amounts(a)};
    if (opening()) {
      l.openDebit = a.openDebit;
      l.openCredit = a.openCredit;
      l.debit = a.debit - a.openDebit;
      l.credit = a.credit - a.openCredit;
    } else {
      l.debit = a.debit;
      l.credit = a.credit;
    }
    out_.push_back(std::move(l));
  }

 private:
  bool opening() const { return o_.kind == StatementKind::withOpening; }
  std::string amounts(const TrialAmounts& a) const {
    const std::string excess = o_.money(a.excessDebit()) + " " + o_.money(a.excessCredit());
    if (!opening()) return o_.money(a.debit) + " " + o_.money(a.credit) + " " + excess;
    return o_.money(a.openDebit) + " " + o_.money(a.openCredit) + " " + o_.money(a.debit - a.openDebit) + " " +
           o_.money(a.credit - a.openCredit) + " " + excess;
  }

  const StatementOptions& o_;
  std::vector<StatementLine>& out_;
};

void perSubAccount(const std::vector<Account>& accounts, const StatementOptions& o, LineWriter& w) {
  TrialAmounts total;
  for (const Account& acc : accounts) {
    w.heading(acc.code + "  " + o.name(o.type, acc.code, ""));
    for (const auto& [sub, a] : acc.subs) w.account("  " + sub + " " + o.name(o.type, acc.code, sub), a);
    w.total("Totale mastro :", acc.sum);
    w.blankLine();
    total.add(acc.sum);
  }
  if (!accounts.empty()) w.total("Totali  :", total);
}

void perAccount(const std::vector<Account>& accounts, const StatementOptions& o, LineWriter& w) {
  const bool chart = o.type == "G";
  TrialAmounts group, total;
  std::string groupCode;
  auto closeGroup = [&] {
    if (!chart || groupCode.empty()) return;
    w.total("Totale mastro :", group);
    w.blankLine();
  };
  for (const Account& acc : accounts) {
    if (chart && acc.code.substr(0, 4) != groupCode) {
      closeGroup();
      groupCode = acc.code.substr(0, 4);
      group = {};
      w.heading(groupCode + "  " + o.name("G", groupCode, ""));
    }
    w.account((chart ? "  " : "") + acc.code + " " + o.name(o.type, acc.code, ""), acc.sum);
    group.add(acc.sum);
    total.add(acc.sum);
  }
  closeGroup();
  if (!accounts.empty()) w.total("Totali  :", total);
}

}  // namespace

std::vector<StatementLine> statementLines(dbf::WorkArea& prs, const StatementOptions& o) {
  const std::vector<Account> accounts = readAccounts(prs, o);
  std::vector<StatementLine> out;
  LineWriter w(o, out);
  if (o.kind == StatementKind::perSubAccount)
    perSubAccount(accounts, o, w);
  else
    perAccount(accounts, o, w);
  return out;
}

bool holdsType(dbf::WorkArea& prs, const std::string& type) {
  prs.setOrder(1);
  (void)prs.seek(Value::text(type), true, false);
  return !prs.eof() && fieldText(prs, "CONTIP") == type;
}

}  // namespace kob::balance
