// The VAT grid's check, the split of a gross amount and the VAT of a row.
#include "books/journal/vat_grid.h"
#include "platform/lang/variables.h"

#include <gtest/gtest.h>

#include "tests/books/invoices/invoice_fixture.h"

namespace kob::invoices::test {
using journal::GridCheck;
using journal::VatGrid;
namespace {

struct CheckCase {
  const char* name;
  std::vector<std::array<double, 3>> rows;  // taxable, VAT, rate
  double headerTotal;
  bool accepted;
  const char* says;
};

TEST(VatGridCheck, TableOfCases) {
  // Ten rows of 0.02 taxable and no VAT at 22%: one row alone works out to 0.0044 of VAT, which
  // rounds to nothing, but the expected "0,04" is 22% of the summed 0.20. So the check works on
  // the taxable total of each rate, not row by row.
  std::vector<std::array<double, 3>> tenSmall(10, {0.02, 0.00, 22});
  // Cases with headerTotal 0 are accepted or refused on VAT alone, as "one cent over" shows: its
  // 122.01 is accepted against a header of 0. A one-cent VAT gap passes and two cents is refused.
  // The amount in the message is what to add to the typed VAT: 22.00 - 22.02 gives -0,02, and 2200
  // - 3400 gives -1.200,00. With a header total the message gives header minus rows: 120 - 122
  // gives -2,00.
  const CheckCase cases[] = {
      {"one cent over", {{100.00, 22.01, 22}}, 0, true, ""},
      {"two cents over", {{100.00, 22.02, 22}}, 0, false, "Occorre variare di -0,02 euro l'IVA nelle righe IVA"},
      {"ten small lines", tenSmall, 0, false, "Occorre variare di 0,04 euro"},
      {"header total matches", {{100.00, 22.00, 22}, {50.00, 5.00, 10}}, 177.00, true, ""},
      {"header total differs", {{100.00, 22.00, 22}}, 120.00, false,
       "Errore nel documento :-2,00\n\nTotale documento : 120,00\nImponibile + IVA : 122,00"},
      {"thousands", {{10000.00, 2200.00, 22}}, 12000.00, false, "Errore nel documento :-200,00\n\n"
       "Totale documento : 12.000,00\nImponibile + IVA : 12.200,00"},
      {"large VAT difference", {{10000.00, 3400.00, 22}}, 0, false, "Occorre variare di -1.200,00 euro"},
      {"non-taxable code", {{100.00, 0.00, 0}}, 100.00, true, ""},
  };
  for (const CheckCase& c : cases) {
    journal::VatSummary s;
    for (const auto& r : c.rows) s.add(r[0], r[1], r[2]);
    // The third argument names the table of the rows. It changes the wording of the message, as
    // the "tmag" call below shows.
    GridCheck g = VatGrid::check(s, c.headerTotal, "tmov");
    EXPECT_EQ(g.accepted, c.accepted) << c.name << ": " << g.message;
    EXPECT_NE(g.message.find(c.says), std::string::npos) << c.name << ": " << g.message;
  }
  // The total is taxable plus VAT, 100 + 22 = 122. The extra 0.02 of VAT on rate 22 makes the VAT
  // 0.02 too high, and the "tmag" message then points to the warehouse detail.
  journal::VatSummary s;
  s.add(100.00, 22.00, 22);
  EXPECT_DOUBLE_EQ(VatGrid::check(s, 0, "tmov").total, 122.00);
  s.add(0, 0.02, 22);
  EXPECT_NE(VatGrid::check(s, 0, "tmag").message.find("nel dettaglio del magazzino"), std::string::npos);
}

// The arguments are taxable, rate, typed VAT and force. A typed VAT of 0 is computed from the
// rate. A nonzero typed VAT is kept, even 22 on a taxable of 200, unless force is set, which gives
// 44. 5.75 × 22% = 1.265 comes back as 1.27.
TEST(VatGridCheck, RowVatKeepsTheTypedValueUntilForced) {
  EXPECT_DOUBLE_EQ(VatGrid::clcIva(100.00, 22, 0, false), 22.00);
  EXPECT_DOUBLE_EQ(VatGrid::clcIva(200.00, 22, 22.00, false), 22.00);
  EXPECT_DOUBLE_EQ(VatGrid::clcIva(200.00, 22, 22.00, true), 44.00);
  EXPECT_DOUBLE_EQ(VatGrid::clcIva(5.75, 22, 0, false), 1.27);
}

class VatGridTable : public InvoiceTest {};

// SCORPORO takes the gross amount and the VAT by reference, through refs; the code is passed by
// value. It writes the split back into the amount and the VAT: 122 / 1.22 gives 100 + 22. Codes
// "22I" and "22R" split at the same 22 as " 22", so only the rate from the code table counts here.
TEST_F(VatGridTable, ScorporoUsesTheRateOfTheCodeTable) {
  struct Case {
    double gross;
    const char* code;
    double taxable, vat;
  } cases[] = {{122.00, " 22", 100.00, 22.00}, {110.00, " 10", 100.00, 10.00},
               {122.00, "22I", 100.00, 22.00}, {122.00, "22R", 100.00, 22.00}};
  for (const Case& c : cases) {
    Value amount = num(c.gross), vat = num(0);
    std::vector<Value> args{amount, vat, txt(c.code)};
    Value* refs[] = {&amount, &vat, nullptr};
    Args a(args.data(), refs, 3);
    ASSERT_TRUE(rt.functions().find("SCORPORO")->fn(rt, a).asLogical()) << c.code;
    EXPECT_DOUBLE_EQ(amount.asNumber(), c.taxable) << c.code;
    EXPECT_DOUBLE_EQ(vat.asNumber(), c.vat) << c.code;
  }
}

// One edit row of 100 at " 22" with VAT 22.02, 0.02 over the computed 22.00. MTOTFT at 0 leaves
// only the VAT check to decide. acceptMessages(1) answers the one refusal box.
TEST_F(VatGridTable, ConfirmOverTheEditCopy) {
  fillEdit({});
  dbf::WorkArea& t = area("tmov");
  journal::EditRow e;
  e.kind = "G";
  e.code = "800101";
  e.side = "A";
  e.amount = 100.00;
  e.vatCode = " 22";
  e.vat = 22.02;
  journal::appendEditRow(t, e);
  t.commit();
  rt.service<Variables>().assign("MTOTFT", num(0));
  acceptMessages(1);
  EXPECT_FALSE(VatGrid::confirm(rt, "tmov", true));
  EXPECT_TRUE(sawText("Occorre variare di -0,02 euro"));
  t.goTo(1);
  ASSERT_TRUE(t.lockRecord(1, true));
  // put takes a zero-based field index, hence the -1 on the one-based fieldPos; the record is
  // locked first.
  t.put(t.fieldPos("IVA") - 1, num(22.01));
  t.commit();
  EXPECT_TRUE(VatGrid::confirm(rt, "tmov", false));
  // Once accepted, confirm stores taxable plus VAT, 100 + 22.01, into MTOTFT.
  EXPECT_DOUBLE_EQ(rt.service<Variables>().value("MTOTFT").asNumber(), 122.01);
}

}  // namespace
}  // namespace kob::invoices::test
