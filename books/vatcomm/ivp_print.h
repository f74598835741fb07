// IvpPrint: the prints of the settlement communications' register.
//   model    "Stampa modello": one PDF "ivatel/" + the record's name + ".pdf"
//            of layout "ivp17_1" (the front page: declarant, intermediary,
//            commitment) and one page of layout "ivp17_2" per module of the
//            communication (period, events, every amount, method), each over
//            the image of the official form ("ivp17/ivp" + two-digit year +
//            "_1.jpg" or "_2.jpg" of the common folder) when it is there;
//   register "Stampa registro": layout "regivp7" over every settlement
//            communication of `liq` (period, key, date, name, receipt "I"
//            and signed file "F"), into "ivatel/registro_liquidazioni.pdf".
// The lines are built here from the stored text; a text that cannot be read
// is refused and nothing is printed.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/taxfiles/printed_forms.h"
#include "books/vatcomm/liq_keys.h"
#include "platform/lang/runtime.h"

namespace kob::vatcomm {

using IvpPage = taxfiles::FormPage;

class IvpPrint {
 public:
  explicit IvpPrint(Runtime& rt) : rt_(rt) {}
  // The pages of a stored communication; empty when its text is not one.
  std::vector<IvpPage> modelPages(const LiqRecord& r) const;
  // The model printed; done with the PDF's path in the note.
  common::Outcome model(const LiqRecord& r) const;
  // The register printed from `records` (in key order).
  common::Outcome registerOf(const std::vector<LiqRecord>& records, bool quarterly) const;

 private:
  common::Outcome print(const std::vector<IvpPage>& pages, const std::string& file) const;
  Runtime& rt_;
};

}  // namespace kob::vatcomm
