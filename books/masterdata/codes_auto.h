// Automatic accounts, kind "U" of the code table, "001" to "035": DESCR "C"
// for 015, 023 and 034 (a customer code) and "G" for the others (an account
// of the chart); FILLER 1-6 the code, blank when not set; later positions
// kept. One form "codaut" shows the 35 of them.
//
//   TABAUT()            menu entry (right 2): opens semnet, tabe, pdc and
//                       ana and runs "codaut"
//   KOB_GETCAUT(n)      the code stored for automatic account n
//   KOB_CTRLCAUT(n)     the field of automatic account n: blank, or an
//                       account of the chart (6 digits) or, for the three
//                       customer entries, a customer (made 6 digits)
//   KOB_LKPCAUT(n)      F2 of that field: the chart's or the customers' list
//   MEMCAUT()           F10: every field valid, then the 35 records
//                       written (the missing ones appended) in code order
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

inline constexpr int kAutoAccounts = 35;

// Whether automatic account n holds a customer code rather than an account.
bool autoAccountIsCustomer(int n);
std::string autoAccountCode(int n);  // "001".."035"

bool tabAut(Runtime& rt);
std::string getCaut(Runtime& rt, int n);
bool ctrlCaut(Runtime& rt, int n);
bool lkpCaut(Runtime& rt, int n);
bool memCaut(Runtime& rt);

}  // namespace kob::masterdata
