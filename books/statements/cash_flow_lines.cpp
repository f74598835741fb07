// The printed lines of the cash-flow statements.
#include "books/statements/cash_flow_lines.h"

#include <algorithm>

#include "platform/core/text.h"

namespace kob::statements {
namespace {

bool isParty(const std::string& kind) { return kind == "C" || kind == "F"; }

FlowPrintLine heading(const std::string& account, const NameOf& nameOf) {
  FlowPrintLine h;
  h.kind = 'H';
  // The leading kind letter ("G") is dropped, and min keeps substr valid on an empty account.
  const std::string code = account.substr(std::min<size_t>(1, account.size()));
  h.account = "Conto : " + trimmed(code) + " " + trimmed(nameOf("G", code));
  return h;
}

// A line of the statement with its running balance.
FlowPrintLine line(const FlowLine& l, Cents& balance, const NameOf& nameOf) {
  FlowPrintLine p;
  // The running balance is carried by reference across the lines of one statement: it adds each
  // debit and subtracts each credit.
  balance += l.debit - l.credit;
  p.date = l.date.empty() ? "" : l.date.format("dd/mm/yyyy");
  p.document = l.broughtForward() ? l.number : l.type + " " + l.number;
  p.debit = l.debit;
  p.credit = l.credit;
  p.balance = balance;
  // A brought-forward line has no account or party.
  if (l.broughtForward()) return p;
  p.account = trimmed(l.code);
  // For a customer or supplier the name goes to the party column; for any other kind the ledger
  // name follows the code.
  if (isParty(l.kind))
    p.party = trimmed(nameOf(l.kind, l.code));
  else
    p.account += " " + trimmed(nameOf("G", l.code));
  return p;
}

// " -> " and the party whose type and code begin the VAT-analysis line's
// description.
bool partyLine(const FlowLine& l, const NameOf& nameOf, FlowPrintLine& out) {
  if ((l.letter != "I" && l.letter != "J") || l.descr.size() < 7) return false;
  out = FlowPrintLine{};
  out.kind = 'P';
  out.account = " -> " + trimmed(nameOf(l.descr.substr(0, 1), l.descr.substr(1, 6)));
  return true;
}

FlowPrintLine totals(char kind, const std::string& label, Cents debit, Cents credit) {
  FlowPrintLine t;
  t.kind = kind;
  t.date = label;
  t.debit = debit;
  t.credit = credit;
  t.balance = debit - credit;
  return t;
}

// The ranges of `lines` that belong to one statement each.
template <typename Each>
void byStatement(const std::vector<FlowLine>& lines, Each each) {
  // Each run of consecutive lines with the same account is one statement; the same account
  // appearing again later starts another.
  for (size_t from = 0; from < lines.size();) {
    size_t to = from;
    while (to < lines.size() && lines[to].account == lines[from].account) ++to;
    each(from, to);
    from = to;
  }
}

}  // namespace

std::vector<FlowPrintLine> controlPrint(const std::vector<FlowLine>& lines, const NameOf& nameOf) {
  std::vector<FlowPrintLine> out;
  byStatement(lines, [&](size_t from, size_t to) {
    out.push_back(heading(lines[from].account, nameOf));
    Cents balance, debit, credit;
    for (size_t i = from; i < to; ++i) {
      out.push_back(line(lines[i], balance, nameOf));
      debit += lines[i].debit;
      credit += lines[i].credit;
      // The party line, when there is one, follows the line it belongs to.
      if (FlowPrintLine p; partyLine(lines[i], nameOf, p)) out.push_back(p);
    }
    out.push_back(totals('T', "Totali :", debit, credit));
  });
  return out;
}

std::vector<FlowPrintLine> groupedPrint(std::vector<FlowLine> lines, const NameOf& nameOf) {
  // The stable sort groups by account and then by kind + code, keeping the date order within a
  // group; the brought-forward line has no kind or code, so it sorts first.
  std::stable_sort(lines.begin(), lines.end(), [](const FlowLine& a, const FlowLine& b) {
    return a.account + a.kind + a.code < b.account + b.kind + b.code;
  });
  std::vector<FlowPrintLine> out;
  byStatement(lines, [&](size_t from, size_t to) {
    out.push_back(heading(lines[from].account, nameOf));
    Cents debit, credit;
    for (size_t i = from; i < to;) {
      const std::string group = lines[i].kind + lines[i].code;
      FlowPrintLine h;
      h.kind = 'S';
      // The brought-forward group gets a blank heading.
      h.account = lines[i].broughtForward() ? "" : trimmed(lines[i].code) + " " + trimmed(nameOf(lines[i].kind, lines[i].code));
      out.push_back(h);
      // The balance and the group totals start again for each group.
      Cents balance, groupDebit, groupCredit;
      for (; i < to && lines[i].kind + lines[i].code == group; ++i) {
        FlowPrintLine l = line(lines[i], balance, nameOf);
        // The account and party are cleared, since the group heading above already shows them.
        l.account.clear();
        l.party.clear();
        out.push_back(l);
        groupDebit += lines[i].debit;
        groupCredit += lines[i].credit;
      }
      out.push_back(totals('U', "TOTALE", groupDebit, groupCredit));
      debit += groupDebit;
      credit += groupCredit;
    }
    out.push_back(totals('T', "Totali conto:", debit, credit));
  });
  return out;
}

}  // namespace kob::statements
