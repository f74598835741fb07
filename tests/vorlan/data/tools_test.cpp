// Filters, relations, DBSEEKWF, the progress percentage of index builds, a
// tag count that differs from the definition, unique tags, and NETUSE by
// name never creating a table from another table's definition.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include <filesystem>

#include "vorlan/data/user_prompts.h"

namespace kob::data::test {
namespace {

// Beyond DataTest, the fixture adds only a helper that fills the ana table, which the tests below
// open through NETAPRFILE.
class ToolsTest : public DataTest {
 protected:
  // Appends one committed record to the area aliased ana, writing tipo, code and name into its
  // first three fields in that order; the Selection object makes that area the selected one while
  // the append runs. ana must already be open, because the found area is used directly.
  void addAna(const char* tipo, const char* code, const char* name) {
    dbf::WorkArea* wa = areas().find("ana");
    dbf::WorkAreas::Selection sel(areas(), wa->number());
    ASSERT_TRUE(wa->append(false));
    wa->put(0, txt(tipo));
    wa->put(1, txt(code));
    wa->put(2, txt(name));
    wa->commit();
  }
};

TEST_F(ToolsTest, FilterIsReturnedAndReplaced) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  struct Case {
    Value arg;
    const char* before;
    const char* after;
  };
  // The cases run in order and share one area, so each case's before is the previous case's after:
  // the call returns the filter in force and installs its argument, and an undefined Value clears
  // the filter.
  const Case cases[] = {{txt("tipo == 'C'"), "", "tipo == 'C'"},
                        {txt("tipo == 'F'"), "tipo == 'C'", "tipo == 'F'"},
                        {Value(), "tipo == 'F'", ""},
                        {txt(""), "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(call("DBGETSETFILTER", {c.arg}).asText(), c.before);
    EXPECT_EQ(areas().current()->filterText(), c.after);
  }
}

TEST_F(ToolsTest, RelationsAreReturnedAndReplaced) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7" "ana")}));
  int tabe = areas().find("tabe")->number();
  // Relations pass as an array of {area number, key expression} pairs; setting them returns the
  // relations held before, here none.
  Value none = call("DBGETSETRELATIONS", {Value::array(std::vector<Value>{
                                              Value::array(std::vector<Value>{num(tabe), txt("tipo+codice")})})});
  EXPECT_EQ(none.asArray()->items.size(), 0u);
  // With no argument the call only reads, giving back the single relation set just above.
  Value old = call("DBGETSETRELATIONS");
  ASSERT_EQ(old.asArray()->items.size(), 1u);
  EXPECT_EQ(old.asArray()->items[0].asArray()->items[0].asNumber(), tabe);
  EXPECT_EQ(old.asArray()->items[0].asArray()->items[1].asText(), "tipo+codice");
  // An empty array replaces the relations with none.
  call("DBGETSETRELATIONS", {Value::array(std::vector<Value>{})});
  EXPECT_TRUE(areas().current()->relations().empty());
}

TEST_F(ToolsTest, SeekWhileFor) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  addAna("C", "000001", "Alfa");
  addAna("C", "000002", "Beta");
  addAna("C", "000003", "Gamma");
  addAna("F", "000001", "Delta");
  dbf::WorkArea* wa = areas().current();
  struct Case {
    const char* whileExpr;
    const char* forExpr;
    bool result;
    uint32_t recno;
  };
  // Records 1 to 3 have tipo C and record 4 has F. The second case stops on record 4, where the
  // while expression first fails, and returns false. The last case's while expression holds for
  // all four records, so the scan runs off the end to record 5, the position past the last record.
  const Case cases[] = {{"tipo == 'C'", "trim(ragsoc) == 'Gamma'", true, 3},
                        {"tipo == 'C'", "trim(ragsoc) == 'Delta'", false, 4},
                        {"tipo $ 'CF'", "trim(ragsoc) == 'Delta'", true, 4},
                        {"tipo $ 'CF'", "trim(ragsoc) == 'Zeta'", false, 5}};
  for (const Case& c : cases) {
    wa->goTop();
    EXPECT_EQ(ok("DBSEEKWF", {txt(c.whileExpr), txt(c.forExpr)}), c.result) << c.forExpr;
    EXPECT_EQ(wa->recno(), c.recno) << c.forExpr;
  }
}

TEST_F(ToolsTest, ProgressFillsThePercentage) {
  auto& screen = rt.service<Console>().screen();
  // The \xA7 character separates the window's lines; the blanks before % receive the percentage,
  // right-aligned in three characters.
  ProgressWindow w(rt, "\xA7Rigenerazione indice\xA7" "ANA1\xA7in corso...\xA7\xA7    % completata\xA7");
  struct Case {
    uint32_t done, total;
    const char* shown;
  };
  // Percent is done over total: 1/4 gives 25, 4/4 gives 100, 12000/40000 gives 30.
  const Case cases[] = {{1, 4, " 25 % completata"}, {4, 4, "100 % completata"}, {12000, 40000, " 30 % completata"}};
  for (const Case& c : cases) {
    w.update(c.done, c.total);
    bool found = false;
    for (int r = 0; r < screen.rows(); ++r) found = found || screen.rowText(r).find(c.shown) != std::string::npos;
    std::string dump;
    for (int r = 0; r < screen.rows(); ++r)
      if (screen.rowText(r).find("completata") != std::string::npos) dump += screen.rowText(r) + "\n";
    EXPECT_TRUE(found) << c.shown << "\n" << dump;
  }
  w.update(12001, 40000);  // between refreshes: nothing written
  bool stale = false;
  for (int r = 0; r < screen.rows(); ++r) stale = stale || screen.rowText(r).find(" 30 % completata") != std::string::npos;
  EXPECT_TRUE(stale);
}

