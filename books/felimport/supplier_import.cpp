// The supplier of a received invoice: found, or created from the file.
#include "books/felimport/supplier_import.h"

#include <cctype>
#include <tuple>

#include "books/felimport/invoice_facts.h"
#include "books/masterdata/party_municipality.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::felimport {
namespace {

// Leaves the table on `order` for later seeks; true only when the seek reports the key found.
bool seekIn(dbf::WorkArea& ana, int order, const std::string& key) {
  ana.setOrder(order);
  return ana.seek(Value::text(key), false, false) && ana.found();
}

// The first `n` characters of an upper-cased text and the rest.
std::pair<std::string, std::string> split(const std::string& s, size_t n) {
  // Up to n characters the text comes back whole; a 45-character name split at 40 gives its first
  // 40 characters and the other 5 trimmed.
  if (s.size() <= n) return {s, ""};
  return {s.substr(0, n), trimmed(s.substr(n))};
}

}  // namespace

void contactsAndPlace(Runtime& rt, const InvoiceFacts& f, xml::Node party, const std::string& idCountry,
                      masterdata::PartyData& p) {
  auto at = [&](const char* path) { return f.text(path, party); };
  // Each value is cut to its field's width: phone and fax 20, email 65, address 30, postcode 5,
  // province 2, town 36.
  p.phone = at("Contatti/Telefono").substr(0, 20);
  p.fax = at("Contatti/Fax").substr(0, 20);
  p.email = at("Contatti/Email").substr(0, 65);
  std::string street = at("Sede/Indirizzo");
  if (const std::string n = at("Sede/NumeroCivico"); !n.empty()) street += ", " + n;
  p.address = upperText(street).substr(0, 30);
  p.postcode = at("Sede/CAP").substr(0, 5);
  const std::string town = upperText(at("Sede/Comune"));
  p.country = upperAscii(at("Sede/Nazione"));
  if (p.country.empty()) p.country = idCountry.empty() ? "IT" : idCountry;
  p.province = upperAscii(at("Sede/Provincia")).substr(0, 2);
  p.town = town.substr(0, 36);
  // The lookup uses the whole upper-cased town, before the cut to 36, with the postcode; when
  // nothing is found the municipality stays as it was.
  if (p.country == "IT")
    if (std::optional<masterdata::Municipality> m = masterdata::municipalityOfPlace(rt, town, p.postcode))
      p.municipality = m->code;
}

std::optional<std::string> SupplierImport::find() const {
  const std::string vat = InvoiceFacts(doc_).supplierVat();
  if (vat.empty()) return std::nullopt;
  data::TableVisit ana(rt_, "ana");
  if (!ana) return std::nullopt;
  // A VAT identifier of up to 11 characters is sought in order 3 after the kind "F", padded to 11;
  // failing that, one of up to 16 in order 4, padded to 16. A longer one is never found.
  if (vat.size() <= 11 && seekIn(*ana, 3, "F" + padRight(vat, 11))) return ana->text("CODICE");
  if (vat.size() <= 16 && seekIn(*ana, 4, "F" + padRight(vat, 16))) return ana->text("CODICE");
  return std::nullopt;
}

std::string nextPartyCode(Runtime& rt, const std::string& kind) {
  data::TableVisit ana(rt, "ana");
  if (!ana) return "";
  ana->setOrder(1);
  long long highest = 0;
  // Only the record the seek lands on is read: its code is taken as the highest when its kind
  // matches and it is all digits, else the count starts at 0 and gives "000001".
  if (ana->seek(Value::text(kind), true, true) && ana->text("TIPO") == kind) {
    const std::string code = trimmed(ana->text("CODICE"));
    if (digitsOnly(code) && !code.empty()) highest = std::stoll(code);
  }
  // With 41 found this gives "000042"; only at 999999 is every code from 000001 sought until a
  // free one turns up.
  if (highest < 999999) return zeroPadded(highest + 1, 6);
  for (long long n = 1; n <= 999999; ++n)
    if (!seekIn(*ana, 1, kind + zeroPadded(n, 6))) return zeroPadded(n, 6);
  return "";
}

std::string SupplierImport::nextCode() const { return nextPartyCode(rt_, "F"); }

