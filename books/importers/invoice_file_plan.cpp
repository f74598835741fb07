// Planning fixed-position invoice files.
#include "books/importers/invoice_file_plan.h"

#include <map>
#include <set>

#include "books/importers/outside_fields.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers {

namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

// Fixed accounts for the VAT row, the row of C, the row of B, and the purchase taxable row when
// the supplier has no counter account.
constexpr const char* kVatAccount = "360103";
constexpr const char* kExemptAccount = "520204";
constexpr const char* kRateBAccount = "500102";
constexpr const char* kPurchaseAccount = "620109";

bool digits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// "dd/mm/yy" of a DDMMYY text; blank when it is not six digits.
std::string shortDate(const std::string& ddmmyy) {
  // A text of five characters, or one holding a space or letter, gives a blank string rather than
  // a malformed date.
  return digits(ddmmyy) && ddmmyy.size() == 6 ? ddmmyy.substr(0, 2) + "/" + ddmmyy.substr(2, 2) + "/" + ddmmyy.substr(4, 2)
                                              : std::string();
}

struct AmountField {
  const char* name;
  size_t from, to;
  Cents InvoiceLine::*field;
};

// readInvoiceLine reads these in array order, so a line with several bad amounts is refused naming
// only the first; the name goes into the refusal text.
constexpr AmountField kAmounts[] = {{"imponibile A", 46, 54, &InvoiceLine::a},
                                    {"totale IVA", 56, 64, &InvoiceLine::vatTotal},
                                    {"imponibile B", 66, 74, &InvoiceLine::b},
                                    {"importo C", 86, 94, &InvoiceLine::c}};

// All rows of one invoice share its type (padded to two characters), class, number and date;
// amounts and accounts are filled in afterwards.
JournalRecord rowOf(const std::string& type, char cls, const std::string& number, Date date, RowLetter letter,
                    PartyKind kind, const std::string& code) {
  JournalRecord r;
  r.date = date;
  r.type = padRight(type, 2);
  r.cls = cls;
  r.number = number;
  r.letter = letter;
  r.kind = kind;
  r.code = code;
  return r;
}

// Debit on purchases, credit on sales (and the other way round).
void book(JournalRecord& r, Cents amount, bool onDebit) { (onDebit ? r.debit : r.credit) = amount; }

// The rows of the invoice: party row, taxable A, VAT, C, B.
std::vector<JournalRecord> invoiceRows(const InvoiceLine& l, const InvoiceAmounts& m, const InvoiceSettings& s,
                                       const std::string& type, const std::string& party, const std::string& counter) {
  const bool purchase = !s.sales;
  const char cls = purchase ? 'A' : 'V';
  const PartyKind kind = purchase ? PartyKind::Supplier : PartyKind::Customer;
  const RowLetter vatLetter = purchase ? RowLetter::PurchaseVat : RowLetter::SalesVat;
  // VAT code for the taxable and B rows when their VAT is zero; a positive VAT gives " 22"
  // instead.
  const std::string noVat = purchase ? " 70" : " 51";
  std::vector<JournalRecord> rows;
  JournalRecord head = rowOf(type, cls, l.number, l.date, RowLetter::Head, kind, party);
  // book sets one side only. A purchase credits the head and debits the other rows, a sale the
  // reverse, so each invoice balances: A=10000, VAT total 2200, B=C=0 gives a 12200 head against
  // 10000 taxable plus a 2200 VAT row.
  book(head, m.total, !purchase);
  // Only purchase heads carry the line's description, its number as reference and the document
  // date.
  if (purchase) {
    head.descr = l.descr;
    head.refNumber = l.number;
    head.refDate = l.documentDate;
  }
  rows.push_back(head);
  // Purchases book the taxable amount on the supplier's counter account, falling back to
  // kPurchaseAccount when that is blank, as it is for every party created in this file; sales use
  // the configured revenue account.
  JournalRecord taxable = rowOf(type, cls, l.number, l.date, vatLetter, PartyKind::Account,
                                purchase ? (trimmed(counter).empty() ? kPurchaseAccount : counter) : s.revenue);
  taxable.vatCode = m.vatA > Cents() ? " 22" : noVat;
  book(taxable, l.a, purchase);
  taxable.vat = m.vatA;
  // The description is F or C followed by the party code, e.g. C000042 for customer 000042.
  taxable.descr = std::string(purchase ? "F" : "C") + party;
  if (purchase) taxable.sub = analyticOf(type);
  rows.push_back(taxable);
  // One VAT row carries both VAT of A and VAT of B; it is left out when their sum is zero.
  if (m.vatA + m.vatB > Cents()) {
    JournalRecord vat = rowOf(type, cls, l.number, l.date, RowLetter::Row, PartyKind::Account, kVatAccount);
    book(vat, m.vatA + m.vatB, purchase);
    rows.push_back(vat);
  }
  // C carries no VAT amount, only the fixed VAT code " 55".
  if (l.c > Cents()) {
    JournalRecord exempt = rowOf(type, cls, l.number, l.date, vatLetter, PartyKind::Account, kExemptAccount);
    exempt.vatCode = " 55";
    book(exempt, l.c, purchase);
    rows.push_back(exempt);
  }
  if (l.b > Cents()) {
    JournalRecord rateB = rowOf(type, cls, l.number, l.date, vatLetter, PartyKind::Account, kRateBAccount);
    rateB.vatCode = m.vatB > Cents() ? " 22" : noVat;
    book(rateB, l.b, purchase);
    rateB.vat = m.vatB;
    rows.push_back(rateB);
  }
  return rows;
}

