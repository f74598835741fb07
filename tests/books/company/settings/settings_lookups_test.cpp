// The look-ups and field keys of the settings forms on the headless screen:
// the pick lists over the code lists, the bank accounts and the
// municipalities, the legal representative's sub-form, the bank-account key
// F4, the statistics key F6; and the field checks called directly.
#include "books/company/settings/settings_lookups.h"

#include <gtest/gtest.h>

#include "settings_fixture.h"

namespace kob::company::test {
namespace {

using namespace kob::key;

// Every lookup test starts with the two required values preset, so F10 can save.
class SettingsLookupTest : public SettingsTest {
 protected:
  SettingsLookupTest() {
    putRecord("A000", "ROSSI SPA", "");
    putRecord("A001", "VIA ROMA 1", "");
  }
  // Appends one municipality to com, putting each field by its 1-based position minus one, then
  // closes every area so the program opens the table itself.
  void addMunicipality(const char* code, const char* name, const char* prov, const char* cadastral) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("com")}));
    dbf::WorkArea* a = areas().find("com");
    ASSERT_TRUE(a->append(false));
    a->put(a->fieldPos("CODICE") - 1, txt(code));
    a->put(a->fieldPos("COMUNE") - 1, txt(name));
    a->put(a->fieldPos("PROVINCIA") - 1, txt(prov));
    a->put(a->fieldPos("CATASTO") - 1, txt(cadastral));
    a->commit();
    a->unlock(0);
    areas().closeAll();
  }
  // n copies of key k.
  static std::vector<int> times(int n, int k) { return std::vector<int>(static_cast<size_t>(n), k); }
};

struct ListCase {
  std::vector<int> keys;
  const char* shown;
};

class CodeListTest : public SettingsLookupTest, public ::testing::WithParamInterface<ListCase> {};

// Every case leaves with Esc, so nothing is saved and the result is false.
TEST_P(CodeListTest, F2OpensTheCodeList) {
  ASSERT_TRUE(runWithKeys("PRG512", GetParam().keys));
  EXPECT_TRUE(sawText(GetParam().shown)) << GetParam().shown;
  EXPECT_FALSE(result.asLogical());
}

// From the first field: 13 Enters reach the legal form; Up 7 times the
// pension fund, 6 times the statement type; F5 opens the representative.
INSTANTIATE_TEST_SUITE_P(
    Settings, CodeListTest,
    ::testing::Values(ListCase{{kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter,
                                kEnter, kEnter, kF2, kEsc, kEsc},
                               "Codici forme giuridiche"},
                      ListCase{{kUp, kUp, kUp, kUp, kUp, kUp, kUp, kF2, kEsc, kEsc}, "Cod.   Descrizione"},
                      ListCase{{kUp, kUp, kUp, kUp, kUp, kUp, kUp, kF2, kEsc, kEsc},
                               "Selezione tipo cassa previdenziale"},
                      ListCase{{kUp, kUp, kUp, kUp, kUp, kUp, kF2, kEsc, kEsc}, "Selezione tipo bilancio"},
                      ListCase{{kF5, kF2, kEsc, kEsc, kEsc}, "Codici carica legale rappresentante"}));

// Thirteen Enters reach the legal form; Enter takes the first entry of the F2 list, "AA", whose
// description is then shown.
TEST_F(SettingsLookupTest, AChosenLegalFormIsPutAndDecoded) {
  std::vector<int> keys = times(13, kEnter);
  for (int k : {kF2, kEnter, kF10}) keys.push_back(k);
  ASSERT_TRUE(runWithKeys("PRG512", keys));
  EXPECT_TRUE(result.asLogical());
  EXPECT_EQ(at("A003", false, 1, 2), "AA");
  EXPECT_TRUE(sawText("Società in accomandita per azioni"));
}

// The list is sorted by description, so the DE account comes before the IT one; the value is
// padded to the IBAN's 27 characters.
TEST_F(SettingsLookupTest, TheBankAccountListPutsTheChosenIban) {
  putRecord("N001", "IT60X0542811101000000123456", "");
  putRecord("N002", "DE89370400440532013000", "");
  std::vector<int> keys = times(14, kEnter);  // the IBAN field
  for (int k : {kF2, kEnter, kF10}) keys.push_back(k);
  ASSERT_TRUE(runWithKeys("PRG512", keys));
  EXPECT_TRUE(sawText("Selezione codici IBAN"));
  EXPECT_EQ(at("A101", false, 1, 27), "DE89370400440532013000     ");  // first by description
}

// LKPIBAN is called alone after its table is opened through NETAPRFILE; _VAR keeps "002" and the
// row shows code, dash and IBAN.
TEST_F(SettingsLookupTest, TheBankAccountListByCodePutsTheCode) {
  putRecord("N001", "IT60X0542811101000000123456", "");
  putRecord("N002", "DE89370400440532013000", "");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe")}));
  PrivateScope scope(rt);
  scope.declare("_VAR", txt("002"));  // three digits: in code order, from 002
  ASSERT_TRUE(runWithKeys("LKPIBAN", {kEnter}, {yes(true)}));
  EXPECT_FALSE(result.asLogical());
  EXPECT_EQ(rt.service<Variables>().find("_VAR")->textCopy(), "002");
  EXPECT_TRUE(sawText("002 - DE89370400440532013000"));
}

