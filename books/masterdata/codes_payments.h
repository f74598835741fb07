// Payment terms (kind "P") and analytic-accounting codes (kind "L") of the
// code table.
//
// Payment term FILLER: 1 due-date base ("1" invoice date, "2" end of month;
// blank when the days are 0), 2-4 days (3 digits, below 366), 5 instalments
// (1-9 with days, else blank), 6 interbank (S/N/blank), 7-9 a company bank
// account (kind "N") when 6 is "S", 10-13 the e-invoice payment method
// (blank or a row of TAB_MP).
// Analytic code FILLER: 1 protocol flag (S/N/blank), 2-5 the last protocol
// number (4 digits).
//
//   SALVAPAG()        save step of "vidpag"
//   SALVACONTIANA()   save step of "vidcan"
//   KOB_CTRLBANCA()   blank, or a company bank account (3 digits, made so)
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

enum PaymentForm { kPayCode = 1, kPayName, kPayBase, kPayDays, kPayInstalments, kPayInterbank, kPayBank, kPayMethod };
enum AnalyticForm { kAnaCode = 1, kAnaName, kAnaFlag, kAnaNumber };

struct PaymentTerm {
  char base = ' ';
  int days = 0;
  char instalments = ' ';
  char interbank = ' ';
  std::string bank;
  std::string method;
};
std::string paymentFiller(const PaymentTerm& t, const std::string& oldFiller);

bool salvaPag(Runtime& rt);
bool salvaContiAna(Runtime& rt);
bool ctrlBanca(Runtime& rt);

}  // namespace kob::masterdata
