// "Prima Nota" through the real form engine: the document form, the
// journal grid and the save, typed as a user types them; the checker of the
// books after every scenario.
#include <gtest/gtest.h>

#include <algorithm>

#include "prima_nota_fixture.h"
#include "vorlan/forms/colour_slots.h"

namespace kob::journal::test {
namespace {

TEST_F(PrimaNota, TypedSavedReopenedChangedAndSavedAgain) {
  openDocument("", "15032026");
  accountRow("100104", "D", "100", "INCASSO");
  accountRow("160201", nullptr, "", "VERSAMENTO");  // side and amount proposed
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_EQ(rowsOf("000001"), (std::vector<std::string>{"A G 100104 100.00 0.00", "R G 160201 0.00 100.00"}));
  expectSoundBooks();

  // Reopened by number: a description row and a third account row added,
  // the amounts changed so that it still balances.
  backend->clearScript();
  openDocument("1", "15032026");
  backend->keys({key::kDown, key::kDown});
  backend->text("D");
  backend->text("NOTA");
  backend->key(key::kEnter);
  accountRow("400101", "A", "20", "RICAVO");
  // Up on the blank fifth row removes it; up to the first row, its amount.
  backend->keys({key::kUp, key::kUp, key::kUp, key::kUp, key::kEnter, key::kEnter, key::kEnter});
  backend->text("120");
  backend->key(key::kEnter);
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_EQ(rowsOf("000001"), (std::vector<std::string>{"A G 100104 120.00 0.00", "D D        0.00 0.00",
                                                         "R G 160201 0.00 100.00", "R G 400101 0.00 20.00"}));
  expectSoundBooks();
}

TEST_F(PrimaNota, TheGridsAccountFieldsAreTheSharedOnes) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  dbf::WorkArea* ana = areas().current();
  ana->append(false);
  for (auto [field, value] : {std::pair{"TIPO", "C"}, {"CODICE", "000012"}, {"RAGSOC", "ROSSI SPA"}, {"SCONTO", "N"},
                              {"AGGANC", "120101"}})
    ana->put(ana->fieldPos(field) - 1, txt(value));
  ana->commit();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));  // the customer's link account
  dbf::WorkArea* pdc = areas().current();
  pdc->append(false);
  pdc->put(pdc->fieldPos("CODICE") - 1, txt("120101"));
  pdc->put(pdc->fieldPos("DENOMI") - 1, txt("CLIENTI"));
  pdc->commit();
  areas().closeAll();
  openDocument("", "15032026");
  // A customer found by the beginning of its name; its name beside the code.
  backend->text("C");
  backend->text("ROSS");
  backend->key(key::kEnter);
  backend->text("D");
  backend->text("100");
  backend->key(key::kEnter);
  backend->text("FATTURA");
  backend->key(key::kEnter);
  accountRow("160201", nullptr, "", "INCASSO");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("ROSSI SPA"));
  EXPECT_EQ(rowsOf("000001"), (std::vector<std::string>{"A C 000012 100.00 0.00", "R G 160201 0.00 100.00"}));
  expectSoundBooks();
}

TEST_F(PrimaNota, ATemplateTypedInTheFormFillsTheGrid) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("cau")}));
  appendAsIs("cau", {{"CODCAU", txt("0001")}, {"DESCAU", txt("VERSAMENTO IN BANCA")}, {"CDOC", txt("P")}, {"RIGA", txt("A")},
                     {"CONTIP", txt("G")}, {"CODICE", txt("160201")}, {"DA", txt("D")}, {"IMPORTO", num(250)}});
  appendAsIs("cau", {{"CODCAU", txt("0001")}, {"DESCAU", txt("VERSAMENTO IN BANCA")}, {"CDOC", txt("P")}, {"RIGA", txt("R")},
                     {"CONTIP", txt("G")}, {"CODICE", txt("100104")}, {"DA", txt("A")}, {"IMPORTO", num(250)}});
  areas().closeAll();
  backend->text("P");
  backend->keys({key::kEnter, key::kEnter});
  backend->text("15032026");  // the full date moves on to the template
  backend->text("1");
  backend->key(key::kEnter);
  backend->key(key::kF10);
  backend->key(key::kF10);  // the template's rows saved as they are
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("VERSAMENTO IN BANCA"));
  EXPECT_EQ(rowsOf("000001"), (std::vector<std::string>{"A G 160201 250.00 0.00", "R G 100104 0.00 250.00"}));
  expectSoundBooks();
}

