// The documents of the multi-purpose communication in quadri, modules and
// positions, their fields, the split of a VAT-inclusive row and the packing
// of the "D" records, as tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/record_layout.h"
#include "books/taxfiles/taxpayer.h"

namespace kob::taxfiles::test {
namespace {

// Builds one document for the tables below. The amount goes to avere for a sale and to dare for a
// purchase, so a negative amount is a negative entry on that side. The tests use such entries for
// credit notes. The VAT defaults to zero and the country to IT.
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

// Each case pairs a COMIVA, a side, a party kind and a sign with the quadro that mpQuadro must
// give. An empty quadro means the document goes in no quadro. With COMIVA 8, a sale is FN whatever
// its sign.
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
  // The streamed text names the failing case, since every case runs through the same line.
  for (const Case& c : cases)
    EXPECT_EQ(mpQuadro(doc(c.comiva, c.sale, c.kind, c.amount)), c.quadro)
        << "COMIVA " << c.comiva << (c.sale ? " sale " : " purchase ") << c.amount;
  // A COMIVA 2 sale has no quadro in the table above, but with this sconto it is placed in FE.
  MpDocument special = doc("2", true, 'C', 100);
  special.sconto = "SSSSSS";
  EXPECT_EQ(mpQuadro(special), "FE");
}

// Each quadro fills its own modules, six positions each. The seventh sale opens module 2 at
// position 1, while the purchase in FR still starts at module 1, position 1. The result keeps the
// input order, so the purchase is the eighth entry.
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
  // Each field is 24 characters: the quadro, three digits, a three-digit column, then a
  // 16-character value. Numbers are right-aligned and lose their cents without rounding, so
  // 1234.56 gives 1234 and 271.6 gives 271. Text such as the VAT number and the document number is
  // left-aligned.
  std::vector<MpPlaced> placed = placeDocuments({doc("0", true, 'C', 1234.56, 271.6)});
  std::vector<std::string> f = documentFields(placed[0]);
  EXPECT_EQ(f, (std::vector<std::string>{"FE00100101234567890     ", "FE001008        05032026",
                                         "FE00100912              ", "FE001010            1234",
                                         "FE001011             271"}));
  placed = placeDocuments({doc("1", false, 'F', 10, 2)});
  f = documentFields(placed[0]);
  // A COMIVA 1 purchase adds column 002 with 1 right-aligned, and its flags begin with D.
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

// The split works as taxable = total × 100 / code, and the VAT is the rest, so the two always add
// back to the total. For example, 1001 at 122 gives 820.49, which becomes taxable 820 and VAT 181.
// Negative totals split the same way with both parts negative.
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

// Sixty identical sales fill ten modules of six in FE. Each record holds an 89-character head and
// then 6 × 5 × 24 = 720 characters of fields, so its data ends at 809.
TEST(MultiPurposeModel, ADRecordClosesBeforeItsLimit) {
  std::vector<MpPlaced> placed = placeDocuments(std::vector<MpDocument>(60, doc("0", true, 'C', 100, 22)));
  const std::vector<std::string> d = packDRecords(placed, "01234567890     ", "99999999999     ");
  // Ten modules of six documents, five fields each (120 characters a document):
  // one record per module.
  ASSERT_EQ(d.size(), 10u);
  for (const std::string& r : d) {
    ASSERT_EQ(r.size(), kRecordWidth);
    // Searching back from 1896 skips the A at 1897 and the CR LF, leaving the length of the data
    // written.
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
  // Thirteen documents reach 89 + 13 × 120 = 1649 and fourteen reach 1769. A fifteenth would make
  // 1889, which is at least 1880, so the record closes at fourteen and the other ten go to a
  // second record headed by the same module.
  EXPECT_EQ(split[0].find_last_not_of(' ', 1896) + 1, 89u + 14 * 120);
}

// The "D" records as a plain packing makes them, one record at a time: the
// documents in module, quadro and position order, each one's fields joined,
// a record closed at a new module or before 1,880 characters.
std::vector<std::string> plainPacking(std::vector<MpPlaced> placed, const std::string& taxpayer,
                                      const std::string& producer) {
  // The sort is stable, so documents with the same module, quadro and position keep their input
  // order. The quadro compares as a string, so FE comes before FR within a module.
  std::stable_sort(placed.begin(), placed.end(), [](const MpPlaced& a, const MpPlaced& b) {
    return std::tie(a.module, a.quadro, a.position) < std::tie(b.module, b.quadro, b.position);
  });
  std::vector<std::string> out;
  std::string open;
  int module = 0;
  for (MpPlaced& p : placed) {
    std::string fields;
    for (const std::string& f : documentFields(p)) fields += f;
    // A document's fields are never split. The open record closes first when the module changes or
    // when these fields would bring it to 1880 or more.
    if (!open.empty() && (p.module != module || open.size() + fields.size() >= 1880)) {
      // The data is padded with blanks to kDataWidth before frameRecord adds the frame.
      out.push_back(frameRecord(open + std::string(kDataWidth - open.size(), ' ')));
      open.clear();
    }
    module = p.module;
    // Every new record starts with the D head carrying the current module, so a module that spills
    // over is repeated.
    if (open.empty()) open = recordPosiz('D', module, taxpayer, producer);
    open += fields;
  }
  // With no documents nothing is ever opened, and the result is empty.
  if (!open.empty()) out.push_back(frameRecord(open + std::string(kDataWidth - open.size(), ' ')));
  return out;
}

// Sales and purchases, invoices and credit notes, summary documents and
// documents left out, each with a number of its own.
std::vector<MpDocument> mixedDocuments() {
  std::vector<MpDocument> mixed;
  // One document in three is a purchase. A multiple of 7 takes COMIVA 1, and a multiple of 11
  // otherwise takes COMIVA 7, which the quadro table leaves out for both sides. A multiple of 5
  // makes the amount negative.
  for (int i = 0; i < 50; ++i) {
    const bool sale = i % 3 != 0;
    MpDocument d = doc(i % 7 == 0 ? "1" : (i % 11 == 0 ? "7" : "0"), sale, sale ? 'C' : 'F',
                       i % 5 == 0 ? -(10.0 + i) : 100.0 * i, 22);
    d.date = Date::fromYmd(2026, 1 + i % 12, 1 + i % 28);
    // Distinct numbers let the later comparisons tell which document landed in each place.
    d.number = std::to_string(100 + i);
    if (i % 4 == 0) d.sconto = "NONESP";
    mixed.push_back(d);
  }
  return mixed;
}

// Both paths drop the documents with no quadro, so there are fewer results than the 50 inputs. The
// document number checks that ties stay in the stable order.
TEST(MultiPurposeModel, PlacingInPlaceOrderIsPlacingThenSortingByPlace) {
  std::vector<MpPlaced> expected = placeDocuments(mixedDocuments());
  std::stable_sort(expected.begin(), expected.end(), [](const MpPlaced& a, const MpPlaced& b) {
    return std::tie(a.module, a.quadro, a.position) < std::tie(b.module, b.quadro, b.position);
  });
  const std::vector<MpPlaced> got = placeDocumentsInPlaceOrder(mixedDocuments());
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_LT(got.size(), mixedDocuments().size());  // some are left out
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(std::tie(got[i].module, got[i].quadro, got[i].position, got[i].doc.number),
              std::tie(expected[i].module, expected[i].quadro, expected[i].position, expected[i].doc.number))
        << i;
  }
}

TEST(MultiPurposeModel, TheDRecordsBuiltInPlaceAreThoseOfAPlainPacking) {
  const std::vector<MpDocument> mixed = mixedDocuments();
  struct Case {
    const char* what;
    std::vector<MpPlaced> placed;
  };
  // COMIVA 3 sales go to FE. Twenty-four of them in module 1 need two records, as traced in the
  // test above.
  std::vector<MpPlaced> crowdedPlaced;  // one module's fields beyond a record
  for (int i = 0; i < 4; ++i) {
    const std::vector<MpPlaced> six = placeDocuments(std::vector<MpDocument>(6, doc("3", true, 'C', 100, 22)));
    crowdedPlaced.insert(crowdedPlaced.end(), six.begin(), six.end());
  }
  const std::vector<Case> cases = {{"none", {}},
                                   {"one", placeDocuments({doc("0", false, 'F', 10, 2)})},
                                   {"quadri and modules", placeDocuments(mixed)},
                                   {"placed in place order", placeDocumentsInPlaceOrder(mixed)},
                                   {"a module beyond a record", crowdedPlaced}};
  const std::string taxpayer = "01234567890     ", producer = "99999999999     ";
  // The buffer already holds a full record, so appendDRecords must append after it and leave those
  // bytes alone.
  const std::string before(kRecordWidth, 'B');  // the records go after what the buffer holds
  for (const Case& c : cases) {
    const std::vector<std::string> expected = plainPacking(c.placed, taxpayer, producer);
    std::vector<MpPlaced> placed = c.placed;
    std::string bytes = before;
    // appendDRecords returns the number of records it added. That number must match the plain
    // packing, including zero for the empty case.
    EXPECT_EQ(appendDRecords(bytes, placed, taxpayer, producer), expected.size()) << c.what;
    std::string joined = before;
    for (const std::string& r : expected) joined += r;
    EXPECT_EQ(bytes, joined) << c.what;
    // Each call gets its own copy of the case's placed documents, since both calls take them as a
    // modifiable vector.
    placed = c.placed;
    EXPECT_EQ(packDRecords(placed, taxpayer, producer), expected) << c.what;
  }
}

}  // namespace
}  // namespace kob::taxfiles::test
