// Save steps of payment terms and analytic codes.
#include "books/masterdata/codes_payments.h"

#include "books/masterdata/code_records.h"
#include "books/masterdata/form_values.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::masterdata {
namespace {

// Blanks of the fixed-width number become zeros, so 7 at width 3 gives "007" and 30 gives "030".
std::string digits(double n, size_t width) {
  std::string s = formatFixed(n, static_cast<int>(width), 0);
  for (char& c : s)
    if (c == ' ') c = '0';
  return s;
}

}  // namespace

// The old FILLER is padded to the full width first, so positions beyond 13 keep their values. Base
// and instalments are blanked when the days are 0, and the bank only counts when interbank is 'S'.
// The days are always written, so 0 days gives "000". For example, base '2', 30 days, '3'
// instalments, 'S', bank "001" and method "MP05" give "20303S001MP05".
std::string paymentFiller(const PaymentTerm& t, const std::string& oldFiller) {
  const bool withDays = t.days > 0;
  const bool interbank = t.interbank == 'S';
  std::string f = padRight(oldFiller, kFillerWidth);
  place(f, 1, std::string(1, withDays ? t.base : ' '));
  place(f, 2, digits(t.days, 3));
  place(f, 5, std::string(1, withDays ? t.instalments : ' '));
  place(f, 6, std::string(1, t.interbank));
  place(f, 7, interbank ? slice(t.bank, 1, 3) : "   ");
  place(f, 10, slice(t.method, 1, 4));
  return f;
}

bool salvaPag(Runtime& rt) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find("tabe");
  if (!tabe) return false;
  PaymentTerm t;
  t.base = firstChar(formText(rt, "vidpag", kPayBase));
  t.days = static_cast<int>(formNumber(rt, "vidpag", kPayDays));
  t.instalments = firstChar(formText(rt, "vidpag", kPayInstalments));
  t.interbank = firstChar(formText(rt, "vidpag", kPayInterbank));
  t.bank = formText(rt, "vidpag", kPayBank);
  t.method = formText(rt, "vidpag", kPayMethod);
  // COD is read from its second character, three characters long.
  const std::string code = slice(rt.service<Variables>().text("COD"), 2, 3);
  writeCode(*tabe, "P", code, formText(rt, "vidpag", kPayName), paymentFiller(t, currentCode(*tabe).filler));
  return true;
}

bool salvaContiAna(Runtime& rt) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find("tabe");
  if (!tabe) return false;
  // The record's current FILLER is the base, so only positions 1 to 5 change.
  std::string filler = currentCode(*tabe).filler;
  place(filler, 1, std::string(1, firstChar(formText(rt, "vidcan", kAnaFlag))));
  place(filler, 2, digits(formNumber(rt, "vidcan", kAnaNumber), 4));
  const std::string code = slice(rt.service<Variables>().text("COD"), 2, 3);
  writeCode(*tabe, "L", code, formText(rt, "vidcan", kAnaName), filler);
  return true;
}

// A blank value is accepted. Otherwise it must be at most 3 digits, is zero-filled ("7" gives
// "007"), must exist as a kind "N" record, and is put back zero-filled into `_VAR`.
bool ctrlBanca(Runtime& rt) {
  const std::string v = trimmed(varText(rt));
  if (v.empty()) return true;
  if (!digitsOnly(v) || v.size() > 3) return false;
  const std::string code = digits(parseNumber(v), 3);
  if (!findCode(rt, "N", code)) return false;
  setVar(rt, Value::text(code));
  return true;
}

}  // namespace kob::masterdata
