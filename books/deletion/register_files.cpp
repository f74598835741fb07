// Putting the files of a register entry back into the exchange folders.
#include "books/deletion/register_files.h"

#include <optional>
#include <string>
#include <vector>

#include "books/deletion/deletion_lent.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/work_folders.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::deletion {
namespace {

bool fail(Runtime& rt, const std::string& why) {
  forms::msgStop(rt, why, "ERRORE");
  return false;
}

// The expanded bytes of a memo field; nothing when empty; "" with `bad`
// set when unreadable.
std::optional<std::string> memo(dbf::WorkArea& a, const char* name, bool& bad) {
  const Value v = a.value(name);
  const std::string stored = v.isText() ? v.textCopy() : std::string();
  if (stored.empty()) return std::nullopt;
  if (!einvoice::StoredMemo::compressed(stored)) return stored;
  std::optional<std::string> bytes = einvoice::StoredMemo::expand(stored);
  if (!bytes) bad = true;
  return bytes;
}

struct Entry {
  std::string folder, taken, name;
  std::vector<std::pair<std::string, std::optional<std::string>>> files;  // name, bytes
};

bool move(Runtime& rt, const std::string& from, const std::string& to, RegisterFiles::Changes& done) {
  std::error_code ec;
  if (!rt.service<files::FileSystem>().rename(from, to, ec))
    return fail(rt, "Impossibile spostare il file\n" + from + "\nin\n" + to + "\n" + ec.message());
  done.moved.push_back({from, to});
  return true;
}

bool write(Runtime& rt, const Entry& e, RegisterFiles::Changes& done) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  const std::string from = e.taken + e.name;
  if (fs.exists(from)) return move(rt, from, e.folder + e.name, done);
  for (const auto& [name, bytes] : e.files) {
    if (!bytes) continue;
    const std::string path = e.folder + name;
    const bool fresh = !fs.exists(path);
    if (!fs.writeAll(path, *bytes, ec))
      return fail(rt, "Impossibile scrivere il file " + name + " nella cartella\n" + e.folder + "\n" + ec.message());
    if (fresh) done.written.push_back(path);
  }
  return true;
}

std::optional<Entry> prepare(Runtime& rt, dbf::WorkArea& a, const std::string& sub, const std::string& takenSub) {
  Entry e;
  std::string problem;
  einvoice::WorkFolders folders(rt);
  e.folder = folders.ensure(sub, problem);
  if (!e.folder.empty()) e.taken = folders.ensure(sub + takenSub, problem);
  if (e.folder.empty() || e.taken.empty()) {
    fail(rt, problem);
    return std::nullopt;
  }
  e.name = einvoice::FileNames::baseName(trimmed(a.text("NOMEFILE")));
  if (e.name.empty()) {
    fail(rt, "Nome del file del registro non utilizzabile: il file non viene rimesso nella cartella.");
    return std::nullopt;
  }
  return e;
}

}  // namespace

bool RegisterFiles::restoreInvoice(Runtime& rt, Changes* done) {
  Changes own;
  Changes& changes = done ? *done : own;
  data::TableVisit fel(rt, "fel");
  if (!fel || fel->eof()) return false;
  const bool received = fel->text("TIPO") == "A";
  std::optional<Entry> e = prepare(rt, *fel, received ? "acquisti/" : "vendite/", "acquisite/");
  if (!e) return false;
  bool bad = false;
  e->files.push_back({e->name, memo(*fel, "FILEXML", bad)});
  e->files.push_back({e->name + "_metaDato.xml", memo(*fel, "RICINV", bad)});
  if (bad) return fail(rt, "Il documento del registro risulta illeggibile: il file " + e->name + " non viene rimesso.");
  files::FileSystem& fs = rt.service<files::FileSystem>();
  const bool moving = fs.exists(e->taken + e->name);
  if (!write(rt, *e, changes)) return false;
  if (moving) {
    std::optional<Value> meta =
        callLent(rt, rt.service<DeletionLent>().metadataFile, {Value::text(e->taken + e->name)});
    const std::string path = meta && meta->isText() ? trimmed(meta->textCopy()) : std::string();
    const std::string metaName = einvoice::FileNames::baseName(path);
    if (!metaName.empty() && fs.exists(e->taken + metaName) &&
        !move(rt, e->taken + metaName, e->folder + metaName, changes))
      return false;
  }
  return true;
}

bool RegisterFiles::restoreOrder(Runtime& rt, Changes* done) {
  Changes own;
  Changes& changes = done ? *done : own;
  data::TableVisit boe(rt, "boe");
  if (!boe || boe->eof()) return false;
  const bool order = boe->text("TIPO") == "O";
  std::optional<Entry> e = prepare(rt, *boe, order ? "ordini/" : "das/", "acquisiti/");
  if (!e) return false;
  bool bad = false;
  e->files.push_back({e->name, memo(*boe, "FILEXML", bad)});
  e->files.push_back({e->name + "_esito.xml", memo(*boe, "RICESITO", bad)});
  e->files.push_back({e->name + "_pdf.xml", memo(*boe, "PDF", bad)});
  if (bad) return fail(rt, "Il documento del registro risulta illeggibile: il file " + e->name + " non viene rimesso.");
  return write(rt, *e, changes);
}

bool RegisterFiles::undo(Runtime& rt, Changes& done) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  std::string failed;
  for (auto it = done.moved.rbegin(); it != done.moved.rend(); ++it)
    if (!fs.rename(it->second, it->first, ec)) failed += "\n" + it->second + ": " + ec.message();
  for (const std::string& path : done.written)
    if (!fs.eraseIfPresent(path, ec)) failed += "\n" + path + ": " + ec.message();
  done = {};
  if (failed.empty()) return true;
  return fail(rt, "Impossibile riportare i file del registro com'erano:" + failed);
}

}  // namespace kob::deletion
