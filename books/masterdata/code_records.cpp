// Reading and writing the records of the code table.
#include "books/masterdata/code_records.h"

#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_open.h"

namespace kob::masterdata {

// A position before 1 or past the end gives only blanks; otherwise the part that exists is padded,
// so slice("ABCDE", 4, 5) gives "DE   ".
std::string slice(std::string_view text, size_t pos, size_t width) {
  if (pos < 1 || pos > text.size()) return std::string(width, ' ');
  return padRight(text.substr(pos - 1, width), width);
}

// Position 0 is ignored; a short text grows with blanks first, so placing "X" at 4 in "AB" gives
// "AB X".
void place(std::string& text, size_t pos, std::string_view value) {
  if (pos < 1) return;
  if (text.size() < pos - 1 + value.size()) text.resize(pos - 1 + value.size(), ' ');
  text.replace(pos - 1, value.size(), value);
}

dbf::WorkArea* codeTable(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (dbf::WorkArea* a = areas.find("tabe")) return a;
  // Opening the table can change the selected area, so the area selected before is selected again
  // when it still exists.
  const int old = areas.currentNumber();
  const bool opened = data::getArea(rt, "tabe", false, false);
  if (areas.area(old)) areas.select(old);
  return opened ? areas.find("tabe") : nullptr;
}

CodeRecord currentCode(dbf::WorkArea& tabe) {
  return {tabe.text("CODICE"), padRight(tabe.text("DESCR"), kDescrWidth), padRight(tabe.text("FILLER"), kFillerWidth)};
}

std::optional<CodeRecord> findCode(Runtime& rt, std::string_view kind, std::string_view code) {
  dbf::WorkArea* tabe = codeTable(rt);
  if (!tabe) return std::nullopt;
  // The lookup seeks by order 1 (kind + code), then puts back the order and record it found, so a
  // caller browsing the table keeps its place.
  const uint32_t back = tabe->recno();
  const int order = tabe->order();
  tabe->setOrder(1);
  std::optional<CodeRecord> found;
  if (tabe->seek(Value::text(std::string(kind) + padRight(code, 3)), false, false) && tabe->found())
    found = currentCode(*tabe);
  tabe->setOrder(order);
  tabe->goTo(back);
  return found;
}

void writeCode(dbf::WorkArea& tabe, std::string_view kind, std::string_view code, std::string_view descr,
               std::string_view filler) {
  // fieldPos counts fields from 1 while put takes a 0-based index, hence the -1 on each field.
  tabe.put(tabe.fieldPos("TIPO") - 1, Value::text(std::string(kind)));
  tabe.put(tabe.fieldPos("CODICE") - 1, Value::text(padRight(code, 3)));
  tabe.put(tabe.fieldPos("DESCR") - 1, Value::text(padRight(descr, kDescrWidth)));
  tabe.put(tabe.fieldPos("FILLER") - 1, Value::text(padRight(filler, kFillerWidth)));
}

}  // namespace kob::masterdata
