// What the opening reads of the previous year: the rows of customers and
// suppliers, the closing rows, the withholding rows and the rows that refer
// to an item; not the other rows of the accounts, the progressives or the
// warehouse. Read from a closed fixture year, it holds exactly the rows of
// the whole books that it keeps, with the same freeze flags, chart types
// and names.
#include <gtest/gtest.h>

#include <algorithm>

#include "books/yearend/opening_source.h"
#include "tests/books/yearend/yearend_fixture.h"

namespace kob::yearend::test {
namespace {

using common::PartyKind;
using common::RowLetter;

struct ReadCase {
  const char* name;
  PartyKind kind;
  const char* type;
  RowLetter letter;
  const char* refNumber;
  bool read;
};

class OpeningReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(OpeningReads, RowKeptOrLeft) {
  const ReadCase c = GetParam();
  books::BookRow r;
  r.kind = c.kind;
  r.type = c.type;
  r.letter = c.letter;
  r.refNumber = c.refNumber;
  EXPECT_EQ(openingReads(r), c.read);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OpeningReads,
    ::testing::Values(ReadCase{"customer", PartyKind::Customer, "V ", RowLetter::Head, "      ", true},
                      ReadCase{"supplier", PartyKind::Supplier, "A ", RowLetter::Head, "      ", true},
                      ReadCase{"revenue", PartyKind::Account, "V ", RowLetter::SalesVat, "      ", false},
                      ReadCase{"cost", PartyKind::Account, "P ", RowLetter::Row, "      ", false},
                      ReadCase{"closing", PartyKind::Account, "BC", RowLetter::Row, "      ", true},
                      ReadCase{"secondSeries", PartyKind::Account, "WC", RowLetter::Row, "      ", true},
                      ReadCase{"withholding", PartyKind::Account, "A ", RowLetter::Withholding, "      ", true},
                      ReadCase{"paymentOfAnItem", PartyKind::Account, "P ", RowLetter::Row, "000001", true}),
    [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

class OpeningSourceTest : public YearEndTest {
 protected:
  static std::string text(const books::BookRow& r) {
    return r.date.dtos() + r.type + r.cls + r.number + common::fieldText(r.letter) + common::fieldText(r.kind) + r.code +
           r.sub + r.debit.plain() + "/" + r.credit.plain() + "/" + r.vat.plain() + r.vatCode + r.descr + r.refType +
           r.refNumber + r.refDate.dtos() + r.dueDate.dtos() + r.invoiceNumber + r.protocol + r.counterpart +
           r.vatStatus + r.user;
  }
};

TEST_F(OpeningSourceTest, HoldsTheKeptRowsOfTheWholeBooks) {
  closedYear();
  areas().closeAll();
  const books::BookData whole = data(2025);
  books::BookData read;
  std::string problem;
  files::FileSystem fs;
  ASSERT_TRUE(readOpeningSource(fs, folder(2025), "001", read, problem)) << problem;
  std::vector<uint32_t> expected, got;
  for (const books::BookRow& r : whole.rows)
    if (openingReads(r)) expected.push_back(r.recno);
  for (const books::BookRow& r : read.rows) got.push_back(r.recno);
  EXPECT_EQ(got, expected);
  EXPECT_LT(read.rows.size(), whole.rows.size());  // the fixture's revenue and cost rows stay out
  for (size_t i = 0; i < read.rows.size(); ++i) {
    const books::BookRow& a = read.rows[i];
    const auto b = std::find_if(whole.rows.begin(), whole.rows.end(), [&](const books::BookRow& r) { return r.recno == a.recno; });
    ASSERT_NE(b, whole.rows.end());
    EXPECT_EQ(text(a), text(*b)) << a.recno;
  }
  EXPECT_EQ(read.freezeFlags, whole.freezeFlags);
  EXPECT_EQ(read.chartTypes, whole.chartTypes);
  ASSERT_EQ(read.parties.size(), whole.parties.size());
  for (const auto& [key, p] : whole.parties) EXPECT_EQ(read.parties.at(key).name, p.name) << key;
  EXPECT_TRUE(read.progressives.empty());
  EXPECT_TRUE(read.goods.empty());
}

TEST_F(OpeningSourceTest, MissingJournalIsTold) {
  books::BookData read;
  std::string problem;
  files::FileSystem fs;
  EXPECT_FALSE(readOpeningSource(fs, root + "/nessuna", "001", read, problem));
  EXPECT_NE(problem.find("archivio dei movimenti"), std::string::npos) << problem;
}

}  // namespace
}  // namespace kob::yearend::test
