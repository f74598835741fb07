// The conditions every writer of the journal is tried under, on a company
// folder opened by the test: a frozen month, a closed year, a number taken
// by another workstation between planning and writing, the save lock held
// by another workstation (JournalCondition, named for GoogleTest). The
// other workstation is a real process: the test program starts a copy of
// itself running its case `<Suite>.OtherWorkstation`, which a test program
// declares once with KOB_JOURNAL_OTHER_WORKSTATION(Suite) (Suite: a fixture
// whose `rt` has the table layer and the journal's functions). What a
// refused writer left untouched is seen in tableFiles() (changedFiles()) or
// recordImage().
//
//   kob::testing::freezeMonth(rt, 6);                  // June frozen
//   kob::testing::closeYear(rt, 2026, "100104");        // a closing document
//   kob::testing::reopenYear(rt, 2026);                 // ... removed again
//   {
//     kob::testing::OtherWorkstation other(dataPath, "Suite.OtherWorkstation");
//     ASSERT_TRUE(other.holdSaveLock());                // until `other` ends
//     ... the writer is refused ...
//   }
//   ASSERT_TRUE(kob::testing::OtherWorkstation::post(dataPath, "Suite.OtherWorkstation",
//                                                     "P ", "000007", date, "100104", "160201"));
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "books/journal/journal_gateway.h"
#include "books/journal/month_freeze.h"
#include "books/journal/save_lock.h"
#include "platform/core/text.h"
#include "tests/support/call_registered.h"
#include "tests/vorlan/data/data_worker.h"
#include "vorlan/data/lock_pause.h"
#include "vorlan/data/table_visit.h"

namespace kob::testing {

// The conditions a writer of the journal is tried under.
enum class JournalCondition { FrozenMonth, ClosedYear, NumberTaken, SaveLockHeld };

inline const char* nameOf(JournalCondition c) {
  switch (c) {
    case JournalCondition::FrozenMonth: return "FrozenMonth";
    case JournalCondition::ClosedYear: return "ClosedYear";
    case JournalCondition::NumberTaken: return "NumberTaken";
    case JournalCondition::SaveLockHeld: return "SaveLockHeld";
  }
  return "";
}

// GoogleTest's name of a parameter.
inline void PrintTo(JournalCondition c, std::ostream* os) { *os << nameOf(c); }

// Whether a file's name without extension is that of one of `tables`: the
// table's name, then the company's code if the table has one ("mov001").
inline bool ofTables(const std::string& stem, const std::vector<std::string>& tables) {
  for (const std::string& t : tables)
    if (stem.rfind(t, 0) == 0 &&
        stem.find_first_not_of("0123456789", t.size()) == std::string::npos)
      return true;
  return false;
}

// The bytes of every table, memo and index file of the folder (of `tables`
// only, when given), by file name.
inline std::map<std::string, std::string> tableFiles(const std::string& folder,
                                                     const std::vector<std::string>& tables = {}) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string ext = lowerAscii(e.path().extension().string());
    if (!e.is_regular_file() || (ext != ".dbf" && ext != ".fpt" && ext != ".cdx")) continue;
    if (!tables.empty() && !ofTables(lowerAscii(e.path().stem().string()), tables)) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out[e.path().filename().string()] = bytes.str();
  }
  return out;
}

// The files whose bytes differ between two tableFiles() of a folder, or
// that only one of them has.
inline std::vector<std::string> changedFiles(const std::map<std::string, std::string>& before,
                                             const std::map<std::string, std::string>& after) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : before) {
    const auto now = after.find(name);
    if (now == after.end() || now->second != bytes) out.push_back(name);
  }
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) out.push_back(name);
  return out;
}

// Every record of an open table as the table holds it, deleted ones too.
inline std::vector<std::string> recordImage(dbf::WorkArea& area) {
  std::vector<std::string> out;
  for (uint32_t rec = 1; rec <= area.table().recCount(); ++rec) {
    EXPECT_TRUE(area.goTo(rec));
    out.push_back(area.table().recordBytes());
  }
  return out;
}

