// The marked swap of a restore and its recovery.
#include "books/archives/restore_swap.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "books/archives/disk_text.h"
#include "platform/core/text.h"

namespace kob::archives {

namespace fs = std::filesystem;
using common::Outcome;

namespace {

// The first line of every marker. readMarker rejects any file whose first line is not exactly
// this.
constexpr const char* kMarkerHead = "KOB-RIPRISTINO 1";
constexpr const char* kMoving = "spostamento";
constexpr const char* kDone = "completato";

// Company "/root/2025/rossi.001" with tail "ripristino.stato" gives
// "/root/2025/.rossi.001.ripristino.stato".
fs::path beside(const fs::path& company, const std::string& tail) {
  return company.parent_path() / ("." + company.filename().string() + "." + tail);
}

// The test hook: kill this process before the N-th rename.
void renameHook() {
  // One count per process, raised by every call of renamed(): marker writes, swap moves and undo
  // moves alike. With KOB_RESTORE_KILL_AT=3 the process dies just before its third rename. Unset
  // or empty does nothing.
  static int count = 0;
  const char* at = std::getenv("KOB_RESTORE_KILL_AT");
  if (at && *at && ++count == std::atoi(at)) ::raise(SIGKILL);
}

bool renamed(const fs::path& from, const fs::path& to, std::error_code& ec) {
  renameHook();
  fs::rename(from, to, ec);
  return !ec;
}

// fsync through a read-only descriptor. It is used on the parent folder so that renames made there
// reach the disk. Callers here ignore the result.
bool syncPath(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

struct Marker {
  // Resolved against the company folder's parent. `step` holds kMoving or kDone.
  std::string fresh, aside, step;  // bare folder names beside the company folder
  std::vector<std::string> incoming, outgoing;
};

// One "entra=" line per incoming name and one "esce=" line per outgoing name. The closing "fine"
// is required by readMarker, so a truncated marker is rejected.
std::string markerText(const fs::path& company, const Marker& m) {
  std::string out = std::string(kMarkerHead) + "\nditta=" + company.filename().string() + "\nripristino=" + m.fresh +
                    "\nprecedente=" + m.aside + "\npasso=" + m.step + "\n";
  for (const std::string& n : m.incoming) out += "entra=" + n + "\n";
  for (const std::string& n : m.outgoing) out += "esce=" + n + "\n";
  return out + "fine\n";
}

// Written whole beside, synced, renamed into place.
Outcome writeMarker(const fs::path& company, const Marker& m) {
  // The text goes to "<marker>.nuovo", is fsync'd, then renamed over the marker, so the marker
  // path holds either the previous complete text or the new one. On any failure the temporary file
  // is removed and the previous marker stays.
  const fs::path marker = restoreMarkerPath(company), temp = marker.string() + ".nuovo";
  const std::string text = markerText(company, m);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int err = fd < 0 ? errno : 0;
  if (fd >= 0) {
    // A short write that leaves errno at 0 is reported as EIO.
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0) err = errno ? errno : EIO;
    if (::close(fd) != 0 && !err) err = errno;
  }
  std::error_code ec;
  if (!err && !renamed(temp, marker, ec)) err = ec.value();
  if (err) {
    fs::remove(temp, ec);
    return Outcome::refused(diskFailureText(err, company.parent_path().string(), "Impossibile scrivere lo stato del ripristino"));
  }
  // Syncs the parent folder so that the rename itself is on disk.
  syncPath(company.parent_path());
  return Outcome::done();
}

// Rejects "", ".", ".." and any name containing a slash, so names read from a marker stay inside
// the folders they are joined to.
bool bareName(const std::string& n) { return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos; }

// The marker read back; false when it is not one this program wrote whole.
bool readMarker(const fs::path& company, Marker* m) {
  std::ifstream in(restoreMarkerPath(company), std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kMarkerHead) return false;
  bool ended = false, named = false;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    const std::string key = line.substr(0, eq), value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    // "fine" may stand on any line. Unknown keys are ignored, and entries whose names are not bare
    // are dropped.
    if (line == "fine") ended = true;
    else if (key == "ditta") named = value == company.filename().string();
    else if (key == "ripristino") m->fresh = value;
    else if (key == "precedente") m->aside = value;
    else if (key == "passo") m->step = value;
    else if (key == "entra" && bareName(value)) m->incoming.push_back(value);
    else if (key == "esce" && bareName(value)) m->outgoing.push_back(value);
  }
  // "ditta" must equal this company's name, and both folders must start with ".<name>.", so a
  // marker cannot direct renames into another company's hidden folders.
  const std::string own = "." + company.filename().string() + ".";
  return ended && named && bareName(m->fresh) && bareName(m->aside) && m->fresh.rfind(own, 0) == 0 &&
         m->aside.rfind(own, 0) == 0 && (m->step == kMoving || m->step == kDone);
}

// Every name moved, in the order the swap moves them.
std::vector<std::string> everyName(const Marker& m) {
  // Incoming names come first, then outgoing names not already among them, so a name in both lists
  // moves once: incoming {a, b} and outgoing {b, c} give a, b, c.
  std::vector<std::string> all = m.incoming;
  for (const std::string& n : m.outgoing)
    if (std::find(all.begin(), all.end(), n) == all.end()) all.push_back(n);
  return all;
}

bool present(const fs::path& p) {
  std::error_code ec;
  // symlink_status makes a dangling link count as present. An error counts as absent.
  return fs::exists(fs::symlink_status(p, ec));
}

// Puts every file back where it was before the swap began; idempotent.
bool undoMoves(const fs::path& company, const Marker& m, std::string* why) {
  // For each name, an incoming file that is in the company folder but no longer in `fresh` goes
  // back to `fresh`; then a file in `aside` goes back into the company folder. If a swap was
  // killed between its two renames of one name (old file aside, new file still in `fresh`), only
  // the second step acts. Files already back are skipped, so a rerun is harmless. A company file
  // in the way stops the undo with file_exists rather than being overwritten.
  const fs::path fresh = company.parent_path() / m.fresh, aside = company.parent_path() / m.aside;
  std::error_code ec;
  for (const std::string& n : everyName(m)) {
    const bool in = std::find(m.incoming.begin(), m.incoming.end(), n) != m.incoming.end();
    // A name coming in whose file has left the restore folder is the new one.
    if (in && !present(fresh / n) && present(company / n) && !renamed(company / n, fresh / n, ec)) break;
    if (present(aside / n)) {
      if (present(company / n)) {
        ec = std::make_error_code(std::errc::file_exists);
        break;
      }
      if (!renamed(aside / n, company / n, ec)) break;
    }
  }
  // The first failing rename stops the loop, and its message is reported.
  if (ec) *why = ec.message();
  return !ec;
}

// Deletes every .cdx file in the company folder, ignoring errors. Paths are collected first so the
// iteration is not disturbed by the removals.
void removeIndexes(const fs::path& company) {
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (const auto& e : fs::directory_iterator(company, ec))
    if (lowerAscii(e.path().extension().string()) == ".cdx") doomed.push_back(e.path());
  for (const fs::path& p : doomed) fs::remove(p, ec);
}

// The hidden folders of restores of this company.
std::vector<fs::path> workFolders(const fs::path& company) {
  std::vector<fs::path> out;
  const std::string own = "." + company.filename().string() + ".";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(company.parent_path(), ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind(own, 0) != 0 || !e.is_directory(ec)) continue;
    const std::string tail = n.substr(own.size());
    if (tail.rfind("ripristino.", 0) == 0 || tail.rfind("precedente.", 0) == 0) out.push_back(e.path());
  }
  return out;
}

