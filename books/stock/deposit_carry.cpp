// The deposit notes carried into the new year.
#include "books/stock/deposit_carry.h"

#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::stock {
namespace {

// The first value named `name` in the row, or null when there is none.
const Value* field(const data::FieldValues& row, const char* name) {
  for (const auto& [n, v] : row)
    if (n == name) return &v;
  return nullptr;
}
std::string text(const data::FieldValues& row, const char* name) {
  const Value* v = field(row, name);
  // Empty unless the field exists and holds text.
  return v && v->isText() ? v->textCopy() : std::string();
}
// Replaces the first value of that name, or appends it when the row has none.
void set(data::FieldValues& row, const char* name, const Value& v) {
  for (auto& [n, old] : row)
    if (n == name) {
      old = v;
      return;
    }
  row.push_back({name, v});
}

// "RD" from "CD": "R" + the old type's last character.
std::string carriedType(const std::string& old) { return "R" + std::string(1, padRight(old, 2)[1]); }
// A type counts as carried when it is "RD" or "R" followed by a digit, e.g. "R1".
bool alreadyCarried(const std::string& type) { return type == "RD" || (type.size() == 2 && type[0] == 'R' && isdigit(type[1])); }

// The document fields and their B counterparts all get the same type, number and day.
void asNote(data::FieldValues& row, const std::string& type, const std::string& number, Date day) {
  for (const auto& [name, v] : std::vector<std::pair<const char*, Value>>{
           {"CAUS", Value::text(type)}, {"NDOC", Value::text(number)}, {"DATA", Value::date(day)},
           {"CAUSB", Value::text(type)}, {"NDOCB", Value::text(number)}, {"DATAB", Value::date(day)}})
    set(row, name, v);
}

data::FieldValues headRow(const data::FieldValues& old, const std::string& type, const std::string& number, Date day) {
  const Value* date = field(old, "DATA");
  // The head describes the old note as CAUS/NDOC del dd/mm/yyyy, with the date left blank when the
  // row has no DATA.
  data::FieldValues head = {{"CDOC", Value::text("C")},
                            {"RIGA", Value::text("I")},
                            {"CONTIP", Value::text("D")},
                            {"CLIFOR", Value::text(text(old, "CLIFOR"))},
                            {"NMAGAZ", Value::text(text(old, "NMAGAZ"))},
                            {"DESCR", Value::text(text(old, "CAUS") + "/" + text(old, "NDOC") + " del " +
                                                  (date ? date->asDate().format("dd/mm/yyyy") : std::string()))}};
  asNote(head, type, number, day);
  return head;
}

}  // namespace

std::vector<data::FieldValues> DepositCarry::openRows(dbf::WorkArea& oldMag, WarehouseTypes& types) {
  std::vector<data::FieldValues> rows;
  data::TableVisit visit(&oldMag);
  oldMag.setOrder(1);
  for (oldMag.goTop(); !oldMag.eof(); oldMag.skip(1)) {
    // Only records whose type WarehouseTypes classes as 'D' and whose NDOCX is blank are copied,
    // with every field but NET_FLG.
    if (types.of(oldMag.text("CAUS")) != 'D' || !trimmed(oldMag.text("NDOCX")).empty()) continue;
    data::FieldValues row;
    for (int i = 0; i < oldMag.fieldCount(); ++i) {
      const std::string name = oldMag.table().layout().fields()[static_cast<size_t>(i)].name;
      if (name != "NET_FLG") row.push_back({name, oldMag.get(i)});
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

common::Outcome DepositCarry::carry(Runtime& rt, const std::vector<data::FieldValues>& rows, int year,
                                    const common::Confirm& confirm) {
  data::TableVisit mag(rt, "mag");
  if (!mag)
    return common::Outcome::refused(
        "Impossibile aprire il file dei movimenti di magazzino\xA7Non \xE8 stata eseguita l'importazione delle bolle "
        "in conto/deposito");
  data::Document doc;
  mag->setOrder(1);
  for (mag->goTop(); !mag->eof(); mag->skip(1)) {
    // Any record already marked "RD" in CAUSB stops the whole carry with kDone; records of a
    // carried type are queued for erasing, which only happens if the document is written.
    if (mag->text("CAUSB") == "RD") return common::Outcome::refused(kDone, common::kWarningTitle);
    if (alreadyCarried(mag->text("CAUS"))) doc.erase(mag->alias(), mag->recno());
  }
  // With no rows or no confirmation nothing is written, and the queued erasures are dropped too.
  if (rows.empty() || !confirm(kQuestion)) return common::Outcome::done();
  const Date day = Date::fromYmd(year, 1, 1);
  std::string lastKey, type, number;
  int next = 0;
  std::vector<data::FieldValues> carried;
  // Each row is copied, so `rows` stays unchanged.
  for (data::FieldValues row : rows) {
    const std::string oldType = padRight(text(row, "CAUS"), 2);
    // A row opens a new note only when its CAUS and NDOC differ from the previous row's, so the
    // rows of one note must be consecutive; notes are numbered from 000001 upward and get a head
    // row unless they are already carried.
    if (oldType + text(row, "NDOC") != lastKey) {
      lastKey = oldType + text(row, "NDOC");
      type = carriedType(oldType);
      number = zeroPadded(++next, 6);
      if (!alreadyCarried(oldType)) carried.push_back(headRow(row, type, number, day));
    }
    asNote(row, type, number, day);
    carried.push_back(std::move(row));
  }
  for (data::FieldValues& row : carried) doc.append(mag->alias(), std::move(row));
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

}  // namespace kob::stock
