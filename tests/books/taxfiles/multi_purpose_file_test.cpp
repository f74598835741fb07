// The multi-purpose communication over the companies' journals: the file
// read back by the independent checker, the VAT-inclusive row, the status
// of a company with nothing to say, and a later company's failing version
// test leaving no file and every status as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "books/company/company_module.h"
#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/record_layout.h"
#include "record_checker.h"
#include "taxfiles_fixture.h"

namespace kob::taxfiles::test {
namespace {

struct VatRow {
  const char* letter;
  const char* party;
  const char* number;
  const char* code;
  double dare, avere, iva;
};

class MultiPurposeFileTest : public TaxFilesTest {
 protected:
  MultiPurposeFileTest() {
    company::registerCompany(rt);
    rt.settings().others["CFPRODUTTORE"] = txt("99999999999");
  }
  void SetUp() override {
    std::filesystem::create_directories(dir + "/dati/spool");
    enter("alfa.001", "001", "studio");
    append("studio", {{"CODFIS", txt("RSSMRA70A01H501U")}, {"TIPO", txt("10")}});
    areas().closeAll();
    company("alfa.001", "001", "ROSSI", "01234567890", "");
    company("beta.002", "002", "ROSSI", "11111111111", "");
    company("gamma.003", "003", "ROSSI", "22222222222", "");
    for (const auto& [folder, code] : std::vector<std::pair<std::string, const char*>>{
             {"alfa.001", "001"}, {"beta.002", "002"}, {"gamma.003", "003"}}) {
      enter(folder, code, "tabe\xA7" "ana\xA7iva");
      append("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("102")}, {"FILLER", txt("  S")}});
      append("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000001")}, {"RAGSOC", txt("CLIENTE")},
                     {"NAZION", txt("IT")}, {"PARIVA", txt("05555555555")}, {"COMIVA", txt("0")}});
      append("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000002")}, {"RAGSOC", txt("FORNITORE SM")},
                     {"NAZION", txt("SM")}, {"PARIVA", txt("SM123")}, {"COMIVA", txt("0")}});
      append("iva", {{"ANNO", txt("2026")}, {"PRONTA_COR", txt("P")}});
      areas().closeAll();
    }
    rows("alfa.001", "001", {{"J", "C000001", "000001", "22", 0, 100, 22},
                             {"J", "C000001", "000002", "122", 122, 0, 0},
                             {"I", "F000002", "000003", "22", 50, 0, 11}});
    rows("gamma.003", "003", {{"J", "C000001", "000001", "22", 0, 300, 66}});
    back("alfa.001", "001");
  }
  void rows(const std::string& folder, const char* code, const std::vector<VatRow>& vat) {
    enter(folder, code, "mov");
    for (const VatRow& r : vat)
      append("mov", {{"DATA", Value::date(Date::fromYmd(2026, 3, 5))}, {"CAUS", txt("FV")}, {"CDOC", txt("V")},
                     {"NDOC", txt(r.number)}, {"RIGA", txt(r.letter)}, {"DESCR", txt(r.party)},
                     {"ALIQUO", txt(r.code)}, {"DARE", num(r.dare)}, {"AVERE", num(r.avere)}, {"IVA", num(r.iva)}});
    areas().closeAll();
  }
  std::string status(const std::string& folder, const char* code) {
    return firstRecordField(folder, code, "iva", "PRONTA_COR");
  }
  TaxFileResult write(bool final) {
    MpRequest r;
    r.fileName = "NSP27ROSSI";
    r.responsible = "ROSSI";
    r.final = final;
    return writeMultiPurposeFile(rt, r);
  }
  std::string file() { return readFile(dir + "/dati/ivatel/NSP27ROSSI"); }
};

TEST_F(MultiPurposeFileTest, TheCompaniesOfThePersonInChargeMakeOneFile) {
  passVersionTests();
  const TaxFileResult out = write(true);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001", "gamma.003"}));
  const std::string f = file();
  EXPECT_EQ(checkTaxFile(f, "BCDE"), std::vector<std::string>{});
  std::string types;
  for (size_t i = 0; i < f.size() / kRecordWidth; ++i) types += f[i * kRecordWidth];
  EXPECT_EQ(types, "ABDEBDEZ");
  // Alfa: FE and SE present; the VAT-inclusive row as 100.00 and 22.00.
  const std::string b = f.substr(kRecordWidth, kRecordWidth);
  EXPECT_EQ(b.substr(120, 8), "10000001");
  const std::string d = f.substr(2 * kRecordWidth, kRecordWidth);
  EXPECT_NE(d.find("FE002010             100FE002011              22"), std::string::npos) << d.substr(89, 300);
  EXPECT_EQ(d.find("SE0"), std::string::npos);
  const std::string e = f.substr(3 * kRecordWidth, kRecordWidth);
  EXPECT_EQ(e.substr(89, 24), "TA004001               2");
  EXPECT_EQ(status("alfa.001", "001"), "T");
  EXPECT_EQ(status("beta.002", "002"), "N");
  EXPECT_EQ(status("gamma.003", "003"), "T");
}

TEST_F(MultiPurposeFileTest, ARunThatIsNotFinalLeavesThemReady) {
  passVersionTests();
  ASSERT_TRUE(write(false).ok());
  EXPECT_EQ(status("alfa.001", "001"), "P");
  EXPECT_EQ(status("gamma.003", "003"), "P");
}

TEST_F(MultiPurposeFileTest, ASecondCompanysFailingVersionTestLeavesNoFileAndEveryStatus) {
  passVersionTests();
  failingCompany = "002";
  const TaxFileResult out = write(true);
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("beta.002"), std::string::npos) << out.message;
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/ivatel/NSP27ROSSI"));
  EXPECT_EQ(status("alfa.001", "001"), "P");
  EXPECT_EQ(status("beta.002", "002"), "P");
  EXPECT_EQ(status("gamma.003", "003"), "P");
}

TEST_F(MultiPurposeFileTest, AKindOfSendingAboveZeroNeedsItsProtocolAndTheCurrentCompany) {
  passVersionTests();
  MpRequest r;
  r.kind = "3";
  EXPECT_NE(checkKindOfSending(r), "");
  r.kind = "1";
  EXPECT_NE(checkKindOfSending(r), "");
  r.protocol = "12345678901234567";
  r.subNumber = "000001";
  EXPECT_EQ(checkKindOfSending(r), "");
  EXPECT_TRUE(r.currentOnly);
  r.fileName = "NSP27ROSSI";
  r.final = true;
  const TaxFileResult out = writeMultiPurposeFile(rt, r);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001"}));
  EXPECT_EQ(file().substr(kRecordWidth + 89, 26), "01012345678901234567000001");
  EXPECT_EQ(status("gamma.003", "003"), "P");
}

}  // namespace
}  // namespace kob::taxfiles::test
