// Daily closures of telematic cash registers: read as they are, the rate
// as the code table writes it, closures of another merchant, year or month
// set aside, the month's summary per device and code.
#include <gtest/gtest.h>

#include "books/vat/daily_closure.h"

namespace kob::vat {
namespace {

// Builds a COR10 daily-closure transmission for one device, with the merchant's VAT number, the
// detection time and the given summary blocks. The progressive number defaults to "17".
std::string closure(const std::string& vat, const std::string& when, const std::string& summaries,
                    const std::string& progressive = "17") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><n1:DatiCorrispettivi xmlns:n1=\"urn:x\"><Trasmissione>"
         "<Progressivo>" + progressive + "</Progressivo><Formato>COR10</Formato><Dispositivo><Tipo>RT</Tipo>"
         "<IdDispositivo>96SRT001234</IdDispositivo></Dispositivo><PIVAEsercente>" + vat +
         "</PIVAEsercente></Trasmissione><DataOraRilevazione>" + when + "</DataOraRilevazione><DatiRT>" + summaries +
         "</DatiRT></n1:DatiCorrispettivi>";
}

// A 22% summary of 100.00 net with 22.00 tax.
const std::string kRate22 =
    "<Riepilogo><IVA><AliquotaIVA>22.00</AliquotaIVA><Imposta>22.00</Imposta></IVA><Ammontare>100.00</Ammontare></Riepilogo>";
// A nature summary with no tax and its amount inside CDATA, to check that CDATA text is read as
// the amount.
const std::string kNature =
    "<Riepilogo><Natura>N4</Natura><Ammontare><![CDATA[50.00]]></Ammontare></Riepilogo>";

// Lookup from nature to the code-table code: "N4" maps to "E04" and every other nature to an empty
// string.
std::string natures(const std::string& n) { return n == "N4" ? "E04" : ""; }

// The time is the part after 'T', and the device code is the last six characters of the device id.
// The total 17200 cents is 10000 + 2200 + 5000, so it includes the tax.
TEST(DailyClosure, ReadsRatesAsTheCodeTableWritesThem) {
  const auto c = DailyClosure::parse(closure("01234567897", "2026-03-02T21:15:00", kRate22 + kNature), natures);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->progressive, "17");
  EXPECT_EQ(c->time, "21:15:00");
  EXPECT_EQ(c->day, Date::fromYmd(2026, 3, 2));
  EXPECT_EQ(c->deviceCode(), "001234");
  ASSERT_EQ(c->lines.size(), 2u);
  EXPECT_EQ(c->lines[0].code, " 22");
  EXPECT_EQ(c->lines[1].code, "E04");
  EXPECT_EQ(c->lines[1].tax, Cents());
  EXPECT_EQ(c->lines[1].amount, Cents::whole(5000));
  EXPECT_EQ(c->total(), Cents::whole(17200));
  // Rate codes are the integer part right-aligned to three characters, whether or not decimals are
  // written.
  EXPECT_EQ(DailyClosure::rateCode("4.00"), "  4");
  EXPECT_EQ(DailyClosure::rateCode("10"), " 10");
}

// A closure dated 2025 is filed as OtherMonth, the same fate as a wrong month. One with no
// summaries is Zero, and an empty parse result is Unreadable.
TEST(DailyClosure, OtherMerchantYearOrMonthAreSetAside) {
  const auto ok = DailyClosure::parse(closure("01234567897", "2026-03-02T21:15:00", kRate22), natures);
  EXPECT_EQ(fateOf(ok, "01234567897", 2026, 3), ClosureFate::Accepted);
  EXPECT_EQ(fateOf(ok, "09876543210", 2026, 3), ClosureFate::OtherMerchant);
  EXPECT_EQ(fateOf(ok, "01234567897", 2026, 4), ClosureFate::OtherMonth);
  const auto lastYear = DailyClosure::parse(closure("01234567897", "2025-03-02T21:15:00", kRate22), natures);
  EXPECT_EQ(fateOf(lastYear, "01234567897", 2026, 3), ClosureFate::OtherMonth);
  const auto zero = DailyClosure::parse(closure("01234567897", "2026-03-02T21:15:00", ""), natures);
  EXPECT_EQ(fateOf(zero, "01234567897", 2026, 3), ClosureFate::Zero);
  EXPECT_EQ(fateOf(DailyClosure::parse("<!DOCTYPE x><x/>", natures), "01234567897", 2026, 3), ClosureFate::Unreadable);
}

// Both closures are from the same device and day with different progressives. Their 22% lines add
// to 20000 / 4400, and the extra E04 line makes the second of the two keys.
TEST(DailyClosure, TheSummaryAddsPerDeviceAndCode) {
  ClosureSummary s;
  addToSummary(s, *DailyClosure::parse(closure("01234567897", "2026-03-02T12:00:00", kRate22), natures));
  addToSummary(s, *DailyClosure::parse(closure("01234567897", "2026-03-02T21:00:00", kRate22 + kNature, "18"), natures));
  ASSERT_EQ(s.size(), 2u);
  const ClosureLine& l = s.at({"001234", " 22"});
  EXPECT_EQ(l.amount, Cents::whole(20000));
  EXPECT_EQ(l.tax, Cents::whole(4400));
}

}  // namespace
}  // namespace kob::vat
