// The copy of a user record into other companies' code tables.
#include "books/archives/user_copy.h"

#include <cstdlib>
#include <filesystem>

#include "books/archives/archives_names.h"
#include "books/archives/company_copy.h"
#include "books/archives/target_company.h"
#include "books/common/company_folders.h"
#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/users/user_card_lent.h"

namespace kob::archives {

namespace {

constexpr int kFirstYear = 2002;
constexpr const char* kCopyAlias = "tabcopia";
constexpr size_t kStatus = 0;  // FILLER position of the logged-in mark

// Checks for the company's code table, named "tab" + company code + ".dbf". A folder counts only
// when fileInFolder returns a non-empty path for it.
bool hasCodeTable(const std::string& folder, const std::string& code) {
  return !fileInFolder(folder, "tab" + code + ".dbf").empty();
}

std::string folderOf(const std::string& yearFolder, const common::CompanyFolder& c) {
  return (std::filesystem::path(yearFolder) / c.folder).string();
}

// The fields of the current `tabe` record, the status blanked.
std::vector<std::pair<std::string, Value>> userFields(dbf::WorkArea& tabe) {
  std::vector<std::pair<std::string, Value>> out;
  // The order of this list matters: TIPO comes first and CODICE second, because writeInto builds
  // its seek key from out[0] and out[1], and FILLER is fourth, so it sits at out[3].
  for (const char* name : {"TIPO", "CODICE", "DESCR", "FILLER"}) out.emplace_back(name, tabe.value(name));
  std::string filler(out[3].second.asText());
  // Only the first FILLER character is cleared, so the copy never carries the logged-in mark. For
  // example, "X12" becomes " 12". An empty FILLER is kept as it is.
  if (filler.size() > kStatus) filler[kStatus] = ' ';
  out[3].second = Value::text(filler);
  return out;
}

common::Outcome writeInto(Runtime& rt, const UserCopyTarget& t, const std::vector<std::pair<std::string, Value>>& fields) {
  auto& areas = rt.service<dbf::WorkAreas>();
  const std::string failed = "Utente non copiato nell'azienda\n" + t.folder;
  if (!data::getAreaAlias(rt, "tabe", kCopyAlias, t.folder + "/", "tab" + t.code, false, true))
    return common::Outcome::refused(failed);
  dbf::WorkArea* a = areas.find(kCopyAlias);
  // The seek key is TIPO followed by CODICE, looked up through order 1. A record with TIPO "$" and
  // CODICE "ABC" is looked up as "$ABC".
  const std::string key = std::string(fields[0].second.asText()) + std::string(fields[1].second.asText());
  a->setOrder(1);
  a->seek(Value::text(key), false, false);
  const bool found = a->found();
  // A record that already exists is locked in place, and a missing one is appended. Fields are
  // written only when one of the two succeeds; otherwise that company's table is left unchanged
  // and the target is reported as not copied.
  const bool locked = found ? a->lockRecord(a->recno(), false) : a->append(false);
  if (locked) {
    for (const auto& [name, value] : fields) a->put(name, value);
    a->commit();
    a->unlock(a->recno());
  }
  // The alias is closed in every case, so the next target can open its own table under the same
  // kCopyAlias.
  areas.close(a->number());
  return locked ? common::Outcome::done() : common::Outcome::refused(failed);
}

}  // namespace

std::vector<UserCopyTarget> userCopyTargets(Runtime& rt, const UserCopyScope& s) {
  const files::FileSystem& fs = rt.service<files::FileSystem>();
  common::DataPaths paths(rt);
  std::vector<UserCopyTarget> out;
  // Target "000" means every company. Any other value is a single company code.
  const bool all = s.target == "000";
  std::string name;
  if (!all) {
    // The target code must match exactly one folder in the current year. With none or several
    // matches, the list comes back empty. The matched folder's lowercased name then identifies the
    // same company in earlier years.
    auto now = common::CompanyFolders::withCode(fs, paths.yearFolder(std::to_string(s.currentYear)), s.target);
    if (now.size() != 1) return out;
    name = lowerAscii(now[0].name);
  }
  // When the target is the current company, the current year is left out. For example, with CODAN
  // 2024 and target equal to CODAZ, only the years 2002 to 2023 are scanned.
  const int last = !all && s.target == s.currentCode ? s.currentYear - 1 : s.currentYear;
  for (int y = kFirstYear; y <= last; ++y) {
    const std::string yearFolder = paths.yearFolder(std::to_string(y));
    for (const common::CompanyFolder& c : common::CompanyFolders::all(fs, yearFolder)) {
      // In "000" mode, only the current company in the current year is skipped. In single mode, a
      // folder is kept only when both its code and its lowercased name match the target.
      if (all ? (y == s.currentYear && c.code == s.currentCode) : (c.code != s.target || lowerAscii(c.name) != name))
        continue;
      const std::string folder = folderOf(yearFolder, c);
      if (hasCodeTable(folder, c.code)) out.push_back({folder, c.code});
    }
  }
  return out;
}

common::Outcome copyUserRecord(Runtime& rt, const std::vector<UserCopyTarget>& targets) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().find("tabe");
  // With no `tabe` area, or `tabe` at end of file, nothing is written to any company.
  if (!tabe || tabe->eof()) return common::Outcome::refused("Nessun utente da copiare.");
  // The fields are read once, before any target is opened, because each writeInto opens and closes
  // other areas.
  const auto fields = userFields(*tabe);
  std::string failures;
  for (const UserCopyTarget& t : targets) {
    common::Outcome o = writeInto(rt, t, fields);
    // A failed company does not stop the rest. Every failure message is collected, joined with
    // newlines, into one refusal.
    if (!o.ok()) failures += (failures.empty() ? "" : "\n") + o.message;
  }
  // `tabe` is selected again because opening and closing the copy alias changed the selected area.
  if (auto* back = rt.service<dbf::WorkAreas>().find("tabe")) rt.service<dbf::WorkAreas>().select(back->number());
  return failures.empty() ? common::Outcome::done() : common::Outcome::refused(failures);
}

namespace {

Value fnCopyUte(Runtime& rt, Args&) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "copyute");
  if (!form) return Value::logical(false);
  std::string target;
  {
    // AZCOPIA and DESCOPIA exist only inside this block, so the target code is read before the
    // scope ends.
    PrivateScope scope(rt);
    scope.declare("AZCOPIA", Value::text("   "));
    scope.declare("DESCOPIA", Value::text(std::string(8, ' ')));
    if (forms::dataEntry(rt, *form)) target = formText(rt, "AZCOPIA");
  }
  if (!target.empty()) {
    // CODAN is converted with atoi, so a non-numeric year becomes 0. That leaves no year from 2002
    // on to scan.
    const UserCopyScope s{common::DataPaths(rt).root(), std::atoi(formText(rt, "CODAN").c_str()),
                          formText(rt, "CODAZ"), target};
    common::tell(rt, copyUserRecord(rt, userCopyTargets(rt, s)));
  }
  // Returns false whether or not anything was copied.
  return Value::logical(false);
}

}  // namespace

void registerUserCopy(Runtime& rt) {
  rt.functions().add(names::kCopyUte, fnCopyUte);
  // The same function is both registered by name and handed to the user card as its copy action.
  rt.service<users::UserCardLent>().copyUser = {names::kCopyUte, fnCopyUte};
}

}  // namespace kob::archives
