// The company settings form (PRG512, menu "Anagrafica azienda"): requires
// right 6; opens `semnet`, `pdc`, `com` and `tabe`; creates the missing
// settings records; runs form "vidazie" over one private variable per
// setting; on F10 writes every record back, each under its own lock (a
// record that cannot be locked is skipped and keeps its old value), sets
// the warehouse flag MAGA and closes every table.
//
// Secrets (intermediary password A058 DESCR 15-30, key IV A058 FILLER,
// key A059): the stored values are never loaded into a variable or a form.
// Their variables (sfpwdaz, sfkeyivaz, sfkeyaz: names the error log masks)
// start blank and receive only what the user types, hidden, in "servfat";
// a blank one keeps the stored value. The logical privates lsfpwdaz,
// lsfkeyivaz and lsfkeyaz tell the form whether one is stored.
// The private AZUTENTE holds the current user code.
#pragma once

#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::company {

class CompanySettingsForm {
 public:
  // PRG512. True when the settings were saved.
  static bool run(Runtime& rt);

  // Runs a form of the catalog by name (a missing one raises framework error
  // 1011); true unless it ended with Esc.
  static bool runForm(Runtime& rt, std::string_view name);

  // The sub-forms "legrap" and "servfat" (keys F5 and F7): when confirmed,
  // the fields of the calling form with the same sources take the new
  // values. False, so that the calling form stays open.
  static bool runSubForm(Runtime& rt, std::string_view name);

  // The warehouse flag: A997 DESCR begins with "S" (SETTAFLAGMAGA). Opens
  // `tabe` and closes every table; false when `tabe` cannot be opened (an
  // error of the table engine is not passed on).
  static bool warehouseFlag(Runtime& rt);

 private:
  static void save(Runtime& rt);
};

}  // namespace kob::company
