// The lists over a table (ZOOM, ZOOMWHILE, ZOOMRANGE) on real tables of the
// engine in a temporary folder: the key prefix and range, the start key,
// choosing and cancelling, the empty list, and the caller's work area,
// order, filter and scope put back whatever happens.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "picklist_fixture.h"
#include "platform/console/keys.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "vorlan/forms/engine/dataentry.h"

namespace kob::forms::test {
namespace {

using namespace kob::key;

class ZoomTableTest : public PickListTest {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kobzoom_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    registerLanguageFunctions(rt);
    stdlib::registerTextFunctions(rt);
    // ANA in area 1, key order by name (order 1); the caller works in area 2.
    ana = open("ana", {"ROSSI", "CARLI", "BIANCHI", "CORTI", "CASA", "DINI"}, 1);
    dbf::IndexRequest index;
    index.file = dir_ + "/ana.cdx";
    index.tag = "NOME";
    index.key = "NOME";
    ASSERT_TRUE(ana->createIndex(index));
    ASSERT_TRUE(ana->setOrder(0));
    open("altro", {"X"}, 2);
    areas().select(2);
  }
  void TearDown() override {
    areas().closeAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  dbf::WorkAreas& areas() { return rt.service<dbf::WorkAreas>(); }
  dbf::WorkArea* open(const std::string& name, const std::vector<std::string>& names, int number) {
    const std::string path = dir_ + "/" + name + ".dbf";
    EXPECT_TRUE(areas().create(path, {{"NOME", 'C', 7, 0}}));
    dbf::WorkArea* w = areas().use(path, name, true, false, number);
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    for (const std::string& n : names) {
      EXPECT_TRUE(w->append(true));
      w->put(0, Value::text(n));
    }
    w->commit();
    return w;
  }
  // ZOOMWHILE over ANA in key order from `start` with `prefix`.
  Value zoomWhile(const char* start, const char* prefix, std::vector<Value> tail = {}) {
    std::vector<Value> args{num(3), num(10), num(8), txt("ANA"), num(1), txt("TRIM(NOME)"), txt(start), txt(prefix)};
    args.insert(args.end(), tail.begin(), tail.end());
    return call("ZOOMWHILE", args);
  }
  std::string chosenKey() { return ana->eof() ? std::string() : std::string(trimmed(ana->get(0).textCopy())); }
  static std::string trimmed(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }
  void expectCallerStateBack(int order, const std::string& filter) {
    EXPECT_EQ(areas().currentNumber(), 2);
    EXPECT_EQ(ana->order(), order);
    EXPECT_EQ(ana->filterText(), filter);
    EXPECT_TRUE(ana->scopeTop().isNil());
    EXPECT_TRUE(ana->scopeBottom().isNil());
  }

  std::string dir_;
  dbf::WorkArea* ana = nullptr;
};

TEST_F(ZoomTableTest, WhileListsOnlyThePrefixFromTheStartKey) {
  struct Case {
    const char* start;
    std::vector<int> keys;
    bool chosen;
    const char* key;
  };
  const Case cases[] = {
      {"CAS", {kEnter}, true, "CASA"},
      {"CAS", {kUp, kEnter}, true, "CARLI"},
      {"CB", {kEnter}, true, "CORTI"},
      {"", {kEnter}, true, "CARLI"},
      {"CAS", {kDown, kDown, kDown, kDown, kEnter}, true, "CORTI"},
      {"CAS", {kHome, kEnter}, true, "CARLI"},
      {"CAS", {kDown, kEsc}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " -> " + c.key);
    for (int k : c.keys) backend->key(k);
    EXPECT_EQ(zoomWhile(c.start, "C").asLogical(), c.chosen);
    if (c.chosen) {
      EXPECT_EQ(chosenKey(), c.key);
    }
    expectCallerStateBack(0, "");
    EXPECT_EQ(backend->scriptLeft(), 0u);
  }
}

TEST_F(ZoomTableTest, ShowsOnlyKeysWithThePrefix) {
  backend->keys({kHome, kEsc});
  zoomWhile("CAS", "C");
  const Screen& s = backend->snapshots.back();  // after Home
  // the rows are as wide as the line of the start record ("CASA")
  EXPECT_EQ(rowSlice(s, 4, 11, 5), "CARL\u2502");
  EXPECT_EQ(rowSlice(s, 5, 11, 4), "CASA");
  EXPECT_EQ(rowSlice(s, 6, 11, 4), "CORT");
  EXPECT_EQ(s.rowText(7).find("DINI"), std::string::npos);
  EXPECT_EQ(where(s, "BIANCHI").first, -1);
}

TEST_F(ZoomTableTest, OrderFilterScopeAndAreaComeBackWhateverTheOutcome) {
  ASSERT_TRUE(ana->setFilter("\"I\" $ NOME"));  // the caller's own filter
  backend->key(kEnter);
  EXPECT_TRUE(zoomWhile("", "C").asLogical());
  EXPECT_EQ(chosenKey(), "CARLI");  // the list ran under the caller's filter too
  expectCallerStateBack(0, "\"I\" $ NOME");

  // a filter of the list's own is dropped afterwards
  backend->keys({kDown, kEnter});
  std::vector<Value> tail{Value(), Value(), txt("\"S\" $ NOME")};
  EXPECT_TRUE(zoomWhile("", "C", tail).asLogical());
  EXPECT_EQ(chosenKey(), "CASA");  // CARLI has no "S"
  expectCallerStateBack(0, "\"I\" $ NOME");
}

TEST_F(ZoomTableTest, AnUnknownAliasIsTheEnginesErrorAndTheCallerKeepsItsArea) {
  try {
    call("ZOOMWHILE", {num(3), num(10), num(8), txt("NESSUNO"), num(1), txt("TRIM(NOME)"), txt(""), txt("C")});
    FAIL() << "no error raised";
  } catch (const ErrorUnwind& e) {
    ASSERT_TRUE(e.error());
    EXPECT_EQ(e.error()->description, "Alias inesistente");
  }
  expectCallerStateBack(0, "");
}

TEST_F(ZoomTableTest, NothingSelectableSaysSoAndRestores) {
  backend->key(kEnter);  // closes the box
  EXPECT_FALSE(zoomWhile("", "Z").asLogical());
  EXPECT_NE(where(firstWait(), "Nessuna registrazione selezionabile").first, -1);
  expectCallerStateBack(0, "");
}

TEST_F(ZoomTableTest, ScriptRunningOutStillRestores) {
  // the script ends while the list waits: the error passes, the state is back
  EXPECT_THROW(zoomWhile("", "C"), InputExhausted);
  expectCallerStateBack(0, "");
}

TEST_F(ZoomTableTest, RangeAndPlainZoomAndCentring) {
  backend->keys({kEnd, kEnter});
  EXPECT_TRUE(call("ZOOMRANGE", {num(3), num(10), num(8), txt("ANA"), num(1), txt("TRIM(NOME)"), txt("B"), txt("CASA")})
                  .asLogical());
  EXPECT_EQ(chosenKey(), "CASA");
  expectCallerStateBack(0, "");

  // ZOOM in natural order from record 4, centred with left -1
  backend->keys({kDown, kEnter});
  EXPECT_TRUE(call("ZOOM", {num(3), num(-1), num(8), txt("ANA"), num(0), txt("TRIM(NOME)"), num(4)}).asLogical());
  EXPECT_EQ(chosenKey(), "CASA");
  const Screen& s = backend->snapshots.back();
  const int width = 5;  // "CORTI", the first line shown
  EXPECT_EQ(s.glyphAt(3, (127 + 1 - width) / 2), glyph::frameStyle(1)[glyph::FramePieces::kTopLeft]);
}

TEST_F(ZoomTableTest, RightClickCancelsAndDoubleClickChooses) {
  backend->mouse(kRightDown, 4, 12);
  EXPECT_FALSE(zoomWhile("", "C").asLogical());
  backend->mouse(kLeftDouble, 5, 12);  // the second row: CASA
  EXPECT_TRUE(zoomWhile("", "C").asLogical());
  EXPECT_EQ(chosenKey(), "CASA");
  expectCallerStateBack(0, "");
}

// KEY2DESCR writes what an expression gives on the record of a key, found
// in the current area's order; the record pointer stays where it was.
TEST_F(ZoomTableTest, KeyToDescriptionReadsTheRecordOfTheKey) {
  registerFormEngine(rt);
  areas().select(1);
  ASSERT_TRUE(ana->setOrder(1));
  ASSERT_TRUE(ana->goTo(6));  // DINI
  call("KEY2DESCR", {txt("CORTI"), txt("LOWER(NOME)"), num(2), num(4), num(7)});
  EXPECT_EQ(rowSlice(screen(), 2, 4, 7), "corti");
  call("KEY2DESCR", {txt("ZETA"), txt("\"<\" + NOME + \">\""), num(3), num(4), num(7)});
  EXPECT_EQ(rowSlice(screen(), 3, 4, 9), "<       >");  // no such key: blank fields
  EXPECT_EQ(ana->recno(), 6u);
}

}  // namespace
}  // namespace kob::forms::test
