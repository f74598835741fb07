// The field checks of the company settings forms.
#include "books/company/settings/settings_checks.h"

#include <vector>

#include "books/company/settings/settings_fields.h"
#include "books/company/settings/settings_records.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/util/identifiers.h"

namespace kob::company {
namespace {

constexpr int kLegalFormWidth = 2;
constexpr size_t kLegalFormText = 48;
constexpr size_t kIbanWidth = 27;

std::vector<std::string> legalForms(Runtime& rt) {
  // When the TAB_FG list is not found the list is empty, and every non-empty code is then refused.
  return rt.service<forms::LookupTables>().items("TAB_FG").value_or(std::vector<std::string>{});
}

// Positions the open table `alias` on `key` in order `order`; the work area
// or nullptr when the table is not open or the key is missing.
dbf::WorkArea* seekIn(Runtime& rt, std::string_view alias, int order, const std::string& key) {
  // Returns nullptr both for a table that is not open and for a key that is not found, so callers
  // test one pointer.
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* a = areas.find(alias);
  if (!a) return nullptr;
  dbf::WorkAreas::Selection sel(areas, a->number());
  a->setOrder(order);
  a->seek(Value::text(key), false, false);
  return a->found() ? a : nullptr;
}


std::string textOf(const Value& v) { return v.isText() ? v.textCopy() : std::string(); }

}  // namespace

bool SettingsChecks::legalForm(Runtime& rt) {
  const std::string code = trimmed(SettingsFields::varText(rt));
  if (code.empty()) return true;
  // The code is valid when its description, matched on a width of 2, is not empty, so a code
  // missing from TAB_FG is refused.
  return !forms::LookupTables::description(legalForms(rt), code, kLegalFormWidth).empty();
}

void SettingsChecks::showLegalForm(Runtime& rt) {
  const std::string code = trimmed(SettingsFields::varText(rt));
  std::string text = code.empty() ? "" : forms::LookupTables::description(legalForms(rt), code, kLegalFormWidth);
  SettingsFields::showBeside(rt, padRight(text, kLegalFormText));
}

bool SettingsChecks::defaultIban(Runtime& rt) {
  // While the form is being filled the check passes without writing, so loading a stored IBAN
  // never appends an account.
  if (SettingsFields::initializing(rt)) return true;
  const std::string iban = trimmed(SettingsFields::varText(rt));
  // An invalid IBAN is still accepted as typed; only a valid Italian IBAN can create N001.
  if (!util::isValidItalianIban(iban)) return true;
  if (seekIn(rt, "tabe", 1, "N001")) return true;
  // An existing N001, or any record found on order 2 under "N" plus the IBAN padded to 30, stops
  // the append.
  if (seekIn(rt, "tabe", 2, "N" + padRight(iban, 30))) return true;
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* a = areas.find("tabe");
  if (!a) return true;
  dbf::WorkAreas::Selection sel(areas, a->number());
  // When the append lock is refused no account is added, but the field is still accepted.
  if (!a->append(false)) return true;
  a->put(a->fieldPos("TIPO") - 1, Value::text("N"));
  a->put(a->fieldPos("CODICE") - 1, Value::text("001"));
  a->put(a->fieldPos("DESCR") - 1, Value::text(padRight(iban, kIbanWidth)));
  a->commit();
  a->unlock(a->recno());
  return true;
}

bool SettingsChecks::forceOpenItems(Runtime& rt, bool onOpenItems) {
  // Only the first character is compared, so "No" counts as "N", and an empty value matches
  // neither branch.
  const std::string value = SettingsFields::varText(rt).substr(0, 1);
  if (onOpenItems) {
    // textOf turns a non-text field value into "", which never matches, so such an ivasos or gpart
    // value forces nothing.
    if (value == "N" && textOf(SettingsFields::get(rt, "ivasos")).substr(0, 1) == "S") {
      forms::msgStop(rt, kOpenItemsRefused);
      SettingsFields::setVar(rt, Value::text("S"));
    }
    return true;
  }
  if (value == "S" && textOf(SettingsFields::get(rt, "gpart")).substr(0, 1) == "N") {
    forms::msgExclamation(rt, kOpenItemsForced);
    SettingsFields::set(rt, "gpart", Value::text("S"));
  }
  return true;
}

bool SettingsChecks::warehouse(Runtime& rt) {
  const std::string value = trimmed(SettingsFields::varText(rt));
  if (value == "S") return true;
  // Anything other than "S", "N" or blank is refused. "N" and blank also set nummaga to two blanks
  // and geslot to "N".
  if (!value.empty() && value != "N") return false;
  SettingsFields::set(rt, "nummaga", Value::text("  "));
  SettingsFields::set(rt, "geslot", Value::text("N"));
  return true;
}

bool SettingsChecks::municipality(Runtime& rt) {
  std::string code = trimmed(SettingsFields::varText(rt));
  if (code.empty()) return true;
  // Only an all-digit code shorter than 6 is zero-padded and written back, so "123" becomes
  // "000123". A code holding other characters is sought as typed.
  if (digitsOnly(code) && code.size() < 6) {
    code = std::string(6 - code.size(), '0') + code;
    SettingsFields::setVar(rt, Value::text(code));
  }
  return seekIn(rt, "com", 1, code) != nullptr;
}

std::string SettingsChecks::municipalityText(Runtime& rt, std::string_view code, bool full) {
  const std::string key = trimmed(code);
  dbf::WorkArea* a = key.empty() ? nullptr : seekIn(rt, "com", 1, key);
  // A blank or unknown code gives blanks of the full width, 50 with `full` and 40 without, so the
  // text shown before is covered.
  if (!a) return std::string(full ? 50 : 40, ' ');
  std::string name = trimmed(a->text("COMUNE"));
  std::string prov = a->text("PROVINCIA");
  // The name is trimmed and the province kept as stored, so "ROMA" and "RM" give "ROMA (RM)"
  // padded to 40.
  if (!full) return padRight(name + " (" + prov + ")", 40);
  return padRight(name + " (" + prov + ") " + a->text("CATASTO"), 50);
}

bool SettingsChecks::account(Runtime& rt) {
  const std::string code = trimmed(SettingsFields::varText(rt));
  // Unlike the legal-form and municipality checks, an empty account code is refused.
  return !code.empty() && seekIn(rt, "pdc", 1, code) != nullptr;
}

}  // namespace kob::company