// The payment (purchases) or receipt (sales) of the invoice, numbered when written.
std::vector<JournalRecord> paymentRows(const InvoiceLine& l, const InvoiceAmounts& m, const InvoiceSettings& s,
                                       const std::string& type, const std::string& party) {
  // Both rows use type "P ", class P and a blank number; a purchase credits cash and debits the
  // supplier by the total, a sale debits cash and credits the customer, closing the invoice head.
  const bool purchase = !s.sales;
  // Sales descriptions include the type: type "V " and number 000123 give "Riscossa ft. V 000123";
  // purchases show only the number.
  const std::string descr = purchase ? "Pagata ft. " + l.number : "Riscossa ft. " + type + l.number;
  JournalRecord cash = rowOf("P ", 'P', "", l.date, RowLetter::Head, PartyKind::Account, s.cash);
  book(cash, m.total, !purchase);
  cash.descr = descr;
  if (purchase) cash.sub = analyticOf(type);
  JournalRecord partyRow =
      rowOf("P ", 'P', "", l.date, RowLetter::Row, purchase ? PartyKind::Supplier : PartyKind::Customer, party);
  book(partyRow, m.total, purchase);
  partyRow.descr = descr;
  // The party row points back to the invoice's type, number and line date, not the document date.
  partyRow.refType = type;
  partyRow.refNumber = l.number;
  partyRow.refDate = l.date;
  return {cash, partyRow};
}

// The parties of the file and those made for it.
class FileParties {
 public:
  // The leading 0 lets a blank firstCode parse as 0 instead of throwing; "000045" becomes 45.
  // Settings and finder are held by reference and must outlive this object.
  FileParties(const InvoiceSettings& s, const PartyFinder& find) : s_(s), find_(find), next_(std::stol("0" + s.firstCode)) {}

  // The party's code and counter account; made when not found.
  FoundParty of(const InvoiceLine& l, std::vector<data::FieldValues>& made) {
    // Lookup order: the open table through find_, then parties already made for this file, then a
    // new code; only the last adds a record to `made`.
    const PartyKind kind = s_.sales ? PartyKind::Customer : PartyKind::Supplier;
    std::string fiscal = trimmed(l.fiscalCode);
    const std::string vat = trimmed(l.vatNumber);
    // With neither identifier, the invoice number plus the first ten name columns serve as fiscal
    // code: 000123 and ABC give 000123ABC plus seven spaces, sixteen characters, which also fill
    // CODFIS.
    if (fiscal.empty() && vat.empty()) fiscal = l.number + columnsOfName(l.name);
    if (std::optional<FoundParty> found = find_(kind, fiscal, vat)) return *found;
    const std::string key = fiscal.empty() ? "P" + vat : "F" + fiscal;
    auto it = madeHere_.find(key);
    if (it != madeHere_.end()) return it->second;
    // The number 999999 is never handed out; the counter steps past it.
    if (next_ == 999999) ++next_;
    const FoundParty fresh{zeroPadded(next_++, 6), ""};
    madeHere_.emplace(key, fresh);
    // emplace keeps an existing entry; the extra P key lets a later line carrying only the same
    // VAT number reuse this party.
    if (!vat.empty()) madeHere_.emplace("P" + vat, fresh);
    made.push_back(fields(l, kind, fresh.code, fiscal, vat));
    return fresh;
  }

