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

// The company's fiscal code is accepted where it is typed only when valid:
// empty, 11 digits with the VAT number's check, or 16 characters with the
// check letter.
TEST_F(SettingsFormsCompile, TheFiscalCodeOfTheCardIsChecked) {
  const forms::FormSpec f = resourceForm("vidazie");
  std::string valid;
  for (const forms::FormItemSpec& item : f.items)
    if (item.isField && item.field.texts.source == "codfis") valid = item.field.texts.valid;
  ASSERT_FALSE(valid.empty());
  const std::pair<const char*, bool> cases[] = {{"", true},
                                                {"01234567897", true},
                                                {"RSSMRA70A01H501S", true},
                                                {"ABCDEFGHIJK", false},
                                                {"01234567890", false},
                                                {"RSSMRA70A01H501U", false}};
  for (const auto& [code, accepted] : cases) {
    PrivateScope scope(rt);
    scope.declare("_VAR", txt(std::string(code) + std::string(16 - std::string(code).size(), ' ')));
    EXPECT_EQ(evaluate(rt, valid).asLogical(), accepted) << code;
  }
}

}  // namespace
}  // namespace kob::company::test
