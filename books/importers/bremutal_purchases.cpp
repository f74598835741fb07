// The purchase invoices of the client's other program, read from its file.
#include "books/importers/bremutal_purchases.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "books/common/journal_row.h"
#include "books/importers/outside_fields.h"
#include "platform/core/text.h"

namespace kob::importers::bremutal {

namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

// A non-empty problem means the invoice is refused whole when it is closed; later rows are no
// longer read into it.
struct Invoice {
  int line = 0;
  std::string problem;
  std::string number, party, descr;
  Date refDate, date;
  std::map<int, Cents> rates;  // taxable by rate per cent
};

// Positional fields: 3 the number (its first 6 characters), 4 the document date, 5 the party, 6
// the description (40 characters), 7 the registration date. A bad document date is reported before
// a bad registration date, and a missing number only when both dates are valid.
Invoice headerOf(const SourceLine& l) {
  const std::vector<std::string> f = splitFields(l.text, '*');
  Invoice inv;
  inv.line = l.number;
  inv.number = trimmed(field(f, 3).substr(0, std::min<size_t>(6, field(f, 3).size())));
  inv.party = trimmed(field(f, 5));
  inv.descr = trimmed(field(f, 6)).substr(0, 40);
  inv.refDate = dayMonthYear(field(f, 4));
  inv.date = dayMonthYear(field(f, 7));
  if (inv.refDate.empty()) inv.problem = "data del documento non valida \"" + trimmed(field(f, 4)) + "\"";
  else if (inv.date.empty()) inv.problem = "data di registrazione non valida \"" + trimmed(field(f, 7)) + "\"";
  if (inv.number.empty() && inv.problem.empty()) inv.problem = "numero del documento mancante";
  return inv;
}

// The fields of an "R" line, the taxable the last one read: each is closed
// by its "*", so a line with fewer was cut.
constexpr size_t kRowFields = 17;

// Adds an "R" line to the invoice; the problem text when it cannot be read.
std::string addRow(Invoice& inv, const SourceLine& l) {
  const std::vector<std::string> f = splitFields(l.text, '*');
  // Seventeen closed fields split into 18 pieces, so 17 or fewer means the line was cut; e.g. a
  // line with 10 "*" splits into 11 pieces and reads "10 campi su 17".
  if (f.size() <= kRowFields)
    return "riga incompleta (" + std::to_string(f.size() - 1) + " campi su " + std::to_string(kRowFields) + ")";
  const std::string rate = trimmed(field(f, 12));
  if (rate.empty() || rate.size() > 2 || !digitsOnly(rate)) return "aliquota IVA non valida \"" + rate + "\"";
  const std::optional<Cents> taxable = centsDigits(field(f, 17));
  if (!taxable) return "importo non valido \"" + trimmed(field(f, 17)) + "\"";
  if (*taxable < Cents()) return "importo negativo \"" + trimmed(field(f, 17)) + "\"";
  // Rows of the same rate add up here, so the VAT is later computed once on their total.
  inv.rates[std::stoi(rate)] += *taxable;
  return {};
}

// Right-aligns the rate in three characters: 4 gives "  4", 22 gives " 22"; the rate has at most
// two digits.
std::string rateCode(int rate) {
  const std::string n = std::to_string(rate);
  return std::string(3 - n.size(), ' ') + n;
}

class Reader {
 public:
  Reader(const PurchaseLookups& look, const std::string& file) : look_(look) { plan_.file = file; }

  void read(const SourceLine& l) {
    // A new header closes the invoice before it, so each invoice is complete by the time the next
    // one starts.
    if (l.text.rfind("T*FF", 0) == 0) {
      close();
      inv_ = headerOf(l);
      if (inv_->problem.empty() && inv_->date.year() != look_.year)
        inv_->problem = "data di registrazione " + inv_->date.format("dd/mm/yyyy") + " fuori dall'anno " +
                        std::to_string(look_.year);
      return;
    }
    if (l.text.rfind("R", 0) != 0) {
      close();  // the rows after it belong to no invoice
      return plan_.refuse(l.number, "riga non riconosciuta");
    }
    // A row before any header is refused by itself, since there is no invoice to refuse.
    if (!inv_) return plan_.refuse(l.number, "riga di dettaglio senza la testata \"T*FF\"");
    // The invoice is already refused, so its remaining rows are skipped without further messages.
    if (!inv_->problem.empty()) return;
    const std::string problem = addRow(*inv_, l);
    if (!problem.empty()) inv_->problem = problem + " alla riga " + std::to_string(l.number);
  }

  // A line refused for its bytes: the invoice it may belong to is not
  // imported (its rows after it go with it).
  void unreadable(const SourceLine& l) {
    // Only the first problem is kept; the invoice is refused when it is closed.
    if (inv_ && inv_->problem.empty()) inv_->problem = l.text + " alla riga " + std::to_string(l.number);
  }

