// The records of the bank-receipt file.
#include "books/bank/riba_records.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::bank {
namespace {

// Every record is padded to 120 characters and followed by kEnd, both in add for the disposition
// records and in finish for the trailer.
constexpr size_t kRecord = 120;
constexpr const char* kEnd = "\r\n";

// Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3. Text is trimmed and parsed with
// strtod, so "  12.6" gives 13 and unparsable text gives 0. Any other kind of value also gives 0.
long long wholeOf(const Value& v) {
  if (v.isNumber()) return std::llround(roundHalfAway(v.asNumber(), 0));
  if (v.isText()) return std::llround(roundHalfAway(std::strtod(trimmed(v.asText()).c_str(), nullptr), 0));
  return 0;
}

std::string an(std::string_view text, int length) { return padRight(text, static_cast<size_t>(length)); }
// nu and dt always pass "NU" and "DT", so the dereferenced optional from formatField is never
// empty. nu fills with zeros: nu(42, 7) gives "0000042".
std::string nu(long long n, int length) { return *formatField(Value::number(static_cast<double>(n)), "NU", length); }
std::string dt(Date d) { return *formatField(Value::date(d), "DT", 6); }
std::string blanks(size_t n) { return std::string(n, ' '); }

// Characters from..to (1-based, inclusive) of a text, blank beyond its end.
std::string cut(std::string_view s, size_t from, size_t to) {
  // Both ends are 1-based and inclusive, and from must be at least 1. substr clamps the count, so
  // a text shorter than `to` yields what it has from `from` on.
  return from > s.size() ? std::string() : std::string(s.substr(from - 1, to - from + 1));
}

}  // namespace

std::optional<std::string> formatField(const Value& value, std::string_view kind, int length, bool zeroFill) {
  const size_t width = static_cast<size_t>(std::max(length, 0));
  if (kind == "AN") {
    if (value.isNumber()) {
      // A whole 0 becomes an empty field rather than "0", and 12.4 becomes "12" padded to the
      // width.
      const long long n = wholeOf(value);
      return padRight(n == 0 ? std::string() : std::to_string(n), width);
    }
    if (value.isDate()) return padRight(value.asDate().format("dd/mm/yyyy"), width);
    return padRight(value.isText() ? value.asText() : std::string_view(), width);
  }
  if (kind == "NU") {
    const long long n = wholeOf(value);
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (n < 0) digits = "-" + digits;
    // A number with more digits than the width keeps only its rightmost ones: 123456789 in width 7
    // gives "3456789". 42 in width 5 gives "00042", or "   42" without zeroFill.
    if (digits.size() >= width) return digits.substr(digits.size() - width);
    return std::string(width - digits.size(), zeroFill ? '0' : ' ') + digits;
  }
  if (kind == "DT") {
    const Date d = value.isDate() ? value.asDate() : Date();
    // Takes positions 1-2, 4-5 and 9-10 of the dd/mm/yyyy text, giving DDMMYY. An empty date, or a
    // value that is not a date, gives six blanks.
    return d.empty() ? blanks(6) : d.format("dd/mm/yyyy").substr(0, 2) + d.format("dd/mm/yyyy").substr(3, 2) +
                                       d.format("dd/mm/yyyy").substr(8, 2);
  }
  return std::nullopt;
}

std::vector<Cents> instalments(Cents amount, int n) {
  // A count below 1 is taken as one instalment, so the whole amount becomes a single part.
  if (n < 1) n = 1;
  const Cents each = Cents::of(amount.amount() / n);
  std::vector<Cents> out(static_cast<size_t>(n), each);
  // 100.00 over 3 gives 33.33 each, and 3 × 33.33 is not 100.00, so the last part becomes 100.00 −
  // 66.66 = 33.34.
  if (each * n != amount) out.back() = amount - each * (n - 1);
  return out;
}

