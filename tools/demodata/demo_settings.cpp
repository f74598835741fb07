// Company settings of the demo changed through the settings form's own save.
#include "tools/demodata/demo_settings.h"

#include <optional>

#include "books/company/settings/settings_records.h"
#include "books/company/settings/settings_save.h"
#include "books/company/settings/settings_table.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"

namespace kob::demodata {

// The stored settings are declared as variables inside `scope`, which ends when the function
// returns; the form's save runs only when `change` returns true.
common::Outcome changeCompanySettings(Runtime& rt, const std::function<bool(Variables&)>& change) {
  if (!data::netAprFile(rt, "semnet\xA7tabe")) return common::Outcome::refused("archivi non aperti");
  std::optional<company::SettingsTable> table = company::SettingsTable::opened(rt);
  if (!table) return common::Outcome::refused("impostazioni non aperte");
  PrivateScope scope(rt);
  company::SettingsSave::declare(rt, scope, table->readAll(company::SettingsLayout::writtenRecords()));
  // A `change` that returns false is a success that writes nothing.
  if (!change(rt.service<Variables>())) return common::Outcome::done();
  if (!company::SettingsSave::run(rt)) return common::Outcome::refused("impostazioni non salvate");
  return common::Outcome::done();
}

}  // namespace kob::demodata
