// The closing entries of the year and the deletion of the year-end entries.
#include "books/yearend/closing.h"

#include <map>
#include <vector>

#include "books/common/journal_row.h"
#include "books/journal/document_types.h"
#include "books/journal/month_freeze.h"
#include "books/journal/numbering.h"
#include "books/yearend/year_rows.h"
#include "books/yearend/year_tables.h"
#include "books/yearend/year_write.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/stdlib.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::yearend {

using common::MovField;

namespace {

// Label under which the closing write is made; secondary steps such as the second-series closing
// use their own label.
constexpr const char* kCloseStep = "Chiusura contabile";
const std::string kCloseImpossible = "\xA7" "Chiusura contabile impossibile:\xA7\xA7";

// Summed DARE and AVERE of one account over all its progressive rows; signedSum is positive for a
// debit excess and negative for a credit excess.
struct Excess {
  Cents debit, credit;
  Cents signedSum() const { return debit - credit; }
};
using Accounts = std::map<std::pair<char, std::string>, Excess>;  // kind, code -> summed DARE, AVERE

// mbc: the year's progressives per account (kinds C, F, G).
Accounts progressives(Runtime& rt) {
  // Stays empty when `prg` cannot be visited, so the caller then sees no accounts at all.
  Accounts out;
  data::TableVisit prg(rt, "prg");
  if (!prg) return out;
  for (prg->goTop(); !prg->eof(); prg->skip(1)) {
    const std::string kind = prg->text("CONTIP");
    // Only customers, suppliers and general accounts are closed; rows of any other kind are
    // ignored.
    if (kind != "C" && kind != "F" && kind != "G") continue;
    // Several `prg` rows of the same kind and code (one per month) add into one entry keyed by
    // kind letter and code.
    Excess& e = out[{kind[0], prg->text("CODICE")}];
    e.debit += prg->cents("DARE");
    e.credit += prg->cents("AVERE");
  }
  return out;
}

bool hasDocumentOf(dbf::WorkArea& mov, const std::string& type) {
  data::TableVisit visit(mov);
  // The by-number order is set first so that the seek on the type looks at the type as the leading
  // part of the key.
  mov.setOrder(journal::Numbering::kByNumber);
  // The type is compared again after the seek, so a positioned row of another type does not count
  // as a document found.
  return mov.seek(Value::text(type), true, false) && !mov.eof() && mov.text(MovField::kType) == type;
}

std::string shown(Runtime& rt, Cents c) {
  // Amounts appear in the totals box and messages through this one picture, so every column lines
  // up at the same width.
  return stdlib::transformText(rt, Value::number(c.amount(), 14, 2), Picture::parse("@E 999,999,999.99"));
}

struct Group {
  const char* number;
  const char* descr;
};

// Why the progressives do not square. When the journal balances and the
// balance sheet's imbalance is the income statement's turned round, the
// only thing missing is the year's result.
std::string unsquaredText(Runtime& rt, const ClosingTotals& t) {
  // Example: DARE 1,000 and AVERE 1,000, balance sheet +500 and income statement -500: the journal
  // balances and only the year's result is missing, so the specific message is given. The nonzero
  // test keeps an all-zero imbalance out of this branch.
  if (t.debit == t.credit && t.balanceSheet != Cents() && t.balanceSheet == -t.incomeStatement)
    return kCloseImpossible + "il risultato d'esercizio (" + trimmed(shown(rt, t.incomeStatement)) +
           ") non \xE8 stato rilevato:\xA7" "eseguire prima \"Rilevazione utile/perdita\"\xA7" "da \"Scritture di assestamento\"\xA7";
  return kCloseImpossible + "esistono squadrature nei movimenti\xA7\xA7";
}

}  // namespace

