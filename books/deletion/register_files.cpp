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

// Every failure carries the error title. An empty reason makes a refusal that shown() passes over
// without a message.
common::Outcome fail(const std::string& why) { return common::Outcome::refused(why, common::kErrorTitle); }

// The outcome shown: false, after its message when it has one.
bool shown(Runtime& rt, const common::Outcome& out) {
  if (!out.ok() && !out.message.empty()) forms::msgStop(rt, out.message, out.title);
  return out.ok();
}

// The expanded bytes of a memo field; nothing when empty; "" with `bad`
// set when unreadable.
std::optional<std::string> memo(dbf::WorkArea& a, const char* name, bool& bad) {
  const Value v = a.value(name);
  const std::string stored = v.isText() ? v.textCopy() : std::string();
  if (stored.empty()) return std::nullopt;
  // Uncompressed text is returned as stored. When expansion fails, `bad` is set and nothing is
  // returned, so the caller refuses the whole entry rather than write part of it.
  if (!einvoice::StoredMemo::compressed(stored)) return stored;
  std::optional<std::string> bytes = einvoice::StoredMemo::expand(stored);
  if (!bytes) bad = true;
  return bytes;
}

// folder receives the files, taken is its sub-folder of files already taken in, and name is the
// register's base file name. Each entry of files pairs a name with its bytes, nothing meaning no
// stored copy.
struct Entry {
  std::string folder, taken, name;
  std::vector<std::pair<std::string, std::optional<std::string>>> files;  // name, bytes
};

common::Outcome move(Runtime& rt, const std::string& from, const std::string& to, RegisterFiles::Changes& done) {
  std::error_code ec;
  if (!rt.service<files::FileSystem>().rename(from, to, ec))
    return fail("Impossibile spostare il file\n" + from + "\nin\n" + to + "\n" + ec.message());
  // A move is recorded only after the rename succeeds, so takeBack reverses only real moves.
  done.moved.push_back({from, to});
  return common::Outcome::done();
}

common::Outcome write(Runtime& rt, const Entry& e, RegisterFiles::Changes& done) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  const std::string from = e.taken + e.name;
  // When the main file is still in the taken sub-folder, it is moved back and nothing is written
  // from the register. Otherwise every stored copy is written.
  if (fs.exists(from)) return move(rt, from, e.folder + e.name, done);
  for (const auto& [name, bytes] : e.files) {
    if (!bytes) continue;
    const std::string path = e.folder + name;
    const bool fresh = !fs.exists(path);
    if (!fs.writeAll(path, *bytes, ec))
      return fail("Impossibile scrivere il file " + name + " nella cartella\n" + e.folder + "\n" + ec.message());
    // Only files that did not exist before are recorded, so takeBack erases what this wrote and
    // leaves overwritten files in place.
    if (fresh) done.written.push_back(path);
  }
  return common::Outcome::done();
}

// The entry's folders and name; nothing, with `why` set, when unusable.
std::optional<Entry> prepare(Runtime& rt, dbf::WorkArea& a, const std::string& sub, const std::string& takenSub,
                             std::string& why) {
  Entry e;
  std::string problem;
  einvoice::WorkFolders folders(rt);
  e.folder = folders.ensure(sub, problem);
  // The taken folder is ensured only once the main folder exists. The reason given is whatever
  // ensure left in problem.
  if (!e.folder.empty()) e.taken = folders.ensure(sub + takenSub, problem);
  if (e.folder.empty() || e.taken.empty()) {
    why = problem;
    return std::nullopt;
  }
  // Only the base name of the trimmed NOMEFILE is kept, so a stored path cannot place the file
  // outside the folder.
  e.name = einvoice::FileNames::baseName(trimmed(a.text("NOMEFILE")));
  if (e.name.empty()) {
    why = "Nome del file del registro non utilizzabile: il file non viene rimesso nella cartella.";
    return std::nullopt;
  }
  return e;
}

}  // namespace

