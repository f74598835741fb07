// The package's account codes made codes of the chart, and the kind of a
// package account by its master.
#include <gtest/gtest.h>

#include "books/importers/passcx_accounts.h"
#include "books/importers/passcx_address_book.h"
#include "tests/books/importers/passcx_lines.h"

namespace kob::importers::passcx {
namespace {

using common::PartyKind;

// The cases show how an eight-character package account is read: the first character is the group,
// the next two the master, the rest the sub-account. Group 0 becomes "10" and other groups get a
// leading zero, so "30512" gives "030512". A short or blank-spaced master or sub-account is padded
// with zeros, so "1 5 7" gives "010507". A sub-account with more than two significant digits, or
// with letters, gives "", and so does empty input.
TEST(PassAccountCode, GroupMasterAndSubAccountMakeSixDigits) {
  const struct {
    const char* account;
    const char* code;
  } cases[] = {
      {"00512   ", "100512"},  // group 0: "10"
      {"0051    ", "100501"},
      {"30512   ", "030512"},
      {"1 5 7   ", "010507"},
      {"00500012", "100512"},  // leading zeros are not significant
      {"005     ", "100500"},
      {"005123  ", ""},        // three significant characters
      {"00512345", ""},
      {"0AB12   ", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(chartCode(c.account), c.code) << c.account;
}

// The kind comes from comparing the account's master with the two masters passed in. An account
// that matches neither, or a bare "C" too short to hold a master, is a plain Account.
TEST(PassAccountKind, CustomersAndSuppliersByTheirMaster) {
  EXPECT_EQ(accountKind("C10200012", kCustomersMaster, kSuppliersMaster), PartyKind::Customer);
  EXPECT_EQ(accountKind("C10400012", kCustomersMaster, kSuppliersMaster), PartyKind::Supplier);
  EXPECT_EQ(accountKind("C00512", kCustomersMaster, kSuppliersMaster), PartyKind::Account);
  EXPECT_EQ(accountKind("C", kCustomersMaster, kSuppliersMaster), PartyKind::Account);
}

TEST(PassAddressBook, APartyLineGivesItsRecord) {
  // The customer code "10200042" keeps only its sub-account, padded to six digits: "000042".
  const AddressLine a = readAddressLine(test::addressLine("10200042", "ROSSI MARIO", 'C', "01234567890"));
  ASSERT_EQ(a.problem, "");
  EXPECT_EQ(a.kind, PartyKind::Customer);
  EXPECT_EQ(a.partyCode, "000042");
  // Looks up a field by name in the record's list; "?" makes a missing field fail the comparison
  // instead of the lookup failing.
  auto value = [&](const char* name) {
    for (const auto& [field, v] : a.partyFields)
      if (field == name) return v.textCopy();
    return std::string("?");
  };
  EXPECT_EQ(value("RAGSOC"), "ROSSI MARIO");
  EXPECT_EQ(value("CITTA"), "MILANO");
  EXPECT_EQ(value("PARIVA"), "01234567890");
  EXPECT_EQ(value("EMAIL"), "info@esempio.it");
  EXPECT_EQ(value("NOTE"), "PASSEPARTOUT");
  EXPECT_EQ(value("PERSON"), "F");
}

// A general account uses the same conversion as chartCode. Its 50-character description is kept to
// its first 40 characters. A code with letters on a supplier line is reported as a problem rather
// than read.
TEST(PassAddressBook, AGeneralAccountGivesItsChartCodeAndCutDescription) {
  const AddressLine a = readAddressLine(test::addressLine("00512   ", std::string(50, 'X'), ' '));
  EXPECT_EQ(a.kind, PartyKind::Account);
  EXPECT_EQ(a.chartCode, "100512");
  EXPECT_EQ(a.description, std::string(40, 'X'));
  EXPECT_EQ(readAddressLine(test::addressLine("005123  ", "TROPPO LUNGO", ' ')).chartCode, "");
  EXPECT_NE(readAddressLine(test::addressLine("102ABCDE", "NUMERO", 'F')).problem, "");
}

}  // namespace
}  // namespace kob::importers::passcx
