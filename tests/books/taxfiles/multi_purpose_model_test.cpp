// The documents of the multi-purpose communication in quadri, modules and
// positions, their fields, the split of a VAT-inclusive row and the packing
// of the "D" records, as tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/record_layout.h"

namespace kob::taxfiles::test {
namespace {

MpDocument doc(const char* comiva, bool sale, char kind, double amount, double vat = 0, const char* country = "IT") {
  MpDocument d;
  d.date = Date::fromYmd(2026, 3, 5);
  d.causal = sale ? "FV" : "FA";
  d.number = "000012";
  d.sale = sale;
  d.partyKind = kind;
  d.comiva = comiva;
  d.vat = "01234567890";
  d.country = country;
  (sale ? d.avere : d.dare) = Cents::of(amount);
  d.iva = Cents::of(vat);
  return d;
}

TEST(MultiPurposeModel, EveryPartySettingAndSignHasItsQuadro) {
  struct Case {
    const char* comiva;
    bool sale;
    char kind;
    double amount;
    const char* quadro;
  };
  const std::vector<Case> cases = {
      {"0", true, 'C', 100, "FE"},  {"0", true, 'C', -100, "NE"}, {"0", false, 'F', 100, "FR"},
      {"0", false, 'F', -100, "NR"}, {"1", true, 'C', 100, "FE"},  {"1", false, 'F', 100, "FR"},
      {"2", true, 'C', 100, ""},     {"2", false, 'F', 100, "FR"}, {"2", false, 'F', -100, "NR"},
      {"3", true, 'C', 100, "FE"},   {"3", false, 'F', 100, ""},   {"4", false, 'F', 100, "FR"},
      {"4", true, 'C', -100, "NE"},  {"5", true, 'C', 100, "TU"},  {"5", false, 'F', 100, "FR"},
      {"6", false, 'F', 100, "FR"},  {"6", true, 'C', 100, "FE"},  {"7", true, 'C', 100, ""},
      {"7", false, 'F', 100, ""},    {"8", true, 'C', 100, "FN"},  {"8", true, 'C', -100, "FN"},
      {"8", false, 'F', -100, "NR"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mpQuadro(doc(c.comiva, c.sale, c.kind, c.amount)), c.quadro)
        << "COMIVA " << c.comiva << (c.sale ? " sale " : " purchase ") << c.amount;
  MpDocument special = doc("2", true, 'C', 100);
  special.sconto = "SSSSSS";
  EXPECT_EQ(mpQuadro(special), "FE");
}

TEST(MultiPurposeModel, SevenInvoicesFillAModuleAndBeginTheNext) {
  std::vector<MpDocument> docs(7, doc("0", true, 'C', 100, 22));
  docs.push_back(doc("0", false, 'F', 50, 11));
  const std::vector<MpPlaced> placed = placeDocuments(docs);
  ASSERT_EQ(placed.size(), 8u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(placed[i].module, 1) << i;
    EXPECT_EQ(placed[i].position, i + 1) << i;
  }
  EXPECT_EQ(placed[6].module, 2);
  EXPECT_EQ(placed[6].position, 1);
  EXPECT_EQ(placed[7].quadro, "FR");
  EXPECT_EQ(placed[7].module, 1);
  EXPECT_EQ(placed[7].position, 1);
}

TEST(MultiPurposeModel, TheFieldsOfEachQuadro) {
  std::vector<MpPlaced> placed = placeDocuments({doc("0", true, 'C', 1234.56, 271.6)});
  std::vector<std::string> f = documentFields(placed[0]);
  EXPECT_EQ(f, (std::vector<std::string>{"FE00100101234567890     ", "FE001008        05032026",
                                         "FE00100912              ", "FE001010            1234",
                                         "FE001011             271"}));
  placed = placeDocuments({doc("1", false, 'F', 10, 2)});
  f = documentFields(placed[0]);
  EXPECT_EQ(f.front(), "FR001002               1");
  EXPECT_EQ(placed[0].flags, "D    ");
  // A purchase from San Marino: quadro SE, no field.
  placed = placeDocuments({doc("0", false, 'F', 10, 0, "SM")});
  EXPECT_EQ(placed[0].quadro, "SE");
  EXPECT_TRUE(documentFields(placed[0]).empty());
  // A credit note issued: NE with its negative amount.
  placed = placeDocuments({doc("0", true, 'C', -100, -22)});
  EXPECT_EQ(placed[0].quadro, "NE");
  EXPECT_EQ(documentFields(placed[0])[3], "NE001006            -100");
}

TEST(MultiPurposeModel, AVatInclusiveRowKeepsItsTotal) {
  struct Case {
    int64_t total;
    int code;
    int64_t taxable, vat;
  };
  for (const Case& c : std::vector<Case>{{12200, 122, 10000, 2200}, {1001, 122, 820, 181}, {11000, 110, 10000, 1000},
                                         {-12200, 122, -10000, -2200}}) {
    const auto [taxable, vat] = splitInclusive(Cents::whole(c.total), c.code);
    EXPECT_EQ(taxable.count(), c.taxable) << c.total;
    EXPECT_EQ(vat.count(), c.vat) << c.total;
    EXPECT_EQ((taxable + vat).count(), c.total);
  }
}

TEST(MultiPurposeModel, ADRecordClosesBeforeItsLimit) {
  std::vector<MpPlaced> placed = placeDocuments(std::vector<MpDocument>(60, doc("0", true, 'C', 100, 22)));
  const std::vector<std::string> d = packDRecords(placed, "01234567890     ", "99999999999     ");
  // Ten modules of six documents, five fields each (120 characters a document):
  // one record per module.
  ASSERT_EQ(d.size(), 10u);
  for (const std::string& r : d) {
    ASSERT_EQ(r.size(), kRecordWidth);
    EXPECT_EQ(r.find_last_not_of(' ', 1896) + 1, 89u + 6 * 120);
  }
  // Many fields of one module: the record closes before 1,880 and the next repeats the module.
  const std::vector<MpPlaced> six = placeDocuments(std::vector<MpDocument>(6, doc("0", true, 'C', 100, 22)));
  std::vector<MpPlaced> one;
  for (int i = 0; i < 4; ++i) one.insert(one.end(), six.begin(), six.end());
  const std::vector<std::string> split = packDRecords(one, "01234567890     ", "99999999999     ");
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(split[0].substr(17, 8), "00000001");
  EXPECT_EQ(split[1].substr(17, 8), "00000001");
  EXPECT_LT(split[0].find_last_not_of(' ', 1896) + 1, 1880u);
  EXPECT_EQ(split[0].find_last_not_of(' ', 1896) + 1, 89u + 14 * 120);
}

}  // namespace
}  // namespace kob::taxfiles::test
