// The swap of a restored company into its folder, safe against a process
// killed half way, and the recovery the next opener of the company runs.
//
// Beside the company folder C (root/year/name.code) a restore works in two
// hidden folders, ".C.ripristino.<pid>" (the checked files of the archive)
// and ".C.precedente.<pid>" (the files they replace), under a lock file
// ".C.ripristino.blocco" held for the whole restore. Before the first
// rename a marker ".C.ripristino.stato" is written (temporary file renamed
// into place) naming the company, both folders, the files coming in, the
// files going out and the step reached: "spostamento" while files move,
// "completato" once every new file is in place. Then the company's indexes
// are deleted, both folders and the marker removed.
//
// The recovery (finishInterruptedRestore), run before any table of the
// company is opened: a marker at "completato" is finished (indexes deleted,
// folders removed); at "spostamento" every file is put back where it was, so
// the company is the one before the restore, byte for byte; hidden folders
// of this company without a marker are removed. Each step is a rename, so a
// recovery killed in turn is taken up again by the next one. While another
// process holds the lock nothing is touched and the company must not open.
//
// For the tests, the environment variable KOB_RESTORE_KILL_AT=N makes the
// swap kill its own process (SIGKILL) just before its N-th rename.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "books/common/outcome.h"

namespace kob::archives {

// The hidden names beside the company folder.
std::filesystem::path restoreMarkerPath(const std::filesystem::path& company);
std::filesystem::path restoreLockPath(const std::filesystem::path& company);

// The lock of a restore of `company`, held while the object lives.
class RestoreLock {
 public:
  explicit RestoreLock(const std::filesystem::path& company);
  ~RestoreLock();
  RestoreLock(const RestoreLock&) = delete;
  RestoreLock& operator=(const RestoreLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// A fresh hidden folder beside the company folder ("ripristino" or
// "precedente"); empty path with `why` set when it cannot be made.
std::filesystem::path restoreWorkFolder(const std::filesystem::path& company, const char* what, std::string* why);

// Moves `incoming` (files of `fresh`) into the company folder and
// `outgoing` (files of the company folder) into `aside`, under the marker.
// A refusal before the first rename changes nothing; a failed rename puts
// everything back. Expects the lock held.
common::Outcome swapIntoCompany(const std::filesystem::path& company, const std::filesystem::path& fresh,
                                const std::filesystem::path& aside, const std::vector<std::string>& incoming,
                                const std::vector<std::string>& outgoing);

struct RestoreRecovery {
  enum class Kind { Nothing, Finished, RolledBack, Cleaned, Busy, Failed } kind = Kind::Nothing;
  std::string message;  // Italian, for the user; empty for Nothing
  bool mayOpen() const { return kind != Kind::Busy && kind != Kind::Failed; }
};

// Finishes or undoes an interrupted restore of `company` (see above).
RestoreRecovery finishInterruptedRestore(const std::filesystem::path& company);

}  // namespace kob::archives
