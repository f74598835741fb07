// Header and record encoding of the DBF layout.
#include "platform/dbf/dbf_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/number.h"

namespace kob::dbf {
namespace {

// Five fields, one of each type. Their widths add up to 51 bytes, plus one leading record byte.
std::vector<FieldDef> sample() {
  return {{"NAME", 'C', 20, 0}, {"AMOUNT", 'N', 12, 2}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}, {"NOTE", 'M', 10, 0}};
}

TEST(DbfLayout, HeaderRoundTrip) {
  auto f = sample();
  ASSERT_EQ(DbfLayout::validate(f), "");
  DbfLayout l(f);
  EXPECT_EQ(l.recordLength(), 1 + 20 + 12 + 8 + 1 + 10);
  // A 32-byte head, one 32-byte descriptor per field and one terminator byte: 32 + 160 + 1 = 193.
  EXPECT_EQ(l.headerLength(), 32 + 32 * 5 + 1);
  std::string h = l.headerBytes(7, Date::fromYmd(2024, 3, 5));
  EXPECT_EQ(static_cast<uint8_t>(h[0]), DbfLayout::kVersionMemo);
  // Bytes 1 to 3 hold the date as year minus 1900, month and day: 2024 gives 124.
  EXPECT_EQ(h[1], 124);
  EXPECT_EQ(h[2], 3);
  EXPECT_EQ(h[3], 5);
  EXPECT_EQ(DbfLayout::recCountOf(h), 7u);
  std::string problem;
  auto back = DbfLayout::parse(h, h.size() + 10, problem);
  ASSERT_TRUE(back) << problem;
  ASSERT_EQ(back->fields().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(back->fields()[i].name, l.fields()[i].name);
    EXPECT_EQ(back->fields()[i].type, l.fields()[i].type);
    EXPECT_EQ(back->fields()[i].length, l.fields()[i].length);
    EXPECT_EQ(back->fields()[i].decimals, l.fields()[i].decimals);
    EXPECT_EQ(back->fields()[i].offset, l.fields()[i].offset);
  }
  // Names are looked up without regard to case, and an unknown name gives -1.
  EXPECT_EQ(back->fieldIndex("amount"), 1);
  EXPECT_EQ(back->fieldIndex("missing"), -1);
}

TEST(DbfLayout, RejectsBadStructures) {
  struct Case {
    FieldDef f;
  } cases[] = {{{"X", 'C', 0, 0}},  {{"X", 'C', 256, 0}}, {{"X", 'N', 33, 0}}, {{"X", 'N', 10, 7}},
               {{"1X", 'C', 5, 0}}, {{"TOOLONGNAME", 'C', 5, 0}}, {{"X", 'Q', 5, 0}}};
  for (auto& c : cases) {
    std::vector<FieldDef> v{c.f};
    EXPECT_NE(DbfLayout::validate(v), "") << c.f.name << " " << c.f.type << c.f.length;
  }
  // Names differing only in case count as duplicates.
  std::vector<FieldDef> dup{{"A", 'C', 1, 0}, {"a", 'C', 1, 0}};
  EXPECT_NE(DbfLayout::validate(dup), "");
}

TEST(DbfLayout, ParseRejectsDamagedHeaders) {
  auto f = sample();
  DbfLayout::validate(f);
  DbfLayout l(f);
  std::string h = l.headerBytes(0, Date::fromYmd(2024, 1, 1));
  std::string problem;
  // Four damages in turn: a header cut at 20 bytes, a missing terminator, a wrong record length at
  // byte 10 and an unknown version byte.
  EXPECT_FALSE(DbfLayout::parse(h.substr(0, 20), 20, problem));
  std::string noTerm = h;
  noTerm.back() = 'X';
  EXPECT_FALSE(DbfLayout::parse(noTerm, noTerm.size(), problem));
  std::string badLen = h;
  badLen[10] = 99;
  EXPECT_FALSE(DbfLayout::parse(badLen, badLen.size(), problem));
  std::string badVersion = h;
  badVersion[0] = 0x42;
  EXPECT_FALSE(DbfLayout::parse(badVersion, badVersion.size(), problem));
}

TEST(DbfLayout, EncodeDecodeEveryType) {
  auto f = sample();
  DbfLayout::validate(f);
  DbfLayout l(f);
  std::string r = l.blankRecord();
  // Text holding NUL and 0x1A round-trips byte for byte and is right-padded to the 20-byte width.
  std::string bin("a\0b\x1A", 4);
  EXPECT_EQ(l.encode(r, 0, Value::text(bin)), PutResult::Ok);
  EXPECT_EQ(l.decode(r, 0).asText(), bin + std::string(16, ' '));
  EXPECT_EQ(l.encode(r, 1, Value::number(-1234.567)), PutResult::Ok);
  // AMOUNT starts at offset 21 (1 + 20). -1234.567 rounds to two decimals and is right-aligned in
  // 12 bytes.
  EXPECT_EQ(r.substr(21, 12), "    -1234.57");
  EXPECT_DOUBLE_EQ(l.decode(r, 1).asNumber(), -1234.57);
  EXPECT_EQ(l.decode(r, 1).decimals(), 2);
  // 1e12 with two decimals needs more than 12 characters, so it is refused and the field keeps its
  // old bytes.
  EXPECT_EQ(l.encode(r, 1, Value::number(1e12)), PutResult::TooWide);
  EXPECT_EQ(r.substr(21, 12), "    -1234.57");  // unchanged after the refusal
  EXPECT_EQ(l.encode(r, 1, Value::text("1")), PutResult::WrongType);
  EXPECT_EQ(l.encode(r, 2, Value::date(Date::fromYmd(2023, 12, 31))), PutResult::Ok);
  EXPECT_EQ(l.decode(r, 2).asDate(), Date::fromYmd(2023, 12, 31));
  // nil clears the date, and the cleared field decodes as an empty date.
  EXPECT_EQ(l.encode(r, 2, Value::nil()), PutResult::Ok);
  EXPECT_TRUE(l.decode(r, 2).asDate().empty());
  // A blank logical field decodes as false.
  EXPECT_FALSE(l.decode(r, 3).asLogical());
  EXPECT_EQ(l.encode(r, 3, Value::logical(true)), PutResult::Ok);
  EXPECT_TRUE(l.decode(r, 3).asLogical());
  // The memo block number is stored as right-aligned decimal text in the field's 10 bytes.
  l.setMemoBlock(r, 4, 1234);
  EXPECT_EQ(r.substr(r.size() - 10), "      1234");
  EXPECT_EQ(l.memoBlock(r, 4), 1234u);
  l.setMemoBlock(r, 4, 0);
  EXPECT_EQ(l.memoBlock(r, 4), 0u);
}

// Numbers are written as the general fixed formatting writes them, to the
// byte, whatever the path the encoder takes: ties, values just off a
// cent, negatives, zeros, every count of decimals and widths too narrow.
TEST(DbfLayout, NumbersEncodeAsTheFixedFormatting) {
  const double values[] = {0.0,        -0.0,      1.0,        -1.0,        0.5,          -0.5,       1.005,
                           2.675,      -2.675,    0.125,      123.45,      -123.45,      0.1 + 0.2,  1e-7,
                           -0.004,     -0.006,    0.049999,   99999.995,   1234567.891,  1e14 + 0.5, 9.9e14,
                           4.35,       -4.35,     0.045,      1.0 / 3.0,   -2.0 / 3.0,   1e15,       123456789012.34,
                           0.0000005,  0.0000015, 42.4999999, 42.5000001,  -1e-300,      1e300,      7.0 / 100.0};
  for (int decimals = 0; decimals <= DbfLayout::kMaxDecimals; ++decimals)
    for (int width : {4, 8, 12, 20, 32}) {
      // Combinations with decimals over width - 2 are skipped, so width 4 is tried with 0 to 2
      // decimals only; each remaining field must pass validate.
      if (decimals > 0 && decimals > width - 2) continue;
      std::vector<FieldDef> defs{{"N", 'N', width, decimals}};
      ASSERT_EQ(DbfLayout::validate(defs), "");
      DbfLayout l(defs);
      for (double v : values)
        for (double scaled : {v, v * 1000.0, v / 1000.0}) {
          std::string rec = l.blankRecord();
          PutResult got = l.encode(rec, 0, Value::number(scaled));
          auto want = formatFixedChecked(scaled, width, decimals);
          SCOPED_TRACE(std::to_string(scaled) + " in N(" + std::to_string(width) + "," + std::to_string(decimals) + ")");
          // When the reference formatting gives nothing, or a string that is not exactly width
          // long, the encoder must refuse with TooWide. Otherwise every byte after the leading
          // record byte must match it.
          if (!want || want->size() != static_cast<size_t>(width)) {
            EXPECT_EQ(got, PutResult::TooWide);
          } else {
            ASSERT_EQ(got, PutResult::Ok);
            EXPECT_EQ(rec.substr(1), *want);
          }
        }
    }
}

// Amounts as bookkeeping computes them (sums, shares, thousandths), over a
// range wide enough to meet every kind of last digit.
TEST(DbfLayout, ComputedAmountsEncodeAsTheFixedFormatting) {
  for (int decimals : {0, 2, 3, 6}) {
    // A width of 17 holds every value here (the largest is about 11100), so each encode must
    // succeed.
    std::vector<FieldDef> defs{{"N", 'N', 17, decimals}};
    ASSERT_EQ(DbfLayout::validate(defs), "");
    DbfLayout l(defs);
    // One record is reused throughout, since each encode rewrites the whole field.
    std::string rec = l.blankRecord();
    // i runs from -30000 to 30000 in steps of 7, giving 8572 values, each tried in six computed
    // forms.
    for (int i = -30000; i <= 30000; i += 7)
      for (double v : {i / 100.0, i / 1000.0, i * 0.37, i / 100.0 * 1.22, i / 3.0, i / 100.0 + 0.005}) {
        ASSERT_EQ(l.encode(rec, 0, Value::number(v)), PutResult::Ok) << v;
        ASSERT_EQ(rec.substr(1), formatFixed(v, 17, decimals)) << v << " with " << decimals << " decimals";
      }
  }
}

}  // namespace
}  // namespace kob::dbf
