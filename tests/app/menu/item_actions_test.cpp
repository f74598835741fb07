// What the items run: entry functions with their arguments, the colour
// editor with the current colours, web pages and company documents opened
// outside, placeholders that run nothing.
#include "app/menu/external_opener.h"
#include "platform/console/keys.h"
#include "tests/app/menu/menu_fixture.h"
#include "vorlan/forms/colour_slots.h"

namespace kob::menu::testing {
namespace {

// Notes the call with T or F for its first argument as a logical.
Value fakeXbrl(Runtime& rt, Args& a) {
  return logged(rt, std::string("ISTANZAXBRL ") + (a[0].asLogical() ? "T" : "F"));
}
// Notes the length of the colours text it receives; the colour item passes 30 characters.
Value fakeColours(Runtime& rt, Args& a) { return logged(rt, "APPCOLORSHOW " + std::to_string(a[0].asText().size())); }
Value fakeSosp(Runtime& rt, Args& a) { return logged(rt, std::string("PRG32_SOSP ") + (a[0].asLogical() ? "T" : "F")); }

class ItemActionsTest : public MenuTest {
 protected:
  void SetUp() override {
    rt.functions().add("GESTANA", fakeGestana);
    rt.functions().add("ISTANZAXBRL", fakeXbrl);
    rt.functions().add("APPCOLORSHOW", fakeColours);
    rt.functions().add("PRG32_SOSP", fakeSosp);
    rt.service<ExternalOpener>().setLauncher([this](const std::string& target) {
      opened.push_back(target);
      return launcherWorks;
    });
    // Company documents are expected at this folder plus the file name.
    rt.settings().defaultPath = "/dati/2026/ROSSI.001/";
    setCompany("001", true);
    company.logInSupervisor();  // the rights without the company's tables
  }
  // Finds the item by the captions from the bar down, requires it to exist and be enabled, then
  // runs its action directly.
  void choose(const std::vector<std::string>& path) {
    widgets::MenuItem* item = findItem(*rt.service<MainMenu>().bar(), path);
    ASSERT_NE(item, nullptr) << path.back();
    ASSERT_FALSE(item->disabled) << path.back();
    item->action();
  }

  std::vector<std::string> opened;
  bool launcherWorks = true;
};

// Eight items are chosen but only seven calls are expected: the "Etichette" placeholder runs
// nothing.
TEST_F(ItemActionsTest, EntryFunctionsGetTheirArguments) {
  build();
  choose({"Archivi", "Anagrafiche", "Clienti"});
  choose({"Archivi", "Anagrafiche", "Vettori"});
  choose({"Situazione", "Bilancio d'esercizio", "Documenti di bilancio", "Istanze XBRL",
          "Istanza XBRL - prosp. contab. + nota integr."});
  choose(
      {"Situazione", "Bilancio d'esercizio", "Documenti di bilancio", "Istanze XBRL", "Istanza XBRL - prosp. contab."});
  choose({"Stampe", "Registro IVA", "Per cassa"});
  choose({"Stampe", "Lista fatture sospese"});
  choose({"Servizio", "Gestione utenti", "Personalizza interfaccia", "Colori"});
  choose({"Stampe", "Clienti", "Etichette"});  // a placeholder
  // Calls keep the order of the choices; "Per cassa" passes true to PRG32_SOSP and "Lista fatture
  // sospese" passes false.
  EXPECT_EQ(calls(), (std::vector<std::string>{"GESTANA C", "GESTANA V", "ISTANZAXBRL T", "ISTANZAXBRL F",
                                               "PRG32_SOSP T", "PRG32_SOSP F", "APPCOLORSHOW 30"}));
  EXPECT_TRUE(opened.empty());
}

TEST_F(ItemActionsTest, PagesAndDocumentsOpenOutside) {
  build();
  choose({"? ", "Note di versione"});
  choose({"Situazione", "Bilancio d'esercizio", "Documenti di bilancio", "Verbale approvazione"});
  choose({"Situazione", "Bilancio d'esercizio", "Documenti di bilancio", "Collegio sindacale"});
  ASSERT_EQ(opened.size(), 3u);
  // The release notes open as a web page; only the scheme is checked.
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
  EXPECT_EQ(opened[1], "/dati/2026/ROSSI.001/verb.doc");
  EXPECT_EQ(opened[2], "/dati/2026/ROSSI.001/cs");
  EXPECT_TRUE(calls().empty());
}

// When the launcher fails, a message box is shown. The Enter queued before the choice closes it,
// and an empty script afterwards proves the box consumed it.
TEST_F(ItemActionsTest, AFailedOpeningIsReported) {
  launcherWorks = false;
  build();
  script.key(key::kEnter);  // closes the message
  choose({"Situazione", "Bilancio d'esercizio", "Documenti di bilancio", "Relazione sulla gestione"});
  EXPECT_EQ(script.scriptLeft(), 0u) << "a message box waited for the key";
  EXPECT_EQ(opened, (std::vector<std::string>{"/dati/2026/ROSSI.001/rg.doc"}));
}

}  // namespace
}  // namespace kob::menu::testing
