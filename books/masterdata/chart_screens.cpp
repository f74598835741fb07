// The maintenance screens of the chart of accounts.
#include "books/masterdata/chart_screens.h"

#include "books/common/data_paths.h"
#include "books/masterdata/chart_accounts.h"
#include "books/masterdata/code_records.h"
#include "books/masterdata/codes_auto.h"
#include "books/masterdata/form_values.h"
#include "books/masterdata/table_right.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/master/master_forms.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"

namespace kob::masterdata {
namespace {


bool runChartScreen(Runtime& rt, const char* tables, const char* codeForm) {
  // Order of steps: the user right, opening the tables, then selecting `pdc` in code order, so the
  // maintenance screen starts on the chart by code.
  if (!users::okUte(rt, kTablesRight)) return false;
  if (!data::netAprFile(rt, tables)) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  if (dbf::WorkArea* pdc = areas.find("pdc")) {
    areas.select(pdc->number());
    pdc->setOrder(1);
  }
  master::runMasterMaintenance(rt, codeForm);
  return true;
}

// The common folder, where the standard chart `pcs` is opened from.
std::string commonFolder(Runtime& rt) { return common::DataPaths(rt).common(""); }

// Adds zeros on the left: "5" at width 2 gives "05". A longer value is returned unchanged.
std::string zeroPadded(const std::string& digits, size_t width) {
  return digits.size() >= width ? digits : std::string(width - digits.size(), '0') + digits;
}

std::string field(Runtime& rt, const char* form, int n) { return formText(rt, form, n); }

// The group's type and class for a ledger or account whose own are empty.
void typeFromGroup(Runtime& rt, dbf::WorkArea& pdc, const std::string& code) {
  // Nothing changes when both TIPO and REFINA are filled. Otherwise only the blank one takes the
  // group's value.
  if (!trimmed(pdc.text("TIPO")).empty() && !trimmed(pdc.text("REFINA")).empty()) return;
  const uint32_t rec = pdc.recno();
  // The group is the first 2 characters; "120301" looks up "12". The record being saved is
  // re-selected before any field is written.
  const std::optional<ChartEntry> group = findChartEntry(rt, "pdc", code.substr(0, 2));
  pdc.goTo(rec);
  if (!group) return;
  if (trimmed(pdc.text("TIPO")).empty()) pdc.put(pdc.fieldPos("TIPO") - 1, Value::text(group->type));
  if (trimmed(pdc.text("REFINA")).empty()) pdc.put(pdc.fieldPos("REFINA") - 1, Value::text(group->statementClass));
}

void put(dbf::WorkArea& a, const char* name, const std::string& v) {
  a.put(a.fieldPos(name) - 1, Value::text(v));
}

// Scans a table for the first record `matches` accepts; the position kept.
template <class Match>
std::optional<std::string> firstMatch(dbf::WorkArea& a, Match matches) {
  // Scans in code order from the top and stops at the first non-empty result. The order and the
  // record are restored, so callers inside maintenance keep their position.
  const uint32_t back = a.recno();
  const int order = a.order();
  a.setOrder(1);
  std::optional<std::string> found;
  for (a.goTop(); !a.eof() && !found; a.skip(1)) found = matches(a);
  a.setOrder(order);
  a.goTo(back);
  return found;
}

std::optional<std::string> codeTableReference(Runtime& rt, const std::string& code) {
  dbf::WorkArea* tabe = codeTable(rt);
  if (!tabe) return std::nullopt;
  return firstMatch(*tabe, [&code](dbf::WorkArea& a) -> std::optional<std::string> {
    const std::string kind = a.text("TIPO");
    const CodeRecord r = currentCode(a);
    // Checks automatic accounts (U, except when the description starts with "C") at filler slice
    // 1, bank accounts (N) at slice 3, and asset categories (Q) at slices 6, 12 and 18. The text
    // returned names the matching record.
    if (kind == "U" && r.descr[0] != 'C' && slice(r.filler, 1, 6) == code)
      return "nel conto automatico " + r.code;
    if (kind == "N" && slice(r.filler, 3, 6) == code) return "nel conto bancario " + r.code;
    if (kind == "Q" && (slice(r.filler, 6, 6) == code || slice(r.filler, 12, 6) == code ||
                        slice(r.filler, 18, 6) == code))
      return "nella categoria cespiti " + r.code;
    return std::nullopt;
  });
}

std::optional<std::string> partyReference(Runtime& rt, const std::string& code) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // `ana` is opened only when it is closed, and it is closed again afterwards only in that case.
  // The selection is restored after the open.
  const bool wasOpen = areas.find("ana") != nullptr;
  if (!wasOpen) {
    const int old = areas.currentNumber();
    const bool ok = data::getArea(rt, "ana", false, false);
    if (areas.area(old)) areas.select(old);
    if (!ok) return std::nullopt;
  }
  dbf::WorkArea* ana = areas.find("ana");
  std::optional<std::string> found = firstMatch(*ana, [&code](dbf::WorkArea& a) -> std::optional<std::string> {
    const std::string kind = a.text("TIPO");
    if (kind != "C" && kind != "F" && kind != "V") return std::nullopt;
    // Customers, suppliers and carriers (C, F, V) refer to the account when either AGGANC or
    // CPARTE equals the code.
    if (a.text("AGGANC") != code && a.text("CPARTE") != code) return std::nullopt;
    const char* who = kind == "C" ? "del cliente " : kind == "F" ? "del fornitore " : "del vettore ";
    return std::string("nell'anagrafica ") + who + a.text("CODICE");
  });
  if (!wasOpen) areas.close(ana->number());
  return found;
}

}  // namespace

