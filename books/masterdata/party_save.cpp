// Parties and articles written from C++ under their forms' rules.
#include "books/masterdata/party_save.h"

#include <optional>

#include "books/masterdata/chart_accounts.h"
#include "books/masterdata/code_records.h"
#include "books/masterdata/codes_auto.h"
#include "books/masterdata/open_table.h"
#include "books/masterdata/party_checks.h"
#include "books/masterdata/party_municipality.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::masterdata {
namespace {

// The code made 6 digits; "" when it is not a code.
std::string sixDigitCode(const std::string& typed) {
  const std::string t = trimmed(typed);
  // Blank input, more than 6 characters, or anything that is not a digit all give "".
  if (t.empty() || t.size() > 6 || !digitsOnly(t)) return {};
  return std::string(6 - t.size(), '0') + t;
}

bool exists(Runtime& rt, const char* alias, const std::string& key) {
  dbf::WorkArea* a = openTable(rt, alias);
  if (!a) return false;
  data::TableVisit kept(*a);
  a->setOrder(1);
  // The seek uses order 1 with the key as given, so callers pass the full key: kind plus code for
  // `ana`, the padded code for `art` and `pdc`.
  return a->seek(Value::text(key), false, false) && a->found();
}

Value text(const std::string& s) { return Value::text(s); }

// Town, province, postal code and country of the party; the problem when the
// municipality is unknown.
struct Place {
  // Country defaults to "IT" when the party gives none.
  std::string municipality, town, province, postcode, country = "IT";
};

std::optional<Place> placeOf(Runtime& rt, const PartyData& p, std::string& problem) {
  // With no municipality given, the typed town, province and postal code are kept as they are.
  Place place{"", p.town, p.province, p.postcode, trimmed(p.country).empty() ? "IT" : p.country};
  if (trimmed(p.municipality).empty()) return place;
  const std::optional<Municipality> m = findMunicipality(rt, trimmed(p.municipality));
  if (!m) {
    problem = "Comune " + trimmed(p.municipality) + " inesistente.";
    return std::nullopt;
  }
  // A known municipality replaces the typed town, province and country; the typed postal code
  // survives only under postcodeFor's three-digit rule.
  place = {m->code, m->name, m->province, postcodeFor(*m, p.postcode), m->country};
  return place;
}

std::string partyAccount(Runtime& rt, const PartyData& p) {
  if (!trimmed(p.account).empty()) return trimmed(p.account);
  // With no account given, customers and suppliers take the entries 13 and 11 from getCaut; any
  // other kind gets none.
  if (p.kind == "C") return trimmed(getCaut(rt, 13));
  if (p.kind == "F") return trimmed(getCaut(rt, 11));
  return {};
}

// The rules of the VAT field of the party form: a private person none (or
// "0000000"), companies and natural persons one.
std::string vatRequirement(const PartyData& p) {
  const std::string v = trimmed(p.vatNumber);
  // A private person passes with no VAT number or with "0000000"; any other value is refused.
  if (p.person == "P") return v.empty() || v == "0000000" ? std::string() : "Un privato non ha partita IVA.";
  // Companies and natural persons must have one; other kinds of person are not checked here.
  if ((p.person == "G" || p.person == "F") && v.empty()) return "Partita IVA obbligatoria.";
  return {};
}

// Under the writer's lock: the code still free, the numbers not carried by
// another party of the kind.
std::string codesFree(Runtime& rt, const PartyData& p, const std::string& code, const std::string& country) {
  // The key is the kind plus the code, as in the party table's order 1: "C000042".
  if (exists(rt, "ana", p.kind + code)) return "Codice " + code + " gi\xE0 in archivio.";
  // Number checks apply only to Italian parties.
  if (country != "IT") return {};
  if (!trimmed(p.vatNumber).empty())
    if (std::string why = vatNumberProblem(rt, p.kind, padRight(trimmed(p.vatNumber), 11), 0); !why.empty())
      return why;
  // The fiscal code is always checked; fiscalCodeProblem decides, by kind of person, whether an
  // empty one passes.
  return fiscalCodeProblem(rt, p.kind, p.person, p.fiscalCode, 0);
}

// The writer's outcome; a refusal of the check in the check's own words,
// not the writer's wrapping.
common::Outcome written(const data::WriteOutcome& out, const std::string& refused) {
  // Success, or a failure with no check refusal (the writer's own failure), keeps the writer's
  // outcome.
  if (out.ok() || refused.empty()) return common::Outcome::of(out);
  return common::Outcome::refused(refused);
}

}  // namespace

