// Document types: the save step, the checks and TESTACAUSALE.
#include "books/masterdata/codes_documents.h"

#include "books/masterdata/code_records.h"
#include "books/masterdata/codes_writer.h"
#include "books/masterdata/form_values.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::masterdata {
namespace {

bool in(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

}  // namespace

std::string documentFiller(const DocumentType& t, const std::string& oldFiller) {
  // Classes A and V keep the VAT register, and classes P and Z drop warehouse, warehouse type and
  // sign.
  const bool purchaseOrSale = in(t.docClass, "AV");
  const bool plain = in(t.docClass, "PZ");
  // Class P with one number per day ("S") keeps annual numbering, so only class P, span "M" and
  // not "S" at 5 writes "M" at 10; every other case writes "A".
  const bool daily = t.docClass == 'P' && t.onePerDay == 'S';
  // The old FILLER is padded to 35 so positions 7-9 and those after 13 come through unchanged.
  std::string f = padRight(oldFiller, kFillerWidth);
  place(f, 1, std::string(1, t.docClass));
  place(f, 2, std::string(1, purchaseOrSale ? t.vatRegister : ' '));
  place(f, 3, plain ? "  " : slice(t.warehouse, 1, 2));
  place(f, 5, std::string(1, t.docClass == 'P' ? t.onePerDay : ' '));
  // Position 6 is always blanked, whatever was read.
  place(f, 6, " ");
  place(f, 10, std::string(1, t.span == 'M' && t.docClass == 'P' && !daily ? 'M' : 'A'));
  place(f, 11, std::string(1, plain ? ' ' : t.warehouseType));
  place(f, 12, std::string(1, plain ? ' ' : t.sign));
  place(f, 13, std::string(1, t.docClass == 'A' ? t.selfInvoice : ' '));
  return f;
}

bool salvaCaus(Runtime& rt) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find("tabe");
  if (!tabe) return false;
  auto item = [&rt](int n) { return formText(rt, "vidcau", n); };
  DocumentType t;
  t.docClass = firstChar(item(kDocClass));
  t.vatRegister = firstChar(item(kDocVatRegister));
  t.warehouse = item(kDocWarehouse);
  t.onePerDay = firstChar(item(kDocOnePerDay));
  t.span = firstChar(item(kDocSpan));
  t.warehouseType = firstChar(item(kDocWarehouseType));
  t.sign = firstChar(item(kDocSign));
  t.selfInvoice = firstChar(item(kDocSelfInvoice));
  // COD holds the kind letter and then the code, so characters 2-4 are the code being saved.
  const std::string code = slice(rt.service<Variables>().text("COD"), 2, 3);
  writeCode(*tabe, "C", code, item(kDocName), documentFiller(t, currentCode(*tabe).filler));
  return true;
}

bool ctrlMagCau(Runtime& rt) {
  const std::string v = varText(rt);
  // Blank and "? " are accepted before the two-digit check.
  if (trimmed(v).empty() || v == "? ") return true;
  if (v.size() != 2 || !digitsOnly(v)) return false;
  const std::optional<CodeRecord> setting = findCode(rt, "A", "998");
  // The warehouse count comes from DESCR 1-2 of setting A998; with "03" the numbers 01 to 03 pass,
  // and without the setting no number passes.
  const double warehouses = setting ? parseNumber(slice(setting->descr, 1, 2)) : 0.0;
  const double n = parseNumber(v);
  return n >= 1 && n <= warehouses;
}

bool ctrlCauP(Runtime& rt) {
  const std::string v = trimRight(varText(rt)).empty() ? std::string() : upperAscii(varText(rt));
  if (v.empty()) return true;
  const std::optional<CodeRecord> r = findCode(rt, "C", v);
  // The code is upper-cased and findCode pads it to 3; FILLER is padded to 35, so its first
  // character, the class, can be read.
  return r && r->filler[0] == 'P';
}

bool testaCausale(Runtime& rt, const std::string& type, const std::string& description) {
  const std::string code = padRight(type, 3);
  // An existing type is left as it is.
  if (findCode(rt, "C", code)) return true;
  CodeWriter writer(rt);
  if (!writer.begin()) return false;
  // The type is sought again after begin(), so one appended in the meantime is not written a
  // second time.
  if (findCode(rt, "C", code)) return true;  // appended elsewhere meanwhile
  return writer.write("C", code, true, [&description](CodeRecord& r) {
    r.descr = padRight(description, kDescrWidth);
    // FILLER 1 is class P and position 10 is "A", annual numbering; every other position is blank.
    r.filler = padRight("P        A", kFillerWidth);
  });
}

}  // namespace kob::masterdata
