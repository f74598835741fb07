// The header of a warehouse document as a person types it: the header form
// of a sale (S) and of a purchase (C), shown again from the grid with F8
// and confirmed with F10 or left with Esc; the commercial data of the party
// under F8 of the header; the delivery destinations under F3 of the
// customer's code, whose choice fills the customer and the destination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "platform/console/keys.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/master/master_record.h"
#include "warehouse_fixture.h"

namespace kob::warehouse::test {
namespace {

using F = common::MovField;

class HeaderForms : public WarehouseTest {
 protected:
  HeaderForms() {
    master::registerMasterRecordFunctions(rt);
    for (const char* form : {"ricmmve", "ricmmaq", "bismmve", "bismmaq", "rigmmag", "dtraspo", "vidafa"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
  }
  void SetUp() override {
    addAccounts({{"120101", "CLIENTI", "A"}, {"400101", "FORNITORI", "P"}, {"800101", "RICAVI", "E"}});
    openWarehouse();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("afa")}));
    party("C", "000001", "BIANCHI SPA", "120101", "D");
    party("C", "000002", "ROSSI SRL", "120101", "D");
    party("C", "000003", "GRIGI SRL", "120101");
    party("F", "000005", "VERDI SNC", "400101");
    party("F", "000008", "GIALLI AGENTE", "400101");
    party("F", "000009", "NERI AGENTE", "400101");
    party("D", "000001", "MAGAZZINO MILANO", "000001");
    party("D", "000002", "DEPOSITO TORINO", "000002");
    party("D", "000003", "NEGOZIO BERGAMO", "000001");
    appendAsIs("art", {{"CODICE", txt("ART1")}, {"DENOMI", txt("VITI")}, {"CPARTV", txt("800101")}, {"LISTINO", num(2.5)}});
  }
  void party(const char* kind, const char* code, const char* name, const char* summary, const char* flag = "N") {
    appendAsIs("ana", {{"TIPO", txt(kind)}, {"CODICE", txt(code)}, {"RAGSOC", txt(name)}, {"AGGANC", txt(summary)},
                       {"SCONTO", txt(flag)}});
  }
  // The values the "Prima Nota" form keeps for the editors it calls.
  void openDocument(const std::string& type) {
    editDocument(type, "000001", day(4, 8));
    Variables& v = rt.service<Variables>();
    for (const char* name : {"MEXCLIFOR", "MCAUSPN", "MAGENTE", "LASTSCONTO", "MPDF"}) v.setPublic(name, txt("      "));
    v.setPublic("MCPARTE", txt("       "));
    v.setPublic("MTIPCAUSPN", txt(" "));
    v.setPublic("MPAGATO", yes(false));
    v.setPublic("LLOTTI", yes(false));
    v.setPublic("DOCMAG", txt("S"));
    v.setPublic("LESISTEMAG", yes(false));
    v.setPublic("MMAGANUM", txt("01"));
    v.setPublic("MAGA", yes(true));
  }
  // One article row of the grid and Enter over price, amount and VAT.
  void typeArticle() {
    backend->text("MART1");
    backend->key(key::kEnter);
    backend->text("22");
    backend->key(key::kEnter);
    backend->text("10");
    backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  }
  // A field of the stored head row of the document.
  std::string head(const std::string& type, const char* field) {
    dbf::WorkArea& m = area("mag");
    for (uint32_t rec : magRecords(type, "000001", day(4, 8))) {
      m.goTo(rec);
      if (m.text(F::kLetter) == "A") return trimmed(m.text(field));
    }
    return "(no head)";
  }
  std::string lastScreen() const {
    if (backend->snapshots.empty()) return "";
    std::string out;
    const Screen& s = backend->snapshots.back();
    for (int r = 0; r < s.rows(); ++r) out += s.rowText(r) + "\n";
    return out;
  }
  // The `afa` record of a party as "listino|sconto|agente|contip|cparte".
  std::string commercialData(const std::string& key) {
    dbf::WorkArea& a = area("afa");
    a.setOrder(1);
    if (!a.seek(txt(key), false, false) || !a.found()) return "(none)";
    return trimmed(a.text("LISTINO")) + "|" + money(a.number("SCOCF")) + "|" + trimmed(a.text("AGENTE")) + "|" +
           trimmed(a.text("CONTIP")) + "|" + trimmed(a.text("CPARTE"));
  }
};

// How the header form shown again from the grid is left.
struct Reedit {
  const char* name;
  const char* type;
  int leave;             // F10 or Esc in the header form
  const char* agent;     // the head row's agent afterwards
  const char* headerForm;  // text of the header form first shown
  const char* reeditForm;  // text of the form shown by F8 of the grid
};

void PrintTo(const Reedit& c, std::ostream* os) { *os << c.name; }

class HeaderReedit : public HeaderForms, public ::testing::WithParamInterface<Reedit> {};

// The header typed (agent 000009), one article, F8 in the grid: the header
// form again, agent 000008 typed over and the form confirmed or left; F10
// on the grid saves the note with the agent the header holds then.
TEST_P(HeaderReedit, TheHeaderShownAgainFromTheGridKeepsWhatItsF10Confirms) {
  const Reedit& c = GetParam();
  const bool sale = std::string(c.type) == "S ";
  openDocument(c.type);
  // A code filling its field moves on by itself.
  if (sale) {
    backend->text("000003");  // the customer (no destinations)
  } else {
    backend->text("000005");
    backend->key(key::kEnter);  // the supplier's date as proposed
    backend->text("DDT 15");
    backend->key(key::kEnter);
  }
  backend->text("000009");
  backend->text("PRIMA DESCRIZIONE");
  backend->keys({key::kEnter, key::kF10});
  typeArticle();
  backend->key(key::kF8);
  for (int i = sale ? 1 : 3; i > 0; --i) backend->key(key::kEnter);  // on to the agent
  backend->text("000008");
  backend->key(c.leave);
  backend->key(key::kF10);  // the grid saved
  if (sale) backend->key(key::kF10);  // the transport data as proposed
  call("GSTMOVMAG");
  EXPECT_TRUE(sawText(c.headerForm)) << lastScreen();
  EXPECT_TRUE(sawText(c.reeditForm)) << lastScreen();
  EXPECT_FALSE(sawText("Valore errato")) << lastScreen();
  EXPECT_EQ(head(c.type, "CODAGE"), c.agent);
  EXPECT_EQ(head(c.type, F::kCode), sale ? "000003" : "000005");
  EXPECT_EQ(head(c.type, F::kDescr), "PRIMA DESCRIZIONE");
  if (!sale) {
    EXPECT_EQ(head(c.type, F::kRefNumber), "DDT 15");
  }
  // The head and the article; a sale at the list price also its VAT.
  EXPECT_EQ(magRows(c.type, "000001", day(4, 8)).size(), sale ? 3u : 2u);
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(
    SaleAndPurchase, HeaderReedit,
    ::testing::Values(Reedit{"SaleConfirmed", "S ", key::kF10, "000008", "Documento di vendita", "Testata documento di vendita"},
                      Reedit{"SaleLeftWithEsc", "S ", key::kEsc, "000009", "Documento di vendita", "Testata documento di vendita"},
                      Reedit{"PurchaseConfirmed", "CI", key::kF10, "000008", "Documento di acquisto", "Testata documento di acquisto"},
                      Reedit{"PurchaseLeftWithEsc", "CI", key::kEsc, "000009", "Documento di acquisto",
                             "Testata documento di acquisto"}),
    [](const ::testing::TestParamInfo<Reedit>& i) { return std::string(i.param.name); });

// A stored note opened again: the header changed from the grid (F8, F10)
// and the grid then left with Esc and Yes: the stored note keeps its
// header and rows.
TEST_F(HeaderForms, AStoredNoteLeftWithEscKeepsItsHeader) {
  openDocument("S ");
  backend->text("000003");
  backend->text("000009");
  backend->text("PRIMA DESCRIZIONE");
  backend->keys({key::kEnter, key::kF10});
  typeArticle();
  backend->keys({key::kF10, key::kF10});
  call("GSTMOVMAG");
  ASSERT_EQ(head("S ", "CODAGE"), "000009");
  const std::vector<std::string> stored = magRows("S ", "000001", day(4, 8));
  ASSERT_EQ(stored.size(), 3u);  // the head, the article, the VAT
  EXPECT_EQ(stored.back().substr(0, 4), "R G ");

  openDocument("S ");
  backend->key(key::kF10);  // the header as stored: the grid
  backend->keys({key::kF8, key::kEnter});
  backend->text("000008");
  backend->key(key::kF10);
  backend->keys({key::kEsc, key::kLeft, key::kEnter});  // "Confermi l'abbandono": Yes
  call("GSTMOVMAG");
  EXPECT_TRUE(sawText("Testata documento di vendita")) << lastScreen();
  EXPECT_TRUE(sawText("Confermi l'abbandono senza registrazione?")) << lastScreen();
  EXPECT_EQ(head("S ", "CODAGE"), "000009");
  EXPECT_EQ(magRows("S ", "000001", day(4, 8)), stored);
  expectSoundBooks();
}

// F8 of the sale's header: the customer's commercial data, a new record
// typed and saved with F10; shown again, a change left with Esc is not
// stored; the document itself is left with Esc and nothing is written.
TEST_F(HeaderForms, F8OfTheHeaderEditsTheCommercialDataOfTheCustomer) {
  openDocument("S ");
  backend->text("000001");
  backend->key(key::kF8);
  backend->text("A1");
  backend->text("12,5");
  backend->key(key::kEnter);
  backend->text("000009");
  backend->text("G");
  backend->text("800101");
  backend->key(key::kF10);
  backend->key(key::kF8);  // again: a change left with Esc
  backend->key(key::kEnter);
  backend->text("5");
  backend->keys({key::kEnter, key::kEsc});
  backend->key(key::kEsc);
  call("GSTMOVMAG");
  EXPECT_TRUE(sawText("Dati commerciali")) << lastScreen();
  EXPECT_TRUE(sawText("BIANCHI SPA")) << lastScreen();
  EXPECT_TRUE(sawText("NERI AGENTE")) << lastScreen();
  EXPECT_TRUE(sawText("RICAVI")) << lastScreen();
  EXPECT_FALSE(sawText("Valore errato")) << lastScreen();
  EXPECT_EQ(commercialData("C000001"), "A1|12.50|000009|G|800101");
  EXPECT_TRUE(magRows("S ", "000001", day(4, 8)).empty());
  expectSoundBooks();
}

// F8 of the purchase's header: the supplier's commercial data; a
// counterpart kind that is neither G nor M is refused and the form left
// with Esc stores nothing; then an article as counterpart is stored.
TEST_F(HeaderForms, F8OfThePurchaseHeaderRefusesAWrongKindAndStoresAnArticle) {
  openDocument("CI");
  backend->text("000005");
  backend->key(key::kF8);
  backend->text("B2");  // a price list, then left with Esc
  backend->keys({key::kEnter, key::kEnter});
  backend->text("X");         // refused
  backend->key(key::kEnter);  // the message box
  backend->key(key::kEsc);
  backend->key(key::kF8);
  backend->keys({key::kEnter, key::kEnter, key::kEnter});
  backend->text("M");
  backend->text("ART1");
  backend->keys({key::kEnter, key::kF10});
  backend->key(key::kEsc);
  call("GSTMOVMAG");
  EXPECT_TRUE(sawText("VERDI SNC")) << lastScreen();
  EXPECT_TRUE(sawText("Valore errato")) << lastScreen();
  EXPECT_TRUE(sawText("VITI")) << lastScreen();
  EXPECT_EQ(commercialData("F000005"), "|0.00||M|ART1");
  EXPECT_EQ(commercialData("C000001"), "(none)");
}

// F3 on the customer's code: the destinations (all of them on an empty
// code, the customer's own on a typed customer); the chosen one's customer
// and code land in the header and in the saved note.
struct Destination {
  const char* name;
  const char* typed;
  int downs;
  const char* customer, *destination;
  const char* listed, *notListed;
};

void PrintTo(const Destination& c, std::ostream* os) { *os << c.name; }

class DestinationPick : public HeaderForms, public ::testing::WithParamInterface<Destination> {};

TEST_P(DestinationPick, F3OnTheCustomerFillsCustomerAndDestination) {
  const Destination& c = GetParam();
  openDocument("S ");
  backend->text(c.typed);
  backend->key(key::kF3);
  for (int i = 0; i < c.downs; ++i) backend->key(key::kDown);
  backend->key(key::kEnter);             // the destination chosen
  backend->keys({key::kEnter, key::kF10});  // its code confirmed; the grid
  typeArticle();
  backend->keys({key::kF10, key::kF10});
  call("GSTMOVMAG");
  EXPECT_TRUE(sawText("Selezione destinazione")) << lastScreen();
  EXPECT_TRUE(sawText(c.listed)) << lastScreen();
  EXPECT_FALSE(sawText(c.notListed)) << lastScreen();
  EXPECT_FALSE(sawText("Valore errato")) << lastScreen();
  EXPECT_EQ(head("S ", F::kCode), c.customer);
  EXPECT_EQ(head("S ", F::kSub), c.destination);
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DestinationPick,
    ::testing::Values(Destination{"EveryDestination", "", 1, "000002", "000002", "DEPOSITO TORINO", "(nothing)"},
                      Destination{"OfTheTypedCustomer", "1", 1, "000001", "000003", "NEGOZIO BERGAMO", "DEPOSITO TORINO"}),
    [](const ::testing::TestParamInfo<Destination>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kob::warehouse::test
