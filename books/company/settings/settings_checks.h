// SettingsChecks: the validations and decodes behind the fields of the
// company settings forms. Each works on `_VAR` and the current form:
//   CTRLTABFG()         legal form empty or a code of TAB_FG
//   DECODTABFG()        the legal form's text beside the field, padded to 48
//   IBANDEFAULT()       after a valid Italian IBAN is typed (not while the
//                       form is being filled): appends bank account N001
//                       with it unless N001 or an account with it exists
//   FORZAPARTITE(l)     open items against VAT on cash basis (see below)
//   CTRLFLAGMAGA()      warehouse "S", or "N"/blank clearing the number of
//                       warehouses and setting lots to "N"
//   AZCTRLCOM()         municipality code empty or present in `com`
//                       (a shorter number is given its leading zeros)
//   AZDESCOM(code, l)   the municipality's name and province (with l: code
//                       and cadastral code too), as text to show
//   AZCTRLCONTO()       account code present in `pdc`
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::company {

class SettingsChecks {
 public:
  static bool legalForm(Runtime& rt);
  static void showLegalForm(Runtime& rt);
  static bool defaultIban(Runtime& rt);
  // On the open-items field (`onOpenItems`): "N" is refused while VAT on
  // cash basis is "S" and becomes "S". On the VAT-on-cash field: "S" while
  // open items are "N" turns them to "S". Both with their message; true.
  static bool forceOpenItems(Runtime& rt, bool onOpenItems);
  static bool warehouse(Runtime& rt);
  static bool municipality(Runtime& rt);
  static std::string municipalityText(Runtime& rt, std::string_view code, bool full);
  static bool account(Runtime& rt);

  static constexpr const char* kOpenItemsRefused =
      "Valore non ammesso per azienda\xA7 che aderisce alla sospensione IVA";
  static constexpr const char* kOpenItemsForced = "Verr\xE0 imposta la gestione obbligatoria delle partite aperte";
};

}  // namespace kob::company
