// The customer of an issued invoice: found, or created from the file.
#include "books/felimport/customer_import.h"

#include <algorithm>

#include "books/felimport/invoice_facts.h"
#include "books/felimport/supplier_import.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::felimport {
namespace {

// True only when the seek under index order `order` succeeds and found() reports a record with
// exactly this key.
bool seekParty(dbf::WorkArea& ana, int order, const std::string& key) {
  ana.setOrder(order);
  return ana.seek(Value::text(key), false, false) && ana.found();
}

}  // namespace

// Without a CessionarioCommittente, buyer_ stays empty: text() then gives "" for every path, so
// identity() is a pair of empty strings and find() finds nothing.
CustomerImport::CustomerImport(Runtime& rt, const einvoice::XmlDocument& doc) : rt_(rt), doc_(doc) {
  if (xml::Node buyer = doc.first("CessionarioCommittente")) buyer_ = doc.first("DatiAnagrafici", buyer);
}

std::string CustomerImport::text(const char* path) const {
  return buyer_ ? InvoiceFacts(doc_).text(path, buyer_) : std::string();
}

std::pair<std::string, std::string> CustomerImport::identity() const {
  return {text("IdFiscaleIVA/IdCodice"), upperAscii(text("CodiceFiscale"))};
}

// Keys are trimmed and kept only within 11 characters (VAT) and 16 (fiscal code), the same bounds
// find() applies. emplace keeps the first code when two planned customers share a key.
void PlannedCustomers::add(const masterdata::PartyData& party) {
  codes.insert(party.code);
  const std::string vat = trimmed(party.vatNumber), cf = trimmed(party.fiscalCode);
  if (!vat.empty() && vat.size() <= 11) byVat.emplace(vat, party.code);
  if (!cf.empty() && cf.size() <= 16) byFiscalCode.emplace(cf, party.code);
}

std::optional<std::string> CustomerImport::find(const PlannedCustomers* planned, bool* isPlanned) const {
  const auto [vat, cf] = identity();
  data::TableVisit ana(rt_, "ana");
  // When the parties table cannot be opened, nothing is found, not even among the planned
  // customers.
  if (!ana) return std::nullopt;
  // The VAT number first, then the fiscal code, each among the planned
  // customers and in the table (a key is never in both).
  auto plannedIn = [&](const std::map<std::string, std::string> PlannedCustomers::*by,
                       const std::string& key) -> std::optional<std::string> {
    // Never clears `isPlanned`, so the caller's initial value stands when the customer comes from
    // the table or is not found.
    if (!planned) return std::nullopt;
    const auto it = (planned->*by).find(key);
    if (it == (planned->*by).end()) return std::nullopt;
    if (isPlanned) *isPlanned = true;
    return it->second;
  };
  // A VAT identifier longer than 11 characters is not sought at all; the fiscal code is still
  // tried.
  if (!vat.empty() && vat.size() <= 11) {
    if (std::optional<std::string> code = plannedIn(&PlannedCustomers::byVat, vat)) return code;
    // Key is "C" plus the VAT number padded to 11: VAT "123" gives "C123" followed by eight pad
    // characters.
    if (seekParty(*ana, 3, "C" + padRight(vat, 11))) return ana->text("CODICE");
  }
  if (!cf.empty() && cf.size() <= 16) {
    if (std::optional<std::string> code = plannedIn(&PlannedCustomers::byFiscalCode, cf)) return code;
    if (seekParty(*ana, 4, "C" + padRight(cf, 16))) return ana->text("CODICE");
  }
  return std::nullopt;
}

