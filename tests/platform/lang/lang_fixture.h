// Helpers shared by the language-layer tests: a Runtime with a few test
// functions, a small in-memory FieldAccess, and a one-line form of a Value.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/number.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"

namespace kob::testing {

// A Value as text for tables of cases: numbers in shortest form, texts in
// double quotes, .T./.F., dates as YYYYMMDD, NIL, arrays as {a,b}, B, O.
inline std::string show(const Value& v) {
  switch (v.type()) {
    case ValueType::Nil: return "NIL";
    case ValueType::Logical: return v.asLogical() ? ".T." : ".F.";
    case ValueType::Number: return shortestDecimal(v.asNumber());
    case ValueType::Date: return v.asDate().empty() ? "D:" : "D:" + v.asDate().dtos();
    case ValueType::Text: return "\"" + v.textCopy() + "\"";
    case ValueType::Array: {
      std::string s = "{";
      for (size_t i = 0; i < v.asArray()->items.size(); ++i) s += (i ? "," : "") + show(v.asArray()->items[i]);
      return s + "}";
    }
    case ValueType::Block: return "B";
    case ValueType::Object: return "O";
  }
  return "?";
}

// Areas of records held in memory: each area has an alias and one record of
// named fields. Area numbers start at 1.
class FakeFields : public FieldAccess {
 public:
  struct Area {
    std::string alias;
    std::map<std::string, Value> fields;  // upper-case names
  };
  std::vector<Area> areas;
  int current = 1;
  int finds = 0;  // count of find() calls, to see the resolution cache

  int addArea(std::string alias, std::map<std::string, Value> fields) {
    areas.push_back({std::move(alias), std::move(fields)});
    ++epoch_;
    return static_cast<int>(areas.size());
  }
  bool find(std::string_view alias, std::string_view field, FieldSlot& out) override {
    ++finds;
    int area = alias.empty() ? current : areaOf(alias);
    if (area < 1 || area > static_cast<int>(areas.size())) return false;
    if (!areas[static_cast<size_t>(area) - 1].fields.count(upperName(field))) return false;
    out.area = &areas[static_cast<size_t>(area) - 1];
    out.field = static_cast<int>(std::distance(areas[static_cast<size_t>(area) - 1].fields.begin(),
                                               areas[static_cast<size_t>(area) - 1].fields.find(upperName(field))));
    return true;
  }
  bool hasAlias(std::string_view alias) const override { return areaOf(alias) > 0; }
  Value get(const FieldSlot& slot) override { return entry(slot)->second; }
  void put(const FieldSlot& slot, const Value& v) override { entry(slot)->second = v; }
  int currentArea() const override { return current; }
  bool selectAlias(std::string_view alias) override {
    int a = areaOf(alias);
    if (a <= 0) return false;
    selectArea(a);
    return true;
  }
  void selectArea(int area) override {
    current = area;
    ++epoch_;
  }

 private:
  int areaOf(std::string_view alias) const {
    for (size_t i = 0; i < areas.size(); ++i)
      if (upperName(areas[i].alias) == upperName(alias)) return static_cast<int>(i) + 1;
    return 0;
  }
  std::map<std::string, Value>::iterator entry(const FieldSlot& slot) {
    auto* area = static_cast<Area*>(slot.area);
    auto it = area->fields.begin();
    std::advance(it, slot.field);
    return it;
  }
};

// Test functions: ADD2(a,b), UPPERX(s), SETREF(@x, v) writes v into x and
// returns .T., COUNTER() counts its calls in the public variable CALLS.
void registerTestFunctions(Runtime& rt);

}  // namespace kob::testing
