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

// Strips blanks from both ends only, and a text of blanks alone or an empty one gives "": "  AB  "
// has b 2 and last blank-free place 3, so it gives substr(2, 2), "AB".
std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// One journal row, its field places and the print's row memory.
struct Row {
  Runtime& rt;
  dbf::WorkArea& mov;
  const JournalFields& f;
  RegisterRows& rows;
  // Each accessor reads the named field of the area's current record through the field places, so
  // a Row reflects wherever `mov` stands when it is called.
  std::string text(F::Field field) const { return f.text(mov, field); }
  int64_t cents(F::Field field) const { return f.cents(mov, field); }
  Date date(F::Field field) const { return f.date(mov, field); }
  bool is(F::Field field, std::string_view value) const { return f.is(mov, field, value); }
  // The fields' texts one after the other in `out` (emptied first).
  std::string& texts(std::string& out, std::initializer_list<F::Field> fields) const {
    out.clear();
    // appendText only appends, so the clear above is what keeps a reused `out`, such as the shared
    // scratch text, from carrying texts of an earlier fill.
    for (F::Field field : fields) f.appendText(mov, field, out);
    return out;
  }
};

// The e-invoice identifier of the row: PROTSDI of the "fel" record found by the journal's CDOC,
// CAUS and NDOC texts joined, blank-trimmed; "" when there is no "fel" area or no record matches.
std::string sdiId(const Row& r) {
  dbf::WorkArea* fel = r.rt.service<dbf::WorkAreas>().find("fel");
  if (!fel) return "";
  const int order = fel->order();
  // The area's own order is put back before returning, found or not, so its later use is not
  // disturbed.
  fel->setOrder(2);
  std::string id;
  // Both the seek and found() must succeed before PROTSDI is read; otherwise `id` stays empty.
  if (fel->seek(Value::text(r.text(F::CDOC) + r.text(F::CAUS) + r.text(F::NDOC)), false, false) && fel->found())
    id = trimmed(fel->text("PROTSDI"));
  fel->setOrder(order);
  return id;
}

// `s` cut or padded with blanks to `n` characters.
std::string cut(std::string s, size_t n) {
  // resize pads with blanks or truncates: cut("ABC", 5) gives "ABC  " and cut("ABCDEF", 3) gives
  // "ABC".
  s.resize(n, ' ');
  return s;
}

// Pictures stored beside a cell's value by RegisterLine::add; text columns carry the empty picture
// instead.
constexpr const char* kMoney = "@E 999,999,999.99";
constexpr const char* kDayMonth = "@E XXXXX";
constexpr const char* kDate = "@E";

// Cents to a number of 14 digits with 2 decimals: 123456 becomes 1234.56.
Value money(int64_t cents) { return Value::number(static_cast<double>(cents) / 100.0, 14, 2); }

// `s` cut or padded with blanks to `n` characters as a printed column,
// without a text on the heap for the short ones.
Value column(std::string_view s, size_t n) {
  char buf[Value::kInlineText];
  // Widths beyond the inline room of a value go through a heap string; the others are built in the
  // stack buffer: s "22", n 5 copies 2 bytes and sets 3 blanks, giving "22   ".
  if (n > sizeof buf) return Value::text(cut(std::string(s), n));
  const size_t k = std::min(s.size(), n);
  std::memcpy(buf, s.data(), k);
  std::memset(buf + k, ' ', n - k);
  return Value::text(std::string_view(buf, n));
}

void headLine(const Row& r, RegisterLine& out) {
  // The scratch text is refilled by each texts() call, so each column is taken from it before the
  // next fill.
  std::string& s = r.rows.scratch();
  const RowFigures& figures = r.rows.figures(r.mov);
  // The printed total is debit plus credit as read once per row by the figures.
  const int64_t total = figures.debit + figures.credit;
  out.add(Value::date(r.date(F::DATA)), kDayMonth);
  out.add(Value::text(r.texts(s, {F::CAUS, F::NDOC})));
  // The party: its kind and code.
  r.texts(s, {F::CONTIP});
  // Where CONTIP ends inside `s`, so one string serves as type and code: CONTIP "C" and CODICE
  // "00123" give s "C00123", type "C" and code "00123".
  const size_t kindLength = s.size();
  r.f.appendText(r.mov, F::CODICE, s);
  const std::string_view party(s), type = party.substr(0, kindLength), code = party.substr(kindLength);
  // This branch adds four columns: party and name in one, the invoice's date and the total.
  if (r.is(F::CODCDR, "IVACAS")) {  // an invoice of the previous year: its date beside the name
    out.add(Value::text(std::string(party) + " " + cut(r.rows.partyName(type, code), 26)));
    out.add(Value::date(r.date(F::DDOCUM)), kDate);
    out.add(money(total), kMoney);
    return;
  }
  out.add(Value::text(party));
  out.add(r.rows.partyCell(type, code, 31));
  // The compared text keeps its trailing blank, which sets it apart from "VSOSPP" handled in
  // headSecond.
  if (r.is(F::CODCDR, "VSOSP "))
    out.add(Value::text("       SOSPESA"));
  else
    out.add(money(total), kMoney);
}

// An opening memo row: the earlier invoice's date, type and number, the
// party and the amount.
void memoLine(const Row& r, RegisterLine& out) {
  // The amount is DARE plus AVERE read straight from the row, not through the cached figures.
  const MemoReference ref = PaymentCheck::memoReference(r.mov);
  const std::string type = r.text(F::CONTIP), code = r.text(F::CODICE);
  out.add(Value::date(ref.date), kDate);
  out.add(Value::text(ref.type + ref.number));
  out.add(Value::text(type + code));
  out.add(r.rows.partyCell(type, code, 28));
  out.add(money(r.cents(F::DARE) + r.cents(F::AVERE)), kMoney);
}