masterdata::PartyData CustomerImport::data() const {
  const InvoiceFacts f(doc_);
  masterdata::PartyData p;
  p.kind = "C";
  const std::string vat = text("IdFiscaleIVA/IdCodice");
  // A longer VAT identifier is dropped, leaving vatNumber empty; with a 16-character fiscal code
  // that makes the kind "P".
  if (vat.size() <= 11) p.vatNumber = vat;
  p.fiscalCode = upperAscii(text("CodiceFiscale"));
  p.recipientCode = upperAscii(f.text("FatturaElettronicaHeader/DatiTrasmissione/CodiceDestinatario"));
  const std::string company = upperText(text("Anagrafica/Denominazione"));
  const std::string first = upperText(text("Anagrafica/Nome"));
  const std::string last = upperText(text("Anagrafica/Cognome"));
  if (p.fiscalCode.size() == 16) {
    p.person = p.vatNumber.empty() ? "P" : "F";
    // A company name wins over the person's names and leaves secondLine empty, which
    // splitWarning() then reports.
    p.name = company.empty() ? last : company;
    p.secondLine = company.empty() ? first : "";
  } else {
    // A 50-character name gives its first 40 characters to name and the trimmed remaining 10 to
    // secondLine; characters past 80 are lost.
    const std::string whole = company.empty() ? trimmed(first + " " + last) : company;
    p.name = whole.substr(0, 40);
    p.secondLine = whole.size() > 40 ? trimmed(whole.substr(40)).substr(0, 40) : "";
    // Checked in order: a 6-character recipient code gives "A" even with a VAT number; "E" needs
    // both an empty VAT number and an 11-character fiscal code.
    p.person = p.recipientCode.size() == 6 ? "A" : p.vatNumber.empty() && p.fiscalCode.size() == 11 ? "E" : "G";
  }
  contactsAndPlace(rt_, f, doc_.first("CessionarioCommittente"), upperAscii(text("IdFiscaleIVA/IdPaese")), p);
  return p;
}

NewCustomer CustomerImport::create() const {
  NewCustomer out;
  masterdata::PartyData p = data();
  p.code = nextPartyCode(rt_, "C");
  // An empty code means no customer code is free: refused with nothing saved.
  if (p.code.empty()) {
    static_cast<common::Outcome&>(out) = common::Outcome::refused(kCustomerCodesExhausted);
    return out;
  }
  // Only the Outcome part is assigned, and code and splitWarning are filled only when the save
  // succeeded.
  static_cast<common::Outcome&>(out) = masterdata::PartySave::save(rt_, p);
  if (!out.ok()) return out;
  out.code = p.code;
  out.splitWarning = splitWarning(p);
  return out;
}

std::optional<NewCustomer> CustomerImport::plan(const PlannedCustomers& planned, masterdata::PartyData& party,
                                                masterdata::PartyRecord& record) const {
  NewCustomer out;
  party = data();
  party.code = nextPartyCode(rt_, "C");
  if (!planned.codes.empty()) {
    // The next code past the planned ones, when the table does not hold it
    // (it holds none past its highest; a code taken in a gap of a full
    // table waits for the planned ones to be written).
    const long long past = std::stoll(*planned.codes.rbegin()) + 1;
    // Nothing, rather than a refusal, when the table has no next code or the planned codes reach
    // 999999, so the caller can write the planned ones and ask again.
    if (party.code.empty() || past > 999999) return std::nullopt;
    party.code = zeroPadded(std::max(std::stoll(party.code), past), 6);
    data::TableVisit ana(rt_, "ana");
    // Also nothing when the table cannot be opened or already holds the chosen code.
    if (!ana || seekParty(*ana, 1, "C" + party.code)) return std::nullopt;
  }
  if (party.code.empty()) {
    static_cast<common::Outcome&>(out) = common::Outcome::refused(kCustomerCodesExhausted);
    return out;
  }
  // prepare() fills `record` without writing it, for the caller's own write.
  static_cast<common::Outcome&>(out) = masterdata::PartySave::prepare(rt_, party, record);
  if (!out.ok()) return out;
  out.code = party.code;
  out.splitWarning = splitWarning(party);
  return out;
}

std::string CustomerImport::splitWarning(const masterdata::PartyData& p) {
  // Only a 16-character fiscal code (a natural person) with name or second line empty gets the
  // warning.
  if (p.fiscalCode.size() != 16 || (!p.name.empty() && !p.secondLine.empty())) return "";
  return "Occorre correggere la scheda anagrafica C" + p.code + "\nintestata a " + trimmed(p.name + " " + p.secondLine) +
         "\nseparando il nome dal cognome.\n\nSi consiglia di fare la variazione immediatamente,\nnella "
         "scheda che verr\xE0 visualizzata alla chiusura di questo messaggio";
}

}  // namespace kob::felimport
