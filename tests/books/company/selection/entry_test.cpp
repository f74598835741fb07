// PRG511 and LOGGAUTENTE.
#include <gtest/gtest.h>

#include "books/company/selection/selection_entry.h"
#include "platform/console/keys.h"
#include "selection_fixture.h"

namespace kob::company::test {
namespace {

// Helpers that act inside company 001 through inCompany.
class EntryTest : public SelectionTest {
 protected:
  // The first character of the user's FILLER. If the assert inside the lambda fails, it returns
  // from the lambda only, leaving filler empty, and substr gives "".
  std::string loginFlag(const std::string& code) {
    std::string filler;
    inCompany([&] {
      auto t = users::UserTable::open(rt);
      ASSERT_TRUE(t && t->seekCode(code));
      filler = t->text("FILLER");
    });
    return filler.substr(0, 1);
  }
  // Success means a logical true result; afterwards no work area may remain open.
  bool logga(const char* flag) {
    bool ok = false;
    inCompany([&] {
      Value v = call("LOGGAUTENTE", {Value::text(flag)});
      ok = v.isLogical() && v.asLogical();
      EXPECT_TRUE(rt.service<dbf::WorkAreas>().openAreas().empty());
    });
    return ok;
  }
};

// With /R:DJQ, PRG511 shows the refusal, exits with -1 and leaves CODAZ, CODAN and the data path
// as they were. The single Enter is consumed.
TEST_F(EntryTest, LauncherRefusesTheChange) {
  setArguments({"/R:DJQ"});
  backend->key(key::kEnter);
  EXPECT_EQ(exitCode([this] { call("PRG511"); }), -1);
  EXPECT_TRUE(backend->showed("Cambio azienda/anno consentito"));
  EXPECT_TRUE(backend->showed("solo dal menu di QDJ"));
  EXPECT_FALSE(backend->showed("Cartella dati"));
  EXPECT_EQ(variable("CODAZ"), "001");
  EXPECT_EQ(variable("CODAN"), "2024");
  EXPECT_EQ(rt.settings().defaultPath, root + "2024/rossi.001");
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

// SETTAFLAGMAGA is stubbed to return true; MAGA is set from it even on the launcher path.
TEST_F(EntryTest, LauncherStillSetsTheWarehouseFlag) {
  setArguments({"/R:DJQ"});
  rt.functions().add("SETTAFLAGMAGA", [](Runtime&, Args&) { return Value::logical(true); });
  backend->key(key::kEnter);
  call("PRG511");
  EXPECT_TRUE(rt.service<Variables>().find("MAGA")->asLogical());
}

// Enter, then "2" and F10, picks company 002; the window title then shows its folder.
TEST_F(EntryTest, MenuItemRunsTheSelection) {
  backend->key(key::kEnter);
  backend->text("2");
  backend->key(key::kF10);
  EXPECT_EQ(exitCode([this] { call("PRG511"); }), -1);
  EXPECT_EQ(variable("CODAZ"), "002");
  EXPECT_EQ(backend->title(), "Kobix - " + root + "2024/bianchi.002");
}

TEST_F(EntryTest, LoginFlagSetAndCleared) {
  rt.service<users::UserState>().setCode(rt, "001");
  struct Case {
    const char* flag;
    bool written;
    const char* stored;
  };
  // The cases run in turn on one record. "N" writes nothing, so the previous "*" stays; an empty
  // flag stores a blank.
  const Case cases[] = {{"*", true, "*"}, {" ", true, " "}, {"*", true, "*"}, {"N", false, "*"}, {"", true, " "}};
  for (const Case& c : cases) {
    EXPECT_EQ(logga(c.flag), c.written) << c.flag;
    EXPECT_EQ(loginFlag("001"), c.stored) << c.flag;
  }
}

// Both an unknown code (123) and an empty one report failure.
TEST_F(EntryTest, LoginFlagWithoutTheRecord) {
  rt.service<users::UserState>().setCode(rt, "123");
  EXPECT_FALSE(logga("*"));
  rt.service<users::UserState>().setCode(rt, "");
  EXPECT_FALSE(logga("*"));
}

// A table the caller opened stays open after LOGGAUTENTE.
TEST_F(EntryTest, LoginFlagLeavesTheCallersTablesOpen) {
  rt.service<users::UserState>().setCode(rt, "001");
  inCompany([&] {
    open("tabe");
    Value v = call("LOGGAUTENTE", {Value::text("*")});
    EXPECT_TRUE(v.asLogical());
    EXPECT_NE(rt.service<dbf::WorkAreas>().find("tabe"), nullptr);
  });
  EXPECT_EQ(loginFlag("001"), "*");
}

}  // namespace
}  // namespace kob::company::test
