// The lines of the trial-balance prints.
#include "books/balance/statement_lines.h"

#include <algorithm>
#include <map>

#include "books/balance/trial_table.h"

namespace kob::balance {
namespace {

// Empty or all spaces.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// One account's totals over all its `prs` records; `subs` splits them by sub-account for the
// perSubAccount kind.
struct Account {
  std::string code;
  TrialAmounts sum;
  std::map<std::string, TrialAmounts> subs;  // perSubAccount only
};

// The accounts of the type that the options keep, in print order.
std::vector<Account> readAccounts(dbf::WorkArea& prs, const StatementOptions& o) {
  // Keying by code gives code order whatever order `prs` holds the records in.
  std::map<std::string, Account> byCode;
  prs.setOrder(1);
  for ((void)prs.seek(Value::text(o.type), true, false); !prs.eof() && prs.text("CONTIP") == o.type;
       prs.skip(1)) {
    const std::string code = prs.text("CODICE"), sub = prs.text("SCONTO");
    // Records without a sub-account, or of another sub-account when one is chosen, never reach
    // `sum`, so openOnly below judges only the kept records.
    if (o.kind == StatementKind::perSubAccount && (blank(sub) || (!o.subAccount.empty() && sub != o.subAccount)))
      continue;
    if (o.keep && !o.keep(code)) continue;
    const TrialAmounts a = amountsOf(prs);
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
    // The key is the sort name followed by the code, so equal names fall back to code order; the
    // index carries each account to its sorted place.
    for (size_t i = 0; i < out.size(); ++i) keys.emplace_back(o.sortKey(out[i].code) + out[i].code, i);
    std::sort(keys.begin(), keys.end());
    std::vector<Account> sorted;
    for (const auto& k : keys) sorted.push_back(std::move(out[k.second]));
    out = std::move(sorted);
  }
  return out;
}

// The printed columns of one line.
struct Columns {
  std::vector<int64_t> amounts;
  void add(const Columns& o) {
    // An empty Columns takes its size from the first one added to it.
    if (amounts.empty()) amounts.assign(o.amounts.size(), 0);
    for (size_t i = 0; i < o.amounts.size(); ++i) amounts[i] += o.amounts[i];
  }
};

class LineWriter {
 public:
  LineWriter(const StatementOptions& o, std::vector<StatementLine>& out) : o_(o), out_(out) {}

  void heading(const std::string& code, const std::string& name) {
    // The code gets a trailing blank; headings carry no amounts.
    push(StatementLine::Kind::heading, code + " ", name, {});
  }
  void blankLine() { out_.push_back({}); }
  void total(const std::string& label, const Columns& c) { push(StatementLine::Kind::total, label, "", c.amounts); }
  // The account's line; its columns are added to `sums`.
  void account(const std::string& code, const std::string& name, const TrialAmounts& a, Columns& sums) {
    Columns c{columns(a)};
    push(StatementLine::Kind::account, code, name, c.amounts);
    sums.add(c);
  }

 private:
  std::vector<int64_t> columns(const TrialAmounts& a) const {
    // With opening balances the progressive columns are net of the opening ones: opening debit 100
    // and debit 350 print 100 and 250, while the excess still uses the full 350.
    if (o_.kind != StatementKind::withOpening) return {a.debit, a.credit, a.excessDebit(), a.excessCredit()};
    return {a.openDebit, a.openCredit, a.debit - a.openDebit, a.credit - a.openCredit, a.excessDebit(),
            a.excessCredit()};
  }
  void push(StatementLine::Kind kind, const std::string& code, const std::string& name, std::vector<int64_t> amounts) {
    // Room left for the name after the code and a blank: the 9-character "  0101001" leaves 41 of
    // 51; a code of 50 or more characters leaves no name.
    const size_t room = kNameColumns > code.size() + 1 ? kNameColumns - code.size() - 1 : 0;
    out_.push_back({kind, code, name.substr(0, room), std::move(amounts)});
  }

  const StatementOptions& o_;
  std::vector<StatementLine>& out_;
};

void perSubAccount(const std::vector<Account>& accounts, const StatementOptions& o, LineWriter& w) {
  Columns total;
  for (const Account& acc : accounts) {
    Columns account;
    w.heading(acc.code, o.name(o.type, acc.code, ""));
    // Sub-account lines are indented by two blanks and named with their sub-account.
    for (const auto& [sub, a] : acc.subs) w.account("  " + sub, o.name(o.type, acc.code, sub), a, account);
    w.total("Totale mastro :", account);
    w.blankLine();
    total.add(account);
  }
  // The grand total is written only when some account was printed.
  if (!accounts.empty()) w.total("Totali  :", total);
}

void perAccount(const std::vector<Account>& accounts, const StatementOptions& o, LineWriter& w) {
  // Only chart accounts are grouped by the first 4 characters of the code ("010101" and "010102"
  // share "0101"); party accounts add straight into the grand total.
  const bool chart = o.type == "G";
  Columns group, total;
  std::string groupCode;
  auto closeGroup = [&] {
    // Nothing to close before the first group or for party accounts; a chart group reaches the
    // grand total only here, since its accounts add into `group`.
    if (!chart || groupCode.empty()) return;
    w.total("Totale mastro :", group);
    w.blankLine();
    total.add(group);
  };
  for (const Account& acc : accounts) {
    if (chart && acc.code.substr(0, 4) != groupCode) {
      closeGroup();
      groupCode = acc.code.substr(0, 4);
      group = {};
      w.heading(groupCode, o.name("G", groupCode, ""));
    }
    w.account((chart ? "  " : "") + acc.code, o.name(o.type, acc.code, ""), acc.sum, chart ? group : total);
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

// As a side effect `prs` is left positioned at the first record of the type, or at end of file.
bool holdsType(dbf::WorkArea& prs, const std::string& type) {
  prs.setOrder(1);
  (void)prs.seek(Value::text(type), true, false);
  return !prs.eof() && prs.text("CONTIP") == type;
}

}  // namespace kob::balance
