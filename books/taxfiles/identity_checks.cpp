// The identity checks of the tax files, over the program's own identifier checks.
#include "books/taxfiles/identity_checks.h"

#include "books/taxfiles/company_facts.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/text.h"
#include "vorlan/util/identifiers.h"

namespace kob::taxfiles {
namespace {

constexpr const char* kCard = " (Anagrafica azienda)";

// A blank value gives "<label> mancante", for example "Partita IVA mancante". `feminine` picks
// "non valida" instead of "non valido".
std::string blankOrInvalid(std::string_view label, std::string_view value, bool feminine = false) {
  if (trimmed(value).empty()) return std::string(label) + " mancante";
  return std::string(label) + (feminine ? " non valida: \"" : " non valido: \"") + trimmed(value) + "\"";
}

}  // namespace

// The code is trimmed first; a blank code passes unless `required`.
std::string fiscalCodeProblem(std::string_view label, std::string_view code, bool required) {
  const std::string c = trimmed(code);
  if (c.empty()) return required ? blankOrInvalid(label, c) : std::string();
  return util::isValidTaxCode(c) ? std::string() : blankOrInvalid(label, c);
}

// Trimmed like the fiscal code, with the feminine wording.
std::string vatNumberProblem(std::string_view label, std::string_view number, bool required) {
  const std::string n = trimmed(number);
  if (n.empty()) return required ? blankOrInvalid(label, n, true) : std::string();
  return util::isValidVatNumber(n) ? std::string() : blankOrInvalid(label, n, true);
}

std::string senderProblem(Runtime& rt) {
  // A missing record has its own message; otherwise the sender's fiscal code is required.
  const std::optional<Sender> sender = readSender(rt);
  if (!sender) return "Intermediario non impostato: compilare \"Dati intermediario\"";
  return fiscalCodeProblem("Codice fiscale dell'intermediario (Dati intermediario)", sender->fiscalCode, true);
}

std::string companyProblem(Runtime& rt, bool vatRequired) {
  // The first 11 characters of A002 DESCR are taken as the VAT number and the first 16 of FILLER
  // as the fiscal code.
  const std::string vat = firstChars(settingField(rt, "A002", "DESCR"), 11);
  const std::string fiscal = firstChars(settingField(rt, "A002", "FILLER"), 16);
  if (vat.empty() && fiscal.empty())
    return std::string("Partita IVA e codice fiscale dell'azienda mancanti") + kCard;
  // The VAT number is checked first, so an invalid VAT number is reported before any problem with
  // the fiscal code.
  if (std::string why = vatNumberProblem(std::string("Partita IVA dell'azienda") + kCard, vat, vatRequired); !why.empty())
    return why;
  return fiscalCodeProblem(std::string("Codice fiscale dell'azienda") + kCard, fiscal, false);
}

std::string representativeProblem(Runtime& rt) {
  // Only a company whose A100 FILLER starts with "N" is checked.
  if (firstChars(settingField(rt, "A100", "FILLER"), 1) != "N") return {};
  const std::string code = firstChars(settingField(rt, "A055", "DESCR"), 16);
  if (code.empty()) return std::string("Codice fiscale del legale rappresentante mancante") + kCard;
  // Accepted either as a valid fiscal code or as a valid VAT number.
  return util::isValidFiscalCode(code) || util::isValidVatNumber(code)
             ? std::string()
             : std::string("Codice fiscale del legale rappresentante non valido: \"") + code + "\"" + kCard;
}

std::string ibanProblem(Runtime& rt, bool something) {
  // With nothing to pay, there is no IBAN check at all.
  if (!something) return {};
  // The first 27 characters of A101 FILLER are taken as the IBAN.
  const std::string iban = firstChars(settingField(rt, "A101", "FILLER"), 27);
  if (iban.empty()) return std::string("IBAN dell'azienda mancante per il versamento") + kCard;
  return util::isValidItalianIban(iban) ? std::string()
                                        : "IBAN dell'azienda non valido: \"" + iban + "\"" + std::string(kCard);
}

}  // namespace kob::taxfiles