bool anaGrup(Runtime& rt) { return runChartScreen(rt, "semnet\xA7pdc", "codgru"); }

bool anaMastri(Runtime& rt) { return runChartScreen(rt, "semnet\xA7pdc", "codmas"); }

bool anaConti(Runtime& rt) {
  if (!users::okUte(rt, kTablesRight)) return false;
  // Also opens the standard chart from the common folder as `pcs`, which ctrlPcs needs. If that
  // open fails, every area is closed.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7mov\xA7gpd\xA7pdc")) return false;
  const std::string common = commonFolder(rt);
  if (!data::getAreaAlias(rt, "pdc", "pcs", common, "pcs", false, false)) {
    rt.service<dbf::WorkAreas>().closeAll();
    return false;
  }
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* pdc = areas.find("pdc");
  areas.select(pdc->number());
  pdc->setOrder(1);
  master::runMasterMaintenance(rt, "codcon");
  return true;
}

bool ctrlPdcCod(Runtime& rt, int digits) {
  const std::string typed = trimmed(varText(rt));
  const size_t width = static_cast<size_t>(digits);
  // `digits` is the level's width. Non-digits, or a value longer than the width, are refused.
  if (!digitsOnly(typed) || typed.size() > width) return false;
  // Example: at width 4, "123" becomes "0123" and passes only if group "01" exists. Then _VAR
  // takes the padded code. A group of all zeros is refused.
  const std::string code = zeroPadded(typed, width);
  if (std::stoul(code) == 0 && digits == 2) return false;
  if (digits > 2 && !findChartEntry(rt, "pdc", code.substr(0, width - 2))) return false;
  setVar(rt, Value::text(code));
  return true;
}

std::string chartName(Runtime& rt, const std::string& code) {
  const std::optional<ChartEntry> e = findChartEntry(rt, "pdc", code);
  return e ? e->name : std::string();
}

bool salvaPdc(Runtime& rt, int digits) {
  dbf::WorkArea* pdc = rt.service<dbf::WorkAreas>().find("pdc");
  if (!pdc) return false;
  // COD is padded to 6 and written to CODICE. Then the fields come from the form of the level:
  // vidgru, vidmas or vidcon.
  const std::string code = padRight(trimmed(rt.service<Variables>().text("COD")), 6);
  put(*pdc, "CODICE", code);
  if (digits == 2) {
    put(*pdc, "DENOMI", field(rt, "vidgru", kGroupName));
    put(*pdc, "TIPO", field(rt, "vidgru", kGroupType));
    // A group stores its own type and class, the class in upper case. Ledgers and accounts inherit
    // blank ones from their group.
    put(*pdc, "REFINA", upperAscii(field(rt, "vidgru", kGroupClass)));
    return true;
  }
  if (digits == 4) {
    put(*pdc, "DENOMI", field(rt, "vidmas", kLedgerName));
  } else {
    put(*pdc, "DENOMI", field(rt, "vidcon", kAccountName));
    put(*pdc, "DENOM2", field(rt, "vidcon", kAccountName2));
    put(*pdc, "SCONTO", field(rt, "vidcon", kAccountSubFlag));
    put(*pdc, "CODFIN", field(rt, "vidcon", kAccountStandard));
    put(*pdc, "ALIQUO", field(rt, "vidcon", kAccountVat));
    put(*pdc, "BIRAP", field(rt, "vidcon", kAccountIrap));
    put(*pdc, "CFLOW", field(rt, "vidcon", kAccountCashFlow));
    put(*pdc, "RICLAS", field(rt, "vidcon", kAccountPilot));
  }
  typeFromGroup(rt, *pdc, code);
  return true;
}

