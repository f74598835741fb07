// The per-user start file of the logged-in user.
#include "books/company/user_start.h"

#include <pwd.h>
#include <unistd.h>

#include "books/common/app_folders.h"
#include "books/common/code_table_file.h"
#include "books/common/data_paths.h"
#include "books/common/start_file.h"
#include "books/company/company_name.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/util/command_line.h"

namespace kob::company {
namespace {

// Number of leading DESCR characters that make up the user name.
constexpr size_t kUserNameLength = 20;

std::string trimmed(std::string_view s) { return common::DataPaths::argText(Value::text(s)); }

// Account name of the effective user, falling back to USER; "" when neither is available, in which
// case run() does nothing.
std::string systemAccount() {
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
  const char* u = getenv("USER");
  return u ? u : "";
}

// An existing APATHS is reused only when it is an array; any other value is replaced by a fresh
// empty array.
Value& historyArray(Runtime& rt) {
  Variables& vars = rt.service<Variables>();
  Value* v = vars.find("APATHS");
  if (v && v->isArray()) return *v;
  return vars.assign("APATHS", Value::array(std::vector<Value>{}));
}

// Refills the array in place, so APATHS keeps the same array value.
void fillHistory(Runtime& rt, const std::vector<std::string>& entries) {
  ArrayData& a = *historyArray(rt).asArray();
  a.items.clear();
  for (const std::string& e : entries) a.items.push_back(Value::text(e));
}

// Non-text items of APATHS are dropped.
std::vector<std::string> historyEntries(Runtime& rt) {
  std::vector<std::string> out;
  for (const Value& v : historyArray(rt).asArray()->items)
    if (v.isText()) out.push_back(v.textCopy());
  return out;
}

// Two spellings of one data root (separators, final "/", letter case).
bool sameRoot(std::string_view a, std::string_view b) {
  return lowerAscii(common::DataPaths::normalize(a)) == lowerAscii(common::DataPaths::normalize(b));
}

}  // namespace

std::optional<std::string> UserStart::userDescription(Runtime& rt, std::string_view user) {
  // Side effect: the data paths are set to the current company's folder, named company name + "."
  // + CODAZ, before the code table is read.
  std::string codan = rt.service<Variables>().text("CODAN"), codaz = rt.service<Variables>().text("CODAZ");
  std::string name = CompanyName::fromCode(rt, codan, codaz, false);
  common::DataPaths(rt).set(codan, name + "." + codaz);
  const std::optional<common::CodeTableRecord> r =
      common::CodeTableFile::find(rt.service<files::FileSystem>(), rt.settings().defaultPath, codaz, "$", user);
  if (!r) return std::nullopt;
  // Nothing when the "$" record of the user is missing; otherwise its first 20 characters,
  // trimmed.
  return trimmed(r->descr.substr(0, kUserNameLength));
}

std::string UserStart::userName(Runtime& rt) {
  std::string user = trimmed(common::AppFolders(rt).get("cUser"));
  if (user.empty()) return systemAccount();
  // Logged in but with no matching record gives "", which run() treats as no user.
  return userDescription(rt, user).value_or(std::string());
}

bool UserStart::writeFile(Runtime& rt, const std::string& path) {
  common::StartState s;
  s.root = common::DataPaths(rt).root();
  s.code = rt.service<Variables>().text("CODAZ");
  s.year = rt.service<Variables>().text("CODAN");
  // APATHS is updated with the merged history before the file is written, so it changes even when
  // the write fails.
  s.history = common::StartFile::mergeHistory(s.root, historyEntries(rt));
  fillHistory(rt, s.history);
  std::error_code ec;
  return rt.service<files::FileSystem>().writeAll(path, common::StartFile::format(s), ec);
}

void UserStart::readFile(Runtime& rt, std::string_view text) {
  common::StartState s = common::StartFile::parse(text);
  // A file with no data root changes nothing, APATHS included.
  if (s.root.empty()) return;
  common::DataPaths paths(rt);
  std::vector<std::string> entries;
  // A root named for this run (/D:, KOB_DATA) wins: the remembered one,
  // with the company and year chosen in it, goes into the history only.
  const bool named = !rt.service<util::CommandLine>().namedDataRoot().empty();
  // A named root that differs from the remembered one is kept; APATHS becomes the named root, the
  // remembered root, then the file's history.
  if (named && !sameRoot(s.root, paths.root())) {
    entries = {paths.root(), s.root};
  } else {
    paths.setRoot(s.root);
    Variables& vars = rt.service<Variables>();
    // An empty company or year in the file keeps the current CODAZ or CODAN.
    if (!s.code.empty()) vars.assign("CODAZ", Value::text(s.code));
    if (!s.year.empty()) vars.assign("CODAN", Value::text(s.year));
    entries = {paths.root()};
  }
  // The file's history is appended as it is; no duplicates are removed here.
  entries.insert(entries.end(), s.history.begin(), s.history.end());
  fillHistory(rt, entries);
}

bool UserStart::run(Runtime& rt, std::string_view program, bool write) {
  std::string user = userName(rt);
  if (user.empty()) return false;
  std::string path = common::StartFile::path(common::AppFolders(rt).get("cExePath"), program, user);
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  std::optional<std::string> text;
  // The file is read only when reading was asked and it exists.
  if (!write && fs.exists(path)) text = fs.readAll(path, ec);
  // When writing was asked, or the file is missing or could not be read, it is written.
  bool ok = text ? true : writeFile(rt, path);
  if (!ok) {
    forms::msgStop(rt, "Impossibile generare file INI", "ERRORE");
    return false;
  }
  if (text) readFile(rt, *text);
  return true;
}

}  // namespace kob::company