// A document of two rows, `amount` from `debit` to `credit`, class P.
inline std::vector<common::JournalRecord> twoRowDocument(const std::string& type, const std::string& number,
                                                         Date date, const std::string& debit,
                                                         const std::string& credit, Cents amount) {
  std::vector<common::JournalRecord> rows(2);
  for (size_t i = 0; i < rows.size(); ++i) {
    common::JournalRecord& r = rows[i];
    r.date = date;
    r.type = padRight(type, 2);
    r.cls = 'P';
    r.number = padRight(number, 6);
    r.letter = i == 0 ? common::RowLetter::Head : common::RowLetter::Row;
    r.kind = common::PartyKind::Account;
    r.code = padRight(i == 0 ? debit : credit, 6);
    (i == 0 ? r.debit : r.credit) = amount;
  }
  return rows;
}

// Opens what the journal's writes need when it is not open: `semnet`,
// `tabe`, `mov` and, unless `progressives` is off, `prg`.
inline void openJournalTables(Runtime& rt, bool progressives = true) {
  for (const char* alias : {"semnet", "tabe", "mov", progressives ? "prg" : "mov"})
    if (!data::openArea(rt, alias)) {
      ASSERT_TRUE(callRegistered(rt, "NETAPRFILE", {Value::text(alias)}).asLogical()) << alias;
    }
}

// Freezes `month` as the freezing screen does: its progressives stored,
// its flag of "G000" set to "S".
inline void freezeMonth(Runtime& rt, int month) {
  openJournalTables(rt);
  {
    data::TableVisit tabe(rt, "tabe", data::TableVisit::Keep::selection);
    ASSERT_TRUE(journal::MonthFreeze::ensureFlags(rt));
  }
  {
    data::TableVisit prg(rt, "prg", data::TableVisit::Keep::selection);
    const common::Outcome frozen = journal::MonthFreeze::freeze(rt, zeroPadded(month, 2));
    ASSERT_TRUE(frozen.ok()) << frozen.message;
  }
  data::TableVisit tabe(rt, "tabe");
  tabe->setOrder(1);
  ASSERT_TRUE(tabe->seek(Value::text("G000"), false, false) && tabe->found());
  std::string flags = tabe->text("DESCR");
  flags[static_cast<size_t>(month - 1)] = 'S';
  ASSERT_TRUE(tabe->lockRecord(tabe->recno(), false));
  tabe->put(tabe->fieldPos("DESCR") - 1, Value::text(flags));
  ASSERT_TRUE(tabe->commit());
  tabe->unlock(tabe->recno());
}

// Closes the year as far as the journal's rule goes: a closing document
// "BC" dated 31 December, posted as the closing posts it.
inline void closeYear(Runtime& rt, int year, const std::string& account) {
  openJournalTables(rt);
  journal::Posting p;
  p.closingOfYear = true;
  p.frozen = journal::FrozenMonths::KeepProgressives;
  p.documents.emplace_back();
  p.documents.back().added =
      twoRowDocument("BC", "000099", Date::fromYmd(year, 12, 31), account, account, Cents::of(1));
  const common::Outcome out = journal::JournalGateway::post(rt, p);
  ASSERT_TRUE(out.ok()) << out.message;
  ASSERT_TRUE(journal::JournalGateway::yearClosed(rt));
}

