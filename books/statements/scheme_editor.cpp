// The editor of the reclassification schemes.
#include "books/statements/scheme_editor.h"

#include <cstdlib>

#include "books/common/form_field.h"
#include "books/common/outcome_box.h"
#include "books/statements/scheme_formula.h"
#include "books/statements/shared_scheme.h"
#include "books/statements/sheet_print.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/users/user_login.h"

namespace kob::statements {
namespace {

// Padded or cut to exactly three characters, the width the scheme's TIPO is compared at.
std::string editedType(Runtime& rt) { return padRight(rt.service<Variables>().text("TIPRCL"), 3).substr(0, 3); }

std::string companyCode(Runtime& rt) { return trimmed(rt.service<Variables>().text("CODAZ")); }

// Closes `prcl` if it is open and sweeps the temporary tables. If a second call finds no `prcl`,
// it only sweeps.
void closeCopy(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (dbf::WorkArea* prcl = areas.find("prcl")) areas.close(prcl->number());
  rt.service<data::TempTables>().sweep();
}

// The editing copy created, filled with the type's numbered rows, opened
// exclusively and selected, the scheme table pushed for the grid.
bool openCopy(Runtime& rt, const std::string& type) {
  const std::optional<data::TableDefinition> def = data::readTableDefinition(rt, "rcl");
  if (!def) return false;
  // `tempName` makes the name of the new table from "_tmp_prcl".
  const std::string file = data::tempName(rt, "_tmp_prcl");
  // `rcl` is pushed on the area stack before the copy is created.
  if (!rt.service<data::AreaStack>().push("rcl")) return false;
  if (!data::createTable(rt, file, *def) || !data::dbOpen(rt, {"rcl", true, false, false, "prcl", file})) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea& prcl = *areas.find("prcl");
  // `prcl` is selected so that the grid edits it. Order 0 keeps record numbers in line order,
  // which INCROW relies on when it steps to the record before.
  areas.select(prcl.number());
  prcl.setOrder(0);
  // The copy holds the type's rows from `rcl`; `false` is passed through to `rowsOfType`
  // unchanged.
  return refill(prcl, rowsOfType(*areas.find("rcl"), type, false));
}

// A flag that is absent or not logical counts as false.
bool argFlag(const Args& a, size_t i) { return a.has(i) && a[i].isLogical() && a[i].asLogical(); }

// PRPRCL(start, key).
Value fnPrPrcl(Runtime& rt, Args& a) {
  const std::string type = editedType(rt);
  // A true first argument only opens the copy and returns whether that worked.
  if (argFlag(a, 0)) return Value::logical(openCopy(rt, type));
  const int key = a.has(1) && a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0;
  // A missing or non-numeric key counts as 0; any key other than F10 or Shift+F3 does nothing.
  if (key != key::kF10 && key != key::kShiftF3) return Value::logical(false);
  std::vector<RclRecord> lines;
  // Only F10 reads the edited lines. Shift+F3 passes none with `dropHeader` true, so every row of
  // the type, header included, is deleted.
  if (dbf::WorkArea* prcl = rt.service<dbf::WorkAreas>().find("prcl"); prcl && key == key::kF10) lines = allRows(*prcl);
  // The lines are read before the copy is closed, since closing discards `prcl`.
  closeCopy(rt);
  return Value::logical(common::tell(rt, writeScheme(rt, type, lines, key == key::kShiftF3)));
}

// INCROW(): the row number of the line, proposed when blank.
Value fnIncRow(Runtime& rt, Args&) {
  dbf::WorkArea* prcl = rt.service<dbf::WorkAreas>().find("prcl");
  // With no editing copy, the first line's number is proposed.
  if (!prcl) return Value::text(proposedRow(""));
  const std::string own = prcl->text("RIGA");
  // A line that already has a number keeps it.
  if (!trimmed(own).empty()) return Value::text(own);
  const uint32_t here = prcl->recno();
  // Record 1, or no record, has no line above it.
  if (here <= 1) return Value::text(proposedRow(""));
  // The record before is read by number and the pointer is put back before the proposal is made.
  prcl->goTo(here - 1);
  const std::string above = prcl->text("RIGA");
  prcl->goTo(here);
  return Value::text(proposedRow(above));
}

bool leavingWithF3(Runtime& rt) {
  // A _EXITKEY of F3 makes CTRLRR accept, so leaving the form is not blocked by a bad row number.
  const Value* k = rt.service<Variables>().find("_EXITKEY");
  return k && k->isNumber() && static_cast<int>(k->asNumber()) == key::kF3;
}

// CTRLRR(): the row number of the line.
Value fnCtrlRr(Runtime& rt, Args&) {
  if (leavingWithF3(rt)) return Value::logical(true);
  // _VAR holds the typed text; when it passes, form field 0 takes the normalized number.
  const std::optional<std::string> row = checkedRow(rt.service<Variables>().text("_VAR"));
  if (row) common::setFormField(rt, 0, *row);
  return Value::logical(row.has_value());
}

// LKPRICL(): every scheme of `rcl`, once, by its title row ("00001"; a
// scheme without one shows the text of its first row); the chosen type goes
// into the field and is confirmed. No scheme at all is said.
Value fnLkpRicl(Runtime& rt, Args&) {
  dbf::WorkArea* rcl = rt.service<dbf::WorkAreas>().find("rcl");
  if (!rcl) return Value::logical(false);
  std::vector<std::pair<std::string, std::string>> schemes;  // type, title
  const uint32_t here = rcl->recno();
  // Order 1 brings the rows of each type together, so a type is added only when it differs from
  // the last one.
  rcl->setOrder(1);
  for (rcl->goTop(); !rcl->eof(); rcl->skip(1)) {
    const std::string type = rcl->text("TIPO"), row = rcl->text("RIGA");
    // Rows with a blank type or blank row number, such as a header, are skipped and never give a
    // title.
    if (trimmed(type).empty() || trimmed(row).empty()) continue;
    // The first numbered row of a type gives a provisional title; a later "00001" row replaces it.
    if (schemes.empty() || schemes.back().first != type) schemes.emplace_back(type, rcl->text("DESCR"));
    else if (row == "00001") schemes.back().second = rcl->text("DESCR");
  }
  // The record is restored, but `rcl` is left on order 1.
  rcl->goTo(here);
  if (schemes.empty()) {
    forms::msgInfo(rt, "Nessuna riclassificazione presente:\ncrearla con \"Preparazione\".");
    return Value::logical(false);
  }
  std::vector<std::string> lines;
  // Each line is a space, the type, seven spaces and the first 50 characters of the title.
  for (const auto& [type, title] : schemes) lines.push_back(" " + type + "       " + title.substr(0, 50));
  forms::PickOptions opts;
  opts.header = "Selezione riclassificazione| Tipo      Descrizione   " + std::string(30, ' ');
  const int chosen = forms::ArrayPickList(rt, lines, opts).run();
  if (chosen < 1) return Value::logical(false);
  common::setFormField(rt, 0, schemes[static_cast<size_t>(chosen) - 1].first);
  // Enter is queued to confirm the chosen type in the field.
  rt.service<Console>().queue().push(key::kEnter);
  return Value::logical(false);
}

// PRG2321: "Preparazione" of a scheme.
Value fnPrg2321(Runtime& rt, Args&) {
  // Both the user's right and the file open must succeed before the form is shown.
  if (!users::okUte(rt, kStatementsRight) || !data::netAprFile(rt, "semnet\xA7prs\xA7*rcl")) return Value();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  // TIPRCL starts as three spaces; the form "preprcl" fills it with the type to edit.
  scope.declare("TIPRCL", Value::text("   "));
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("preprcl")});
  if (!done || !done->isLogical() || !done->asLogical()) return Value();
  // The shared type of any company other than the pilot company is aligned first; if that fails,
  // the function ends.
  if (editedType(rt) == kSharedType && companyCode(rt) != kPilotCompany && !alignShared(rt)) return Value();
  if (!rt.functions().contains(forms::names::kTabEntry)) {
    forms::msgStop(rt, "Griglia: funzione non ancora disponibile.");
    return Value();
  }
  // PRPRCL is passed as the grid's handler, so it is called to open the copy and to handle F10 and
  // Shift+F3.
  callIfRegistered(rt, forms::names::kTabEntry, {Value::text("prprcl"), Value::text("PRPRCL")});
  // Called after the grid returns, even if PRPRCL already closed the copy.
  closeCopy(rt);
  return Value();
}

}  // namespace

