// The forms fixture with the pick lists registered, and small helpers to
// run a list by name and to read the rows it showed.
#pragma once

#include <string>
#include <vector>

#include "forms_fixture.h"
#include "vorlan/forms/picklist/picklist_functions.h"

namespace kob::forms::test {

class PickListTest : public FormsTest {
 protected:
  PickListTest() { registerPickListFunctions(rt); }

  static Value texts(const std::vector<std::string>& items) {
    std::vector<Value> v;
    for (const std::string& s : items) v.push_back(Value::text(s));
    return Value::array(std::move(v));
  }
  static Value flags(const std::vector<bool>& marks) {
    std::vector<Value> v;
    for (bool b : marks) v.push_back(Value::logical(b));
    return Value::array(std::move(v));
  }
  static std::vector<bool> marksOf(const Value& v) {
    std::vector<bool> out;
    for (const Value& f : v.asArray()->items) out.push_back(f.asLogical());
    return out;
  }
  // Where a text is on a screen snapshot: row and column, or -1, -1.
  static std::pair<int, int> where(const Screen& s, const std::string& utf8) { return findText(s, utf8); }
};

}  // namespace kob::forms::test
