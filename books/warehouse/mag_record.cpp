// A warehouse row held in memory, field by field.
#include "books/warehouse/mag_record.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "books/common/code_record.h"
#include "books/journal/document_types.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"

namespace kob::warehouse {

namespace {

// Case-insensitive comparison: lengths must match, and each byte goes through toupper as unsigned
// char so that negative chars stay in range; "caus" matches "CAUS".
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Linear search that returns the first field with a matching name; the nil Value serves both a
// missing field and callers that get defaults from it.
Value MagRecord::value(std::string_view name) const {
  for (const auto& [field, v] : fields)
    if (sameName(field, name)) return v;
  return Value();
}

// A missing field and one of another type both give the empty text; number and date below do the
// same with 0 and a blank Date.
std::string MagRecord::text(std::string_view name) const {
  const Value v = value(name);
  return v.isText() ? v.textCopy() : std::string();
}

Cents MagRecord::cents(std::string_view name) const { return Cents::of(number(name)); }

double MagRecord::number(std::string_view name) const {
  const Value v = value(name);
  return v.isNumber() ? v.asNumber() : 0;
}

Date MagRecord::date(std::string_view name) const {
  const Value v = value(name);
  return v.isDate() ? v.asDate() : Date();
}

// A known name is replaced in place, which keeps the field order; an unknown one is appended at
// the end.
void MagRecord::set(std::string_view name, Value v) {
  for (auto& [field, old] : fields)
    if (sameName(field, name)) {
      old = std::move(v);
      return;
    }
  fields.emplace_back(std::string(name), std::move(v));
}

// Texts keep their trailing blanks, so type and number add fixed widths and keys of different
// documents line up.
std::string MagRecord::documentKey() const { return date("DATA").dtos() + text("CAUS") + text("NDOC"); }

// Copies the fields in layout order with their current values, skipping only NET_FLG, and keeps
// the record number so the row can later replace its stored record.
MagRecord recordOf(dbf::WorkArea& area) {
  MagRecord r;
  r.recno = area.recno();
  const auto& fields = area.table().layout().fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    if (sameName(fields[i].name, "NET_FLG")) continue;
    r.fields.emplace_back(fields[i].name, area.get(static_cast<int>(i)));
  }
  return r;
}

// Same names and value types as the current record, but emptied by type and with recno 0, so the
// result counts as a row not stored yet; values of any other type are left as read.
MagRecord blankRecord(dbf::WorkArea& area) {
  MagRecord r = recordOf(area);
  r.recno = 0;
  for (auto& [field, v] : r.fields) {
    if (v.isText()) v = Value::text("");
    else if (v.isNumber()) v = Value::number(0);
    else if (v.isDate()) v = Value::date(Date());
    else if (v.isLogical()) v = Value::logical(false);
  }
  return r;
}

common::JournalRecord journalOf(const MagRecord& row) {
  common::JournalRecord j;
  j.date = row.date("DATA");
  j.type = row.text("CAUS");
  const std::string cls = row.text("CDOC");
  // Only the first character of CDOC is used; an empty text gives a space.
  j.cls = cls.empty() ? ' ' : cls[0];
  j.number = row.text("NDOC");
  const std::string letter = row.text("RIGA");
  j.letter = common::rowLetterOf(letter.empty() ? ' ' : letter[0]);
  j.kind = common::partyKindOf(row.text("CONTIP"));
  j.code = row.text("CODICE");
  j.sub = row.text("SCONTO");
  j.debit = row.cents("DARE");
  j.credit = row.cents("AVERE");
  j.vatCode = row.text("ALIQUO");
  j.vat = row.cents("IVA");
  j.descr = row.text("DESCR");
  j.refDate = row.date("DDOCUM");
  j.refType = row.text("CDOCUM");
  j.refNumber = row.text("NDOCUM");
  j.dueDate = row.date("DSCADE");
  j.invoiceNumber = row.text("NUMFAT");
  j.user = row.text("USER");
  return j;
}

// Zero-padded to six digits: 42 gives "000042"; wider numbers are not cut.
std::string documentNumber(long n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%06ld", n);
  return buf;
}

std::string argText(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

// True only when the registered data-entry function exists and returns logical true; no function
// or any other value counts as not confirmed.
bool runForm(Runtime& rt, const char* form) {
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text(form)});
  return done && done->isLogical() && done->asLogical();
}

// FILLER of code record "C" + type, padded to 12: char 0 is the class, chars 2-3 the store number
// left-filled with zeros (" 3" gives "03"), char 10 the store type when not blank, and char 11 '-'
// marks a negative type; without a record the defaults stay and known is false.
DocType docType(Runtime& rt, const std::string& type) {
  DocType t;
  t.type = padRight(type, 2);
  const std::optional<std::string> filler = common::codeRecordField(rt, "C" + t.type, "FILLER");
  if (!filler) return t;
  const std::string f = padRight(*filler, 12);
  t.known = true;
  t.cls = f[0];
  const std::string store = trimmed(f.substr(2, 2));
  if (!store.empty()) t.store = std::string(2 - std::min<size_t>(2, store.size()), '0') + store;
  if (f[10] != ' ') t.storeType = f[10];
  t.negative = f[11] == '-';
  return t;
}

// Classes C and S with an annual type take their number from the delivery-note numbering; all
// others scan the type on index 3 and return the highest NDOC + 1, e.g. stored 000007 and 000012
// give "000013", and an unavailable table gives "000001".
std::string nextDocumentNumber(Runtime& rt, const DocType& t) {
  if (t.cls == 'C' || t.cls == 'S') {
    const std::optional<journal::TypeInfo> info = journal::DocumentTypes::find(rt, t.type);
    if (info && info->annual())
      return documentNumber(std::atol(journal::Numbering::nextDeliveryNote(rt, t.type).c_str()));
  }
  data::TableVisit table(rt, t.numberedInMag() ? "mag" : "mov");
  if (!table) return documentNumber(1);
  table->setOrder(3);
  long last = 0;
  for ((void)table->seek(Value::text(t.type), true, false); !table->eof() && table->text("CAUS") == t.type;
       table->skip(1))
    last = std::max(last, std::atol(table->text("NDOC").c_str()));
  return documentNumber(last + 1);
}

// The article code is padded to 6 for the seek; an unavailable table or a missing article gives
// six blanks.
std::string articleCounterpart(Runtime& rt, const std::string& article, bool sales) {
  data::TableVisit art(rt, "art");
  if (!art) return std::string(6, ' ');
  art->setOrder(1);
  if (!art->seek(Value::text(padRight(article, 6)), false, false) || !art->found()) return std::string(6, ' ');
  return art->text(sales ? "CPARTV" : "CPARTA");
}

std::string noCounterpart(const std::string& article, bool sales) {
  return "Articolo " + trimmed(article) + " senza conto di contropartita " + (sales ? "vendite" : "acquisti") +
         " nell'anagrafica articoli.";
}

// FILLER of record "U" + code, trimmed and then padded or cut to exactly 6 characters; six blanks
// when there is no record.
std::string automaticAccount(Runtime& rt, const std::string& code) {
  const std::optional<std::string> filler = common::codeRecordField(rt, "U" + code, "FILLER");
  return filler ? padRight(trimmed(*filler), 6).substr(0, 6) : std::string(6, ' ');
}

}  // namespace kob::warehouse
