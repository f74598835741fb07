// BackupReminder: the backup reminder that ends the company selection, over
// two company settings of the code table `tabe`:
//   A900  DESCR position 5: "N" turns the reminder off (anything else: on)
//   A901  DESCR 1-10 the date of the last backup "dd/mm/yyyy" ("01/01/1900"
//         when none); FILLER 1-10, 11-20, 21-30 the record counts of `ana`,
//         `mov` and (warehouse companies only) `mag` at that backup, each
//         right-aligned in 10.
// Record counts include deleted records. A backup is proposed (No by
// default) when `ana` grew by more than 100 records or `mov` or `mag` by
// more than 300 since that backup, or, with any growth at all, when it is
// more than 60 days old; a company never backed up is told so in words, not
// by the date that stands for "never". When the user accepts and the backup
// (ZIPAZ) succeeds, A901 takes today's date and the counts of that moment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::company {

struct TableCounts {
  long long ana = 0;
  long long mov = 0;
  long long mag = 0;  // 0 for a company without warehouse
};

struct LastBackup {
  std::string date;  // DESCR 1-10 as stored
  TableCounts counts;

  static LastBackup parse(std::string_view descr, std::string_view filler);
  // No backup was ever recorded: the date is "01/01/1900" or blank. The
  // questions then say so instead of naming that date.
  bool never() const;
  // FILLER of A901: the counts right-aligned in 10, `mag` only for a
  // warehouse company.
  static std::string filler(const TableCounts& counts, bool warehouse);
};

class BackupReminder {
 public:
  static constexpr const char* kNoBackup = "01/01/1900";

  // The question to ask for these counts on `today`, or nothing. A stored
  // date that cannot be read counts as older than 60 days.
  static std::optional<std::string> question(const LastBackup& last, const TableCounts& now, const Date& today);

  // The reminder on the current company folder, then, when accepted, the
  // backup ZIPAZ(prefix) (absent: not done) and the new A901. The warehouse
  // flag is `MAGA`. Every table is closed afterwards.
  static void run(Runtime& rt, std::string_view prefix);

 private:
  // Creates A901 when missing; true unless A900 turns the reminder off.
  static bool reminderOn(Runtime& rt);
  // True when the reminder is on and the user asked for a backup.
  static bool remind(Runtime& rt, bool warehouse);
  // Writes today's date and the counts into A901 under its lock.
  static void recordBackup(Runtime& rt, bool warehouse);
};

}  // namespace kob::company
