// The next free code, a code opened with F4 from another form (changed only
// with right 2), the bank accounts with their BIC, the automatic accounts,
// the document types the program creates itself, and the code list of F2.
#include <gtest/gtest.h>

#include "books/masterdata/codes_edit.h"
#include "masterdata_fixture.h"

namespace kob::masterdata::test {
namespace {

using namespace kob::key;

class CodeEditTest : public MasterDataTest {
 protected:
  // The next free code of kind `kind` of the code table, quietly.
  std::string next(const char* kind) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    // The areas are closed after each lookup, so the next addCode and lookup reopen the table.
    const std::string code = call("FINDNEXTCOD", {txt(kind), num(1), yes(true)}).textCopy();
    areas().closeAll();
    return code;
  }
};

TEST_F(CodeEditTest, TheNextFreeCodeFollowsTheLastOrFillsTheFirstGap) {
  EXPECT_EQ(next("L"), "001") << "no code yet";
  addCode("L", "001", "UNO", "");
  addCode("L", "004", "QUATTRO", "");
  addCode("P", "998", "ALTRO TIPO", "");
  // With 001 and 004 present the answer is the last + 1, and the kind P code 998 is not counted.
  EXPECT_EQ(next("L"), "005") << "the last + 1";
  addCode("L", "999", "ULTIMO", "");
  // Once 999 exists the last + 1 would need four digits, so the first gap, 002, is taken. With 002
  // and 003 filled, the first gap becomes 005.
  EXPECT_EQ(next("L"), "002") << "past 999: the first gap";
  for (const char* c : {"002", "003"}) addCode("L", c, "X", "");
  EXPECT_EQ(next("L"), "005");
}

TEST_F(CodeEditTest, AFullListSaysNoCodeIsLeft) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  dbf::WorkArea* tabe = areas().find("tabe");
  // Fills kind B with every code from 001 to 999, zero-padded to three digits, and commits once
  // after the loop.
  for (int n = 1; n <= 999; ++n) {
    ASSERT_TRUE(tabe->append(false));
    tabe->put(0, txt("B"));
    std::string c = std::to_string(n);
    tabe->put(1, txt(std::string(3 - c.size(), '0') + c));
  }
  tabe->commit();
  tabe->unlock(0);
  // The queued Enter closes the message shown when every code is taken, and the result is an empty
  // code.
  backend->key(kEnter);
  EXPECT_EQ(call("FINDNEXTCOD", {txt("B"), num(1), yes(true)}).textCopy(), "");
  EXPECT_TRUE(sawText("Esauriti i codici disponibili in archivio."));
  areas().closeAll();
}

// A form of another screen with a VAT-code field whose F4 opens the code.
forms::FormSpec rowForm() {
  forms::FormSpec f;
  f.name = "rigaiva";
  f.top = 2;
  f.left = 2;
  f.sizeAndTexts = "4003Riga";
  f.label(0, 1, "Codice IVA :");
  forms::FieldTexts t;
  t.defaultExpr = "' 22  '";
  t.picture = "@! XXXXX";
  t.keys = "-3|TGstTab('I', 'vidiva')";
  f.field(0, 14, t);
  return f;
}

struct RightCase {
  const char* user;
  uint16_t rights;
  bool changes;
};

// The users differ only in their rights: bit 2 may change the code, while bit 3 or no rights may
// only see it.
class RightTwoTest : public CodeEditTest, public ::testing::WithParamInterface<RightCase> {};

TEST_P(RightTwoTest, F4FromAnotherFormChangesACodeOnlyWithRightTwo) {
  const RightCase& c = GetParam();
  addCode("I", " 22", "IVA 22%", "22.00N");
  addUser(c.user, c.rights);
  asUser(c.user);
  rt.service<forms::FormCatalog>().add(rowForm());
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe")}));
  // F4 on the code, a new name typed over the old one, F10 (which saves and
  // closes the code's form, or does nothing where it is read-only), Esc.
  std::vector<int> keys = join({{kF4}, typed("ALTRO NOME"), {kF10, kEsc}});
  // Where the code's form is read-only, F10 leaves it open, so one more Esc is needed to leave
  // both forms.
  if (!c.changes) keys.push_back(kEsc);
  ASSERT_TRUE(runWithKeys("DATAENTRY", keys, {txt("rigaiva")}));
  areas().closeAll();
  EXPECT_TRUE(sawText("IVA 22%")) << "the code is shown to everybody";
  EXPECT_EQ(trimmed(code("I 22").at("DESCR")), c.changes ? "ALTRO NOME" : "IVA 22%") << c.user;
}

INSTANTIATE_TEST_SUITE_P(Users, RightTwoTest,
                         ::testing::Values(RightCase{"005", rightBit(2), true}, RightCase{"006", rightBit(3), false},
                                           RightCase{"007", 0, false}));