TEST_F(PrimaNota, TheListOfDocumentsStartsAtTheTypedKey) {
  openJournal();
  for (const char* descr : {"PRIMO", "SECONDO", "TERZO"})
    saveNew("P ", day(3, 15), {{"G", "100104", "D", 10, descr}, {"G", "160201", "A", 10, descr}});
  areas().closeAll();
  // F2 on the number: the type's documents from the number typed (the
  // date typed after it is the one of the documents).
  backend->text("P");
  backend->key(key::kEnter);
  backend->text("2");
  backend->key(key::kEnter);
  backend->text("15032026");
  backend->keys({key::kUp, key::kUp, key::kF2, key::kEnter});  // the current row chosen
  backend->keys({key::kEsc});
  backend->pause(500);
  backend->text("S");
  // F2 on the date: every head row by date, from date + type + number.
  backend->text("P");
  backend->key(key::kEnter);
  backend->text("3");
  backend->key(key::kEnter);
  backend->text("15032026");
  backend->keys({key::kUp, key::kF2, key::kEnter});
  backend->keys({key::kEsc});
  backend->pause(500);
  backend->text("S");
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Documenti di prima nota"));
  EXPECT_TRUE(sawText("Movimenti in ordine di data"));
  int second = -1, third = -1, first = -1;
  for (size_t i = 0; i < backend->snapshots.size(); ++i) {
    const Screen& s = backend->snapshots[i];
    for (int r = 0; r < s.rows(); ++r) {
      const std::string row = s.rowText(r);
      if (row.find("CASSA") == std::string::npos) continue;  // the grid's rows only
      if (row.find("SECONDO") != std::string::npos && second < 0) second = static_cast<int>(i);
      if (row.find("TERZO") != std::string::npos && third < 0) third = static_cast<int>(i);
      if (row.find("PRIMO") != std::string::npos) first = static_cast<int>(i);
    }
  }
  EXPECT_GE(second, 0) << "the second document opened from its number";
  EXPECT_GT(third, second) << "then the third from its date";
  EXPECT_EQ(first, -1);
  expectSoundBooks();
}

