// The application's global settings.
#include "app/app_settings.h"

#include "platform/core/date.h"

namespace kob::app {

void AppSettings::applyGlobal(Runtime& rt) {
  Settings& s = rt.settings();
  s.cancel = false;
  s.confirm = true;
  s.console = false;
  s.dateFormat = "dd/mm/yyyy";
  s.decimals = 0;
  s.deleted = true;
  s.exact = true;
  s.fixed = true;
  s.wrap = true;
  s.scoreboard = false;
  // Two-digit years fall in the hundred years ending with the current year.
  s.epoch = Date::today().year() - 99;
  s.autOpen = true;
  s.autOrder = 1;
  s.memoBlockSize = 1024;
  s.dirSeparator = "/";
  s.trimFileName = true;
  s.eventMask = 1279;
  s.cursor = false;
  s.others["CODEPAGE"] = Value::text("ITWIN");
  s.others["DBCODEPAGE"] = Value::text("ITWIN");
  s.others["LANGUAGE"] = Value::text("IT");
}

void AppSettings::applyDriver(Runtime& rt, const std::string& driver) {
  Settings& s = rt.settings();
  // An empty driver name falls back to DBFCDX.
  s.others["RDDDEFAULT"] = Value::text(driver.empty() ? "DBFCDX" : driver);
  s.others["DBFLOCKSCHEME"] = Value::number(5);
  s.others["MFILEEXT"] = Value::text(".fpt");
  // autOpen is set again, as applyGlobal set it, for the driver now chosen.
  s.autOpen = true;
}

}  // namespace kob::app