// Two Enters reach the municipality, the first six characters of A001 FILLER; the list is sorted
// by name, so MILANO comes first.
TEST_F(SettingsLookupTest, TheMunicipalityListPutsTheCodeAndShowsTheMunicipality) {
  addMunicipality("058091", "ROMA", "RM", "H501");
  addMunicipality("015146", "MILANO", "MI", "F205");
  ASSERT_TRUE(runWithKeys("PRG512", {kEnter, kEnter, kF2, kEnter, kF10}));
  EXPECT_EQ(at("A001", false, 1, 6), "015146");  // first by name
  EXPECT_TRUE(sawText("MILANO (MI) F205"));
}

// "12" is no municipality code, so it is refused; Esc then leaves without saving, and the field
// stays blank.
TEST_F(SettingsLookupTest, AnUnknownMunicipalityIsRefused) {
  addMunicipality("058091", "ROMA", "RM", "H501");
  // "12" is not a municipality: refused, the message closed, then Esc.
  ASSERT_TRUE(runWithKeys("PRG512", join({{kEnter, kEnter}, typed("12"), {kEnter, kEnter, kEsc}})));
  EXPECT_TRUE(sawText("Valore errato o non ammesso"));
  EXPECT_EQ(at("A001", false, 1, 6), "      ");
}

// F5 opens the sub-form and Enter passes its first field. "01" at position 25 of A053 is written
// though never typed, after the surname padded to 24.
TEST_F(SettingsLookupTest, TheRepresentativeSubFormValuesAreSaved) {
  ASSERT_TRUE(runWithKeys("PRG512", join({{kF5, kEnter},
                                          typed("VERDI"),
                                          {kEnter},
                                          typed("LUCA"),
                                          {kEnter, kEnter, kEnter, kEnter},
                                          typed("ROMA"),
                                          {kF10, kF10}})));
  EXPECT_TRUE(result.asLogical());
  EXPECT_TRUE(sawText("Dati del legale rappresentante"));
  EXPECT_EQ(at("A053", true, 1, 26), "VERDI                   01");
  EXPECT_EQ(at("A053", false, 1, 4), "LUCA");
  EXPECT_EQ(at("A055", false, 1, 4), "ROMA");
}

// Esc drops the sub-form edits; the later F10 saves the main form with the old A053.
TEST_F(SettingsLookupTest, LeavingTheSubFormWithEscKeepsTheOldValues) {
  putRecord("A053", "BIANCHI                 02", "ANNA");
  ASSERT_TRUE(runWithKeys("PRG512", join({{kF5, kEnter}, typed("VERDI"), {kEsc, kF10}})));
  EXPECT_EQ(at("A053", true, 1, 26), "BIANCHI                 02");
}

struct BankKeyCase {
  const char* user;
  uint16_t rights;
  const char* message;
};

class BankKeyTest : public SettingsLookupTest, public ::testing::WithParamInterface<BankKeyCase> {};

// User 000 gets kNotAvailable from F4; user 005, with only the bit 1u << (16 - 6), gets the
// refusal for the active user.
TEST_P(BankKeyTest, F4OnTheIbanNeedsRightTwoAndTheBankAccountForms) {
  const BankKeyCase& c = GetParam();
  if (std::string(c.user) != "000") addUser(c.user, c.rights);
  asUser(c.user);
  std::vector<int> keys = times(14, kEnter);
  for (int k : {kF4, kEnter, kEsc}) keys.push_back(k);
  ASSERT_TRUE(runWithKeys("PRG512", keys));
  EXPECT_TRUE(sawText(c.message)) << c.user;
}

INSTANTIATE_TEST_SUITE_P(Settings, BankKeyTest,
                         ::testing::Values(BankKeyCase{"000", 0, SettingsLookups::kNotAvailable},
                                           BankKeyCase{"005", 1u << (16 - 6),
                                                       "Funzione non prevista per l'utente attivo"}));

TEST_F(SettingsLookupTest, F6ShowsTheMovementStatistics) {
  ASSERT_TRUE(runWithKeys("PRG512", {kF6, kEnter, kEsc}));
  EXPECT_TRUE(sawText("STATISTICHE MOVIMENTI AZIENDA"));
  EXPECT_TRUE(sawText("N. Fatture di acquisto"));
  EXPECT_FALSE(result.asLogical());
}

struct CheckCase {
  const char* function;
  const char* value;
  bool accepted;
};

// Each check reads the value under examination from _VAR. CTRLTABFG accepts known codes and blank
// but refuses "ZZ"; CTRLFLAGMAGA accepts "S", "N" and blank; IBANDEFAULT accepts a non-Italian
// IBAN.
TEST_F(SettingsTest, FieldChecksTestTheValueUnderExamination) {
  const std::vector<CheckCase> cases = {CheckCase{"CTRLTABFG", "SR", true},
                                        CheckCase{"CTRLTABFG", "AA", true},
                                        CheckCase{"CTRLTABFG", "  ", true},
                                        CheckCase{"CTRLTABFG", "ZZ", false},
                                        CheckCase{"CTRLFLAGMAGA", "S", true},
                                        CheckCase{"CTRLFLAGMAGA", "N", true},
                                        CheckCase{"CTRLFLAGMAGA", " ", true},
                                        CheckCase{"CTRLFLAGMAGA", "X", false},
                                        CheckCase{"IBANDEFAULT", "DE89370400440532013000", true}};
  for (const CheckCase& c : cases) {
    PrivateScope scope(rt);
    scope.declare("_VAR", txt(c.value));
    EXPECT_EQ(call(c.function).asLogical(), c.accepted) << c.function << " " << c.value;
  }
}

}  // namespace
}  // namespace kob::company::test
