// The invariants of the books over the rows read by BookData.
#include "books/common/book_check.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "platform/core/cents.h"

namespace kob::books {
namespace {

using common::RowLetter;

std::string money(Cents c) { return c.plain(','); }

// A code as the progressives key it: without trailing blanks.
std::string rtrimmed(std::string s) {
  // Removes only trailing blanks. A code of all blanks gives npos + 1, which wraps to 0, so the
  // whole string goes and the code reads as empty.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// An empty date prints as a blank-filled placeholder as wide as dd/mm/yyyy, so messages keep their
// layout.
std::string dateText(Date d) { return d.empty() ? "  /  /    " : d.format("dd/mm/yyyy"); }

// Identifies a document. The defaulted comparison orders by date, then type, then number, and that
// is the order in which documents are checked and reported.
struct DocKey {
  Date date;
  std::string type, number;
  auto operator<=>(const DocKey&) const = default;
};

std::string docName(const DocKey& k) { return "Doc. " + k.type + " " + k.number + " del " + dateText(k.date); }

struct Document {
  std::vector<const BookRow*> rows;
};

// Collects messages in the order the checks run. One Checker serves one run, since run moves its
// output out.
class Checker {
 public:
  Checker(const BookData& d, int year) : d_(d), year_(year) {}

  std::vector<std::string> run() {
    // Groups the journal rows into documents before any check runs, because numbering, and goods
    // through its lookup of journal documents, both read docs_.
    for (const BookRow& r : d_.rows) docs_[{r.date, r.type, r.number}].rows.push_back(&r);
    for (const auto& [key, doc] : docs_) document(key, doc);
    numbering();
    freezing();
    linkAccounts();
    closedYear();
    goods();
    return std::move(out_);
  }

 private:
  void add(const std::string& line) { out_.push_back(line); }

  // The warehouse documents: one head row each; a goods invoice's head
  // equals its goods and VAT rows, and the invoice has its journal rows.
  void goods() {
    // Warehouse rows are grouped by the same date, type and number key as the journal, so a goods
    // invoice can be matched to its journal document in docs_.
    std::map<DocKey, Document> docs;
    for (const BookRow& r : d_.goods) docs[{r.date, r.type, r.number}].rows.push_back(&r);
    for (const auto& [key, doc] : docs) {
      const std::string name = "Magazzino, " + docName(key);
      int heads = 0;
      Cents head, rows;
      bool invoice = false;
      for (const BookRow* r : doc.rows) {
        if (r->letter == RowLetter::Head) {
          ++heads;
          head += r->debit + r->credit;
          // A document counts as an invoice by the class of its head row. With several heads, the
          // last one read decides.
          invoice = r->cls == 'A' || r->cls == 'V';
        } else if (r->letter != RowLetter::Description) {
          // Every row that is neither head nor description adds to the goods and VAT side. Debit
          // and credit are added together, so the side of a row does not matter.
          rows += r->debit + r->credit;
        }
      }
      if (heads != 1) add(name + ": " + std::to_string(heads) + " righe di testata");
      // Documents that are not invoices get only the head-count check.
      if (!invoice) continue;
      if (head != rows) add(name + ": totale " + money(head) + " diverso da merce e IVA " + money(rows));
      if (!docs_.count(key)) add(name + ": fattura senza scrittura in contabilit\xE0");
    }
  }

  void document(const DocKey& key, const Document& doc) {
    const std::string name = docName(key);
    int heads = 0;
    Cents debit, credit;
    std::set<char> classes;
    for (const BookRow* r : doc.rows) {
      if (r->letter == RowLetter::Head) ++heads;
      // Classes are gathered from every row, including those left out of the totals, so any
      // differing class is reported.
      classes.insert(r->cls);
      // Runs before the totals filter, so rows left out of the balance are still checked for
      // carrying both sides.
      if (r->letter != RowLetter::Withholding && r->debit != Cents() && r->credit != Cents())
        add(name + ": la riga " + std::to_string(r->recno) + " ha sia dare sia avere");
      // Rows left out of the totals skip the missing-account check and the balance.
      if (common::outsideTotals(r->letter)) continue;
      if ((r->debit != Cents() || r->credit != Cents()) && rtrimmed(r->code).empty())
        add(name + ": la riga " + std::to_string(r->recno) + " ha un importo senza conto");
      debit += r->debit;
      credit += r->credit;
    }
    if (heads == 0) add(name + ": righe senza riga di testata");
    if (heads > 1) add(name + ": " + std::to_string(heads) + " righe di testata");
    if (debit != credit)
      add(name + ": non quadra (dare " + money(debit) + ", avere " + money(credit) + ", differenza " +
          money(debit - credit) + ")");
    if (classes.size() > 1) add(name + ": classe del documento diversa tra le righe");
    // An empty date gets only the missing-date message, never the out-of-year one.
    if (!key.date.empty() && key.date.year() != year_) add(name + ": data fuori dall'esercizio " + std::to_string(year_));
    if (key.date.empty()) add(name + ": data mancante");
  }

  // Unique numbers and, for annual types of classes A and V, numbers in date order.
  void numbering() {
    // Keyed by type, period and number. The period is the month for a monthly type and empty for
    // an annual one, so the same monthly number in March and in April makes two keys. The set
    // holds the distinct dates found for each key.
    std::map<std::tuple<std::string, std::string, std::string>, std::set<Date>> dates;  // type, period, number
    std::map<std::string, std::vector<std::pair<std::string, Date>>> ordered;            // type -> (number, date)
    for (const auto& [key, doc] : docs_) {
      auto t = d_.types.find(key.type);
      const bool monthly = t != d_.types.end() && t->second.span == 'M';
      const std::string period = monthly && !key.date.empty() ? std::to_string(key.date.month()) : "";
      dates[{key.type, period, key.number}].insert(key.date);
      // A type missing from the code table takes the class of the document's first row. rows is
      // never empty, since each document is created by adding a row.
      const char cls = t != d_.types.end() ? t->second.cls : doc.rows.front()->cls;
      if (!monthly && (cls == 'A' || cls == 'V')) ordered[key.type].push_back({key.number, key.date});
    }
    for (const auto& [id, set] : dates) {
      // A number with one date is unique. Documents are keyed by date too, so a number repeated on
      // the same date is a single document and is not reported here.
      if (set.size() < 2) continue;
      std::string when;
      for (Date d : set) when += (when.empty() ? "" : ", ") + dateText(d);
      add("Doc. " + std::get<0>(id) + " " + std::get<2>(id) + ": numero ripetuto con date " + when);
    }
    for (auto& [type, list] : ordered) {
      // Sorting orders the pairs by number as text, then by date, and each number is compared only
      // with the previous distinct one. Example: 000001 of 15/03 followed by 000002 of 10/03
      // reports 000002.
      std::sort(list.begin(), list.end());
      for (size_t i = 1; i < list.size(); ++i)
        if (list[i].first != list[i - 1].first && list[i].second < list[i - 1].second)
          add(docName({list[i].second, type, list[i].first}) + ": data anteriore al documento n. " +
              list[i - 1].first + " del " + dateText(list[i - 1].second));
    }
  }

  // Amounts are in whole cents. Equality needs all four columns to match.
  struct Totals {
    int64_t openDebit = 0, openCredit = 0, debit = 0, credit = 0;
    bool operator==(const Totals&) const = default;
  };
  using AccountMonth = std::tuple<std::string, std::string, std::string, std::string>;  // kind, account, sub, month

  // Gives the month as two-digit text (3 gives "03"), matching the MESE text keys of the stored
  // progressives.
  static std::string month2(int m) {
    char b[4];
    std::snprintf(b, sizeof b, "%02d", m);
    return b;
  }

  // What the freeze writes for every month, from the rows.
  std::map<AccountMonth, Totals> expectedProgressives() const {
    std::map<AccountMonth, Totals> out;
    std::map<std::string, Totals> month;
    for (const BookRow& r : d_.rows) {
      // Only dated rows of the checked year count, of classes A, V and P, and only rows that are
      // neither left out of the totals nor description rows.
      if (r.date.empty() || r.date.year() != year_) continue;
      if (r.cls != 'A' && r.cls != 'V' && r.cls != 'P') continue;
      if (common::outsideTotals(r.letter) || r.letter == RowLetter::Description) continue;
      const std::string m = month2(r.date.month());
      Totals& t = out[{rtrimmed(common::fieldText(r.kind)), rtrimmed(r.code), rtrimmed(r.sub), m}];
      // Besides its account, every counted row feeds the month total under kind R and account
      // 000000. The total takes no opening amounts.
      Totals& total = out[{"R", "000000", "", m}];
      // BA and AP rows fill the opening columns. They are not among the types skipped below, so
      // they also add to the period columns and the total.
      if (r.type == "BA" || r.type == "AP") {
        t.openDebit += r.debit.count();
        t.openCredit += r.credit.count();
      }
      // Closing and W-series types stop here and add nothing to the period columns or the month
      // total. A BC row of 100.00 debit leaves both its account's period debit and the total
      // unchanged.
      if (r.type == "BC" || r.type == "WC" || r.type == "W " || r.type == "WA") continue;
      t.debit += r.debit.count();
      t.credit += r.credit.count();
      total.debit += r.debit.count();
      total.credit += r.credit.count();
    }
    return out;
  }

  void freezing() {
    // Without the G000 record no month can be judged frozen or open, so the progressives are not
    // compared at all.
    if (!d_.freezeFlags) {
      add("Tabella codici: manca il record G000 dei mesi congelati");
      return;
    }
    const std::string& flags = *d_.freezeFlags;
    // A month is frozen unless its flag is N, and months beyond the end of the flag text count as
    // frozen. With flags "SSN", March is open and April is frozen.
    auto frozen = [&](int m) { return static_cast<size_t>(m) > flags.size() || flags[m - 1] != 'N'; };
    std::map<AccountMonth, Totals> stored;
    // Several prg records of the same account and month are summed, so duplicates are compared as
    // their total.
    for (const BookProgressive& p : d_.progressives) {
      Totals& t = stored[{p.kind, p.account, p.sub, p.month}];
      t.openDebit += p.openDebit;
      t.openCredit += p.openCredit;
      t.debit += p.debit;
      t.credit += p.credit;
    }
    std::map<AccountMonth, Totals> expected = expectedProgressives();
    for (int m = 1; m <= 12; ++m) {
      const std::string mm = month2(m);
      const std::string where = "Progressivi del mese " + mm;
      // An open month must have no stored progressives. One message is given however many records
      // there are.
      if (!frozen(m)) {
        for (const auto& [k, t] : stored)
          if (std::get<3>(k) == mm) {
            add(where + ": presenti per un mese non congelato");
            break;
          }
        continue;
      }
      // Inserting a zero total means a frozen month without rows still needs a stored total of
      // zero.
      expected[{"R", "000000", "", mm}];  // a month without rows balances at 0
      // Without the month total, the account-by-account comparison is skipped for that month.
      if (!stored.count({"R", "000000", "", mm})) {
        add(where + ": manca il totale del mese congelato");
        continue;
      }
      for (const auto& [k, t] : expected) {
        if (std::get<3>(k) != mm) continue;
        auto s = stored.find(k);
        // An expected account that is missing from prg or differs in any column is reported.
        if (s == stored.end() || !(s->second == t))
          add(where + ", conto " + std::get<0>(k) + " " + std::get<1>(k) + ": diversi dalla somma delle righe");
      }
      // This reverse pass reports stored accounts that no row touched in that month.
      for (const auto& [k, t] : stored)
        if (std::get<3>(k) == mm && !expected.count(k))
          add(where + ", conto " + std::get<0>(k) + " " + std::get<1>(k) + ": senza righe nel mese");
    }
  }

  // Every customer and supplier is summed up in the trial balance under its
  // link account: a 6-digit account of the chart.
  void linkAccounts() {
    for (const auto& [key, p] : d_.parties) {
      const std::string name = "Anagrafica " + p.kind + " " + p.code;
      // An account passes only with exactly six characters, all 0 to 9. "12345" or "12345A" fails
      // even when it is present in the chart.
      const bool digits = p.account.size() == 6 && p.account.find_first_not_of("0123456789") == std::string::npos;
      // An empty link account gets its own message. Otherwise the account must be six digits and
      // among the trimmed codes of pdc.
      if (p.account.empty())
        add(name + ": manca il conto di aggancio");
      else if (!digits || !d_.accounts.count(p.account))
        add(name + ": conto di aggancio " + p.account + " inesistente nel piano dei conti");
    }
  }

  // A year with closing entries "BC" leaves no customer, supplier or
  // account of chart types 1 to 4 with a balance.
  void closedYear() {
    // The check applies only when at least one BC row exists, of any date.
    if (std::none_of(d_.rows.begin(), d_.rows.end(), [](const BookRow& r) { return r.type == "BC"; })) return;
    std::map<std::string, Cents> sums;
    for (const BookRow& r : d_.rows)
      if (!common::outsideTotals(r.letter)) sums[common::fieldText(r.kind) + rtrimmed(r.code)] += r.debit - r.credit;
    for (const auto& [account, sum] : sums) {
      if (sum == Cents()) continue;
      const common::PartyKind kind = common::partyKindOf(account);
      // The chart type is looked up with the key less its first character.
      auto t = d_.chartTypes.find(account.substr(1));
      // Customers and suppliers must always end at zero. Chart accounts must do so only for types
      // 1 to 4, so an account missing from the chart is never reported.
      const bool closes = common::isParty(kind) || (kind == common::PartyKind::Account && t != d_.chartTypes.end() &&
                                                   t->second >= '1' && t->second <= '4');
      if (closes) add("Chiusura: il conto " + account + " resta con saldo " + money(sum));
    }
  }

  // Refers to the caller's data, which must outlive the Checker.
  const BookData& d_;
  int year_;
  std::map<DocKey, Document> docs_;
  std::vector<std::string> out_;
};

}  // namespace

// A fresh Checker per call, so the results of separate calls never mix.
std::vector<std::string> BookCheck::check(const BookData& data, int year) { return Checker(data, year).run(); }

std::map<std::string, Cents> BookCheck::yearEndSums(const BookData& data, const std::string& type) {
  std::map<std::string, Cents> out;
  for (const BookRow& r : data.rows) {
    // Only rows of the requested type count, and never rows left out of the totals.
    if (r.type != type || common::outsideTotals(r.letter)) continue;
    const std::string code = rtrimmed(r.code);
    if (r.kind == common::PartyKind::Account) {
      auto t = data.chartTypes.find(code);
      // Chart accounts are kept only with chart type 1 or 2. An account missing from the chart is
      // skipped.
      if (t == data.chartTypes.end() || (t->second != '1' && t->second != '2')) continue;
    } else if (!common::isParty(r.kind)) {
      continue;
    }
    // Debit less credit, so a closing row that credits 150.00 to a customer adds -150.00.
    out[common::fieldText(r.kind) + code] += r.debit - r.credit;
  }
  return out;
}

namespace {

// Per account the opening of `next` (type `open`) against the closing of
// `previous` (type `close`).
void compareOpening(const BookData& previous, const BookData& next, const std::string& close, const std::string& open,
                    const std::string& label, std::vector<std::string>& out) {
  std::map<std::string, Cents> closing = BookCheck::yearEndSums(previous, close),
                               opening = BookCheck::yearEndSums(next, open);
  // Adds a zero closing for every account that is only opened, so it is compared against 0 and
  // reported when opened with any amount.
  for (const auto& [account, sum] : opening) closing[account];  // accounts opened without a closing
  for (const auto& [account, sum] : closing) {
    const Cents opened = opening.count(account) ? opening.at(account) : Cents();
    // The opening must reverse the closing: a closing sum of -150.00 needs an opening of +150.00.
    // An account closed but never opened compares 0 with the reversed closing.
    if (opened != -sum)
      out.push_back(label + ": il conto " + account + " apre " + money(opened) + " ma chiude l'anno prima " + money(-sum));
  }
}

}  // namespace

std::vector<std::string> BookCheck::checkOpening(const BookData& previous, const BookData& next) {
  std::vector<std::string> out;
  compareOpening(previous, next, "BC", "BA", "Apertura", out);
  // The second series, when the next year opened it.
  if (std::any_of(next.rows.begin(), next.rows.end(), [](const BookRow& r) { return r.type == "WA"; }))
    compareOpening(previous, next, "WC", "WA", "Apertura W", out);
  return out;
}

BookReport BookCheck::run(files::FileSystem& fs, const std::string& folder, const std::string& code, int year) {
  BookReport report;
  BookData data;
  // When the books cannot be read, the report holds only the problem and no violations.
  if (!data.read(fs, folder, code, report.problem)) return report;
  report.violations = check(data, year);
  return report;
}

}  // namespace kob::books