bool SupplierImport::ibanWellFormed(const std::string& iban) {
  if (iban.size() < 15 || iban.size() > 34) return false;
  for (char c : iban)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  if (!std::isalpha(static_cast<unsigned char>(iban[0])) || !std::isalpha(static_cast<unsigned char>(iban[1])))
    return false;
  // The ISO 13616 mod-97 check: the first four characters move to the end, each letter counts as
  // 10 to 35 and so adds two digits, and the running remainder stays below 97, so the int cannot
  // overflow; a valid IBAN leaves 1.
  const std::string moved = upperAscii(iban.substr(4) + iban.substr(0, 4));
  int rest = 0;
  for (char c : moved) {
    const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'A' + 10;
    rest = (v >= 10 ? rest * 100 + v : rest * 10 + v) % 97;
  }
  return rest == 1;
}

std::string SupplierImport::ibanOwner(const std::string& iban) const {
  data::TableVisit ana(rt_, "ana");
  if (!ana) return "";
  ana->setOrder(0);
  // A full scan in natural order that skips deleted records; data() drops the first character, the
  // kind, when naming the owner.
  for (ana->goTop(); !ana->eof(); ana->skip(1))
    if (!ana->deleted() && trimmed(ana->text("IBAN")) == iban) return ana->text("TIPO") + ana->text("CODICE");
  return "";
}

masterdata::PartyData SupplierImport::data(std::vector<std::string>& skipped) const {
  const InvoiceFacts f(doc_);
  xml::Node s = f.supplier();
  const bool simple = f.simplified();
  const std::string base = simple ? "" : "DatiAnagrafici/";
  auto at = [&](const std::string& path) { return f.text(path.c_str(), s); };
  masterdata::PartyData p;
  p.kind = "F";
  const std::string vat = f.supplierVat();
  const std::string country = upperAscii(at(base + "IdFiscaleIVA/IdPaese"));
  if (vat.size() <= 11) p.vatNumber = vat;
  p.fiscalCode = upperAscii(at(base + "CodiceFiscale"));
  const std::string company = upperText(at(simple ? "Denominazione" : "DatiAnagrafici/Anagrafica/Denominazione"));
  const std::string first = upperText(at(simple ? "Nome" : "DatiAnagrafici/Anagrafica/Nome"));
  const std::string last = upperText(at(simple ? "Cognome" : "DatiAnagrafici/Anagrafica/Cognome"));
  if (p.fiscalCode.size() == 16) {
    p.person = "F";
    p.name = company.empty() ? last : company;
    p.secondLine = company.empty() ? first : "";
  } else {
    // Without a company name the first and last names are joined and trimmed, so a missing one
    // leaves no stray space; past 80 characters the rest of the name is lost.
    const std::string whole = company.empty() ? trimmed(first + " " + last) : company;
    std::tie(p.name, p.secondLine) = split(whole, 40);
    p.secondLine = p.secondLine.substr(0, 40);
    p.person = p.vatNumber.empty() && p.fiscalCode.size() == 11 ? "E" : "G";
  }
  const std::string regime = at(base + "RegimeFiscale");
  if (!regime.empty()) p.taxRegime = regime;
  contactsAndPlace(rt_, f, s, country, p);
  const std::string iban = upperAscii(f.text("DatiPagamento/DettaglioPagamento/IBAN"));
  if (!iban.empty()) {
    // A well-formed IBAN over 27 characters is left out too; each left-out IBAN is only noted in
    // `skipped` and the supplier is still built.
    if (!ibanWellFormed(iban) || iban.size() > 27)
      skipped.push_back("IBAN " + iban + " non valido: non riportato nell'anagrafica del fornitore.");
    else if (const std::string owner = ibanOwner(iban); !owner.empty())
      skipped.push_back("IBAN " + iban + " gi\xE0 presente nell'anagrafica " + owner.substr(1) +
                        ": non riportato nel nuovo fornitore.");
    else
      p.iban = iban;
  }
  return p;
}

NewSupplier SupplierImport::create() const {
  NewSupplier out;
  masterdata::PartyData p = data(out.skipped);
  p.code = nextCode();
  if (p.code.empty()) {
    // Assigning through the Outcome base replaces only that part, keeping `code` and the notes
    // already in `skipped`.
    static_cast<common::Outcome&>(out) = common::Outcome::refused("Esauriti i codici cliente disponibili in archivio.");
    return out;
  }
  static_cast<common::Outcome&>(out) = masterdata::PartySave::save(rt_, p);
  if (out.ok()) out.code = p.code;
  return out;
}

}  // namespace kob::felimport
