// The encoders of the tax files as the forms and writers call them by name:
// one table of calls and the texts they give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/taxfiles_module.h"
#include "books/taxfiles/taxfiles_names.h"
#include "tests/support/call_registered.h"

namespace kob::taxfiles::test {
namespace {

Value t(const std::string& s) { return Value::text(s); }
Value n(double v) { return Value::number(v); }
Value d(int y, int m, int day) { return Value::date(Date::fromYmd(y, m, day)); }
std::string blanks(size_t k) { return std::string(k, ' '); }

struct Case {
  std::string_view name;
  std::vector<Value> args;
  std::string expected;
};

// FData takes a date or a dd/mm/yyyy text and gives ddmmyyyy, 00000000 for an empty text or a null
// date; DtoSi converts only a date value, so a text or a number gives zeros too.
TEST(FieldCodes, EveryEncoderGivesItsText) {
  // Formatta takes value, type and width: NN blanks a zero, NU zero-fills, both round (1234.56 to
  // 1235), a minus takes one position, and a number wider than the width gives stars. CB gives 1
  // or 0 and CE 10 or 01 for a non-blank or blank text; an unknown type returns the text
  // unchanged.
  const std::vector<Case> cases = {
      {names::kFormatta, {n(0), t("NN"), n(11)}, blanks(11)},
      {names::kFormatta, {n(0), t("NU"), n(11)}, std::string(11, '0')},
      {names::kFormatta, {n(0)}, blanks(11)},
      {names::kFormatta, {n(1234.56), t("NN"), n(8)}, "    1235"},
      {names::kFormatta, {n(1234.4), t("NU"), n(8)}, "00001234"},
      {names::kFormatta, {t(" 42 "), t("NU"), n(5)}, "00042"},
      {names::kFormatta, {n(-12), t("NU"), n(5)}, "-0012"},
      {names::kFormatta, {n(-12), t("NN"), n(5)}, "  -12"},
      {names::kFormatta, {n(123456), t("NU"), n(5)}, "*****"},
      {names::kFormatta, {t("X"), t("CB")}, "1"},
      {names::kFormatta, {t("  "), t("CB")}, "0"},
      {names::kFormatta, {t("X"), t("CE")}, "10"},
      {names::kFormatta, {t(""), t("CE")}, "01"},
      {names::kFormatta, {t("ABC"), t("XX")}, "ABC"},
      {names::kFData, {d(2026, 3, 7)}, "07032026"},
      {names::kFData, {t("07/03/2026")}, "07032026"},
      {names::kFData, {t("")}, "00000000"},
      {names::kFData, {Value::date(Date())}, "00000000"},
      {names::kDtoSi, {d(2026, 12, 31)}, "31122026"},
      {names::kDtoSi, {Value::date(Date())}, "00000000"},
      {names::kDtoSi, {t("31/12/2026")}, "00000000"},
      {names::kDtoSi, {n(5)}, "00000000"},
      {names::kCampoNonPosiz, {t("FE001"), n(10), t("NU"), n(1234.56)}, "FE001010" + blanks(12) + "1234"},
      {names::kCampoNonPosiz, {t("FE001"), n(10), t("NU"), n(-1234.56)}, "FE001010" + blanks(11) + "-1234"},
      {names::kCampoNonPosiz, {t("FE001"), n(10), t("NP"), n(-1234.56)}, "FE001010" + blanks(12) + "1234"},
      {names::kCampoNonPosiz, {t("FE001"), n(2), t("CB"), n(1)}, "FE001002" + blanks(15) + "1"},
      {names::kCampoNonPosiz, {t("FE001"), n(1), t("PI"), t("01234567890")}, "FE00100101234567890" + blanks(5)},
      {names::kCampoNonPosiz, {t("FR002"), n(2), t("AN"), t("A NAME LONGER THAN SIXTEEN")}, "FR002002A NAME LONGER TH"},
      {names::kCampoNonPosiz, {t("FE001"), n(7), t("DA"), d(2026, 1, 31)}, "FE001007" + blanks(8) + "31012026"},
      {names::kCampoNonPosiz, {t("TA004"), n(1), t("NU"), n(7)}, "TA004001" + blanks(15) + "7"},
      {names::kCampoNonPosiz, {t("FE001"), n(1), t("ZZ"), n(7)}, ""},
      {names::kSegnoSezione, {n(0), n(0)}, " "},
      {names::kSegnoSezione, {n(10), n(10)}, "P"},
      {names::kSegnoSezione, {n(10), n(4)}, "P"},
      {names::kSegnoSezione, {n(4), n(10.01)}, "N"},
      {names::kSegnoSezione, {Value::array({n(0.004), n(0.001)})}, " "},
      {names::kSegnoSezione, {n(5), n(-5)}, " "},
      {names::kStatusCds, {t("N")}, "NON TENUTA"},
      {names::kStatusCds, {t("P")}, "PRONTA"},
      {names::kStatusCds, {t("T")}, "TRASMESSA"},
      {names::kStatusCds, {t(" ")}, "NON PRONTA"},
  };
  // CampoNonPosiz gives the code, the column in three digits and a 16-character value: numbers
  // right-aligned, NP without the sign, PI and AN left-aligned with AN cut at 16, dates as
  // ddmmyyyy; an unknown type gives empty text. SegnoSezione gives P when the first amount is not
  // below the second, N when it is, and a blank when both round to zero, as 0.004 and 0.001 do, or
  // for 5 against -5.
  Runtime rt;
  registerTaxFiles(rt);
  for (const Case& c : cases) {
    const Value got = kob::testing::callRegistered(rt, c.name, c.args);
    // Every encoder returns text, even when it is empty.
    ASSERT_TRUE(got.isText()) << c.name << " " << c.expected;
    EXPECT_EQ(got.textCopy(), c.expected) << c.name << " with " << c.args.size() << " arguments";
  }
}

TEST(FieldCodes, TheUnionCountriesAreNotExtraCee) {
  // Codes match in any case ("de"), EL and GR both count as members, and an empty or unknown code
  // is outside.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"IT", false}, {"EL", false}, {"GR", false}, {"de", false}, {"SE", false}, {"HU", false},
      {"SM", true},  {"CH", true},  {"US", true},  {"", true},    {"XX", true},
  };
  Runtime rt;
  registerTaxFiles(rt);
  for (const auto& [country, outside] : cases) {
    const Value got = kob::testing::callRegistered(rt, names::kExtraCee, {t(country)});
    // Anything but a logical true counts as not outside.
    EXPECT_EQ(got.isLogical() && got.asLogical(), outside) << country;
  }
}

// The writers of the detail records put a field from its own text, date or
// number: the same text as from a value of the field's type, appended after
// what the record holds.
TEST(FieldCodes, AFieldOfItsOwnKindIsTheFieldOfItsValue) {
  struct Typed {
    std::string_view code;
    int column;
    std::string_view type;
    Value value;
    std::function<void(std::string&)> put;
  };
  // NE has two characters, yet the field is still 24 characters long; column 999 fills the three
  // digits.
  const std::vector<Typed> cases = {
      {"FE001", 1, "PI", t("01234567890"), [](std::string& o) { appendCampoText(o, "FE001", 1, "01234567890"); }},
      {"FR002", 2, "AN", t("A NAME LONGER THAN SIXTEEN"),
       [](std::string& o) { appendCampoText(o, "FR002", 2, "A NAME LONGER THAN SIXTEEN"); }},
      {"NE", 5, "AN", t(""), [](std::string& o) { appendCampoText(o, "NE", 5, ""); }},
      {"FE001", 8, "DT", d(2026, 1, 31), [](std::string& o) { appendCampoDate(o, "FE001", 8, Date::fromYmd(2026, 1, 31)); }},
      {"FE001", 8, "DT", Value::date(Date()), [](std::string& o) { appendCampoDate(o, "FE001", 8, Date()); }},
      {"FE001", 10, "NU", n(-1234), [](std::string& o) { appendCampoNumber(o, "FE001", 10, -1234); }},
      {"FE001", 3, "CB", n(1), [](std::string& o) { appendCampoNumber(o, "FE001", 3, 1); }},
      {"FE001", 999, "NU", n(1e17), [](std::string& o) { appendCampoNumber(o, "FE001", 999, 100000000000000000LL); }},
  };
  for (const Typed& c : cases) {
    // Both start with a D, so the check shows the field is appended after what is there, not
    // written over it.
    std::string byValue = "D", typed = "D";
    ASSERT_TRUE(appendCampoNonPosiz(byValue, c.code, c.column, c.type, c.value)) << c.code << " " << c.column;
    c.put(typed);
    EXPECT_EQ(typed, byValue) << c.code << " " << c.column << " " << c.type;
    // Code 5 + column 3 + value 16 = 24 characters per field.
    EXPECT_EQ(typed.size(), 1u + 24u) << c.code << " " << c.column;
  }
}

}  // namespace
}  // namespace kob::taxfiles::test
