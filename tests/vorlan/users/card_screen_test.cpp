// The user card screens on the headless console: the code form, the card,
// its look-up, saving and deleting, and the rights texts screen.
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "users_fixture.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/users/card_screens.h"
#include "vorlan/users/user_card_lent.h"

namespace kob::users::test {
namespace {

// Right n is bit 16 - n of the rights word, so right 1 is 0x8000, right 7 is 0x0200 and right 16
// is 0x0001.
constexpr uint16_t kRight(int n) { return static_cast<uint16_t>(1u << (16 - n)); }

// Users 001 and 002 are added on top of the built-in ones. Only 001 holds right 1. 002 holds right
// 16, is flagged '*' and has the password "segreto".
class CardScreenTest : public UsersTest {
 protected:
  CardScreenTest() {
    UserTable t = users();
    ensureBuiltins(rt, t);
    addUser("001", "MARIO", kRight(1));                      // supervises the cards
    addUser("002", "ROSSI", kRight(16), '*', "segreto");     // logged in elsewhere
    // Nothing is left open, so runCard's check that ANAGUSER closes every area starts from an
    // empty set.
    areas().closeAll();
  }
  // The rights word of a user as stored (DESCR 21-22, little-endian).
  uint16_t rightsOf(const std::string& code) {
    const std::string d = field(code, "DESCR");
    // field may leave the table open; closing it here keeps the next runCard's empty-areas check
    // meaningful.
    areas().closeAll();
    // Byte 20 is the low byte and byte 21 the high one. Each goes through unsigned char first, so
    // a byte such as 0x82 is not sign-extended before the shift.
    return static_cast<uint16_t>(static_cast<unsigned char>(d[20]) | (static_cast<unsigned char>(d[21]) << 8));
  }
  // ANAGUSER as the menu runs it, for the user `me`.
  void runCard(const std::string& me) {
    state().setCode(rt, me);
    // The keys are queued before the run, and scriptLeft being 0 proves every queued key was
    // consumed by the screens.
    EXPECT_TRUE(ok("ANAGUSER"));
    EXPECT_TRUE(areas().openAreas().empty());
    EXPECT_EQ(backend->scriptLeft(), 0u);
  }
  // After the card the cursor is back on the code: Esc leaves the code form.
  void leaveCodeForm() { backend->key(key::kEsc); }
};

// Code 7 becomes record "007". Name and password are stored upper-cased. The S in rights 1, 7 and
// 16 gives 0x8000 | 0x0200 | 0x0001 = 0x8201, which is stored as 0x01 then 0x82.
TEST_F(CardScreenTest, SupervisorCreatesAUser) {
  backend->text("7");
  backend->key(key::kEnter);
  backend->text("gialli");
  backend->key(key::kEnter);
  backend->text("pwd1");
  backend->key(key::kEnter);
  backend->text("SNNNNNSNNNNNNNNS");  // rights 1 to 16, each field ends by itself
  backend->text("N");                 // help
  backend->text(" ");                 // status
  backend->key(key::kF10);
  leaveCodeForm();
  runCard("000");
  EXPECT_TRUE(sawText("Codice utente :"));
  EXPECT_TRUE(sawText("Username  :"));
  // The password is never echoed, not even upper-cased.
  EXPECT_FALSE(sawText("PWD1"));
  const std::string d = field("007", "DESCR");
  EXPECT_EQ(d.substr(0, 20), "GIALLI" + std::string(14, ' '));
  EXPECT_EQ(static_cast<unsigned char>(d[20]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(d[21]), 0x82);  // rights 1, 7 and 16
  EXPECT_EQ(d.substr(22), sealPassword(rt, "007", "PWD1"));
  const std::string f = field("007", "FILLER");
  // FILLER[0] holds the status typed last, and FILLER[33] holds the help flag.
  EXPECT_EQ(f[0], ' ');
  EXPECT_EQ(f[33], 'N');
  EXPECT_EQ(field("007", "TIPO"), "$");
}

// User 002 on his own card can change only the password and help. The rights stay 0x0001 and the
// name stays ROSSI.
TEST_F(CardScreenTest, OwnCardKeepsRightsAndName) {
  backend->text("2");
  backend->key(key::kEnter);
  backend->text("nuova");   // the first field open to him: the password
  backend->key(key::kEnter);
  backend->text("N");       // help; rights, name and status are closed
  backend->key(key::kF10);
  leaveCodeForm();
  runCard("002");
  EXPECT_EQ(rightsOf("002"), kRight(16));
  EXPECT_EQ(field("002", "DESCR").substr(0, 20), "ROSSI" + std::string(15, ' '));
  EXPECT_EQ(field("002", "DESCR").substr(22), sealPassword(rt, "002", "NUOVA"));
  EXPECT_EQ(field("002", "FILLER")[33], 'N');
  EXPECT_EQ(field("002", "FILLER")[0], '*');
  EXPECT_FALSE(state().help());  // his own card: the run follows at once
}

// 002 opens only his own card and 001 opens others but not 999. 000 and 999 open any. An empty
// code is refused.
TEST_F(CardScreenTest, WhoOpensWhichCard) {
  struct Case {
    const char* me;
    const char* typed;
    bool opens;
  };
  const Case cases[] = {
      {"002", "1", false}, {"002", "999", false}, {"002", "", false}, {"001", "999", false},
      {"001", "2", true},  {"000", "999", true},  {"999", "2", true},
  };
  // With confirm on, a three-digit code such as "999" no longer ends the field by itself, so each
  // case types Enter explicitly.
  rt.settings().confirm = true;  // as the program runs: a full code waits for Enter
  for (const Case& c : cases) {
    // Clearing the snapshots keeps sawText to this case's screens only.
    backend->snapshots.clear();
    backend->text(c.typed);
    backend->key(key::kEnter);
    // After the refusal box is closed with Enter, the cursor stays on the code, so leaveCodeForm's
    // Esc still ends the run.
    backend->key(c.opens ? key::kEsc : key::kEnter);  // the card, or the refusal box
    leaveCodeForm();
    runCard(c.me);
    EXPECT_EQ(sawText("Username  :"), c.opens) << c.me << " " << c.typed;
    EXPECT_EQ(sawText("Valore errato o non ammesso"), !c.opens) << c.me << " " << c.typed;
  }
}

// For 001 only rights 1 to 14 are open: all S sets 0xFFFC, and the stored right 16 gives 0xFFFD.
// For 000 all 16 are open, and only right 15 set gives 0x0002.
TEST_F(CardScreenTest, RightsFifteenAndSixteenOnlyForTheSupervisor) {
  struct Case {
    const char* me;
    const char* typed;  // the rights fields open to him, in order
    uint16_t stored;
  };
  const Case cases[] = {
      {"001", "SSSSSSSSSSSSSS", static_cast<uint16_t>(0xFFFC | kRight(16))},  // 15 and 16 as they were
      {"000", "NNNNNNNNNNNNNNSN", kRight(15)},
  };
  for (const Case& c : cases) {
    backend->text("2");
    backend->key(key::kEnter);
    backend->key(key::kEnter);  // name
    backend->key(key::kEnter);  // password
    backend->text(c.typed);
    backend->text(" ");         // help
    backend->text("*");         // status
    backend->key(key::kF10);
    leaveCodeForm();
    runCard(c.me);
    EXPECT_EQ(rightsOf("002"), c.stored) << c.me;
    // A blank password field keeps the stored seal of "SEGRETO".
    EXPECT_EQ(field("002", "DESCR").substr(22), sealPassword(rt, "002", "SEGRETO")) << c.me;
  }
}

// A TIPO "?" record with code "007" carries a text for right 7, and the card shows it beside that
// right's field.
TEST_F(CardScreenTest, RightLabelsBesideTheFields) {
  {
    UserTable t = users();
    dbf::WorkArea& a = t.area();
    ASSERT_TRUE(a.append(false));
    a.put(a.fieldPos("TIPO") - 1, Value::text("?"));
    a.put(a.fieldPos("CODICE") - 1, Value::text("007"));
    a.put(a.fieldPos("DESCR") - 1, Value::text("Bilanci annuali"));
    a.commit();
    a.unlock(a.recno());
    areas().closeAll();
  }
  backend->text("2");
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  leaveCodeForm();
  runCard("000");
  EXPECT_TRUE(sawText(" 7 : N  Bilanci annuali"));  // no lookup table: the texts of the rights
  EXPECT_TRUE(sawText(" 1 : N  Supervisione"));
  // 002 holds right 16, so its field shows S.
  EXPECT_TRUE(sawText("16 : S"));
  backend->snapshots.clear();
  // Once TAB_AU loads, its item 6 (right 7) replaces the text from the table. The earlier text
  // then no longer appears.
  rt.service<forms::LookupTables>().setLoader([](std::string_view name) -> std::optional<Value> {
    if (name != "TAB_AU") return std::nullopt;
    std::vector<Value> items(16, Value::text(""));
    items[6] = Value::text("Situazioni e bilanci");
    return Value::array(std::move(items));
  });
  backend->text("2");
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  leaveCodeForm();
  runCard("000");
  EXPECT_TRUE(sawText(" 7 : N  Situazioni e bilanci"));
  EXPECT_FALSE(sawText("Bilanci annuali"));
}

// For 002 on his own card F3 is ignored and the record stays. For 000 it asks for confirmation,
// and "s" deletes only 002.
TEST_F(CardScreenTest, F3DeletesForTheSupervisorOnly) {
  backend->text("2");
  backend->key(key::kEnter);
  backend->key(key::kF3);
  backend->key(key::kEsc);  // the card: F3 means nothing here
  leaveCodeForm();
  runCard("002");
  EXPECT_FALSE(sawText("Confermi la cancellazione definitiva?"));
  EXPECT_EQ(field("002", "DESCR").substr(0, 5), "ROSSI");
  // Closing the area opened by field lets the second runCard's empty-areas check hold.
  areas().closeAll();
  backend->text("2");
  backend->key(key::kEnter);
  backend->key(key::kF3);
  backend->text("s");
  leaveCodeForm();
  runCard("000");
  EXPECT_TRUE(sawText("Confermi la cancellazione definitiva?"));
  UserTable t = users();
  EXPECT_FALSE(t.seekCode("002"));
  EXPECT_TRUE(t.seekCode("001"));
}

// Returns false; the copy key only depends on a function being registered and set in UserCardLent.
Value fakeCopy(Runtime&, Args&) { return Value::logical(false); }

TEST_F(CardScreenTest, CopyKeyOnlyWhenTheCopyExists) {
  // Without a copy function the key string has two entries separated by \xA7, and the footer shows
  // F10 and F3 only.
  EXPECT_EQ(supervisorCardKeys(rt), "-9|Memo_Anag(\"SaveUte()\")\xA7-2|Dele_Anag(\"\")");
  backend->text("2");
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  leaveCodeForm();
  runCard("000");
  EXPECT_TRUE(sawText("─F10│F3┘"));
  // The function needs both registering and setting as copyUser before the "Copia su azienda"
  // entry and the F6 key appear.
  rt.functions().add("COPYUTE", fakeCopy);
  rt.service<UserCardLent>().copyUser = {"COPYUTE", fakeCopy};
  EXPECT_NE(supervisorCardKeys(rt).find("\xA7-5#Copia su azienda|CopyUte()"), std::string::npos);
  backend->text("2");
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  leaveCodeForm();
  runCard("000");
  EXPECT_TRUE(sawText("─F10│F3│F6┘"));
}

TEST_F(CardScreenTest, LookUpListsTheUsers) {
  backend->key(key::kF2);
  // The look-up lists codes in order, so two Downs from the first row pick 002.
  backend->keys({key::kDown, key::kDown, key::kEnter});  // "000", "001", "002"
  backend->key(key::kEsc);                               // the card opened for the choice
  leaveCodeForm();
  runCard("000");
  EXPECT_TRUE(sawText("Flag Cod. Username"));
  EXPECT_TRUE(sawText("Flag: * = Attivo  N = Sospeso"));
  EXPECT_TRUE(sawText("     001  MARIO"));
  // Only 002 has the '*' flag, so only his row shows it in the flag column.
  EXPECT_TRUE(sawText("  *  002  ROSSI"));
  EXPECT_TRUE(sawText("     999  ADMIN"));
  EXPECT_TRUE(sawText("Codice    : 002"));
}

TEST_F(CardScreenTest, RightsTextsScreen) {
  // Enter closes the refusal message shown to 999.
  backend->key(key::kEnter);  // not for the administrator
  state().setCode(rt, "999");
  EXPECT_FALSE(ok("SYSABIL"));
  EXPECT_TRUE(sawText("Funzione non prevista per l'utente attivo"));
  EXPECT_FALSE(sawText("Abilitazioni procedura"));
  state().setCode(rt, "000");
  // The typed texts land on rights 2 and 3, and F10 saves them. The loop below checks records
  // "?002" to "?016".
  backend->text("Tabelle");
  backend->key(key::kEnter);
  backend->text("Banche");
  backend->key(key::kF10);
  EXPECT_TRUE(ok("SYSABIL"));
  EXPECT_TRUE(sawText("Abilitazioni procedura"));
  EXPECT_TRUE(sawText("16."));
  EXPECT_TRUE(areas().openAreas().empty());
  UserTable t = users();
  for (int k = 2; k <= 16; ++k) {
    // The code is zero-padded to three digits, so k = 2 gives "002" and k = 12 gives "012".
    std::string code = (k < 10 ? "00" : "0") + std::to_string(k);
    ASSERT_TRUE(t.area().seek(Value::text("?" + code), false, false)) << code;
    const std::string expected = k == 2 ? "Tabelle" : k == 3 ? "Banche" : "";
    // DESCR is blank-padded to 30 characters, and untouched rights hold 30 blanks.
    EXPECT_EQ(t.text("DESCR"), expected + std::string(30 - expected.size(), ' ')) << code;
  }
}

}  // namespace
}  // namespace kob::users::test
