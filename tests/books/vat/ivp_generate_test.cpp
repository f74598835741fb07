// IVPGENERA stores the communication of a final settlement in `liq`: one
// record per period and version, the overwrite question deciding the
// version, a receipt forcing the next one, ten versions at most; nothing is
// stored without the accounting office's fiscal code.
#include <gtest/gtest.h>

#include "tests/books/vat/ivp_fixture.h"
#include "tests/books/vat/xmllint_check.h"
#include "tests/support/workstation.h"

namespace kob::vat::test {
namespace {

TEST_F(IvpTest, AFinalSettlementStoresVersionZero) {
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400, .carried = -100}));
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].key, "26030");
  EXPECT_EQ(s[0].name, std::string("IT") + kVat + "_LI_26030");
  EXPECT_NE(s[0].xml.find("<iv:CreditoPeriodoPrecedente>100,00</iv:CreditoPeriodoPrecedente>"), std::string::npos);
  EXPECT_NE(s[0].xml.find("<iv:ImportoDaVersare>500,00</iv:ImportoDaVersare>"), std::string::npos) << s[0].xml;
  EXPECT_EQ(s[0].xml.find('\n'), std::string::npos);
}

TEST_F(IvpTest, YesOverwritesAndNoAddsAVersion) {
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  backend->key('S');
  ASSERT_TRUE(generate({.month = 3, .sales = 900, .purchases = 400}));
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_NE(stored()[0].xml.find("<iv:IvaDovuta>500,00</iv:IvaDovuta>"), std::string::npos);
  EXPECT_TRUE(sawText("Vuoi sovrascriverla?"));
  backend->key('N');
  ASSERT_TRUE(generate({.month = 3, .sales = 800, .purchases = 400}));
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1].key, "26031");
}

TEST_F(IvpTest, AReceiptForcesTheNextVersion) {
  ASSERT_TRUE(generate({.month = 4, .sales = 1000, .purchases = 400}));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("liq")}));
  dbf::WorkArea& l = area("liq");
  ASSERT_TRUE(l.goTop() && l.lockRecord(l.recno(), true));
  l.put(l.fieldPos("RICINV") - 1, txt("<ricevuta/>"));
  ASSERT_TRUE(l.commit());
  areas().closeAll();
  const int before = waits();
  ASSERT_TRUE(generate({.month = 4, .sales = 1000, .purchases = 400}));
  EXPECT_EQ(waits(), before) << "no question";
  ASSERT_EQ(stored().size(), 2u);
  EXPECT_EQ(stored()[1].key, "26041");
}

TEST_F(IvpTest, AnEleventhVersionIsRefused) {
  for (int i = 0; i < 10; ++i) {
    if (i > 0) backend->key('N');
    ASSERT_TRUE(generate({.month = 5, .sales = 1000, .purchases = 400}));
  }
  ASSERT_EQ(stored().size(), 10u);
  EXPECT_EQ(stored()[9].key, "26059");
  backend->key('N');
  backend->key(key::kEnter);
  EXPECT_FALSE(generate({.month = 5, .sales = 1000, .purchases = 400}));
  EXPECT_EQ(stored().size(), 10u);
  EXPECT_TRUE(sawText("dieci versioni"));
}

TEST_F(IvpTest, WithoutTheOfficesFiscalCodeNothingIsStored) {
  setOffice("");
  backend->key(key::kEnter);
  EXPECT_FALSE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(sawText("intermediario"));
}

// The second workstation's side: holds the first record of `liq` in the
// folder it is given until the first workstation is done.
class IvpLiqHolder : public IvpTest {};

TEST_F(IvpLiqHolder, Run) {
  const char* folder = std::getenv("KOB_IVP_HOLD");
  if (!folder) GTEST_SKIP() << "started by the two-workstation test only";
  rt.settings().defaultPath = folder;
  ASSERT_TRUE(ok("NETAPRFILE", {txt("liq")}));
  ASSERT_TRUE(area("liq").lockRecord(1, true));
  kob::testing::touchFile(std::string(folder) + "/held");
  ASSERT_TRUE(kob::testing::waitForFile(std::string(folder) + "/done"));
}

