// Every expression of the user forms compiles with the functions the
// program registers, the key lists computed by the card included.
#include <gtest/gtest.h>

#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "users_fixture.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/users/card_screens.h"
#include "vorlan/users/user_card_lent.h"

namespace kob::users::test {
namespace {

class FormsCompileTest : public UsersTest {
 protected:
  // The problems of one text ("" when it is empty or compiles).
  std::string problem(const std::string& where, const std::string& text) {
    // Empty or all-space texts hold no expression, so they return "" without compiling or being
    // counted; "" and "   " both end here.
    if (text.find_first_not_of(' ') == std::string::npos) return {};
    // The count covers only texts that reach the compiler, which the final check uses.
    ++compiled;
    try {
      Runtime::HandlerScope unwind(rt, [](Runtime&, ErrorObject&) { return std::optional<Value>(); });
      compile(rt, text);
    } catch (const ErrorUnwind& e) {
      // A failure reads as where: "text": description, e.g. getute row 3: "FOO(": followed by the
      // compiler's description.
      return where + ": \"" + text + "\": " + e.error()->description;
    }
    return {};
  }
  void keyList(const std::string& where, const std::string& list) {
    // Each key's action is compiled on its own, and every failing one adds a failure without
    // stopping the loop.
    for (const forms::KeyEntry& e : forms::KeyList::parse(list).entries())
      if (std::string p = problem(where, e.action); !p.empty()) ADD_FAILURE() << p;
  }
  int compiled = 0;
};

TEST_F(FormsCompileTest, EveryExpressionOfTheUserFormsCompiles) {
  // COPYUTE is registered as a no-op function, both in the runtime and in the card's service, so
  // the forms' texts that name it can compile.
  const NativeFunction copy = [](Runtime&, Args&) { return Value(); };
  rt.functions().add("COPYUTE", copy);
  rt.service<UserCardLent>().copyUser = {"COPYUTE", copy};
  for (const char* name : {"getute", "primpwd", "codute", "anagute", "sysabil"}) {
    const forms::FormSpec f = resourceForm(name);
    // Only texts that begin with '=' are expressions; the '=' is dropped before compiling.
    for (const std::string* t : {&f.pageHelp, &f.sizeAndTexts, &f.colours})
      if (!t->empty() && (*t)[0] == '=') {
        EXPECT_EQ(problem(name, t->substr(1)), "");
      }
    // The form keys are either one expression after '=' or a key list whose actions are compiled
    // one by one.
    if (!f.formKeys.empty() && f.formKeys[0] == '=') {
      EXPECT_EQ(problem(std::string(name) + " keys", f.formKeys.substr(1)), "");
    } else {
      keyList(std::string(name) + " keys", f.formKeys);
    }
    for (const forms::FormItemSpec& item : f.items) {
      // Only fields carry texts and keys.
      if (!item.isField) continue;
      const forms::FieldTexts& t = item.field.texts;
      const std::string where = std::string(name) + " row " + std::to_string(item.field.row);
      for (const std::string* text : {&t.source, &t.defaultExpr, &t.when, &t.decode, &t.valid})
        EXPECT_EQ(problem(where, *text), "");
      keyList(where + " keys", t.keys);
    }
  }
  // The card's keys as an existing card of a supervisor gets them.
  PrivateScope scope(rt);
  // ESISTE, SUPVIS and TASTIUTE are declared before the card's keys are resolved, for the existing
  // supervisor's card that the check below expects three keys from.
  scope.declare("ESISTE", Value::logical(true));
  scope.declare("SUPVIS", Value::logical(true));
  scope.declare("TASTIUTE", Value::text(supervisorCardKeys(rt)));
  const forms::FormSpec card = resourceForm("anagute");
  const forms::KeyList keys = forms::KeyList::resolve(rt, card.formKeys);
  EXPECT_EQ(keys.entries().size(), 3u);
  keyList("anagute keys", forms::KeyList::resolveText(rt, card.formKeys));
  // Resolving the same keys again with ESISTE false gives one entry instead of three.
  scope.declare("ESISTE", Value::logical(false));
  EXPECT_EQ(forms::KeyList::resolve(rt, card.formKeys).entries().size(), 1u);
  // More than 60 compiled texts shows the loops reached the forms' expressions.
  EXPECT_GT(compiled, 60);
}

}  // namespace
}  // namespace kob::users::test
