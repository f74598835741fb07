// ReceiptView: a receipt of the agency shown through a style sheet of our
// own. The receipt is parsed (the invoice-data receipt with its CDATA marks
// removed, no document type accepted), the style-sheet instruction naming
// the agency's sheet of the "ricevute" folder ("LI_v1.0.xsl" for the
// settlement communications, "DF_v2.0.xsl" for the invoice data) is put
// after its first node and the copy is written as "ivatel/ricevute/
// ricevuta.xml"; beside it "ricevuta.xml.html", made by our own sheet
// through the e-invoice viewer's transformation (files and network
// forbidden to it), is opened with the desktop's associated program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::vatcomm {

enum class ReceiptKind { Settlement, InvoiceData };

class ReceiptView {
 public:
  explicit ReceiptView(Runtime& rt) : rt_(rt) {}
  // The agency's sheet named in the shown copy.
  static const char* sheetName(ReceiptKind kind);
  // The copy of `receipt` with the instruction naming `href`; nothing with
  // `problem` when the receipt cannot be read.
  static std::optional<std::string> withSheet(ReceiptKind kind, std::string_view receipt, const std::string& href,
                                              std::string& problem);
  // The HTML page of a receipt; nothing with `problem`.
  static std::optional<std::string> page(ReceiptKind kind, std::string_view receipt, std::string& problem);
  // Both files written, the page opened; done with the page's path in the
  // note; refused naming what failed.
  common::Outcome show(ReceiptKind kind, const std::string& receipt) const;

 private:
  Runtime& rt_;
};

}  // namespace kob::vatcomm
