// Worker modes for writers stopped in the middle of an update. Each record of
// the tables these modes work on says its own state: NAME is
// "R<recno>-<counter>", NOTE (a memo) is kill_record's text for the record's
// fields, so that a record whose memo is not the one written with its fields
// shows.
//   killable <table> <ms> <seed> <log>: writes documents of one to three rows
//     as the all-or-nothing writer does (records locked, the rows grouped under one index
//     update; the group ended; the locks released) until the time is up,
//     appending "<recno> <counter>" to <log> for each row once its document
//     is through; prints "done <documents> <longest ms>" where the longest is
//     the longest wait for one document. Any error ends it with "error ..."
//     and exit code 3.
//   stopat <table> <step> <recno> [rows]: updates the record (or the `rows`
//     records from it, as one document) and kills itself at the named step
//     of the update of the last one (memo, intent, record, page, mark).
//   stopappend <table> <step> <rows>: appends `rows` records as one document
//     under the table's lock and kills itself at the named step of the last
//     row (memo, intent, record) or of the group's end (page, mark).
//   readback <table> <recno>: updates the record (repairing what a stopped
//     writer left), checks every tag and every record; prints "ok <counter>",
//     with " rebuilt" when the repair had to rebuild the index.
#include "kill_modes.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
bool lockLive(WorkArea& wa, uint32_t recno, Clock::time_point until, bool releaseOthers = true) {
  while (!wa.lockRecord(recno, releaseOthers)) {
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
int stopCount = 1;  // the occurrence of the step that stops the process

void stopHere(UpdateStep step) {
  if (step == stopStep && --stopCount == 0) ::raise(SIGKILL);
}

// Locks the records of a document (ascending, so that two writers never wait
// for each other) or the whole table; false when they could not be had in
// time (every lock released).
bool lockDocument(WorkArea& wa, const std::vector<uint32_t>& recnos, bool whole, Clock::time_point until) {
  for (;;) {
    bool ok = whole ? wa.lockFile() : true;
    for (size_t i = 0; ok && !whole && i < recnos.size(); ++i) ok = wa.lockRecord(recnos[i], false);
    if (ok) return true;
    wa.unlock(0);
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Writes the rows of one document under one group; the rows written (record,
// counter) go to `rows`. False when the locks were not had (nothing written).
bool writeDocument(WorkArea& wa, std::mt19937& rng, unsigned owner, Clock::time_point until,
                   std::vector<std::pair<uint32_t, long>>& rows) {
  Table& t = wa.table();
  const bool appends = rng() % 10 == 0;
  const uint32_t count = t.recCount();
  std::vector<uint32_t> recnos;
  for (size_t i = 0, n = 1 + rng() % 3 - (appends ? 1 : 0); i < n; ++i) recnos.push_back(1 + rng() % count);
  std::sort(recnos.begin(), recnos.end());
  recnos.erase(std::unique(recnos.begin(), recnos.end()), recnos.end());
  // Records locked, never the whole table: a table lock waits for every
  // other writer's records, and eight writers would keep it waiting (the
  // appends under a table lock are the writer's tests').
  if (!lockDocument(wa, recnos, false, until)) return false;
  Ref<ErrorObject> err;
  t.beginWrites();
  for (uint32_t recno : recnos) {
    wa.goTo(recno);
    if (wa.deleted()) continue;  // an append that never went through
    const long counter = static_cast<long>(wa.get(1).asNumber()) + 1;
    writeState(wa, recno, counter, owner);
    rows.emplace_back(recno, counter);
  }
  if (appends && wa.append(false)) {  // an append lock refused leaves the row out
    writeState(wa, wa.recno(), 1, owner);
    rows.emplace_back(wa.recno(), 1);
  }
  if (!t.flush(err) || !t.endWrites(err)) throw ErrorUnwind(err);
  wa.unlock(0);
  return true;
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
    std::vector<std::pair<uint32_t, long>> rows;
    if (!writeDocument(*s.wa, rng, seed, end + std::chrono::seconds(30), rows)) continue;
    for (const auto& [recno, counter] : rows) logLine(fd, recno, counter);
    ++writes;
    longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  s.rt.service<WorkAreas>().closeAll();
  ::close(fd);
  std::printf("done %ld %.0f\n", writes, longest);
  return 0;
}

int stopAt(const char* table, const char* step, unsigned recno, unsigned rows) {
  Session s(table);
  if (!s.wa) return 2;
  for (unsigned r = recno; r < recno + rows; ++r)
    if (!lockLive(*s.wa, r, Clock::now() + std::chrono::seconds(10), false)) return 2;
  stopStep = stepNamed(step);
  // Each row writes its memo, its intent and its record; the pages and the
  // mark are the group's.
  stopCount = stopStep == UpdateStep::IndexPageWritten || stopStep == UpdateStep::BeforeMarkCleared
                  ? 1 : static_cast<int>(rows);
  setUpdateStepHook(stopHere);
  Ref<ErrorObject> err;
  if (rows > 1) s.wa->table().beginWrites();
  for (unsigned r = recno; r < recno + rows; ++r) {
    s.wa->goTo(r);
    writeState(*s.wa, r, static_cast<long>(s.wa->get(1).asNumber()) + 1, 99);
  }
  if (!s.wa->table().flush(err) || !s.wa->table().endWrites(err)) throw ErrorUnwind(err);
  s.wa->unlock(0);
  std::printf("not stopped\n");
  return 4;
}

int stopAppend(const char* table, const char* step, unsigned rows) {
  Session s(table);
  if (!s.wa || !s.wa->lockFile()) return 2;
  stopStep = stepNamed(step);
  // Each row writes its memo, its intent and its record; the pages and the
  // mark are the group's.
  stopCount = stopStep == UpdateStep::IndexPageWritten || stopStep == UpdateStep::BeforeMarkCleared
                  ? 1 : static_cast<int>(rows);
  setUpdateStepHook(stopHere);
  Ref<ErrorObject> err;
  s.wa->table().beginWrites();
  for (unsigned i = 0; i < rows; ++i) {
    if (!s.wa->append(false)) return 2;
    writeState(*s.wa, s.wa->recno(), 1, 99);
  }
  if (!s.wa->table().flush(err) || !s.wa->table().endWrites(err)) throw ErrorUnwind(err);
  s.wa->unlock(0);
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
