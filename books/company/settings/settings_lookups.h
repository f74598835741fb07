// SettingsLookups: the F2 look-ups and the F4 key of the company settings
// forms. Each look-up sets `_VAR` to the chosen code, queues it and Enter,
// and returns false so that the cursor stays in the field:
//   LKPTABFG()          "Codici forme giuridiche" over TAB_FG (2 characters)
//   LKPLEGRAPCARICA()   "Codici carica legale rappresentante" over TAB_LR
//   LKPXBRLINST()       "Selezione tipo bilancio" over TAB_BI (1 digit)
//   LKPTIPOCASSA()      "Selezione tipo cassa previdenziale" over TAB_CP
//   LKPIBAN([code])     "Selezione codici IBAN" over the bank accounts "N"
//                       of `tabe`: the code, or the first 27 characters of
//                       the IBAN
//   AZLKPCOM()          the municipalities of `com` by name (a typed number:
//                       by code); puts the municipality code
//   AZLKPCONTO()        the accounts of `pdc` by name; puts the account code
//   TABIBAN()           F4: with right 2, opens `semnet`, `abi` and `tabe`
//                       and repeats the bank-account form "codiban" until
//                       it is left; without that form, says it is not
//                       available
#pragma once

#include "platform/lang/runtime.h"

namespace kob::company {

class SettingsLookups {
 public:
  static bool legalForm(Runtime& rt);
  static bool representativeOffice(Runtime& rt);
  static bool statementType(Runtime& rt);
  static bool pensionFund(Runtime& rt);
  static bool bankAccount(Runtime& rt, bool code);
  static bool municipality(Runtime& rt);
  static bool account(Runtime& rt);
  static bool bankAccounts(Runtime& rt);

  static constexpr const char* kNotAvailable = "Gestione dei conti bancari non disponibile";
};

}  // namespace kob::company
