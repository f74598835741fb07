// Every expression of the settings forms compiles with the functions the
// program registers: sources, defaults, WHEN, VALID, decodes and every key
// action, the "=" form-key list included (evaluated for both kinds of user).
#include <gtest/gtest.h>

#include "platform/lang/compiler.h"
#include "settings_fixture.h"
#include "vorlan/forms/engine/form_keys.h"

namespace kob::company::test {
namespace {

class SettingsFormsCompile : public SettingsTest {
 protected:
  void compiles(const std::string& where, const std::string& text) {
    if (text.find_first_not_of(' ') == std::string::npos) return;
    ++compiled;
    try {
      Runtime::HandlerScope unwind(rt, [](Runtime&, ErrorObject&) { return std::optional<Value>(); });
      compile(rt, text);
    } catch (const ErrorUnwind& e) {
      ADD_FAILURE() << where << ": \"" << text << "\": " << e.error()->description;
    }
  }
  void keyList(const std::string& where, const std::string& list) {
    for (const forms::KeyEntry& e : forms::KeyList::parse(list).entries()) compiles(where + " key", e.action);
  }
  int compiled = 0;
};

TEST_F(SettingsFormsCompile, EveryExpressionOfTheSettingsFormsCompiles) {
  for (const char* name : {"vidazie", "legrap", "servfat"}) {
    const forms::FormSpec f = resourceForm(name);
    for (const std::string user : {"000", "005"}) {
      PrivateScope scope(rt);
      scope.declare("AZUTENTE", txt(user));
      std::string keys = f.formKeys;
      if (!keys.empty() && keys[0] == '=') {
        compiles(std::string(name) + " form keys", keys.substr(1));
        keys = evaluate(rt, keys.substr(1)).textCopy();
        EXPECT_EQ(keys.find("AzSubForm(\"servfat\")") != std::string::npos, user == "000") << name;
      }
      keyList(std::string(name) + " form", keys);
    }
    int n = 0;
    for (const forms::FormItemSpec& item : f.items) {
      if (!item.isField) continue;
      const forms::FieldTexts& t = item.field.texts;
      const std::string where = std::string(name) + " field " + std::to_string(++n);
      for (const std::string* text : {&t.source, &t.defaultExpr, &t.when, &t.decode, &t.valid}) compiles(where, *text);
      keyList(where, t.keys);
    }
  }
  EXPECT_GT(compiled, 100);
}

}  // namespace
}  // namespace kob::company::test
