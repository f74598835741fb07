// The short reading of an amount's text as the table writes it: the forms
// it reads, the ones it leaves to the general reading, and the same cents
// as the general reading wherever it reads one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/cents.h"
#include "platform/core/written_cents.h"

namespace kob {
namespace {

TEST(WrittenCents, TheFormsOfTheTable) {
  struct Case {
    const char* text;
    std::optional<int64_t> cents;
  };
  const Case cases[] = {
      {"         0.00", 0},
      {"       100.00", 10000},
      {"      -123.45", -12345},
      {"1234567890123.99", 123456789012399},   // thirteen digits before the point
      {"12345678901234.99", std::nullopt},     // fourteen: left to the general reading
      {"-.50", -50},
      {".07", 7},
      {"  12.5", std::nullopt},                // one decimal
      {"  12.500", std::nullopt},              // three
      {"    12", std::nullopt},                // none
      {"             ", std::nullopt},         // blanks
      {"1 234.56", std::nullopt},              // a blank among the digits
      {"  1-23.45", std::nullopt},
      {"  +23.45", std::nullopt},
      {"  2a.45", std::nullopt},
      {"  23.4x", std::nullopt},
      {"*******.**", std::nullopt},            // an overflowing field
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(writtenCents(c.text), c.cents) << '"' << c.text << '"';
    if (c.cents) {
      EXPECT_EQ(Cents::ofFieldText(c.text), Cents::whole(*c.cents)) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace kob
