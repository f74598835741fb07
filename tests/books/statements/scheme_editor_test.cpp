// The editor of the reclassification schemes driven as a person does: the
// row number proposed and checked, a line typed and saved with F10 on it, a
// line added with Down, a line deleted with F3, Esc half-way keeping the
// scheme as it was, Shift+F3 emptying it with its header, the lines copied
// from one scheme and pasted into another, the shared "XBR" scheme aligned
// with or taken from the pilot company's, and the pick list of the schemes.
#include "books/statements/scheme_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "books/statements/scheme_clipboard.h"
#include "tests/books/statements/statements_fixture.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_open.h"

namespace kob::statements::test {
namespace {

using Line = std::tuple<std::string, std::string, std::string>;  // row, text, formula
using Lines = std::vector<Line>;

// An empty or blank last row gives the proposal 00001; otherwise the proposal is the last row plus
// ten, so 00001 gives 00011 and 00250 gives 00260.
TEST(SchemeEditor, RowNumbersProposedAndChecked) {
  EXPECT_EQ(proposedRow(""), "00001");
  EXPECT_EQ(proposedRow("     "), "00001");
  EXPECT_EQ(proposedRow("00001"), "00011");
  EXPECT_EQ(proposedRow("00250"), "00260");
  const struct {
    const char* typed;
    const char* row;  // nullptr: refused
  } cases[] = {{"12", "00012"}, {"00385", "00385"}, {"1", "00001"}, {"0", nullptr}, {"", nullptr},
               {"-5", nullptr}, {"1a", nullptr},   {"123456", nullptr}};
  // A positive whole number of up to five digits comes back zero-padded to five, so "12" becomes
  // "00012"; zero, empty, signed, non-digit and six-digit input are refused.
  for (const auto& c : cases) {
    const std::optional<std::string> r = checkedRow(c.typed);
    // Presence is asserted before the value is read, so a wrong refusal or acceptance fails here
    // with the typed text and the optional is never dereferenced empty.
    ASSERT_EQ(r.has_value(), c.row != nullptr) << c.typed;
    if (r) {
      EXPECT_EQ(*r, c.row) << c.typed;
    }
  }
}

// Only the header record, whose row is blank, gives a version: its description is read as a number
// after trimming, so " 2.5 " gives 2.5, while a description on row 00001 gives none.
TEST(SchemeEditor, TheVersionIsTheHeadersDescription) {
  EXPECT_FALSE(schemeVersion({{{"RIGA", Value::text("00001")}, {"DESCR", Value::text("3")}}}));
  EXPECT_EQ(schemeVersion({{{"RIGA", Value::text("     ")}, {"DESCR", Value::text(" 2.5 ")}}}), 2.5);
}

class SchemeEditorTest : public StatementsTest {
 protected:
  // Both editor forms go into the catalog once, in the constructor, so every call of the program
  // in every test of this fixture finds them.
  SchemeEditorTest() {
    for (const char* form : {"preprcl", "prprcl"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
  }
  // The areas opened by the base set-up are closed, so each test opens the scheme table itself and
  // run can check that the editing area is gone afterwards.
  void SetUp() override {
    StatementsTest::SetUp();
    areas().closeAll();
  }

  // With no folder the rows go into the company's own table through NETAPRFILE. With a folder, a
  // table with the same definition is created there under the given file name and opened under the
  // alias rcl, as the pilot company's copy. Closing every area at the end makes the editor open
  // the table afresh.
  void addRows(const char* type, const Lines& lines, const std::string& folder = "", const std::string& file = "") {
    if (folder.empty()) {
      ASSERT_TRUE(ok("NETAPRFILE", {txt("*rcl")}));
    } else {
      std::filesystem::create_directories(folder);
      const std::optional<data::TableDefinition> def = data::readTableDefinition(rt, "rcl");
      ASSERT_TRUE(def);
      ASSERT_TRUE(data::createTable(rt, folder + "/" + file, *def));
      ASSERT_TRUE(data::dbOpen(rt, {"rcl", true, false, false, "rcl", folder + "/" + file}));
    }
    for (const auto& [row, text, formula] : lines)
      appendAsIs("rcl", {{"TIPO", txt(type)}, {"RIGA", txt(row)}, {"DESCR", txt(text)}, {"FORM", txt(formula)}});
    areas().closeAll();
  }
  // The records of the type in order tipo+riga: row, text, formula trimmed.
  Lines rows(const char* type) {
    Lines out;
    EXPECT_TRUE(ok("NETAPRFILE", {txt("rcl")}));
    dbf::WorkArea& r = area("rcl");
    // Order 1 is tipo+riga, so the soft seek on the type lands on its first record, the blank-row
    // header before the numbered rows, and the walk stops at the first record of another type.
    r.setOrder(1);
    for (r.seek(txt(type), true, false); !r.eof() && r.text("TIPO") == type; r.skip(1))
      out.emplace_back(r.text("RIGA"), trimmed(r.text("DESCR")), trimmed(r.text("FORM")));
    areas().closeAll();
    return out;
  }
  // The keys are queued before the program starts and are read as it asks for input. Running out
  // becomes a failure that shows the screen. Keys left over mean the program never read them.
  // After every run the prcl editing area must be closed and expectSoundBooks must pass.
  void run(const std::vector<int>& keys) {
    for (int k : keys) backend->key(k);
    try {
      call("PRG2321");
    } catch (const InputExhausted& e) {
      ADD_FAILURE() << "input ran out:\n" << e.screenDump();
    }
    EXPECT_EQ(backend->scriptLeft(), 0u);
    EXPECT_EQ(areas().find("prcl"), nullptr);
    expectSoundBooks();
  }
  static std::vector<int> typed(const std::string& text) {
    std::vector<int> out;
    // The cast through unsigned char turns a byte above 127 into a positive code, never one of the
    // negative codes this file passes for keys such as -14 and -15.
    for (char c : text) out.push_back(static_cast<unsigned char>(c));
    return out;
  }
  static std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
  // The scheme chosen in the first form.
  static std::vector<int> open(const char* type) { return join({typed(type), {key::kF10}}); }
  // A line typed from its row number: the proposal taken, the text, the two
  // flags left blank, the formula.
  static std::vector<int> line(const std::string& text, const std::string& formula) {
    // The first Enter takes the proposed row, the text is typed, three Enters pass the text and
    // the two flags, and the formula comes last; the caller ends the line with F10 or Down.
    return join({{key::kEnter}, typed(text), {key::kEnter, key::kEnter, key::kEnter}, typed(formula)});
  }
  // Esc alone, then "S" to the question.
  void escAndYes() {
    // The pause keeps Esc alone in its read, so it is taken as Esc and the question is asked; "S"
    // answers yes.
    backend->key(key::kEsc);
    backend->pause(500);
    backend->text("S");
  }
  // The pilot company's data root sits beside this company's, under dati/2026 with code 999, where
  // the tests create its rcl999 table.
  std::string pilotFolder() { return dir + "/dati/2026/pilota.999"; }
};

// For an empty scheme the proposal is 00001, so the single typed line is saved under it.
TEST_F(SchemeEditorTest, ALineTypedIsSavedWithF10OnIt) {
  run(join({open("TST"), line("ATTIVO", "1001"), {key::kF10}}));
  EXPECT_EQ(rows("TST"), (Lines{{"00001", "ATTIVO", "1001"}}));
}

// The header and row 00001 already exist, so each Down proposes the last row plus ten, first 00011
// and then 00021.
TEST_F(SchemeEditorTest, DownAddsALineWithTheNextNumber) {
  addRows("TST", {{"     ", "1", ""}, {"00001", "TITOLO", ""}});
  run(join({open("TST"), {key::kDown}, line("ATTIVO", "1001+R1"), {key::kDown}, line("PASSIVO", "16"), {key::kF10}}));
  EXPECT_EQ(rows("TST"), (Lines{{"     ", "1", ""}, {"00001", "TITOLO", ""}, {"00011", "ATTIVO", "1001+R1"},
                                {"00021", "PASSIVO", "16"}}));
  EXPECT_TRUE(sawText(" Riga  Descrizione              Al. St.  Formula              Imp.anni prec."));
}

// Down moves from 00001 to 00010, F3 deletes that line, and F10 saves the other two.
TEST_F(SchemeEditorTest, F3DeletesTheLine) {
  addRows("TST", {{"00001", "TITOLO", ""}, {"00010", "RIGA DA TOGLIERE", "C5"}, {"00020", "ULTIMA", "R10"}});
  run(join({open("TST"), {key::kDown, key::kF3, key::kF10}}));
  EXPECT_EQ(rows("TST"), (Lines{{"00001", "TITOLO", ""}, {"00020", "ULTIMA", "R10"}}));
}

// Typing 12 over the proposal replaces it, and the row is stored padded as 00012.
TEST_F(SchemeEditorTest, ATypedRowNumberIsPaddedToFiveDigits) {
  run(join({open("TST"), typed("12"), {key::kEnter}, typed("RIGA"), {key::kEnter, key::kEnter, key::kEnter},
            typed("C1"), {key::kF10}}));
  EXPECT_EQ(rows("TST"), (Lines{{"00012", "RIGA", "C1"}}));
}

// The change to row 00010 is typed, but the line is never left; Esc with yes abandons it, so the
// records stay as they were.
TEST_F(SchemeEditorTest, EscHalfWayKeepsTheScheme) {
  const Lines before{{"00001", "TITOLO", ""}, {"00010", "CREDITI", "14"}};
  addRows("TST", before);
  for (int k : join({open("TST"), {key::kDown, key::kEnter}, typed("CAMBIATA")})) backend->key(k);
  escAndYes();
  run({});
  EXPECT_TRUE(sawText("Confermi l'abbandono senza registrazione?"));
  EXPECT_EQ(rows("TST"), before);
}

// Every key that ends or may end the grid, on a line changed and not yet
// left, with both answers to its question: what the scheme then holds. A
// "No" keeps the grid open with the typing of the line, which F10 then
// saves.
TEST_F(SchemeEditorTest, EveryConfirmKeyWithEitherAnswer) {
  const Lines before{{"     ", "1", ""}, {"00001", "TITOLO", ""}, {"00010", "CREDITI", "14"}};
  const Lines changed{{"     ", "1", ""}, {"00001", "TITOLO", ""}, {"00010", "CAMBIATA", "14"}};
  const struct {
    const char* name;
    std::vector<int> keys;  // after the change
    Lines expected;
  } cases[] = {{"F10", {key::kF10}, changed},
               {"EscYes", {key::kEsc, 'S'}, before},
               {"EscNoThenF10", {key::kEsc, 'N', key::kF10}, changed},
               {"ShiftF3Yes", {key::kShiftF3, 'S'}, {}},
               {"ShiftF3NoThenF10", {key::kShiftF3, 'N', key::kF10}, changed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is zapped and refilled in each case, so no case sees what an earlier one saved.
    ASSERT_TRUE(ok("NETAPRFILE", {txt("*rcl")}));
    ASSERT_TRUE(area("rcl").zap());
    areas().closeAll();
    addRows("TST", before);
    for (int k : join({open("TST"), {key::kDown, key::kEnter}, typed("CAMBIATA")})) backend->key(k);
    for (int k : c.keys) {
      backend->key(k);
      if (k == key::kEsc) backend->pause(500);  // alone: the question is asked
    }
    run({});
    EXPECT_EQ(rows("TST"), c.expected);
  }
}

// Shift+F3 with yes removes every TST record, the blank-row header included, and the CEE scheme in
// the same table is left untouched.
TEST_F(SchemeEditorTest, ShiftF3EmptiesTheSchemeWithItsHeader) {
  addRows("TST", {{"     ", "1", ""}, {"00001", "TITOLO", ""}, {"00010", "CREDITI", "14"}});
  addRows("CEE", {{"00001", "ALTRO", ""}});
  for (int k : open("TST")) backend->key(k);
  backend->key(key::kShiftF3);
  backend->text("S");
  run({});
  EXPECT_TRUE(sawText("Confermi la cancellazione?"));
  EXPECT_TRUE(rows("TST").empty());
  EXPECT_EQ(rows("CEE"), (Lines{{"00001", "ALTRO", ""}}));
}

// Key -14 on the changed line keeps a copy of AAA's lines that includes the unsaved change, and
// Esc with yes leaves AAA unsaved. In BBB, -15 pastes the copy and Enter with F10 saves it, so
// only BBB gets the changed text.
TEST_F(SchemeEditorTest, LinesCopiedFromOneSchemeArePastedIntoAnother) {
  addRows("AAA", {{"00001", "SCHEMA A", ""}, {"00010", "CREDITI", "14"}});
  for (int k : join({open("AAA"), {key::kEnter}, typed("SCHEMA COPIATO"), {-14}})) backend->key(k);
  escAndYes();
  run({});
  // One kept copy, named AAA, is found under the data folder.
  EXPECT_EQ(keptCopies(rt, dir + "/"), (std::vector<std::string>{"AAA"}));
  run(join({open("BBB"), {-15, key::kEnter, key::kF10}}));
  EXPECT_EQ(rows("BBB"), (Lines{{"00001", "SCHEMA COPIATO", ""}, {"00010", "CREDITI", "14"}}));
  EXPECT_EQ(rows("AAA"), (Lines{{"00001", "SCHEMA A", ""}, {"00010", "CREDITI", "14"}}));
}

// F2 opens the pick list, and Down with Enter puts the chosen type into the field. F10 opens its
// grid, and the two Esc leave the grid and the first form.
TEST_F(SchemeEditorTest, ThePickListPutsTheChosenTypeIntoTheField) {
  addRows("CEE", {{"00001", "SCHEMA CEE", ""}});
  addRows("TST", {{"00001", "SCHEMA DI PROVA", ""}, {"00010", "RIGA DI PROVA", "C1"}});
  run({key::kF2, key::kDown, key::kEnter, key::kF10, key::kEsc, key::kEsc});
  EXPECT_TRUE(sawText("Selezione riclassificazione"));
  EXPECT_TRUE(sawText("SCHEMA CEE"));
  EXPECT_TRUE(sawText("RIGA DI PROVA"));
}

// The local XBR scheme has version 1 and the pilot's has version 2, so opening it replaces it with
// the pilot's: row 00020 is dropped, and row 00010 takes the pilot's text and formula.
TEST_F(SchemeEditorTest, AnOlderSharedSchemeIsAlignedWithThePilotCompanys) {
  addRows("XBR", {{"     ", "2", ""}, {"00010", "NUOVA", "10"}}, pilotFolder(), "rcl999");
  addRows("XBR", {{"     ", "1", ""}, {"00010", "VECCHIA", "11"}, {"00020", "TOLTA", "12"}});
  run(join({open("XBR"), {key::kEnter, key::kEsc, key::kEsc}}));
  EXPECT_TRUE(sawText("La riclassificazione XBRL non"));
  EXPECT_EQ(rows("XBR"), (Lines{{"     ", "2", ""}, {"00010", "NUOVA", "10"}}));
}

// With no local XBR the program asks whether to take the pilot's. The preselected no leaves it
// empty, while S copies the pilot's records, header included.
TEST_F(SchemeEditorTest, AMissingSharedSchemeIsTakenOnlyWhenAsked) {
  addRows("XBR", {{"     ", "2", ""}, {"00010", "NUOVA", "10"}}, pilotFolder(), "rcl999");
  run(join({open("XBR"), {key::kEnter, key::kEsc, key::kEsc}}));  // No is preselected
  EXPECT_TRUE(sawText("Riclassificazione XBRL non trovata."));
  EXPECT_TRUE(rows("XBR").empty());
  run(join({open("XBR"), {'S', key::kEsc, key::kEsc}}));
  EXPECT_EQ(rows("XBR"), (Lines{{"     ", "2", ""}, {"00010", "NUOVA", "10"}}));
}

// The local XBR exists but the pilot's table does not, so editing stops after the message: the
// grid heading is never drawn and the local records are unchanged.
TEST_F(SchemeEditorTest, WithoutThePilotCompanysSchemeTheEditingEnds) {
  addRows("XBR", {{"     ", "1", ""}, {"00010", "VECCHIA", "11"}});
  run(join({open("XBR"), {key::kEnter}}));
  EXPECT_TRUE(sawText("Riclassificazione condivisa non trovata."));
  EXPECT_FALSE(sawText("Imp.anni prec."));
  EXPECT_EQ(rows("XBR"), (Lines{{"     ", "1", ""}, {"00010", "VECCHIA", "11"}}));
}

}  // namespace
}  // namespace kob::statements::test
