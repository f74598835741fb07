// The file chooser of the text screen.
#include "vorlan/forms/file_chooser.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/text.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::forms {
namespace {

namespace fs = std::filesystem;

// The first list row; chooseFile recognises it by comparing its text.
constexpr const char* kTypePath = "<Digita il percorso del file>";

// The error_code overload gives false for missing or unreadable paths instead of throwing.
bool isFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Uses the given folder (made absolute and normalised) when it exists, otherwise HOME when that is
// a folder, otherwise the root.
fs::path startFolder(const std::string& folder) {
  if (!folder.empty() && isFolder(folder)) return fs::absolute(folder).lexically_normal();
  const char* home = std::getenv("HOME");
  if (home && isFolder(home)) return fs::path(home);
  return fs::path("/");
}

// The path the user typed; nothing when the input was left with Esc.
std::optional<std::string> typedPath(Runtime& rt, const fs::path& folder) {
  // The scope keeps KOB_FILETYPED only while the input runs. Its start value is the folder with a
  // trailing separator, padded to the 120 columns that the "@S70" field scrolls through 70 wide.
  PrivateScope scope(rt);
  scope.declare("KOB_FILETYPED", Value::text(padRight((folder / "").string(), 120)));
  FormSpec f;
  f.name = "kob_percorso";
  f.top = 10;
  f.left = 4;
  f.sizeAndTexts = "8603Percorso del file";
  f.formKeys = "-9|SaveGets()";
  f.label(1, 1, "Percorso :");
  f.field(1, 12, FieldTexts{"KOB_FILETYPED", "", "", "@S70 " + std::string(120, 'X'), "", "", "",
                            "Cartella o file, F10 per confermare"});
  if (!dataEntry(rt, f)) return std::nullopt;
  const Value* v = rt.service<Variables>().find("KOB_FILETYPED");
  // A value that is missing or not text counts as empty, which chooseFile treats like a cancelled
  // input.
  return v && v->isText() ? trimmed(v->asText()) : std::string();
}

}  // namespace

// A listing error stops the loop quietly, so a folder that cannot be read shows only "../". The
// extension is compared in lower case, so "A.PDF" counts as "pdf". Entries that are neither
// folders nor regular files are left out.
std::vector<std::string> folderRows(const std::string& folder, const std::string& extension) {
  std::vector<std::string> folders, own, others;
  std::error_code ec;
  const std::string dotted = "." + lowerAscii(extension);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (isFolder(it->path()))
      folders.push_back(name + "/");
    else if (isFile(it->path()))
      (!extension.empty() && lowerAscii(it->path().extension().string()) == dotted ? own : others).push_back(name);
  }
  for (auto* v : {&folders, &own, &others}) std::sort(v->begin(), v->end());
  std::vector<std::string> rows{"../"};
  for (auto* v : {&folders, &own, &others}) rows.insert(rows.end(), v->begin(), v->end());
  return rows;
}

std::optional<std::string> chooseFile(Runtime& rt, const FileChoice& choice) {
  fs::path folder = startFolder(choice.folder);
  while (true) {
    std::vector<std::string> rows = folderRows(folder.string(), choice.extension);
    rows.insert(rows.begin(), kTypePath);
    PickOptions opts;
    opts.rows = 15;
    opts.header = choice.title + "|" + folder.string();
    opts.footer = "Invio = apri o scegli   Esc = annulla";
    const int chosen = ArrayPickList(rt, rows, opts).run();
    // The pick list is 1-based with 0 for Esc, and rows[0] is the typed-path row.
    if (chosen == 0) return std::nullopt;
    const std::string& row = rows[static_cast<size_t>(chosen - 1)];
    fs::path next;
    if (row == kTypePath) {
      const std::optional<std::string> typed = typedPath(rt, folder);
      // Esc or an empty path shows the same folder's list again.
      if (!typed) continue;
      if (typed->empty()) continue;
      next = fs::path(*typed).is_absolute() ? fs::path(*typed) : folder / *typed;
    } else {
      // Drops the "/" that marks a folder row before joining.
      next = folder / (row.back() == '/' ? row.substr(0, row.size() - 1) : row);
    }
    // Removes ".." and "." by text alone, without resolving links.
    next = next.lexically_normal();
    if (isFolder(next)) {
      folder = next;
    } else if (isFile(next)) {
      return next.string();
    } else {
      // After the message the loop lists the same folder again.
      msgStop(rt, "File o cartella inesistente:\n" + next.string());
    }
  }
}

}  // namespace kob::forms
