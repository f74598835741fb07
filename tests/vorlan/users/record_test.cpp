// The packed user record and the password seal.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "users_fixture.h"
#include "vorlan/users/admin_password.h"
#include "vorlan/users/backup_password.h"
#include "vorlan/users/user_record.h"

namespace kob::users::test {
namespace {

std::string hmac8(const std::string& key, const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out, &len);
  return std::string(reinterpret_cast<const char*>(out), 8);
}

TEST(UserRecord, RightsWordPositionsAndBits) {
  struct Case {
    int right;
    unsigned char low, high;
  };
  const Case cases[] = {{1, 0x00, 0x80}, {2, 0x00, 0x40}, {8, 0x00, 0x01}, {9, 0x80, 0x00}, {16, 0x01, 0x00}};
  for (const Case& c : cases) {
    UserRecord r;
    r.name = "ROSSI";
    r.setRight(c.right, true);
    const std::string d = r.descr();
    ASSERT_EQ(d.size(), 30u);
    EXPECT_EQ(d.substr(0, 20), "ROSSI               ");
    EXPECT_EQ(static_cast<unsigned char>(d[20]), c.low) << c.right;
    EXPECT_EQ(static_cast<unsigned char>(d[21]), c.high) << c.right;
    EXPECT_EQ(d.substr(22), "        ");
    UserRecord back = UserRecord::parse(d, "");
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(back.holds(k), k == c.right) << c.right << " " << k;
    EXPECT_FALSE(back.hasPassword());
  }
}

TEST(UserRecord, FillerFlags) {
  UserRecord r = UserRecord::parse("X", "N" + std::string(32, ' ') + "N");
  EXPECT_TRUE(r.disabled());
  EXPECT_FALSE(r.helpShown());
  EXPECT_EQ(r.filler.size(), 35u);
  r = UserRecord::parse("X", "*");
  EXPECT_TRUE(r.loggedIn());
  EXPECT_TRUE(r.helpShown());
}

// The seals of an independent implementation (Python's hashlib.pbkdf2_hmac
// over the padded password, salt code + NUL + key, 100,000 rounds, 8 bytes).
TEST_F(UsersTest, SealIsASlowKeyDerivation) {
  struct Case {
    const char* key;  // nullptr: the default key
    const char* code;
    const char* typed;
    const char* padded;
    const char* seal;
  };
  const Case cases[] = {{nullptr, "001", "segreto", "SEGRETO ", "\x27\x8E\x8C\xBD\x64\xC6\xA2\x36"},
                        {"chiave-di-prova", "002", "SEGRETO", "SEGRETO ", "\xB1\x82\x2C\x62\x39\xF9\x5E\x40"},
                        {"chiave-di-prova", "003", "SEGRETO", "SEGRETO ", "\x1E\xA3\xD9\xD1\xEE\xC2\x4A\x19"},
                        {nullptr, "004", "abcdefghij", "ABCDEFGH", "\x8C\x2A\x5C\xA7\x8A\x52\xE6\x53"}};
  for (const Case& c : cases) {
    if (c.key) rt.settings().others["PWDKEY"] = Value::text(c.key);
    else rt.settings().others.erase("PWDKEY");
    const std::string expected(c.seal, 8);
    EXPECT_EQ(sealPassword(rt, c.code, c.typed), expected) << c.code;
    addUser(c.code, "U" + std::string(c.code), 0, ' ', c.typed);
    EXPECT_EQ(field(c.code, "DESCR").substr(22, 8), expected) << c.code;
    // The earlier form is still recognised, and told apart.
    const std::string old = hmac8(c.key ? c.key : kDefaultPasswordKey, std::string(c.code) + c.padded);
    EXPECT_EQ(legacySeal(passwordKey(rt), c.code, c.typed), old);
    EXPECT_EQ(matchSeal(rt, c.code, c.typed, expected), SealMatch::kCurrent);
    EXPECT_EQ(matchSeal(rt, c.code, c.typed, old), SealMatch::kLegacy);
    EXPECT_EQ(matchSeal(rt, c.code, "ALTRA", expected), SealMatch::kNone);
  }
  EXPECT_NE(sealPassword(rt, "001", "SEGRETO"), sealPassword(rt, "002", "SEGRETO"));
  EXPECT_EQ(sealPassword(rt, "001", "   "), "        ");
  EXPECT_EQ(matchSeal(rt, "001", "   ", "        "), SealMatch::kNone);
}

// The notice of the installation's defaults names the backup password while
// it is the default one (no setting, an empty one, or the default typed in).
TEST_F(UsersTest, TheDefaultBackupPasswordIsNoticed) {
  struct Case {
    const char* setting;  // nullptr: none
    bool noticed;
  } cases[] = {{nullptr, true}, {"", true}, {kDefaultBackupPassword, true}, {"Nostra#2026", false}};
  for (const Case& c : cases) {
    if (c.setting) rt.settings().others[kBackupPasswordSetting] = Value::text(c.setting);
    else rt.settings().others.erase(kBackupPasswordSetting);
    EXPECT_EQ(backupPasswordIsDefault(rt), c.noticed) << (c.setting ? c.setting : "(none)");
    EXPECT_EQ(shippedDefaultsWarning(rt).find("BACKUPPWD") != std::string::npos, c.noticed) << shippedDefaultsWarning(rt);
    EXPECT_EQ(backupPassword(rt), c.noticed ? kDefaultBackupPassword : c.setting);
  }
}

// The notice of the installation's defaults names the administrator's
// password while it is the shipped one, however the settings write it: none,
// empty, in clear in any case (only its first 8 characters count), or as
// its seal.
TEST_F(UsersTest, TheShippedAdministratorPasswordIsNoticed) {
  const std::string shipped = adminSettingValue(kDefaultPasswordKey, kDefaultAdminPassword);
  const std::string other = adminSettingValue(kDefaultPasswordKey, "TERZA");
  struct Case {
    const char* setting;  // nullptr: none
    bool noticed;
  } cases[] = {{nullptr, true},    {"", true},           {"kobadmin", true},     {kDefaultAdminPassword, true},
               {"ALTRAPWD", false}, {shipped.c_str(), true}, {other.c_str(), false}, {"KOBADMIN9", true}};
  for (const Case& c : cases) {
    if (c.setting) rt.settings().others["ADMINPWD"] = Value::text(c.setting);
    else rt.settings().others.erase("ADMINPWD");
    const std::string warning = shippedDefaultsWarning(rt);
    EXPECT_EQ(warning.find("La password dell'amministratore \xE8 ancora quella di installazione") != std::string::npos,
              c.noticed)
        << (c.setting ? c.setting : "(none)") << "\n" << warning;
    // The same answer as comparing the two seals.
    EXPECT_EQ(sameBytes(adminSeal(rt), sealPassword(rt, "999", kDefaultAdminPassword)), c.noticed)
        << (c.setting ? c.setting : "(none)");
  }
}

TEST_F(UsersTest, BuiltinUsersAreRestored) {
  addUser("000", "ROSSI", 0);
  addUser("999", "ADMIN", 0xFFFF, ' ', "CAMBIATA");
  addUser("005", "ADMIN", 0xFFFF);
  UserTable t = users();
  ensureBuiltins(rt, t);
  EXPECT_EQ(field("000", "DESCR").substr(0, 20), "SUPERVISOR          ");
  const std::string admin = field("999", "DESCR");
  EXPECT_EQ(admin.substr(0, 20), "ADMIN               ");
  EXPECT_EQ(admin.substr(20, 2), "\xFF\xFF");
  EXPECT_EQ(admin.substr(22), sealPassword(rt, "999", "KOBADMIN"));
  EXPECT_FALSE(t.seekCode("005"));
  // A password in clear (an older settings file) and a seal, as the settings may hold them.
  rt.settings().others["ADMINPWD"] = Value::text("ALTRAPWD");
  EXPECT_TRUE(adminPasswordInClear(rt));
  ensureBuiltins(rt, t);
  EXPECT_EQ(field("999", "DESCR").substr(22), sealPassword(rt, "999", "ALTRAPWD"));
  rt.settings().others["ADMINPWD"] = Value::text(adminSettingValue(kDefaultPasswordKey, "TERZA"));
  EXPECT_FALSE(adminPasswordInClear(rt));
  ensureBuiltins(rt, t);
  EXPECT_EQ(field("999", "DESCR").substr(22), sealPassword(rt, "999", "TERZA"));
  EXPECT_EQ(t.nextCode(), "001");
}

}  // namespace
}  // namespace kob::users::test
