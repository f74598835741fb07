// The opening of the year from the previous year's closing.
#include "books/yearend/opening.h"

#include <map>
#include <set>

#include "books/common/year_folder.h"
#include "books/journal/document_types.h"
#include "books/journal/numbering.h"
#include "books/yearend/opening_source.h"
#include "books/yearend/year_rows.h"
#include "books/yearend/year_tables.h"
#include "books/yearend/year_write.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::yearend {
namespace {

constexpr const char* kOpenStep = "Apertura contabile";
// Documents numbered above this on 1 January count as the automatic opening and are deleted when
// the opening is run again; those at or below it count as hand-made and are kept or adjusted.
constexpr int kFirstAutomatic = 900000;
const std::string kOpenImpossible = "\xA7" "Apertura contabile impossibile:\xA7\xA7";
const std::string kNoPrevious = "\xA7Non rilevati archivi anno precedente.\xA7\xA7" "Apertura automatica impossibile.\xA7";

using books::BookRow;

std::string rtrim(const std::string& s) { return std::string(trimRight(s)); }

// Blank or non-digit numbers give 0, so they count as hand-made. Example: "000123" gives 123,
// "12A" gives 0.
int numberOf(const std::string& n) {
  const std::string t(trimRight(n));
  return t.empty() || t.find_first_not_of("0123456789") != std::string::npos ? 0 : std::stoi(t);
}

// Key of an account across this file: the kind letter followed by the code padded to six, as "C"
// plus the code.
std::string accountKey(PartyKind kind, const std::string& code) { return common::fieldText(kind) + padRight(code, 6); }

// The reference (type + number + date) of an item of `type`, `number` and
// `date`, as books::OpenItemKey gives it, without building the whole key.
std::string itemReference(const std::string& type, const std::string& number, Date date) {
  // Layout: type padded to two, number padded to six, then the date as dtos.
  std::string out = padRight(type, 2);
  out += padRight(number, 6);
  out += Date::fromDtos(date.dtos()).dtos();
  return out;
}
// The reference of the item a row settles (books::paidItemOf) and of the
// item it stands for (books::itemOf).
std::string paidReference(const BookRow& r) { return itemReference(r.refType, r.refNumber, r.refDate); }
std::string ownReference(const BookRow& r) {
  // An open-item row "L" stands for the item it refers to; any other row stands for its own
  // document.
  return r.letter == RowLetter::OpenItem ? paidReference(r) : itemReference(r.type, r.number, r.date);
}

// The previous year's closing per account (kind + code, U014 and U016 left
// out): summed DARE - AVERE of its "BC" rows, and the closing document that
// holds it.
struct ClosingAccount {
  Cents balance;
  Date date;
  std::string number;
};
std::map<std::string, ClosingAccount> closingBalances(const books::BookData& prev, const std::string& u014,
                                                      const std::string& u016) {
  std::map<std::string, ClosingAccount> out;
  for (const BookRow& r : prev.rows) {
    if (r.type != "BC") continue;
    // The closing's own counter rows on U014 and U016 are left out, and so are the head rows of
    // general accounts.
    if (r.kind == PartyKind::Account && (rtrim(r.code) == u014 || rtrim(r.code) == u016)) continue;
    if (r.letter == RowLetter::Head && r.kind == PartyKind::Account) continue;
    ClosingAccount& c = out[accountKey(r.kind, r.code)];
    c.balance += r.debit - r.credit;
    // Date and number are those of the last row seen for the account, which the balancing entry
    // later refers to.
    c.date = r.date;
    c.number = r.number;
  }
  return out;
}

}  // namespace

bool Opening::qualifies(const BookRow& r) {
  if (!common::isParty(r.kind)) return false;
  const bool opening = r.type == "BA" || r.type == "AP";
  // Rows "L" qualify only in opening documents, where they are items carried before.
  if (r.letter == RowLetter::OpenItem) return opening;
  if (common::outsideTotals(r.letter)) return false;
  // Head rows of classes A, S and V are items whatever their amount.
  if (r.letter == RowLetter::Head && (r.cls == 'A' || r.cls == 'S' || r.cls == 'V')) return true;
  // Other items are class P rows outside the opening and second-series types.
  if (r.cls != 'P' || opening || r.type == "WC" || r.type == "WA" || r.type == "W ") return false;
  // A row with a reference settles another item, so it is not an item itself.
  if (!trimRight(r.refNumber).empty() || !r.refDate.empty()) return false;
  // Only a debit on a customer or a credit on a supplier opens an item.
  return r.kind == PartyKind::Customer ? r.debit.count() != 0 : r.credit.count() != 0;
}

