// The backup reminder: the question for the counts, the A901 record and the
// backup by name.
#include <gtest/gtest.h>

#include "books/company/company_lent.h"
#include "books/company/selection/selection_reminder.h"
#include "platform/console/keys.h"
#include "selection_fixture.h"

namespace kob::company::test {
namespace {

// The two questions (their start as the program writes it, and a part of
// it as the screen shows it).
constexpr const char* kBig = "Rilevata una grande quantit\xE0 di movimenti";
// The prefix up to the accented letter, matched against what the screen shows.
constexpr const char* kBigShown = "Rilevata una grande quantit";
constexpr const char* kOld = "L'ultimo backup risale al ";
constexpr const char* kNever = "La copia di sicurezza dell'azienda non ";

// The dd/mm/yyyy text that A901 stores.
std::string dateText(const Date& d) { return d.format("dd/mm/yyyy"); }

// Today is 30/06/2024. Growth of more than 300 in one table (0 to 301 mov, 10 to 111 ana, 5 to 306
// mag) asks the big question; exactly 300 does not. Any growth since a date 61 days old asks the
// old question; 60 days does not. 01/01/1900 or an empty date means never. An unreadable date
// counts as old.
TEST(BackupQuestion, ByGrowthAndAge) {
  const Date today = Date::fromYmd(2024, 6, 30);
  const std::string recent = dateText(today.plusDays(-1));
  const std::string limit = dateText(today.plusDays(-60));
  const std::string old = dateText(today.plusDays(-61));
  struct Case {
    std::string date;
    TableCounts stored, now;
    const char* expected;  // start of the question; nullptr: none
  };
  // Each TableCounts is {ana, mov, mag}, and growth is measured per table.
  const Case cases[] = {
      {recent, {0, 0, 0}, {0, 301, 0}, kBig},
      {recent, {0, 0, 0}, {0, 300, 0}, nullptr},
      {recent, {10, 0, 0}, {111, 0, 0}, kBig},
      {recent, {10, 0, 0}, {110, 0, 0}, nullptr},
      {recent, {0, 0, 5}, {0, 0, 306}, kBig},
      {recent, {0, 5, 0}, {0, 6, 0}, nullptr},
      {old, {0, 5, 0}, {0, 6, 0}, kOld},
      {old, {3, 5, 7}, {3, 5, 7}, nullptr},
      {limit, {0, 5, 0}, {0, 6, 0}, nullptr},
      {"01/01/1900", {0, 0, 0}, {0, 1, 0}, kNever},
      {"01/01/1900", {0, 0, 0}, {0, 0, 0}, nullptr},
      {"01/01/1900", {0, 0, 0}, {0, 301, 0}, kBig},
      {"", {0, 0, 0}, {1, 0, 0}, kNever},      // no date recorded: never
      {"31/02/2024", {0, 0, 0}, {1, 0, 0}, kOld},  // an unreadable date is old
      {old, {0, 50, 0}, {0, 20, 0}, nullptr},  // shrunk (a pack): no growth
  };
  for (const Case& c : cases) {
    LastBackup last{c.date, c.stored};
    std::optional<std::string> q = BackupReminder::question(last, c.now, today);
    // Whether a question is asked at all.
    ASSERT_EQ(q.has_value(), c.expected != nullptr) << c.date << " " << c.now.ana << "/" << c.now.mov;
    if (c.expected) {
      EXPECT_EQ(q->rfind(c.expected, 0), 0u) << *q;
      // The date that stands for "never" is not shown.
      EXPECT_EQ(q->find("1900"), std::string::npos) << *q;
    }
  }
  // The full texts: the old-date and never questions end with a question mark, the growth
  // questions do not.
  LastBackup last{old, {0, 0, 0}};
  EXPECT_EQ(*BackupReminder::question(last, {0, 1, 0}, today),
            "L'ultimo backup risale al " + old + "\nVuoi procedere con la copia degli archivi?");
  EXPECT_EQ(*BackupReminder::question(last, {0, 301, 0}, today),
            "Rilevata una grande quantit\xE0 di movimenti\ninseriti dopo l'ultimo backup del " + old +
                "\nVuoi procedere con la copia degli archivi");
  LastBackup never{"01/01/1900", {0, 0, 0}};
  EXPECT_EQ(*BackupReminder::question(never, {0, 1, 0}, today),
            "La copia di sicurezza dell'azienda non \xE8 mai stata eseguita.\nVuoi procedere con la copia degli archivi?");
  EXPECT_EQ(*BackupReminder::question(never, {0, 301, 0}, today),
            "Rilevata una grande quantit\xE0 di movimenti\ninseriti senza alcuna copia di sicurezza"
            "\nVuoi procedere con la copia degli archivi");
}

TEST(BackupRecord, ParseAndFormat) {
  // The date is DESCR's first 10 characters. FILLER holds the counts right-aligned in 10-character
  // fields: "       101" is ana.
  LastBackup b = LastBackup::parse("14/12/2026                    ", "       101       302         7     ");
  EXPECT_EQ(b.date, "14/12/2026");
  EXPECT_EQ(b.counts.ana, 101);
  EXPECT_EQ(b.counts.mov, 302);
  EXPECT_EQ(b.counts.mag, 7);
  // Empty texts give an empty date and zero counts.
  LastBackup empty = LastBackup::parse("", "");
  EXPECT_EQ(empty.date, "");
  EXPECT_EQ(empty.counts.mov, 0);
  // The mag count is written only when the flag is true.
  EXPECT_EQ(LastBackup::filler({101, 302, 7}, true), "       101       302         7");
  EXPECT_EQ(LastBackup::filler({101, 302, 7}, false), "       101       302");
}

// remind runs the reminder with prefix "kob", which the backup function receives.
class ReminderTest : public SelectionTest {
 protected:
  // The reminder in company 001 of 2024.
  void remind() {
    inCompany([&] { BackupReminder::run(rt, "kob"); });
  }
  std::optional<std::pair<std::string, std::string>> a901() {
    std::optional<std::pair<std::string, std::string>> r;
    inCompany([&] { r = setting("901"); });
    return r;
  }
  static std::string today() { return Date::today().format("dd/mm/yyyy"); }
};

// Each case writes A900 and A901 and adds mov rows in a fresh company, and answers 'n' only when a
// question is expected. A900 "0000S" turns the reminder on, "0000N" off, and a blank fifth
// character still asks. Afterwards A901 must exist, holding 01/01/1900 when there was none before.
TEST_F(ReminderTest, Cases) {
  struct Case {
    const char* name;
    const char* a900;            // DESCR of A900; nullptr: no record
    std::optional<int> ageDays;  // A901 this many days old; nothing: no record
    int movStored, movAdded;
    const char* question;        // expected start; nullptr: none asked
  };
  const Case cases[] = {
      {"no A901, one row", nullptr, std::nullopt, 0, 1, kNever},
      {"no A901, no rows", nullptr, std::nullopt, 0, 0, nullptr},
      {"301 rows, one day", "0000S", 1, 0, 301, kBig},
      {"300 rows, one day", "0000S", 1, 0, 300, nullptr},
      {"no growth, old", "0000S", 400, 20, 0, nullptr},
      {"growth, old", "0000 ", 400, 20, 1, kOld},
      {"reminder off", "0000N", 400, 0, 500, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inCompany([&] {
      if (c.a900) putSetting("900", c.a900, "");
      if (c.ageDays) {
        putSetting("901", dateText(Date::today().plusDays(-*c.ageDays)),
                   LastBackup::filler({0, c.movStored, 0}, false));
      }
      // Stored plus added rows, so the mov growth over the stored count is exactly movAdded.
      addRows("mov", c.movStored + c.movAdded);
    });
    backend->screens.clear();
    if (c.question) backend->key('n');  // No: no backup
    remind();
    // No scripted key is left over, so a question took the 'n' exactly when one was expected.
    EXPECT_EQ(backend->scriptLeft(), 0u);
    EXPECT_EQ(backend->showed(kBigShown), c.question == kBig);
    EXPECT_EQ(backend->showed(kOld), c.question == kOld);
    EXPECT_EQ(backend->showed(kNever), c.question == kNever);
    auto rec = a901();
    ASSERT_TRUE(rec.has_value());
    if (!c.ageDays) {
      EXPECT_EQ(rec->first, "01/01/1900");
    }
    EXPECT_TRUE(rt.service<dbf::WorkAreas>().openAreas().empty());
    // A fresh company for the next case.
    std::filesystem::remove_all(root + "2024/rossi.001");
    makeCompany(root, "2024", "rossi", "001");
  }
}

// Answering no leaves A901 as the never record with an empty FILLER.
TEST_F(ReminderTest, NoAnswerLeavesTheRecord) {
  inCompany([&] { addRows("mov", 1); });
  backend->key('n');
  remind();
  EXPECT_EQ(a901()->first, "01/01/1900");
  EXPECT_EQ(a901()->second, "");
}

// 's' with no backup function set shows the not-available message, which Enter dismisses; A901
// stays unchanged.
TEST_F(ReminderTest, YesWithoutTheBackupFunctionLeavesTheRecord) {
  inCompany([&] { addRows("mov", 1); });
  backend->key('s');
  backend->key(key::kEnter);
  remind();
  EXPECT_TRUE(backend->showed(kNever));
  EXPECT_TRUE(backend->showed("funzione non ancora disponibile"));
  EXPECT_EQ(a901()->first, "01/01/1900");
}

// Backup function that reports failure.
Value failedBackup(Runtime&, Args&) { return Value::logical(false); }

// Keeps its first argument, the prefix, in BACKUPPREFIX and reports success.
Value doneBackup(Runtime& rt, Args& a) {
  rt.service<Variables>().setPublic("BACKUPPREFIX", a[0]);
  return Value::logical(true);
}

TEST_F(ReminderTest, FailedBackupLeavesTheRecord) {
  rt.service<CompanyLent>().zipAz = {"ZIPAZ", failedBackup};
  inCompany([&] { addRows("mov", 1); });
  backend->key('s');
  remind();
  EXPECT_EQ(a901()->first, "01/01/1900");
}

// 302 mov rows with no stored counts ask the big question. After the backup A901 holds today's
// date and the two counts ana 3 and mov 302; mag's 9 rows are left out because MAGA is not set. A
// second run sees no growth and asks nothing.
TEST_F(ReminderTest, DoneBackupStoresDateAndCounts) {
  rt.service<CompanyLent>().zipAz = {"ZIPAZ", doneBackup};
  inCompany([&] {
    addRows("ana", 3);
    addRows("mov", 302);
    addRows("mag", 9);  // not a warehouse company: not counted
  });
  backend->key('s');
  remind();
  EXPECT_TRUE(backend->showed(kBigShown));
  EXPECT_EQ(variable("BACKUPPREFIX"), "kob");
  EXPECT_EQ(a901()->first, today());
  EXPECT_EQ(a901()->second, "         3       302");
  // Nothing grew since: no question any more.
  backend->screens.clear();
  remind();
  EXPECT_FALSE(backend->showed(kBigShown));
  EXPECT_FALSE(backend->showed(kOld));
}

// With MAGA true, mag is counted as the third field, and 301 mag rows alone ask the big question.
TEST_F(ReminderTest, WarehouseCompanyCountsItsRows) {
  rt.service<CompanyLent>().zipAz = {"ZIPAZ", doneBackup};
  rt.service<Variables>().setPublic("MAGA", Value::logical(true));
  inCompany([&] {
    putSetting("901", dateText(Date::today()), LastBackup::filler({0, 0, 0}, true));
    addRows("mag", 301);
  });
  backend->key('s');
  remind();
  EXPECT_TRUE(backend->showed(kBigShown));
  EXPECT_EQ(a901()->second, "         0         0       301");
}

// Rows marked deleted still count: 301 deleted mov rows ask the big question.
TEST_F(ReminderTest, DeletedRowsCount) {
  inCompany([&] {
    putSetting("901", dateText(Date::today()), LastBackup::filler({0, 0, 0}, false));
    addRows("mov", 301);
    dbf::WorkArea& mov = open("mov");
    // Each record is locked, marked deleted and unlocked in turn; commit writes the changes.
    for (uint32_t n = 1; n <= 301; ++n) {
      ASSERT_TRUE(mov.lockRecord(n, false));
      mov.goTo(n);
      mov.setDeleted(true);
      mov.unlock(n);
    }
    mov.commit();
  });
  backend->key('n');
  remind();
  EXPECT_TRUE(backend->showed(kBigShown));
}

}  // namespace
}  // namespace kob::company::test
