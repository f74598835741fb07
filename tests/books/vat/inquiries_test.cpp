// The figures of the VAT inquiries: the VAT a rate gives and its difference
// from the VAT booked; the ventilation of receipts over the purchases'
// rates, adding up to the receipts.
#include <gtest/gtest.h>

#include "books/vat/vat_inquiries.h"

namespace kob::vat {
namespace {

Cents eur(int64_t whole, int64_t cents = 0) { return Cents::whole(whole * 100 + cents); }

TEST(RateCheck, TheDifferenceFromTheRatesVat) {
  const RateCheck r = rateCheck(eur(100), eur(21, 99), 22);
  EXPECT_EQ(r.theoretical, eur(22));
  EXPECT_EQ(r.difference, Cents::whole(-1));
  EXPECT_EQ(rateCheck(eur(10, 1), eur(2, 20), 22).theoretical, eur(2, 20));
}

TEST(Ventilation, OneRate) {
  std::vector<VentilationLine> lines{{" 22", eur(4000), eur(880), {}, {}, {}}};
  ASSERT_TRUE(ventilate(eur(12200), lines));
  EXPECT_EQ(lines[0].gross, eur(12200));
  EXPECT_EQ(lines[0].salesTaxable, eur(10000));
  EXPECT_EQ(lines[0].salesTax, eur(2200));
}

TEST(Ventilation, TwoRatesAddUpToTheReceipts) {
  std::vector<VentilationLine> lines{{" 10", eur(1000), eur(100), {}, {}, {}}, {" 22", eur(2000), eur(440), {}, {}, {}}};
  const Cents receipts = eur(10000, 1);
  ASSERT_TRUE(ventilate(receipts, lines));
  // 10,000.01 x 1,100 / 3,540 = 3,107.347... -> 3,107.35; the rest 6,892.66.
  EXPECT_EQ(lines[0].gross, eur(3107, 35));
  EXPECT_EQ(lines[1].gross, eur(6892, 66));
  EXPECT_EQ(lines[0].gross + lines[1].gross, receipts);
  EXPECT_EQ(lines[0].salesTaxable + lines[0].salesTax + lines[1].salesTaxable + lines[1].salesTax, receipts);
  EXPECT_EQ(lines[0].salesTaxable, eur(2824, 86));
}

TEST(Ventilation, ThreeRatesAddUpToTheReceipts) {
  // Three equal shares of 1,000.00: 333.33, 333.33 and the rest 333.34.
  std::vector<VentilationLine> lines{{"  4", eur(105, 77), eur(4, 23), {}, {}, {}},
                                     {" 10", eur(100), eur(10), {}, {}, {}},
                                     {" 22", eur(90, 16), eur(19, 84), {}, {}, {}}};
  ASSERT_TRUE(ventilate(eur(1000), lines));
  EXPECT_EQ(lines[0].gross, eur(333, 33));
  EXPECT_EQ(lines[2].gross, eur(333, 34));
  Cents sum;
  for (const VentilationLine& l : lines) sum += l.salesTaxable + l.salesTax;
  EXPECT_EQ(sum, eur(1000));
}

TEST(Ventilation, NoPurchasesNoVentilation) {
  std::vector<VentilationLine> lines{{" 22", {}, {}, {}, {}, {}}};
  EXPECT_FALSE(ventilate(eur(100), lines));
}

}  // namespace
}  // namespace kob::vat