Payments::Payments(const std::vector<BookRow>& rows) {
  for (const BookRow& r : rows) {
    // Rows "L" and rows without a reference are never payments.
    if (r.letter == RowLetter::OpenItem || (trimRight(r.refNumber).empty() && r.refDate.empty())) continue;
    // Payments are grouped by the settled item's reference plus the padded code. The amount adds
    // debit, credit and VAT, so it counts whichever side the row uses.
    byItem_[paidReference(r) + padRight(r.code, 6)].push_back(
        {r.type + r.number + r.date.dtos(), r.debit + r.credit + r.vat});
  }
}

Cents Payments::paid(const std::string& reference, const std::string& code, const std::string& except) const {
  auto found = byItem_.find(reference + padRight(code, 6));
  if (found == byItem_.end()) return Cents();
  Cents sum;
  // The document `except` is skipped, so an item's own rows never count as its payment.
  for (const auto& [document, amount] : found->second)
    if (document != except) sum += amount;
  return sum;
}

Cents Opening::paidOn(const Payments& payments, const books::OpenItemKey& key, const BookRow& item) {
  return payments.paid(key.reference(), item.code, item.type + item.number + item.date.dtos());
}

Cents Opening::residual(const Payments& payments, const BookRow& item) {
  // Example: an invoice with DARE 1,000 and payments of 400 leaves 600. Since ownReference is
  // used, an "L" carried in an earlier opening is matched with the payments of its original item.
  return item.debit + item.credit - payments.paid(ownReference(item), item.code, item.type + item.number + item.date.dtos());
}

std::map<std::string, std::vector<CarriedItem>> Opening::itemsToCarry(Runtime& rt, const books::BookData& prev,
                                                                       const std::string& kind) {
  std::map<std::string, std::vector<CarriedItem>> items;
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return items;
  std::set<std::string> carriedKeys;
  // Every item already carried into this year (any row "L") is collected first, so running the
  // opening again does not carry it twice.
  for (const StoredRow& s : readRows(*mov, Date(), Date(), [](const JournalRecord& r) { return r.letter == RowLetter::OpenItem; }))
    carriedKeys.insert(books::paidItemOf(s.row).text());
  const Payments payments(prev.rows);
  for (const BookRow& r : prev.rows) {
    // An empty `kind` takes every kind.
    if (!kind.empty() && common::fieldText(r.kind) != kind) continue;
    if (!qualifies(r)) continue;
    const Cents rest = residual(payments, r);
    if (rest == Cents()) continue;
    const books::OpenItemKey k = books::itemOf(r);
    if (carriedKeys.count(k.text())) continue;
    // Items keep a pointer into `prev.rows`, so `prev` must outlive the result.
    items[accountKey(r.kind, r.code)].push_back({&r, k, rest});
  }
  return items;
}

common::Outcome Opening::openSecondSeries(const books::BookData& prev, const std::string& u012, const std::string& u014,
                                          const std::string& u016) {
  std::map<std::string, Cents> closing;  // kind + code -> DARE - AVERE of its "WC" rows
  for (const BookRow& r : prev.rows) {
    // Only second-series closing rows are read; rows outside the totals are skipped.
    if (r.type != "WC" || common::outsideTotals(r.letter)) continue;
    if (r.kind == PartyKind::Account) {
      const std::string code = rtrim(r.code);
      auto t = prev.chartTypes.find(code);
      // General accounts open only when the previous year's chart gives them type 1 or 2, and U014
      // and U016 are left out; parties always open.
      if (code == u014 || code == u016 || t == prev.chartTypes.end() || (t->second != '1' && t->second != '2')) continue;
    } else if (!common::isParty(r.kind)) {
      continue;
    }
    closing[accountKey(r.kind, r.code)] += r.debit - r.credit;
  }
  // Without second-series closing rows nothing is written.
  if (closing.empty()) return common::Outcome::done();
  const Date jan1 = journal::DocumentTypes::yearStart(rt_);
  const char* descr = "Bil.Apertura W";
  YearWrite write(rt_, kOpenStep);
  Cents sum;
  for (const auto& [key, amount] : closing) {
    if (amount == Cents()) continue;
    JournalRecord r = generatedRow(jan1, "WA", "999999", RowLetter::Row, common::partyKindOf(key), key.substr(1), Cents(),
                                   Cents(), descr);
    putSigned(r, amount, true);
    write.add(r);
    sum += amount;
  }
  // The U012 row takes the sum of the rows, so "WA" 999999 balances.
  JournalRecord b = generatedRow(jan1, "WA", "999999", RowLetter::Head, PartyKind::Account, u012, Cents(), Cents(), descr);
  putSigned(b, sum);
  write.add(b);
  return write.write();
}

