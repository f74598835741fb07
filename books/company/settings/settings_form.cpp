// PRG512: loading the settings into the form's variables, running the form
// and writing the records back; SETTAFLAGMAGA.
#include "books/company/settings/settings_form.h"

#include <algorithm>
#include <set>

#include "books/company/settings/settings_records.h"
#include "books/company/settings/settings_save.h"
#include "books/company/settings/settings_table.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/users/user_login.h"

namespace kob::company {
namespace {

// This right is checked through okUte before anything is opened; without it, run returns false at
// once.
constexpr int kSettingsRight = 6;
constexpr const char* kTables =
    "semnet\xA7pdc\xA7"
    "com\xA7tabe";

std::string lowerName(std::string_view s) { return lowerAscii(s); }

}  // namespace

bool CompanySettingsForm::runForm(Runtime& rt, std::string_view name) {
  std::optional<forms::FormSpec> desc = rt.service<forms::FormCatalog>().find(rt, name);
  if (!desc) {
    // After the error is raised the method still returns false, so the caller counts the form as
    // not run.
    rt.raise(makeError(0, 1011, "Vorlan", "Object v" + std::string(name) + " not found", "FLocate()"));
    return false;
  }
  return forms::dataEntry(rt, *desc);
}

bool CompanySettingsForm::runSubForm(Runtime& rt, std::string_view name) {
  Ref<forms::FormEngine> outer = rt.service<forms::CurrentForm>().form;
  std::optional<forms::FormSpec> desc = rt.service<forms::FormCatalog>().find(rt, name);
  // Collects the lower-cased sources of the sub-form's fields before it runs; a field with an
  // empty source is skipped.
  std::set<std::string> sources;
  if (desc)
    for (const forms::FormItemSpec& item : desc->items)
      if (item.isField && !item.field.texts.source.empty()) sources.insert(lowerName(item.field.texts.source));
  // Nothing is copied back when the sub-form ends with Esc or when there is no calling form.
  if (!runForm(rt, name) || !outer) return false;
  for (int i = 1; i <= outer->size(); ++i) {
    forms::VrlGet& g = outer->get(i);
    // Each field of the calling form whose source the sub-form also edits is given the source's
    // value, evaluated again after the sub-form ran; sources are matched without regard to ASCII
    // case.
    if (sources.count(lowerName(g.texts().source))) g.setValue(evaluate(rt, g.texts().source));
  }
  return false;
}

bool CompanySettingsForm::run(Runtime& rt) {
  if (!users::okUte(rt, kSettingsRight)) return false;
  if (!data::netAprFile(rt, kTables)) return false;
  // Declared after the tables are opened, so every return below, including a failed table open,
  // closes the work areas.
  dbf::AreasCloser closing{rt.service<dbf::WorkAreas>()};
  std::optional<SettingsTable> table = SettingsTable::opened(rt);
  if (!table) return false;
  // Each initial record that cannot be read is created, so the later reads and writes of those
  // codes find a record.
  for (const std::string& r : SettingsLayout::initialRecords())
    if (!table->read(r)) table->create(r);
  // The private variables last as long as this scope, so they are gone once run returns after the
  // form has closed.
  PrivateScope scope(rt);
  SettingsSave::declare(rt, scope, table->readAll(SettingsLayout::writtenRecords()));
  // F10 saves while the form is open (SettingsSave), so that a refused save
  // leaves the user on the form.
  return runForm(rt, "vidazie");
}

bool CompanySettingsForm::warehouseFlag(Runtime& rt) {
  // A code table the engine cannot open gives "no warehouse".
  Runtime::HandlerScope unreadable(rt, [](Runtime&, ErrorObject& e) -> std::optional<Value> {
    // An error from the DBFCDX subsystem is answered with logical false; any other error is passed
    // on to the next handler.
    if (e.subsystem == "DBFCDX") return Value::logical(false);
    return std::nullopt;
  });
  if (!data::netAprFile(rt, "tabe")) return false;
  dbf::AreasCloser closing{rt.service<dbf::WorkAreas>()};
  std::optional<SettingsTable> table = SettingsTable::opened(rt);
  std::optional<RecordTexts> r = table ? table->read("A997") : std::nullopt;
  // A missing table, a missing A997 or an empty DESCR each give false; only an upper-case 'S' as
  // the first character gives true.
  return r && !r->descr.empty() && r->descr[0] == 'S';
}

}  // namespace kob::company
