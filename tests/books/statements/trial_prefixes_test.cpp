// The "G" accounts of the trial balance read from the records' bytes and put
// in key order, against the walk of the key, over a table of cases: the same
// accounts in the same order with the same amounts, and `prs` left where the
// walk leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/statements/key_order.h"
#include "books/statements/trial_prefixes.h"
#include "tests/books/statements/statements_fixture.h"

namespace kob::statements::test {
namespace {

class TrialPrefixesTest : public StatementsTest {
 protected:
  // One record of `prs`: type, code, sub-account and amounts. `deleted` marks the record after it
  // is appended.
  struct Row {
    const char* type;
    const char* code;
    const char* sub;
    double debit, credit;
    bool deleted = false;
  };
  // hideDeleted becomes rt.settings().deleted once filling is over, and a non-empty filter is set
  // on `prs` last.
  struct Case {
    const char* what;
    std::vector<Row> rows;
    bool hideDeleted = false;
    const char* filter = "";
  };

  void SetUp() override {
    StatementsTest::SetUp();
    // The areas the base SetUp leaves open are closed, so NETAPRFILE opens the tables again, `prs`
    // among them.
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7prs")}));
  }
  // The table holds the rows of the case alone: the rows of the case before
  // are deleted, as another workstation would leave them.
  void fill(const Case& c) {
    dbf::WorkArea& prs = area("prs");
    // The previous case's filter is cleared and deleted records are made visible, so the loop
    // below reaches every record.
    ASSERT_TRUE(prs.setFilter(""));
    rt.settings().deleted = false;
    // Records are only marked, never removed, so recCount grows from case to case. Each pass meets
    // the earlier cases' rows again and skips those already deleted.
    for (uint32_t r = 1; r <= prs.table().recCount(); ++r) {
      ASSERT_TRUE(prs.goTo(r));
      if (prs.deleted()) continue;
      ASSERT_TRUE(prs.lockRecord(r, false));
      prs.setDeleted(true);
      ASSERT_TRUE(prs.commit());
      prs.unlock(0);
    }
    for (const Row& row : c.rows) {
      // appendAsIs gives the new record number, or zero when the append fails.
      const uint32_t r = appendAsIs("prs", {{"CONTIP", txt(row.type)}, {"CODICE", txt(row.code)}, {"SCONTO", txt(row.sub)},
                                            {"EDARE", num(row.debit)}, {"EAVERE", num(row.credit)}});
      ASSERT_NE(r, 0u) << c.what;
      if (!row.deleted) continue;
      ASSERT_TRUE(prs.lockRecord(r, false));
      prs.setDeleted(true);
      ASSERT_TRUE(prs.commit());
      prs.unlock(0);
    }
    // Settings and filter are applied only after filling, so neither hides records from the
    // deletion loop or the appends.
    rt.settings().deleted = c.hideDeleted;
    if (*c.filter) {
      ASSERT_TRUE(prs.setFilter(c.filter));
    }
  }
  // "code|sub|debit|credit" of every account, then where `prs` stands.
  std::vector<std::string> readWith(TrialReading reading) {
    dbf::WorkArea& prs = area("prs");
    prs.setOrder(0);
    prs.goTop();
    TrialPrefixes prefixes(prs, reading);
    std::vector<std::string> out;
    for (const TrialAccount& a : prefixes.all())
      out.push_back(a.code + "|" + a.subAccount + "|" + std::to_string(a.debit.count()) + "|" +
                    std::to_string(a.credit.count()));
    out.push_back("order " + std::to_string(prs.order()) + (prs.eof() ? " eof" : " at " + std::to_string(prs.recno())));
    return out;
  }
};

TEST_F(TrialPrefixesTest, TheRecordsInKeyOrderAreWhatTheWalkMeets) {
  const std::vector<Case> cases = {
      {"empty table", {}},
      {"no G row", {{"C", "000001", "", 5, 0}, {"F", "000002", "", 0, 5}}},
      {"in key order", {{"G", "110101", "", 100, 0}, {"G", "110201", "000001", 30, 0}, {"G", "210101", "", 0, 400}}},
      {"out of key order",
       {{"G", "210101", "", 0, 400}, {"G", "110201", "000002", 1, 2}, {"G", "110201", "000001", 30, 0},
        {"G", "11    ", "", 7, 0}, {"G", "110101", "", 100, 0}}},
      {"duplicate keys keep record order",
       {{"G", "110101", "", 1, 0}, {"G", "100101", "", 2, 0}, {"G", "110101", "", 3, 0}, {"G", "110101", "", 4, 0}}},
      {"rows of other types between",
       {{"H", "000001", "", 9, 9}, {"G", "140101", "", 10, 0}, {"C", "000001", "", 122, 0}, {"", "", "", 1, 1},
        {"G", "100101", "", 0, 20}, {"F", "000002", "", 0, 61}, {"g", "100101", "", 5, 5}, {"A", "100101", "", 3, 3}}},
      {"deleted rows shown",
       {{"G", "300101", "", 50, 0, true}, {"G", "100101", "", 1, 0}, {"G", "200101", "", 2, 0, true},
        {"G", "100101", "", 3, 0}}},
      {"deleted rows hidden",
       {{"G", "300101", "", 50, 0, true}, {"G", "100101", "", 1, 0}, {"G", "200101", "", 2, 0, true},
        {"G", "100101", "", 3, 0}},
       true},
      {"the last G row deleted", {{"G", "100101", "", 1, 0}, {"G", "900101", "", 2, 0, true}, {"H", "000001", "", 1, 0}}},
      {"accented and lower-case codes",
       {{"G", "b00101", "", 1, 0}, {"G", "\xC0" "00101", "", 2, 0}, {"G", "B00101", "", 3, 0},
        {"G", "A00101", "", 4, 0}, {"G", "\xC8" "00101", "", 5, 0}, {"G", "F00101", "", 6, 0}}},
      {"amounts of every sign and size",
       {{"G", "100101", "", 1234567890.12, 0.01}, {"G", "100102", "", -0.5, -7}, {"G", "100103", "", 0, 0}}},
      {"a filter: the walk",
       {{"G", "200101", "", 2, 0}, {"G", "100101", "", 1, 0}, {"G", "300101", "", 3, 0}},
       false,
       "CODICE <> '2'"},
  };
  for (const Case& c : cases) {
    fill(c);
    dbf::WorkArea& prs = area("prs");
    prs.setOrder(1);
    // With order 1 set, KeyOrder::follows holds exactly in the cases without a filter.
    EXPECT_EQ(KeyOrder::follows(prs), *c.filter == '\0') << c.what;
    const std::vector<std::string> walked = readWith(TrialReading::walk);
    // The walk is the reference. The records reading must match it account by account, amount by
    // amount and in the final position of `prs`.
    EXPECT_EQ(readWith(TrialReading::records), walked) << c.what;
  }
}

TEST_F(TrialPrefixesTest, TheWalkItselfAsExpected) {
  fill({"", {{"G", "210101", "", 0, 400}, {"C", "000001", "", 5, 0}, {"G", "110101", "", 100, 0, true},
             {"G", "110101", "", 1.5, 0}, {"G", "\xC0" "00101", "", 2, 0}, {"G", "B00101", "", 3, 0}}});
  // Trace: the "C" row is left out. The deleted 110101 row's 100 is not counted even though
  // deleted rows are shown, so 110101 holds 150 cents. A credit of 400 is 40000 cents. The code
  // starting with byte 0xC0 sorts after 210101 and before B00101, and both readings end at eof in
  // order 1.
  const std::vector<std::string> expected = {"110101|      |150|0", "210101|      |0|40000",
                                             "\xC0" "00101|      |200|0", "B00101|      |300|0", "order 1 eof"};
  EXPECT_EQ(readWith(TrialReading::records), expected);
  EXPECT_EQ(readWith(TrialReading::walk), expected);
}

}  // namespace
}  // namespace kob::statements::test
