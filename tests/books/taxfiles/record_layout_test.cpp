// The record layouts as data: each fills 1 to 1897 without gap or overlap;
// a record is framed by its layout; the independent checker of the tests
// accepts a framed record and refuses one shifted by a position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/taxfiles/layouts.h"
#include "books/taxfiles/record_layout.h"
#include "books/taxfiles/taxpayer.h"
#include "record_checker.h"

namespace kob::taxfiles::test {
namespace {

// Builds a closing record counting count B records. It holds Z, 14 blanks, then the count
// zero-padded to nine digits at position 16, which is where checkTaxFile reads the first count.
// For example, 1 becomes 000000001.
std::string closing(size_t count) {
  std::string c = std::to_string(count);
  std::string data = "Z" + std::string(14, ' ') + std::string(9 - c.size(), '0') + c;
  data.resize(kDataWidth, ' ');
  return frameRecord(data);
}

TEST(RecordLayout, EveryLayoutFillsTheRecord) {
  // layoutProblem returns an empty text for a sound layout. The first field's record letter names
  // the failing one.
  for (Layout l : allLayouts()) EXPECT_EQ(layoutProblem(l), "") << l.front().record;
}

TEST(RecordLayout, AFaultyLayoutIsNamed) {
  // gap leaves position 2 uncovered, overlap puts position 2 in two fields, shortOne ends at 1896
  // instead of 1897, and fixedWidth gives a two-wide fixed field a one-character value.
  static constexpr FieldSpec gap[] = {{'X', 1, 1, FieldKind::fixed, "TIPO", "X"}, {'X', 3, 1895, FieldKind::blank, "F"}};
  static constexpr FieldSpec overlap[] = {{'X', 1, 2, FieldKind::text, "A"}, {'X', 2, 1896, FieldKind::blank, "F"}};
  static constexpr FieldSpec shortOne[] = {{'X', 1, 1896, FieldKind::blank, "F"}};
  static constexpr FieldSpec fixedWidth[] = {{'X', 1, 2, FieldKind::fixed, "T", "X"}, {'X', 3, 1895, FieldKind::blank, "F"}};
  EXPECT_NE(layoutProblem(gap), "");
  EXPECT_NE(layoutProblem(overlap), "");
  EXPECT_NE(layoutProblem(shortOne), "");
  EXPECT_NE(layoutProblem(fixedWidth), "");
}

TEST(RecordLayout, TheSenderRecordOfTheCommunications) {
  std::string problem;
  const std::string a = communicationA("NSP00", Sender{"10", "RSSMRA70A01H501U"}, problem);
  ASSERT_EQ(problem, "");
  ASSERT_EQ(a.size(), kRecordWidth);
  // The head is the record type, 14 blanks, the supply code, the sender kind and the sender code.
  // The eight zeros at 522 are a numeric field the checker reads.
  EXPECT_EQ(a.substr(0, 38), "A" + std::string(14, ' ') + "NSP0010RSSMRA70A01H501U");
  EXPECT_EQ(a.substr(38, 483), std::string(483, ' '));
  EXPECT_EQ(a.substr(521, 8), "00000000");
  EXPECT_EQ(a.substr(529, 1368), std::string(1368, ' '));
  EXPECT_EQ(a.substr(1897), "A\r\n");
  // Thirty-six zeros are four nine-digit counts, one for each of B, C, D and E, all zero because
  // the file has only A and Z.
  std::string z = "Z" + std::string(14, ' ') + std::string(36, '0');
  z.resize(kDataWidth, ' ');
  EXPECT_EQ(checkTaxFile(a + frameRecord(z), "BCDE"), std::vector<std::string>{});
}

TEST(RecordLayout, FieldsThatDoNotFitAreRefused) {
  FixedRecord r(layouts::kCommunicationA);
  // TIPOFORN is two characters wide. A letter in it, a value of three characters, an unknown field
  // name or a change to the fixed ZERI field each leaves framed() empty.
  r.set("TIPOFORN", "1X");
  EXPECT_NE(r.problem(), "");
  EXPECT_EQ(r.framed(), "");
  FixedRecord wide(layouts::kCommunicationA);
  wide.set("TIPOFORN", "123");
  EXPECT_EQ(wide.framed(), "");
  FixedRecord unknown(layouts::kCommunicationA);
  unknown.set("NOSUCH", "1");
  EXPECT_EQ(unknown.framed(), "");
  FixedRecord fixed(layouts::kCommunicationA);
  fixed.set("ZERI", "11111111");
  EXPECT_EQ(fixed.framed(), "");
  FixedRecord ok(layouts::kCommunicationA);
  // A short numeric value is zero-padded, so 1 becomes 01 at offset 20, while a long text is cut
  // to 16 characters.
  ok.set("TIPOFORN", "1").set("CODFISC", "A CODE LONGER THAN SIXTEEN");
  ASSERT_EQ(ok.framed().size(), kRecordWidth);
  EXPECT_EQ(ok.framed().substr(20, 18), "01A CODE LONGER TH");
}

TEST(RecordChecker, ARecordShiftedByOnePositionFails) {
  std::string problem;
  const std::string a = communicationA("IVC10", Sender{"01", "RSSMRA70A01H501U"}, problem);
  EXPECT_EQ(checkTaxFile(a + closing(0), "B"), std::vector<std::string>{});
  // A leading blank moves every field by one, so the record no longer starts with A. The longer
  // version makes the record 1901 bytes. The last two checks count a B that does not exist and put
  // the closing record first.
  std::string shifted = " " + a.substr(0, 1896) + "A\r\n";
  EXPECT_FALSE(checkTaxFile(shifted + closing(0), "B").empty());
  std::string longer = a.substr(0, 1897) + " A\r\n";
  EXPECT_FALSE(checkTaxFile(longer + closing(0), "B").empty());
  EXPECT_FALSE(checkTaxFile(a + closing(1), "B").empty());
  EXPECT_FALSE(checkTaxFile(closing(0) + a, "B").empty());
}

}  // namespace
}  // namespace kob::taxfiles::test
