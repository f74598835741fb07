// Fuzzes the view of an acquired receipt: any bytes give the copy naming
// the sheet and the page of our own sheet, or a refusal with its reason,
// never a fault; the file identifier is read or not.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "books/vatcomm/df_amend.h"
#include "books/vatcomm/receipt_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob::vatcomm;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (ReceiptKind kind : {ReceiptKind::Settlement, ReceiptKind::InvoiceData}) {
    std::string problem;
    const std::optional<std::string> copy = ReceiptView::withSheet(kind, text, "ricevute/x.xsl", problem);
    if (!copy && problem.empty()) std::abort();
    problem.clear();
    const std::optional<std::string> page = ReceiptView::page(kind, text, problem);
    if (!page && problem.empty()) std::abort();
    if (copy.has_value() != page.has_value() && page) std::abort();  // a page only of a readable receipt
  }
  (void)DfAmendments::fileId(text);
  return 0;
}
