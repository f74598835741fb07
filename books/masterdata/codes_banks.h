// Company bank accounts, kind "N" of the code table: DESCR 1-27 the IBAN
// (an Italian one passes the IBAN check; characters 6-10 the bank code ABI,
// 11-15 the branch code CAB); FILLER 1-2 the document type of imported
// statements (class P), 3-8 the bank account of the chart, 9-19 the BIC;
// later positions are kept. The shared table `abi` (common folder, key ABI
// + CAB; a bank's own record has a blank CAB) names banks and branches and
// keeps their BIC; it may be empty.
//
//   SAVEIBAN()      save step of "vidiban"
//   CTRLBIC(iban)   the BIC in `_VAR` is blank or 8 or 11 characters; a
//                   valid one is also stored in the branch record of the
//                   IBAN when that record exists and can be locked
//   PREBIC([iban])  the BIC of the bank account with that IBAN (default
//                   FEL_IBAN), else the branch's BIC from `abi`
//   KOB_DISPABI()   shows, under the IBAN field, the bank's and the
//                   branch's name and address
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

enum BankForm { kBankCode = 1, kBankIban, kBankDocType, kBankAccount, kBankBic };

struct BranchInfo {
  std::string bank;     // the bank's name
  std::string branch;   // the branch's name
  std::string address;  // address, postal code, town and province
  std::string bic;
};
// What `abi` knows of the IBAN's bank and branch (blank texts when nothing).
BranchInfo branchOf(Runtime& rt, const std::string& iban);

bool saveIban(Runtime& rt);
bool ctrlBic(Runtime& rt, const std::string& iban);
std::string preBic(Runtime& rt, const std::string& iban);
bool dispAbi(Runtime& rt);

}  // namespace kob::masterdata