bool Closing::balanceSheetAccount(Runtime& rt, const std::string& kind, const std::string& code) {
  // Customers and suppliers count as balance-sheet accounts without looking at the chart.
  if (kind == "C" || kind == "F") return true;
  const std::map<std::string, char> types = chartTypes(rt);
  auto t = types.find(std::string(trimRight(code)));
  // A general account missing from the chart yields false; types 1, 2 and 5 are the balance-sheet
  // types, the same test `run` applies inline.
  return t != types.end() && (t->second == '1' || t->second == '2' || t->second == '5');
}

std::string Closing::totalsText(Runtime& rt, const ClosingTotals& t) {
  return "\xA7         Progressivi      Eccedenze\xA7" "Dare  " + shown(rt, t.debit) + " " + shown(rt, t.excessDebit) +
         "\xA7" "Avere " + shown(rt, t.credit) + " " + shown(rt, t.excessCredit) + "\xA7\xA7" "Sbilancio patrimoniali " +
         shown(rt, t.balanceSheet) + "\xA7" "Sbilancio economici    " + shown(rt, t.incomeStatement) + "\xA7";
}

common::Outcome Closing::run(const std::function<bool(const std::string& box, bool squared)>& totals) {
  OpenTables tables(rt_, "semnet\xA7tabe\xA7pdc\xA7*mov\xA7*prg");
  // Every check below runs before anything is written, so a refusal leaves the journal untouched.
  if (!tables.ok())
    return common::Outcome::refused(kCloseImpossible + "archivi in uso da un altro utente\xA7");
  const std::string u014 = autoAccount(rt_, "014");
  if (u014.empty()) return common::Outcome::refused(kCloseImpossible + "manca codice conto automatico\xA7\xA7" "BILANCIO DI CHIUSURA\xA7");
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  const std::string already = "\xA7" "Chiusura contabile gi\xE0 effettuata\xA7\xA7Procedere alla cancellazione per nuova chiusura\xA7";
  // The second-series closing "WC" blocks a new closing only when the launcher started the
  // program.
  if (launcher_ && hasDocumentOf(*mov, "WC")) return common::Outcome::refused(already);
  if (hasDocumentOf(*mov, "BC")) return common::Outcome::refused(already);
  std::optional<std::string> flags = journal::MonthFreeze::flags(rt_);
  // Missing freeze flags refuse just like a month not yet frozen.
  if (!flags || !allFrozen(*flags)) return common::Outcome::refused(kCloseImpossible + "congelare prima tutti i movimenti\xA7");
  const std::string u016 = autoAccount(rt_, "016");
  if (u016.empty()) return common::Outcome::refused(kCloseImpossible + "manca codice conto automatico\xA7\xA7" "C/ECONOMICO\xA7");

  const std::map<std::string, char> types = chartTypes(rt_);
  Accounts accounts = progressives(rt_);
  ClosingTotals t;
  // One pass builds every total. Example: DARE 300 and AVERE 100 give diff +200 into excessDebit;
  // DARE 100 and AVERE 250 give diff -150, so excessCredit grows by 150. The diff then goes to the
  // balance sheet or the income statement.
  for (auto it = accounts.begin(); it != accounts.end();) {
    const Excess& e = it->second;
    t.debit += e.debit;
    t.credit += e.credit;
    const Cents diff = e.signedSum();
    if (diff.count() > 0) t.excessDebit += diff;
    else t.excessCredit -= diff;
    const auto type = types.find(std::string(trimRight(it->first.second)));
    const bool sheet = it->first.first != 'G' ||
                       (type != types.end() && (type->second == '1' || type->second == '2' || type->second == '5'));
    (sheet ? t.balanceSheet : t.incomeStatement) += diff;
    // Accounts with a zero balance are dropped here, so the lambdas below write no rows for them.
    it = diff == Cents() ? accounts.erase(it) : std::next(it);
  }
  const bool squared = t.debit == t.credit && t.balanceSheet == Cents() && t.incomeStatement == Cents();
  // The callback is asked even when the progressives do not square, so the box is shown; its
  // answer only matters when they square.
  const bool goOn = totals(totalsText(rt_, t), squared);
  if (!squared) return common::Outcome::refused(unsquaredText(rt_, t));
  if (!goOn) return common::Outcome::done("\xA7" "Chiusura contabile annullata:\xA7\xA7nessun documento scritto\xA7");

  const Date end = journal::DocumentTypes::yearEnd(rt_);
  YearWrite write(rt_, kCloseStep);
  // The write is put in closing mode before any row is added; the second-series rows join the same
  // write, so both closings succeed or fail together.
  write.closing();
  if (launcher_) write.addAll(secondSeriesRows(u014));
  // Customers close on AVERE with their debit excess, suppliers on DARE with their credit excess.
  // Example: customer diff +200 gives AVERE 200, supplier diff -150 gives DARE 150; both add 200
  // and 150 to `sum`, and the U014 head row takes `sum` on the opposite side.
  auto party = [&](char kind, const char* number, const char* descr) {
    Cents sum;
    for (const auto& [key, e] : accounts) {
      if (key.first != kind) continue;
      const Cents diff = e.signedSum();
      // Customers: AVERE := debit less credit excess; suppliers: DARE := the opposite.
      write.add(generatedRow(end, "BC", number, RowLetter::Row, common::partyKindOf(std::string(1, kind)), key.second,
                             kind == 'F' ? -diff : Cents(), kind == 'C' ? diff : Cents(), descr));
      sum += kind == 'C' ? diff : -diff;
    }
    if (sum != Cents())
      write.add(generatedRow(end, "BC", number, RowLetter::Head, PartyKind::Account, u014, kind == 'C' ? sum : Cents(),
                             kind == 'F' ? sum : Cents(), descr));
  };
  // Closes the general accounts of one chart type into document `number` against `balancing`;
  // types 1 and 2 balance against U014, types 3 and 4 against U016.
  auto general = [&](char type, const char* number, const char* descr, const std::string& balancing, bool byGroupSign) {
    Cents sum;
    for (const auto& [key, e] : accounts) {
      if (key.first != 'G') continue;
      const auto found = types.find(std::string(trimRight(key.second)));
      if (found == types.end() || found->second != type) continue;
      JournalRecord r = generatedRow(end, "BC", number, RowLetter::Row, PartyKind::Account, key.second, Cents(), Cents(), descr);
      putSigned(r, e.signedSum(), true);
      write.add(r);
      sum += e.signedSum();
    }
    // A group whose accounts net to zero (or that has none) gets no head row.
    if (sum == Cents()) return;
    JournalRecord b = generatedRow(end, "BC", number, RowLetter::Head, PartyKind::Account, balancing, Cents(), Cents(), descr);
    // Without byGroupSign the side is fixed by the type. Example: costs summing +800 put DARE 800
    // on U016; revenues summing -1,200 put AVERE 1,200.
    if (byGroupSign) putSigned(b, sum);
    else if (type == '3') b.debit = sum;
    else b.credit = -sum;
    write.add(b);
  };
  party('C', "000030", "Bil.Chiusura Clienti");
  party('F', "000040", "Bil.Chiusura Fornitori");
  general('1', "000050", "Bil.Chiusura Attivo", u014, true);
  general('2', "000060", "Bil.Chiusura Passivo", u014, true);
  general('3', "000010", "Bil.Chiusura Costi", u016, false);
  general('4', "000020", "Bil.Chiusura Ricavi", u016, false);
  // The closing documents are written first; December is recomputed only after they are stored.
  common::Outcome out = write.write();
  if (!out.ok()) return out;
  // A failed recompute leaves the closing written and the outcome says so.
  out = recomputeDecember();
  if (!out.ok()) return out;
  return common::Outcome::done("\xA7" "Chiusura contabile eseguita:\xA7\xA7" "documenti " + write.addedDocuments() + "\xA7");
}

