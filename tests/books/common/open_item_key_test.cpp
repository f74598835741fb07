// The open item of a journal row: the one a payment row settles, named by its
// reference fields, the one of its own document, and the one a row stands
// for, its own document or for an opening balance's open item the invoice it
// came from.
#include <gtest/gtest.h>

#include "books/common/open_item_key.h"

namespace kob::books {
namespace {

common::JournalRecord paymentRow() {
  common::JournalRecord r;
  r.date = Date::fromYmd(2026, 5, 10);
  r.type = "IN";
  r.number = "000031";
  r.letter = common::RowLetter::Row;
  r.kind = common::PartyKind::Customer;
  r.code = "000004";
  r.refDate = Date::fromYmd(2026, 3, 1);
  r.refType = "FV";
  r.refNumber = "000007";
  return r;
}

TEST(OpenItemKeyOfRow, PaidItemIsTheReferenceOfTheRowsParty) {
  const OpenItemKey k = paidItemOf(paymentRow());
  EXPECT_EQ(k.reference(), "FV00000720260301");
  EXPECT_EQ(k.text(), "FV00000720260301C000004");
  EXPECT_EQ(k.date, Date::fromYmd(2026, 3, 1));
}

TEST(OpenItemKeyOfRow, ShortTextsArePaddedToTheKeysWidths) {
  common::JournalRecord r = paymentRow();
  r.refType = "B";
  r.refNumber = "12";
  r.code = "7";
  r.kind = common::PartyKind::None;
  const OpenItemKey k = paidItemOf(r);
  EXPECT_EQ(k.type, "B ");
  EXPECT_EQ(k.number, "12    ");
  EXPECT_EQ(k.kind, " ");
  EXPECT_EQ(k.code, "7     ");
  EXPECT_EQ(k.text(), "B 12    20260301 7     ");
}

TEST(OpenItemKeyOfRow, ARowStandsForItsOwnDocument) {
  const OpenItemKey k = itemOf(paymentRow());
  EXPECT_EQ(k.text(), "IN00003120260510C000004");
  EXPECT_EQ(ownItemOf(paymentRow()).text(), k.text());
}

TEST(OpenItemKeyOfRow, AnOpeningItemStandsForTheInvoiceItCameFrom) {
  common::JournalRecord r = paymentRow();
  r.letter = common::RowLetter::OpenItem;
  EXPECT_EQ(itemOf(r).text(), paidItemOf(r).text());
  EXPECT_EQ(itemOf(r).text(), "FV00000720260301C000004");
  EXPECT_EQ(ownItemOf(r).text(), "IN00003120260510C000004");
}

}  // namespace
}  // namespace kob::books
