// The bank-receipt file of the interbank layout: records of 120 characters
// each followed by CR LF, one head record IB, seven records (14, 20, 30,
// 40, 50, 51, 70) per disposition, one trailer EF. The fields are formatted
// by FORMATTAM; amounts are written in cents. The records are built from
// plain data here: reading the tables is the issuing's work.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/core/value.h"

namespace kob::bank {

// FORMATTAM: "AN" text left-aligned (a number first rounded to a whole
// number, blank when 0), "NU" a number (text converted) rounded to a whole
// number, right-aligned with leading zeros (blanks without `zeroFill`),
// "DT" a date as DDMMYY; nothing for an unknown kind.
std::optional<std::string> formatField(const Value& value, std::string_view kind, int length = 16,
                                       bool zeroFill = true);
inline constexpr const char* kUnknownKind = "Tipo Formato non trovato (Function Formatta)";

// The creditor: the company and its bank.
struct Creditor {
  std::string sia;    // 5 characters
  std::string iban;   // ABI and CAB are characters 6-10 and 11-15
  std::string name1;  // company name, first line ("A000" DESCR)
  std::string name2;  // its second line ("A000" FILLER)
  std::string vat;    // company VAT number or fiscal code
};

// One instalment of an invoice.
struct Disposition {
  Date due;
  Cents amount;
  int instalment = 1, instalments = 1;
  std::string invoiceNumber;  // 6 characters
  Date invoiceDate;
  std::string name, name2, vatOrFiscal;  // customer
  std::string address, postcode, town, province;
  std::string iban;  // customer's
};

// The instalments of `amount` over `n` due dates: amount / n to the cent,
// the last one taking the remainder.
std::vector<Cents> instalments(Cents amount, int n);

// The support name: SIA + creditor ABI + the day as YYYYMMDD + a two-digit
// sequence of the day (20 characters).
std::string supportName(std::string_view sia, std::string_view abi, Date day, int sequence);

class RibaRecords {
 public:
  RibaRecords(Creditor creditor, Date today, std::string support);
  // The seven records of the next disposition (the head record first when
  // it is the first).
  void add(const Disposition& d);
  // The trailer; `total` is the sum of the invoices written.
  std::string finish(Cents total);
  int dispositions() const { return count_; }

 private:
  std::string head(const char* code) const;
  Creditor c_;
  Date today_;
  std::string support_;
  std::string text_;
  int count_ = 0;
  int records_ = 0;
};

}  // namespace kob::bank
