// Lock waits with the fake clock, semaphores over `semnet` with their stack,
// the work-area stack and COPYREC. Another user is a second open of the same
// file (its own file description, so its locks exclude ours).
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/console/keys.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/data/lock_pause.h"
#include "vorlan/data/semaphores.h"

namespace kob::data::test {
namespace {

class LockTest : public DataTest {
 protected:
  LockTest() {
    // The list's entries are split by the byte 0xA7, and the literal is cut in two so that the hex
    // escape stops before the letter a, which is itself a hex digit.
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7" "ana")}));
    ana = areas().find("ana");
    // Two records of type C with codes 000001 and 000002, so record 1 exists for the other user to
    // hold; each append runs with ana selected, and its lock is dropped so that no case starts
    // with a record held by us.
    for (const char* code : {"000001", "000002"}) {
      dbf::WorkAreas::Selection sel(areas(), ana->number());
      EXPECT_TRUE(ana->append(false));
      ana->put(0, txt("C"));
      ana->put(1, txt(code));
      ana->commit();
      ana->unlock(0);
    }
    // The other user: second opens of ana001 and semnet, each with its own file description, so
    // their locks exclude ours.
    other = areas().use(file("ana001"), "ALTRO", false, false);
    otherSem = areas().use(file("semnet"), "ALTROSEM", false, false);
    // The other user's opens may have changed the current area, so ana is made current again and
    // placed on record 1, the record the waits below ask for.
    areas().select(ana->number());
    ana->goTo(1);
  }
  // Frees the other user's locks once the fake clock reaches `ms`.
  void releaseAt(int64_t ms) {
    // The wait calls this hook at each pause with its step in milliseconds. Moving the fake clock
    // here is what makes time pass, and the other user's locks go at the first pause that reaches
    // `ms`.
    rt.service<LockPause>().setPause([this, ms](int step) {
      backend->fakeClock().advance(step);
      if (now() >= ms) other->unlock(0);
    });
  }
  // Whether the other user could lock record n of semnet (released at once).
  bool otherCanLock(uint32_t n) {
    // The lock is dropped at once when it is got, so the probe leaves the other user holding
    // nothing.
    bool got = otherSem->lockRecord(n, false);
    if (got) otherSem->unlock(n);
    return got;
  }
  dbf::WorkArea* ana = nullptr;
  dbf::WorkArea* other = nullptr;
  dbf::WorkArea* otherSem = nullptr;
};

TEST_F(LockTest, HeldRecordWaitsAndAsks) {
  struct Case {
    int64_t heldMs;
    double seconds;
    std::vector<int> keys;  // answers to the questions
    bool result;
    int64_t elapsed;
    bool asked;
  };
  // Take the third case: record 1 is held until 20 s. The question comes at 5 s, Retry waits 5 s
  // more, and Esc at 10 s gives up. The result is false and 10000 ms have passed.
  const Case cases[] = {
      {3000, 5, {}, true, 3000, false},                      // freed in time: no question
      {20000, 5, {key::kEsc}, false, 5000, true},           // asked after 5 s, Cancel
      {20000, 5, {'r', key::kEsc}, false, 10000, true},     // Retry waits 5 s more
      {60000, 0, {}, true, 60000, false},                    // 0: waits for ever, never asks
      {20000, 5, {'r', 'r', 'r'}, true, 20000, true},  // Retry until freed at 20 s
  };
  for (const Case& c : cases) {
    // The other user takes record 1 again for each case, because the pause hook or the cleanup
    // below frees it.
    ASSERT_TRUE(other->lockRecord(1, false));
    backend->fakeClock().set(0);
    backend->snapshots.clear();
    for (int k : c.keys) backend->key(k);
    releaseAt(c.heldMs);
    EXPECT_EQ(ok("RECLOCK", {num(c.seconds)}), c.result) << c.heldMs;
    EXPECT_EQ(now(), c.elapsed) << c.heldMs;
    EXPECT_EQ(sawText("Record n. 1 dell'archivio ANA bloccato da un altro utente."), c.asked) << c.heldMs;
    EXPECT_EQ(backend->scriptLeft(), 0u);
    // Locks from both sides are dropped, so the next case starts from a clean state whatever this
    // one did.
    other->unlock(0);
    ana->unlock(0);
  }
}

TEST_F(LockTest, MessagesOfTheTableLockAndNoQuestion) {
  ASSERT_TRUE(other->lockFile());
  // The release time is far past anything this test reaches, so only the explicit unlock below
  // frees the table.
  releaseAt(1000000);
  backend->key(key::kEsc);
  EXPECT_FALSE(ok("FILEWAIT"));
  EXPECT_TRUE(sawText("Archivio ANA bloccato da un altro utente."));
  backend->snapshots.clear();
  EXPECT_FALSE(ok("RECWAIT", {yes(false), num(1), txt("")})) << "an empty message gives up without asking";
  EXPECT_EQ(waits(), 0);
  other->unlock(0);
  // Once the table is free, RECWAIT with true appends. The count goes from the fixture's two
  // records to three, and the new record 3 stays locked until RSIGNAL releases it.
  EXPECT_TRUE(ok("RECWAIT", {yes(true)}));
  EXPECT_EQ(ana->table().recCount(), 3u);
  EXPECT_TRUE(ana->table().isLocked(3));
  EXPECT_TRUE(ok("RSIGNAL"));
  EXPECT_FALSE(ana->table().isLocked(3));
}

TEST_F(LockTest, NetworkOffEverythingSucceedsAtOnce) {
  // The areas are reopened with network mode off, so every table is opened exclusively and no lock
  // can fail.
  areas().closeAll();
  areas().setNetwork(false);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7" "ana")}));
  ana = areas().current();
  EXPECT_TRUE(ana->table().exclusive()) << "without network mode tables open exclusively";
  for (const char* fn : {"RECLOCK", "FILEWAIT", "SEMSIGNAL", "RSIGNAL", "FSIGNAL"}) EXPECT_TRUE(ok(fn)) << fn;
  EXPECT_TRUE(ok("SEMRECWAIT", {txt("ana")}));
  EXPECT_TRUE(ok("APPBLNK"));
  // The fixture's two records are still in the file, so one blank append makes three.
  EXPECT_EQ(ana->table().recCount(), 3u) << "APPBLNK still appends";
  // The clock is still at 0, so none of the calls paused.
  EXPECT_EQ(now(), 0);
  EXPECT_TRUE(rt.service<Semaphores>().levels().empty());
}

TEST_F(LockTest, SemaphoreRecordsAreMadeOnceAndFound) {
  dbf::WorkArea* sem = areas().find("semnet");
  // The first wait on a name adds its record to semnet; lookups ignore case and trailing blanks,
  // and the name is stored upper-cased and padded to ten characters.
  EXPECT_TRUE(ok("SEMRECWAIT", {txt("ana")}));
  EXPECT_EQ(sem->table().recCount(), 1u);
  EXPECT_TRUE(ok("SEMSIGNAL"));
  EXPECT_TRUE(otherCanLock(1));
  EXPECT_TRUE(ok("SEMRECWAIT", {txt("ANA ")}));
  EXPECT_EQ(sem->table().recCount(), 1u) << "the second call finds it";
  EXPECT_FALSE(otherCanLock(1));
  EXPECT_TRUE(ok("SEMSIGNAL"));
  EXPECT_EQ(evaluate(rt, "semnet->nomefl").asText(), "ANA       ");
}

TEST_F(LockTest, SemaphoreStackTwoAndThreeLevels) {
  // Make the two records first, so that their creation's table lock is gone.
  for (const char* n : {"ANA", "PDC", "IVA"}) {
    // Made in this order, ANA is semnet record 1 and PDC is record 2.
    ASSERT_TRUE(ok("SEMRECWAIT", {txt(n)}));
    ASSERT_TRUE(ok("SEMSIGNAL"));
  }
  struct Step {
    const char* op;  // "W name" or "S"
    std::vector<uint32_t> levels;
    bool ana, pdc;  // whether the other user can lock those records
  };
  const Step steps[] = {
      {"W ANA", {1}, false, true},
      {"W PDC", {1, 0}, false, false},
      {"W IVA", {1, 0, 0}, false, false},
      {"S", {1, 0}, false, false},  // the third level's release keeps the second's
      {"S", {1}, false, true},      // back to ANA alone
      {"S", {}, true, true},
  };
  for (const Step& s : steps) {
    std::string op = s.op;
    // W pushes a level by name, and S pops the newest level.
    bool done = op[0] == 'W' ? ok("SEMRECWAIT", {txt(op.substr(2))}) : ok("SEMSIGNAL");
    EXPECT_TRUE(done) << op;
    EXPECT_EQ(rt.service<Semaphores>().levels(), s.levels) << op;
    EXPECT_EQ(otherCanLock(1), s.ana) << op;
    EXPECT_EQ(otherCanLock(2), s.pdc) << op;
  }
  // The stack is empty after the last step, and popping it still reports success.
  EXPECT_TRUE(ok("SEMSIGNAL")) << "popping an empty stack";
}

TEST_F(LockTest, SemaphoreHeldElsewhereIsAskedFor) {
  ASSERT_TRUE(ok("SEMRECWAIT", {txt("ana")}));
  ASSERT_TRUE(ok("SEMSIGNAL"));
  ASSERT_TRUE(otherSem->lockRecord(1, false));
  // This pause only moves the clock and never frees the other user's lock, so the question has to
  // come.
  rt.service<LockPause>().setPause([this](int step) { backend->fakeClock().advance(step); });
  backend->key(key::kEsc);
  EXPECT_FALSE(ok("SEMRECWAIT", {txt("ana")}));
  EXPECT_TRUE(sawText("Record n. 1 dell'archivio SEMNET bloccato da un altro utente."));
  // A wait that fails pushes no level.
  EXPECT_TRUE(rt.service<Semaphores>().levels().empty());
}

TEST_F(LockTest, AreaStackComesBackAndFailsWhenEmpty) {
  int start = areas().currentNumber();
  EXPECT_TRUE(ok("PUSHAREA", {txt("tabe")}));
  EXPECT_EQ(areas().current()->alias(), "TABE");
  EXPECT_TRUE(ok("PUSHAREA", {txt("semnet")}));
  EXPECT_EQ(areas().current()->alias(), "SEMNET");
  // Each POPAREA returns to the area that was current at the matching PUSHAREA, innermost first.
  call("POPAREA");
  EXPECT_EQ(areas().current()->alias(), "TABE");
  call("POPAREA");
  EXPECT_EQ(areas().currentNumber(), start);
  Ref<ErrorObject> seen;
  // The handler keeps the error and returns a value, so the third pop reports to it and does not
  // stop the test.
  Runtime::HandlerScope h(rt, [&seen](Runtime&, ErrorObject& e) -> std::optional<Value> {
    seen = Ref<ErrorObject>(&e);
    return Value();
  });
  call("POPAREA");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->subCode, 2001);
  EXPECT_EQ(seen->subsystem, "VORLAN");
  EXPECT_EQ(seen->description, "Database Stack error");
  EXPECT_EQ(seen->severity, es::kError);
}

TEST_F(LockTest, CopyRecByPosition) {
  // This opens a second area, aliased copia, whose file is copia001. The structure comes from
  // ana's definition.
  ASSERT_TRUE(ok("GETARALIAS", {txt("ana"), txt("copia"), Value(), txt(file("copia001"))}));
  dbf::WorkArea* copy = areas().current();
  struct Case {
    Value key;
    bool append;
    uint32_t records;
    const char* code;
  };
  // A missing key copies nothing. C000002 appends that record. No key with append false overwrites
  // copia's current record with ana's record 1, so the count stays at 1.
  const Case cases[] = {{txt("C999999"), true, 0, ""}, {txt("C000002"), true, 1, "000002"},
                        {Value(), false, 1, "000001"}};
  for (const Case& c : cases) {
    ana->goTo(1);
    call("COPYREC", {txt("ana"), c.key, yes(c.append)});
    EXPECT_EQ(copy->table().recCount(), c.records);
    if (c.records) {
      // Field index 1 is the code, as in the fixture's puts.
      EXPECT_EQ(copy->get(1).asText(), c.code);
    }
  }
}

}  // namespace
}  // namespace kob::data::test
