// Reading and writing the "?" records of the rights texts.
#include "vorlan/users/right_texts.h"

#include "platform/core/error.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/users/user_login.h"

namespace kob::users {
namespace {

// Three-digit, zero-padded text of the right number, as CODICE holds it: right 7 gives "007" and
// right 16 gives "016".
std::string code(int right) {
  std::string c = std::to_string(right);
  return std::string(3 - c.size(), '0') + c;
}

// Positions `tabe` on the record of `right`, appending it when missing.
bool reach(dbf::WorkArea& a, int right) {
  // Searches order 1 for "?" followed by the code, so right 2 is sought as "?002". A missing
  // record is appended with TIPO and CODICE set, then committed and unlocked, which leaves the
  // area standing on the new record.
  a.setOrder(1);
  a.seek(Value::text("?" + code(right)), false, false);
  if (a.found()) return true;
  if (!a.append(false)) return false;
  a.put(a.fieldPos("TIPO") - 1, Value::text("?"));
  a.put(a.fieldPos("CODICE") - 1, Value::text(code(right)));
  a.commit();
  a.unlock(a.recno());
  return true;
}

}  // namespace

// Rights 2 to 16 go to slots 0 to 14. Every missing record is created along the way, so after a
// true result all fifteen exist. With right 0, okUte passes only the supervisor code and shows the
// rights message to anyone else.
bool loadRightTexts(Runtime& rt, RightTexts& texts) {
  if (!okUte(rt, 0, true)) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::netAprFile(rt, "semnet\xA7*tabe")) return false;
  dbf::WorkArea* a = areas.find("tabe");
  if (!a) return false;
  dbf::WorkAreas::Selection sel(areas, a->number());
  for (int k = 2; k <= 16; ++k) {
    if (!reach(*a, k)) {
      areas.closeAll();
      return false;
    }
    Value v = a->get(a->fieldPos("DESCR") - 1);
    // A DESCR that is not text reads as an empty string.
    texts[static_cast<size_t>(k - 2)] = v.isText() ? v.textCopy() : std::string();
  }
  return true;
}

// Nothing is opened here: it relies on loadRightTexts having left `tabe` open. Each record is
// locked before its DESCR is written and unlocked after the commit. The first record that cannot
// be reached or locked stops the loop, and the records before it stay written.
bool saveRightTexts(Runtime& rt, const RightTexts& texts) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* a = areas.find("tabe");
  bool ok = a != nullptr;
  if (a) {
    dbf::WorkAreas::Selection sel(areas, a->number());
    for (int k = 2; k <= 16 && ok; ++k) {
      ok = reach(*a, k) && a->lockRecord(a->recno(), false);
      if (!ok) break;
      a->put(a->fieldPos("DESCR") - 1, Value::text(texts[static_cast<size_t>(k - 2)]));
      a->commit();
      a->unlock(a->recno());
    }
  }
  return ok;
}

// Every table is closed on each path. When the form is missing, the error is raised only after the
// tables are closed.
bool sysAbil(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  RightTexts texts;
  if (!loadRightTexts(rt, texts)) {
    areas.closeAll();
    return false;
  }
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "sysabil");
  bool confirmed = false;
  if (form) {
    PrivateScope scope(rt);
    std::vector<Value> values;
    for (const std::string& t : texts) values.push_back(Value::text(t));
    scope.declare("AABIL", Value::array(std::move(values)));
    confirmed = forms::dataEntry(rt, *form);
  }
  areas.closeAll();
  if (!form) rt.raise(makeError(0, 1011, "Vorlan", "Object vsysabil not found", "FLocate()"));
  return confirmed;
}

bool saveAbil(Runtime& rt) {
  const Value* form = rt.service<Variables>().find("SYSABIL");
  const ArrayData* items = form ? form->asArray() : nullptr;
  // Fewer than fifteen items refuses the save and writes nothing. Items beyond the fifteenth are
  // ignored.
  if (!items || items->items.size() < std::tuple_size_v<RightTexts>) return false;
  RightTexts texts;
  for (size_t i = 0; i < texts.size(); ++i) {
    const Value& v = items->items[i];
    texts[i] = v.isText() ? v.textCopy() : std::string();
  }
  return saveRightTexts(rt, texts);
}

}  // namespace kob::users
