// Custom fields: every current definition listed with the stored value of
// its name, values of removed fields left out; text, number and date stored
// and shown back; the values grid of a customer saved with F10.
#include <gtest/gtest.h>

#include "books/masterdata/custom_fields.h"
#include "masterdata_fixture.h"

namespace kob::masterdata::test {
namespace {

using namespace kob::key;

// Adds the definition of a field: a "pan" record of the kind with a blank code and no value.
class CustomFieldsTest : public MasterDataTest {
 protected:
  void define(const std::string& name, const std::string& label, const std::string& type, int length) {
    addPan("C", "", name, label, type, length, "");
  }
  // Writes the seven fields of a "pan" record by position: kind, code padded to six, name, label,
  // type, length and value.
  void addPan(const std::string& kind, const std::string& code, const std::string& name, const std::string& label,
              const std::string& type, int length, const std::string& value) {
    // The table is opened through the program's own function so that its work area can be found by
    // the alias "pan".
    ASSERT_TRUE(ok("NETAPRFILE", {txt("pan")}));
    dbf::WorkArea* a = areas().find("pan");
    ASSERT_TRUE(a->append(false));
    a->put(0, txt(kind));
    a->put(1, txt(padRight(code, 6)));
    a->put(2, txt(name));
    a->put(3, txt(label));
    a->put(4, txt(type));
    a->put(5, num(length));
    a->put(6, txt(value));
    a->commit();
    a->unlock(0);
    // Every table is closed afterwards so that the function under test opens "pan" afresh.
    areas().closeAll();
  }
};

TEST_F(CustomFieldsTest, EveryCurrentDefinitionIsListedWithItsStoredValue) {
  define("COLORE", "Colore preferito", "C", 10);
  addPan("C", "000012", "COLORE", "Colore preferito", "C", 10, "ROSSO");
  // VECCHIO has a value for the customer but no definition of kind C, so it must be left out of
  // the list.
  addPan("C", "000012", "VECCHIO", "Campo tolto", "C", 5, "ABC");
  define("SCADENZA", "Scadenza contratto", "D", 0);  // defined after the record got values
  // A value is matched to a definition by name, and kind F has no definitions, so its list is
  // empty.
  const std::vector<CustomField> rows = customValues(rt, "C", "000012");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "COLORE");
  EXPECT_EQ(trimmed(rows[0].value), "ROSSO");
  EXPECT_EQ(rows[1].name, "SCADENZA");
  // SCADENZA, defined after the values were written, is still listed, with an empty value.
  EXPECT_EQ(trimmed(rows[1].value), "");
  EXPECT_TRUE(customValues(rt, "F", "000012").empty());
}

TEST_F(CustomFieldsTest, TextNumberAndDateAreStoredAndShownBack) {
  // Each case types a value into a field of the given type and length and expects it stored,
  // refused, or shown back.
  const struct {
    const char* type;
    int length;
    const char* typed;
    const char* stored;  // trimmed; nullptr: refused
    const char* shown;
  } cases[] = {{"C", 10, "VERDE", "VERDE", "VERDE     "},
               {"N", 0, "1234,5", "1234.50", "        1234.50"},
               {"N", 0, "-7", "-7.00", "          -7.00"},
               {"N", 0, "abc", nullptr, ""},
               {"N", 0, "1000000000000", nullptr, ""},
               {"D", 0, "15/03/1985", "19850315", "15/03/1985"},
               {"D", 0, "31/02/2020", nullptr, ""},
               {"D", 0, "  /  /    ", "", "  /  /    "}};
  for (const auto& c : cases) {
    // storedValue gives no value when the typed text is refused.
    const std::optional<std::string> s = storedValue(c.type, c.length, c.typed);
    ASSERT_EQ(s.has_value(), c.stored != nullptr) << c.type << " " << c.typed;
    if (!s) continue;
    // Whatever the type, the stored value is 100 characters long.
    EXPECT_EQ(s->size(), 100u);
    EXPECT_EQ(trimmed(*s), c.stored) << c.typed;
    // Numbers come back right-aligned in 15 characters with two decimals, e.g. "1234,5" stored as
    // "1234.50" and shown after eight blanks; dates are stored year first and shown day first; an
    // empty date is shown with its separators.
    EXPECT_EQ(shownValue(c.type, c.length, *s), c.shown) << c.typed;
  }
}

TEST_F(CustomFieldsTest, TheValuesOfACustomerAreEditedInTheirGrid) {
  define("COLORE", "Colore preferito", "C", 10);
  define("SCADENZA", "Scadenza contratto", "D", 0);
  define("FIDO", "Fido", "N", 0);
  // Names in order: COLORE, FIDO, SCADENZA.
  ASSERT_TRUE(runWithKeys("GETPERS", join({typed("VERDE"), {kEnter}, typed("2500"), {kEnter}, typed("15031985"),
                                           {kEnter, kF10}}),
                          {txt("C000012")}));
  EXPECT_TRUE(sawText("Colore preferito"));
  // A value is keyed by kind, the six-character code and the name padded to ten.
  EXPECT_EQ(trimmed(record("pan", "C000012COLORE    ").at("VALORE")), "VERDE");
  // The number typed without decimals is stored with two.
  EXPECT_EQ(trimmed(record("pan", "C000012FIDO      ").at("VALORE")), "2500.00");
  EXPECT_EQ(trimmed(record("pan", "C000012SCADENZA  ").at("VALORE")), "19850315");
  // Shown back from what was stored.
  ASSERT_TRUE(runWithKeys("GETPERS", {kEsc, kEsc}, {txt("C000012")}));
  EXPECT_TRUE(sawText("15/03/1985"));
}

TEST_F(CustomFieldsTest, WithoutDefinitionsTheUserIsTold) {
  // Kind G has no definitions; the Enter closes the message.
  ASSERT_TRUE(runWithKeys("GETPERS", {kEnter}, {txt("G140001")}));
  EXPECT_TRUE(sawText("Occorre definire prima i campi personalizzati"));
}

// PERSANA takes the kind as its argument; the F10 saves the new definition.
TEST_F(CustomFieldsTest, TheSupervisorDefinesTheFieldsOfAKind) {
  ASSERT_TRUE(runWithKeys("PERSANA", join({typed("COLORE"), {kEnter}, typed("Colore preferito"), {kEnter},
                                           typed("C"), {kEnter}, typed("10"), {kF10}}),
                          {txt("C")}));
  // A definition is keyed by kind, six blanks for the code, and the name padded to ten.
  const auto def = record("pan", "C      COLORE    ");
  ASSERT_FALSE(def.empty());
  EXPECT_EQ(def.at("TIPO"), "C");
  EXPECT_EQ(trimmed(def.at("ETIC")), "Colore preferito");
}

}  // namespace
}  // namespace kob::masterdata::test