 private:
  // Positions 15-24 of the line: the first ten characters of the name.
  static std::string columnsOfName(const std::string& name) { return padRight(name, 10).substr(0, 10); }

  data::FieldValues fields(const InvoiceLine& l, PartyKind kind, const std::string& code, const std::string& fiscal,
                           const std::string& vat) const {
    // PERSON is G only for a supplier known by VAT number alone; every other case, including lines
    // with neither identifier, gets F.
    const std::string person = !s_.sales && fiscal.empty() && !vat.empty() ? "G" : "F";
    // Address, fiscal code and VAT number are cut to 30, 16 and 11 characters; ULTRAG receives the
    // dd/mm/yy text read from columns 170-175.
    return {{"TIPO", Value::text(common::fieldText(kind))},  {"CODICE", Value::text(code)},
            {"RAGSOC", Value::text(trimmed(l.name))},        {"ULTRAG", Value::text(l.secondName)},
            {"INDIRI", Value::text(trimmed(l.address).substr(0, 30))}, {"CITTA", Value::text(trimmed(l.town))},
            {"PROV", Value::text(trimmed(l.province))},      {"PERSON", Value::text(person)},
            {"NAZION", Value::text("IT")},                   {"CODFIS", Value::text(fiscal.substr(0, 16))},
            {"PARIVA", Value::text(vat.substr(0, 11))},      {"AGGANC", Value::text(s_.ledger)}};
  }

  const InvoiceSettings& s_;
  const PartyFinder& find_;
  long next_;
  std::map<std::string, FoundParty> madeHere_;
};

}  // namespace

// Lowercase letters count as uppercase; an empty causal or a last character outside 0-9 and A-Z
// gives 000, as "P " does with its trailing space.
std::string analyticOf(const std::string& causal) {
  const char c = causal.empty() ? ' ' : upperAsciiChar(causal.back());
  const int value = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 0;
  return zeroPadded(value, 3);
}

// Checks stop at the first failure, in this order: number (columns 1-6 through sixDigits), date
// (8-13), current year, the four amounts, the purchase document date, then a negative VAT of A.
ReadInvoice readInvoiceLine(const ImportContext& ctx, const std::string& t, bool purchase) {
  InvoiceLine l;
  l.number = sixDigits(trimmed(columns(t, 1, 6))).value_or("");
  if (l.number.empty()) return {std::nullopt, "numero fattura non valido \"" + trimmed(columns(t, 1, 6)) + "\""};
  const std::string dateText = columns(t, 8, 13);
  l.date = yymmdd(dateText);
  if (l.date.empty()) return {std::nullopt, "data non valida \"" + dateText + "\""};
  if (!insideCurrentYear(l.date, ctx)) return {std::nullopt, outsideYearReason(l.date, ctx)};
  for (const AmountField& f : kAmounts) {
    const std::optional<Cents> v = centsDigits(columns(t, f.from, f.to));
    if (!v) return {std::nullopt, std::string(f.name) + " non valido \"" + trimmed(columns(t, f.from, f.to)) + "\""};
    l.*f.field = *v;
  }
  l.name = columns(t, 15, 44);
  l.address = columns(t, 96, 130);
  l.town = columns(t, 132, 148);
  l.province = columns(t, 151, 152);
  l.secondName = shortDate(columns(t, 170, 175));
  l.fiscalCode = columns(t, 177, 192);
  l.vatNumber = columns(t, 194, 204);
  if (purchase) {
    l.causal = columns(t, 206, 207);
    const std::string docDate = columns(t, 209, 214);
    l.documentDate = yymmdd(docDate);
    // A blank document date is allowed and leaves documentDate empty; only a non-blank unreadable
    // one refuses the line.
    if (l.documentDate.empty() && !trimmed(docDate).empty())
      return {std::nullopt, "data del documento non valida \"" + docDate + "\""};
    l.descr = trimmed(columns(t, 216, 255));
  }
  // VAT of A turns negative when the VAT total is below 22% of B: B=10000 and VAT total 1000 give
  // VAT of B 2200 and VAT of A -1200, so the line is refused.
  if (invoiceAmounts(l).vatA < Cents())
    return {std::nullopt, "IVA dell'imponibile A negativa (" + invoiceAmounts(l).vatA.italian() + ")"};
  return {l, {}};
}

