// NSO purchase orders on the sales invoice (F7 "Importa NSO" of the form
// "ricmove") and the order register `boe`:
//   IMPORTNSO()                 an order file chosen from the company's
//                               "ordini" folder: refused when already linked
//                               to a document (naming it), unreadable or
//                               not a Standard Business Document, when
//                               its seller endpoint (less a leading "IT") is
//                               not the company's VAT number, its buyer's
//                               identifier is not letters and digits, or its
//                               total is not a plain decimal of at most 9
//                               whole digits (all checked before anything
//                               is written); shown through
//                               our order style sheet; its buyer becomes the
//                               invoice's customer (found by VAT number or
//                               fiscal code, else created: kind "A" with a
//                               6-character office code, "E" without a VAT
//                               number and with an 11-character fiscal
//                               code, else "G"; control characters of the
//                               order's texts become blanks), its
//                               tax-inclusive total the
//                               invoice total; the order stays in ONSO and
//                               its path in CFELXML;
//   NSOLINK(cKind, cType, cNumber[, cPath])
//                               after the save: the order file (cPath, else
//                               MPDF) stored in the document's `boe` record,
//                               a new one or, when the user confirms, the
//                               existing one replaced; the file moves to
//                               "ordini/acquisiti" in every case;
//   AGGCODPAG()                 check of the customer field: an empty
//                               payment code takes the customer's, else
//                               "001"; always true.
#pragma once

#include <optional>
#include <string>

#include "books/common/outcome.h"
#include "books/einvoice/xml_document.h"
#include "platform/core/cents.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

struct NsoLoad : common::Outcome {
  Ref<einvoice::XmlDocument> doc;
  std::string customer;
  bool created = false;
  Cents total;
};

// An order file read and checked, before anything is written.
struct NsoRead : common::Outcome {
  Ref<einvoice::XmlDocument> doc;  // null when refused
  std::string buyerId;             // letters and digits, without a leading "IT"
  Cents total;
};

class NsoImport {
 public:
  // The order's bytes read and checked as load() does (`path` names the
  // file in a refusal); touches no table.
  static NsoRead read(const std::string& bytes, const std::string& companyVat, const std::string& path);
  // The document ("type number") an order file is linked to, when it is.
  static std::optional<std::string> linkedTo(Runtime& rt, const std::string& fileName);
  // Steps after the choice of the file: read, checked, the customer found
  // or created. Shows nothing.
  static NsoLoad load(Runtime& rt, const std::string& path, const std::string& companyVat);
  // NSOLINK's work; `replace` asked for an existing record.
  static common::Outcome link(Runtime& rt, const std::string& kind, const std::string& type, const std::string& number,
                              const std::string& path, const common::Confirm& replace);
};

void registerNsoImport(Runtime& rt);

}  // namespace kob::exchange
