// STATMOV over a small journal: documents counted by their "A" rows and
// class, every row, the warehouse rows only when the company has the table,
// deleted records left out; and the box shown.
#include "books/company/settings/settings_stats.h"

#include <gtest/gtest.h>

#include "platform/core/picture.h"
#include "settings_fixture.h"

namespace kob::company::test {
namespace {

struct Row {
  const char* riga;
  const char* cdoc;
  bool deleted;
};

struct StatsCase {
  std::vector<Row> journal;
  int warehouseRows;  // -1: no warehouse table
  MovementCounts expected;
};

class StatsTest : public SettingsTest, public ::testing::WithParamInterface<StatsCase> {
 protected:
  void addRows(const char* table, const std::vector<Row>& rows) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt(table)}));
    dbf::WorkArea* a = areas().find(table);
    ASSERT_NE(a, nullptr);
    for (const Row& r : rows) {
      ASSERT_TRUE(a->append(false));
      a->put(a->fieldPos("RIGA") - 1, txt(r.riga));
      a->put(a->fieldPos("CDOC") - 1, txt(r.cdoc));
      a->put(a->fieldPos("NDOC") - 1, txt("000001"));
      if (r.deleted) a->setDeleted(true);
      a->commit();
    }
    a->unlock(0);
    areas().closeAll();
  }
};

TEST_P(StatsTest, CountsDocumentsRowsAndWarehouseRows) {
  const StatsCase& c = GetParam();
  addRows("mov", c.journal);
  if (c.warehouseRows >= 0)
    addRows("mag", std::vector<Row>(static_cast<size_t>(c.warehouseRows), Row{"A", "V", false}));
  std::optional<MovementCounts> got = MovementStats::count(rt);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->purchases, c.expected.purchases);
  EXPECT_EQ(got->sales, c.expected.sales);
  EXPECT_EQ(got->others, c.expected.others);
  EXPECT_EQ(got->rows, c.expected.rows);
  EXPECT_EQ(got->warehouseRows, c.expected.warehouseRows);
  EXPECT_TRUE(areas().openAreas().empty());
  // No warehouse table was made by the count.
  EXPECT_EQ(exists("mag001.dbf"), c.warehouseRows >= 0);

  backend->key(kob::key::kEnter);
  EXPECT_FALSE(call("STATMOV").asLogical());
  EXPECT_TRUE(sawText("STATISTICHE MOVIMENTI AZIENDA"));
  EXPECT_TRUE(sawText("N. Movimenti Contabili" +
                      Picture::parse("@E 99,999,999").format(Value::number(double(c.expected.rows)), rt.settings())));
  EXPECT_EQ(sawText("N. Movimenti Magazzino"), c.expected.warehouseRows > 0);
}

const std::vector<Row> kJournal = {
    {"A", "A", false}, {"B", "A", false}, {"C", "A", false},  // purchase invoice, 3 rows
    {"A", "V", false}, {"B", "V", false},                     // sales invoice
    {"A", "V", false}, {"B", "V", false},                     // sales invoice
    {"A", "P", false}, {"B", "P", false},                     // other document
    {"A", "A", true},  {"B", "A", true},                      // deleted purchase
};

INSTANTIATE_TEST_SUITE_P(Settings, StatsTest,
                         ::testing::Values(StatsCase{kJournal, -1, {1, 2, 1, 9, 0}},
                                           StatsCase{kJournal, 3, {1, 2, 1, 9, 3}}, StatsCase{{}, 0, {0, 0, 0, 0, 0}}));

}  // namespace
}  // namespace kob::company::test
