// Lookup tables in the pick lists: loading through the service, validity
// and descriptions, the look-up list returning the chosen code and the
// field look-up that sets _VAR and types the code and Enter.
#include <gtest/gtest.h>

#include "picklist_fixture.h"
#include "platform/console/keys.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/lookup_tables.h"

namespace kob::forms::test {
namespace {

using namespace kob::key;

// Items have the form "code - description". The empty last item lets the look-up list end on an
// item that carries no code.
const std::vector<std::string> kPayments{"MP01 - contanti", "MP02 - assegno", "MP03 - assegno circolare", ""};
const std::vector<std::string> kPersons{"G - Persona giuridica", "F - Persona fisica", "P - Privato"};

// The loader serves TAB_MP, where the last item is replaced by a nil value, and TAB_PG. It serves
// a non-array text for TAB_XX and nothing for any other name.
class LookupTest : public PickListTest {
 protected:
  LookupTest() {
    rt.service<LookupTables>().setLoader([](std::string_view name) -> std::optional<Value> {
      if (name == "TAB_MP") {
        Value v = texts(kPayments);
        // items() still returns this nil item as empty text, since the result below equals
        // kPayments.
        v.asArray()->items.back() = Value();  // the last item holds nothing
        return v;
      }
      if (name == "TAB_PG") return texts(kPersons);
      if (name == "TAB_XX") return Value::text("not an array");
      return std::nullopt;
    });
  }
};

// items() gives no value both for a table that is not an array and for an unknown name.
TEST_F(LookupTest, ItemsValidityAndDescriptions) {
  const auto mp = rt.service<LookupTables>().items("TAB_MP");
  ASSERT_TRUE(mp.has_value());
  EXPECT_EQ(*mp, kPayments);
  EXPECT_FALSE(rt.service<LookupTables>().items("TAB_XX").has_value());
  EXPECT_FALSE(rt.service<LookupTables>().items("TAB_ZZ").has_value());
  struct Case {
    const char* value;
    bool valid;
    const char* description;
  };
  // With code width 4, codes match case-sensitively, so "mp01" fails. "MP0", a leading part of a
  // code, counts as valid but has no description. An empty value is valid in a non-empty table,
  // but not in an empty one.
  const Case cases[] = {
      {"MP01", true, "contanti"}, {"MP03", true, "assegno circolare"}, {"MP0", true, ""},
      {"MP04", false, ""},        {"mp01", false, ""},                 {"", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(LookupTables::isValid(*mp, c.value), c.valid);
    EXPECT_EQ(LookupTables::description(*mp, c.value, 4), c.description);
  }
  EXPECT_FALSE(LookupTables::isValid({}, ""));
}

TEST_F(LookupTest, PickReturnsTheChosenCode) {
  struct Case {
    std::vector<int> keys;
    std::optional<std::string> want;
  };
  // End reaches the empty last item, and choosing it gives no code, the same as Esc.
  const Case cases[] = {
      {{kEnter}, "MP01"},
      {{kDown, kDown, kEnter}, "MP03"},
      {{kEnd, kEnter}, std::nullopt},  // the empty item
      {{kDown, kEsc}, std::nullopt},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) backend->key(k);
    // The arguments are the table, the header, the title and the code width 4. The check on
    // scriptLeft shows each pick uses exactly its scripted keys.
    EXPECT_EQ(pickLookup(rt, {"TAB_MP", "Cod.   Descrizione", "Selezione modalit\xE0 di pagamento", 4}), c.want);
    EXPECT_EQ(backend->scriptLeft(), 0u);
  }
  // Header and title both appear on the first waiting screen; the title passed with the byte \xE0
  // is found in its UTF-8 spelling.
  EXPECT_NE(where(firstWait(), "Cod.   Descrizione").first, -1);
  EXPECT_NE(where(firstWait(), "Selezione modalità di pagamento").first, -1);
}

// The missing table is reported in a box naming it. Enter closes the box, and no code is returned.
TEST_F(LookupTest, MissingTableIsReportedAndNothingChosen) {
  backend->key(kEnter);  // closes the box
  EXPECT_EQ(pickLookup(rt, {"TAB_ZZ", "", "", 4}), std::nullopt);
  EXPECT_NE(where(firstWait(), "TAB_ZZ").first, -1);
}

// Down and Enter choose "F - Persona fisica" with code width 1. _VAR is set to "F", and 'F' and
// Enter are queued as if typed.
TEST_F(LookupTest, FieldLookupSetsVarAndTypesTheCodeAndEnter) {
  backend->keys({kDown, kEnter});
  EXPECT_FALSE(lookupIntoField(rt, {"TAB_PG", "Cod. Descrizione", "Selezione personalit\xE0 giuridica", 1}));
  const Value* var = rt.service<Variables>().find("_VAR");
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(var->asText(), "F");
  KeyQueue& q = con.queue();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q.poll()->code, 'F');
  EXPECT_EQ(q.poll()->code, kEnter);
}

// Esc leaves _VAR undefined and the key queue empty.
TEST_F(LookupTest, FieldLookupCancelledLeavesEverything) {
  backend->key(kEsc);
  EXPECT_FALSE(lookupIntoField(rt, {"TAB_PG", "", "", 1}));
  EXPECT_EQ(rt.service<Variables>().find("_VAR"), nullptr);
  EXPECT_EQ(con.queue().size(), 0u);
}

}  // namespace
}  // namespace kob::forms::test
