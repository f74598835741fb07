// A runtime with the form engine registered over the headless console, and
// helpers to describe small forms and run them with scripted keys.
#pragma once

#include <string>
#include <vector>

#include "forms_fixture.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::forms::test {

class EngineTest : public FormsTest {
 protected:
  EngineTest() {
    registerStandardLibrary(rt);
    registerLanguageFunctions(rt);
    registerFormEngine(rt);
  }

  // A field with a source, picture, WHEN, VALID and keys.
  static FieldTexts field(std::string source, std::string picture = {}, std::string when = {}, std::string valid = {},
                          std::string keys = {}) {
    FieldTexts t;
    t.source = std::move(source);
    t.picture = std::move(picture);
    t.when = std::move(when);
    t.valid = std::move(valid);
    t.keys = std::move(keys);
    return t;
  }
  static FormSpec form(std::string name, std::string keys = {}) {
    FormSpec f;
    f.name = std::move(name);
    f.top = 5;
    f.left = 10;
    f.sizeAndTexts = "4008Prova";
    f.formKeys = std::move(keys);
    return f;
  }

  Value& pub(const char* name, Value v) { return rt.service<Variables>().setPublic(name, std::move(v)); }
  Value var(const char* name) {
    const Value* v = rt.service<Variables>().find(name);
    return v ? *v : Value();
  }
  Value eval(const char* text) { return evaluate(rt, text); }
  std::string text(const char* name) { return var(name).textCopy(); }

  // The screen text (UTF-8) at a place.
  std::string at(int row, int col, int len) { return rowSlice(screen(), row, col, len); }
  // The cursor column each time the program waited for a key.
  std::vector<int> cursorCols() const {
    std::vector<int> out;
    for (const Screen& s : backend->snapshots) out.push_back(s.cursorCol());
    return out;
  }

  bool run(const FormSpec& f) { return dataEntry(rt, f); }
  // The first column of the key bar of form(): "F5" + bar + "F10" ends at
  // the frame's right inner column 49.
  static int firstBarColumn() { return 50 - 6; }
};

}  // namespace kob::forms::test