common::Outcome Opening::balanceParties(Runtime& rt, const books::BookData& prev, Carry& carry,
                                        const std::string& only, std::string& report) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return common::Outcome::refused(std::string(kOpenStep) + " non eseguita: archivio movimenti non aperto.");
  const Date jan1 = journal::DocumentTypes::yearStart(rt);
  // Per party what this year's rows "L" of opening documents carry: debit
  // less credit for customers, credit less debit for suppliers.
  std::map<std::string, Cents> carried;
  // Only rows "L" of "BA" or "AP" on 1 January count as carried.
  for (const StoredRow& s : readRows(*mov, jan1, jan1, [](const JournalRecord& r) {
         return r.letter == RowLetter::OpenItem && (r.type == "BA" || r.type == "AP");
       }))
    carried[accountKey(s.row.kind, s.row.code)] +=
        s.row.kind == PartyKind::Customer ? s.row.debit - s.row.credit : s.row.credit - s.row.debit;
  for (const auto& [key, closed] : closingBalances(prev, autoAccount(rt, "014"), autoAccount(rt, "016"))) {
    const PartyKind kind = common::partyKindOf(key);
    // With `only` set, only that exact key (kind plus padded code) is balanced.
    if (!common::isParty(kind) || (!only.empty() && key != only)) continue;
    // Customers: debit less credit; suppliers: credit less debit.
    const Cents closingSide = kind == PartyKind::Customer ? -closed.balance : closed.balance;
    const Cents d = carried[key] - closingSide;
    if (d == Cents()) continue;
    report += "Conto: " + key + " squadratura:" + d.plain() + "\n";
    // The first failing entry stops the loop; the entries already written for earlier parties
    // stay.
    if (common::Outcome o = carry.balancing(key, d, closed.date, closed.number); !o.ok()) return o;
  }
  return common::Outcome::done();
}

