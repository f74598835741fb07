// Next numbers, stored dates and the date order of document numbers.
#include "books/journal/numbering.h"

#include <algorithm>

#include "books/common/journal_row.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_area.h"
#include "platform/core/number.h"

namespace kob::journal {

using common::MovField;

namespace {

// Matches Str(Month(data),2): month 3 gives " 3", month 11 gives "11", an empty date gives " 0".
std::string monthKey(Date d) {
  std::string m = std::to_string(d.empty() ? 0 : d.month());
  return m.size() < 2 ? " " + m : m;
}

// Number fields are read as text and parsed, so "000041" gives 41.
long long numberOf(dbf::WorkArea& a, const char* field = MovField::kNumber) {
  return static_cast<long long>(parseNumber(a.text(field)));
}

}  // namespace

std::string Numbering::tableOf(char cls) { return warehouseClass(cls) ? "mag" : "mov"; }

std::string Numbering::next(Runtime& rt, std::string_view typeText, Date date) {
  // Types are padded to 2 characters to match the index keys.
  const std::string type = padRight(typeText, 2);
  std::optional<TypeInfo> info = DocumentTypes::find(rt, type);
  const char cls = info ? info->cls : ' ';
  data::TableVisit t(rt, tableOf(cls));
  // Without the table the number is "000001".
  if (!t) return zeroPadded(1, 6);
  // Annual delivery notes take nextDeliveryNote's plain number, padded to 6 digits.
  if (info && (cls == 'C' || cls == 'S') && info->annual())
    return zeroPadded(std::stoll(nextDeliveryNote(rt, type)), 6);
  long long last = 0;
  if (info && !info->annual()) {
    t->setOrder(kByMonth);
    // The last head row whose key begins with month + type: for month 3, type "FT" and a last
    // number "000041", the result is "000042".
    if (t->seek(Value::text(monthKey(date) + type), false, true) && t->found()) last = numberOf(*t);
  } else {
    t->setOrder(kByNumber);
    if (t->seek(Value::text(type), false, true) && t->found()) last = numberOf(*t);
  }
  return zeroPadded(last + 1, 6);
}

std::string Numbering::nextDeliveryNote(Runtime& rt, std::string_view typeText) {
  data::TableVisit mag(rt, "mag");
  if (!mag) return "1";
  const std::string type = padRight(typeText, 2);
  const int year = DocumentTypes::currentYear(rt);
  long long fromNotes = 1, fromHeads = 1;
  mag->setOrder(kNotesByReference);
  if (mag->seek(Value::text(type), false, true) && mag->found()) {
    // Walks back from the last reference of the type, skipping those dated in another year; the
    // first one of the current year gives its number + 1.
    for (; !mag->bof() && !mag->eof() && mag->text("CAUSB") == type; mag->skip(-1)) {
      if (mag->value("DATAB").asDate().year() != year) continue;
      fromNotes = numberOf(*mag, "NDOCB") + 1;
      break;
    }
  }
  mag->setOrder(kByNumber);
  if (mag->seek(Value::text(type), false, true) && mag->found()) fromHeads = numberOf(*mag, MovField::kNumber) + 1;
  // With a note reference 12 and a last own number 9 the result is "13".
  return std::to_string(std::max(fromNotes, fromHeads));
}

std::optional<Date> Numbering::storedDate(Runtime& rt, std::string_view typeText, std::string_view number) {
  const std::string type = padRight(typeText, 2);
  std::optional<TypeInfo> info = DocumentTypes::find(rt, type);
  data::TableVisit t(rt, tableOf(info ? info->cls : ' '));
  if (!t) return std::nullopt;
  t->setOrder(kByNumber);
  // Exact key: type + number padded to 6.
  if (!t->seek(Value::text(type + padRight(number, 6)), false, false) || !t->found()) return std::nullopt;
  return t->value(MovField::kDate).asDate();
}

std::optional<std::string> Numbering::dateOrderConflict(Runtime& rt, std::string_view typeText,
                                                        std::string_view numberText, Date date) {
  const std::string type = padRight(typeText, 2);
  const std::string number = padRight(numberText, 6);
  std::optional<TypeInfo> info = DocumentTypes::find(rt, type);
  // Only annual types of classes A, V and the warehouse classes keep their numbers in date order.
  if (!info || !info->annual() || !(info->cls == 'A' || info->cls == 'V' || warehouseClass(info->cls)))
    return std::nullopt;
  data::TableVisit t(rt, tableOf(info->cls));
  if (!t) return std::nullopt;
  t->setOrder(kByNumber);
  auto conflict = [&](dbf::WorkArea& a) {
    return "Esiste il documento " + type + a.text(MovField::kNumber) + " con data " +
           a.value(MovField::kDate).asDate().format("dd/mm/yyyy") + "\nincompatibile con la data digitata";
  };
  // The first document of the type with a higher number.
  t->seek(Value::text(type + number), true, false);
  while (!t->eof() && t->text(MovField::kType) == type && t->text(MovField::kNumber) <= number) t->skip(1);
  // A higher number dated before the new date breaks the order.
  const bool higher = !t->eof() && t->text(MovField::kType) == type;
  if (higher && t->value(MovField::kDate).asDate() < date) return conflict(*t);
  // The one with the next lower number.
  if (t->eof()) t->goBottom();
  else t->skip(-1);
  while (!t->bof() && !t->eof() && t->text(MovField::kType) == type && t->text(MovField::kNumber) >= number) t->skip(-1);
  if (!t->bof() && !t->eof() && t->text(MovField::kType) == type && t->value(MovField::kDate).asDate() > date)
    return conflict(*t);
  return std::nullopt;
}

std::string Numbering::maxCode(Runtime& rt, std::string_view fieldName, std::optional<std::string> key, int order) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().current();
  if (!a) return "1";
  const int savedOrder = a->order();
  // 0 marks eof, which is restored below by going past the last record.
  const uint32_t at = a->eof() ? 0 : a->recno();
  if (key && order > 0) a->setOrder(order);
  bool found;
  // With a key, the last record whose key in `order` begins with it; without one, the bottom
  // record.
  if (key) found = a->seek(Value::text(*key), false, true) && a->found();
  else found = a->goBottom() && !a->eof();
  found = found && a->fieldPos(fieldName) > 0;  // a missing field counts from 0
  // Text fields are parsed as they are; numeric ones go through their shortest decimal text; a
  // value of 41 gives "42".
  const double value = found ? parseNumber(trimRight(a->value(fieldName).isText() ? a->text(fieldName)
                                                                                 : shortestDecimal(a->number(fieldName))))
                             : 0;
  a->setOrder(savedOrder);
  if (at > 0) a->goTo(at);
  else a->goTo(a->table().recCount() + 1);
  return shortestDecimal(value + 1);
}

}  // namespace kob::journal
