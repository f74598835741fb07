// LinkedFiles: the files linked to the journal document being edited (its
// class, type and number in MCLASDOC, MTDOC, MNDOC): the e-invoices of the
// register `fel` with their receipts, the orders and delivery documents of
// `boe`, the attachment of `all` (key "P" + type + number).
//   LINKEDFILESVIEW()   one file is shown at once, several are offered in a
//                       list until Esc; none: "Non trovati file allegati a
//                       questo documento"
//   SHOWFILEALLEG(n)    the current record's file of kind n: 1 the invoice
//                       (alternative sheet), 2 / 3 its receipts, 4 the order,
//                       5-7 the delivery-document parts (listed, not shown),
//                       8 the attachment
//   PDFVIEW(cKey)       the attachment of `all` under cKey
// All return .F.; attachments are opened through the attachment module
// (KOB_VEDIALL), which only opens viewer types.
#pragma once

#include <string>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::exchange {

struct LinkedFile {
  int kind = 0;  // as SHOWFILEALLEG
  std::string label;
  std::string alias;  // the table holding it
  uint32_t record = 0;
};

class LinkedFiles {
 public:
  explicit LinkedFiles(Runtime& rt) : rt_(rt) {}

  // `cls` "V" or "A" limits the e-invoices to that kind; "" takes both.
  std::vector<LinkedFile> collect(const std::string& cls, const std::string& type, const std::string& number);
  bool show(int kind);
  void view();
  bool attachment(const std::string& key);

 private:
  Runtime& rt_;
};

void registerLinkedFiles(Runtime& rt);

}  // namespace kob::exchange