common::Outcome Closing::recomputeDecember() {
  // Keep::selection keeps the current selection while `prg` is held open across the freeze of
  // month 12.
  data::TableVisit prg(rt_, "prg", data::TableVisit::Keep::selection);
  const common::Outcome out = journal::MonthFreeze::freeze(rt_, "12");
  if (!out.ok())
    return common::Outcome::refused("Chiusura eseguita, ma il ricalcolo di dicembre non \xE8 riuscito:\n" + out.message);
  return common::Outcome::done();
}

// Writes only the second-series closing, without the checks of `run`, then recomputes December as
// `run` does.
common::Outcome Closing::closeSecondSeries(const std::string& u014) {
  YearWrite write(rt_, "Chiusura contabile W");
  write.closing();
  write.addAll(secondSeriesRows(u014));
  common::Outcome out = write.write();
  if (!out.ok()) return out;
  out = recomputeDecember();
  if (!out.ok()) return out;
  return common::Outcome::done("\xA7" "Chiusura contabile eseguita:\xA7\xA7" "documenti " + write.addedDocuments() + "\xA7");
}

std::vector<common::JournalRecord> Closing::secondSeriesRows(const std::string& u014) {
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  std::vector<common::JournalRecord> out;
  if (!mov) return out;
  std::map<std::pair<char, std::string>, Cents> balance;
  for (const StoredRow& s : readRows(*mov, journal::DocumentTypes::yearStart(rt_), journal::DocumentTypes::yearEnd(rt_))) {
    // Any type containing "W" belongs to the second series.
    if (s.row.type.find('W') == std::string::npos) continue;
    if (common::outsideTotals(s.row.letter) || s.row.letter == RowLetter::Description) continue;
    // Balances are summed per kind letter and code over the whole year, DARE less AVERE.
    balance[{common::letterOf(s.row.kind), s.row.code}] += s.row.debit - s.row.credit;
  }
  const Date end = journal::DocumentTypes::yearEnd(rt_);
  const char* descr = "Bil.Chiusura W";
  Cents total;
  for (const auto& [key, b] : balance) {
    // Accounts that net to zero get no row; `total` is the sum of the rows kept.
    if (b == Cents()) continue;
    JournalRecord r = generatedRow(end, "WC", "000001", RowLetter::Row, static_cast<PartyKind>(key.first), key.second,
                                   Cents(), Cents(), descr);
    putSigned(r, b, true);
    out.push_back(r);
    total += b;
  }
  // The U014 row takes the total of the rows, so "WC" 000001 balances.
  JournalRecord head = generatedRow(end, "WC", "000001", RowLetter::Head, PartyKind::Account, u014, Cents(), Cents(), descr);
  putSigned(head, total);
  out.push_back(head);
  return out;
}

