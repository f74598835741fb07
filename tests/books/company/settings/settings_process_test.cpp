// Two real workstations saving the company settings at once: this test
// program starts a copy of itself that runs SettingsWorker.Run as the second
// workstation on the same company folder. Both open "Anagrafica azienda";
// the second saves first; the first one's save is then refused with the
// master-record driver's message, and its form shows the stored values.
#include <gtest/gtest.h>

#include <cstdlib>

#include "settings_fixture.h"
#include "tests/support/workstation.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::company::test {
namespace {

using kob::testing::SteppedBackend;
using kob::testing::touchFile;
using kob::testing::waitForFile;
using kob::testing::Workstation;
using namespace kob::key;

const std::string kChanged = "I dati sono stati modificati da un altro utente:";

// The settings fixture on a stepped console; the folder given by the first
// workstation when this is the second.
class SettingsProcessTest : public SettingsTest {
 protected:
  SettingsProcessTest() {
    auto b = std::make_unique<SteppedBackend>();
    stepped = b.get();
    backend = stepped;
    rt.service<Console>().setBackend(std::move(b));
    if (const char* shared = std::getenv("KOB_SETTINGS_DIR")) rt.settings().defaultPath = shared;
  }
  std::string folder() const { return rt.settings().defaultPath; }
  std::string meeting(const char* name) const { return folder() + "/" + name; }
  std::string formName() {
    forms::FormEngine* f = rt.service<forms::CurrentForm>().form.get();
    return f ? f->formName() : std::string();
  }
  static bool shows(const Screen& s, const std::string& utf8) {
    for (int r = 0; r < s.rows(); ++r)
      if (s.rowText(r).find(utf8) != std::string::npos) return true;
    return false;
  }

  SteppedBackend* stepped = nullptr;
};

class SettingsWorker : public SettingsProcessTest {};

// The second workstation: once the first has its form open ("a-open"), it
// opens its own, types its company name, saves, and says so ("b-saved").
TEST_F(SettingsWorker, Run) {
  const char* name = std::getenv("KOB_SETTINGS_NAME");
  if (!name || !std::getenv("KOB_SETTINGS_DIR")) GTEST_SKIP() << "started by the two-workstation test only";
  ASSERT_TRUE(waitForFile(meeting("a-open")));
  std::vector<int> keys = {ctrlLetter('Y')};
  for (int k : typed(name)) keys.push_back(k);
  keys.push_back(kF10);
  ASSERT_TRUE(runWithKeys("PRG512", keys));
  EXPECT_TRUE(result.asLogical()) << "saved";
  touchFile(meeting("b-saved"));
}

TEST_F(SettingsProcessTest, TheSecondSaveIsRefusedAndShowsTheStoredValues) {
  putRecord("A000", "ROSSI SPA", "");
  putRecord("A001", "VIA ROMA 1", "");
  Workstation other("SettingsWorker.Run", {"KOB_SETTINGS_DIR=" + folder(), "KOB_SETTINGS_NAME=POSTO UNO"},
                    folder() + "/worker.log");
  ASSERT_TRUE(other.started());
  Screen afterRefusal;
  stepped->steps.push_back([&](SteppedBackend& k, const Screen&) {
    EXPECT_EQ(formName(), "vidazie") << "the form is open";
    touchFile(meeting("a-open"));
    if (!other.waitFor(meeting("b-saved"))) {
      ADD_FAILURE() << "the other workstation did not save:\n" << other.log();
      k.keys({kEsc});
      return;
    }
    k.key(ctrlLetter('Y'));
    k.text("POSTO DUE");
    k.keys({kF10, kEnter});  // Enter closes the refusal
  });
  stepped->steps.push_back([&](SteppedBackend& k, const Screen& s) {
    afterRefusal = s;
    k.key(kF10);  // saves what the form now shows
  });
  ASSERT_TRUE(runWithKeys("PRG512", {}));
  EXPECT_EQ(other.join(), 0) << other.log();
  EXPECT_TRUE(result.asLogical());
  EXPECT_TRUE(stepped->steps.empty()) << "every step ran";

  EXPECT_TRUE(sawText(kChanged)) << "the refusal is said";
  EXPECT_TRUE(shows(afterRefusal, "POSTO UNO")) << afterRefusal.dumpText();
  EXPECT_FALSE(shows(afterRefusal, "POSTO DUE")) << "the unsaved change is gone";
  EXPECT_FALSE(shows(afterRefusal, "dati modificati")) << "the box is closed";
  EXPECT_EQ(at("A000", true, 1, 10), "POSTO UNO ") << "the other workstation's save stays";
  EXPECT_EQ(at("A001", true, 1, 10), "VIA ROMA 1");
}

// A record that another workstation holds locked at the save: nothing is
// written, the settings in use are named, and F10 may be pressed again.
TEST_F(SettingsProcessTest, ASettingLockedElsewhereIsNamedAndNothingIsWritten) {
  putRecord("A000", "ROSSI SPA", "");
  putRecord("A001", "VIA ROMA 1", "");
  dbf::WorkArea* other = areas().use(file("tab001.dbf"), "altrotab", false, false);
  ASSERT_NE(other, nullptr);
  other->setOrder(0);
  other->goTop();
  other->skip(1);  // A001
  ASSERT_EQ(other->get(other->fieldPos("CODICE") - 1).asText(), "001");
  ASSERT_TRUE(other->lockRecord(other->recno(), false));
  stepped->text("NUOVA SRL");
  stepped->keys({kF10});
  stepped->steps.push_back([&](SteppedBackend& k, const Screen& s) {
    EXPECT_TRUE(shows(s, "Le impostazioni non sono state salvate:")) << s.dumpText();
    EXPECT_TRUE(shows(s, "sede \xC3\xA8 in uso su un altro posto di lavoro")) << s.dumpText();
    k.keys({kEnter});
  });
  stepped->steps.push_back([&](SteppedBackend& k, const Screen&) {
    other->unlock(0);  // the other workstation lets go
    k.keys({kF10});
  });
  ASSERT_TRUE(runWithKeys("PRG512", {}));
  EXPECT_TRUE(result.asLogical()) << "saved at the second F10";
  EXPECT_TRUE(stepped->steps.empty());
  areas().closeAll();
  EXPECT_EQ(at("A000", true, 1, 9), "NUOVA SRL");
}

TEST_F(SettingsProcessTest, NothingIsWrittenWhileASettingIsLockedElsewhere) {
  putRecord("A000", "ROSSI SPA", "");
  putRecord("A001", "VIA ROMA 1", "");
  dbf::WorkArea* other = areas().use(file("tab001.dbf"), "altrotab", false, false);
  ASSERT_NE(other, nullptr);
  other->setOrder(0);
  other->goTop();  // A000
  ASSERT_TRUE(other->lockRecord(other->recno(), false));
  // ragsoc1, ragsoc2, sede2, azcap, then the address of the seat (A001).
  ASSERT_TRUE(runWithKeys("PRG512", join({{kEnter, kEnter, kEnter, kEnter, ctrlLetter('Y')}, typed("VIA NUOVA"),
                                          {kF10, kEnter, kEsc}})));
  EXPECT_FALSE(result.asLogical());
  EXPECT_TRUE(sawText("ragione sociale \xC3\xA8 in uso su un altro posto di lavoro"));
  // The settings closed every table, the other workstation's too.
  EXPECT_EQ(at("A001", true, 1, 10), "VIA ROMA 1") << "all or nothing";
  EXPECT_EQ(at("A997", true, 1, 1), " ") << "not even the defaults";
}

}  // namespace
}  // namespace kob::company::test
