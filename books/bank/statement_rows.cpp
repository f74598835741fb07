// Reading the rows of a bank statement workbook.
#include "books/bank/statement_rows.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/core/text.h"

namespace kob::bank {
namespace {

std::optional<Date> splitDate(const std::string& t, char sep) {
  // Only called with exactly two separators in `t`, so both finds succeed, e.g. "5/03/2024" splits
  // into "5", "03", "2024".
  const size_t a = t.find(sep), b = t.find(sep, a + 1);
  const std::string d = t.substr(0, a), m = t.substr(a + 1, b - a - 1), y = t.substr(b + 1);
  if (!digitsOnly(d) || !digitsOnly(m) || !digitsOnly(y) || y.size() != 4 || d.size() > 2 || m.size() > 2)
    return std::nullopt;
  const Date date = Date::fromYmd(std::stoi(y), std::stoi(m), std::stoi(d));
  // Digit parts that do not form a real date, as fromYmd reports with an empty date, are rejected
  // rather than adjusted.
  return date.empty() ? std::nullopt : std::optional<Date>(date);
}

std::optional<double> number(const std::string& text) {
  const std::string t = trimmed(text);
  // A blank cell reads as zero, so an empty debit or credit column is a zero amount.
  if (t.empty()) return 0.0;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(t.c_str(), &end);
  // strtod must consume the whole trimmed text, so "12,50" or "12.50 EUR" are rejected.
  if (errno != 0 || end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  for (char c : t)
    if (c == 'x' || c == 'X' || c == 'n' || c == 'N' || c == 'i' || c == 'I') return std::nullopt;  // hex, nan, inf
  return v;
}

std::string cell(const SheetRow& r, const std::string& column) {
  if (column.empty()) return {};
  const SheetCell* c = r.find(column);
  return c ? c->value : std::string();
}

std::string amount14(Cents c) { return c.fieldText(14).value_or(c.plain()); }

}  // namespace

StatementColumns columnsOf(const std::string& text) {
  StatementColumns out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = i < text.size() && text[i] != ' ' ? std::string(1, text[i]) : "";
  return out;
}

std::optional<Date> cellDate(const std::string& text) {
  const std::string t = trimmed(text);
  for (char sep : {'/', '-', '.'}) {
    // The first of '/', '-', '.' that appears exactly twice decides the split; other texts are
    // tried as a day count.
    const size_t n = static_cast<size_t>(std::count(t.begin(), t.end(), sep));
    if (n == 2) return splitDate(t, sep);
  }
  std::optional<double> days = number(t);
  // Blank text parses as 0 but is refused explicitly, and serials outside 1 to 2958465 are
  // refused.
  if (!days || t.empty() || *days < 1 || *days > 2958465) return std::nullopt;
  // The fraction is dropped, so 45000.75 lands on the same day as 45000.
  return Date::fromYmd(1899, 12, 30).plusDays(static_cast<int32_t>(std::floor(*days)));
}

std::optional<Cents> cellAmount(const std::string& text) {
  std::optional<double> v = number(text);
  if (!v || std::fabs(*v) >= 1e13) return std::nullopt;
  return Cents::of(*v);
}

StatementRows statementRows(const Workbook& wb, const StatementColumns& columns, int startRow) {
  StatementRows out;
  int number = startRow;
  for (const SheetRow& r : wb.rows) {
    // Rows above the first statement row are headings and are ignored.
    if (r.number < startRow) continue;
    StatementLine line;
    // The number is taken before the blank test, so blank rows still use one. For example, with
    // sheet rows 5, 6 (blank) and 7 the lines are numbered 5 and 7.
    line.row = number++;
    const std::string date = cell(r, columns[0]);
    const std::string debit = cell(r, columns[1]), credit = cell(r, columns[2]);
    line.causal = cell(r, columns[3]);
    line.describe = cell(r, columns[4]);
    if (trimmed(date).empty() && trimmed(debit).empty() && trimmed(credit).empty()) continue;  // no movement
    std::optional<Date> d = cellDate(date);
    std::optional<Cents> dr = cellAmount(debit), cr = cellAmount(credit);
    // The first invalid cell names the row and the offending text, and reading stops there with
    // the lines so far in `out`.
    if (!d || !dr || !cr) {
      const std::string what = !d ? "data \"" + date : !dr ? "addebito \"" + debit : "accredito \"" + credit;
      out.problem = "Riga " + std::to_string(line.row) + " dell'estratto conto: " + what + "\" non valido.";
      return out;
    }
    line.date = *d;
    line.debit = *dr;
    line.credit = *cr;
    out.lines.push_back(std::move(line));
  }
  return out;
}

std::string checksumText(const StatementLine& line) {
  // The date is not part of the text; importedElsewhere pairs it with the checksum in its key
  // instead.
  return amount14(line.debit) + amount14(line.credit) + line.causal + line.describe;
}

uint32_t adlerFromZero(const std::string& text) {
  // The running value starts from 0 rather than zlib's usual initial value, so these sums differ
  // from a plain adler32 of the text.
  return static_cast<uint32_t>(
      adler32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

std::string rowChecksum(const StatementLine& line) {
  const uint32_t sum = adlerFromZero(checksumText(line));
  std::string out(4, '\0');
  // The four bytes are stored low byte first, e.g. 0x0A0B0C0D becomes 0D 0C 0B 0A.
  for (size_t i = 0; i < 4; ++i) out[i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace kob::bank
