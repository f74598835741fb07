// Deferred invoicing while another workstation, a real process, holds the
// warehouse table locked: the run writes nothing and says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/books/warehouse/transform_fixture.h"
#include "tests/vorlan/data/data_worker.h"
#include "vorlan/data/lock_pause.h"

namespace kob::warehouse::test {
namespace {

using data::test::waitForMarker;
using data::test::Worker;

class TransformWorker : public TransformTest {};

// The other workstation: holds the file lock of `mag` until told. Run only
// by the tests below.
TEST_F(TransformWorker, Run) {
  const char* role = std::getenv("KOB_DATA_WORKER");
  const char* shared = std::getenv("KOB_DATA_DIR");
  if (!role || !shared) GTEST_SKIP() << "started by the two-workstation tests only";
  const std::string d = shared;
  areas().closeAll();
  rt.settings().defaultPath = d;
  rt.service<data::LockPause>().setRealTime(true);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mag")}));
  ASSERT_TRUE(area("mag").lockFile());
  std::ofstream(d + "/ready").put('1');
  ASSERT_TRUE(waitForMarker(d + "/release"));
}

class TransformWorkstations : public TransformTest {};

TEST_F(TransformWorkstations, MagHeldElsewhereMakesTheRunWriteNothing) {
  storeDocument("S ", 'S', "000001", day(3, 1), "001", {{"ART001", 2, 100, 22}});
  storeDocument("S ", 'S', "000002", day(3, 2), "002", {{"ART002", 1, 50, 11}});
  const std::string before = ledgerBytes();
  Worker other("holdmag", dir, "TransformWorker.Run");
  ASSERT_TRUE(other.started());
  ASSERT_TRUE(waitForMarker(file("ready")));
  rt.service<data::LockPause>().setRealTime(true);
  const TransformRequest r = deferred(day(3, 31));
  const TransformResult result = runTransform(rt, r, suspendedDocuments(rt, r));
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.message.empty());
  EXPECT_EQ(ledgerBytes(), before);
  std::ofstream(file("release")).put('1');
  EXPECT_EQ(other.join(), 0);
  // Once free, the same run goes through, every lock of the refused one released.
  const TransformResult again = runTransform(rt, r, suspendedDocuments(rt, r));
  EXPECT_TRUE(again.ok()) << again.message;
  EXPECT_EQ(again.count, 2);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
