// The lines of a row of the accrual VAT register.
#include "books/vat/register_lines.h"

#include <cmath>

#include "books/common/code_record.h"
#include "books/vat/journal_fields.h"
#include "books/vat/payment_check.h"
#include "books/vat/register_rows.h"
#include "books/vat/vat_accumulator.h"
#include "books/vat/vat_codes.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"

namespace kob::vat {
namespace {

using F = JournalFields;

std::string cut(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}
std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string partyName(Runtime& rt, const std::string& type, const std::string& code) {
  return rt.service<RegisterRows>().partyName(type, code);
}

// One journal row and its field places.
struct Row {
  Runtime& rt;
  dbf::WorkArea& mov;
  const JournalFields& f;
  std::string text(F::Field field) const { return f.text(mov, field); }
  int64_t cents(F::Field field) const { return f.cents(mov, field); }
  Date date(F::Field field) const { return f.date(mov, field); }
};

std::string sdiId(const Row& r) {
  dbf::WorkArea* fel = r.rt.service<dbf::WorkAreas>().find("fel");
  if (!fel) return "";
  const int order = fel->order();
  fel->setOrder(2);
  std::string id;
  if (fel->seek(Value::text(r.text(F::CDOC) + r.text(F::CAUS) + r.text(F::NDOC)), false, false) && fel->found())
    id = trimmed(fel->text("PROTSDI"));
  fel->setOrder(order);
  return id;
}

// `s` cut or padded with blanks to `n` characters, appended.
void appendPadded(std::string& out, std::string_view s, size_t n) {
  out.append(s.substr(0, n));
  if (s.size() < n) out.append(n - s.size(), ' ');
}

std::string headLine(const Row& r) {
  const std::string type = r.text(F::CONTIP), code = r.text(F::CODICE), marker = r.text(F::CODCDR);
  const int64_t total = r.cents(F::DARE) + r.cents(F::AVERE);
  std::string out;
  out.reserve(80);
  out += r.date(F::DATA).format("dd/mm");
  out += ' ';
  r.f.appendText(r.mov, F::CAUS, out);
  r.f.appendText(r.mov, F::NDOC, out);
  out += ' ';
  out += type;
  out += code;
  out += ' ';
  if (marker == "IVACAS") {  // an invoice of the previous year: its date beside the name
    appendPadded(out, partyName(r.rt, type, code), 26);
    out += ' ';
    out += r.date(F::DDOCUM).format("dd/mm/yyyy");
    out += ' ';
    RegisterLines::appendMoney(r.rt, out, total);
    return out;
  }
  appendPadded(out, partyName(r.rt, type, code), 31);
  out += ' ';
  if (marker == "VSOSP ")
    out += "       SOSPESA";
  else
    RegisterLines::appendMoney(r.rt, out, total);
  return out;
}

// An opening memo row: the earlier invoice's date, type and number, the
// party and the amount.
std::string memoLine(const Row& r) {
  const MemoReference ref = PaymentCheck::memoReference(r.mov);
  const std::string type = r.text(F::CONTIP), code = r.text(F::CODICE);
  return ref.date.format("dd/mm/yyyy") + " " + ref.type + ref.number + " " + type + code + " " +
         cut(partyName(r.rt, type, code), 28) + " " + RegisterLines::money(r.rt, r.cents(F::DARE) + r.cents(F::AVERE));
}

std::string headSecond(const Row& r) {
  if (r.text(F::CODCDR) == "VSOSPP")
    return "Riscossa fattura in regime di sospensione " + r.text(F::CDOCUM) + r.text(F::NDOCUM) + " del " +
           r.date(F::DDOCUM).format("dd/mm/yyyy");
  std::string out;
  out.reserve(64);
  appendPadded(out, sdiId(r), 20);
  if (r.text(F::CDOC) == "A") {
    out += ' ';
    const std::string number = trimmed(r.text(F::NUMFAT) + r.text(F::NDOCUM));
    if (number.size() < 20) out.append(20 - number.size(), ' ');
    out.append(number, 0, 20);
    out += ' ';
    out += r.date(F::DDOCUM).format("dd/mm/yyyy");
  }
  return out.find_first_not_of(' ') == std::string::npos ? "" : out;
}

std::string vatLine(const Row& r) {
  const std::string code = r.text(F::ALIQUO);
  const VatCodeInfo& info = r.rt.service<VatCodes>().of(code);
  const RowAmounts a = registerRowAmounts(info.value, r.cents(F::DARE) + r.cents(F::AVERE), r.cents(F::IVA), info.rate);
  std::string out;
  out.reserve(80);
  const int value = info.value;
  const char flag = info.flag;
  RegisterRows& rows = r.rt.service<RegisterRows>();
  const Value* sempli = rows.find("SEMPLI");
  const bool plain = value < 50 && flag != 'I' && flag != 'E' && flag != 'X' && flag != 'S';
  if (sempli && sempli->isText() && sempli->asText() == "S")
    appendPadded(out, r.text(F::CODICE) + " " + partyName(r.rt, "G", r.text(F::CODICE)), 23);
  else if (plain && r.text(F::CDOC) == "V")
    appendPadded(out, rows.takeHeadDescription(), 23);
  else
    out.append(23, ' ');
  out += ' ';
  appendPadded(out, code, 5);
  out += ' ';
  if (value > 100) {
    RegisterLines::appendMoney(r.rt, out, a.taxable + a.tax);
  } else {
    RegisterLines::appendMoney(r.rt, out, a.taxable);
    out += ' ';
    RegisterLines::appendMoney(r.rt, out, a.tax);
    if (!((value >= 50 && value <= 100) || flag == 'I' || flag == 'E' || flag == 'X')) return out;
  }
  out += ' ';
  appendPadded(out, info.description, 18);
  return out;
}

// The first line of a row by its letter.
std::string firstLine(const Row& r) {
  switch (r.f.letter(r.mov, F::RIGA)) {
    case 'A':
      r.rt.service<RegisterRows>().keepHeadDescription(r.text(F::DESCR));
      return headLine(r);
    case 'I':
    case 'J': return vatLine(r);
    case 'L': return memoLine(r);
    default: return "";
  }
}

}  // namespace

std::string RegisterLines::money(Runtime& rt, int64_t cents) {
  std::string out;
  appendMoney(rt, out, cents);
  return out;
}

void RegisterLines::appendMoney(Runtime& rt, std::string& out, int64_t cents) {
  // Amounts from 0 up to the picture's width are written from the whole
  // cents ("1.234,56" right-aligned in 14); the rest (negative amounts and
  // overflow) as Transform writes them.
  if (cents >= 0 && Cents::whole(cents).appendItalian(out, 14)) return;
  static const Picture picture = Picture::parse("@E 999,999,999.99");
  out += stdlib::transformText(rt, Value::number(Cents::whole(cents).amount(), 14, 2), picture);
}

std::string RegisterLines::line(Runtime& rt, int n) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().current();
  if (!mov || mov->eof()) return "";
  RegisterRows& rows = rt.service<RegisterRows>();
  const Row r{rt, *mov, rows.fields(*mov)};
  // The first line is asked once per row; the second, which only a head
  // row has, twice (the layout's condition, then its print).
  if (n == 1) return firstLine(r);
  if (r.f.letter(*mov, F::RIGA) != 'A') return "";
  return rows.secondLine(*mov, [&r] { return headSecond(r); });
}

}  // namespace kob::vat
