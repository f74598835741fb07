// Document types, kind "C" of the code table (code: 2 characters left-aligned,
// the third blank). FILLER: 1 class (A V C S P I Z O Q), 2 VAT register
// (classes A and V), 3-4 warehouse number ("01".. the number of warehouses
// of setting A998, "? " or blank; not for P and Z), 5 one number per day
// (class P), 6 blank, 7-9 kept as read, 10 numbering span ("A", or "M" for
// class P when 5 is not "S"), 11 warehouse type (G D L P R; not for P and
// Z), 12 sign (blank or "-"; not for P and Z), 13 self-invoice kind (class
// A: S N F I E P R); later positions are kept.
//
//   SALVACAUS()        save step of the detail form "vidcau": the values a
//                      class does not admit are written blank
//   KOB_CTRLMAGCAU()   check of the warehouse number
//   KOB_CTRLCAUP()     blank, or a document type of class P
//   TESTACAUSALE(type, description)  appends a missing type of class P
//                      with annual numbering; true when the type exists
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

enum DocumentForm {
  kDocCode = 1,
  kDocName,
  kDocClass,
  kDocVatRegister,
  kDocWarehouse,
  kDocOnePerDay,
  kDocSpan,
  kDocWarehouseType,
  kDocSign,
  kDocSelfInvoice
};

// The FILLER of a document type from the form's values and the FILLER read.
struct DocumentType {
  char docClass = ' ';
  char vatRegister = ' ';
  std::string warehouse = "  ";
  char onePerDay = ' ';
  char span = 'A';
  char warehouseType = ' ';
  char sign = ' ';
  char selfInvoice = ' ';
};
std::string documentFiller(const DocumentType& t, const std::string& oldFiller);

bool salvaCaus(Runtime& rt);
bool ctrlMagCau(Runtime& rt);
bool ctrlCauP(Runtime& rt);
bool testaCausale(Runtime& rt, const std::string& type, const std::string& description);

}  // namespace kob::masterdata
