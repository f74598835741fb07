// The lists over a table (ZOOM, ZOOMWHILE, ZOOMRANGE): the key prefix and
// range, the start key, choosing and cancelling, the empty list, and the
// caller's work area, order, filter and scope put back whatever happens.
#include <gtest/gtest.h>

#include "picklist_fixture.h"
#include "picklist_table_fake.h"
#include "platform/console/keys.h"

namespace kob::forms::test {
namespace {

using namespace kob::key;

class ZoomTableTest : public PickListTest {
 protected:
  ZoomTableTest() : t(rt.service<FakeTables>()) {
    t.install(rt);
    FakeArea ana;
    ana.alias = "ANA";
    ana.keys = {"ROSSI", "CARLI", "BIANCHI", "CORTI", "CASA", "DINI"};
    FakeArea other;
    other.alias = "ALTRO";
    other.keys = {"X"};
    t.areas = {ana, other};
    t.current = 2;  // the caller works in another area
  }
  // ZOOMWHILE over ANA in key order from `start` with `prefix`.
  Value zoomWhile(const char* start, const char* prefix, std::vector<Value> tail = {}) {
    std::vector<Value> args{num(3), num(10), num(8), txt("ANA"), num(1), txt("FAKEKEY()"), txt(start), txt(prefix)};
    args.insert(args.end(), tail.begin(), tail.end());
    return call("ZOOMWHILE", args);
  }
  std::string chosenKey() { return t.area(1).keys[static_cast<size_t>(t.area(1).recno - 1)]; }
  void expectCallerStateBack(int order, const std::string& filter) {
    EXPECT_EQ(t.current, 2);
    EXPECT_EQ(t.area(1).order, order);
    EXPECT_EQ(t.area(1).filter, filter);
    EXPECT_TRUE(t.area(1).top.isNil());
    EXPECT_TRUE(t.area(1).bottom.isNil());
  }

  FakeTables& t;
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
  t.area(1).order = 0;
  t.area(1).filter = "I";  // the caller's own filter
  backend->key(kEnter);
  EXPECT_TRUE(zoomWhile("", "C").asLogical());
  EXPECT_EQ(chosenKey(), "CARLI");  // the list ran under the caller's filter too
  expectCallerStateBack(0, "I");

  // a filter of the list's own is dropped afterwards
  backend->keys({kDown, kEnter});
  std::vector<Value> tail{Value(), Value(), txt("S")};
  EXPECT_TRUE(zoomWhile("", "C", tail).asLogical());
  EXPECT_EQ(chosenKey(), "CASA");  // CARLI has no "S"
  expectCallerStateBack(0, "I");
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
  EXPECT_TRUE(call("ZOOMRANGE", {num(3), num(10), num(8), txt("ANA"), num(1), txt("FAKEKEY()"), txt("B"), txt("CASA")})
                  .asLogical());
  EXPECT_EQ(chosenKey(), "CASA");
  expectCallerStateBack(0, "");

  // ZOOM in natural order from record 4, centred with left -1
  backend->keys({kDown, kEnter});
  EXPECT_TRUE(call("ZOOM", {num(3), num(-1), num(8), txt("ANA"), num(0), txt("FAKEKEY()"), num(4)}).asLogical());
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

}  // namespace
}  // namespace kob::forms::test
