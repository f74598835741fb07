// The texts of rights 2 to 16.
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "users_fixture.h"
#include "vorlan/users/right_texts.h"

namespace kob::users::test {
namespace {

TEST_F(UsersTest, RightTextsOnlyForTheSupervisor) {
  RightTexts texts;
  state().setCode(rt, "999");
  // The Enter queued here is read by the refusal message, so the load for code 999 returns false
  // instead of waiting for a key; code 000 is then let through.
  backend->key(key::kEnter);
  EXPECT_FALSE(loadRightTexts(rt, texts));
  EXPECT_TRUE(sawText("Funzione non prevista per l'utente attivo"));
  state().setCode(rt, "000");
  ASSERT_TRUE(loadRightTexts(rt, texts));
  for (const std::string& t : texts) EXPECT_EQ(t, std::string(30, ' '));
  texts[0] = "Tabelle";
  texts[14] = "Menu esteso";
  ASSERT_TRUE(saveRightTexts(rt, texts));
  EXPECT_NE(areas().find("tabe"), nullptr);  // the screen closes the tables, not the save
  areas().closeAll();
  RightTexts back;
  ASSERT_TRUE(loadRightTexts(rt, back));
  EXPECT_EQ(back[0], "Tabelle" + std::string(23, ' '));
  EXPECT_EQ(back[14], "Menu esteso" + std::string(19, ' '));
  EXPECT_EQ(back[5], std::string(30, ' '));
  UserTable t = users();
  // One record for each of rights 2 to 16. The count is still 15 after a load, a save and a second
  // load, so the save rewrites the records and adds none.
  EXPECT_EQ(t.area().table().recCount(), 15u);  // created once
  areas().closeAll();
}

}  // namespace
}  // namespace kob::users::test
