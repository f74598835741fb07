// The customer of an issued invoice: found, or created from the file.
#include "books/felimport/customer_import.h"

#include "books/felimport/invoice_facts.h"
#include "books/felimport/supplier_import.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::felimport {
namespace {

constexpr const char* kBuyer = "CessionarioCommittente/DatiAnagrafici/";

bool seekParty(dbf::WorkArea& ana, int order, const std::string& key) {
  ana.setOrder(order);
  return ana.seek(Value::text(key), false, false) && ana.found();
}

}  // namespace

std::string CustomerImport::text(const char* path) const {
  return InvoiceFacts(doc_).text((std::string(kBuyer) + path).c_str());
}

std::pair<std::string, std::string> CustomerImport::identity() const {
  return {text("IdFiscaleIVA/IdCodice"), upperAscii(text("CodiceFiscale"))};
}

std::optional<std::string> CustomerImport::find() const {
  const auto [vat, cf] = identity();
  data::TableVisit ana(rt_, "ana");
  if (!ana) return std::nullopt;
  if (!vat.empty() && vat.size() <= 11 && seekParty(*ana, 3, "C" + padRight(vat, 11))) return ana->text("CODICE");
  if (!cf.empty() && cf.size() <= 16 && seekParty(*ana, 4, "C" + padRight(cf, 16))) return ana->text("CODICE");
  return std::nullopt;
}

masterdata::PartyData CustomerImport::data() const {
  const InvoiceFacts f(doc_);
  masterdata::PartyData p;
  p.kind = "C";
  const std::string vat = text("IdFiscaleIVA/IdCodice");
  if (vat.size() <= 11) p.vatNumber = vat;
  p.fiscalCode = upperAscii(text("CodiceFiscale"));
  p.recipientCode = upperAscii(f.text("FatturaElettronicaHeader/DatiTrasmissione/CodiceDestinatario"));
  const std::string company = upperText(text("Anagrafica/Denominazione"));
  const std::string first = upperText(text("Anagrafica/Nome"));
  const std::string last = upperText(text("Anagrafica/Cognome"));
  if (p.fiscalCode.size() == 16) {
    p.person = p.vatNumber.empty() ? "P" : "F";
    p.name = company.empty() ? last : company;
    p.secondLine = company.empty() ? first : "";
  } else {
    const std::string whole = company.empty() ? trimmed(first + " " + last) : company;
    p.name = whole.substr(0, 40);
    p.secondLine = whole.size() > 40 ? trimmed(whole.substr(40)).substr(0, 40) : "";
    p.person = p.recipientCode.size() == 6 ? "A" : p.vatNumber.empty() && p.fiscalCode.size() == 11 ? "E" : "G";
  }
  contactsAndPlace(rt_, f, doc_.first("CessionarioCommittente"), upperAscii(text("IdFiscaleIVA/IdPaese")), p);
  return p;
}

NewCustomer CustomerImport::create() const {
  NewCustomer out;
  masterdata::PartyData p = data();
  p.code = nextPartyCode(rt_, "C");
  if (p.code.empty()) {
    static_cast<common::Outcome&>(out) = common::Outcome::refused("Esauriti i codici cliente disponibili in archivio.");
    return out;
  }
  static_cast<common::Outcome&>(out) = masterdata::PartySave::save(rt_, p);
  if (!out.ok()) return out;
  out.code = p.code;
  if (p.fiscalCode.size() == 16 && (p.name.empty() || p.secondLine.empty()))
    out.splitWarning = "Occorre correggere la scheda anagrafica C" + p.code + "\nintestata a " + trimmed(p.name + " " + p.secondLine) +
                       "\nseparando il nome dal cognome.\n\nSi consiglia di fare la variazione immediatamente,\nnella "
                       "scheda che verr\xE0 visualizzata alla chiusura di questo messaggio";
  return out;
}

}  // namespace kob::felimport