// Removes the closing document of closeYear(), as "Cancella bilancio di
// chiusura" does: the year is open again.
inline void reopenYear(Runtime& rt, int year) {
  openJournalTables(rt);
  journal::Posting p;
  p.closingOfYear = true;
  p.frozen = journal::FrozenMonths::KeepProgressives;
  p.documents.emplace_back();
  {
    data::TableVisit mov(rt, "mov");
    for (uint32_t rec = 1; rec <= mov->table().recCount(); ++rec) {
      ASSERT_TRUE(mov->goTo(rec));
      const common::JournalRecord r = common::journalRecordOf(*mov);
      if (!mov->deleted() && r.type == "BC" && r.date == Date::fromYmd(year, 12, 31))
        p.documents.back().removed.push_back(rec);
    }
  }
  ASSERT_FALSE(p.documents.back().removed.empty());
  const common::Outcome out = journal::JournalGateway::post(rt, p);
  ASSERT_TRUE(out.ok()) << out.message;
  ASSERT_FALSE(journal::JournalGateway::yearClosed(rt));
}

// The other workstation, a real process on the same data folder.
class OtherWorkstation {
 public:
  OtherWorkstation(std::string dataPath, std::string testCase)
      : path_(std::move(dataPath)), case_(std::move(testCase)) {}

  // Starts the process, which takes the journal's save lock and holds it
  // until this object ends; true once it holds it.
  bool holdSaveLock() {
    worker_ = std::make_unique<data::test::Worker>("holdlock", path_, case_);
    return worker_->started() && data::test::waitForMarker(path_ + "/kob_other_ready");
  }
  ~OtherWorkstation() {
    if (!worker_) return;
    std::ofstream(path_ + "/kob_other_release").put('1');
    worker_->join();
    std::error_code ec;
    std::filesystem::remove(path_ + "/kob_other_ready", ec);
    std::filesystem::remove(path_ + "/kob_other_release", ec);
  }

  // Another workstation posts a two-row document of 1,00 with this type,
  // number and date through the gateway; true when it was written.
  static bool post(const std::string& dataPath, const std::string& testCase, const std::string& type,
                   const std::string& number, Date date, const std::string& debit, const std::string& credit) {
    data::test::Worker w("post|" + type + "|" + number + "|" + date.dtos() + "|" + debit + "|" + credit, dataPath,
                         testCase);
    return w.started() && w.join() == 0;
  }

  // The other side: run by the test case the macro declares.
  static void run(Runtime& rt) {
    const char* role = std::getenv("KOB_DATA_WORKER");
    const char* shared = std::getenv("KOB_DATA_DIR");
    if (!role || !shared) GTEST_SKIP() << "started by the tests of the journal's writers only";
    const std::string r = role, d = shared;
    rt.service<dbf::WorkAreas>().closeAll();  // the fixture's own folder
    rt.settings().defaultPath = d;
    rt.service<data::LockPause>().setRealTime(true);
    openJournalTables(rt, false);  // the progressives stay free for the tested writer
    if (r == "holdlock") {
      journal::SaveLock lock(rt);
      data::WriterOptions options;
      options.askOnLock = false;
      ASSERT_TRUE(lock.take(options).ok());
      std::ofstream(d + "/kob_other_ready").put('1');
      ASSERT_TRUE(data::test::waitForMarker(d + "/kob_other_release"));
      return;
    }
    std::vector<std::string> f = splitText(r, '|');
    ASSERT_EQ(f.size(), 6u) << r;
    journal::Posting p;
    p.documents.emplace_back();
    p.documents.back().added = twoRowDocument(f[1], f[2], Date::fromDtos(f[3]), f[4], f[5], Cents::of(1));
    const common::Outcome out = journal::JournalGateway::post(rt, p);
    ASSERT_TRUE(out.ok()) << out.message;
  }

 private:
  static std::vector<std::string> splitText(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
      if (c == sep) out.emplace_back();
      else out.back() += c;
    }
    return out;
  }

  std::string path_, case_;
  std::unique_ptr<data::test::Worker> worker_;
};

}  // namespace kob::testing

// The other workstation's case in a test program, over `Suite`'s runtime.
#define KOB_JOURNAL_OTHER_WORKSTATION(Suite) \
  TEST_F(Suite, OtherWorkstation) { kob::testing::OtherWorkstation::run(rt); }
