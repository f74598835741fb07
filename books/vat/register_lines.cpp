// The lines of a row of the accrual VAT register.
#include "books/vat/register_lines.h"

#include <cmath>

#include "books/common/code_record.h"
#include "books/vat/payment_check.h"
#include "books/vat/vat_accumulator.h"
#include "books/vat/vat_codes.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"

namespace kob::vat {
namespace {

std::string fieldOf(dbf::WorkArea& a, std::string_view f) {
  const int pos = a.fieldPos(f);
  if (pos == 0) return "";
  Value v = a.get(pos - 1);
  return v.isText() ? v.textCopy() : std::string();
}
int64_t centsField(dbf::WorkArea& a, std::string_view f) {
  const int pos = a.fieldPos(f);
  return pos == 0 ? 0 : toCents(a.get(pos - 1).asNumber());
}
std::string cut(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}
std::string rightIn(const std::string& s, size_t n) { return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), ' ') + s; }
std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string partyName(Runtime& rt, const std::string& type, const std::string& code) {
  std::optional<Value> v = callIfRegistered(rt, "VISDESCON", {Value::text(type), Value::text(code)});
  return v && v->isText() ? v->textCopy() : std::string();
}

std::string sdiId(Runtime& rt, dbf::WorkArea& mov) {
  dbf::WorkArea* fel = rt.service<dbf::WorkAreas>().find("fel");
  if (!fel) return "";
  const int order = fel->order();
  fel->setOrder(2);
  std::string id;
  if (fel->seek(Value::text(fieldOf(mov, "CDOC") + fieldOf(mov, "CAUS") + fieldOf(mov, "NDOC")), false, false) &&
      fel->found())
    id = trimmed(fieldOf(*fel, "PROTSDI"));
  fel->setOrder(order);
  return id;
}

std::string headLine(Runtime& rt, dbf::WorkArea& mov) {
  const Date d = mov.get(mov.fieldPos("DATA") - 1).asDate();
  const std::string type = fieldOf(mov, "CONTIP"), code = fieldOf(mov, "CODICE");
  const bool suspended = fieldOf(mov, "CODCDR") == "VSOSP ";
  const int64_t total = centsField(mov, "DARE") + centsField(mov, "AVERE");
  const std::string start = d.format("dd/mm") + " " + fieldOf(mov, "CAUS") + fieldOf(mov, "NDOC") + " " + type + code + " ";
  if (fieldOf(mov, "CODCDR") == "IVACAS")  // an invoice of the previous year: its date beside the name
    return start + cut(partyName(rt, type, code), 26) + " " + mov.get(mov.fieldPos("DDOCUM") - 1).asDate().format("dd/mm/yyyy") +
           " " + RegisterLines::money(rt, total);
  return start + cut(partyName(rt, type, code), 31) + " " +
         (suspended ? std::string("       SOSPESA") : RegisterLines::money(rt, total));
}

// An opening memo row: the earlier invoice's date, type and number, the
// party and the amount.
std::string memoLine(Runtime& rt, dbf::WorkArea& mov) {
  const MemoReference ref = PaymentCheck::memoReference(mov);
  const std::string type = fieldOf(mov, "CONTIP"), code = fieldOf(mov, "CODICE");
  return ref.date.format("dd/mm/yyyy") + " " + ref.type + ref.number + " " + type + code + " " +
         cut(partyName(rt, type, code), 28) + " " + RegisterLines::money(rt, centsField(mov, "DARE") + centsField(mov, "AVERE"));
}

std::string headSecond(Runtime& rt, dbf::WorkArea& mov) {
  if (fieldOf(mov, "CODCDR") == "VSOSPP") {
    const Date d = mov.get(mov.fieldPos("DDOCUM") - 1).asDate();
    return "Riscossa fattura in regime di sospensione " + fieldOf(mov, "CDOCUM") + fieldOf(mov, "NDOCUM") + " del " +
           d.format("dd/mm/yyyy");
  }
  std::string out = cut(sdiId(rt, mov), 20);
  if (fieldOf(mov, "CDOC") == "A") {
    const Date d = mov.get(mov.fieldPos("DDOCUM") - 1).asDate();
    out += " " + rightIn(trimmed(fieldOf(mov, "NUMFAT") + fieldOf(mov, "NDOCUM")), 20) + " " + d.format("dd/mm/yyyy");
  }
  return trimmed(out).empty() ? "" : out;
}

std::string vatLine(Runtime& rt, dbf::WorkArea& mov) {
  const std::string code = fieldOf(mov, "ALIQUO");
  const VatCodeInfo& info = rt.service<VatCodes>().of(code);
  const std::string flag(1, info.flag);
  const std::string& descr = info.description;
  const double rate = info.rate;
  const RowAmounts a = registerRowAmounts(code, centsField(mov, "DARE") + centsField(mov, "AVERE"), centsField(mov, "IVA"), rate);
  std::string first(23, ' ');
  const Value* sempli = rt.service<Variables>().find("SEMPLI");
  if (sempli && sempli->isText() && sempli->textCopy() == "S")
    first = cut(fieldOf(mov, "CODICE") + " " + partyName(rt, "G", fieldOf(mov, "CODICE")), 23);
  std::string shownCode = cut(code, 5);
  if (shownCode.size() >= 5 && shownCode.substr(3, 2) == "  ") shownCode = cut(code, 3) + "  ";
  const int value = vatCodeValue(code);
  std::string out = first + " " + shownCode + " ";
  if (value > 100) return out + RegisterLines::money(rt, a.taxable + a.tax) + " " + cut(descr, 18);
  out += RegisterLines::money(rt, a.taxable) + " " + RegisterLines::money(rt, a.tax);
  if ((value >= 50 && value <= 100) || flag == "I" || flag == "E" || flag == "X") out += " " + cut(descr, 18);
  return out;
}

}  // namespace

std::string RegisterLines::money(Runtime& rt, int64_t cents) {
  // Amounts from 0 up to the picture's width are written from the whole
  // cents ("1.234,56" right-aligned in 14); the rest (negative amounts and
  // overflow) as Transform writes them.
  constexpr int64_t kLimit = 100000000000;  // 999.999.999,99 + 0,01
  if (cents >= 0 && cents < kLimit) {
    std::string out(14, ' ');
    size_t at = out.size();
    out[--at] = static_cast<char>('0' + cents % 10);
    out[--at] = static_cast<char>('0' + cents / 10 % 10);
    out[--at] = ',';
    int64_t whole = cents / 100;
    for (int digits = 0;; ++digits) {
      if (digits > 0 && digits % 3 == 0) out[--at] = '.';
      out[--at] = static_cast<char>('0' + whole % 10);
      whole /= 10;
      if (whole == 0) break;
    }
    return out;
  }
  static const Picture picture = Picture::parse("@E 999,999,999.99");
  return stdlib::transformText(rt, Value::number(static_cast<double>(cents) / 100.0, 14, 2), picture);
}

std::string RegisterLines::line(Runtime& rt, int n) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().current();
  if (!mov || mov->eof()) return "";
  const std::string letter = fieldOf(*mov, "RIGA");
  if (letter != "A" && n == 2) return "";
  if (letter == "A") return n == 1 ? headLine(rt, *mov) : headSecond(rt, *mov);
  if ((letter == "I" || letter == "J") && n == 1) return vatLine(rt, *mov);
  if (letter == "L" && n == 1) return memoLine(rt, *mov);
  return "";
}

}  // namespace kob::vat
