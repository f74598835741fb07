// The positions of the company settings in their records, and the
// conversion between stored texts and the values the settings form edits.
#include "books/company/settings/settings_records.h"

#include <algorithm>

#include "platform/core/date.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"

namespace kob::company {
namespace {

using P = SettingPart;
using K = SettingKind;

// D and F make slices of DESCR and FILLER with 1-based positions; D("A003", 11, 1) is the 11th
// character of A003's DESCR.
constexpr SettingSlice D(const char* rec, int pos, int width) { return {rec, P::Descr, pos, width}; }
constexpr SettingSlice F(const char* rec, int pos, int width) { return {rec, P::Filler, pos, width}; }

// A plain text field in one slice; whenEmpty and lower take effect only in storedOf, when the
// value is written.
SettingField text(const char* name, SettingSlice s, const char* whenEmpty = "", bool lower = false) {
  return {name, K::Text, 0, s, std::nullopt, whenEmpty, lower, false};
}
SettingField number(const char* name, SettingSlice s, int decimals) {
  return {name, K::Number, decimals, s, std::nullopt, "", false, false};
}
// A joined value runs from slice a into slice b, and its width is their sum: email is 30 + 35 = 65
// characters.
SettingField joined(const char* name, SettingSlice a, SettingSlice b, bool secret = false) {
  return {name, K::Text, 0, a, b, "", false, secret};
}
// read and write in this file do not look at the secret flag; such fields are read and written
// like any other text.
SettingField secret(const char* name, SettingSlice s) { return {name, K::Text, 0, s, std::nullopt, "", false, true}; }

// Called only once, by fields(). The order matters: writtenRecords lists records in the order
// their first field appears here, which puts U030 last.
std::vector<SettingField> makeFields() {
  return {
      text("ragsoc1", D("A000", 1, 30)),
      text("ragsoc2", F("A000", 1, 35)),
      text("sede1", D("A001", 1, 30)),
      text("sede2", F("A001", 1, 6)),
      text("azcap", F("A001", 7, 5)),
      text("azlocal", F("A001", 12, 24)),
      text("pariva", D("A002", 1, 11)),
      text("codfis", F("A002", 1, 16)),
      number("capsoc", D("A003", 1, 10), 0),
      text("intver", D("A003", 11, 1)),
      text("numrea", D("A003", 12, 7)),
      text("codatt", D("A003", 19, 6)),
      text("formgiu", F("A003", 1, 2)),
      text("codfel", F("A003", 3, 7)),
      text("codpr770", F("A003", 10, 2)),
      text("legcognome", D("A053", 1, 24)),
      text("legcarica", D("A053", 25, 2)),
      text("legnome", F("A053", 1, 20)),
      text("legcomres", D("A054", 1, 6)),
      text("legcapres", D("A054", 7, 5)),
      text("legindiri", F("A054", 1, 35)),
      text("legcodfis", D("A055", 1, 16)),
      text("leglocres", F("A055", 1, 35)),
      text("legcomnas", D("A056", 1, 6)),
      text("legcapnas", D("A056", 7, 5)),
      text("leglocnas", F("A056", 1, 35)),
      {"legdnasc", K::Date, 0, D("A057", 1, 10), std::nullopt, "", false, false},
      text("sfcodaz", D("A058", 1, 6)),
      text("sfusraz", D("A058", 7, 8)),
      secret("sfpwdaz", D("A058", 15, 16)),
      secret("sfkeyivaz", F("A058", 1, 32)),
      joined("sfkeyaz", D("A059", 1, 30), F("A059", 1, 34), true),
      text("sfintpiva", D("A060", 1, 11)),
      joined("sfintden", D("A060", 12, 19), F("A060", 1, 35)),
      text("colsta", D("A100", 1, 3)),
      text("fisgiu", F("A100", 1, 1)),
      text("giosca", D("A101", 1, 3)),
      text("ammdef", D("A101", 4, 1)),
      text("xbrlinst", D("A101", 5, 1)),
      text("ibanazie", F("A101", 1, 27)),
      text("codsia", F("A101", 28, 5)),
      text("sempli", D("A102", 1, 1)),
      text("ivalmt", F("A102", 1, 1)),
      text("ivaper", F("A102", 2, 1)),
      text("ivacom", F("A102", 3, 1)),
      text("ivasos", F("A102", 4, 1)),
      text("perdfc", F("A102", 5, 1)),
      text("tipocassa", D("A103", 1, 4)),
      number("perccassa", F("A103", 1, 5), 2),
      number("paggio", D("A900", 1, 4), 0),
      text("gbckp", D("A900", 5, 1)),
      text("gpart", D("A900", 6, 1)),
      number("pagiva", F("A900", 1, 4), 0),
      joined("email", D("A902", 1, 30), F("A902", 1, 35)),
      joined("pec", D("A903", 1, 30), F("A903", 1, 35)),
      text("pecsdi", D("A904", 1, 30)),
      number("dipend", D("A905", 1, 6), 2),
      text("gesmag", D("A997", 1, 1), "N"),
      text("nummaga", D("A998", 1, 2)),
      text("geslot", F("A998", 1, 1), "N"),
      text("respo", D("A999", 1, 8)),
      text("formdoc", F("A999", 1, 4), "stnd", true),
      text("", D("U030", 1, 1), "G"),
      text("contocassa", F("U030", 1, 6)),
  };
}

// Chooses DESCR or FILLER of a record by part; the non-const overload lets put change the text in
// place.
std::string& partOf(RecordTexts& r, SettingPart p) { return p == P::Descr ? r.descr : r.filler; }
const std::string& partOf(const RecordTexts& r, SettingPart p) { return p == P::Descr ? r.descr : r.filler; }

// Lower-cases each character with charclass::toLower; find uses it on the requested name and
// storedOf on lower fields.
std::string lowered(std::string s) {
  for (char& c : s) c = charclass::toLower(c);
  return s;
}

}  // namespace

const std::vector<SettingField>& SettingsLayout::fields() {
  // A static local: the table is built on the first call and shared by every later call.
  static const std::vector<SettingField> table = makeFields();
  return table;
}

const SettingField* SettingsLayout::find(std::string_view name) {
  // Names are matched without regard to case, so "RAGSOC1" finds ragsoc1; the U030 field has an
  // empty name and is skipped, so it can never be found by name.
  std::string wanted = lowered(std::string(name));
  for (const SettingField& f : fields())
    if (*f.name && wanted == f.name) return &f;
  return nullptr;
}

const std::vector<std::string>& SettingsLayout::initialRecords() {
  static const std::vector<std::string> list = {"A000", "A001", "A002", "A003", "A050", "A051", "A052", "A053", "A054",
                                                "A055", "A056", "A057", "A058", "A059", "A060", "A100", "A101", "A102",
                                                "A103", "A900", "A902", "A903", "A904", "A905", "A997", "A998", "A999"};
  return list;
}

std::vector<std::string> SettingsLayout::writtenRecords() {
  std::vector<std::string> out;
  for (const SettingField& f : fields())
    if (std::find(out.begin(), out.end(), f.first.record) == out.end()) out.emplace_back(f.first.record);
  return out;
}

std::string SettingsLayout::topic(std::string_view record) {
  static const std::map<std::string, std::string, std::less<>> topics = {
      {"A000", "ragione sociale"},
      {"A001", "sede"},
      {"A002", "partita IVA e codice fiscale"},
      {"A003", "dati societari"},
      {"A053", "legale rappresentante"},
      {"A054", "legale rappresentante"},
      {"A055", "legale rappresentante"},
      {"A056", "legale rappresentante"},
      {"A057", "legale rappresentante"},
      {"A058", "canale SDI"},
      {"A059", "canale SDI"},
      {"A060", "intermediario del canale SDI"},
      {"A100", "larghezza stampe e persona fisica"},
      {"A101", "IBAN, scadenze e bilancio XBRL"},
      {"A102", "regime e adempimenti IVA"},
      {"A103", "cassa professionale"},
      {"A900", "pagine dei libri, backup e partite aperte"},
      {"A902", "email"},
      {"A903", "PEC"},
      {"A904", "PEC SDI"},
      {"A905", "media dipendenti"},
      {"A997", "gestione magazzino"},
      {"A998", "magazzini e lotti"},
      {"A999", "responsabile e formato documenti"},
      {"U030", "conto della cassa professionale"},
  };
  auto it = topics.find(record);
  // A record code with no topic is returned as its own text, e.g. "A050".
  return it == topics.end() ? std::string(record) : it->second;
}

std::string SettingsLayout::take(const RecordTexts& r, const SettingSlice& s) {
  const std::string& t = partOf(r, s.part);
  // pos is 1-based: pos 11 means index 10.
  const size_t from = static_cast<size_t>(s.pos - 1);
  // A slice that starts past the end gives blanks; resize then makes the result exactly width
  // long. For example, width 5 over a text that ends 2 characters in gives those 2 characters and
  // 3 blanks.
  std::string out = from < t.size() ? t.substr(from, static_cast<size_t>(s.width)) : std::string();
  out.resize(static_cast<size_t>(s.width), ' ');
  return out;
}

void SettingsLayout::put(RecordTexts& r, const SettingSlice& s, std::string_view value) {
  std::string& t = partOf(r, s.part);
  // The part is first padded to its full width (30 or 35), so that replace never starts past the
  // end; a text that is already longer is left as it is.
  const size_t full = s.part == P::Descr ? kDescrWidth : kFillerWidth;
  if (t.size() < full) t.resize(full, ' ');
  const auto width = static_cast<size_t>(s.width);
  // The value, passed through padRight to the slice's width, replaces width characters starting at
  // index pos - 1.
  t.replace(static_cast<size_t>(s.pos - 1), width, padRight(value, width));
}

std::string SettingsLayout::storedText(const SettingField& f, const RecordMap& recs) {
  // A record missing from recs reads as empty texts, so all its slices come back as blanks.
  auto texts = [&recs](const char* rec) {
    auto it = recs.find(rec);
    return it == recs.end() ? RecordTexts{} : it->second;
  };
  std::string out = take(texts(f.first.record), f.first);
  // The continuation slice is appended to the first: for email, DESCR 1-30 followed by FILLER
  // 1-35.
  if (f.rest) out += take(texts(f.rest->record), *f.rest);
  return out;
}

Value SettingsLayout::read(const SettingField& f, const RecordMap& recs) {
  const std::string stored = storedText(f, recs);
  switch (f.kind) {
    case K::Number:
      // A number takes the first slice's width and the field's decimals: capsoc has width 10 and 0
      // decimals.
      return Value::number(parseNumber(stored), f.first.width, f.decimals);
    case K::Date:
      // The date is parsed from the trimmed text as dd/mm/yyyy, with 1950 given as the last
      // argument.
      return Value::date(Date::parse(trimmed(stored), "dd/mm/yyyy", 1950));
    case K::Text:
      break;
  }
  return Value::text(stored);
}

std::string SettingsLayout::storedOf(const SettingField& f, const Value& v) {
  const size_t w = static_cast<size_t>(width(f));
  switch (f.kind) {
    case K::Number:
      // Formatted to the first slice's width with the field's decimals: perccassa has width 5 and
      // 2 decimals.
      return formatFixed(v.asNumber(), f.first.width, f.decimals);
    case K::Date:
      // A value that is not a date, or an empty date, is stored as blanks across the field's
      // width.
      return padRight(v.isDate() && !v.asDate().empty() ? v.asDate().format("dd/mm/yyyy") : std::string(), w);
    case K::Text:
      break;
  }
  // The unnamed U030 field ignores v, so it always stores its whenEmpty value "G"; for any field,
  // a value that is not text counts as empty.
  std::string s = *f.name && v.isText() ? v.textCopy() : std::string();
  // A blank text becomes whenEmpty, so gesmag stores "N"; lower is applied afterwards, so
  // formdoc's default "stnd" and a typed "STND" are both stored as "stnd".
  if (trimmed(s).empty()) s = f.whenEmpty;
  if (f.lower) s = lowered(s);
  return padRight(s, w);
}

void SettingsLayout::write(const SettingField& f, const Value& v, RecordMap& recs) {
  const std::string stored = storedOf(f, v);
  const size_t w1 = static_cast<size_t>(f.first.width);
  // recs[...] creates a record that is missing. The stored text is split at the first slice's
  // width: for email, the first 30 characters go to DESCR and the remaining 35 to FILLER.
  put(recs[f.first.record], f.first, stored.substr(0, w1));
  if (f.rest) put(recs[f.rest->record], *f.rest, stored.substr(w1));
}

}  // namespace kob::company
