// Reading the SdI receipt names.
#include "books/exchange/receipt_name.h"

#include <vector>

#include "books/einvoice/file_names.h"
#include "books/einvoice/work_folders.h"
#include "platform/core/text.h"

namespace kob::exchange {

namespace {

// Splits at every underscore and keeps empty pieces; the vector starts with one empty string, so
// the result is never empty and parse() can always read p[0]. Example: "IT01_00042_NS_001.xml"
// gives "IT01", "00042", "NS", "001.xml", and "a__b" gives "a", "", "b".
std::vector<std::string> parts(std::string_view s) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == '_') out.emplace_back();
    else out.back().push_back(c);
  }
  return out;
}

// The size test comes first, so substr never gets a start past the end of `s`.
bool endsWithNoCase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && upperAscii(s.substr(s.size() - tail.size())) == upperAscii(tail);
}

}  // namespace

// Fields for parts that are absent stay empty, so a name with no underscore fills only sender. The
// metadata test runs last and overrides the third part: "IT01_00042_metaDato.xml" reads kind
// "METADATO.XML" and then becomes "MT".
ReceiptName ReceiptName::parse(std::string_view name) {
  ReceiptName r;
  r.base = einvoice::FileNames::baseName(name);
  const std::vector<std::string> p = parts(r.base);
  r.sender = upperAscii(p[0]);
  if (p.size() > 1) r.progressive = upperAscii(p[1]);
  if (p.size() > 2) r.kind = upperAscii(p[2]);
  if (endsWithNoCase(r.base, "_metaDato.xml")) r.kind = "MT";
  return r;
}

// The kind is upper-cased, so "ns" maps like "NS"; any other text, empty included, gives kNone,
// which callers treat as not a receipt.
ReceiptSlot ReceiptName::slot(std::string_view kind) {
  const std::string k = upperAscii(kind);
  if (k == "RC" || k == "NS" || k == "MC" || k == "MT") return ReceiptSlot::kDelivery;
  if (k == "NE" || k == "DT" || k == "AT") return ReceiptSlot::kOutcome;
  return ReceiptSlot::kNone;
}

std::string ReceiptName::kindName(std::string_view kind) {
  static const struct {
    const char* kind;
    const char* name;
  } kNames[] = {{"MT", "File metadati"},
                {"RC", "Ricevuta di consegna"},
                {"NS", "Notifica di scarto"},
                {"MC", "Notifica di mancata consegna"},
                {"NE", "Notifica d'esito (PA)"},
                {"DT", "Notifica decorrenza termini (PA)"},
                {"AT", "Notifica imposssibilit\xE0 di recapito (PA)"}};
  // The kind is trimmed as well as upper-cased, so a padded field value such as "rc " still finds
  // its entry.
  const std::string k = upperAscii(trimmed(kind));
  for (const auto& n : kNames)
    if (k == n.kind) return n.name;
  return "";
}

bool ReceiptName::startsWith(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && upperAscii(name.substr(0, prefix.size())) == upperAscii(prefix);
}

// Both sides are trimmed first, so trailing padding from fixed-width fields does not make two
// names differ.
bool ReceiptName::sameName(std::string_view a, std::string_view b) {
  return upperAscii(trimmed(a)) == upperAscii(trimmed(b));
}

}  // namespace kob::exchange
