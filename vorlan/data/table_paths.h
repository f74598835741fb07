// File names of the table layer: VRL_FILEPATH (a bare name gets the default
// folder: "mem:" + name, or folder + "/" + name), VRL_FNAMETEMP (temporary
// table names: folder + prefix + user code + base-36 milliseconds since
// midnight in steps of 10 ms), and TempTables, which keeps temporary tables
// fresh: a name is never handed out twice in a run nor over a file that
// exists (a counter is added), and a temporary table's files are erased once
// it is no longer open. One TempTables per Runtime: rt.service<TempTables>().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::data {

std::string filePath(Runtime& rt, std::string_view name);

// `output`: in the output folder (ThisApp():cOutPath), else in the temporary
// folder (ThisApp():cTmpPath); "mem:" when the application object is absent.
std::string tempName(Runtime& rt, std::string_view prefix = "_tmp_", bool output = false);
// A text member of the application object (ThisApp():member); "" when there
// is no application object or the member is not a text.
std::string appMember(Runtime& rt, std::string_view member);

class TempTables {
 public:
  explicit TempTables(Runtime& rt) : rt_(rt) {}
  ~TempTables();
  TempTables(const TempTables&) = delete;
  TempTables& operator=(const TempTables&) = delete;

  // A name of the form base + counter that is neither handed out before nor
  // the name of an existing table file; remembered as temporary. With `claim`
  // its table file on disk is created empty at once, so that no other process
  // gets the same name.
  std::string reserve(const std::string& base, bool claim = true);
  bool isTemporary(std::string_view path) const;
  // Records that `path` is open in `area` under `alias`.
  void opened(std::string_view path, int area, std::string_view alias);
  // Erases the files of the temporary tables no longer open where they were.
  void sweep();

 private:
  struct Open {
    std::string path;
    int area;
    std::string alias;
  };
  // Erases the files of a temporary table; false when one is still there.
  bool erase(const std::string& path);

  Runtime& rt_;
  std::vector<std::string> names_;
  std::vector<Open> open_;
};

}  // namespace kob::data