// Removes the hidden folders and then the marker; false when one stays.
bool clearWork(const fs::path& company) {
  std::error_code ec;
  bool ok = true;
  for (const fs::path& p : workFolders(company)) {
    fs::remove_all(p, ec);
    ok = ok && !ec;
  }
  if (ok) fs::remove(restoreMarkerPath(company), ec);
  fs::remove(restoreMarkerPath(company).string() + ".nuovo", ec);
  syncPath(company.parent_path());
  return ok && !ec;
}

// After the last file is in: indexes and work folders go.
Outcome completeSwap(const fs::path& company) {
  removeIndexes(company);
  if (!clearWork(company))
    return Outcome::done("Gli archivi sono stati ripristinati, ma non \xE8 stato possibile rimuovere le cartelle di lavoro\n" +
                         beside(company, "ripristino.*").string());
  return Outcome::done();
}

}  // namespace

fs::path restoreMarkerPath(const fs::path& company) { return beside(company, "ripristino.stato"); }
fs::path restoreLockPath(const fs::path& company) { return beside(company, "ripristino.blocco"); }

// F_SETLK does not wait, and l_len left at 0 covers the whole file. Any failure leaves fd_ at -1,
// so held() is false.
RestoreLock::RestoreLock(const fs::path& company) : path_(restoreLockPath(company)) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  // A lock taken on a file another restore has just removed locks nothing.
  struct stat held {}, named {};
  // Any failed call or identity mismatch closes the descriptor, and the lock counts as not held.
  if (::fcntl(fd_, F_SETLK, &fl) != 0 || ::fstat(fd_, &held) != 0 || ::stat(path_.c_str(), &named) != 0 ||
      held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
    ::close(fd_);
    fd_ = -1;
  }
}

// The name is unlinked while the lock is still held. A process that opened the old file earlier
// and locks it after the close then fails the identity check in the constructor.
RestoreLock::~RestoreLock() {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  ::close(fd_);
}

