// VRL_SUBMENU, VRL_ADDMENUITEM and VRL_ENDMENU called from expressions, and
// the menu item object's members.
#include "app/menu/menu_stack.h"

#include "app/menu/menu_objects.h"
#include "platform/lang/compiler.h"
#include "tests/app/menu/menu_fixture.h"

namespace kob::menu::testing {
namespace {

class MenuStackTest : public MenuTest {
 protected:
  void SetUp() override {
    rt.functions().add("PRG11", fakePrg11);
    // The stack starts with the empty top bar as its only menu; the expressions below refer to
    // this public variable as aStack.
    rt.service<Variables>().setPublic("ASTACK", MenuStack::start(bar));
  }
  Value eval(std::string_view text) { return evaluate(rt, text); }

  // Shared so that the menu objects returned by the expressions can be compared with it by
  // pointer.
  std::shared_ptr<widgets::Menu> bar = std::make_shared<widgets::Menu>(widgets::Menu::Kind::TopBar);
};

TEST_F(MenuStackTest, FillsNestedMenus) {
  // Opens "Movimenti" on the bar and makes its popup the top of the stack, so the following items
  // go into it until VRL_ENDMENU.
  Value popup = eval("VRL_SUBMENU(aStack, 'Movimenti')");
  // The arguments after the block are two numbers, with the second one the id, then disabled,
  // ticked and the status-bar message.
  eval("VRL_ADDMENUITEM(aStack, 'Prima Nota', {|| PRG11()}, 0, 0, .F., .T., 'Registrazioni')");
  eval("VRL_SUBMENU(aStack, 'Mastrini')");
  eval("VRL_ADDMENUITEM(aStack, 'Singolo', NIL, 0, 0, .T.)");
  eval("VRL_ENDMENU(aStack)");
  // A caption made of this single character gives a separator, as the check on mov->item(2) shows.
  rt.service<Variables>().setPublic("CLINE", Value::text("\xC4"));
  eval("VRL_ADDMENUITEM(aStack, cLine)");
  // The second VRL_ENDMENU pops "Movimenti" and returns the menu that is now on top, the bar.
  Value back = eval("VRL_ENDMENU(aStack)");
  eval("VRL_ADDMENUITEM(aStack, 'Esci', NIL, 0, -1)");

  EXPECT_EQ(MenuObject::of(back), bar) << "back on the top bar";
  ASSERT_EQ(bar->size(), 2);
  auto mov = bar->item(0).submenu;
  ASSERT_TRUE(mov);
  EXPECT_EQ(MenuObject::of(popup), mov);
  ASSERT_EQ(mov->size(), 3);
  const widgets::MenuItem& first = mov->item(0);
  EXPECT_TRUE(first.ticked);
  EXPECT_FALSE(first.disabled);
  EXPECT_EQ(first.message, "Registrazioni");
  first.action();
  EXPECT_EQ(calls(), (std::vector<std::string>{"PRG11"}));
  // "Singolo" got .T. as its disabled argument inside the nested "Mastrini".
  EXPECT_TRUE(mov->item(1).submenu->item(0).disabled);
  EXPECT_TRUE(mov->item(2).isSeparator());
  EXPECT_EQ(bar->item(1).id, -1);
}

TEST_F(MenuStackTest, ItemObjectMembers) {
  // The "&" marks the hot key and is dropped from the caption that cCaption reads.
  rt.service<Variables>().setPublic("OITEM", eval("VRL_ADDMENUITEM(aStack, 'Per &cliente', NIL, 0, -2)"));
  EXPECT_EQ(eval("oItem:cCaption").asText(), "Per cliente");
  EXPECT_EQ(eval("oItem:nId").asNumber(), -2);
  // Assigning the member changes the item held in the bar itself.
  eval("oItem:lDisabled := .T.");
  EXPECT_TRUE(bar->item(0).disabled);
  // Popping a stack that holds only the bar leaves the bar in place and returns it.
  EXPECT_EQ(eval("VRL_ENDMENU(aStack):nItems").asNumber(), 1) << "the outermost menu stays";
}

TEST_F(MenuStackTest, BadStacksGiveNil) {
  // A NIL, an empty array, a number and an array holding text are each refused with NIL, and
  // nothing is added to the bar.
  for (const char* text :
       {"VRL_SUBMENU(NIL, 'x')", "VRL_ADDMENUITEM({}, 'x')", "VRL_ENDMENU(42)", "VRL_SUBMENU({'testo'}, 'x')"})
    EXPECT_TRUE(eval(text).isNil()) << text;
  EXPECT_EQ(bar->size(), 0);
}

TEST_F(MenuStackTest, CreateMainMenuByName) {
  Value bar2 = eval("CREATEMAINMENU()");
  ASSERT_TRUE(MenuObject::of(bar2));
  EXPECT_EQ(MenuObject::of(bar2), rt.service<MainMenu>().bar());
  // The fixture's user has right 16 and company 001 has no warehouse, so the bar gets the six
  // bookkeeping menus.
  EXPECT_EQ(eval("CREATEMAINMENU():nItems").asNumber(), 8) << "six menus, \"? \" and \"Esci\"";
}

}  // namespace
}  // namespace kob::menu::testing
