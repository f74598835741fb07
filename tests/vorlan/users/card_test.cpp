// Saving the user card and who may open which card.
#include <gtest/gtest.h>

#include "users_fixture.h"
#include "platform/lang/variables.h"
#include "vorlan/users/card_fields.h"
#include "vorlan/users/user_card.h"

namespace kob::users::test {
namespace {

class CardTest : public UsersTest {
 protected:
  CardTest() {
    UserTable t = users();
    ensureBuiltins(rt, t);
    addUser("001", "MARIO", 0x8000);                   // right 1
    addUser("002", "ROSSI", 0x0001, ' ', "segreto");   // right 16
  }
};

TEST_F(CardTest, SavedRightsPasswordAndFlags) {
  state().setCode(rt, "002");
  UserTable t = users();
  ASSERT_TRUE(t.seekCode("002"));
  UserCard card = UserCard::of("002", t.current());
  EXPECT_EQ(card.name, "ROSSI");
  EXPECT_EQ(card.rights[15], 'S');
  EXPECT_EQ(card.rights[0], 'N');
  card.rights = {'S', 'N', 'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'};
  card.help = 'N';
  ASSERT_TRUE(saveCard(rt, t, card));
  std::string d = field("002", "DESCR");
  EXPECT_EQ(static_cast<unsigned char>(d[21]), 0x82);
  EXPECT_EQ(static_cast<unsigned char>(d[20]), 0x00);
  EXPECT_EQ(d.substr(22), sealPassword(rt, "002", "SEGRETO"));  // blank keeps the stored one
  EXPECT_EQ(field("002", "FILLER")[33], 'N');
  EXPECT_FALSE(state().help());
  card.newPassword = "nuova";
  ASSERT_TRUE(saveCard(rt, t, card));
  EXPECT_EQ(field("002", "DESCR").substr(22), sealPassword(rt, "002", "NUOVA"));
  UserCard fresh;
  fresh.code = t.nextCode();
  fresh.name = "verdi";
  fresh.rights.fill('N');
  fresh.status = 'N';
  ASSERT_TRUE(saveCard(rt, t, fresh));
  EXPECT_EQ(field("003", "DESCR"), "VERDI" + std::string(15, ' ') + std::string(2, '\0') + std::string(8, ' '));
  EXPECT_EQ(field("003", "FILLER")[0], 'N');
  EXPECT_FALSE(state().help());  // another user's card leaves the run's flag alone
}

TEST_F(CardTest, WhoMayOpenWhichCard) {
  struct Case {
    const char* me;
    const char* card;
    bool allowed;
  };
  const Case cases[] = {{"000", "999", true}, {"000", "002", true}, {"999", "002", true}, {"999", "999", true},
                        {"001", "002", true}, {"001", "999", false}, {"002", "002", true}, {"002", "001", false},
                        {"002", "003", false}};
  for (const Case& c : cases) {
    state().setCode(rt, c.me);
    EXPECT_EQ(mayOpenCard(rt, c.card), c.allowed) << c.me << " " << c.card;
  }
  EXPECT_EQ(waits(), 0);
}

}  // namespace
}  // namespace kob::users::test

namespace kob::users::test {
namespace {

// The administrator's password is the installation's: the card neither
// changes it nor lets it be typed, and says where it is set instead.
TEST_F(CardTest, TheAdministratorsPasswordIsSetInTheSettingsFile) {
  state().setCode(rt, "999");
  UserTable t = users();
  ASSERT_TRUE(t.seekCode("999"));
  const std::string before = field("999", "DESCR").substr(22);
  UserCard card = UserCard::of("999", t.current());
  card.newPassword = "CAMBIATA";
  ASSERT_TRUE(saveCard(rt, t, card));
  EXPECT_EQ(field("999", "DESCR").substr(22), before);
  ensureBuiltins(rt, t);  // nothing to restore: the record still holds the configured seal
  EXPECT_EQ(field("999", "DESCR").substr(22), before);

  PrivateScope scope(rt);
  scope.declare("COD", Value::text("$999"));
  EXPECT_FALSE(ok("PWDEDIT"));
  scope.declare("COD", Value::text("$002"));
  EXPECT_TRUE(ok("PWDEDIT"));
  EXPECT_NE(std::string(kAdminPasswordNote).find("kob --password-admin"), std::string::npos);
}

}  // namespace
}  // namespace kob::users::test
