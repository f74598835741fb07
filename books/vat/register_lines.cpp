// The printed columns of a row of the VAT registers.
#include "books/vat/register_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "books/common/code_record.h"
#include "books/vat/journal_fields.h"
#include "books/vat/payment_check.h"
#include "books/vat/register_rows.h"
#include "books/vat/vat_accumulator.h"
#include "books/vat/vat_codes.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"

namespace kob::vat {
namespace {

using F = JournalFields;

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string partyName(Runtime& rt, const std::string& type, const std::string& code) {
  return rt.service<RegisterRows>().partyName(type, code);
}
const Value& partyCell(Runtime& rt, const std::string& type, const std::string& code, size_t width) {
  return rt.service<RegisterRows>().partyCell(type, code, width);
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

// `s` cut or padded with blanks to `n` characters.
std::string cut(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

constexpr const char* kMoney = "@E 999,999,999.99";
constexpr const char* kDayMonth = "@E XXXXX";
constexpr const char* kDate = "@E";

Value money(int64_t cents) { return Value::number(static_cast<double>(cents) / 100.0, 14, 2); }

void headLine(const Row& r, RegisterLine& out) {
  const std::string type = r.text(F::CONTIP), code = r.text(F::CODICE), marker = r.text(F::CODCDR);
  const RowFigures& figures = r.rt.service<RegisterRows>().figures(r.mov);
  const int64_t total = figures.debit + figures.credit;
  out.add(Value::date(r.date(F::DATA)), kDayMonth);
  out.add(Value::text(r.text(F::CAUS) + r.text(F::NDOC)));
  if (marker == "IVACAS") {  // an invoice of the previous year: its date beside the name
    out.add(Value::text(type + code + " " + cut(partyName(r.rt, type, code), 26)));
    out.add(Value::date(r.date(F::DDOCUM)), kDate);
    out.add(money(total), kMoney);
    return;
  }
  out.add(Value::text(type + code));
  out.add(partyCell(r.rt, type, code, 31));
  if (marker == "VSOSP ")
    out.add(Value::text("       SOSPESA"));
  else
    out.add(money(total), kMoney);
}

// An opening memo row: the earlier invoice's date, type and number, the
// party and the amount.
void memoLine(const Row& r, RegisterLine& out) {
  const MemoReference ref = PaymentCheck::memoReference(r.mov);
  const std::string type = r.text(F::CONTIP), code = r.text(F::CODICE);
  out.add(Value::date(ref.date), kDate);
  out.add(Value::text(ref.type + ref.number));
  out.add(Value::text(type + code));
  out.add(partyCell(r.rt, type, code, 28));
  out.add(money(r.cents(F::DARE) + r.cents(F::AVERE)), kMoney);
}

// `s` cut or padded with blanks to `n` characters as a printed column,
// without a text on the heap for the short ones.
Value column(std::string_view s, size_t n) {
  char buf[24];
  if (n > sizeof buf) return Value::text(cut(std::string(s), n));
  const size_t k = std::min(s.size(), n);
  std::memcpy(buf, s.data(), k);
  std::memset(buf + k, ' ', n - k);
  return Value::text(std::string_view(buf, n));
}

void headSecond(const Row& r, RegisterLine& out) {
  if (r.f.is(r.mov, F::CODCDR, "VSOSPP")) {
    out.add(Value::text("Riscossa fattura in regime di sospensione"));
    out.add(Value::text(r.text(F::CDOCUM) + r.text(F::NDOCUM) + " del"));
    out.add(Value::date(r.date(F::DDOCUM)), kDate);
    return;
  }
  const std::string id = sdiId(r);  // trimmed: blank only when empty
  if (!r.f.is(r.mov, F::CDOC, "A")) {
    if (!id.empty()) out.add(column(id, 20));
    return;
  }
  // The supplier's number and protocol side by side, trimmed, right-aligned in 20.
  std::string number = r.text(F::NUMFAT);
  r.f.appendText(r.mov, F::NDOCUM, number);
  const size_t b = number.find_first_not_of(' ');
  const std::string_view kept =
      b == std::string::npos ? std::string_view() : std::string_view(number).substr(b, number.find_last_not_of(' ') - b + 1).substr(0, 20);
  char right[20];
  std::memset(right, ' ', sizeof right - kept.size());
  std::memcpy(right + (sizeof right - kept.size()), kept.data(), kept.size());
  out.add(column(id, 20));
  out.add(Value::text(std::string_view(right, sizeof right)));
  out.add(Value::date(r.date(F::DDOCUM)), kDate);
}

void vatLine(const Row& r, RegisterLine& out) {
  RegisterRows& rows = r.rt.service<RegisterRows>();
  const RowFigures& figures = rows.figures(r.mov);
  const VatCodeInfo& info = rows.vatCode(r.mov);
  const std::string& code = figures.vatCode;
  const RowAmounts a = registerRowAmounts(info.value, figures.debit + figures.credit, figures.vat, info.rate);
  const int value = info.value;
  const char flag = info.flag;
  const Value* sempli = rows.find("SEMPLI");
  const bool plain = value < 50 && flag != 'I' && flag != 'E' && flag != 'X' && flag != 'S';
  if (sempli && sempli->isText() && sempli->asText() == "S")
    out.add(Value::text(cut(r.text(F::CODICE) + " " + partyName(r.rt, "G", r.text(F::CODICE)), 23)));
  else if (plain && r.text(F::CDOC) == "V")
    out.add(Value::text(cut(rows.takeHeadDescription(), 23)));
  else
    out.add(rows.blanks(23));
  out.add(Value::text(cut(code, 5)));
  if (value > 100) {
    out.add(money(a.taxable + a.tax), kMoney);
  } else {
    out.add(money(a.taxable), kMoney);
    out.add(money(a.tax), kMoney);
    if (!((value >= 50 && value <= 100) || flag == 'I' || flag == 'E' || flag == 'X')) return;
  }
  out.add(Value::text(cut(info.description, 18)));
}

// The lines of a row by its letter.
void build(const Row& r, RegisterRowCells& out) {
  switch (r.f.letter(r.mov, F::RIGA)) {
    case 'A':
      r.rt.service<RegisterRows>().keepHeadDescription(r.text(F::DESCR));
      headLine(r, out.first);
      headSecond(r, out.second);
      return;
    case 'I':
    case 'J': return vatLine(r, out.first);
    case 'L': return memoLine(r, out.first);
    default: return;
  }
}

const RegisterLine* lineOf(Runtime& rt, int n) {
  const RegisterRowCells& row = RegisterLines::row(rt);
  return n == 1 ? &row.first : n == 2 ? &row.second : nullptr;
}

}  // namespace

const RegisterRowCells& RegisterLines::row(Runtime& rt) {
  static const RegisterRowCells none;
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().current();
  if (!mov || mov->eof()) return none;
  RegisterRows& rows = rt.service<RegisterRows>();
  if (const RegisterRowCells* built = rows.builtCells(*mov)) return *built;
  const Row r{rt, *mov, rows.fields(*mov)};
  return rows.cells(*mov, [&r](RegisterRowCells& out) { build(r, out); });
}

Value RegisterLines::cell(Runtime& rt, int n, int k) {
  const RegisterLine* line = lineOf(rt, n);
  if (!line) return Value::text("");
  if (k == 0) return Value::number(static_cast<double>(line->count));
  return k > 0 && static_cast<size_t>(k) <= line->count ? line->cells[static_cast<size_t>(k) - 1].value : Value::text("");
}

std::string RegisterLines::picture(Runtime& rt, int n, int k) {
  const RegisterLine* line = lineOf(rt, n);
  return line && k > 0 && static_cast<size_t>(k) <= line->count ? line->cells[static_cast<size_t>(k) - 1].picture : "";
}

}  // namespace kob::vat