TEST_F(CodeEditTest, ABankAccountIsSavedAndItsBicReachesTheBranch) {
  // The record with a blank CAB names the bank and the other names branch 11101. The IBAN typed
  // later carries ABI 05428 and CAB 11101, which select both records.
  addRecord("abi", {{"ABI", "05428"}, {"CAB", "     "}, {"DENOMI", "BANCA DI PROVA"}});
  addRecord("abi", {{"ABI", "05428"}, {"CAB", "11101"}, {"DENOMI", "FILIALE DI BERGAMO"}, {"CITTA", "BERGAMO"}});
  addCode("C", "EC ", "ESTRATTI CONTO", "P        A");
  addAccount("160201", "BANCA C/C", "1", "AC");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7" "abi\xA7tabe")}));
  ASSERT_TRUE(runWithKeys("DATAENTRY", join({typed("1"), {kEnter}, typed("it60x0542811101000000123456"), {kEnter},
                                            typed("ec"), {kEnter}, typed("160201"), {kEnter}, typed("BPPIITRRXXX"),
                                            {kF10, kEsc}}),
                          {txt("codiban")}));
  areas().closeAll();
  EXPECT_TRUE(sawText("BANCA DI PROVA"));
  EXPECT_TRUE(sawText("FILIALE DI BERGAMO"));
  const auto r = code("N001");
  EXPECT_EQ(r.at("DESCR"), padRight("IT60X0542811101000000123456", 30));
  // FILLER packs the document type EC, account 160201 and the BIC into one 35-character field.
  EXPECT_EQ(r.at("FILLER"), padRight("EC160201BPPIITRRXXX", 35));
  // The BIC is also written on the branch record, keyed by ABI + CAB, where PREBIC finds it again
  // from the IBAN.
  EXPECT_EQ(record("abi", "0542811101").at("BIC"), "BPPIITRRXXX");
  EXPECT_EQ(call("PREBIC", {txt("IT60X0542811101000000123456")}).textCopy(), "BPPIITRRXXX");
}

TEST_F(CodeEditTest, ABicOfNineCharactersIsRefused) {
  // A BIC has 8 or 11 characters, so 9 is refused. An empty BIC with an empty IBAN passes.
  const auto [valid, value] = check("CTRLBIC", "BPPIITRRX", {txt("IT60X0542811101000000123456")});
  EXPECT_FALSE(valid);
  EXPECT_TRUE(check("CTRLBIC", "BPPIITRR", {txt("IT60X0542811101000000123456")}).first);
  EXPECT_TRUE(check("CTRLBIC", "", {txt("")}).first);
}

TEST_F(CodeEditTest, TheAutomaticAccountsAreWrittenTogether) {
  addAccount("160201", "CASSA", "1", "AC");
  addAccount("140101", "IVA SU ACQUISTI", "1", "AC");
  addCode("U", "003", "G", "999999 resto");
  // 001 and 003 typed (Enter skips 002); 999999 names no account: refused.
  ASSERT_TRUE(runWithKeys("TABAUT", join({typed("160201"), {kEnter, kEnter}, typed("999999"), {kF10, kEnter, kEsc}})));
  EXPECT_TRUE(sawText("Valore errato o non ammesso"));
  // The two Enters keep 001 and 002, and 140101 goes into 003. The text that followed the old
  // account in 003's FILLER is kept.
  ASSERT_TRUE(runWithKeys("TABAUT", join({{kEnter, kEnter}, typed("140101"), {kF10}})));
  EXPECT_EQ(code("U003").at("FILLER"), padRight("140101 resto", 35));
  EXPECT_EQ(code("U001").at("FILLER"), padRight("", 35)) << "the first run saved nothing";
  ASSERT_TRUE(runWithKeys("TABAUT", join({typed("160201"), {kF10}})));
  // One save writes all 35 automatic accounts together. Codes 015, 023 and 034 are of kind C and
  // all the others of kind G.
  for (int n = 1; n <= 35; ++n) {
    std::string c = std::to_string(n);
    c = std::string(3 - c.size(), '0') + c;
    const auto r = code("U" + c);
    ASSERT_FALSE(r.empty()) << c;
    EXPECT_EQ(r.at("DESCR")[0], n == 15 || n == 23 || n == 34 ? 'C' : 'G') << c;
  }
  EXPECT_EQ(code("U001").at("FILLER").substr(0, 6), "160201");
}

TEST_F(CodeEditTest, AMissingDocumentTypeIsCreatedOnceOfClassP) {
  EXPECT_TRUE(ok("TESTACAUSALE", {txt("BC"), txt("BILANCIO DI CHIUSURA")}));
  // The second call, with another name, finds the type already there, so the first name stays.
  EXPECT_TRUE(ok("TESTACAUSALE", {txt("BC"), txt("ALTRO")}));
  const auto r = code("CBC ");
  EXPECT_EQ(r.at("DESCR"), padRight("BILANCIO DI CHIUSURA", 30));
  // The created type gets FILLER "P        A", the same as the EC type added by hand in the bank
  // test.
  EXPECT_EQ(r.at("FILLER"), padRight("P        A", 35));
  areas().closeAll();
}

TEST_F(CodeEditTest, TheCodeListOfF2PutsTheChosenCode) {
  addCode("P", "001", "RIMESSA DIRETTA", "");
  addCode("P", "002", "BONIFICO 30 GG", "");
  addCode("C", "V  ", "FATTURA", "V");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  {
    PrivateScope scope(rt);
    // _VAR is private to this scope and receives the code chosen in the list. Down moves the
    // choice from 001 to 002.
    scope.declare("_VAR", txt("   "));
    ASSERT_TRUE(runWithKeys("LKPTAB", {kDown, kEnter}, {txt("P")}));
    EXPECT_EQ(rt.service<Variables>().find("_VAR")->textCopy(), "002");
  }
  EXPECT_TRUE(sawText("001 - RIMESSA DIRETTA"));
  EXPECT_FALSE(sawText("FATTURA")) << "only the kind asked for";
  areas().closeAll();
}

}  // namespace
}  // namespace kob::masterdata::test
