// Two real processes on one company folder: this test program starts a
// copy of itself (posix_spawn) running the DataWorker test in a role given
// by the environment. A holder takes a record or a table and keeps it until
// told; two counters add to a shared number under the ANA semaphore.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "data_fixture.h"
#include "data_worker.h"
#include "platform/console/keys.h"
#include "vorlan/data/lock_pause.h"

namespace kob::data::test {
namespace {

using namespace std::chrono_literals;

int readCounter(const std::string& path) {
  std::ifstream in(path);
  int n = 0;
  in >> n;
  return n;
}

// The worker's side. Run only by the tests below.
TEST(DataWorker, Run) {
  const char* role = std::getenv("KOB_DATA_WORKER");
  const char* dir = std::getenv("KOB_DATA_DIR");
  if (!role || !dir) GTEST_SKIP() << "started by the two-process tests only";
  Runtime rt;
  prepareRuntime(rt, dir);
  auto& areas = rt.service<dbf::WorkAreas>();
  std::string r = role, d = dir;
  auto call = [&rt](const char* name, std::vector<Value> args) {
    Args a(args);
    Value v = rt.functions().find(name)->fn(rt, a);
    return v.isLogical() && v.asLogical();
  };
  if (r == "holdrec" || r == "holdtabe") {
    if (r == "holdrec") {
      ASSERT_TRUE(call("NETAPRFILE", {Value::text("ana")}));
      areas.current()->goTo(1);
      ASSERT_TRUE(call("RECLOCK", {}));
    } else {
      ASSERT_TRUE(call("NETAPRFILE", {Value::text("*tabe")}));
    }
    std::ofstream(d + "/ready").put('1');
    ASSERT_TRUE(waitForMarker(d + "/release"));
    return;
  }
  ASSERT_EQ(r, "counter");
  rt.service<LockPause>().setRealTime(true);
  ASSERT_TRUE(call("NETAPRFILE", {Value::text("semnet\xA7" "ana")}));
  for (int i = 0; i < 25; ++i) {
    ASSERT_TRUE(call("SEMRECWAIT", {Value::text("ANA")}));
    int n = readCounter(d + "/counter");
    std::this_thread::sleep_for(1ms);
    std::ofstream(d + "/counter", std::ios::trunc) << n + 1;
    ASSERT_TRUE(call("SEMSIGNAL", {}));
  }
}

class ProcessTest : public DataTest {};

TEST_F(ProcessTest, HeldRecordAsksAfterFiveSeconds) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  ASSERT_TRUE(areas().current()->append(false));
  areas().current()->commit();
  areas().current()->unlock(0);
  Worker w("holdrec", dir);
  ASSERT_TRUE(w.started());
  ASSERT_TRUE(waitForMarker(file("ready")));
  areas().current()->goTo(1);
  backend->key(key::kEsc);
  EXPECT_FALSE(ok("RECWAIT", {yes(false)}));
  EXPECT_EQ(now(), 5000);
  EXPECT_TRUE(sawText("Record n. 1 dell'archivio ANA bloccato da un altro utente."));
  std::ofstream(file("release")).put('1');
  EXPECT_EQ(w.join(), 0);
  EXPECT_TRUE(ok("RECWAIT", {yes(false)})) << "free once the other process ended";
}

TEST_F(ProcessTest, TableHeldExclusivelyIsReported) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  areas().closeAll();
  Worker w("holdtabe", dir);
  ASSERT_TRUE(w.started());
  ASSERT_TRUE(waitForMarker(file("ready")));
  backend->key('r');  // Retry once, then Cancel
  backend->key(key::kEsc);
  EXPECT_FALSE(ok("NETAPRFILE", {txt("semnet\xA7tabe")}));
  EXPECT_TRUE(sawText("Archivio tabe bloccato da un altro utente."));
  EXPECT_EQ(waits(), 2);
  EXPECT_TRUE(areas().openAreas().empty());
  std::ofstream(file("release")).put('1');
  EXPECT_EQ(w.join(), 0);
  EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe")}));
}

TEST_F(ProcessTest, SemaphoresSerialiseTwoProcesses) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7" "ana")}));  // make the tables before the race
  areas().closeAll();
  std::ofstream(file("counter")) << 0;
  Worker a("counter", dir), b("counter", dir);
  ASSERT_TRUE(a.started() && b.started());
  EXPECT_EQ(a.join(), 0);
  EXPECT_EQ(b.join(), 0);
  EXPECT_EQ(readCounter(file("counter")), 50);
}

}  // namespace
}  // namespace kob::data::test