common::Outcome Closing::removeEntries(bool opening) {
  OpenTables tables(rt_, "semnet\xA7tabe\xA7mov");
  if (!tables.ok()) return common::Outcome::refused("Cancellazione non eseguita: archivio movimenti non disponibile.");
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  // The opening lives on the year's first day as "BA" (and "WA"), the closing on its last day as
  // "BC" (and "WC"); the second-series type is removed only when the launcher started the program.
  const Date day = opening ? journal::DocumentTypes::yearStart(rt_) : journal::DocumentTypes::yearEnd(rt_);
  const std::string own = opening ? "BA" : "BC", second = opening ? "WA" : "WC";
  const bool launcher = launcher_;
  YearWrite write(rt_, opening ? "Cancellazione dell'apertura" : "Cancellazione della chiusura");
  // Only a deletion of the closing uses the closing mode of the write.
  if (!opening) write.closing();
  write.removeAll(readRows(*mov, day, day, [&](const JournalRecord& r) {
    return r.type == own || (launcher && r.type == second);
  }));
  const std::string which = opening ? "apertura" : "chiusura";
  // When no row matches, nothing is written and the outcome says so.
  if (write.empty()) return common::Outcome::done("Nessun movimento di " + which + " da cancellare.");
  common::Outcome out = write.write();
  if (!out.ok()) return out;
  return common::Outcome::done("Movimenti di " + which + " cancellati: documenti " + write.removedDocuments() + ".");
}

}  // namespace kob::yearend
