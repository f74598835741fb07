// Records read from their bytes and sorted as the controlling tag orders
// them, against the walk of the tag: over tags of every kind a reading may
// meet (FOR conditions, dates in the key, keys cut short, tags it must
// leave to the walk), and over the tables the XBRL instance reads in the
// order of their first key, the items of `rcx` and the rows of a scheme of
// `rcl`, with tables of cases (out of order, equal keys, deleted rows shown
// and hidden, other types between, accented texts, keys longer than the
// index keeps).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/statements/key_order.h"
#include "books/statements/scheme_eval.h"
#include "books/statements/xbrl_source.h"
#include "tests/books/statements/statements_fixture.h"

namespace kob::statements::test {
namespace {

class KeyOrderTest : public StatementsTest {
 protected:
  void SetUp() override {
    StatementsTest::SetUp();
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7*prs\xA7*rcl\xA7*prr\xA7*rcx")}));
  }
  void erase(dbf::WorkArea& a, uint32_t recno) {
    ASSERT_TRUE(a.goTo(recno));
    a.setDeleted(true);
    ASSERT_TRUE(a.commit());
  }
  static std::string factText(const XbrlFact& f) {
    return f.tag + "|" + f.periodType + "|" + std::to_string(f.current.count()) + "|" +
           std::to_string(f.previous.count());
  }
  // The items as the walk of the key meets them.
  std::vector<std::string> walkedItems() {
    std::vector<std::string> out;
    dbf::WorkArea& rcx = area("rcx");
    rcx.setOrder(1);
    for (rcx.goTop(); !rcx.eof(); rcx.skip(1)) {
      const std::string type = trimmed(rcx.text("TIPO"));
      out.push_back(factText({trimmed(rcx.text("TAG_XBRL")), type.empty() ? 'i' : type[0], rcx.cents("VALAC"),
                              rcx.cents("VALAP1")}));
    }
    return out;
  }
};

TEST_F(KeyOrderTest, EveryTagItFollowsSortsAsItsWalk) {
  ASSERT_TRUE(areas().create(dir + "/righe.dbf", {{"NAME", 'C', 8, 0}, {"KIND", 'C', 1, 0}, {"DAY", 'D', 8, 0}}));
  dbf::WorkArea* a = areas().use(dir + "/righe.dbf", "righe", true, false);
  ASSERT_NE(a, nullptr);
  struct Record {
    const char* name;
    const char* kind;
    int day;
    bool deleted;
  };
  const Record records[] = {{"VERDI", "A", 3, false}, {"bianchi", "B", 1, false}, {"\xC8MILIO", "A", 2, false},
                            {"ROSSI", "A", 3, true},   {"VERDI", "B", 1, false},   {"EMILIO", "A", 2, false},
                            {"", "A", 0, false},       {"ROSSI", "C", 5, false},   {"NERI", "", 4, false},
                            {"BIANCHI", "A", 1, true}, {"VERDI", "A", 3, false}};
  for (const Record& r : records) {
    ASSERT_TRUE(a->append(false));
    a->put(0, txt(r.name));
    a->put(1, txt(r.kind));
    if (r.day > 0) a->put(2, Value::date(Date::fromYmd(2026, 1, r.day)));
    a->setDeleted(r.deleted);
    ASSERT_TRUE(a->commit());
  }
  struct Tag {
    const char* name;
    const char* key;
    const char* forCond;
    bool unique, descending, follows;
  };
  const Tag tags[] = {
      {"BYNAME", "NAME", "", false, false, true},
      {"LIVE", "KIND+NAME", "!DELETED()", false, false, true},
      {"KINDA", "NAME+KIND", "KIND == 'A'", false, false, true},           // a condition read from the bytes
      {"NOTB", "KIND+NAME", "!(KIND == 'B') .AND. !EMPTY(NAME)", false, false, true},
      {"BYDAY", "DTOS(DAY)+NAME", "", false, false, true},                // dates in the key
      {"SHORT", "LEFT(NAME,2)", "", false, false, false},                 // a key the recipe does not read
      {"UNIQ", "NAME", "", true, false, false},
      {"DESC", "NAME", "", false, true, false},
      {"DUE", "NAME", "VAL(KIND) > 0", false, false, false},             // a condition it does not read
  };
  for (const Tag& t : tags) {
    dbf::IndexRequest request;
    request.file = std::string("mem:righe_") + t.name;
    request.tag = t.name;
    request.key = t.key;
    request.forCond = t.forCond;
    request.unique = t.unique;
    request.descending = t.descending;
    ASSERT_TRUE(a->createIndex(request)) << t.name;
  }
  for (const bool hideDeleted : {false, true}) {
    rt.settings().deleted = hideDeleted;
    for (int n = 1; n <= a->orderCount(); ++n) {
      const Tag& t = tags[n - 1];
      ASSERT_TRUE(a->setOrder(n));
      ASSERT_EQ(KeyOrder::follows(*a), t.follows) << t.name;
      if (!t.follows) continue;
      std::vector<uint32_t> walked;
      for (a->goTop(); !a->eof(); a->skip(1)) walked.push_back(a->recno());
      KeyOrder order(*a);
      ASSERT_TRUE(order.visit([](uint32_t, std::string_view) { return true; })) << t.name;
      std::vector<uint32_t> read;
      for (const uint32_t place : order.ordered()) read.push_back(order.recno(place));
      EXPECT_EQ(read, walked) << t.name << (hideDeleted ? " deleted hidden" : "");
    }
  }
  rt.settings().deleted = false;
  // A filter, a scope or a relation leaves the reading to the walk.
  ASSERT_TRUE(a->setOrder(1));
  ASSERT_TRUE(a->setFilter("KIND == 'A'"));
  EXPECT_FALSE(KeyOrder::follows(*a));
  ASSERT_TRUE(a->setFilter(""));
  a->setScope(txt("B"), Value());
  EXPECT_FALSE(KeyOrder::follows(*a));
  a->setScope(Value(), Value());
  EXPECT_TRUE(KeyOrder::follows(*a));
}

TEST_F(KeyOrderTest, TheItemsAreThoseOfTheWalkInItsOrder) {
  struct Item {
    std::string tag;
    const char* type;
    double current, previous;
    bool deleted = false;
  };
  struct Case {
    const char* what;
    std::vector<Item> items;
    bool hideDeleted = false;
  };
  const std::string longTag(245, 'X');
  const std::vector<Case> cases = {
      {"none", {}},
      {"out of order", {{"itcc-ci:B", "i", 1, 2}, {"itcc-ci:A", "d", 3, 4}, {"itcc-ci:C", "", -5.5, 0}}},
      {"equal tags in record order", {{"itcc-ci:B", "i", 1, 0}, {"itcc-ci:A", "i", 2, 0}, {"itcc-ci:B", "d", 3, 0}}},
      {"deleted shown", {{"itcc-ci:B", "i", 1, 0, true}, {"itcc-ci:A", "i", 2, 0}, {"itcc-ci:C", "i", 3, 0, true}}},
      {"deleted hidden", {{"itcc-ci:B", "i", 1, 0, true}, {"itcc-ci:A", "i", 2, 0}, {"itcc-ci:C", "i", 3, 0}}, true},
      {"accented and lower case", {{"b", "i", 1, 0}, {"\xC8", "i", 2, 0}, {"F", "i", 3, 0}, {"E", "i", 4, 0}}},
      {"alike past the key's length", {{longTag + "2", "i", 1, 0}, {longTag + "1", "i", 2, 0}, {"Z", "i", 3, 0}}},
  };
  for (const Case& c : cases) {
    dbf::WorkArea& rcx = area("rcx");
    rt.settings().deleted = false;
    ASSERT_TRUE(rcx.zap());
    for (const Item& i : c.items) {
      const uint32_t r = appendAsIs("rcx", {{"TAG_XBRL", txt(i.tag)}, {"TIPO", txt(i.type)},
                                            {"VALAC", num(i.current)}, {"VALAP1", num(i.previous)}});
      ASSERT_NE(r, 0u) << c.what;
      if (i.deleted) erase(rcx, r);
    }
    rt.settings().deleted = c.hideDeleted;
    rcx.setOrder(1);
    EXPECT_TRUE(KeyOrder::follows(rcx)) << c.what;
    std::vector<std::string> read;
    for (const XbrlFact& f : rcxItems(rt)) read.push_back(factText(f));
    EXPECT_EQ(read, walkedItems()) << c.what;
  }
  rt.settings().deleted = false;
}

// The rows of a scheme evaluated in row order from the records, as the walk
// of the key evaluates them (a filter makes the evaluation walk): the same
// values, accounts, anomalies and `rcl` left on the same record.
TEST_F(KeyOrderTest, TheSchemeRowsAreThoseOfTheWalkInItsOrder) {
  for (const auto& [code, debit, credit] : std::vector<std::tuple<const char*, double, double>>{
           {"110101", 100, 0}, {"110201", 30, 0}, {"210101", 0, 400}, {"210301", 5, 0}})
    appendAsIs("prs", {{"CONTIP", txt("G")}, {"CODICE", txt(code)}, {"EDARE", num(debit)}, {"EAVERE", num(credit)}});
  struct Row {
    const char* type;
    const char* row;
    const char* formula;
    bool deleted = false;
  };
  struct Case {
    const char* what;
    std::vector<Row> rows;
    bool hideDeleted = false;
  };
  const std::vector<Case> cases = {
      {"none of the type", {{"TSU", "00010", "C1"}}},
      {"out of order", {{"TST", "00030", "R20+1"}, {"TST", "00010", "11"}, {"TST", "00020", "R10+21"}}},
      {"other types between",
       {{"TSU", "00010", "C1"}, {"TST", "00020", "R10*C2"}, {"TS", "00010", "C3"}, {"TST", "00010", "2103"},
        {"TSV", "00005", "C4"}, {"tst", "00010", "C5"}}},
      {"deleted shown",
       {{"TST", "00020", "R10+C1"}, {"TST", "00015", "C99", true}, {"TST", "00010", "1102"}, {"TSU", "00001", "C1"}}},
      {"deleted hidden",
       {{"TST", "00020", "R10+C1"}, {"TST", "00015", "C99", true}, {"TST", "00010", "1102"}, {"TSU", "00001", "C1"}},
       true},
      {"the last row deleted", {{"TST", "00010", "11"}, {"TST", "00090", "C9", true}}},
      {"a row twice", {{"TST", "00010", "C1"}, {"TST", "00020", "R10+C1"}, {"TST", "00010", "C7"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> runs[2];
    for (const bool walk : {false, true}) {
      dbf::WorkArea& rcl = area("rcl");
      rt.settings().deleted = false;
      ASSERT_TRUE(rcl.setFilter(""));
      ASSERT_TRUE(rcl.zap());
      for (const Row& r : c.rows) {
        const uint32_t n = appendAsIs("rcl", {{"TIPO", txt(r.type)}, {"RIGA", txt(r.row)}, {"FORM", txt(r.formula)}});
        ASSERT_NE(n, 0u) << c.what;
        if (r.deleted) erase(rcl, n);
      }
      rt.settings().deleted = c.hideDeleted;
      rcl.setOrder(1);
      if (walk) {
        ASSERT_TRUE(rcl.setFilter(".T."));
      }
      EXPECT_EQ(KeyOrder::follows(rcl), !walk) << c.what;
      const SchemeRun run = evaluateScheme(rt, "TST", "");
      ASSERT_TRUE(run.ok()) << c.what << " " << run.message;
      std::vector<std::string>& out = runs[walk];
      out.push_back(run.found ? "found" : "not found");
      for (const auto& [row, value] : run.values) out.push_back(row + "=" + std::to_string(value));
      for (const UsedAccount& u : run.used) out.push_back(u.row + " " + u.code);
      out.push_back(run.anomalies);
      out.push_back(rcl.eof() ? "eof" : "at " + std::to_string(rcl.recno()));
    }
    EXPECT_EQ(runs[0], runs[1]) << c.what;
  }
  rt.settings().deleted = false;
}

}  // namespace
}  // namespace kob::statements::test
