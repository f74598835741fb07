// The bank-receipt file's fields and records: FORMATTAM, the instalments,
// the golden file of one invoice and the independent checker.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "books/bank/riba_records.h"
#include "riba_checker.h"

namespace kob::bank::test {
namespace {

// The values fill Creditor in declaration order. The first, "AB123", is the same SIA code that the
// tests pass to supportName.
Creditor creditor() {
  return {"AB123", "IT60X0542811101000000123456", "AZIENDA PILOTA SRL", "VIA ROMA 1 MILANO", "01234567890"};
}

// Builds a base disposition for one customer. Each test sets the due date and amount itself, and
// the instalment fields where it needs them.
Disposition customer() {
  Disposition d;
  d.invoiceNumber = "000041";
  d.invoiceDate = Date::fromYmd(2026, 1, 31);
  d.name = "CLIENTE UNO SPA";
  d.vatOrFiscal = "09876543210";
  d.address = "VIA VERDI 2";
  d.postcode = "20100";
  d.town = "MILANO";
  d.province = "MI";
  d.iban = "IT02L1234567890123456789012";
  return d;
}

// Reads the golden file whole in binary mode, so record endings are compared byte for byte. If the
// file cannot be opened, the string comes back empty and the comparison fails.
std::string golden(const char* name) {
  std::ifstream in(std::string(KOB_SOURCE_DIR) + "/tests/books/bank/golden/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RibaRecords, FieldKinds) {
  struct Case {
    Value v;
    const char* kind;
    int length;
    std::string out;
  };
  // The cases fix the rules. AN pads on the right with blanks and truncates. NU fills with zeros
  // on the left. Numbers round half up: 12.6 gives 13 and 12.5 gives 00013. Zero is blank as AN
  // and zeros as NU. DT writes ddmmyy, so 5 Feb 2026 becomes 050226.
  const Case cases[] = {
      {Value::text("ABC"), "AN", 5, "ABC  "},
      {Value::text("ABCDEFG"), "AN", 4, "ABCD"},
      {Value::number(12.6), "AN", 4, "13  "},
      {Value::number(0), "AN", 3, "   "},
      {Value::number(12.5), "NU", 5, "00013"},
      {Value::text("42"), "NU", 4, "0042"},
      {Value::number(0), "NU", 3, "000"},
      {Value::date(Date::fromYmd(2026, 2, 5)), "DT", 6, "050226"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatField(c.v, c.kind, c.length), c.out) << c.kind << " " << c.out;
  // An unknown kind yields a result that tests false, not a padded string.
  EXPECT_FALSE(formatField(Value::text("x"), "XX", 3));
}

TEST(RibaRecords, InstalmentsTakeTheRemainderLast) {
  // 100000 split in 3 gives a quotient of 33333 with 1 left over. The last part takes it and
  // becomes 33334.
  const std::vector<Cents> parts = instalments(Cents::whole(100000), 3);
  EXPECT_EQ(parts, (std::vector<Cents>{Cents::whole(33333), Cents::whole(33333), Cents::whole(33334)}));
  EXPECT_EQ(instalments(Cents::whole(10000), 1), std::vector<Cents>{Cents::whole(10000)});
  EXPECT_EQ(instalments(Cents::whole(1), 2), (std::vector<Cents>{Cents::whole(1), Cents::whole(0)}));
}

TEST(RibaRecords, OneInvoiceOneInstalmentMatchesTheGoldenFile) {
  RibaRecords file(creditor(), Date::fromYmd(2026, 2, 15),
                   supportName("AB123", "05428", Date::fromYmd(2026, 2, 15), 1));
  Disposition d = customer();
  d.due = Date::fromYmd(2026, 2, 28);
  d.amount = Cents::whole(122000);
  file.add(d);
  // The total given to finish is the sum of the dispositions added, here the one amount of 122000.
  const std::string text = file.finish(Cents::whole(122000));
  EXPECT_EQ(text, golden("riba_one.txt"));
  const RibaCheck c = checkRibaFile(text);
  EXPECT_TRUE(c.faults.empty()) << c.faults.front();
  EXPECT_EQ(c.dispositions, 1);
}

TEST(RibaRecords, ThreeInstalmentsNumberedAcrossTheFile) {
  RibaRecords file(creditor(), Date::fromYmd(2026, 2, 15), supportName("AB123", "05428", Date::fromYmd(2026, 2, 15), 2));
  Disposition d = customer();
  const std::vector<Cents> parts = instalments(Cents::whole(100000), 3);
  d.instalments = 3;
  for (int i = 0; i < 3; ++i) {
    d.instalment = i + 1;
    // Subtracting the bool keeps April at day 30. The dues are 31 March, 30 April and 31 May.
    d.due = Date::fromYmd(2026, 3 + i, 31 - (i == 1));
    d.amount = parts[static_cast<size_t>(i)];
    file.add(d);
  }
  Disposition big = customer();
  big.due = Date::fromYmd(2026, 6, 30);
  big.amount = Cents::whole(1234567890);  // 12,345,678.90: read from the data, never from a picture
  file.add(big);
  // The total passed equals the three instalments (100000) plus the big amount.
  const RibaCheck c = checkRibaFile(file.finish(Cents::whole(100000 + 1234567890)));
  EXPECT_TRUE(c.faults.empty()) << (c.faults.empty() ? "" : c.faults.front());
  // The checker reads the amounts back in the order the dispositions were added.
  EXPECT_EQ(c.amounts, (std::vector<long long>{33333, 33333, 33334, 1234567890}));
}

TEST(RibaRecords, SupportNamesDifferWithinADay) {
  const Date d = Date::fromYmd(2026, 2, 15);
  // The name is the SIA code (5), the ABI code (5), the day as yyyymmdd (8) and a two-digit
  // sequence, 20 characters in all.
  EXPECT_EQ(supportName("AB123", "05428", d, 1), "AB1230542820260215" "01");
  EXPECT_NE(supportName("AB123", "05428", d, 1), supportName("AB123", "05428", d, 2));
  EXPECT_EQ(supportName("AB123", "05428", d, 1).size(), 20u);
}

}  // namespace
}  // namespace kob::bank::test
