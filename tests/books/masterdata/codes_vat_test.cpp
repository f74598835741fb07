// VAT codes: the typed code normalised by CTRLALIVA and PSTPIVA, the flag
// letter, the rate, and the deletion condition against the year's journal.
#include <gtest/gtest.h>

#include "books/masterdata/codes_vat.h"
#include "masterdata_fixture.h"

namespace kob::masterdata::test {
namespace {

// One row of the normalisation table: the five characters typed, whether CTRLALIVA accepts them,
// `_VAR` after each check, and whether the code is in the table.
struct NormaliseCase {
  const char* typed;
  bool valid;
  const char* ctrlAliva;  // `_VAR` after CTRLALIVA on a 5-character field
  const char* pstPiva;    // `_VAR` after PSTPIVA
  bool exists;            // PSTPIVA also wants the code in the table
};

// Each test starts from four VAT codes; codes shorter than three characters are stored
// right-aligned behind a blank, as " 22", " 4R" and " 51".
class VatCodeTest : public MasterDataTest {
 protected:
  VatCodeTest() {
    addCode("I", " 22", "IVA 22%", "22.00N");
    addCode("I", "22I", "IVA 22% INDETRAIBILE", "22.00N");
    addCode("I", " 4R", "IVA 4% REVERSE CHARGE", " 4.00N");
    addCode("I", " 51", "N.I. ART.8", " 0.00NN3.1");
  }
};

TEST_F(VatCodeTest, TypedCodesAreNormalisedAndChecked) {
  // Numbers are right-aligned and a trailing letter is upper-cased; "0", blanks, a leading letter
  // and three digits are refused and `_VAR` is left as typed.
  const NormaliseCase cases[] = {
      {"22   ", true, " 22  ", " 22  ", true},   {"22i  ", true, "22I  ", "22I  ", true},
      {"22I  ", true, "22I  ", "22I  ", true},   {" 22  ", true, " 22  ", " 22  ", true},
      {"4r   ", true, " 4R  ", " 4R  ", true},   {"51   ", true, " 51  ", " 51  ", true},
      {"0    ", false, "0    ", "0    ", false}, {"     ", false, "     ", "     ", false},
      {"I22  ", false, "I22  ", "I22  ", false}, {"100I ", false, "100I ", "100I ", false},
      {"10   ", true, " 10  ", "10   ", false},  // a sound code missing from the table
  };
  // check() gives each call a fresh private scope, so PSTPIVA sees the typed text, not what
  // CTRLALIVA made of it.
  for (const NormaliseCase& c : cases) {
    const auto [ctrl, afterCtrl] = check("CTRLALIVA", c.typed);
    EXPECT_EQ(ctrl, c.valid) << c.typed;
    EXPECT_EQ(afterCtrl, c.ctrlAliva) << c.typed;
    // PSTPIVA normalises just as CTRLALIVA does but leaves "10   " untouched when the code is
    // missing from the table.
    const auto [pst, afterPst] = check("PSTPIVA", c.typed);
    // PSTPIVA passes only when the code is sound and also present.
    EXPECT_EQ(pst, c.valid && c.exists) << c.typed;
    EXPECT_EQ(afterPst, c.pstPiva) << c.typed;
  }
}

// "99X  " is neither sound nor in the table, yet with `_EXITKEY` at F3 PSTPIVA accepts it.
TEST_F(VatCodeTest, PstPivaStandsAsideWhenTheFormIsLeftWithF3) {
  PrivateScope scope(rt);
  scope.declare("_VAR", txt("99X  "));
  scope.declare("_EXITKEY", num(key::kF3));
  EXPECT_TRUE(ok("PSTPIVA"));
}

TEST_F(VatCodeTest, FlagLettersFollowTheirOrder) {
  // A code with no flag letter gives ""; the codes "SI", "AE" and "MR" hold two flag letters and
  // give I, E and R, so those win over S, A and M.
  const std::pair<const char*, const char*> cases[] = {{" 22", ""},   {"22I", "I"}, {"22E", "E"}, {"22X", "X"},
                                                       {"22Y", "Y"},  {"22S", "S"}, {" 4R", "R"}, {"10M", "M"},
                                                       {"10A", "A"},  {"SI", "I"},  {"AE", "E"}, {"MR", "R"}};
  for (const auto& [code, flag] : cases) EXPECT_EQ(call("WHATFLAGIVA", {txt(code)}).textCopy(), flag) << code;
}

TEST_F(VatCodeTest, TheRateIsReadFromTheCode) {
  // The key " 22  " with trailing blanks still finds " 22", and the rate is read from the "22.00"
  // that starts its FILLER.
  EXPECT_DOUBLE_EQ(call("GETALIQIVA", {txt(" 22  ")}).asNumber(), 22.0);
  EXPECT_DOUBLE_EQ(call("GETALIQIVA", {txt(" 4R")}).asNumber(), 4.0);
  EXPECT_DOUBLE_EQ(call("GETALIQIVA", {txt(" 51")}).asNumber(), 0.0);
  // A code with no record gives 0 rather than an error.
  EXPECT_DOUBLE_EQ(call("GETALIQIVA", {txt(" 99")}).asNumber(), 0.0) << "missing record";
}

// Adds journal rows of the document type "V  " and asks NOMOVALIVA whether a code may go, with COD
// holding "I" plus the code.
class VatDeletionTest : public VatCodeTest {
 protected:
  void addRow(const char* riga, const char* aliquo) {
    addRecord("mov", {{"RIGA", riga}, {"CAUS", "V  "}, {"NDOC", "000001"}, {"ALIQUO", aliquo}});
  }
  bool deletable(const char* code, bool refused = false) {
    // A refusal shows a message waiting for a key, so the Enter is queued before the call or the
    // script would run out.
    if (refused) backend->key(key::kEnter);  // the message is closed
    PrivateScope scope(rt);
    scope.declare("COD", txt(std::string("I") + code));
    return ok("NOMOVALIVA");
  }
};

TEST_F(VatDeletionTest, RefusedWhileAVatRowOfTheYearCarriesTheCode) {
  addRow("J", " 22  ");
  // Only the rows "J" and "I" are counted; the head row "A" carrying "22I" does not stop the
  // deletion tested below.
  addRow("A", "22I  ");  // a head row: not a VAT row
  addRow("I", " 4R  ");
  EXPECT_FALSE(deletable(" 22", true));
  EXPECT_TRUE(sawText("Cancellazione aliquota impossibile"));
  EXPECT_TRUE(deletable("22I"));
  EXPECT_FALSE(deletable(" 4R", true));
  // " 51" appears on no row at all.
  EXPECT_TRUE(deletable(" 51"));
}

TEST_F(VatDeletionTest, ACodeUsedOnlyInAnotherYearIsDeleted) {
  addRow("J", " 22  ");
  // The other year's journal lives in another folder: this year's has none.
  std::filesystem::create_directories(dir + "/altro");
  // The default path moves to a new empty folder, where the code is added again and no journal
  // exists.
  rt.settings().defaultPath = dir + "/altro";
  addCode("I", " 22", "IVA 22%", "22.00N");
  // The row in the first folder carrying " 22" is not seen, so deletion is allowed.
  EXPECT_TRUE(deletable(" 22"));
  EXPECT_TRUE(areas().openAreas().empty() || areas().find("mov") == nullptr) << "the journal opened is closed";
}

}  // namespace
}  // namespace kob::masterdata::test
