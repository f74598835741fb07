// The upgrade of company archives to the program's table structures:
//   UPDTABE(version)             the folder's version record "#100" set
//   UPDATEAZIE(versions, folder) the steps newer than the folder's version,
//                                in order, each advancing the version; the
//                                first failing step stops the folder there
//   AZAGGARCH(versions, company, year, colour)  every year from 2002 to the
//                                later of the calendar year and the current
//                                year, the current company or every company
//   AGG_ARCH()                   AZAGGARCH with the program's upgrade list
// A company another user is working in is skipped with a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

class UpgradeLog;

// The questions of a run, asked by the screen that started it.
struct UpgradeAnswers {
  common::Confirm onlyCurrent;     // "Aggiorno solo la ditta corrente?"
  common::Confirm goOnAfterError;  // a step raised an error: go on with the next folder?
};

bool writeArchiveVersion(Runtime& rt, std::string_view version, UpgradeLog& log);
// True when every step it ran succeeded.
bool upgradeFolder(Runtime& rt, const std::vector<std::string>& versions, std::string_view folder,
                   UpgradeLog& log, const UpgradeAnswers& answers);
void upgradeArchives(Runtime& rt, const std::vector<std::string>& versions, std::string_view company,
                     std::string_view year, int colour, const UpgradeAnswers& answers);
// AGG_ARCH with the screen's questions.
void upgradeCurrentArchives(Runtime& rt);

// The upgrade log file: release.log in the log folder ("" when none).
std::string upgradeLogFile(Runtime& rt);

}  // namespace kob::archives
