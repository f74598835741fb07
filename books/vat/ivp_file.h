// IvpFile: the periodic VAT settlement communication as the program writes
// it for the tax agency: a front page (who declares, who sends) and one to
// three modules of figures, serialised in the order of the agency's schema
// without line breaks, amounts with a decimal comma and two decimals.
//
// Years before 2018 are written in the 2017 shape (supply code IVP17, no
// module number, no method); later years with the supply code IVP18 and
// both. The key (`identificativo`) is the five digits of the register's key.
//
// readModules() takes the modules of a stored text back (missing amounts 0),
// so that a change or a merge rebuilds the whole file from them.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"

namespace kob::vat {

inline constexpr const char* kIvpNamespace = "urn:www.agenziaentrate.gov.it:specificheTecniche:sco:ivp";
inline constexpr const char* kSignatureNamespace = "http://www.w3.org/2000/09/xmldsig#";

// The figures of one module; the working values of the change form, in
// their order (period 1, amounts 2 to 14, events 15, method 16).
struct IvpModule {
  int number = 1;
  int period = 0;         // month 1-12, or quarter 1-3 and 5 for the fourth
  bool quarter = false;   // "Trimestre" instead of "Mese"
  std::string events;     // "", "1" or "9"
  Cents active, passive, chargeable, deducted;  // 2 to 5
  Cents balance;          // 6: chargeable - deducted
  Cents previousDebt, previousCredit, previousYearCredit, autoEu, taxCredits, interest;  // 7 to 12
  Cents advance;          // 13
  Cents amount;           // 14: to pay (>= 0) or in credit (<= 0)
  std::string method;     // "", "1".."4"
  // The final amount is written (never for the fourth quarter of a
  // quarterly taxpayer).
  bool finalAmount() const { return !(quarter && period >= 4); }
};

// Who declares and who sends.
struct IvpFront {
  std::string fiscalId;        // the declarant's identifier
  std::string vatNumber;       // 11 digits
  bool company = true;         // not a natural person
  std::string representative;  // fiscal code of the one who signs for a company (or a person's representative)
  int office = 1;              // office of the representative; 0: none declared
  std::string intermediary;    // fiscal code of the accounting office
  Date commitment;             // the intermediary's commitment date
};

struct IvpFile {
  int year = 0;
  std::string key;  // five digits
  IvpFront front;
  std::vector<IvpModule> modules;

  // Why the file cannot be written (the agency would refuse it), in
  // Italian; ok when it can.
  common::Outcome check() const;
  // The XML text (check() first).
  std::string text() const;
  // The supply code of a year: IVP17 up to 2017, IVP18 from 2018.
  static std::string supplyCode(int year);
};

// The modules of a stored communication; empty when the text cannot be read.
std::vector<IvpModule> readModules(const std::string& xml);
// How many modules a stored text holds.
size_t moduleCount(const std::string& xml);

// An amount as the agency's schema writes it: "1234,56", "-5,00", "0,00".
std::string ivpAmount(Cents c);

}  // namespace kob::vat