// Sales with their e-invoice status, the rejected one in the alternate
// colours; purchases with the date and number of the exchange system.
TEST_F(PrimaNota, TheListOfInvoicesShowsTheirExchangeStatus) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov\xA7" "fel")}));
  auto head = [&](const char* cls, const char* type, const char* number, const char* party) {
    appendAsIs("mov", {{"DATA", Value::date(day(3, 2))}, {"CAUS", txt(type)}, {"NDOC", txt(number)}, {"CDOC", txt(cls)},
                       {"RIGA", txt("A")}, {"CONTIP", txt(cls[0] == 'V' ? "C" : "F")}, {"CODICE", txt(party)},
                       {"DARE", num(122)}, {"ALIQUO", txt(" 22")}});
  };
  head("V", "V ", "000001", "000001");
  head("V", "V ", "000002", "000001");
  head("V", "V ", "000003", "000001");
  head("A", "A ", "000001", "000002");
  appendAsIs("fel", {{"TIPO", txt("V")}, {"CAUS", txt("V ")}, {"NDOC", txt("000001")}, {"TIPINV", txt("RC")}, {"TIPESI", txt("AT")}});
  appendAsIs("fel", {{"TIPO", txt("V")}, {"CAUS", txt("V ")}, {"NDOC", txt("000002")}, {"TIPINV", txt("NS")}});
  appendAsIs("fel", {{"TIPO", txt("A")}, {"CAUS", txt("A ")}, {"NDOC", txt("000001")}, {"DTRASM", Value::date(day(3, 4))},
                     {"PROTSDI", txt("4455667788")}});
  areas().closeAll();
  // The lists' alternate colours (slot 15) told apart from their normal
  // ones (slot 11), which they equal by default.
  rt.service<forms::ColourSlots>().setSlot(15, 0x4E);
  backend->text("V");
  backend->key(key::kEnter);
  backend->text("1");  // the list from the first sale, the current row
  backend->key(key::kF2);
  backend->keys({key::kEsc, key::kUp});
  backend->text("A");
  backend->key(key::kEnter);
  backend->key(key::kF2);
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText(std::string(25, ' ') + "Status"));
  EXPECT_TRUE(sawText(" RC AT"));
  EXPECT_TRUE(sawText(" NS  "));
  EXPECT_TRUE(sawText(" Data e n. SdI"));
  EXPECT_TRUE(sawText(" 04/03 4455667788"));
  // The rejected sale's row is drawn in other colours than the third one.
  bool compared = false;
  for (const Screen& s : backend->snapshots) {
    int accepted = -1, rejected = -1, col = -1;
    for (int r = 0; r < s.rows(); ++r) {
      const std::string row = s.rowText(r);
      const size_t at = row.find("V 00000");
      if (at == std::string::npos) continue;
      if (row.find("V 000003") != std::string::npos) accepted = r;  // not the current row, as the rejected one
      if (row.find(" NS ") != std::string::npos) rejected = r;
      col = static_cast<int>(std::count_if(row.begin(), row.begin() + static_cast<long>(at),
                                           [](char c) { return (c & 0xC0) != 0x80; }));
    }
    if (accepted < 0 || rejected < 0) continue;
    EXPECT_NE(s.attrAt(accepted, col + 3), s.attrAt(rejected, col + 3));
    compared = true;
  }
  EXPECT_TRUE(compared);
}

// A row linked to its payment is ticked beside its amount with the tick of
// the box set, which the console draws on every code page (not the letter
// that shares its byte in the program's text).
TEST_F(PrimaNota, ARowLinkedToItsPaymentIsTickedWithTheBoxSetTick) {
  openJournal();
  saveNew("P ", day(3, 15), {{"G", "100104", "D", 100, "INCASSO"}, {"G", "160201", "A", 100, "VERSAMENTO"}});
  auto setReference = [&](const Value& date) {
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    ASSERT_TRUE(m.seek(txt(day(3, 15).dtos() + "P 000001"), true, false));
    for (; !m.eof() && m.text("CODICE") != "160201"; m.skip(1)) {
    }
    ASSERT_FALSE(m.eof());
    ASSERT_TRUE(m.lockRecord(m.recno(), true));
    m.put(m.fieldPos("DDOCUM") - 1, date);
    ASSERT_TRUE(m.commit());
  };
  setReference(Value::date(day(3, 1)));
  areas().closeAll();
  openDocument("1", "15032026");
  backend->key(key::kEsc);
  backend->key(key::kEsc);  // twice: the grid left without the question
  backend->key(key::kEsc);  // the document form
  run();
  bool ticked = false, letter = false;
  for (const Screen& s : backend->snapshots)
    for (int r = 0; r < s.rows(); ++r)
      for (int c = 0; c < s.cols(); ++c) {
        ticked = ticked || s.glyphAt(r, c) == U'\u221A';
        letter = letter || s.glyphAt(r, c) == U'\u00FB';
      }
  EXPECT_TRUE(ticked);
  EXPECT_FALSE(letter);
  openJournal();
  setReference(Value::date(Date()));
  areas().closeAll();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::journal::test