TEST_F(ToolsTest, TagCountDifferentFromTheDefinitionIsRecreated) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*ana")}));
  addAna("C", "000001", "Alfa");
  // Dropping ANA5 leaves four tags, while the table's definition names five.
  ASSERT_TRUE(areas().current()->destroyOrder("ANA5"));
  ASSERT_EQ(areas().current()->orderCount(), 4);
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  dbf::WorkArea* wa = areas().current();
  // On reopening, the count of four no longer matches the definition, so the index is rebuilt with
  // all five tags, order 1 selected and tag 5 keyed on agganc+codice.
  EXPECT_EQ(wa->orderCount(), 5);
  EXPECT_EQ(wa->order(), 1);
  EXPECT_EQ(wa->orderKeyText(5), "agganc+codice");
  EXPECT_TRUE(wa->verify().empty());
}

TEST_F(ToolsTest, UniqueTagKeepsOneEntryPerKey) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("trs")}));
  dbf::WorkArea* wa = areas().current();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(wa->append(false));
    // fieldPos counts fields from 1 while put takes a 0-based index, hence the -1.
    wa->put(wa->fieldPos("VETTORE") - 1, txt("V1"));
    wa->put(wa->fieldPos("TARGA") - 1, txt("AB123CD"));
    wa->commit();
  }
  areas().closeAll();
  ASSERT_TRUE(ok("REBUILD", {txt("trs")}));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("trs")}));
  wa = areas().current();
  wa->setOrder(2);
  // The three records share one key, so tag 2 keeps a single entry while tag 1 keeps all three.
  EXPECT_EQ(wa->keyCount(), 1u);
  wa->setOrder(1);
  EXPECT_EQ(wa->keyCount(), 3u);
}

TEST_F(ToolsTest, NetUseByNameCreatesOnlyFromItsOwnDefinition) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  areas().closeAll();
  Ref<ErrorObject> seen;
  // The handler keeps the error and answers false, so the failing NETUSE returns false.
  Runtime::HandlerScope h(rt, [&seen](Runtime&, ErrorObject& e) -> std::optional<Value> {
    seen = Ref<ErrorObject>(&e);
    return Value::logical(false);
  });
  EXPECT_FALSE(ok("NETUSE", {txt("altro")}));
  EXPECT_FALSE(exists("altro.dbf"));
  EXPECT_TRUE(areas().netErr());
  // Given a file name and a definition name, NETUSE opens ana001 under the definition's alias.
  EXPECT_TRUE(ok("NETUSE", {txt("ana001"), txt("ana")})) << "the table of the last definition";
  EXPECT_EQ(areas().current()->alias(), "ANA");
}

}  // namespace
}  // namespace kob::data::test

namespace kob::data::test {
namespace {

TEST_F(ToolsTest, EveryFunctionIsRegistered) {
  for (const char* n : {"NETAPRFILE", "GETAREA", "GETARALIAS", "VRL_DBOPEN", "NETUSE", "VRL_DBFCREATE",
                        "VRL_INDEXOPEN", "VRL_INDEXCREATE", "VRL_DBPACK", "REBUILD", "DBGETVALUE", "DBORDSEEK",
                        "DBSEEKWF", "DBGETSETFILTER", "DBGETSETRELATIONS", "VRL_FILEPATH", "VRL_FNAMETEMP",
                        "RECLOCK", "FILEWAIT", "APPBLNK", "RECWAIT", "RSIGNAL", "FSIGNAL", "RECSTABILE",
                        "SEMRECWAIT", "SEMSIGNAL", "SEMAFOR", "PUSHAREA", "POPAREA", "COPYREC"})
    EXPECT_TRUE(rt.functions().contains(n)) << n;
  // GetArea selects the tabe area, so Alias() then reports TABE.
  EXPECT_EQ(evaluate(rt, "GetArea('tabe') .and. Alias() == 'TABE'").asLogical(), true);
}

TEST_F(ToolsTest, SecondCopyFromAnotherFolder) {
  std::filesystem::create_directory(file("2025"));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  // The third argument is the folder to open from; the copy there takes the table's file name
  // tab001.dbf and the alias TABEOLD.
  ASSERT_TRUE(ok("GETARALIAS", {txt("tabe"), txt("tabeold"), txt(file("2025"))}));
  EXPECT_EQ(areas().current()->alias(), "TABEOLD");
  EXPECT_TRUE(exists("2025/tab001.dbf"));
  EXPECT_EQ(rt.settings().defaultPath, dir) << "the default folder is switched for the open only";
  // A second call with the same alias succeeds without opening a third area, leaving tabe and
  // TABEOLD.
  EXPECT_TRUE(ok("GETARALIAS", {txt("tabe"), txt("tabeold"), txt(file("2025"))})) << "already open";
  EXPECT_EQ(areas().openAreas().size(), 2u);
}

TEST_F(ToolsTest, RecStabileWritesWhatIsPending) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  addAna("C", "000001", "Alfa");
  // ALTRO is a second area on the same file, so it sees only what has been written to the file.
  dbf::WorkArea* other = areas().use(file("ana001"), "ALTRO", false, false);
  areas().select(areas().find("ana")->number());
  areas().current()->put(2, txt("Omega"));
  EXPECT_TRUE(ok("RECSTABILE"));
  other->goTo(1);
  // Field 2 is padded to its width, so only its first five characters are compared.
  EXPECT_EQ(other->get(2).asText().substr(0, 5), "Omega");
}

}  // namespace
}  // namespace kob::data::test
