// Document types, automatic accounts and year bounds from the code table.
#include "books/journal/document_types.h"

#include "books/journal/journal_area.h"
#include "platform/core/number.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::journal {
namespace {

// FILLER of the code-table record `key`; nothing when missing.
std::optional<std::string> filler(Runtime& rt, const std::string& key) {
  // An exact seek by order 1 in the code table `tabe`.
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return std::nullopt;
  tabe->setOrder(1);
  if (!tabe->seek(Value::text(key), false, false) || !tabe->found()) return std::nullopt;
  return tabe->text("FILLER");
}

}  // namespace

bool warehouseClass(char cls) { return cls == 'C' || cls == 'S' || cls == 'I' || cls == 'O' || cls == 'Q'; }

// Types are sought as "C" + the type padded to 3. FILLER gives the class at position 0, the span
// at 9 and the warehouse at 2–3; a short or blank warehouse becomes "01". For example, a FILLER
// beginning "V 03" gives class V and warehouse "03".
std::optional<TypeInfo> DocumentTypes::find(Runtime& rt, std::string_view type) {
  std::optional<std::string> f = filler(rt, "C" + padRight(type, 3));
  if (!f) return std::nullopt;
  TypeInfo info;
  info.cls = f->empty() ? ' ' : (*f)[0];
  info.span = f->size() >= 10 ? (*f)[9] : ' ';
  info.warehouse = f->size() >= 4 ? f->substr(2, 2) : "";
  if (trimRight(info.warehouse).empty()) info.warehouse = "01";
  return info;
}

// An unknown type shows a stop message and gives ' ' as its class.
char DocumentTypes::classOf(Runtime& rt, std::string_view type) {
  std::optional<TypeInfo> info = find(rt, type);
  if (info) return info->cls;
  forms::msgStop(rt, "\xA7Tipo documento inesistente\xA7", "ERRORE");
  return ' ';
}

// Accounts are sought as "U" + the code padded to 3 and padded to 6. A missing record or a blank
// FILLER gives six spaces, with a warning only when `warn` is set.
std::string DocumentTypes::autoAccount(Runtime& rt, std::string_view code, bool warn) {
  std::optional<std::string> f = filler(rt, "U" + padRight(code, 3));
  std::string account = f ? padRight(*f, 6) : std::string(6, ' ');
  if (trimRight(account).empty() && warn)
    forms::msgStop(rt, "Attenzione conto automatico " + std::string(code) + " inesistente", "ERRORE");
  return account;
}

bool DocumentTypes::keepsOpenItems(Runtime& rt) {
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return false;
  tabe->setOrder(1);
  // The company keeps open items when the A900 record's DESCR has 'S' at its sixth character.
  if (!tabe->seek(Value::text("A900"), false, false) || !tabe->found()) return false;
  const std::string d = tabe->text("DESCR");
  return d.size() >= 6 && d[5] == 'S';
}

// CODAN as a number, or its text parsed as one; any other value parses an empty text.
int DocumentTypes::currentYear(Runtime& rt) {
  Value v = rt.service<Variables>().value("CODAN");
  if (v.isNumber()) return static_cast<int>(v.asNumber());
  return static_cast<int>(parseNumber(v.isText() ? v.asText() : std::string_view()));
}

// The first and last day of the year that CODAN gives.
Date DocumentTypes::yearStart(Runtime& rt) { return Date::fromYmd(currentYear(rt), 1, 1); }
Date DocumentTypes::yearEnd(Runtime& rt) { return Date::fromYmd(currentYear(rt), 12, 31); }

}  // namespace kob::journal
