// The plan of the client dump against the open tables.
#include "books/importers/nafta_plan.h"

#include <map>
#include <set>

#include "books/journal/document_types.h"
#include "books/importers/supplier_invoice_key.h"
#include "books/journal/numbering.h"
#include "books/masterdata/party_municipality.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers {
namespace {

using common::PartyKind;




// The fields a party of the dump gives to its record (kind and code apart).
data::FieldValues partyFields(Runtime& rt, const NaftaParty& p, const NaftaSetup& setup) {
  // The municipality is looked up by postcode first, then by uppercased town; when both fail a
  // default-constructed Municipality fills CODCOM, PROV and CITTA, so CITTA never takes the dump's
  // town text.
  std::optional<masterdata::Municipality> place = masterdata::municipalityOfPlace(rt, "", p.postcode);
  if (!place && !p.town.empty()) place = masterdata::municipalityOfPlace(rt, upperAscii(p.town), "");
  const masterdata::Municipality m = place.value_or(masterdata::Municipality{});
  const bool customer = p.kind == PartyKind::Customer;
  // PERSON is G for every dump party, and NOTE keeps the dump's own code even when the party is
  // stored under another one.
  return {{"RAGSOC", fieldValue(upperAscii(p.name), 40)},
          {"PERSON", fieldValue("G", 1)},
          {"CODCOM", fieldValue(m.code, 6)},
          {"PROV", fieldValue(m.province, 2)},
          {"CITTA", fieldValue(m.name, 36)},
          {"INDIRI", fieldValue(p.address, 30)},
          {"CAP", fieldValue(p.postcode, 5)},
          {"TELEFO", fieldValue(p.phone, 20)},
          {"FAX", fieldValue(p.fax, 20)},
          {"NAZION", fieldValue("IT", 2)},
          {"CODFIS", fieldValue(p.fiscalCode, 16)},
          {"PARIVA", fieldValue(p.vatNumber, 11)},
          {"AGGANC", fieldValue(customer ? setup.customerLedger : setup.supplierLedger, 6)},
          {"NOTE", fieldValue(p.code, 40)}};
}

data::FieldValues withCode(PartyKind kind, const std::string& code, data::FieldValues fields) {
  // TIPO and CODICE are put at the front, ahead of the other fields.
  fields.insert(fields.begin(), {{"TIPO", fieldValue(common::fieldText(kind), 1)}, {"CODICE", fieldValue(code, 6)}});
  return fields;
}

// The fields of a stored party, for a customer made from a supplier.
const char* const kCopied[] = {"RAGSOC", "ULTRAG", "INDIRI", "CAP",    "CODCOM", "CITTA",  "LOCALITA",
                               "PROV",   "PERSON", "NAZION", "PARIVA", "CODFIS", "TELEFO", "FAX",
                               "EMAIL",  "PEC",    "NOTE",   "IBAN",   "CODFTEL", "REGFISC"};

class NaftaPlanner {
 public:
  NaftaPlanner(const ImportContext& ctx, const SourceFile& source, const NaftaSetup& setup, PartyBook& book)
      : ctx_(ctx), setup_(setup), book_(book), plan_(source) {}

  // Parties go first so pairs_ is complete before documents look up codes; plan_ is moved out, so
  // the planner serves a single run.
  ImportPlan run(const SourceFile& source) {
    NaftaDump dump;
    for (const SourceLine& l : source.lines) dump.add(l.number, l.text);
    for (const NaftaProblem& p : dump.problems) plan_.refuse(p.line, p.reason);
    for (const NaftaParty& p : dump.parties) party(p);
    for (const NaftaPurchase& p : dump.purchases) purchase(p);
    for (const NaftaSale& s : dump.sales) sale(s);
    for (const NaftaInstance& i : dump.instances) instance(i);
    return std::move(plan_);
  }

 private:
  // A party found by VAT number or fiscal code keeps its stored code and has its stored record
  // changed when there is one; otherwise the dump code is kept unless another party holds it, then
  // the book's next free code is used.
  void party(const NaftaParty& p) {
    const std::string k = common::fieldText(p.kind);
    if (p.vatNumber.empty() && p.fiscalCode.empty()) {
      plan_.refuse(p.line, "Manca codice fiscale e partita IVA all'anagrafica " + k + p.code);
      return;
    }
    data::FieldValues fields = partyFields(ctx_.rt, p, setup_);
    if (const auto found = book_.find(p.kind, p.vatNumber, p.fiscalCode)) {
      const std::string code = trimmed(*found);
      if (const uint32_t recno = book_.storedRecord(p.kind, code)) book_.change(recno, fields);
      pairs_[k + p.code] = code;
      // Supplier records are kept so customerOf can copy them without reading the table.
      if (p.kind == PartyKind::Supplier) supplierFields_[code] = withCode(p.kind, code, fields);
      return;
    }
    const std::string code = book_.taken(p.kind, p.code) ? book_.nextFree(p.kind) : p.code;
    pairs_[k + p.code] = code;
    data::FieldValues record = withCode(p.kind, code, fields);
    if (p.kind == PartyKind::Supplier) supplierFields_[code] = record;
    book_.add(p.kind, code, p.vatNumber, p.fiscalCode, std::move(record));
  }

