// The journal form's save (MEMMOVPN, as F10 calls it) under the conditions
// every writer of the journal meets: a frozen month, a closed year, a
// number taken by another workstation after it was proposed, the save lock
// held by another workstation. Each is refused with its Italian text on
// screen, writes nothing and leaves the books sound.
#include <gtest/gtest.h>

#include <functional>

#include "books/journal/journal_gateway.h"
#include "journal_fixture.h"
#include "tests/support/journal_conditions.h"

namespace kob::journal::test {
namespace {

class JournalFormWriter : public JournalTest {
 protected:
  void SetUp() override { openJournal(); }
  uint32_t rows() { return area("mov").table().recCount(); }
};

KOB_JOURNAL_OTHER_WORKSTATION(JournalFormWriter)

TEST_F(JournalFormWriter, EachConditionRefusesTheSaveAndWritesNothing) {
  struct Case {
    const char* name;
    Date date;
    std::function<void(const std::string& number)> condition;
    const char* shown;
  };
  const std::string worker = "JournalFormWriter.OtherWorkstation";
  std::unique_ptr<kob::testing::OtherWorkstation> holder;
  const Case cases[] = {
      {"frozen month", day(6, 10), [this](const std::string&) { kob::testing::freezeMonth(rt, 6); },
       "Il mese 06/2026 \xC3\xA8 congelato"},
      {"number taken elsewhere", day(7, 10),
       [&](const std::string& number) {
         ASSERT_TRUE(kob::testing::OtherWorkstation::post(dir, worker, "P ", number, day(7, 9), "100104", "160201"));
       },
       "Il numero"},
      {"save lock held elsewhere", day(7, 11),
       [&](const std::string&) {
         holder = std::make_unique<kob::testing::OtherWorkstation>(dir, worker);
         ASSERT_TRUE(holder->holdSaveLock());
         backend->keys({key::kEsc});  // the Retry/Cancel question: give up
       },
       "Archivio dei semafori bloccato da un altro utente."},
      {"closed year", day(8, 10),
       [this](const std::string&) { kob::testing::closeYear(rt, kYear, "100104"); },
       "L'anno 2026 \xC3\xA8 chiuso"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select("mov");
    const std::string number = call("NEXTMOVPN", {txt("P "), Value::date(c.date)}).textCopy();
    newDocument("P ", number, c.date);
    fillEdit({{"G", "100104", "D", 10}, {"G", "160201", "A", 10}});
    c.condition(number);
    const uint32_t before = rows();
    backend->snapshots.clear();
    backend->key(key::kEnter);
    select("mov");
    EXPECT_FALSE(ok("MEMMOVPN"));
    EXPECT_TRUE(sawText(c.shown));
    EXPECT_TRUE(sawText("Documento non memorizzato."));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(stored("P ", number, c.date).size(), 0u);
    holder.reset();
    expectSoundBooks();
  }
}

}  // namespace
}  // namespace kob::journal::test