common::Outcome Opening::run(std::string* reportText) {
  const int year = journal::DocumentTypes::currentYear(rt_);
  const std::string prevFolder = common::yearFolder(rt_, year - 1);
  if (prevFolder.empty()) return common::Outcome::refused(kNoPrevious);
  OpenTables tables(rt_, "semnet\xA7tabe\xA7pdc\xA7*mov");
  if (!tables.ok()) return common::Outcome::refused(kOpenImpossible + "archivio movimenti in uso da un altro utente\xA7");
  const bool openItems = journal::DocumentTypes::keepsOpenItems(rt_);
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  const Date jan1 = journal::DocumentTypes::yearStart(rt_);
  std::vector<StoredRow> janFirst = readRows(*mov, jan1, jan1, [](const JournalRecord& r) {
    return r.type == "BA" || r.type == "WA";
  });
  // The confirmation is asked only when an opening already exists on 1 January.
  if (!janFirst.empty() &&
      !confirm_("\xA7Movimenti di apertura gi\xE0 esistenti.\xA7\xA7" "Confermi la rigenerazione dell'apertura?\xA7"))
    return common::Outcome::done("\xA7" "Apertura contabile non rigenerata:\xA7\xA7nessun documento scritto\xA7");

  // The checks on the previous year, before anything is deleted.
  books::BookData prev;
  std::string problem;
  const std::string code = rt_.service<Variables>().text("CODAZ");
  if (!readOpeningSource(rt_.service<files::FileSystem>(), prevFolder, std::string(trimRight(code)), prev, problem))
    return common::Outcome::refused(kNoPrevious + problem + "\xA7");
  // Every check on the previous year runs before the earlier automatic opening is deleted.
  const bool closed = std::any_of(prev.rows.begin(), prev.rows.end(), [](const BookRow& r) { return r.type == "BC"; });
  if (!closed) return common::Outcome::refused(kOpenImpossible + "chiusura anno precedente non effettuata\xA7");
  if (!prev.freezeFlags || !allFrozen(*prev.freezeFlags))
    return common::Outcome::refused(kOpenImpossible + "congelare prima tutti i movimenti dell'anno precedente\xA7");
  const std::string u012 = autoAccount(rt_, "012");
  if (u012.empty())
    return common::Outcome::refused(kOpenImpossible + "manca codice conto automatico\xA7\xA7" "BILANCIO DI APERTURA\xA7");

  // ppc: this year's rows that refer to documents of earlier years.
  std::vector<StoredRow> ppc = readRows(*mov, Date(), Date(), [&](const JournalRecord& r) {
    return (r.cls == 'P' || r.cls == 'R') && !r.refDate.empty() && r.refDate.year() != year &&
           r.letter != RowLetter::Withholding && r.letter != RowLetter::Description && r.letter != RowLetter::ReservedH &&
           r.type != "BA" && r.type != "AP" && r.type != "WA";
  });

  // The earlier automatic opening goes.
  {
    // Only automatic documents go; hand-made ones stay and are adjusted below. This is its own
    // write, so a later failure leaves the deletion done.
    YearWrite removal(rt_, "Eliminazione movimenti automatici di apertura");
    for (const StoredRow& s : janFirst)
      if (numberOf(s.row.number) > kFirstAutomatic) removal.remove(s);
    if (common::Outcome out = removal.write(); !out.ok()) return out;
  }

  const std::string u014 = autoAccount(rt_, "014"), u016 = autoAccount(rt_, "016");
  const std::map<std::string, ClosingAccount> balances = closingBalances(prev, u014, u016);
  const std::map<std::string, char> types = chartTypes(rt_);
  // Read after the deletion, so only hand-made "BA" documents remain in this list.
  std::vector<StoredRow> handMade = readRows(*mov, jan1, jan1, [](const JournalRecord& r) { return r.type == "BA"; });
  std::string report;
  std::vector<JournalRecord> written;

  // One group opened by balance into `number`, in place where a hand-made
  // document already opens an account.
  auto byBalance = [&](const std::function<bool(const std::string&)> member, const char* number, const char* descr,
                       const char* itemDescr) -> common::Outcome {
    YearWrite write(rt_, kOpenStep);
    Cents sum;
    std::map<std::string, std::vector<StoredRow>> touched;  // hand-made documents: number -> rows
    for (const auto& [key, closed] : balances) {
      if (!member(key)) continue;
      const Cents closing = closed.balance;
      const PartyKind kind = common::partyKindOf(key);
      const std::string acc = key.substr(1);
      // The error is reported before the zero test, so an account missing from the current chart
      // is listed even when its balance is zero.
      if (kind == PartyKind::Account && !types.count(rtrim(acc))) {
        report += "ERRORE: conto G" + rtrim(acc) + " movimentato in bilancio di chiusura ma non presente nel piano dei conti corrente\n";
        continue;
      }
      if (closing == Cents()) continue;
      auto own = std::find_if(handMade.begin(), handMade.end(), [&](const StoredRow& s) {
        return s.row.kind == kind && s.row.code == padRight(acc, 6) && s.row.letter != RowLetter::OpenItem &&
               numberOf(s.row.number) <= kFirstAutomatic;
      });
      if (own != handMade.end()) {
        JournalRecord now = own->row;
        putSigned(now, closing, true);
        write.rewrite(*own, now);
        // The cached copy is updated too, so later groups and the rebalancing below see the new
        // amounts.
        own->row = now;
        touched[own->row.number];
        continue;
      }
      JournalRecord r = generatedRow(jan1, "BA", number, RowLetter::Row, kind, acc, Cents(), Cents(), descr);
      putSigned(r, closing, true);
      write.add(r);
      if (itemDescr) {
        JournalRecord l = r;
        l.letter = RowLetter::OpenItem;
        l.descr = itemDescr;
        l.refType = "BA";
        l.refNumber = number;
        l.refDate = jan1;
        write.add(l);
      }
      // Only new rows add to the U012 row of the automatic document; rewritten rows are rebalanced
      // in their own document.
      sum += closing;
    }
    // A hand-made document stays balanced: its U012 row is minus the sum of
    // its account rows.
    for (const auto& [docNumber, unused] : touched) {
      Cents rows;
      StoredRow* head = nullptr;
      for (StoredRow& s : handMade) {
        if (s.row.number != docNumber || !countedRow(s.row)) continue;
        if (s.row.kind == PartyKind::Account && rtrim(s.row.code) == u012) head = &s;
        else rows += s.row.debit - s.row.credit;
      }
      if (!head) {
        report += "ERRORE: documento BA " + docNumber + " senza riga del conto di apertura\n";
        continue;
      }
      JournalRecord now = head->row;
      // Example: when the document's rows net to DARE 700, the U012 row is set from -700.
      putSigned(now, -rows);
      write.rewrite(*head, now);
      head->row = now;
    }
    if (sum != Cents()) {
      JournalRecord b = generatedRow(jan1, "BA", number, RowLetter::Head, PartyKind::Account, u012, Cents(), Cents(), descr);
      putSigned(b, sum);
      write.add(b);
    }
    common::Outcome out = write.write();
    // The rows added by each group are collected for the closing list of documents.
    if (out.ok()) written.insert(written.end(), write.added().begin(), write.added().end());
    return out;
  };
  auto ofKind = [](char k) { return [k](const std::string& key) { return key[0] == k; }; };
  auto ofType = [&](char t) {
    return [&, t](const std::string& key) {
      if (key[0] != 'G') return false;
      auto found = types.find(rtrim(key.substr(1)));
      if (found == types.end()) {
        // An account missing from the current chart is grouped by the previous year's type, so
        // byBalance still reaches it and reports it as missing.
        auto before = prev.chartTypes.find(rtrim(key.substr(1)));
        return before != prev.chartTypes.end() && before->second == t;
      }
      return found->second == t;
    };
  };
  // Without open items, customers and suppliers open by balance; with open items they are carried
  // item by item further down.
  if (!openItems) {
    if (auto o = byBalance(ofKind('C'), "900030", "Bil.Apertura Clienti", "Bil.Apertura Clienti senza partite aperte"); !o.ok()) return o;
    if (auto o = byBalance(ofKind('F'), "900040", "Bil.Apertura Fornitori", "Bil.Apertura Fornitori senza partite aperte"); !o.ok()) return o;
  }
  if (auto o = byBalance(ofType('1'), "900050", "Bil.Apertura Attivo", nullptr); !o.ok()) return o;
  if (auto o = byBalance(ofType('2'), "900060", "Bil.Apertura Passivo", nullptr); !o.ok()) return o;
  if (launcher_)
    if (auto o = openSecondSeries(prev, u012, u014, u016); !o.ok()) return o;
  if (!openItems) {
    const std::string done = written.empty() ? "Apertura contabile: nessun saldo da aprire."
                                             : "Apertura contabile eseguita: documenti " + documentList(written) + ".";
    return common::Outcome::done(report.empty() ? done : report + "\n" + done);
  }

  // Open items carried, one opening document per party.
  const std::map<std::string, std::vector<CarriedItem>> items = itemsToCarry(rt_, prev);
  Carry carry(rt_, prev, u012);
  if (common::Outcome o = carry.parties(items); !o.ok()) return o;
  report += carry.warning();
  // What is left in ppc refers to items no longer carried.
  std::set<std::string> carriedNow;
  // Every item carried now, so that the ppc rows whose item is not among them can be listed.
  for (const auto& [party, list] : items)
    for (const CarriedItem& it : list) carriedNow.insert(it.key.text());
  for (const StoredRow& s : ppc) {
    if (carriedNow.count(books::paidItemOf(s.row).text())) continue;
    report += s.row.type + " " + s.row.number + " Conto " + common::fieldText(s.row.kind) + s.row.code + " Partita " +
              s.row.refNumber + " del " + s.row.refDate.dtos() + "\n";
  }
  report += "\nI seguenti documenti hanno riferimenti a partite degli anni precedenti\nnon pi\xF9 presenti nell'archivio "
            "dell'esercizio corrente\ned \xE8 stata generata una scrittura di apertura a pareggio per ciascuno di essi\n"
            "-------------------------------\n";
  // The balancing entries come after the carry, so they compare the party's closing with every row
  // "L" just written.
  if (common::Outcome o = balanceParties(rt_, prev, carry, "", report); !o.ok()) return o;
  // With nothing carried, no balancing line and no error, the report is not handed back.
  if (items.empty() && report.find("Conto: ") == std::string::npos && report.find("ERRORE") == std::string::npos)
    return common::Outcome::done();
  if (reportText) *reportText = report;
  return common::Outcome::done();
}

}  // namespace kob::yearend
