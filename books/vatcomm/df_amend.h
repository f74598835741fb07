// The amendments of an invoice-data file already sent: the identifier the
// agency gave it (the first "IDFile" of its receipt, read as it is, CDATA
// included, no document type), the list of its invoices by position, and
// the annulment file (of the whole file, or of one invoice's position).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kob::vatcomm {

struct DfInvoiceRef {
  int position = 0;
  std::string type, number, date;  // TipoDocumento, Numero, dd/mm/yyyy
  std::string line() const;        // "0001. TD01 V 000001 02/03/2021 "
};

class DfAmendments {
 public:
  // The receipt's first IDFile; nothing when it has none or is unreadable.
  static std::optional<std::string> fileId(const std::string& receipt);
  // The invoices of a stored file, in document order.
  static std::vector<DfInvoiceRef> invoices(const std::string& xml);
  // An annulment file; `position` 0: the whole file.
  static std::string annulment(const std::string& key, const std::string& idFile, int position);
};

}  // namespace kob::vatcomm