fs::path restoreWorkFolder(const fs::path& company, const char* what, std::string* why) {
  // Named with this process's pid, as in ".rossi.001.ripristino.4123". A leftover of the same name
  // is removed first. create_directory returning false (the folder already existed) is also a
  // failure.
  const fs::path p = beside(company, std::string(what) + "." + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(p, ec);
  if (!fs::create_directory(p, ec) || ec) {
    *why = diskFailureText(ec.value(), company.parent_path().string(), "Impossibile creare la cartella di lavoro del ripristino");
    return {};
  }
  return p;
}

Outcome swapIntoCompany(const fs::path& company, const fs::path& fresh, const fs::path& aside,
                        const std::vector<std::string>& incoming, const std::vector<std::string>& outgoing) {
  // The marker is written at "spostamento" before any rename. If it cannot be written, nothing has
  // moved.
  Marker m{fresh.filename().string(), aside.filename().string(), kMoving, incoming, outgoing};
  if (Outcome o = writeMarker(company, m); !o.ok()) return o;
  std::error_code ec;
  // For each name, the company's current file, if any, goes aside; then, if the name is incoming,
  // the new file comes in. At any instant every file is in the company folder, `aside` or `fresh`,
  // where undoMoves looks for it.
  for (const std::string& n : everyName(m)) {
    if (present(company / n) && !renamed(company / n, aside / n, ec)) break;
    if (std::find(incoming.begin(), incoming.end(), n) != incoming.end() && !renamed(fresh / n, company / n, ec)) break;
  }
  if (ec) {
    const std::string why = diskFailureText(ec.value(), company.string(), "Impossibile sostituire gli archivi della ditta");
    std::string undoWhy;
    // When the undo fails, the marker stays, so the next opening of the company retries the undo.
    if (!undoMoves(company, m, &undoWhy))
      return Outcome::refused(why + "\nIl ripristino sar\xE0 annullato alla prossima apertura della ditta (" + undoWhy + ").");
    clearWork(company);
    return Outcome::refused(why + "\nGli archivi non sono stati modificati.");
  }
  // The step turns to "completato" only after every rename has succeeded. Once this marker is
  // written, a recovery finishes the restore instead of undoing it.
  m.step = kDone;
  if (Outcome o = writeMarker(company, m); !o.ok())
    return o.endWith("Il ripristino sar\xE0 completato alla prossima apertura della ditta.");
  return completeSwap(company);
}

RestoreRecovery finishInterruptedRestore(const fs::path& companyIn) {
  using Kind = RestoreRecovery::Kind;
  // Normalises the path and drops a trailing slash so that filename() is the company's name:
  // "/root/2025/rossi.001/" becomes "/root/2025/rossi.001".
  const fs::path company = companyIn.lexically_normal().string().back() == '/'
                               ? companyIn.lexically_normal().parent_path()
                               : companyIn.lexically_normal();
  const bool marked = present(restoreMarkerPath(company));
  // With no marker and no work folders the result is Nothing, and the lock is not taken.
  if (!marked && workFolders(company).empty()) return {};
  const std::string name = company.filename().string();
  // The lock is held only while this recovery runs. Another process holding it gives Busy.
  RestoreLock lock(company);
  if (!lock.held())
    return {Kind::Busy, "Ripristino degli archivi della ditta " + name + " in corso su un altro posto di lavoro.\n"
                        "Riprovare al termine del ripristino."};
  Marker m;
  if (marked && !readMarker(company, &m))
    return {Kind::Failed, "Lo stato del ripristino interrotto della ditta " + name + " non \xE8 leggibile:\n" +
                              restoreMarkerPath(company).string() + "\nLa ditta non pu\xF2 essere aperta."};
  if (!marked) {
    // Nothing was moved yet: the marker comes before the first rename.
    if (!clearWork(company)) return {Kind::Failed, "Impossibile rimuovere le cartelle di lavoro del ripristino della ditta " + name + "."};
    return {Kind::Cleaned, "Rimosse le cartelle di lavoro di un ripristino interrotto della ditta " + name + "."};
  }
  if (m.step == kDone) {
    // completeSwap's own result is ignored. Success is judged by whether any work folder remains.
    completeSwap(company);
    if (!workFolders(company).empty()) return {Kind::Failed, "Impossibile completare il ripristino della ditta " + name + "."};
    return {Kind::Finished, "Il ripristino degli archivi della ditta " + name +
                                " si era interrotto a file gi\xE0 sostituiti:\n\xE8 stato completato ora."};
  }
  std::string why;
  // Work folders are cleared only after a complete undo.
  if (!undoMoves(company, m, &why) || !clearWork(company))
    return {Kind::Failed, "Impossibile annullare il ripristino interrotto della ditta " + name + ": " + why +
                              "\nLa ditta non pu\xF2 essere aperta."};
  return {Kind::RolledBack, "Il ripristino degli archivi della ditta " + name +
                                " si era interrotto:\ngli archivi sono tornati quelli di prima del ripristino."};
}

}  // namespace kob::archives
