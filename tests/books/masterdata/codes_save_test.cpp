// The save steps of the code lists through their real forms on the headless
// screen: the values typed land at the positions of DESCR and FILLER that
// the code table gives them, and read back; positions the form does not own
// are kept.
#include <gtest/gtest.h>

#include "masterdata_fixture.h"

namespace kob::masterdata::test {
namespace {

using namespace kob::key;

// The fixture adds nothing of its own: each test gets the company folder, the registered functions
// and the form catalog that MasterDataTest prepares.
class CodeSaveTest : public MasterDataTest {};

TEST_F(CodeSaveTest, ANewVatCodeIsWrittenAtItsPositions) {
  // The keys fill the code, description, rate and flag, skip one field with a bare Enter, fill
  // "rf01", then F10 saves and Esc leaves the list; runWithKeys fails if the script runs out first
  // and expects every key to be used.
  ASSERT_TRUE(runWithKeys("TABIVA", join({typed("22"), {kEnter}, typed("IVA ORDINARIA"), {kEnter}, typed("22"),
                                          {kEnter}, typed("n"), {kEnter}, {kEnter}, typed("rf01"), {kF10, kEsc}})));
  const auto r = code("I 22");
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.at("DESCR"), padRight("IVA ORDINARIA", 30));
  // The rate comes back as "22.00", the flag "n" as "N", and the typed "rf01" is stored
  // upper-cased from position 12; the field is compared padded to its 35 characters.
  EXPECT_EQ(r.at("FILLER"), padRight("22.00N     RF01", 35));
}

TEST_F(CodeSaveTest, AnEditedVatCodeKeepsWhatTheFormDoesNotOwn) {
  // The stored FILLER carries " resto del record" after position 15, where the form has no field;
  // the test checks that the save leaves it alone.
  addCode("I", "22I", "IVA 22% INDETRAIBILE", "22.00N     RF01 resto del record");
  // Typed "22i" reaches the record "22I"; the two bare Enters keep description and rate, and "S"
  // overwrites only the flag.
  ASSERT_TRUE(runWithKeys("TABIVA", join({typed("22i"), {kEnter}, {kEnter}, {kEnter}, typed("S"), {kF10, kEsc}})));
  const auto r = code("I22I");
  // From "22.00N     RF01 resto del record" just the flag letter changes, N to S; everything after
  // it stays.
  EXPECT_EQ(r.at("FILLER"), padRight("22.00S     RF01 resto del record", 35));
  EXPECT_EQ(r.at("NET_FLG"), "!") << "the change counter moved on from blank";
}

TEST_F(CodeSaveTest, ANonTaxableCodeNeedsANameAndHasRateZero) {
  // F10 without a name is refused: Enter closes the message, then the two Esc leave the form and
  // the list.
  ASSERT_TRUE(runWithKeys("TABIVA", join({typed("58"), {kEnter, kF10, kEnter, kEsc, kEsc}})));
  EXPECT_TRUE(sawText("Valore errato o non ammesso"));
  EXPECT_TRUE(code("I 58").empty()) << "nothing saved without a name";
  // With a name the keys skip the rate entirely: "n" fills the flag and "n4" the next field.
  ASSERT_TRUE(runWithKeys("TABIVA", join({typed("58"), {kEnter}, typed("ESENTE ART.10"), {kEnter}, typed("n"),
                                          {kEnter}, typed("n4"), {kF10, kEsc}})));
  // The rate is stored as " 0.00" although none was typed; the flag N follows, then "N4"
  // upper-cased at positions 7 and 8, not at 12 as "RF01" is for a taxable code.
  EXPECT_EQ(code("I 58").at("FILLER"), padRight(" 0.00NN4", 35));
}

TEST_F(CodeSaveTest, ADocumentTypeKeepsPositionsSevenToNine) {
  // The record holds "789" at positions 7 to 9 and "AG" after them, none of which this form edits.
  addCode("C", "V  ", "FATTURA DI VENDITA", "V1    789AG");
  // Typed "v" finds the code "V  "; two Enters keep description and first FILLER field, and "2"
  // replaces the 1 at position 2.
  ASSERT_TRUE(runWithKeys("CAUSALI", join({typed("v"), {kEnter}, {kEnter}, {kEnter}, typed("2"), {kF10, kEsc}})));
  EXPECT_EQ(code("CV  ").at("FILLER"), padRight("V2    789AG", 35));
}

TEST_F(CodeSaveTest, ADocumentTypeOfClassPWritesBlankWhatItDoesNotAdmit) {
  // The record starts with register "V1", has "789" at 7 to 9, then "AG-S" up to position 13.
  addCode("C", "PX ", "CORRISPETTIVI", "V1    789AG-S");
  // Class P: VAT register, warehouse, type, sign and self-invoice go blank;
  // one number per day "S" forbids monthly numbering.
  ASSERT_TRUE(runWithKeys("CAUSALI", join({typed("px"), {kEnter}, {kEnter}, typed("P"), {kEnter}, typed("S"), {kEnter},
                                           typed("M"), {kEnter, kEnter}, typed("A"), {kF10, kEsc}})));
  // The "M" brings up the refusal message; the following Enter closes it and the next moves on, so
  // "A" fills the field after.
  EXPECT_TRUE(sawText("Valore errato o non ammesso")) << "monthly numbering refused";
  // Traced: P at 1, blanks at 2 to 4, S at 5, "789" kept at 7 to 9, "A" at 10, and the old "G-S"
  // at 11 to 13 cleared.
  EXPECT_EQ(code("CPX ").at("FILLER"), padRight("P   S 789A", 35));
}

TEST_F(CodeSaveTest, APaymentTermWithoutDaysKeepsNoBaseNorInstalments) {
  // A record of kind N with code "001" is already there; the payment term saved below lives under
  // its own key "P001".
  addCode("N", "001", "IT60X0542811101000000123456", "");
  // With 0 days the keys fill one field fewer than in the second run: "s" lands at position 6 and
  // the last "1" is stored zero-padded as "001" at 7 to 9.
  ASSERT_TRUE(runWithKeys("TABPAG", join({typed("1"), {kEnter}, typed("RIMESSA DIRETTA"), {kEnter}, typed("1"),
                                          {kEnter}, typed("0"), {kEnter}, typed("s"), {kEnter}, typed("1"),
                                          {kEnter}, typed("mp05"), {kF10, kEsc}})));
  // Positions 1 and 5 stay blank even though "1" was typed first; days are written "000".
  EXPECT_EQ(code("P001").at("FILLER"), padRight(" 000 S001MP05", 35));
  ASSERT_TRUE(runWithKeys("TABPAG", join({typed("2"), {kEnter}, typed("RB 30 GG FM"), {kEnter}, typed("2"), {kEnter},
                                          typed("30"), {kEnter}, typed("2"), {kEnter}, typed("n"), {kEnter},
                                          typed("mp12"), {kF10, kEsc}})));
  // With 30 days each value is kept: "2" at 1, "030" at 2 to 4, "2" at 5, "N" at 6, blanks at 7 to
  // 9, "MP12" from 10.
  EXPECT_EQ(code("P002").at("FILLER"), padRight("20302N   MP12", 35));
}

TEST_F(CodeSaveTest, EveryPaymentMethodOfTheListIsAdmitted) {
  // Each method is checked through `_VAR` with `_EXITKEY` 0, in a private scope of its own.
  for (const char* method : {"MP01", "MP22", "MP23"}) {
    const auto [valid, value] = check("KOB_CTRLMODPAG", method);
    EXPECT_TRUE(valid) << method;
  }
  // The refused cases bound the list above MP23, and reject a bare prefix and an unknown pair of
  // letters.
  for (const char* method : {"MP24", "MP", "XX01"}) EXPECT_FALSE(check("KOB_CTRLMODPAG", method).first) << method;
}

TEST_F(CodeSaveTest, AnAnalyticCodeKeepsItsProtocol) {
  // The analytic code "7" is stored zero-padded under "L007"; "s" becomes "S" and "12" is stored
  // as "0012" right after it.
  ASSERT_TRUE(runWithKeys("TABCONTIANA", join({typed("7"), {kEnter}, typed("CANTIERE NORD"), {kEnter}, typed("s"),
                                               {kEnter}, typed("12"), {kF10, kEsc}})));
  EXPECT_EQ(code("L007").at("DESCR"), padRight("CANTIERE NORD", 30));
  EXPECT_EQ(code("L007").at("FILLER"), padRight("S0012", 35));
}

}  // namespace
}  // namespace kob::masterdata::test
