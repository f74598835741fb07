// The entries of the menu "Mastrini" driven through their forms on the
// headless console: the single ledger (PRG121, form "mastrs") shown as a
// browse, the multiple ledgers of customers (PRG1222, form "mastrm") into a
// text file chosen in the device menu, and the history over two year
// folders (PRG123, form "mastrst") shown as a browse; the figures on the
// screen and in the file are checked by hand.
#include <gtest/gtest.h>

#include "tests/books/ledgers/ledger_fixture.h"
#include "tests/support/fake_app.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/picklist/picklist_functions.h"
#include "vorlan/users/user_state.h"

namespace kob::ledgers::test {
namespace {

class LedgerWalkApp : public Object {
 public:
  std::string_view className() const override { return "LEDGERWALKAPP"; }
  std::string cOutPath, cTmpPath, cUser;
};

class LedgerWalkTest : public LedgerTest {
 protected:
  LedgerWalkTest() {
    kob::testing::installFakeApp<LedgerWalkApp>(rt, {{"cOutPath", &LedgerWalkApp::cOutPath},
                                                     {"cTmpPath", &LedgerWalkApp::cTmpPath},
                                                     {"cUser", &LedgerWalkApp::cUser}});
    LedgerWalkApp& app = kob::testing::fakeApp<LedgerWalkApp>(rt);
    app.cOutPath = app.cTmpPath = dir + "/";
    rt.service<users::UserState>().setCode(rt, "000");
    rt.service<os::Desktop>().setOpener([this](const std::string& path, std::string&) {
      opened.push_back(path);
      return true;
    });
    forms::registerPickListFunctions(rt);
    for (const char* form : {"mastrs", "mastrm", "mastrst"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
  }
  // Whether a screen the program waited on showed both texts.
  bool sawTogether(const std::string& a, const std::string& b) const {
    for (const Screen& s : backend->snapshots) {
      const std::string text = s.dumpText();
      if (text.find(a) != std::string::npos && text.find(b) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> opened;
};

// Carry 100.00 / 30.00 before March; March and April 50.00 / 20.25: the
// browse from 1 March shows the balance 120.00 and then 99.75.
TEST_F(LedgerWalkTest, SingleLedgerFromItsForm) {
  row(day(1, 10), "P ", "P", "A", "G", "100104", 100.00, 0, "PRIMA");
  row(day(2, 5), "P ", "P", "A", "G", "100104", 0, 30.00, "SECONDA");
  row(day(3, 1), "P ", "P", "A", "G", "100104", 50.00, 0, "TERZA");
  row(day(4, 20), "P ", "P", "A", "G", "100104", 0, 20.25, "QUARTA");
  areas().closeAll();
  backend->key(key::kEnter);  // kind "G"
  backend->text("100104");    // a full field moves on by itself
  backend->text("01032026");
  backend->key(key::kF10);
  backend->key(key::kF9);     // the rows listed printed
  for (int i = 0; i < 6; ++i) backend->key(key::kDown);
  backend->key(key::kEnter);  // "Crea file di testo"
  backend->pause(1000);       // no key while printing: a key would stop the print
  backend->key(key::kEsc);    // leaves the browse
  backend->key(key::kEsc);    // leaves the form
  call("PRG121");
  EXPECT_TRUE(sawText("Mastrino del conto : G100104")) << backend->snapshots.back().dumpText();
  EXPECT_TRUE(sawTogether("TERZA", "120,00"));
  EXPECT_TRUE(sawTogether("QUARTA", "99,75"));
  EXPECT_TRUE(sawText("Riporto :"));
  EXPECT_FALSE(sawText("PRIMA"));
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = readText(opened.back());
  EXPECT_EQ(squeeze(lineWith(text, "Riporto :")), "Riporto : 100,00 30,00 70,00") << text;
  EXPECT_EQ(squeeze(lineWith(text, "Totali :")), "Totali : 150,00 50,25 99,75") << text;
  EXPECT_EQ(lineWith(text, "PRIMA"), "") << text;
}

// The main menu's screen under the single ledger comes back whole when
// the browse and then the form are left with Esc.
TEST_F(LedgerWalkTest, LeavingTheLedgerGivesBackTheScreenUnderIt) {
  row(day(3, 1), "P ", "P", "A", "G", "100104", 50.00, 0, "TERZA");
  areas().closeAll();
  Screen& screen = rt.service<Console>().screen();
  for (int r = 0; r < screen.rows(); ++r)
    screen.write(r, 0, std::string(static_cast<size_t>(screen.cols()), static_cast<char>('a' + r % 26)), 0x1E);
  const std::string before = screen.dumpText();
  backend->key(key::kEnter);  // kind "G"
  backend->text("100104");
  backend->text("01012026");
  backend->key(key::kF10);
  backend->key(key::kEsc);  // leaves the browse
  backend->key(key::kEsc);  // leaves the form
  call("PRG121");
  ASSERT_TRUE(sawText("Mastrino del conto : G100104"));
  EXPECT_TRUE(screen.dumpText() == before) << screen.dumpText();
  // The form shown again after the browse stands over the menu, not over
  // what the browse left.
  const std::string again = backend->snapshots.back().dumpText();
  EXPECT_EQ(again.find("TERZA"), std::string::npos) << again;
}

// The form names the account as it is typed, and names the new one when the
// account changes; the browse heads its columns, shows the carried figures
// in line with them just above, and its key bar says what F9 does.
TEST_F(LedgerWalkTest, SingleLedgerShowsNamesAndHeadings) {
  dbf::WorkArea& pdc = area("pdc");
  for (const auto& [code, name] : {std::pair{"100104", "CASSA CONTANTI"}, std::pair{"100105", "BANCA DEPOSITI"}}) {
    ASSERT_TRUE(pdc.append(false));
    pdc.put(pdc.fieldPos("CODICE") - 1, txt(code));
    pdc.put(pdc.fieldPos("DENOMI") - 1, txt(name));
    ASSERT_TRUE(pdc.commit());
  }
  row(day(1, 10), "P ", "P", "A", "G", "100105", 100.00, 0, "PRIMA");
  row(day(3, 1), "P ", "P", "A", "G", "100105", 0, 30.00, "TERZA");
  areas().closeAll();
  backend->key(key::kEnter);  // kind "G"
  backend->text("100104");    // a full field moves on by itself
  backend->key(key::kUp);
  backend->text("100105");
  backend->text("01022026");
  backend->key(key::kF10);
  backend->key(key::kEsc);  // leaves the browse
  backend->key(key::kEsc);  // leaves the form
  call("PRG121");
  auto shows = [&](const std::string& a, const std::string& without) {
    for (const Screen& sc : backend->snapshots) {
      const std::string t = sc.dumpText();
      if (t.find(a) != std::string::npos && t.find(without) == std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(shows("CASSA CONTANTI", "BANCA DEPOSITI"));
  EXPECT_TRUE(shows("BANCA DEPOSITI", "CASSA CONTANTI"));
  bool headed = false, keyed = false;
  for (const Screen& sc : backend->snapshots) {
    std::vector<std::string> rows;
    for (int r = 0; r < sc.rows(); ++r) rows.push_back(sc.rowText(r));
    for (size_t r = 2; r < rows.size(); ++r) {
      const std::string& h = rows[r];
      const size_t dare = h.find("Dare"), avere = h.find("Avere"), saldo = h.find("Saldo");
      if (h.find("Data") == std::string::npos || h.find("Documento") == std::string::npos || dare == std::string::npos ||
          avere == std::string::npos || saldo == std::string::npos || h.find("Descrizione") == std::string::npos)
        continue;
      // the carried figures in line with the headings: 100,00 and the balance 100,00
      const std::string& carry = rows[r - 2].find("Riporto :") != std::string::npos ? rows[r - 2] : rows[r - 1];
      headed = carry.find("Riporto :") != std::string::npos && carry.substr(dare - 2, 6) == "100,00" &&
               carry.substr(saldo - 1, 6) == "100,00";
      if (!headed) ADD_FAILURE() << h << "\n" << carry;
    }
    for (const std::string& r : rows)
      if (r.find("F9 Stampa") != std::string::npos) keyed = true;
  }
  EXPECT_TRUE(headed) << backend->snapshots.back().dumpText();
  EXPECT_TRUE(keyed) << backend->snapshots[backend->snapshots.size() - 2].dumpText();
}

// An account kept by customer sub-accounts: the form shows "S/Conto :" in
// the label column of the sub-account field (the labels above it stay), and
// the ledger of sub-account 000007 leaves the other sub-account's rows out.
TEST_F(LedgerWalkTest, SingleLedgerOfASubAccount) {
  dbf::WorkArea& pdc = area("pdc");
  ASSERT_TRUE(pdc.append(false));
  pdc.put(pdc.fieldPos("CODICE") - 1, txt("300101"));
  pdc.put(pdc.fieldPos("DENOMI") - 1, txt("MERCI"));
  pdc.put(pdc.fieldPos("SCONTO") - 1, txt("C"));
  ASSERT_TRUE(pdc.commit());
  party("C", "000007", "ROSSI SPA", "");
  row(day(3, 1), "P ", "P", "A", "G", "300101", 70.00, 0, "SETTE");
  dbf::WorkArea& mov = area("mov");
  ASSERT_TRUE(mov.lockRecord(mov.recno(), false));
  mov.put(mov.fieldPos("SCONTO") - 1, txt("000007"));
  ASSERT_TRUE(mov.commit());
  mov.unlock(0);
  row(day(3, 2), "P ", "P", "A", "G", "300101", 8.00, 0, "OTTO");
  areas().closeAll();
  backend->key(key::kEnter);
  backend->text("300101");
  backend->text("000007");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  call("PRG121");
  EXPECT_TRUE(sawTogether("S/Conto :", "Conto      : 300101"));
  EXPECT_TRUE(sawTogether("SETTE", "70,00"));
  EXPECT_FALSE(sawText("OTTO"));
  EXPECT_TRUE(sawText("S/C 000007"));
}

// Customers 000001 .. 000003 of which 000002 has no row: one file with the
// ledgers of 000001 and 000003 only.
TEST_F(LedgerWalkTest, MultipleLedgersOfCustomersIntoATextFile) {
  for (const char* code : {"000001", "000002", "000003"}) party("C", code, "CLIENTE", "");
  row(day(3, 1), "V ", "V", "A", "C", "000001", 10.00, 0, "FATTURA UNO");
  row(day(3, 2), "V ", "V", "A", "C", "000003", 30.00, 0, "FATTURA TRE");
  row(day(4, 2), "P ", "P", "A", "C", "000003", 0, 12.50, "INCASSO TRE");
  areas().closeAll();
  backend->key(key::kF10);
  for (int i = 0; i < 6; ++i) backend->key(key::kDown);
  backend->key(key::kEnter);  // "Crea file di testo"
  call("PRG1222");
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = readText(opened.back());
  EXPECT_NE(text.find("Conto : C000001"), std::string::npos) << text;
  EXPECT_NE(text.find("Conto : C000003"), std::string::npos) << text;
  EXPECT_EQ(text.find("Conto : C000002"), std::string::npos) << text;
  EXPECT_EQ(squeeze(lineWith(text, "INCASSO TRE")), "02/04/2026 P 000001 12,50 17,50 INCASSO TRE") << text;
  EXPECT_EQ(squeeze(lineWith(text, "FATTURA UNO")), "01/03/2026 V 000001 10,00 10,00 FATTURA UNO") << text;
}

// The three entries of "Multiplo": each prints the accounts of its kind only.
TEST_F(LedgerWalkTest, MultipleLedgerEntriesByKind) {
  party("C", "000001", "CLIENTE", "");
  party("F", "000002", "FORNITORE", "");
  dbf::WorkArea& pdc = area("pdc");  // the chart accounts are walked in `pdc`
  ASSERT_TRUE(pdc.append(false));
  pdc.put(pdc.fieldPos("CODICE") - 1, txt("100104"));
  pdc.put(pdc.fieldPos("DENOMI") - 1, txt("CASSA"));
  ASSERT_TRUE(pdc.commit());
  row(day(5, 1), "P ", "P", "A", "G", "100104", 1.00, 0, "CASSA");
  row(day(5, 2), "P ", "P", "A", "C", "000001", 2.00, 0, "CLIENTE");
  row(day(5, 3), "P ", "P", "A", "F", "000002", 0, 3.00, "FORNITORE");
  areas().closeAll();
  struct Case {
    const char* entry;
    const char* shown;
  };
  const Case cases[] = {{"PRG1221", "Conto : G100104"}, {"PRG1222", "Conto : C000001"}, {"PRG1223", "Conto : F000002"}};
  for (const Case& c : cases) {
    backend->key(key::kF10);
    for (int i = 0; i < 6; ++i) backend->key(key::kDown);
    backend->key(key::kEnter);
    opened.clear();
    call(c.entry);
    ASSERT_EQ(opened.size(), 1u) << c.entry;
    const std::string text = readText(opened.back());
    EXPECT_NE(text.find(c.shown), std::string::npos) << c.entry << "\n" << text;
    int accounts = 0;
    for (size_t at = text.find("Conto : "); at != std::string::npos; at = text.find("Conto : ", at + 1)) ++accounts;
    EXPECT_EQ(accounts, 1) << c.entry << "\n" << text;
  }
}

// The history over 2025 and 2026: the rows of both years, the balance
// running on from one year to the next.
TEST_F(LedgerWalkTest, HistoryFromItsForm) {
  areas().closeAll();
  const fs::path root = fs::path(dir) / "dati";
  for (int y : {2025, 2026}) {
    fs::create_directories(root / std::to_string(y) / "az.001");
    rt.settings().defaultPath = (root / std::to_string(y) / "az.001").string();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov")}));
    const Date d = Date::fromYmd(y, 6, 30);
    row(d, "P ", "P", "A", "G", "100104", y == 2025 ? 40.00 : 5.00, 0, y == 2025 ? "VECCHIO" : "NUOVO");
    areas().closeAll();
  }
  backend->key(key::kEnter);  // kind "G"
  backend->text("100104");
  backend->text("2025");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  call("PRG123");
  EXPECT_TRUE(sawTogether("VECCHIO", "40,00")) << backend->snapshots.back().dumpText();
  EXPECT_TRUE(sawTogether("NUOVO", "45,00"));
  EXPECT_TRUE(sawText("dal 01/01/2025 al 31/12/2026"));
}

}  // namespace
}  // namespace kob::ledgers::test

namespace kob::ledgers::test {
namespace {

// A document opened from the ledger's "Documento" cell goes through the
// journal's own entry with its type, number and date typed for it; when
// the document comes back with another amount, the running balances shown
// are the new ones.
TEST_F(LedgerWalkTest, ADrillDownThatChangesAnAmountShowsTheNewBalances) {
  row(day(1, 10), "P ", "P", "A", "G", "100104", 100.00, 0, "PRIMA");
  row(day(2, 5), "P ", "P", "A", "G", "100104", 0, 30.00, "SECONDA");
  row(day(3, 1), "P ", "P", "A", "G", "100104", 50.00, 0, "TERZA");
  row(day(4, 20), "P ", "P", "A", "G", "100104", 0, 20.25, "QUARTA");
  areas().closeAll();
  static std::string typed;  // what the journal's entry was given
  typed.clear();
  rt.functions().add("PRG11", [](Runtime& r, Args& a) {
    EXPECT_TRUE(a[0].isLogical() && a[0].asLogical());
    typed = r.service<Variables>().text("MTDOC") + "|" + r.service<Variables>().text("MNDOC") + "|";
    for (std::optional<KeyEvent> ev; (ev = r.service<Console>().queue().poll()) && ev->code != key::kF10;)
      typed += ev->code == key::kTab ? '>' : static_cast<char>(ev->code);
    dbf::WorkArea* mov = r.service<dbf::WorkAreas>().find("mov");
    for (mov->goTop(); !mov->eof(); mov->skip(1))
      if (trimmed(mov->text("DESCR")) == "TERZA") {
        EXPECT_TRUE(mov->lockRecord(mov->recno(), false));
        mov->put(mov->fieldPos("DARE") - 1, Value::number(80, 12, 2));
        EXPECT_TRUE(mov->commit());
        EXPECT_TRUE(mov->unlock(0));
      }
    return Value();
  });
  backend->key(key::kEnter);  // kind "G"
  backend->text("100104");
  backend->text("01032026");
  backend->key(key::kF10);
  backend->key(key::kRight);  // the farthest cell that leads on: "Descrizione"
  backend->key(key::kLeft);   // back on "Documento"
  backend->key(key::kF4);     // the document of the first row
  backend->key(key::kEsc);    // leaves the browse
  backend->key(key::kEsc);    // leaves the form
  call("PRG121");
  EXPECT_EQ(typed, "P |000001|P>000001" "01032026");
  EXPECT_TRUE(sawTogether("TERZA", "120,00"));
  EXPECT_TRUE(sawTogether("TERZA", "150,00"));
  EXPECT_TRUE(sawTogether("QUARTA", "129,75"));
}

}  // namespace
}  // namespace kob::ledgers::test