void headSecond(const Row& r, RegisterLine& out) {
  if (r.is(F::CODCDR, "VSOSPP")) {
    out.add(Value::text("Riscossa fattura in regime di sospensione"));
    out.add(Value::text(r.text(F::CDOCUM) + r.text(F::NDOCUM) + " del"));
    out.add(Value::date(r.date(F::DDOCUM)), kDate);
    return;
  }
  // Trimmed, so empty means there is no identifier.
  const std::string id = sdiId(r);  // trimmed: blank only when empty
  // Outside purchases the line holds at most the identifier, and no columns at all when it is
  // empty.
  if (!r.is(F::CDOC, "A")) {
    if (!id.empty()) out.add(column(id, 20));
    return;
  }
  // The supplier's number and protocol side by side, trimmed, right-aligned in 20.
  const std::string& number = r.texts(r.rows.scratch(), {F::NUMFAT, F::NDOCUM});
  const size_t b = number.find_first_not_of(' ');
  const std::string_view kept =
      b == std::string::npos ? std::string_view() : std::string_view(number).substr(b, number.find_last_not_of(' ') - b + 1).substr(0, 20);
  // Right-aligned in 20: a kept "123/A" of 5 characters gets 15 blanks before it; an empty one
  // leaves 20 blanks.
  char right[20];
  std::memset(right, ' ', sizeof right - kept.size());
  std::memcpy(right + (sizeof right - kept.size()), kept.data(), kept.size());
  // For purchases the identifier column is added even when blank, so the number and the date keep
  // their places.
  out.add(column(id, 20));
  out.add(Value::text(std::string_view(right, sizeof right)));
  out.add(Value::date(r.date(F::DDOCUM)), kDate);
}

void vatLine(const Row& r, RegisterLine& out) {
  RegisterRows& rows = r.rows;
  const RowFigures& figures = rows.figures(r.mov);
  const VatCodeInfo& info = rows.vatCode(r.mov);
  // Taxable and tax come from registerRowAmounts on the code's value and rate, the row total and
  // its VAT.
  const RowAmounts a = registerRowAmounts(info.value, figures.debit + figures.credit, figures.vat, info.rate);
  const int value = info.value;
  const char flag = info.flag;
  const Value* sempli = rows.find("SEMPLI");
  // A plain code has a value below 50 and a flag other than I, E, X and S; only such a sale's row
  // takes the head's description.
  const bool plain = value < 50 && flag != 'I' && flag != 'E' && flag != 'X' && flag != 'S';
  // The SEMPLI variable, when visible and the text "S", puts the row's account and its name (type
  // "G") in the first column, cut to 23.
  if (sempli && sempli->isText() && sempli->asText() == "S") {
    const std::string code = r.text(F::CODICE);
    out.add(Value::text(cut(code + " " + rows.partyName("G", code), 23)));
  } else if (plain && r.is(F::CDOC, "V")) {
    // Only the first VAT row after a head gets the kept description; later ones take an empty
    // text, printed as 23 blanks.
    out.add(rows.column(rows.takeHeadDescription(), 23));
  } else {
    out.add(rows.blanks(23));
  }
  out.add(column(figures.vatCode, 5));
  // Codes above 100 print one summed amount and then always the description: 4 columns.
  if (value > 100) {
    out.add(money(a.taxable + a.tax), kMoney);
  } else {
    out.add(money(a.taxable), kMoney);
    out.add(money(a.tax), kMoney);
    // Value 22 with a blank flag stops here with 4 columns; value 60 goes on to a fifth, the most
    // a line holds.
    if (!((value >= 50 && value <= 100) || flag == 'I' || flag == 'E' || flag == 'X')) return;
  }
  out.add(column(info.description, 18));
}

// The lines of a row by its letter.
void build(const Row& r, RegisterRowCells& out) {
  // Any other row letter leaves both lines without columns, their counts already set to zero by
  // cells().
  switch (r.f.letter(r.mov, F::RIGA)) {
    case 'A':
      // The description is kept before the head's lines are built so the VAT rows that follow can
      // take it.
      r.rows.keepHeadDescription(r.texts(r.rows.scratch(), {F::DESCR}));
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
  // The shared empty result for no current area or its end of table.
  static const RegisterRowCells none;
  RegisterRows& rows = rt.service<RegisterRows>();
  dbf::WorkArea* mov = rows.areas().current();
  if (!mov || mov->eof()) return none;
  // Within a run a row already built is returned without finding its field places again.
  if (const RegisterRowCells* built = rows.builtCells(*mov)) return *built;
  const Row r{rt, *mov, rows.fields(*mov), rows};
  // `build` runs inside cells() before it returns, so capturing `r` by reference is enough.
  return rows.cells(*mov, [&r](RegisterRowCells& out) { build(r, out); });
}

Value RegisterLines::cell(Runtime& rt, int n, int k) {
  const RegisterLine* line = lineOf(rt, n);
  if (!line) return Value::text("");
  // With 3 columns, k 0 gives 3, k 3 the third value, and k 4 or a negative k gives "".
  if (k == 0) return Value::number(static_cast<double>(line->count));
  return k > 0 && static_cast<size_t>(k) <= line->count ? line->cells[static_cast<size_t>(k) - 1].value : Value::text("");
}

std::string_view RegisterLines::picture(Runtime& rt, int n, int k) {
  const RegisterLine* line = lineOf(rt, n);
  // Text columns answer "", as their picture was left empty when added.
  return line && k > 0 && static_cast<size_t>(k) <= line->count ? line->cells[static_cast<size_t>(k) - 1].picture : "";
}

}  // namespace kob::vat
