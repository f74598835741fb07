// Amounts in message texts: the decimal comma, the thousands dots, the sign,
// and the message of two figures of a document that do not agree.
#include "books/common/amount_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kob::common {
namespace {

TEST(AmountText, ItalianDecimalCommaAndThousands) {
  const struct {
    int64_t cents;
    const char* text;
  } cases[] = {
      {0, "0,00"},          {1, "0,01"},          {-1, "-0,01"},           {-100, "-1,00"},
      {99999, "999,99"},    {100000, "1.000,00"}, {-123456789, "-1.234.567,89"},
      {100000000000, "1.000.000.000,00"},
      {std::numeric_limits<int64_t>::min(), "-92.233.720.368.547.758,08"},
  };
  for (const auto& c : cases) EXPECT_EQ(italianAmount(c.cents), c.text) << c.cents;
}

TEST(AmountText, DocumentErrorNamesBothFigures) {
  EXPECT_EQ(documentError({"Dare", 10000}, {"Avere", 9999}),
            "Errore nel documento :0,01\n\nDare  : 100,00\nAvere :  99,99");
  EXPECT_EQ(documentError({"Totale documento", 12000}, {"Imponibile + IVA", 1220000}),
            "Errore nel documento :-12.080,00\n\nTotale documento :    120,00\nImponibile + IVA : 12.200,00");
}

}  // namespace
}  // namespace kob::common
