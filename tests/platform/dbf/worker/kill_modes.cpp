// Worker modes for writers stopped in the middle of an update. Each record of
// the tables these modes work on says its own state: NAME is
// "R<recno>-<counter>", NOTE (a memo) is kill_record's text for the record's
// fields, so that a record whose memo is not the one written with its fields
// shows.
//   killable <table> <ms> <seed> <log>: updates random records (and now and
//     then appends one) until the time is up, appending "<recno> <counter>"
//     to <log> after each write is through; prints "done <writes> <longest ms>"
//     where the longest is the longest wait for one write. Any error ends it
//     with "error ..." and exit code 3.
//   stopat <table> <step> <recno>: updates the record and kills itself at the
//     named step of the update (memo, intent, record, page, mark).
//   readback <table> <recno>: updates the record (repairing what a stopped
//     writer left), checks every tag and every record; prints "ok <counter>",
//     with " rebuilt" when the repair had to rebuild the index.
#include "kill_modes.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "kill_record.h"
#include "platform/dbf/update_steps.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"

namespace kob::dbf::worker {
namespace {

using Clock = std::chrono::steady_clock;

struct Session {
  Runtime rt;
  WorkArea* wa = nullptr;
  bool rebuilt = false;  // a repair had to rebuild the index
  explicit Session(const char* table) {
    registerLanguageFunctions(rt);
    registerTableFunctions(rt);
    WorkAreas& areas = rt.service<WorkAreas>();
    areas.defineIndex(Table::indexPath(Table::tablePath(table)), killTagDefinitions());
    areas.setRepairProgress([this](uint32_t, uint32_t total) { rebuilt = rebuilt || total > 0; });
    wa = areas.use(table, "", false, false);
  }
};

void writeState(WorkArea& wa, uint32_t recno, long counter, unsigned owner) {
  writeKillRecord(wa, KillRecord{recno, counter, owner});
}

// Locks a live record; false when it is a record whose append never went
// through (deleted) or when it could not be had in time.
bool lockLive(WorkArea& wa, uint32_t recno, Clock::time_point until) {
  while (!wa.lockRecord(recno, true)) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  wa.goTo(recno);
  if (!wa.deleted()) return true;
  wa.unlock(recno);
  return false;
}

void logLine(int fd, uint32_t recno, long counter) {
  const std::string line = std::to_string(recno) + " " + std::to_string(counter) + "\n";
  if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::fprintf(stderr, "log\n");
}

UpdateStep stepNamed(const char* name) {
  if (!std::strcmp(name, "memo")) return UpdateStep::MemoWritten;
  if (!std::strcmp(name, "intent")) return UpdateStep::IntentWritten;
  if (!std::strcmp(name, "record")) return UpdateStep::RecordWritten;
  if (!std::strcmp(name, "page")) return UpdateStep::IndexPageWritten;
  return UpdateStep::BeforeMarkCleared;
}

UpdateStep stopStep = UpdateStep::BeforeMarkCleared;

void stopHere(UpdateStep step) {
  if (step == stopStep) ::raise(SIGKILL);
}

}  // namespace

int killable(const char* table, int ms, unsigned seed, const char* log) {
  Session s(table);
  if (!s.wa) return 2;
  const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) return 2;
  std::mt19937 rng(seed);
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  long writes = 0;
  double longest = 0;
  while (Clock::now() < end) {
    const auto start = Clock::now();
    uint32_t recno = 0;
    long counter = 1;
    if (rng() % 10 == 0) {
      if (!s.wa->append(true)) continue;  // the append lock was refused: again
      recno = s.wa->recno();
    } else {
      const uint32_t count = s.wa->table().recCount();
      recno = 1 + rng() % count;
      if (!lockLive(*s.wa, recno, end + std::chrono::seconds(30))) continue;
      counter = static_cast<long>(s.wa->get(1).asNumber()) + 1;
    }
    writeState(*s.wa, recno, counter, seed);
    s.wa->unlock(recno);
    logLine(fd, recno, counter);
    ++writes;
    longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  s.rt.service<WorkAreas>().closeAll();
  ::close(fd);
  std::printf("done %ld %.0f\n", writes, longest);
  return 0;
}

int stopAt(const char* table, const char* step, unsigned recno) {
  Session s(table);
  if (!s.wa || !lockLive(*s.wa, recno, Clock::now() + std::chrono::seconds(10))) return 2;
  stopStep = stepNamed(step);
  setUpdateStepHook(stopHere);
  writeState(*s.wa, recno, static_cast<long>(s.wa->get(1).asNumber()) + 1, 99);
  s.wa->unlock(recno);
  std::printf("not stopped\n");
  return 4;
}

int readBack(const char* table, unsigned recno) {
  Session s(table);
  if (!s.wa) return 2;
  if (!lockLive(*s.wa, recno, Clock::now() + std::chrono::seconds(10))) return 2;
  const long counter = static_cast<long>(s.wa->get(1).asNumber()) + 1;
  writeState(*s.wa, recno, counter, 98);
  s.wa->unlock(recno);
  for (const std::string& p : s.wa->verify()) std::printf("tag %s\n", p.c_str());
  const uint32_t count = s.wa->table().recCount();
  for (uint32_t r = 1; r <= count; ++r) {
    s.wa->goTo(r);
    if (s.wa->deleted()) continue;
    KillRecord k{r, static_cast<long>(s.wa->get(1).asNumber()), static_cast<unsigned>(s.wa->get(2).asNumber())};
    if (s.wa->text("NAME") != k.name() + std::string(20 - k.name().size(), ' ') || s.wa->get(3).asText() != k.memo())
      std::printf("record %u out of step\n", r);
  }
  std::printf("ok %ld%s\n", counter, s.rebuilt ? " rebuilt" : "");
  return 0;
}

}  // namespace kob::dbf::worker
