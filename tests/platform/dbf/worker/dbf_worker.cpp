// A separate process for the multi-process table tests. Modes:
//   stress <table> <milliseconds> <seed>: appends and increments under locks
//     until the time is up; prints "appends <n> increments <m>".
//   exclusive <table> <milliseconds>: opens the table exclusively, prints
//     "open", holds it for the time given.
//   shared <table>: tries a shared open; prints "ok" or "error <gen> <sub> <os>".
//   appender <table>: appends numbered records for ever, printing each number
//     after its record is written (the test kills it).
//   killable, stopat, stopappend, readback: writers stopped in the middle of an update
//     (kill_modes.cpp).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "kill_modes.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"

using namespace kob;
using namespace kob::dbf;

namespace {

using Clock = std::chrono::steady_clock;

// The tags the tests give their shared tables (the program's definitions).
void defineTags(WorkAreas& areas, const char* table) {
  areas.defineIndex(Table::indexPath(Table::tablePath(table)),
                    {{"T1", "name", "", false, false}, {"T2", "counter", "counter > 2", false, false},
                     {"T3", "owner", "", false, false}});
}

bool lockWithRetry(WorkArea& wa, uint32_t recno, Clock::time_point until) {
  while (!wa.lockRecord(recno, false)) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

int stress(const char* table, int ms, unsigned seed) {
  Runtime rt;
  registerLanguageFunctions(rt);
  registerTableFunctions(rt);
  WorkAreas& areas = rt.service<WorkAreas>();
  defineTags(areas, table);
  WorkArea* wa = areas.use(table, "", false, false);
  if (!wa) return 2;
  std::mt19937 rng(seed);
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  long appends = 0, increments = 0;
  while (Clock::now() < end) {
    if (rng() % 3 == 0) {
      if (!wa->append(true)) continue;  // append lock refused: try again
      wa->put(0, Value::text("W" + std::to_string(seed) + "-" + std::to_string(appends)));
      wa->put(1, Value::number(0));
      wa->put(2, Value::number(seed));
      wa->unlock(0);
      ++appends;
    } else {
      uint32_t count = wa->table().recCount();
      if (count == 0) continue;
      uint32_t r = 1 + rng() % count;
      if (!lockWithRetry(*wa, r, end + std::chrono::seconds(5))) continue;
      wa->goTo(r);
      wa->put(1, Value::number(wa->get(1).asNumber() + 1));
      wa->unlock(r);
      ++increments;
    }
  }
  areas.closeAll();
  std::printf("appends %ld increments %ld\n", appends, increments);
  return 0;
}

int exclusive(const char* table, int ms) {
  Runtime rt;
  WorkArea* wa = rt.service<WorkAreas>().use(table, "", true, false);
  if (!wa) return 2;
  std::printf("open\n");
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return 0;
}

int sharedOpen(const char* table) {
  Runtime rt;
  try {
    rt.service<WorkAreas>().use(table, "", false, false);
    std::printf("ok\n");
  } catch (const ErrorUnwind& e) {
    std::printf("error %d %d %d\n", e.error()->genCode, e.error()->subCode, e.error()->osCode);
  }
  return 0;
}

int appender(const char* table) {
  Runtime rt;
  registerLanguageFunctions(rt);
  registerTableFunctions(rt);
  defineTags(rt.service<WorkAreas>(), table);
  WorkArea* wa = rt.service<WorkAreas>().use(table, "", false, false);
  if (!wa) return 2;
  for (long n = 1;; ++n) {
    if (!wa->append(true)) continue;
    wa->put(0, Value::text("R" + std::to_string(n)));
    wa->put(1, Value::number(static_cast<double>(n)));
    wa->unlock(0);
    std::printf("%ld\n", n);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 5 && !std::strcmp(argv[1], "stress")) return stress(argv[2], std::atoi(argv[3]), static_cast<unsigned>(std::atoi(argv[4])));
    if (argc >= 4 && !std::strcmp(argv[1], "exclusive")) return exclusive(argv[2], std::atoi(argv[3]));
    if (argc >= 3 && !std::strcmp(argv[1], "shared")) return sharedOpen(argv[2]);
    if (argc >= 3 && !std::strcmp(argv[1], "appender")) return appender(argv[2]);
    if (argc >= 6 && !std::strcmp(argv[1], "killable"))
      return dbf::worker::killable(argv[2], std::atoi(argv[3]), static_cast<unsigned>(std::atoi(argv[4])), argv[5]);
    if (argc >= 5 && !std::strcmp(argv[1], "stopat"))
      return dbf::worker::stopAt(argv[2], argv[3], static_cast<unsigned>(std::atoi(argv[4])),
                                 argc >= 6 ? static_cast<unsigned>(std::max(1, std::atoi(argv[5]))) : 1u);
    if (argc >= 5 && !std::strcmp(argv[1], "stopappend"))
      return dbf::worker::stopAppend(argv[2], argv[3], static_cast<unsigned>(std::max(1, std::atoi(argv[4]))));
    if (argc >= 4 && !std::strcmp(argv[1], "readback"))
      return dbf::worker::readBack(argv[2], static_cast<unsigned>(std::atoi(argv[3])));
  } catch (const ErrorUnwind& e) {
    std::printf("error %s\n", e.what());
    return 3;
  }
  std::fprintf(stderr, "usage: dbf_worker stress|exclusive|shared|appender|killable|stopat|stopappend|readback <table> ...\n");
  return 1;
}
