// TESTVER(program version, version code) -> true when the program must not
// go on: the archive version of the open company folder against the
// program's. Equal (or differing only in the build) goes on; older archives
// are upgraded when the user agrees, and the program goes on only when the
// folder's version is then the program's; newer archives offer the
// program's own update (the installer is downloaded and the user told where
// it is, never run) and the program stops whatever the answer. A version
// record that cannot be read or written stops the program with its message.
// A folder without version record whose tables already have today's
// structure gets the program's version (it is current).
#pragma once

#include <functional>
#include <string_view>

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

struct VersionAnswers {
  common::Confirm upgrade;        // older archives: upgrade them?
  common::Confirm updateProgram;  // newer archives: fetch the program's update?
  std::function<void()> runUpgrade;  // the upgrade of the archives (AGG_ARCH)
};

// The decision, with its questions answered by `answers`; *told the
// message for the user when the program stops on an error.
bool archiveVersionStops(Runtime& rt, std::string_view program, std::string_view code, const VersionAnswers& answers,
                         common::Outcome* told);

// TESTVER as a screen.
bool testVer(Runtime& rt, std::string_view program, std::string_view code);

}  // namespace kob::archives