bool RegisterFiles::restoreInvoice(Runtime& rt, Changes* done) {
  Changes own;
  return shown(rt, putBackInvoice(rt, done ? *done : own));
}

bool RegisterFiles::restoreOrder(Runtime& rt, Changes* done) {
  Changes own;
  return shown(rt, putBackOrder(rt, done ? *done : own));
}

bool RegisterFiles::undo(Runtime& rt, Changes& done) { return shown(rt, takeBack(rt, done)); }

common::Outcome RegisterFiles::putBackInvoice(Runtime& rt, Changes& changes) {
  data::TableVisit fel(rt, "fel");
  // When fel is not open or has no current record, the failure is silent.
  if (!fel || fel->eof()) return fail("");
  const bool received = fel->text("TIPO") == "A";
  std::string why;
  std::optional<Entry> e = prepare(rt, *fel, received ? "acquisti/" : "vendite/", "acquisite/", why);
  if (!e) return fail(why);
  bool bad = false;
  e->files.push_back({e->name, memo(*fel, "FILEXML", bad)});
  e->files.push_back({e->name + "_metaDato.xml", memo(*fel, "RICINV", bad)});
  if (bad) return fail("Il documento del registro risulta illeggibile: il file " + e->name + " non viene rimesso.");
  files::FileSystem& fs = rt.service<files::FileSystem>();
  // This is checked before write, which may move the file out of the taken folder. The metadata
  // step below thus knows whether the file came from there.
  const bool moving = fs.exists(e->taken + e->name);
  if (common::Outcome written = write(rt, *e, changes); !written.ok()) return written;
  if (moving) {
    std::optional<Value> meta =
        callLent(rt, rt.service<DeletionLent>().metadataFile, {Value::text(e->taken + e->name)});
    const std::string path = meta && meta->isText() ? trimmed(meta->textCopy()) : std::string();
    const std::string metaName = einvoice::FileNames::baseName(path);
    // Only the base name the lent call returns is used, and that file is moved only when it is
    // present in the taken folder.
    if (!metaName.empty() && fs.exists(e->taken + metaName))
      return move(rt, e->taken + metaName, e->folder + metaName, changes);
  }
  return common::Outcome::done();
}

common::Outcome RegisterFiles::putBackOrder(Runtime& rt, Changes& changes) {
  data::TableVisit boe(rt, "boe");
  if (!boe || boe->eof()) return fail("");
  const bool order = boe->text("TIPO") == "O";
  std::string why;
  std::optional<Entry> e = prepare(rt, *boe, order ? "ordini/" : "das/", "acquisiti/", why);
  if (!e) return fail(why);
  bool bad = false;
  e->files.push_back({e->name, memo(*boe, "FILEXML", bad)});
  e->files.push_back({e->name + "_esito.xml", memo(*boe, "RICESITO", bad)});
  e->files.push_back({e->name + "_pdf.xml", memo(*boe, "PDF", bad)});
  if (bad) return fail("Il documento del registro risulta illeggibile: il file " + e->name + " non viene rimesso.");
  return write(rt, *e, changes);
}

common::Outcome RegisterFiles::takeBack(Runtime& rt, Changes& done) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  std::string failed;
  // Moves are undone in reverse order. Failures are gathered rather than stopping the loop, and
  // done is emptied either way, so a second call does nothing.
  for (auto it = done.moved.rbegin(); it != done.moved.rend(); ++it)
    if (!fs.rename(it->second, it->first, ec)) failed += "\n" + it->second + ": " + ec.message();
  for (const std::string& path : done.written)
    if (!fs.eraseIfPresent(path, ec)) failed += "\n" + path + ": " + ec.message();
  done = {};
  if (failed.empty()) return common::Outcome::done();
  return fail("Impossibile riportare i file del registro com'erano:" + failed);
}

}  // namespace kob::deletion
