// The copies of the scheme grid.
#include "books/statements/scheme_clipboard.h"

#include <algorithm>

#include "books/statements/scheme_rows.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::statements {
namespace {

// The copy files are named this prefix followed by the type; `keptCopies` reads the type back from
// the part after it.
constexpr const char* kCopyName = "cprcl.";

std::string copyFolder(Runtime& rt) {
  // With no cTmpPath, the copies go to the "mem:" folder.
  std::string folder = data::appMember(rt, "cTmpPath");
  return folder.empty() ? "mem:" : folder;
}

// TIPRCL is padded or cut to exactly three characters, e.g. "CE" gives "CE " and "ABCD" gives
// "ABC".
std::string pastedType(Runtime& rt) { return padRight(rt.service<Variables>().text("TIPRCL"), 3).substr(0, 3); }

// Runs `use` on the copy file opened exclusively as "cprcl" (created first
// when `create`); false when it cannot be opened.
template <typename Use>
bool withCopy(Runtime& rt, const std::string& file, bool create, Use use) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // A copy always has the structure of `rcl`; without that definition nothing is opened.
  const std::optional<data::TableDefinition> def = data::readTableDefinition(rt, "rcl");
  if (!def || (create && !data::createTable(rt, file, *def))) return false;
  // The copies of every type share the index name "cprcl": it is built at
  // each open and removed at each close.
  files::FileSystem& fs = rt.service<files::FileSystem>();
  const std::string index = dbf::Table::indexPath(file);
  std::error_code ec;
  // Any leftover index is erased before the open, so the open builds it again; if the erase fails,
  // the copy is not opened.
  if (!fs.eraseIfPresent(index, ec)) return false;
  // The caller's selected area is restored after the copy is closed.
  const int selected = areas.currentNumber();
  if (!data::dbOpen(rt, {"rcl", true, false, false, "cprcl", file})) return false;
  dbf::WorkArea& copy = *areas.find("cprcl");
  const bool ok = use(copy);
  areas.close(copy.number());
  areas.select(selected);
  // The index is erased even when `use` failed; the result is false if either the erase or `use`
  // failed.
  return fs.eraseIfPresent(index, ec) && ok;
}

// TABCOPY(): the current line saved, then every line copied.
Value fnTabCopy(Runtime& rt, Args&) {
  std::optional<Value> saved = callIfRegistered(rt, forms::names::kSaveGets, {});
  // The grid's current line must be saved, with a logical true, before the lines are read;
  // otherwise nothing is copied.
  if (!saved || !saved->isLogical() || !saved->asLogical()) return Value::logical(false);
  dbf::WorkArea* prcl = rt.service<dbf::WorkAreas>().find("prcl");
  if (!prcl) return Value::logical(false);
  // Reading every row moves the pointer of `prcl`, so the record is put back afterwards.
  const uint32_t here = prcl->recno();
  const std::vector<RclRecord> rows = allRows(*prcl);
  prcl->goTo(here);
  // The type is trimmed here before it is joined to the file name.
  const std::string file = copyFolder(rt) + kCopyName + trimmed(pastedType(rt));
  if (!withCopy(rt, file, true, [&rows](dbf::WorkArea& copy) { return refill(copy, rows); }))
    forms::msgStop(rt, "Impossibile copiare la riclassificazione.");
  // False on every path; unlike TABPASTE, no F12 is queued, so the grid is not redrawn.
  return Value::logical(false);
}

// TABPASTE(): a kept copy chosen and pasted over every line.
Value fnTabPaste(Runtime& rt, Args&) {
  dbf::WorkArea* prcl = rt.service<dbf::WorkAreas>().find("prcl");
  if (!prcl) return Value::logical(false);
  const std::vector<std::string> types = keptCopies(rt, copyFolder(rt));
  forms::PickOptions opts;
  opts.header = "Selezione riclassificazione";
  // With no kept copies, no list is shown and nothing is pasted.
  const int chosen = types.empty() ? 0 : forms::ArrayPickList(rt, types, opts).run();
  if (chosen < 1) return Value::logical(false);
  std::vector<RclRecord> rows;
  // `chosen` is 1-based, so the file name uses the extension at `chosen - 1`.
  const std::string file = copyFolder(rt) + kCopyName + types[static_cast<size_t>(chosen) - 1];
  const std::string type = pastedType(rt);
  if (!withCopy(rt, file, false, [&rows](dbf::WorkArea& copy) {
        rows = allRows(copy);
        return true;
      })) {
    forms::msgStop(rt, "Impossibile leggere la riclassificazione copiata.");
    return Value::logical(false);
  }
  // Every pasted row takes the type being edited, whatever type it was copied from.
  for (RclRecord& row : rows) row = withType(row, type);
  if (!refill(*prcl, rows)) forms::msgStop(rt, "Impossibile incollare la riclassificazione.");
  // F12 is queued even when the paste failed, so the grid is redrawn in either case.
  rt.service<Console>().queue().push(key::kF12);
  return Value::logical(false);
}

}  // namespace

std::vector<std::string> keptCopies(Runtime& rt, const std::string& folder) {
  std::vector<std::string> out;
  const std::string prefix = kCopyName;
  for (const files::DirEntry& e : rt.service<files::FileSystem>().list(folder, prefix + "*")) {
    // Names are compared in lower case, and exactly three characters must follow the prefix:
    // "CPRCL.CEE" gives "CEE" in its own case, while "cprcl.ab" and folders are skipped.
    const std::string name = lowerAscii(e.name);
    if (e.isDir || name.size() != prefix.size() + 3 || !name.starts_with(prefix)) continue;
    out.push_back(e.name.substr(prefix.size()));
  }
  // Sorted so the pick list shows the types in a fixed order.
  std::sort(out.begin(), out.end());
  return out;
}

void registerSchemeClipboard(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("TABCOPY", fnTabCopy);
  f.add("TABPASTE", fnTabPaste);
}

}  // namespace kob::statements
