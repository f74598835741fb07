// The small rules of a FatturaPA document that do not need the tables:
//   - the nature of a VAT code (FELNATURA);
//   - the payment schedule: n instalments d days apart from the document
//     date or the end of its month, each the amount divided by n rounded to
//     the cent, the remainder on the last one so that they sum to the amount;
//   - dates as "yyyy-mm-dd".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "books/fatturapa/fpa_model.h"
#include "platform/core/date.h"

namespace kob::fatturapa {

class FpaRules {
 public:
  // FELNATURA: `stored` is the nature kept with the VAT code; nothing when
  // the code has none.
  static std::optional<std::string> nature(const std::string& regime, const std::string& vatCode,
                                           const std::string& stored, int currentYear);

  struct Terms {
    int count = 1, days = 0;
    bool endOfMonth = false;
  };
  // The instalments of `amount` cents; every other field of the
  // instalments is taken from `model`.
  static std::vector<Instalment> schedule(int64_t amount, const Terms& terms, const Date& documentDate,
                                          const Instalment& model);

  static std::string isoDate(const Date& d);
};

}  // namespace kob::fatturapa
