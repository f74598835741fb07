// BRWLOOP and VRL_TBMOUSE on a browser built by the caller: clicks on the
// key bar and on the frame buttons become keys, clicks on rows move, and
// the after-key expression runs after every event that goes on.
#include <gtest/gtest.h>

#include <memory>

#include "picklist_fixture.h"
#include "platform/console/keys.h"
#include "platform/lang/variables.h"
#include "platform/widgets/browser.h"
#include "vorlan/forms/keys/keybar.h"

namespace kob::forms::test {
namespace {

using namespace kob::key;

class BrowseLoopTest : public PickListTest {
 protected:
  // A browser on rows 5..7, columns 11..30, over three items; the frame
  // would be one cell around it; the bar "↑│↓│◄┘" on row 8 from column 20.
  BrowseLoopTest() : index(std::make_shared<int>(1)) {
    b = makeRef<widgets::TableBrowser>(rt, 5, 11, 7, 30);
    b->setSource(widgets::BrowseSource::overIndex(index, [] { return 3; }));
    widgets::BrowseColumn c;
    c.width = 20;
    c.value = [this] { return Value::text("riga " + std::to_string(*index)); };
    b->addColumn(std::move(c));
    bar = KeyBar::build(KeyList::parse("5\xA7" "24\xA7" "13"));
    rt.service<KeyClickMap>().set(bar.clickMap());
  }
  int loop(const Value& afterKey = Value()) {
    return static_cast<int>(
        call("BRWLOOP", {Value::object(Ref<Object>(b.get())), afterKey, num(8), num(20), num(20 + bar.length() - 1)})
            .asNumber());
  }

  std::shared_ptr<int> index;
  Ref<widgets::TableBrowser> b;
  KeyBar bar;
};

TEST_F(BrowseLoopTest, ClicksOnTheBarAndFrameBecomeKeys) {
  struct Case {
    KeyEvent click;
    int ends;
    int row;
  };
  const Case cases[] = {
      {{kLeftDown, 0, 8, 24}, kEnter, 1},  // the Enter label (columns 24-25)
      {{kLeftDown, 0, 8, 22}, kEnter, 2},  // Down, then Enter from the script
      {{kLeftDown, 0, 4, 30}, kEsc, 1},    // "X" on the frame's top row
      {{kLeftDown, 0, 7, 15}, kEnter, 3},  // a row: moves there
  };
  for (const Case& c : cases) {
    *index = 1;
    b->goTop();
    backend->event(c.click);
    backend->key(kEnter);
    EXPECT_EQ(loop(), c.ends);
    EXPECT_EQ(*index, c.row);
    backend->clearScript();
  }
}

TEST_F(BrowseLoopTest, AfterKeyRunsForEventsThatGoOn) {
  rt.service<Variables>().setPublic("NLOOP", num(0));
  backend->keys({kDown, kDown, kEnter});
  EXPECT_EQ(loop(txt("NLOOP := NLOOP + 1")), kEnter);
  EXPECT_EQ(rt.service<Variables>().find("NLOOP")->asNumber(), 2);
}

TEST_F(BrowseLoopTest, NotABrowserDoesNothing) {
  EXPECT_EQ(call("BRWLOOP", {txt("x")}).asNumber(), 0);
  EXPECT_EQ(call("VRL_TBMOUSE", {num(1)}).asNumber(), 0);
}

}  // namespace
}  // namespace kob::forms::test
