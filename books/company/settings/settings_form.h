// The company settings form (PRG512, menu "Anagrafica azienda"): requires
// right 6; opens `semnet`, `pdc`, `com` and `tabe`; creates the missing
// settings records; runs form "vidazie" over one private variable per
// setting (SettingsSave), whose F10 writes every record back or, when
// another workstation holds or has changed one, nothing; closes every table.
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
};

}  // namespace kob::company
