// Two workstations on one company's journal, as real processes: this test
// program starts copies of itself running JournalWorker.Run in a role.
// - Two processes save documents of one annual type at the same time from
//   numbers proposed before the save: every document is stored once, with
//   a number of its own, and the books stay sound.
// - Both open one document; the other saves first: this save is refused
//   with the driver's message and the rows stay in the edit copy.
// - The other holds a row of a document locked: its removal changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "journal_fixture.h"
#include "tests/vorlan/data/data_worker.h"
#include "vorlan/data/lock_pause.h"

namespace kob::journal::test {
namespace {

using data::test::waitForMarker;
using data::test::Worker;

constexpr int kDocumentsEach = 12;
const std::vector<Row> kPair = {{"G", "100104", "D", 12.34}, {"G", "160201", "A", 12.34}};

// A headless console that confirms every message box the program waits on
// with nothing scripted (a refused save says so and goes on), counting them.
class ConfirmingBackend : public kob::testing::SnapshotBackend {
 public:
  int confirmed = 0;
  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override {
    if (timeoutMs < 0 && scriptLeft() == 0) {
      ++confirmed;
      key(key::kEnter);
    }
    return SnapshotBackend::pump(queue, timeoutMs, screen);
  }
};

class JournalWorker : public JournalTest {};

// The other workstation. Run only by the tests below.
TEST_F(JournalWorker, Run) {
  const char* role = std::getenv("KOB_DATA_WORKER");
  const char* shared = std::getenv("KOB_DATA_DIR");
  if (!role || !shared) GTEST_SKIP() << "started by the two-workstation tests only";
  const std::string r = role, d = shared;
  rt.settings().defaultPath = d;
  rt.service<data::LockPause>().setRealTime(true);
  auto confirming = std::make_unique<ConfirmingBackend>();
  rt.service<Console>().setBackend(std::move(confirming));
  openJournal();
  if (r.rfind("saver", 0) == 0) {
    // Saver n: documents dated the n-th of March, each with the number
    // proposed just before its save; a refused one is entered again.
    const Date date = day(3, std::stoi(r.substr(5)));
    ASSERT_TRUE(waitForMarker(d + "/go"));
    int saved = 0;
    for (int tries = 0; saved < kDocumentsEach && tries < 10 * kDocumentsEach; ++tries) {
      select("mov");
      const std::string number = call("NEXTMOVPN", {txt("P "), Value::date(date)}).textCopy();
      newDocument("P ", number, date);
      fillEdit(kPair);
      select("mov");
      if (ok("MEMMOVPN")) ++saved;
    }
    ASSERT_EQ(saved, kDocumentsEach);
  } else if (r == "resave") {
    reopen("P ", "000001", day(4, 1));
    fillEdit({{"G", "100104", "D", 50}, {"G", "160201", "A", 50}});
    select("mov");
    ASSERT_TRUE(ok("MEMMOVPN"));
  } else {
    ASSERT_EQ(r, "holdrow");
    dbf::WorkArea& m = area("mov");
    m.goTo(2);
    ASSERT_TRUE(m.lockRecord(2, false));
    std::ofstream(d + "/ready").put('1');
    ASSERT_TRUE(waitForMarker(d + "/release"));
  }
}

class Workstations : public JournalTest {
 protected:
  void SetUp() override { openJournal(); }
};

TEST_F(Workstations, SavesOfOneAnnualTypeAtOnceKeepNumbersUnique) {
  Worker a("saver2", dir, "JournalWorker.Run"), b("saver3", dir, "JournalWorker.Run");
  ASSERT_TRUE(a.started() && b.started());
  std::ofstream(file("go")).put('1');
  EXPECT_EQ(a.join(), 0);
  EXPECT_EQ(b.join(), 0);
  std::set<std::string> numbers;
  std::vector<std::pair<std::string, Date>> heads;
  dbf::WorkArea& m = area("mov");
  m.setOrder(3);
  for (m.goTop(); !m.eof(); m.skip(1)) heads.emplace_back(m.text("NDOC"), m.get(m.fieldPos("DATA") - 1).asDate());
  for (const auto& [number, date] : heads) {
    numbers.insert(number);
    EXPECT_EQ(stored("P ", number, date).size(), 2u) << number;
  }
  EXPECT_EQ(heads.size(), static_cast<size_t>(2 * kDocumentsEach));
  EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * kDocumentsEach));
  EXPECT_EQ(*numbers.begin(), "000001");
  EXPECT_EQ(*numbers.rbegin(), "0000" + std::to_string(2 * kDocumentsEach));
  expectSoundBooks();
}

TEST_F(Workstations, SecondSaveOfOneDocumentIsRefused) {
  saveNew("P ", day(4, 1), kPair);
  reopen("P ", "000001", day(4, 1));
  Worker other("resave", dir, "JournalWorker.Run");
  ASSERT_TRUE(other.started());
  ASSERT_EQ(other.join(), 0);
  fillEdit({{"G", "100104", "D", 70}, {"G", "160201", "A", 70}});
  select("mov");
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("MEMMOVPN"));
  EXPECT_TRUE(sawText("I dati sono stati modificati da un altro utente:"));
  EXPECT_TRUE(sawText("Documento non memorizzato."));
  EXPECT_EQ(area("tmov").table().recCount(), 2u);
  EXPECT_EQ(stored("P ", "000001", day(4, 1)),
            (std::vector<std::string>{"A G 100104 50.00 0.00", "R G 160201 0.00 50.00"}));
  // The counter now follows the stored row: saving again goes through.
  select("mov");
  EXPECT_TRUE(ok("MEMMOVPN"));
  EXPECT_EQ(stored("P ", "000001", day(4, 1)),
            (std::vector<std::string>{"A G 100104 70.00 0.00", "R G 160201 0.00 70.00"}));
  expectSoundBooks();
}

TEST_F(Workstations, RowLockedElsewhereMakesRemovalChangeNothing) {
  saveNew("P ", day(5, 1), kPair);
  Worker other("holdrow", dir, "JournalWorker.Run");
  ASSERT_TRUE(other.started());
  ASSERT_TRUE(waitForMarker(file("ready")));
  select("mov");
  backend->keys({key::kEsc, key::kEnter});  // the lock question after the wait: give up; the message
  EXPECT_FALSE(ok("DELAUTPN", {txt(day(5, 1).dtos() + "P 000001")}));
  EXPECT_TRUE(sawText("Documento non cancellato:"));
  std::ofstream(file("release")).put('1');
  EXPECT_EQ(other.join(), 0);
  EXPECT_EQ(stored("P ", "000001", day(5, 1)).size(), 2u);
  expectSoundBooks();
  select("mov");
  EXPECT_TRUE(ok("DELAUTPN", {txt(day(5, 1).dtos() + "P 000001")}));
  EXPECT_TRUE(stored("P ", "000001", day(5, 1)).empty());
}

}  // namespace
}  // namespace kob::journal::test