common::Outcome PartySave::prepare(Runtime& rt, const PartyData& p, PartyRecord& out) {
  // Only single-letter kinds C, F, V and A are accepted; "" or "CF" is refused.
  if (p.kind.size() != 1 || std::string("CFVA").find(p.kind) == std::string::npos)
    return common::Outcome::refused("Tipo di anagrafica " + p.kind + " non ammesso.");
  const std::string code = sixDigitCode(p.code);
  if (code.empty()) return common::Outcome::refused("Codice " + p.code + " non valido: fino a 6 cifre.");
  if (trimmed(p.name).empty()) return common::Outcome::refused("Ragione sociale obbligatoria.");
  std::string problem;
  const std::optional<Place> place = placeOf(rt, p, problem);
  if (!place) return common::Outcome::refused(problem);
  // The VAT rules apply only when the resulting country is Italy, as decided by the municipality
  // or the given country.
  if (place->country == "IT")
    if (std::string why = vatRequirement(p); !why.empty()) return common::Outcome::refused(why);
  const std::string account = partyAccount(rt, p);
  // The account is checked against the chart padded to 6, even when it was taken from getCaut.
  if (!account.empty() && !isChartAccount(rt, padRight(account, 6)))
    return common::Outcome::refused("Conto " + account + " inesistente.");
  // The table must open before validation and writing.
  if (!openTable(rt, "ana")) return common::Outcome::refused("Archivio delle anagrafiche non disponibile.");
  data::FieldValues values = {{"TIPO", text(p.kind)},
                               {"CODICE", text(code)},
                               {"RAGSOC", text(p.name)},
                               {"ULTRAG", text(p.secondLine)},
                               {"INDIRI", text(p.address)},
                               {"CAP", text(place->postcode)},
                               {"CODCOM", text(place->municipality)},
                               {"CITTA", text(place->town)},
                               {"PROV", text(place->province)},
                               {"PERSON", text(p.person)},
                               {"NAZION", text(place->country)},
                               {"PARIVA", text(trimmed(p.vatNumber))},
                               {"CODFIS", text(trimmed(p.fiscalCode))},
                               {"AGGANC", text(account)},
                               {"SCONTO", text("N")},
                               {"TIPPAG", text(p.payment)},
                               {"EMAIL", text(p.email)},
                               {"PEC", text(p.pec)},
                               {"CODFTEL", text(p.recipientCode)},
                               {"TELEFO", text(p.phone)},
                               {"FAX", text(p.fax)},
                               {"IBAN", text(p.iban)},
                               {"REGFISC", text(p.taxRegime)}};
  data::Document doc;
  doc.append("ana", values);
  // The record is validated without being written, so field-level refusals come back before the
  // caller goes further.
  if (std::string why = data::DocumentWriter(rt, {5, false, false}).validate(doc); !why.empty())
    return common::Outcome::refused(why);
  out.values = std::move(values);
  // The check copies the party data, code and country, so it can run later under the writer's
  // lock, after this call has returned.
  out.check = [p, code, country = place->country](Runtime& r) { return codesFree(r, p, code, country); };
  return common::Outcome::done();
}

common::Outcome PartySave::save(Runtime& rt, const PartyData& p) {
  PartyRecord record;
  // A refusal from prepare is returned before any writer is made.
  if (common::Outcome ready = prepare(rt, p, record); !ready.ok()) return ready;
  data::Document doc;
  doc.append("ana", std::move(record.values));
  data::DocumentWriter writer(rt, {5, false, false});
  std::string refused;  // the check's own words, not the writer's wrapping
  // The check stores its result in `refused` and also returns it, so the writer sees the refusal
  // and `written` can report it in the check's own words.
  writer.addCheck([&](Runtime& r) { return refused = record.check(r); });
  return written(writer.write(doc), refused);
}

common::Outcome PartySave::save(Runtime& rt, const ArticleData& a) {
  const std::string code = sixDigitCode(a.code);
  if (code.empty()) return common::Outcome::refused("Codice articolo " + a.code + " non valido: fino a 6 cifre.");
  if (trimmed(a.name).empty()) return common::Outcome::refused("Descrizione dell'articolo obbligatoria.");
  if (!trimmed(a.vatCode).empty() && !findCode(rt, "I", a.vatCode))
    return common::Outcome::refused("Codice IVA " + trimmed(a.vatCode) + " inesistente.");
  // An empty supplier stays empty; any other supplier must be a code of up to 6 digits.
  const std::string supplier = trimmed(a.supplier).empty() ? std::string() : sixDigitCode(a.supplier);
  // The supplier must exist as a party of kind "F": supplier "42" is looked up as "F000042".
  if (!trimmed(a.supplier).empty() && (supplier.empty() || !exists(rt, "ana", "F" + supplier)))
    return common::Outcome::refused("Fornitore " + trimmed(a.supplier) + " inesistente.");
  const std::string salesAccount = trimmed(a.salesAccount);
  // The sales account must exist in `pdc`, padded to 6.
  if (!salesAccount.empty() && !exists(rt, "pdc", padRight(salesAccount, 6)))
    return common::Outcome::refused("Conto di ricavo " + salesAccount + " inesistente.");
  if (!openTable(rt, "art")) return common::Outcome::refused("Archivio degli articoli non disponibile.");
  data::Document doc;
  doc.append("art", {{"CODICE", text(code)},
                     {"DENOMI", text(a.name)},
                     {"UM", text(a.unit)},
                     {"LISTINO", Value::number(a.price, 12, 6)},
                     {"ALIQUO", text(a.vatCode)},
                     {"CODFOR", text(supplier)},
                     {"CPARTV", text(salesAccount)}});
  data::DocumentWriter writer(rt, {5, false, false});
  if (std::string why = writer.validate(doc); !why.empty()) return common::Outcome::refused(why);
  std::string refused;
  writer.addCheck([&](Runtime& r) {
    // The duplicate-code test runs under the writer's lock; when the code is free it sets
    // `refused` to "".
    return refused = exists(r, "art", code) ? "Codice articolo " + code + " gi\xE0 in archivio." : std::string();
  });
  return written(writer.write(doc), refused);
}

}  // namespace kob::masterdata
