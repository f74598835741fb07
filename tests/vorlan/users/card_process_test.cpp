// Two real workstations on one user card: this test program starts a copy of
// itself that runs CardWorker.Run as the second workstation on the same
// company folder. Both open the card of user 002; the second renames him
// and saves first; the first one's save is refused, its card then shows the
// stored values, and a second F10 without changes keeps the other's data.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/console/keys.h"
#include "tests/support/workstation.h"
#include "users_fixture.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::users::test {
namespace {

using kob::testing::SteppedBackend;
using kob::testing::touchFile;
using kob::testing::waitForFile;
using kob::testing::Workstation;

class CardProcessTest : public UsersTest {
 protected:
  CardProcessTest() {
    auto b = std::make_unique<SteppedBackend>();
    stepped = b.get();
    backend = stepped;
    rt.service<Console>().setBackend(std::move(b));
    if (const char* shared = std::getenv("KOB_CARD_DIR")) {
      rt.settings().defaultPath = shared;
      return;
    }
    UserTable t = users();
    ensureBuiltins(rt, t);
    addUser("002", "ROSSI", 0x0001, ' ', "segreto");
    areas().closeAll();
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
  // The supervisor's user maintenance (ANAGUSER).
  bool runCards() {
    state().setCode(rt, kSupervisorCode);
    return ok("ANAGUSER");
  }

  SteppedBackend* stepped = nullptr;
};

class CardWorker : public CardProcessTest {};

// The second workstation: once the first has the card open ("a-open"), it
// renames user 002 ROSSINI, saves and says so ("b-saved").
TEST_F(CardWorker, Run) {
  if (!std::getenv("KOB_CARD_DIR")) GTEST_SKIP() << "started by the two-workstation test only";
  ASSERT_TRUE(waitForFile(meeting("a-open")));
  backend->text("2");
  backend->keys({key::kEnter, key::ctrlLetter('Y')});
  backend->text("ROSSINI");
  backend->keys({key::kF10, key::kEsc});
  EXPECT_TRUE(runCards());
  EXPECT_EQ(backend->scriptLeft(), 0u);
  touchFile(meeting("b-saved"));
}

TEST_F(CardProcessTest, AfterARefusedSaveTheCardShowsTheStoredValuesAndKeepsThem) {
  const std::string sealBefore = field("002", "DESCR").substr(22);
  areas().closeAll();
  Workstation other("CardWorker.Run", {"KOB_CARD_DIR=" + folder()}, folder() + "/worker.log");
  ASSERT_TRUE(other.started());
  Screen afterRefusal;
  backend->text("2");
  backend->key(key::kEnter);
  stepped->steps.push_back([&](SteppedBackend& k, const Screen&) {
    EXPECT_EQ(formName(), "anagute") << "the card is open";
    touchFile(meeting("a-open"));
    if (!other.waitFor(meeting("b-saved"))) {
      ADD_FAILURE() << "the other workstation did not save:\n" << other.log();
      k.keys({key::kEsc, key::kEsc});
      return;
    }
    k.key(key::ctrlLetter('Y'));
    k.text("BIANCHI");
    k.keys({key::kF10, key::kEnter});  // Enter closes the refusal
  });
  stepped->steps.push_back([&](SteppedBackend& k, const Screen& s) {
    afterRefusal = s;
    k.keys({key::kF10, key::kEsc});  // no change: saves what is shown; leaves the code form
  });
  EXPECT_TRUE(runCards());
  EXPECT_EQ(other.join(), 0) << other.log();
  EXPECT_TRUE(stepped->steps.empty()) << "every step ran";
  EXPECT_EQ(backend->scriptLeft(), 0u);

  EXPECT_TRUE(sawText("I dati sono stati modificati da un altro utente:"));
  EXPECT_TRUE(shows(afterRefusal, "ROSSINI")) << afterRefusal.dumpText();
  EXPECT_FALSE(shows(afterRefusal, "BIANCHI")) << "the refused change is gone";
  EXPECT_FALSE(shows(afterRefusal, "dati modificati")) << "the box is closed";
  const std::string descr = field("002", "DESCR");
  EXPECT_EQ(descr.substr(0, 20), "ROSSINI" + std::string(13, ' ')) << "the other's change stays";
  EXPECT_EQ(static_cast<unsigned char>(descr[20]), 0x01) << "rights as they were";
  EXPECT_EQ(descr.substr(22), sealBefore) << "the password as it was";
}

}  // namespace
}  // namespace kob::users::test