  // The party a dump's code stands for: through the first pass, else by
  // the code itself.
  std::optional<std::string> partyOf(PartyKind kind, const std::string& code) {
    // A code missing from the first pass still resolves when the book already holds it, so
    // documents may point at parties the dump does not list.
    if (auto it = pairs_.find(common::fieldText(kind) + code); it != pairs_.end()) return it->second;
    if (book_.taken(kind, code)) return code;
    return std::nullopt;
  }

  bool inYear(int line, Date date) {
    if (insideCurrentYear(date, ctx_)) return true;
    plan_.refuse(line, outsideYearReason(date, ctx_));
    return false;
  }

  bool storedPurchase(const std::string& supplier, const NaftaPurchase& p) {
    const std::string key = supplierInvoiceKey(supplier, p.number, p.date);
    // The A and V prefixes keep purchase and sale keys apart in the one seen_ set; inserting first
    // makes a repeat in the dump a duplicate even when nothing is stored.
    return !seen_.insert("A" + key).second || supplierInvoiceStored(ctx_.rt, key);
  }

  // Instances use this too, so an instance and a sale with the same number count as duplicates of
  // each other.
  bool storedSale(const std::string& number) {
    if (!seen_.insert("V" + number).second) return true;
    return journal::Numbering::storedDate(ctx_.rt, "V ", number).has_value();
  }

  void document(int line, const char* type, const std::string& number, Date date,
                std::vector<common::JournalRecord> rows) {
    plan_.documents.push_back({plan_.file, line, documentLabel(type, number, date), std::move(rows)});
  }

  void purchase(const NaftaPurchase& p) {
    // Both the invoice date and its registration date must fall in the current year; the document
    // is dated by registration and carries a blank number.
    if (!inYear(p.line, p.date) || !inYear(p.line, purchaseRegistration(p))) return;
    const auto supplier = partyOf(PartyKind::Supplier, p.supplier);
    if (!supplier) return plan_.refuse(p.line, "Fornitore " + p.supplier + " non presente in anagrafica");
    if (storedPurchase(*supplier, p)) return void(++plan_.duplicates);
    document(p.line, "A ", "", purchaseRegistration(p), purchaseRows(p, *supplier, setup_.accounts));
  }

  void sale(const NaftaSale& s) {
    if (!inYear(s.line, s.date)) return;
    const auto customer = partyOf(PartyKind::Customer, s.customer);
    if (!customer) return plan_.refuse(s.line, "Cliente " + s.customer + " non presente in anagrafica");
    std::string vatCode;
    // A VAT code is looked up only when the sale has VAT, so a zero-VAT sale keeps a blank code; a
    // sale with no matching code is refused before the duplicate check.
    if (s.vat != Cents()) {
      const auto code = nearestVatCode(setup_.vatCodes, s.taxable, s.vat);
      if (!code) return plan_.refuse(s.line, "IVA senza imponibile nella fattura " + s.number);
      vatCode = *code;
    }
    if (storedSale(s.number)) return void(++plan_.duplicates);
    document(s.line, "V ", s.number, s.date, saleRows(s, *customer, vatCode, setup_.accounts));
  }

  void instance(const NaftaInstance& i) {
    if (!inYear(i.line, i.date)) return;
    const auto supplier = partyOf(PartyKind::Supplier, i.supplier);
    if (!supplier) return plan_.refuse(i.line, "Fornitore di istanza " + i.supplier + " non presente in anagrafica");
    const std::string customer = customerOf(*supplier);
    if (storedSale(i.number)) return void(++plan_.duplicates);
    document(i.line, "V ", i.number, i.date, instanceRows(i, customer, setup_.accounts));
  }

