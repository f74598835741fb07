// The maintenance screens of the chart of accounts (menu "Archivi" >
// "Piano dei conti", each needing right 2): a code form ("codgru",
// "codmas", "codcon") that opens the detail form ("vidgru", "vidmas",
// "vidcon") of the code through the master driver. A ledger needs its
// group, an account its ledger; ledgers and accounts take type and class
// from their group while theirs are empty.
//
//   ANAGRUP(), ANAMASTRI()  open semnet and pdc and run "codgru"/"codmas"
//   ANACONTI()        opens semnet, tabe, mov, gpd and pdc and the standard
//                     chart as `pcs`, and runs "codcon"
//   KOB_CTRLPDCCOD(n) the code typed in a code form of n digits (2, 4, 6):
//                     made n digits; a ledger's group and an account's
//                     ledger must exist
//   KOB_NOMEPDC(code) the name of a chart record, "" when missing
//   KOB_SALVAPDC(n)   save step of the detail form of level n (2, 4, 6)
//   NOFIGLI()         deletion condition of a group or ledger: no record
//                     of the level below
//   KOB_NOREFCONTO()  deletion condition of an account: no automatic
//                     account, company bank account, asset category or
//                     party names it, and NOMOV (when available) allows it
//   KOB_CTRLPCS()     empty, or an account of the standard chart of the
//                     same type; its name shown
//   KOB_CTRLGENYA()   empty, or a code of the outside package's chart; its
//                     name shown
#pragma once

#include <optional>
#include <string>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

enum GroupForm { kGroupCode = 1, kGroupName, kGroupType, kGroupClass };
enum LedgerForm { kLedgerCode = 1, kLedgerGroupName, kLedgerName };
enum AccountForm {
  kAccountCode = 1,
  kAccountGroupName,
  kAccountLedgerName,
  kAccountName,
  kAccountName2,
  kAccountSubFlag,
  kAccountStandard,
  kAccountVat,
  kAccountIrap,
  kAccountCashFlow,
  kAccountPilot
};

inline constexpr const char* kHasChildren =
    "Cancellazione non consentita:\neliminare prima i conti del livello inferiore.";

bool anaGrup(Runtime& rt);
bool anaMastri(Runtime& rt);
bool anaConti(Runtime& rt);
bool ctrlPdcCod(Runtime& rt, int digits);
std::string chartName(Runtime& rt, const std::string& code);
bool salvaPdc(Runtime& rt, int digits);
bool noFigli(Runtime& rt);
// The first record that names account `code`, as a sentence; nothing when none.
std::optional<std::string> accountReference(Runtime& rt, const std::string& code);
bool noRefConto(Runtime& rt);
bool ctrlPcs(Runtime& rt);
bool ctrlGenya(Runtime& rt);

}  // namespace kob::masterdata