  ImportPlan finish() {
    // Closes the last invoice, which no later header would close.
    close();
    return std::move(plan_);
  }

 private:
  std::string label(const Invoice& inv, const std::string& supplier) const {
    return "fattura " + inv.number + " del " + inv.refDate.format("dd/mm/yyyy") + " del fornitore " +
           (supplier.empty() ? inv.party : supplier);
  }

  void close() {
    if (!inv_) return;
    Invoice inv = std::move(*inv_);
    inv_.reset();
    if (!inv.problem.empty()) return plan_.refuse(inv.line, "documento non importato: " + inv.problem);
    // The last character of the party is its kind and characters 2 to 7 are its code in the other
    // program; e.g. "AB001234F" gives the key "F001234" in the party map. Only suppliers ("F") are
    // accepted.
    const std::string kind = inv.party.empty() ? std::string() : inv.party.substr(inv.party.size() - 1);
    const std::string other = inv.party.size() >= 8 ? trimmed(inv.party.substr(2, 6)) : std::string();
    const auto found = look_.parties.find(kind + other);
    if (kind != "F" || found == look_.parties.end())
      return plan_.refuse(inv.line, label(inv, "") + ": fornitore \"" + inv.party +
                                        "\" non presente nelle anagrafiche importate, documento non importato");
    if (inv.rates.empty()) return plan_.refuse(inv.line, label(inv, found->second) + ": nessuna riga");
    // The number is padded to 6 and joined to the supplier and the year of the document date; an
    // invoice that is already in the journal, or repeated in this file, is counted as a duplicate
    // rather than refused.
    const std::string key = found->second + padRight(inv.number, 6) + std::to_string(inv.refDate.year());
    if (look_.invoiceExists(found->second, inv.number, inv.refDate) || !seen_.insert(key).second) {
      ++plan_.duplicates;
      return;
    }
    plan_.documents.push_back({plan_.file, inv.line, label(inv, found->second), rows(inv, found->second)});
  }

  // The head comes first and then one row per rate in ascending rate order. E.g. 100.00 at 10 and
  // 200.00 at 22 give rows with VAT 10.00 and 44.00, a head credit of 354.00 and a VAT row with a
  // debit of 54.00.
  std::vector<JournalRecord> rows(const Invoice& inv, const std::string& supplier) const {
    JournalRecord base;
    base.date = inv.date;
    base.type = "A ";
    base.cls = 'A';
    base.kind = PartyKind::Account;
    std::vector<JournalRecord> out(1, base);
    Cents taxable, vat;
    for (const auto& [rate, rateTaxable] : inv.rates) {
      JournalRecord row = base;
      row.letter = RowLetter::PurchaseVat;
      row.code = std::string(kPurchasesAccount);
      row.vatCode = rateCode(rate);
      row.debit = rateTaxable;
      row.vat = rateTaxable.percent(rate);
      taxable += row.debit;
      vat += row.vat;
      out.push_back(row);
    }
    JournalRecord& head = out.front();
    head.letter = RowLetter::Head;
    head.kind = PartyKind::Supplier;
    head.code = supplier;
    head.credit = taxable + vat;
    head.descr = inv.descr;
    head.refDate = inv.refDate;
    head.refNumber = inv.number;
    // With no VAT at all (every rate 0) the VAT row is left out.
    if (vat != Cents()) {
      JournalRecord row = base;
      row.letter = RowLetter::Row;
      row.code = look_.vatAccount;
      row.debit = vat;
      out.push_back(row);
    }
    return out;
  }

  const PurchaseLookups& look_;
  ImportPlan plan_;
  std::optional<Invoice> inv_;
  std::set<std::string> seen_;  // supplier + number + year of the invoices read
};

}  // namespace

ImportPlan readPurchases(const SourceFile& file, const PurchaseLookups& lookups) {
  Reader reader(lookups, file.name);
  auto refused = file.refused.begin();
  for (const SourceLine& l : file.lines) {
    // The refused lines are matched to the good lines in line order, so each unreadable line
    // reaches the invoice that is open where it stood; any refused lines after the last good line
    // are handled after the loop.
    for (; refused != file.refused.end() && refused->number < l.number; ++refused) reader.unreadable(*refused);
    reader.read(l);
  }
  for (; refused != file.refused.end(); ++refused) reader.unreadable(*refused);
  ImportPlan plan = reader.finish();
  plan.blankLineAt = file.blankLineAt;
  plan.linesLeftUnread = file.linesLeftUnread;
  // Every refused line is also listed in the plan as a refusal of its own, besides spoiling its
  // invoice.
  for (const SourceLine& l : file.refused) plan.refuse(l.number, l.text);
  return plan;
}

}  // namespace kob::importers::bremutal