bool noFigli(Runtime& rt) {
  dbf::WorkArea* pdc = chartTable(rt);
  if (!pdc) return false;
  const std::string code = trimmed(rt.service<Variables>().text("COD"));
  const uint32_t back = pdc->recno();
  const int order = pdc->order();
  pdc->setOrder(1);
  bool children = false;
  // The code has children when the record right after it in code order starts with the trimmed
  // code. For example, COD "12" followed by "1203" plus two blanks is refused.
  if (pdc->seek(Value::text(padRight(code, 6)), false, false) && pdc->found()) {
    pdc->skip(1);
    children = !pdc->eof() && pdc->text("CODICE").rfind(code, 0) == 0;
  }
  // The position is restored before the message is shown.
  pdc->setOrder(order);
  pdc->goTo(back);
  if (children) forms::msgStop(rt, kHasChildren);
  return !children;
}

std::optional<std::string> accountReference(Runtime& rt, const std::string& code) {
  // Code-table uses are checked before party uses. Only the first one found is reported.
  if (std::optional<std::string> r = codeTableReference(rt, code)) return r;
  return partyReference(rt, code);
}

bool noRefConto(Runtime& rt) {
  const std::string code = padRight(trimmed(rt.service<Variables>().text("COD")), 6);
  if (std::optional<std::string> r = accountReference(rt, code)) {
    forms::msgStop(rt, "Cancellazione non consentita:\nil conto " + code + " \xE8 indicato " + *r + ".");
    return false;
  }
  // NOMOV receives "G" plus the code. If it is not registered, deletion is refused. Deletion goes
  // ahead only when it returns a logical true.
  const std::optional<Value> allowed = callIfRegistered(rt, "NOMOV", {Value::text("G" + code)});
  if (!allowed) {
    forms::msgStop(rt,
                   "Cancellazione non consentita:\nil controllo dei movimenti del conto non \xE8 ancora "
                   "disponibile in questa versione del programma.");
    return false;
  }
  return allowed->isLogical() && allowed->asLogical();
}

bool ctrlPcs(Runtime& rt) {
  const std::string v = trimmed(varText(rt));
  if (v.empty()) {
    // A blank value clears the 40 columns beside the field and is accepted.
    writeBesideField(rt, std::string(40, ' '));
    return true;
  }
  // Values of up to 3 characters pass without a lookup. Longer ones must be exactly 6 digits
  // present in `pcs`.
  if (v.size() > 3 && (v.size() != 6 || !digitsOnly(v))) return false;
  if (v.size() <= 3) return true;
  const std::optional<ChartEntry> standard = findChartEntry(rt, "pcs", v);
  if (!standard) return false;
  const std::string code = trimmed(rt.service<Variables>().text("COD"));
  std::optional<ChartEntry> own = findChartEntry(rt, "pdc", code);
  // The standard account's type must equal the account's own type, or its group's type when the
  // account is missing or has a blank type. The check is skipped when neither is found.
  if (!own || trimmed(own->type).empty()) own = findChartEntry(rt, "pdc", code.substr(0, 2));
  if (own && trimmed(standard->type) != trimmed(own->type)) return false;
  writeBesideField(rt, padRight(standard->name, 40));
  return true;
}

bool ctrlGenya(Runtime& rt) {
  const std::string v = trimmed(varText(rt));
  if (v.empty()) {
    writeBesideField(rt, std::string(40, ' '));
    return true;
  }
  // Any length is looked up in `gpd`, padded to 6. The name shown is cut to 40.
  const std::optional<ChartEntry> e = findChartEntry(rt, "gpd", v);
  if (!e) return false;
  writeBesideField(rt, padRight(e->name.substr(0, 40), 40));
  return true;
}

}  // namespace kob::masterdata
