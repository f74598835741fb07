// The save protocol of master forms: the change counter NET_FLG under the
// alias's semaphore and the record lock (UPDREC, MEMO_ANAG), insertions with
// duplicate codes (ADDREC) and deletions (DELE_ANAG). Another workstation is
// a second open of the same files, so its locks exclude ours.
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "platform/lang/variables.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/data/lock_pause.h"
#include "vorlan/data/semaphores.h"
#include "vorlan/master/master_record.h"

namespace kob::master::test {
using namespace kob::data;
using namespace kob::data::test;
namespace {

// A data fixture with two workstations on the same files. `ana` is ours, opened with its semaphore
// table through NETAPRFILE. `other` and `otherSem` are second opens of the customer and semaphore
// files under their own aliases, so the locks they take exclude ours as another workstation's
// would.
class MasterTest : public DataTest {
 protected:
  MasterTest() {
    registerMasterRecordFunctions(rt);
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7" "ana")}));
    ana = areas().find("ana");
    addCustomer("000001", "ROSSI MARIO", ' ');
    addCustomer("000002", "BIANCHI ANNA", ' ');
    // The same customer file opened a second time, standing for the other workstation; the helpers
    // below read and write through it.
    other = areas().use(file("ana001"), "ALTRO", false, false);
    otherSem = areas().use(file("semnet"), "ALTROSEM", false, false);
    // Opening the two extra areas can change the current area, so `ana` is selected again for the
    // functions the tests call.
    areas().select(ana->number());
    // ESISTE true makes saves update an existing record; InsertionChecksDuplicates sets it false
    // to test insertions.
    vars().setPublic("ESISTE", yes(true));
    vars().setPublic("COD", txt("C000001"));
  }
  Variables& vars() { return rt.service<Variables>(); }
  void addCustomer(const char* code, const char* name, char counter) {
    // Keeps `ana` selected while the record is appended, whatever area is current.
    dbf::WorkAreas::Selection sel(areas(), ana->number());
    ASSERT_TRUE(ana->append(false));
    // Columns are written by 0-based position (kind, code, name), while fieldPos is 1-based, hence
    // the -1 on NET_FLG.
    ana->put(0, txt("C"));
    ana->put(1, txt(code));
    ana->put(2, txt(name));
    ana->put(ana->fieldPos("NET_FLG") - 1, txt(std::string(1, counter)));
    ana->commit();
    // Releases the lock the append took, so the other open can lock the new record.
    ana->unlock(0);
  }
  // Begins the edit of record n as the detail form does.
  void beginEdit(uint32_t n) {
    ana->goTo(n);
    vars().setPublic("EDIREC", num(n));
    // ACCESSNUM keeps the counter as the edit began; a later save compares the stored NET_FLG with
    // it.
    vars().setPublic("ACCESSNUM", ana->get(ana->fieldPos("NET_FLG") - 1));
  }
  // Another workstation saves record n: its counter advances.
  void otherSaves(uint32_t n, const char* name) {
    other->goTo(n);
    ASSERT_TRUE(other->lockRecord(n, false));
    int f = other->fieldPos("NET_FLG") - 1;
    // Advances the counter as a real save would: ' ' becomes '!', so a save started at ' ' now
    // finds a changed record.
    other->put(f, txt(std::string(1, nextCounter(other->get(f).asText()[0]))));
    other->put(2, txt(name));
    other->commit();
    other->unlock(0);
  }
  unsigned char counterOf(uint32_t n) {
    other->goTo(n);
    // Reads through the second open, so the value comes from the shared file.
    return static_cast<unsigned char>(other->get(other->fieldPos("NET_FLG") - 1).asText()[0]);
  }
  std::string accessNum() { return vars().find("ACCESSNUM")->textCopy(); }
  bool nothingHeld() {
    // The record-1 lock is free to the other open only if we released it; it is unlocked again
    // only when taken.
    bool got = other->lockRecord(1, false);
    if (got) other->unlock(0);
    return got && rt.service<Semaphores>().levels().empty();
  }
  Value save(const char* expr = "!Empty(ana->ragsoc := 'VERDI LUCA')") {
    // The expression assigns the new name and is true while the name is not empty. COD goes as the
    // key, or an empty Value once COD is gone.
    return saveMasterRecord(rt, expr, 1, vars().find("COD") ? *vars().find("COD") : Value());
  }
  dbf::WorkArea* ana = nullptr;
  dbf::WorkArea* other = nullptr;
  dbf::WorkArea* otherSem = nullptr;
};

TEST_F(MasterTest, CounterAdvancesAndWraps) {
  // Pairs of counter before and after: ' ' (32) goes to '!' (33), and 255 wraps to 0.
  const std::pair<unsigned, unsigned> cases[] = {{' ', '!'}, {0, 1}, {'A', 'B'}, {254, 255}, {255, 0}};
  for (auto [from, to] : cases)
    EXPECT_EQ(static_cast<unsigned char>(nextCounter(static_cast<char>(from))), to) << from;
}

TEST_F(MasterTest, SaveAdvancesCounterAndReleases) {
  beginEdit(1);
  EXPECT_TRUE(save().asLogical());
  EXPECT_EQ(counterOf(1), '!');
  EXPECT_EQ(other->get(2).textCopy().substr(0, 10), "VERDI LUCA");
  // After a save ACCESSNUM holds the stored '!', so a second save of the same form passes the
  // check and stores '"'.
  EXPECT_EQ(accessNum(), "!") << "follows the stored counter";
  EXPECT_TRUE(nothingHeld());
  EXPECT_TRUE(save().asLogical()) << "a second save of the same form";
  EXPECT_EQ(counterOf(1), '"');
}

TEST_F(MasterTest, CounterAt255BecomesZero) {
  ana->goTo(1);
  // The counter is set to 255 directly, under the record lock, so the save must wrap it.
  ASSERT_TRUE(ana->lockRecord(1, false));
  ana->put(ana->fieldPos("NET_FLG") - 1, txt(std::string(1, '\xFF')));
  ana->commit();
  ana->unlock(0);
  beginEdit(1);
  EXPECT_TRUE(save().asLogical());
  EXPECT_EQ(counterOf(1), 0);
}

TEST_F(MasterTest, ChangedElsewhereIsRefusedThenSaves) {
  beginEdit(1);
  otherSaves(1, "NERI PAOLO");
  // Queued to close the "changed by another user" box the refused save shows.
  backend->key(key::kEnter);
  EXPECT_FALSE(save().asLogical());
  EXPECT_TRUE(sawText("I dati sono stati modificati da un altro utente:"));
  EXPECT_EQ(other->get(2).textCopy().substr(0, 10), "NERI PAOLO") << "not overwritten";
  // On refusal the form is given the stored record, so ACCESSNUM becomes '!' and the retry below
  // succeeds, storing '"'.
  EXPECT_EQ(accessNum(), "!") << "the user was shown the stored values";
  EXPECT_TRUE(nothingHeld());
  EXPECT_TRUE(save().asLogical());
  EXPECT_EQ(counterOf(1), '"');
  EXPECT_EQ(other->get(2).textCopy().substr(0, 10), "VERDI LUCA");
}

TEST_F(MasterTest, LockedOrSemaphoreRefusedKeepsCounterSeen) {
  beginEdit(1);
  ASSERT_TRUE(other->lockRecord(1, false));
  otherSaves(1, "NERI PAOLO");  // saved and still locked elsewhere
  // otherSaves released its lock, so it is taken again to hold the record during our save.
  ASSERT_TRUE(other->lockRecord(1, false));
  EXPECT_FALSE(save().asLogical());
  EXPECT_EQ(accessNum(), " ") << "the stored values were never shown";
  EXPECT_EQ(waits(), 0) << "no message for a held lock";
  EXPECT_TRUE(rt.service<Semaphores>().levels().empty());
  other->unlock(0);

  // The semaphore is held elsewhere: the user cancels the wait.
  ASSERT_TRUE(ok("SEMRECWAIT", {txt("ANA")}));
  ASSERT_TRUE(ok("SEMSIGNAL"));
  ASSERT_TRUE(otherSem->lockRecord(1, false));
  // Waiting advances the fake clock instead of sleeping; the queued Esc cancels the wait.
  rt.service<LockPause>().setPause([this](int step) { backend->fakeClock().advance(step); });
  backend->key(key::kEsc);
  EXPECT_FALSE(save().asLogical());
  EXPECT_EQ(accessNum(), " ");
  otherSem->unlock(0);
}

TEST_F(MasterTest, DeletedElsewhereIsRefused) {
  beginEdit(2);
  other->goTo(2);
  ASSERT_TRUE(other->lockRecord(2, false));
  other->setDeleted(true);
  other->commit();
  other->unlock(0);
  // Closes the box telling that the record was deleted elsewhere.
  backend->key(key::kEnter);
  EXPECT_FALSE(save().asLogical());
  EXPECT_TRUE(sawText("Il record è stato cancellato da un altro utente."));
  EXPECT_TRUE(nothingHeld());
}

TEST_F(MasterTest, InsertionChecksDuplicates) {
  struct Case {
    const char* key;
    bool saved;
  };
  // Order matters: C000003 is inserted first, so it is a duplicate the third time, as C000001 (an
  // existing record) is.
  const Case cases[] = {{"C000003", true}, {"C000001", false}, {"C000003", false}};
  vars().setPublic("ESISTE", yes(false));
  for (const Case& c : cases) {
    backend->snapshots.clear();
    // Only a refusal shows an error box, so Enter is queued only then.
    if (!c.saved) backend->key(key::kEnter);
    uint32_t before = ana->table().recCount();
    vars().setPublic("COD", txt(c.key));
    Value r = saveMasterRecord(rt, "!Empty(ana->tipo := 'C') .AND. !Empty(ana->codice := SubStr(COD, 2))", 1,
                               txt(c.key));
    EXPECT_EQ(r.asLogical(), c.saved) << c.key;
    EXPECT_EQ(ana->table().recCount(), before + (c.saved ? 1 : 0)) << c.key;
    // The code as typed: the record kind of the code table's key left out.
    EXPECT_EQ(sawText(std::string("Codice ") + (c.key + 1) + " già presente in archivio"), !c.saved) << c.key;
    // The kind letter never appears right after "Codice ".
    EXPECT_FALSE(sawText(std::string("Codice ") + c.key)) << c.key;
    EXPECT_TRUE(nothingHeld()) << c.key;
  }
}

TEST_F(MasterTest, FailedAppendReleasesSemaphore) {
  // With the whole file locked elsewhere the append cannot start; Esc ends the wait, and the
  // semaphore must still be released.
  ASSERT_TRUE(other->lockFile());
  rt.service<LockPause>().setPause([this](int step) { backend->fakeClock().advance(step); });
  backend->key(key::kEsc);
  EXPECT_FALSE(addRecord(rt, txt("C000009"), 1));
  EXPECT_TRUE(rt.service<Semaphores>().levels().empty());
  other->unlock(0);
}

TEST_F(MasterTest, SaveExpressionErrorReleases) {
  beginEdit(1);
  // The unknown function makes the save throw, and the lock and semaphore must still be released.
  EXPECT_ANY_THROW(save("NOSUCHFUNCTION()"));
  EXPECT_TRUE(nothingHeld());
}

TEST_F(MasterTest, DeleteAsksChecksAndDeletes) {
  struct Case {
    const char* answer;  // keys to the question
    const char* condition;
    bool deleted;
  };
  // "n" refuses at the question, "S" with a false condition refuses after it, and only "S" with a
  // true one deletes.
  const Case cases[] = {{"n", "", false}, {"S", ".F.", false}, {"S", ".T.", true}};
  for (const Case& c : cases) {
    beginEdit(1);
    for (const char* k = c.answer; *k; ++k) backend->key(*k);
    EXPECT_EQ(deleteMasterRecord(rt, c.condition), c.deleted) << c.answer << c.condition;
    other->goTo(1);
    EXPECT_EQ(other->deleted(), c.deleted);
    EXPECT_TRUE(nothingHeld());
  }
  EXPECT_TRUE(sawText("Confermi la cancellazione definitiva?"));
}

TEST_F(MasterTest, DeleteOfChangedRecordIsRefused) {
  beginEdit(2);
  otherSaves(2, "NERI PAOLO");
  // 'S' confirms the deletion; Enter closes the changed-record box. The delete is refused and
  // ACCESSNUM is reloaded to '!'.
  backend->key('S');
  backend->key(key::kEnter);
  EXPECT_FALSE(deleteMasterRecord(rt, ""));
  other->goTo(2);
  EXPECT_FALSE(other->deleted());
  EXPECT_EQ(accessNum(), "!");
  EXPECT_TRUE(nothingHeld());
}

}  // namespace
}  // namespace kob::master::test
