// An independent reader (Python's dbfread) reads every field type and binary
// memos written by the engine and agrees with us on every value.
#include <cstdio>
#include <random>

#include "dbf_fixture.h"
#include "platform/core/number.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::dbf {
namespace {

using kob::testing::runProgram;

// The test skips itself when this comes back empty.
std::string pythonWithDbfread() { return kob::testing::findPythonWith("dbfread"); }

// Lowercase hex, two digits per byte with the high nibble first (byte 0xE8 gives "e8"), the same
// form Python's bytes.hex() prints.
std::string hex(std::string_view s) {
  static const char* d = "0123456789abcdef";
  std::string r;
  for (unsigned char c : s) {
    r += d[c >> 4];
    r += d[c & 15];
  }
  return r;
}

// The expected C values drop trailing spaces and NULs so that they compare with the reader's
// output without the field padding.
std::string rstripSpacesAndNuls(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Reads with dbfread (latin-1 so that bytes map back one to one) and prints
// one line per record: C and M as hex, N with repr, D iso, L True/False.
constexpr const char* kReader = R"PY(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='latin-1', ignore_missing_memofile=False)
for rec in t:
    out = []
    for f in t.fields:
        v = rec[f.name]
        if f.type in 'CM':
            out.append((v or '').encode('latin-1').hex())
        elif f.type == 'N':
            out.append('%.4f' % v if v is not None else 'None')
        elif f.type == 'D':
            out.append(v.isoformat() if v else 'None')
        else:
            out.append(str(v))
    print('|'.join(out))
print('records', len(t))
)PY";

class IndependentReaderTest : public testing::DbfTest {};

TEST_F(IndependentReaderTest, DbfreadAgreesOnEveryValue) {
  const std::string python = pythonWithDbfread();
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 with dbfread is not on PATH");
  ASSERT_TRUE(areas().create(tmp.file("all"), {{"NAME", 'C', 20, 0},
                                               {"WIDE", 'C', 255, 0},
                                               {"AMOUNT", 'N', 15, 2},
                                               {"COUNT", 'N', 6, 0},
                                               {"RATE", 'N', 12, 6},
                                               {"DAY", 'D', 8, 0},
                                               {"FLAG", 'L', 1, 0},
                                               {"NOTE", 'M', 10, 0},
                                               {"BLOB", 'M', 10, 0}}));
  WorkArea* wa = areas().use(tmp.file("all"), "", true, false);
  ASSERT_TRUE(wa);
  std::mt19937 rng(42);
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    // Each name carries non-ASCII bytes, the accented letter plus byte 0xE8; latin-1 on the
    // reader's side maps each byte back to itself.
    std::string name = "Città n." + std::to_string(i) + std::string(1, static_cast<char>(0xE8));
    // WIDE gets 0 to 255 random bytes, up to the full 255 width, any byte value included.
    std::string wide(static_cast<size_t>(rng() % 256), 'x');
    for (auto& c : wide) c = static_cast<char>(rng() % 256);
    // rng() % 2000000000 minus 1e9, over 100, spans -10000000.00 to 9999999.99, which fits N 15,2.
    double amount = static_cast<double>(static_cast<int64_t>(rng() % 2000000000) - 1000000000) / 100.0;
    double count = static_cast<double>(rng() % 999999);
    double rate = static_cast<double>(rng() % 1000000) / 1e6;
    // Every seventh record (i = 0, 7, 14, ...) has an empty date, printed "None"; day stays at 1
    // to 28, so every month's date is valid.
    Date day = i % 7 == 0 ? Date() : Date::fromYmd(1990 + i, 1 + i % 12, 1 + i % 28);
    std::string note = i % 5 == 0 ? std::string() : "nota " + std::to_string(i) + "\r\nriga due";
    // BLOB holds up to 4999 random bytes, NULs included, to exercise binary memos.
    std::string blob(static_cast<size_t>(rng() % 5000), '\0');
    for (auto& c : blob) c = static_cast<char>(rng() % 256);
    ASSERT_TRUE(wa->append(true));
    wa->put(0, Value::text(name));
    wa->put(1, Value::text(wide));
    wa->put(2, Value::number(amount));
    wa->put(3, Value::number(count));
    wa->put(4, Value::number(rate));
    wa->put(5, Value::date(day));
    wa->put(6, Value::logical(i % 3 == 0));
    wa->put(7, Value::text(note));
    wa->put(8, Value::text(blob));
    char num[64];
    std::string line = hex(rstripSpacesAndNuls(name)) + "|" + hex(rstripSpacesAndNuls(wide));
    // The stored numbers are rounded to their field's decimals before printing, and %.4f matches
    // the script's '%.4f'.
    std::snprintf(num, sizeof num, "|%.4f|%.4f|%.4f|", roundHalfAway(amount, 2), count, roundHalfAway(rate, 6));
    line += num;
    if (day.empty()) {
      line += "None";
    } else {
      std::snprintf(num, sizeof num, "%04d-%02d-%02d", day.year(), day.month(), day.day());
      line += num;
    }
    // Memo values are compared whole, with no stripping, CRLF and NULs included.
    line += std::string("|") + (i % 3 == 0 ? "True" : "False") + "|" + hex(note) + "|" + hex(blob) + "\n";
    expected += line;
  }
  wa->commit();
  expected += "records 40\n";
  int status = 0;
  // The script runs with the table's path as its argument; a nonzero exit status fails the test
  // before any output is compared.
  std::string got = runProgram({python, "-c", kReader, wa->table().path()}, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace kob::dbf
