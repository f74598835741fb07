// The records of the two fixed-position files of the client's other system.
#include "books/importers/holpen_records.h"

#include <array>
#include <utility>

#include "books/importers/import_plan.h"
#include "platform/core/text.h"

namespace kob::importers {
namespace {

using common::PartyKind;

// Positions are 1-based and inclusive, and the field is trimmed, so a range holding only blanks
// gives "".
std::string field(std::string_view line, size_t from, size_t to) { return trimmed(columns(line, from, to)); }

// Only "C" and "F" are known. On any other letter `kind` is left as it was and the caller writes
// the problem.
bool kindOf(std::string_view letter, PartyKind& kind) {
  if (letter == "C") kind = PartyKind::Customer;
  else if (letter == "F") kind = PartyKind::Supplier;
  else return false;
  return true;
}

// An amount of its own column: digits only, never negative (the side is
// the column).
bool amount(std::string_view line, size_t from, size_t to, const char* what, Cents& into, std::string& problem) {
  // A blank column reads as zero through centsDigits, so an empty amount is accepted. A leading
  // "-" parses and is then refused as negative.
  const auto cents = centsDigits(columns(line, from, to));
  if (!cents || *cents < Cents()) {
    // Only the first problem is kept: a message already in `problem` is not overwritten.
    if (problem.empty())
      problem = std::string(what) + (cents ? " negativo" : " non valido") + ": \"" + trimmed(columns(line, from, to)) + "\"";
    return false;
  }
  into = *cents;
  return true;
}

}  // namespace

Date yyyymmdd(std::string_view text) {
  if (text.size() != 8) return Date();
  for (char c : text)
    if (c < '0' || c > '9') return Date();
  const int y = std::stoi(std::string(text.substr(0, 4))), m = std::stoi(std::string(text.substr(4, 2))),
            d = std::stoi(std::string(text.substr(6, 2)));
  // The day is checked against its month, so "YYYY0230" is refused. Years before 1900 are refused
  // too.
  if (y < 1900 || m < 1 || m > 12 || d < 1 || d > Date::daysInMonth(y, m)) return Date();
  return Date::fromYmd(y, m, d);
}

int holpenYear(std::string_view line) {
  // columns pads a short line with blanks, which are not digits, so a line cut before position 14
  // gives 0.
  const std::string y = columns(line, 11, 14);
  for (char c : y)
    if (c < '0' || c > '9') return 0;
  return std::stoi(y);
}

// A line shorter than 214 reads a blank here and so counts as a detail line.
bool holpenHeaderLine(std::string_view line) { return columns(line, 214, 214) == "I"; }

std::optional<HolpenParty> holpenParty(std::string_view line, std::string& problem) {
  HolpenParty p;
  if (!kindOf(columns(line, 1, 1), p.kind)) {
    problem = "Tipo anagrafica \"" + columns(line, 1, 1) + "\" non riconosciuto";
    return std::nullopt;
  }
  p.code = field(line, 3, 12);
  p.name = field(line, 13, 52);
  p.address = field(line, 83, 117);
  p.postcode = field(line, 118, 122);
  p.town = field(line, 123, 152);
  p.province = field(line, 153, 154);
  p.phone = field(line, 155, 172);
  p.fax = field(line, 173, 190);
  // The birth date is optional: a blank leaves `p.birth` empty, while anything else must be a
  // valid YYYYMMDD or the whole party is refused.
  const std::string birth = field(line, 193, 200);
  // The place of birth starts after the date's last digit.
  p.birthPlace = field(line, 201, 230);
  p.fiscalCode = field(line, 233, 248);
  p.vatNumber = field(line, 249, 259);
  if (!birth.empty()) {
    p.birth = yyyymmdd(birth);
    if (p.birth.empty()) {
      problem = "Data di nascita non valida: \"" + birth + "\"";
      return std::nullopt;
    }
  }
  return p;
}

std::optional<HolpenHeader> holpenHeader(std::string_view line, std::string& problem) {
  HolpenHeader h;
  h.date = yyyymmdd(columns(line, 11, 18));
  h.docDate = yyyymmdd(columns(line, 45, 52));
  if (h.date.empty() || h.docDate.empty()) {
    // The problem quotes the registration date's columns when that date failed, otherwise the
    // document date's, so only one bad date is named.
    problem = "Data non valida: \"" + columns(line, h.date.empty() ? 11 : 45, h.date.empty() ? 18 : 52) + "\"";
    return std::nullopt;
  }
  h.type = field(line, 19, 26);
  h.number = field(line, 37, 42);
  if (!kindOf(columns(line, 114, 114), h.kind)) {
    problem = "Tipo anagrafica \"" + columns(line, 114, 114) + "\" non riconosciuto";
    return std::nullopt;
  }
  h.partyCode = field(line, 115, 124);
  h.ident = field(line, 125, 140);
  // The calls short-circuit, so after a bad debit the credit is not read and the problem names the
  // debit.
  if (!amount(line, 166, 180, "Importo dare", h.debit, problem) ||
      !amount(line, 181, 195, "Importo avere", h.credit, problem))
    return std::nullopt;
  return h;
}

std::optional<HolpenDetail> holpenDetail(std::string_view line, std::string& problem) {
  HolpenDetail d;
  d.account = columns(line, 104, 109);
  d.rate = field(line, 141, 150);
  if (!amount(line, 151, 165, "Imponibile", d.taxable, problem) ||
      !amount(line, 166, 180, "Importo dare", d.debit, problem) ||
      !amount(line, 181, 195, "Importo avere", d.credit, problem))
    return std::nullopt;
  return d;
}

HolpenType holpenType(std::string_view code) {
  // Each entry maps the other system's type to this system's type and class. Matching is exact, so
  // a code with trailing blanks matches nothing.
  static const std::array<std::pair<const char*, std::pair<const char*, char>>, 8> imported{{
      {"AUOLV", {"AU", 'A'}},
      {"AUTSA", {"AU", 'A'}},
      {"AUOLV$FF", {"AF", 'A'}},
      {"AUTSA$FF", {"AF", 'A'}},
      {"AUTFT$FF", {"AF", 'A'}},
      {"RICEV", {"AR", 'A'}},
      {"FATVE", {"V2", 'V'}},
      {"FATMO", {"V2", 'V'}},
  }};
  for (const auto& [from, to] : imported)
    if (code == from) return {HolpenType::Imported, to.first, to.second};
  // These types are recognised but give no document. A code matching neither list is Unknown, with
  // an empty type and a blank class.
  for (const char* ignored : {"SALDO", "PAGAM", "PAGAM$FF", "INCAS"})
    if (code == ignored) return {HolpenType::Ignored, {}, ' '};
  return {};
}

std::optional<HolpenAccount> holpenAccount(std::string_view code) {
  static const std::array<std::pair<const char*, HolpenAccount>, 21> map{{
      {"PRODUF", {true, "011"}},    {"PRODUC", {true, "013"}},    {"CLIEN ", {true, "013"}},
      {"IVAAC ", {true, "003"}},    {"IVAVE ", {true, "005"}},    {"CASSA ", {true, "001"}},
      {"BANCA ", {false, "160102"}}, {"VENCON", {false, "500118"}}, {"VENME ", {false, "500112"}},
      {"VENOLI", {false, "500112"}}, {"DI OLI", {false, "500112"}}, {"DI OL ", {false, "500112"}},
      {"VENOLV", {false, "500113"}}, {"VENAL ", {false, "500102"}}, {"VENSA ", {false, "500111"}},
      {"PREMO ", {false, "500110"}}, {"PREST ", {false, "500103"}}, {"ACSAN ", {false, "600115"}},
      {"ACOLI ", {false, "600116"}}, {"ACALT ", {false, "600117"}}, {"ACOLV ", {false, "600114"}},
  }};
  // Codes are padded to six, so a trimmed "CASSA" still finds "CASSA ". A code not in the table
  // gives nothing rather than a default account.
  const std::string key = padRight(code, 6);
  for (const auto& [from, to] : map)
    if (key == from) return to;
  return std::nullopt;
}

bool holpenCounterLine(std::string_view code) {
  const std::string c = trimmed(code);
  // rfind at position 0 tests the prefix, so "IVAAC" is not a counter line, and neither is any
  // code holding a comma. Trimming first means leading blanks do not hide "IVA".
  return c.rfind("IVA", 0) != 0 && c.find(',') == std::string::npos && c != "CASSA" && c != "BANCA";
}

std::string holpenVatCode(std::string_view rate) {
  const std::string r = trimmed(rate);
  // An empty rate, one over three characters or one with a non-digit comes back trimmed but
  // otherwise as it stands. "22" becomes " 22" and "4" becomes "  4".
  if (r.empty() || r.size() > 3) return r;
  for (char c : r)
    if (c < '0' || c > '9') return r;
  return std::string(3 - r.size(), ' ') + r;
}

}  // namespace kob::importers
