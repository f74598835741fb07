// CTRLCOD and TOCOD on the customers table: numeric codes padded, codes
// missing from the table accepted only when asked to, and a name typed in
// place of a code found in the name order, with a pick list when two match.
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "platform/lang/variables.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/forms/picklist/picklist_functions.h"
#include "vorlan/master/master_record.h"

namespace kob::master::test {
using namespace kob::data;
using namespace kob::data::test;
namespace {

// The fixture opens ana and adds four customers out of code order. It leaves ana current with
// order 1, which every test checks is restored after each call.
class CodeTest : public DataTest {
 protected:
  CodeTest() {
    registerLanguageFunctions(rt);
    forms::registerPickListFunctions(rt);
    registerMasterRecordFunctions(rt);
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7" "ana")}));
    ana = areas().find("ana");
    addCustomer("000001", "ROSSI MARIO");
    addCustomer("000012", "VERDI LUCA");
    addCustomer("000007", "ROSSI ANNA");
    addCustomer("000020", "BIANCHI PIA");
    areas().select(ana->number());
    ana->setOrder(1);
  }
  void addCustomer(const char* code, const char* name) {
    // Each customer record stores the type in field 0, the code in 1 and the name in 2. The commit
    // and the unlock come before the next append.
    ASSERT_TRUE(ana->append(false));
    ana->put(0, txt("C"));
    ana->put(1, txt(code));
    ana->put(2, txt(name));
    ana->commit();
    ana->unlock(0);
  }
  Variables& vars() { return rt.service<Variables>(); }
  // _VAR holds the field's value after CTRLCOD has rewritten it, for example padded with zeros.
  std::string var() { return vars().find("_VAR")->textCopy(); }
  dbf::WorkArea* ana = nullptr;
};

TEST_F(CodeTest, CodeFieldCases) {
  struct Case {
    const char* type;
    bool accept;
    const char* typed;
    bool withLine;
    const char* condition;
    int exitKey;
    std::vector<int> keys;  // answers to a pick list
    bool valid;
    const char* after;
  };
  // Type "N" right-aligns the digits and pads them with zeros to 6, so "  12  " becomes "000012".
  // Lowercase "n" pads with blanks, which does not match the stored "000007". A missing code
  // passes with a leading "*", with accept, or with F4 as the exit key, but a blank code or a code
  // of zeros never passes. With a line expression, letters are searched as a name. Two ROSSI
  // matches open a pick list with ANNA first, and Esc there leaves zeros and fails.
  const Case cases[] = {
      {"N", false, "12    ", false, "", 0, {}, true, "000012"},
      {"N", false, "  12  ", false, "", 0, {}, true, "000012"},
      {"n", false, "7     ", false, "", 0, {}, false, "     7"},  // blanks: not the stored key
      {"N", false, "13    ", false, "", 0, {}, false, "000013"},
      {"*N", false, "13    ", false, "", 0, {}, true, "000013"},
      {"N", true, "13    ", false, "", 0, {}, true, "000013"},
      {"N", false, "13    ", false, "", key::kF4, {}, true, "000013"},
      {"N", true, "      ", false, "", 0, {}, false, "      "},  // no code at all
      {"N", false, "0     ", false, "", key::kF4, {}, false, "000000"},
      {"C", false, "000001", false, "", 0, {}, true, "000001"},
      {"C", false, "000001", false, "'VERDI' $ ana->ragsoc", 0, {}, false, "000001"},
      {"C", false, "000012", false, "'VERDI' $ ana->ragsoc", 0, {}, true, "000012"},
      {"N", false, "verdi ", true, "", 0, {}, true, "000012"},
      {"N", false, "bianchi", true, "", 0, {}, true, "000020 "},  // padded to what was typed
      {"N", false, "rossi ", true, "", 0, {key::kEnter}, true, "000007"},  // ANNA first
      {"N", false, "rossi ", true, "", 0, {key::kDown, key::kEnter}, true, "000001"},
      {"N", false, "rossi ", true, "", 0, {key::kEsc}, false, "000000"},  // chose nothing
      {"C", false, "VERDI ", true, "", 0, {}, false, "VERDI "},  // "C" and short: a code
      {"N", false, "12    ", true, "", 0, {}, true, "000012"},  // digits: never a name
  };
  for (const Case& c : cases) {
    vars().setPublic("_VAR", txt(c.typed));
    vars().setPublic("_EXITKEY", num(c.exitKey));
    for (int k : c.keys) backend->key(k);
    Value line = c.withLine ? txt("ana->codice + ' ' + ana->ragsoc") : Value();
    // The arguments are: type, accept-missing flag, key expression, prefix "C", line expression or
    // nil, list title, nil, and condition on the found record.
    bool valid = ok("CTRLCOD", {txt(c.type), yes(c.accept), txt("ana->codice"), txt("C"), line, txt("Clienti"),
                                Value(), txt(c.condition)});
    EXPECT_EQ(valid, c.valid) << c.type << " '" << c.typed << "' " << c.condition;
    EXPECT_EQ(var(), c.after) << c.type << " '" << c.typed << "'";
    // No keys left means each pick list answer was read, and no list opened where none was
    // expected.
    EXPECT_EQ(backend->scriptLeft(), 0u) << c.typed;
    EXPECT_EQ(ana->order(), 1) << "the controlling order is restored";
  }
}

TEST_F(CodeTest, ToCodFindsOneOrAsks) {
  struct Case {
    const char* text;
    std::vector<int> keys;
    bool found;
    const char* code;
  };
  const Case cases[] = {
      {"CVERDI   ", {}, true, "000012"},
      {"CROSSI", {key::kDown, key::kEnter}, true, "000001"},
      {"CNERI", {}, false, ""},
      {"CROSSI MARIO", {}, true, "000001"},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) backend->key(k);
    // The text starts with the prefix "C" and the rest is a name. A single match, like "CROSSI
    // MARIO", is found directly, two matches ask through a pick list, and none gives false. A
    // found call leaves ana on the chosen record.
    EXPECT_EQ(ok("TOCOD", {txt(c.text), num(2), txt("ana->ragsoc")}), c.found) << c.text;
    if (c.found) {
      EXPECT_EQ(ana->get(1).textCopy(), c.code) << c.text;
    }
    EXPECT_EQ(ana->order(), 1);
  }
}

}  // namespace
}  // namespace kob::master::test
