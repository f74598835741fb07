// Fuzzes the invoice list of a stored invoice-data file: any text gives its
// invoices (and then the numbered view and the printed lines) or nothing,
// never a fault.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "books/vatcomm/df_amend.h"
#include "books/vatcomm/df_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob::vatcomm;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::vector<DfListLine>> lines = DfList::lines(text);
  const std::optional<std::string> view = DfList::numbered(text, "ricevute/ElencoDTE.xsl");
  if (lines && !view) std::abort();  // a readable file is always numbered
  if (lines) {
    LiqRecord r;
    r.key = "263C1";
    r.name = "IT01234567897_DF_263C1";
    (void)DfList::printed(r, *lines);
  }
  (void)DfAmendments::invoices(text);
  return 0;
}
