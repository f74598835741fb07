// The journal fields the registers read from the record's bytes read as
// the table reads them: amounts at the cent, texts, letters and dates, also
// from the bytes of a record that is not current.
#include <gtest/gtest.h>

#include <string>

#include "books/vat/journal_fields.h"
#include "platform/core/cents.h"
#include "tests/books/vat/register_fixture.h"

namespace kob::vat::test {
namespace {

TEST_F(MonthTest, JournalFieldsReadAsTheTable) {
  struct Case {
    double debit, credit, vat;
    int64_t debitCents, creditCents, vatCents;
  };
  const Case cases[] = {{0, 0, 0, 0, 0, 0},
                        {0.01, -0.01, 0.5, 1, -1, 50},
                        {12.5, -1234.56, -99.99, 1250, -123456, -9999},
                        {999999999.99, -99999999.99, 999999.99, 99999999999, -9999999999, 99999999}};
  std::vector<uint32_t> records;
  for (const Case& c : cases) {
    records.push_back(appendAsIs("mov", {{"DATA", Value::date(day(3, 7))},
                                         {"CAUS", txt("V ")},
                                         {"CDOC", txt("V")},
                                         {"NDOC", txt("000001")},
                                         {"RIGA", txt("J")},
                                         {"DARE", num(c.debit)},
                                         {"AVERE", num(c.credit)},
                                         {"IVA", num(c.vat)}}));
    ASSERT_NE(records.back(), 0u);
  }
  dbf::WorkArea& mov = area("mov");
  const JournalFields f(mov);
  ASSERT_TRUE(f.readsBytes());
  // The last record's bytes, kept while the others are read.
  ASSERT_TRUE(mov.goTo(records.back()));
  const std::string last = mov.table().recordBytes();
  for (size_t i = 0; i < records.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(mov.goTo(records[i]));
    EXPECT_EQ(f.cents(mov, JournalFields::DARE), c.debitCents) << i;
    EXPECT_EQ(f.cents(mov, JournalFields::AVERE), c.creditCents) << i;
    EXPECT_EQ(f.cents(mov, JournalFields::IVA), c.vatCents) << i;
    EXPECT_EQ(f.cents(mov, JournalFields::DARE), mov.cents("DARE").count()) << i;
    EXPECT_EQ(f.cents(mov, JournalFields::AVERE), mov.cents("AVERE").count()) << i;
  }
  // The bytes of a record not current read as the record itself does.
  ASSERT_TRUE(mov.goTo(records.front()));
  for (JournalFields::Field field : {JournalFields::CAUS, JournalFields::NDOC, JournalFields::RIGA, JournalFields::CONTIP})
    EXPECT_EQ(std::string(f.view(last, field)), f.text(mov, field)) << field;
  EXPECT_EQ(f.letter(last, JournalFields::RIGA), 'J');
  EXPECT_EQ(f.letter(last, JournalFields::CONTIP), ' ');
  EXPECT_EQ(f.date(last, JournalFields::DATA), day(3, 7));
  EXPECT_EQ(f.date(last, JournalFields::DDOCUM), Date());
  EXPECT_TRUE(f.is(last, JournalFields::CDOC, "V"));
}

}  // namespace
}  // namespace kob::vat::test