std::string supportName(std::string_view sia, std::string_view abi, Date day, int sequence) {
  // Only the last two digits of the sequence are kept, so 105 gives "05". The result is 5 + 5 + 8
  // + 2 = 20 characters.
  return an(sia, 5) + an(abi, 5) + day.dtos() + zeroPadded(sequence % 100, 2);
}

RibaRecords::RibaRecords(Creditor creditor, Date today, std::string support)
    : c_(std::move(creditor)), today_(today), support_(std::move(support)) {}

std::string RibaRecords::head(const char* code) const {
  // Shared by the IB head and the EF trailer. The creditor ABI is taken as characters 6-10 of its
  // IBAN.
  return std::string(code) + an(c_.sia, 5) + an(cut(c_.iban, 6, 10), 5) + dt(today_) + an(support_, 20);
}

void RibaRecords::add(const Disposition& d) {
  // count_ is raised before use, so the first disposition is numbered "0000001", and count_ == 1
  // is what triggers the IB record.
  const std::string n = nu(++count_, 7);
  std::vector<std::string> recs;
  if (count_ == 1) recs.push_back(head(" IB") + blanks(74) + "E" + blanks(6));
  // Carries the due date, the amount in cents, and ABI and CAB (IBAN characters 6-10 and 11-15) of
  // both the creditor and the debtor.
  recs.push_back(" 14" + n + blanks(12) + dt(d.due) + "30000" + nu(d.amount.count(), 13) + "-" +
                 an(cut(c_.iban, 6, 10), 5) + an(cut(c_.iban, 11, 15), 5) + blanks(12) +
                 an(cut(d.iban, 6, 10), 5) + an(cut(d.iban, 11, 15), 5) + blanks(12) + an(c_.sia, 5) + "4" +
                 blanks(22) + "E");
  recs.push_back(" 20" + n + an(cut(c_.name1, 1, 24), 24) + an(cut(c_.name1, 25, 30), 24) +
                 an(cut(c_.name2, 1, 24), 24) + an(cut(c_.name2, 25, 35), 24) + blanks(14));
  // The customer's name beyond 30 characters moves into the second 30-character field, ahead of
  // name2. For a name of 30 characters or fewer, that part is empty.
  const std::string rest = trimmed(cut(d.name, 31, d.name.size())) + " " + std::string(trimRight(d.name2));
  recs.push_back(" 30" + n + an(cut(d.name, 1, 30), 30) + an(rest, 30) + an(d.vatOrFiscal, 16) + blanks(34));
  recs.push_back(" 40" + n + an(d.address, 30) + an(d.postcode, 5) + an(d.town, 23) + an(d.province, 2) + blanks(50));
  const std::string ref = "Ft. " + std::string(trimRight(d.invoiceNumber)) + " del " +
                          d.invoiceDate.format("dd/mm/yyyy") + " - Rata " + std::to_string(d.instalment) + "/" +
                          std::to_string(d.instalments);
  recs.push_back(" 50" + n + an(ref, 40) + blanks(50) + an(c_.vat, 16) + blanks(4));
  recs.push_back(" 51" + n + an(d.invoiceNumber, 6) + nu(d.instalments, 4) + an(c_.name1, 20) + blanks(80));
  recs.push_back(" 70" + n + blanks(110));
  for (const std::string& r : recs) text_ += padRight(r, kRecord) + kEnd;
  // records_ counts the IB record too. finish adds one for EF itself, so one disposition gives 1 +
  // 7 + 1 = 9.
  records_ += static_cast<int>(recs.size());
}

std::string RibaRecords::finish(Cents total) {
  // The trailer carries the disposition count, the total in cents, a zero amount field and the
  // record count.
  const std::string ef = head(" EF") + blanks(6) + nu(count_, 7) + nu(total.count(), 15) + nu(0, 15) +
                         nu(records_ + 1, 7) + blanks(24) + "E" + blanks(6);
  return text_ + padRight(ef, kRecord) + kEnd;
}

}  // namespace kob::bank
