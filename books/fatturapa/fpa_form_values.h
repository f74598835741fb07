// The values of the e-invoice data form read back from an issued invoice
// and the form's checks, by name:
//   FELREADVARS(lSelfInvoice)   the form's variables from the stored XML of
//                               the current register record (reason text,
//                               kind, administration reference, order or
//                               contract, payment, attachment, IBAN, BIC and,
//                               for a sale, the linked invoice)
//   GETIBAN() GETBIC() GETDESCRIZIONEALLEGATO()   first IBAN / BIC /
//                               DescrizioneAttachment, padded to 27/11/100
//   GETDESCRPAGFEL(cCode)       the TAB_MP description of a payment method
//   CTRLCPAG()                  payment conditions empty or TP00-TP03
// The stored XML is read through the register's reader (FELXML).
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::fatturapa {

struct StoredFormValues {
  std::string reason, docType, adminRef, orderKind = "1", orderId, orderJob, cup, cig;
  std::string orderDate;  // yyyy-mm-dd
  std::string conditions, method, attachmentName, attachmentDescription, iban, bic;
  std::string linkId, linkDate;
  bool hasAmount = false;
  double amount = 0;
};

// The values of an invoice's XML (texts in the program's code page).
StoredFormValues storedFormValues(const std::string& xml);

void registerFpaFormValues(Runtime& rt);

}  // namespace kob::fatturapa
