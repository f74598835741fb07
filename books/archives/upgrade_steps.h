// The archive upgrade list and its steps UPG1 to UPG42. Each step runs with
// the company folder current, `tabe` open and network mode off, prints its
// lines and returns false when it failed (the folder's version is then not
// advanced). A step with nothing to do succeeds and changes no file; the
// steps that delete or move data (3, 12, 33, 34, 38, 40) do so only while
// the folder's version record is older than their own version and its
// tables still have the structure they convert. A step that rewrites rows
// by what they hold (26, 40) records that it ran with its change
// (upgrade_marks.h) and never runs twice, killed or not.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::archives {

class UpgradeLog;

inline constexpr int kUpgradeSteps = 42;

// The upgrade list: entry n (1-based) is applied by step n.
const std::array<const char*, kUpgradeSteps>& upgradeList();
// An entry's version: its first 7 characters.
std::string entryVersion(std::string_view entry);
// Whether an entry asks for every index of the folder to be deleted.
bool entryDropsAllIndexes(std::string_view entry);

// Runs step n (1..42); false on failure or an unknown step.
bool runUpgradeStep(Runtime& rt, int n, UpgradeLog& log);

// Whether every table the steps convert is missing or has today's structure.
bool folderStructuresCurrent(Runtime& rt);

// The folder's "#100" version as the open `tabe` holds it; "" when missing.
std::string folderVersion(Runtime& rt);

}  // namespace kob::archives
