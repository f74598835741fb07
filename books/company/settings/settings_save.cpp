// The variables of the company settings form and its all-or-nothing save.
#include "books/company/settings/settings_save.h"

#include <algorithm>
#include <optional>

#include "books/company/settings/settings_table.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/master/master_record.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_state.h"

namespace kob::company {
namespace {

// The records as the form last showed them (a Runtime service).
struct ShownSettings {
  RecordMap records;
};

bool blank(const Value& v) { return !v.isText() || v.asText().find_first_not_of(' ') == std::string_view::npos; }

std::string blanks(const SettingField& f) { return std::string(static_cast<size_t>(SettingsLayout::width(f)), ' '); }

bool secretStored(const SettingField& f, const RecordMap& recs) {
  return !trimmed(SettingsLayout::storedText(f, recs)).empty();
}

// Puts the stored values into the variables (declared in `scope` when given).
void loadVariables(Runtime& rt, PrivateScope* scope, const RecordMap& recs) {
  Variables& vars = rt.service<Variables>();
  auto set = [&](const std::string& name, const Value& v) {
    if (scope)
      scope->declare(name, v);
    else
      vars.assign(name, v);
  };
  for (const SettingField& f : SettingsLayout::fields()) {
    if (!*f.name) continue;
    if (f.secret) {
      set(f.name, Value::text(blanks(f)));
      set(std::string("l") + f.name, Value::logical(secretStored(f, recs)));
    } else {
      set(f.name, SettingsLayout::read(f, recs));
    }
  }
}

// The value of a field's variable; nothing for a secret left blank.
std::optional<Value> newValue(Runtime& rt, const SettingField& f) {
  if (!*f.name) return Value::text("");
  Value* v = rt.service<Variables>().find(f.name);
  Value value = v ? *v : Value();
  if (f.secret && blank(value)) return std::nullopt;
  return value;
}

bool sameTexts(const RecordTexts& a, const RecordTexts& b) {
  return trimRight(a.descr) == trimRight(b.descr) && trimRight(a.filler) == trimRight(b.filler);
}

RecordTexts shown(Runtime& rt, const std::string& record) {
  const RecordMap& recs = rt.service<ShownSettings>().records;
  auto it = recs.find(record);
  return it == recs.end() ? RecordTexts{} : it->second;
}

// "a, b e c"
std::string listed(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " e " : ", ";
    out += items[i];
  }
  return out;
}

void tellInUse(Runtime& rt, const std::vector<std::string>& records) {
  std::vector<std::string> topics;
  for (const std::string& r : records) {
    const std::string t = SettingsLayout::topic(r);
    if (std::find(topics.begin(), topics.end(), t) == topics.end()) topics.push_back(t);
  }
  forms::msgStop(rt,
                 "Le impostazioni non sono state salvate:\n" + listed(topics) +
                     (topics.size() == 1 ? " \xE8" : " sono") +
                     " in uso su un altro posto di lavoro.\nNessuna modifica \xE8 stata registrata: riprovare con F10.",
                 "ATTENZIONE: dati in uso");
}

// The form shows the stored values, which become the ones a save compares with.
void showStored(Runtime& rt, const RecordMap& stored) {
  rt.service<ShownSettings>().records = stored;
  loadVariables(rt, nullptr, stored);
  if (forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get()) form->reloadStored();
}

void setWarehouse(Runtime& rt) {
  const Value* maga = rt.service<Variables>().find("gesmag");
  const bool on = maga && maga->isText() && maga->asText().substr(0, 1) == "S";
  Variables& vars = rt.service<Variables>();
  if (Value* v = vars.find("MAGA"))
    *v = Value::logical(on);
  else
    vars.setPublic("MAGA", Value::logical(on));
}

// The records as the form's values make them, over the records the form
// read (what a save may write only while they still hold it), as one
// document: existing records rewritten, missing ones appended.
data::Document settingsDocument(Runtime& rt, SettingsTable& table, const std::vector<std::string>& records,
                                RecordMap& next) {
  data::Document doc;
  for (const std::string& record : records) {
    RecordMap recs{{record, shown(rt, record)}};
    for (const SettingField& f : SettingsLayout::fields()) {
      if (record != f.first.record) continue;
      if (std::optional<Value> v = newValue(rt, f)) SettingsLayout::write(f, *v, recs);
    }
    const RecordTexts& texts = next[record] = recs[record];
    data::FieldValues values = {{"DESCR", Value::text(texts.descr)}, {"FILLER", Value::text(texts.filler)}};
    if (std::optional<uint32_t> recno = table.recordNumber(record)) {
      doc.replace("tabe", *recno, std::move(values));
    } else {
      values.insert(values.begin(),
                    {{"TIPO", Value::text(record.substr(0, 1))}, {"CODICE", Value::text(record.substr(1))}});
      doc.append("tabe", std::move(values));
    }
  }
  return doc;
}

}  // namespace

void SettingsSave::declare(Runtime& rt, PrivateScope& scope, const RecordMap& stored) {
  rt.service<ShownSettings>().records = stored;
  loadVariables(rt, &scope, stored);
  scope.declare("AZUTENTE", Value::text(rt.service<users::UserState>().code()));
}

bool SettingsSave::run(Runtime& rt) {
  std::optional<SettingsTable> table = SettingsTable::opened(rt);
  if (!table) return false;
  struct Release {
    SettingsTable& table;
    ~Release() { table.release(); }
  } release{*table};
  const std::vector<std::string> records = SettingsLayout::writtenRecords();
  // The records that exist are locked first, so that the refusal can name
  // the settings another workstation holds; the writer keeps these locks.
  std::vector<std::string> inUse;
  for (const std::string& record : records)
    if (table->read(record) && !table->lock(record)) inUse.push_back(record);
  if (!inUse.empty()) {
    table->release();
    tellInUse(rt, inUse);
    return false;
  }
  RecordMap next;
  const data::Document doc = settingsDocument(rt, *table, records, next);
  bool changed = false;
  data::DocumentWriter writer(rt, data::WriterOptions{.lockSeconds = 0.5, .askOnLock = false});
  writer.addCheck([&](Runtime&) -> std::string {
    for (const std::string& record : records)
      if (!sameTexts(table->read(record).value_or(RecordTexts{}), shown(rt, record))) {
        changed = true;
        return "dati modificati da un altro utente";
      }
    return {};
  });
  const data::WriteOutcome out = writer.write(doc);
  if (out.ok()) {
    rt.service<ShownSettings>().records = next;
    setWarehouse(rt);
    return true;
  }
  table->release();
  if (changed) {
    master::tellChangedElsewhere(rt);
    showStored(rt, table->readAll(records));
  } else {
    forms::msgStop(rt, "Le impostazioni non sono state salvate:\n" + out.message, "ATTENZIONE: dati in uso");
  }
  return false;
}

}  // namespace kob::company
