// Lines of the client's two fixed-position files, made from their fields.
#pragma once

#include <cstdint>
#include <string>

namespace kob::importers::test {

// A line of `width` blanks with texts put at 1-based positions.
struct FixedLine {
  // Grows past its starting width when a value runs beyond its end.
  std::string bytes;
  explicit FixedLine(size_t width) : bytes(width, ' ') {}
  // For example, `put(214, "I")` on a 214-wide line replaces the last byte without resizing. A
  // longer value pads with blanks first.
  void put(size_t pos, const std::string& value) {
    if (bytes.size() < pos - 1 + value.size()) bytes.resize(pos - 1 + value.size(), ' ');
    bytes.replace(pos - 1, value.size(), value);
  }
  // Zero-pads to 15 digits, so 6100 becomes "000000000006100". Numbers longer than 15 digits are
  // kept whole.
  static std::string amount(int64_t cents) {
    std::string s = std::to_string(cents);
    return std::string(s.size() < 15 ? 15 - s.size() : 0, '0') + s;
  }
};

// The defaults form customer Q1 with a VAT number. The 11 digits at 249 end exactly at width 259.
struct HolpenPartyLine {
  std::string kind = "C", code = "Q1", name = "CLIENTE", address = "VIA ROMA 1", postcode = "20100", town = "MILANO",
              province = "MI", phone = "02123", fax = "", birth = "", birthPlace = "", fiscalCode = "",
              vatNumber = "01234567890";
  std::string text() const {
    FixedLine l(259);
    l.put(1, kind);
    l.put(3, code);
    l.put(13, name);
    l.put(83, address);
    l.put(118, postcode);
    l.put(123, town);
    l.put(153, province);
    l.put(155, phone);
    l.put(173, fax);
    l.put(193, birth);
    l.put(201, birthPlace);
    l.put(233, fiscalCode);
    l.put(249, vatNumber);
    return l.bytes;
  }
};

// Lines are 214 wide. The last byte marks a header "I" or a detail "D".
struct HolpenDocLine : FixedLine {
  HolpenDocLine() : FixedLine(214) {}
  static HolpenDocLine header(const std::string& date, const std::string& type, const std::string& number,
                              const std::string& docDate, char kind, const std::string& code, const std::string& ident,
                              int64_t debit, int64_t credit) {
    HolpenDocLine l;
    l.put(11, date);
    l.put(19, type);
    l.put(37, number);
    l.put(45, docDate);
    l.put(114, std::string(1, kind));
    l.put(115, code);
    l.put(125, ident);
    l.put(166, amount(debit));
    l.put(181, amount(credit));
    l.put(214, "I");
    return l;
  }
  // A detail carries the year at 11, where a header carries its date.
  static HolpenDocLine detail(const std::string& year, const std::string& account, const std::string& rate,
                              int64_t taxable, int64_t debit, int64_t credit) {
    HolpenDocLine l;
    l.put(11, year);
    l.put(104, account);
    l.put(141, rate);
    l.put(151, amount(taxable));
    l.put(166, amount(debit));
    l.put(181, amount(credit));
    l.put(214, "D");
    return l;
  }
  std::string text() const { return bytes; }
};

}  // namespace kob::importers::test