  // The customer with the supplier's VAT number or fiscal code; made from
  // the supplier's record when there is none.
  std::string customerOf(const std::string& supplier) {
    // The customer is searched by the supplier's VAT number and fiscal code, then among customers
    // already made from this supplier in this run, and only then created under the next free
    // customer code.
    data::FieldValues fields = supplierRecord(supplier);
    std::string vat, fiscal;
    for (const auto& [name, value] : fields) {
      if (name == "PARIVA") vat = trimmed(value.textCopy());
      if (name == "CODFIS") fiscal = trimmed(value.textCopy());
    }
    if (auto found = book_.find(PartyKind::Customer, vat, fiscal)) return trimmed(*found);
    if (auto it = madeFrom_.find(supplier); it != madeFrom_.end()) return it->second;
    const std::string code = book_.nextFree(PartyKind::Customer);
    // The copied record is relabelled as a customer: TIPO, CODICE and AGGANC are overwritten in
    // place while the other copied fields stay the supplier's.
    for (auto& [name, value] : fields) {
      if (name == "TIPO") value = fieldValue("C", 1);
      if (name == "CODICE") value = fieldValue(code, 6);
      if (name == "AGGANC") value = fieldValue(setup_.customerLedger, 6);
    }
    book_.add(PartyKind::Customer, code, vat, fiscal, std::move(fields));
    madeFrom_[supplier] = code;
    return code;
  }

  data::FieldValues supplierRecord(const std::string& supplier) {
    // A supplier from this dump comes from supplierFields_; otherwise the stored `ana` record,
    // reached by record number, supplies the kCopied fields, and with none only TIPO, CODICE and
    // AGGANC are set.
    if (auto it = supplierFields_.find(supplier); it != supplierFields_.end()) return it->second;
    data::FieldValues fields{{"TIPO", fieldValue("F", 1)}, {"CODICE", fieldValue(supplier, 6)}};
    data::TableVisit ana(ctx_.rt, "ana");
    if (const uint32_t recno = book_.storedRecord(PartyKind::Supplier, supplier); recno != 0 && ana->goTo(recno)) {
      for (const char* name : kCopied) fields.emplace_back(name, ana->value(name));
    }
    fields.emplace_back("AGGANC", fieldValue(setup_.customerLedger, 6));
    return fields;
  }

  const ImportContext& ctx_;
  const NaftaSetup& setup_;
  PartyBook& book_;
  ImportPlan plan_;
  std::map<std::string, std::string> pairs_;  // kind + dump code -> code
  // Supplier code to its full record, from the dump's party pass.
  std::map<std::string, data::FieldValues> supplierFields_;
  std::map<std::string, std::string> madeFrom_;  // supplier -> customer made from it
  // A- or V-prefixed keys of documents already planned in this run.
  std::set<std::string> seen_;
};

std::vector<VatRateCode> vatCodes(Runtime& rt) {
  std::vector<VatRateCode> codes;
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return codes;
  tabe->setOrder(1);
  tabe->seek(Value::text("I"), true, false);
  for (; !tabe->eof() && tabe->text("TIPO") == "I"; tabe->skip(1)) {
    const std::string code = tabe->text("CODICE");
    if (trimmed(code).find_first_not_of("0123456789") != std::string::npos) continue;  // a flagged treatment
    // The rate is the first five characters of FILLER; an unreadable rate is kept as 0.0 instead
    // of skipping the code.
    const std::string rate = trimmed(tabe->text("FILLER").substr(0, 5));
    const auto cents = Cents::ofFieldText(rate);
    codes.push_back({code, cents ? cents->amount() : 0.0});
  }
  return codes;
}

}  // namespace

Result<NaftaSetup> naftaSetup(Runtime& rt) {
  Result<NaftaSetup> out;
  const std::pair<const char*, std::string*> wanted[] = {
      {"013", &out.value.customerLedger},       {"011", &out.value.supplierLedger},
      {"006", &out.value.accounts.revenue},     {"004", &out.value.accounts.purchases},
      {"003", &out.value.accounts.purchaseVat}, {"005", &out.value.accounts.salesVat}};
  for (const auto& [code, into] : wanted) {
    *into = trimmed(journal::DocumentTypes::autoAccount(rt, code, false));
    // The first blank account stops the setup and is named in the refusal; the VAT codes are then
    // not read.
    if (into->empty()) {
      // The cast assigns only the Outcome part of out, leaving the accounts already filled in
      // place.
      static_cast<common::Outcome&>(out) =
          common::Outcome::refused(std::string("Conto automatico ") + code + " non impostato.\nImportazione annullata.");
      return out;
    }
  }
  out.value.vatCodes = vatCodes(rt);
  return out;
}

ImportPlan planNafta(const ImportContext& ctx, const SourceFile& source, const NaftaSetup& setup, PartyBook& parties) {
  // The PartyBook is changed while planning: stored parties get their fields changed, and new
  // parties, including customers made for instances, are added.
  return NaftaPlanner(ctx, source, setup, parties).run(source);
}

}  // namespace kob::importers