std::optional<double> schemeVersion(const std::vector<RclRecord>& rows) {
  for (const RclRecord& row : rows)
    if (trimmed(rowText(row, "RIGA")).empty()) return std::atof(trimmed(rowText(row, "DESCR")).c_str());
  return std::nullopt;
}

std::string proposedRow(const std::string& above) {
  // For example, "00010" above gives rowNumber(20), and a blank above gives rowNumber(1).
  return trimmed(above).empty() ? rowNumber(1) : rowNumber(std::atof(trimmed(above).c_str()) + 10);
}

std::optional<std::string> checkedRow(const std::string& typed) {
  const std::string t = trimmed(typed);
  // Only one to five digits pass, so "12a" and "123456" give none.
  if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const double n = std::atof(t.c_str());
  // All-zero input such as "000" is refused here.
  if (n <= 0) return std::nullopt;
  return rowNumber(n);
}

common::Outcome writeScheme(Runtime& rt, const std::string& type, const std::vector<RclRecord>& lines,
                            bool dropHeader) {
  dbf::WorkArea* rcl = rt.service<dbf::WorkAreas>().find("rcl");
  if (!rcl) return common::Outcome::refused("Archivio delle riclassificazioni non aperto.");
  data::Document doc;
  rcl->setOrder(1);
  // `rcl` is positioned on the type under order 1, so the loop stops at the first record of
  // another type.
  rcl->seek(Value::text(type), true, false);
  for (; !rcl->eof() && rcl->text("TIPO") == type; rcl->skip(1))
    if (dropHeader || !trimmed(rcl->text("RIGA")).empty()) doc.erase("rcl", rcl->recno());
  for (const RclRecord& line : lines)
    if (!trimmed(rowText(line, "DESCR")).empty()) doc.append("rcl", withType(line, type));
  const common::Outcome out = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  // Packing runs only after a successful write; a failed pack turns that success into a refusal.
  if (out.ok() && !rcl->pack()) return common::Outcome::refused("Impossibile compattare l'archivio delle riclassificazioni.");
  return out;
}

void registerSchemeEditor(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("PRG2321", fnPrg2321);
  f.add("PRPRCL", fnPrPrcl);
  f.add("INCROW", fnIncRow);
  f.add("CTRLRR", fnCtrlRr);
  f.add("LKPRICL", fnLkpRicl);
}

}  // namespace kob::statements