InvoiceAmounts invoiceAmounts(const InvoiceLine& l) {
  InvoiceAmounts m;
  // When B or the VAT total is zero all VAT goes to A. A=10000, B=5000, VAT total 3300 give VAT of
  // B 1100, VAT of A 2200 and total 18300.
  if (l.b > Cents() && l.vatTotal > Cents()) m.vatB = l.b.percent(22.0);
  m.vatA = l.vatTotal - m.vatB;
  m.total = l.a + m.vatA + m.vatB + l.c + l.b;
  return m;
}

PartyFinder partiesOfTables(Runtime& rt) {
  // The finder keeps a reference to rt, so it must not be called once the runtime is gone; each
  // call opens `ana` afresh and reports not found when that fails.
  return [&rt](PartyKind kind, const std::string& fiscal, const std::string& vat) -> std::optional<FoundParty> {
    data::TableVisit ana(rt, "ana");
    if (!ana) return std::nullopt;
    const std::string letter = common::fieldText(kind);
    for (const auto& [order, key] : {std::pair{4, fiscal}, std::pair{3, vat}}) {
      if (key.empty()) continue;
      ana->setOrder(order);
      // The stored CODFIS or PARIVA must equal the key after trimming, so a record merely
      // positioned near the seek key is not taken; CODICE is returned untrimmed, CPARTE trimmed.
      if (ana->seek(Value::text(letter + key), false, false) && ana->found() &&
          trimmed(ana->text(order == 4 ? "CODFIS" : "PARIVA")) == key)
        return FoundParty{ana->text("CODICE"), trimmed(ana->text("CPARTE"))};
    }
    return std::nullopt;
  };
}

InvoicePlan planInvoiceFile(const ImportContext& ctx, const SourceFile& file, const InvoiceSettings& s,
                            const Lookups& lookups, const PartyFinder& findParty) {
  InvoicePlan out{ImportPlan(file), {}};
  ImportPlan& plan = out.plan;
  FileParties parties(s, findParty);
  std::set<std::string> seen;
  for (const SourceLine& sl : file.lines) {
    // Purchase files end at the first line starting with a comma; that line and all after it are
    // neither read nor refused.
    if (!s.sales && !sl.text.empty() && sl.text[0] == ',') break;
    // Private-only sales skip lines with anything in the VAT-number columns before reading them,
    // so these are neither refused nor counted as duplicates.
    if (s.sales && s.privateOnly && !trimmed(columns(sl.text, 194, 204)).empty()) continue;
    ReadInvoice read = readInvoiceLine(ctx, sl.text, !s.sales);
    if (!read.line) {
      plan.refuse(sl.number, read.problem);
      continue;
    }
    const InvoiceLine& l = *read.line;
    const std::string type = s.sales ? padRight(s.causal, 2) : l.causal;
    if (!lookups.documentType(type)) {
      plan.refuse(sl.number, "tipo documento \"" + type + "\" inesistente");
      continue;
    }
    // Sales match a stored invoice by type, number and date, purchases by type and number only.
    const bool stored = s.sales ? lookups.headedOn(type, l.number, l.date) : lookups.headed(type, l.number);
    // The key is inserted before the stored check, so a repeat inside the file also counts as
    // duplicate; duplicates are skipped before the party lookup and create no party.
    if (!seen.insert(type + l.number).second || stored) {
      ++plan.duplicates;
      continue;
    }
    const FoundParty party = parties.of(l, out.parties);
    const InvoiceAmounts m = invoiceAmounts(l);
    ImportDocument d{plan.file, sl.number, documentLabel(type, l.number, l.date),
                     invoiceRows(l, m, s, type, party.code, party.counterAccount)};
    // Payment rows are appended to the invoice's own document, after its invoice rows.
    if (s.payments)
      for (JournalRecord& r : paymentRows(l, m, s, type, party.code)) d.rows.push_back(std::move(r));
    plan.documents.push_back(std::move(d));
  }
  return out;
}

}  // namespace kob::importers