TEST_F(IvpTest, ARecordHeldByAnotherWorkstationIsSaidAndNothingIsStored) {
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  const std::string before = stored()[0].xml;
  kob::testing::Workstation holder("IvpLiqHolder.Run", {"KOB_IVP_HOLD=" + rt.settings().defaultPath},
                                   dir + "/holder.log");
  ASSERT_TRUE(holder.started());
  ASSERT_TRUE(holder.waitFor(dir + "/held")) << holder.log();
  backend->key('S');  // overwrite version 0: its record is held
  for (int i = 0; i < 4; ++i) backend->key(key::kEsc);
  EXPECT_FALSE(generate({.month = 3, .sales = 900, .purchases = 400}));
  kob::testing::touchFile(dir + "/done");
  EXPECT_EQ(holder.join(), 0) << holder.log();
  EXPECT_TRUE(sawText("non memorizzata"));
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].xml, before);
}

TEST_F(IvpTest, AStoredFileOf2017PassesTheSchema) {
  KOB_NEEDS_XMLLINT(::kob::test::kIvpSchema);
  ASSERT_TRUE(generate({.month = 6, .sales = 1400, .purchases = 400, .credits = 100, .quarter = true, .year = 2017}));
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].key, "17220");
  EXPECT_EQ(::kob::test::xmllint(s[0].xml, ::kob::test::kIvpSchema), 0) << s[0].xml;
}

// A change of regime inside the year: February (monthly) and the second
// quarter are two communications; the quarter neither asks to overwrite
// February nor replaces it, and each keeps its own period.
TEST_F(IvpTest, AMonthAndAQuarterOfOneYearNeverShareAKey) {
  ASSERT_TRUE(generate({.month = 2, .sales = 1000, .purchases = 400}));
  ASSERT_TRUE(generate({.month = 6, .sales = 2000, .purchases = 400, .quarter = true}));
  EXPECT_FALSE(sawText("Vuoi sovrascriverla?"));
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].key, "26020");
  EXPECT_NE(s[0].xml.find("<iv:Mese>2</iv:Mese>"), std::string::npos) << s[0].xml;
  EXPECT_EQ(s[1].key, "26220");
  EXPECT_NE(s[1].xml.find("<iv:Trimestre>2</iv:Trimestre>"), std::string::npos) << s[1].xml;
  EXPECT_EQ(s[1].name, std::string("IT") + kVat + "_LI_26220");
}

// One identity of the communication spoilt: a company setting (key, DESCR,
// FILLER) or the office's fiscal code ("studio", its code); `named` is what
// the refusal says, "" for the valid communication.
struct IdentityCase {
  const char* label;
  const char* key;
  const char* descr;
  const char* filler;
  const char* named;
};

class IvpIdentityTest : public IvpTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(IvpIdentityTest, AWrongIdentityIsRefusedBeforeAnythingIsStored) {
  const IdentityCase& c = GetParam();
  if (std::string(c.key) == "studio") setOffice(c.descr);
  else if (*c.key == 'A') setCode(c.key, c.descr, c.filler);
  if (!*c.named) {
    KOB_NEEDS_XMLLINT(::kob::test::kIvpSchema);
    ASSERT_TRUE(generate({.month = 6, .sales = 1400, .purchases = 400, .quarter = true, .year = 2017}));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(::kob::test::xmllint(stored()[0].xml, ::kob::test::kIvpSchema), 0) << stored()[0].xml;
    return;
  }
  backend->key(key::kEnter);
  EXPECT_FALSE(generate({.month = 3, .sales = 1000, .purchases = 400})) << c.label;
  EXPECT_TRUE(stored().empty()) << c.label;
  EXPECT_TRUE(sawText(c.named)) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IvpIdentityTest,
    ::testing::Values(
        IdentityCase{"valid", "", "", "", ""},
        IdentityCase{"no intermediary", "studio", "", "", "codice fiscale dell'intermediario"},
        IdentityCase{"intermediary", "studio", "ABC123", "", "ABC123"},
        IdentityCase{"VAT number", "A002", "01234567890", "01234567897", "partita IVA dell'azienda: \"01234567890\""},
        IdentityCase{"representative", "A055", "RSSMRA70A01H501U", "", "RSSMRA70A01H501U"}));

// A natural person declares with its fiscal code, checked as typed on the card.
TEST_F(IvpTest, APersonsInvalidFiscalCodeIsRefused) {
  setCode("A100", "", "S");
  setCode("A002", kVat, "ABCDEFGHIJK");
  backend->key(key::kEnter);
  EXPECT_FALSE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(sawText("ABCDEFGHIJK"));
}

}  // namespace
}  // namespace kob::vat::test
