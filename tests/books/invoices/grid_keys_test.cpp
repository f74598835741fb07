// The VAT grid's confirm keys as a bookkeeper presses them: F10, F9,
// Alt+F10, Esc and Shift+F3 on a row just typed, changed, left as stored or
// empty, with the cursor in the first column or further on; what is stored
// and what is said, on real files through the headless console, and the
// checker of the books after each. Also a sale, a purchase and a
// reverse-charge purchase confirmed with F10 on the row just typed, the
// party's counterpart proposed on the first row, and the due dates that
// cannot be computed yet said once.
#include <gtest/gtest.h>

#include "books/payments/payments_module.h"
#include "books/withholding/withholding_module.h"
#include "tests/books/fatturapa/issuing_user.h"
#include "tests/books/invoices/screen_fixture.h"

namespace kob::invoices::test {
namespace {

using Rows = std::vector<std::string>;

constexpr int kAltF10 = key::functionKey(10, key::kAlt);
constexpr const char* kNoRows = "Il documento non ha righe IVA.";

class GridKeys : public InvoiceScreens {
 protected:
  GridKeys() {
    withholding::registerWithholding(rt);
    payments::registerPayments(rt);
  }
  void SetUp() override {
    InvoiceScreens::SetUp();
    preparePayments();
    addAccounts({{"800102", "RICAVI SERVIZI", "4"}});
    fatturapa::test::logInUser(rt, "001");  // F9 issues the e-invoice
    areas().closeAll();
  }
  // A sale of 1,000.00 at 22% stored through the save routine: "000001".
  void storedSale() {
    open();
    ASSERT_TRUE(saveNew(header('V', "V", "", day(3, 10)), {line("800101", 1000.00, " 22", 220.00)}).ok());
    areas().closeAll();
  }
  // A new sale of 10 March to the customer: the VAT grid.
  void newSale() {
    openDocument("V", "", "10032026");
    backend->text(kCustomer);
    backend->text("VENDITA MERCI");
    acceptSaleHeader();
  }
  // A new purchase of 12 March with the supplier's number: the VAT grid.
  void newPurchase(const std::string& number) {
    openDocument("A", "", "12032026");
    backend->text(kSupplier);
    backend->key(key::kEnter);  // the supplier's date: the document's
    backend->text(number);
    backend->key(key::kEnter);
    backend->key(key::kF10);
  }
  // The VAT row's account, VAT code and taxable typed; the cursor stays on
  // the taxable amount.
  void typeRow(const std::string& account, const std::string& code, const std::string& taxable) {
    backend->text("G");
    backend->text(account);
    backend->text(code);
    backend->key(key::kEnter);
    backend->text(taxable);
  }
  Rows payment(const std::string& number, Date date) {
    open();
    Rows out = stored("P ", number, date);
    areas().closeAll();
    return out;
  }
  void setParty(const char* kind, const char* code, const char* field, const std::string& value) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
    dbf::WorkArea* a = areas().current();
    a->setOrder(1);
    ASSERT_TRUE(a->seek(txt(std::string(kind) + code), false, false));
    ASSERT_TRUE(a->lockRecord(a->recno(), true));
    a->put(a->fieldPos(field) - 1, txt(value));
    a->commit();
    areas().closeAll();
  }
};

// ---- every confirm key from every state of the current row ----------------

enum class RowState { Typed, Changed, Untouched, Empty };

struct KeyCase {
  const char* name;
  int key;
  RowState state;
  bool firstColumn;
  bool answerNo = false;  // Esc answered "No", then F10
};

const Rows kStored{"A C 000001 1220.00 0.00", "J G 800101 0.00 1000.00", "R G 360101 0.00 220.00"};
const Rows kChanged{"A C 000001 1220.00 0.00", "J G 800102 0.00 1000.00", "R G 360101 0.00 220.00"};

class EveryConfirmKey : public GridKeys, public ::testing::WithParamInterface<KeyCase> {
 protected:
  // The grid brought to the state of the case.
  void reach(const KeyCase& c) {
    if (c.state == RowState::Typed) {
      newSale();
      typeRow("800101", "22", "1000");
    } else {
      storedSale();
      openDocument("V", "1", "10032026");
      backend->key(key::kF10);  // the header as stored: the grid on its row
      if (c.state == RowState::Changed) {
        backend->key(key::kEnter);
        backend->text("800102");  // another revenue account
        backend->key(key::kEnter);  // on the VAT code
      } else if (c.state == RowState::Untouched && !c.firstColumn) {
        backend->key(key::kEnter);
      } else if (c.state == RowState::Empty) {
        backend->key(key::kDown);  // a new blank row
        if (!c.firstColumn) backend->key(key::kEnter);
      }
    }
    if (c.firstColumn && (c.state == RowState::Typed || c.state == RowState::Changed)) backend->key(key::kCtrlHome);
  }
  // What the key does after it, until the document form is left.
  void follow(const KeyCase& c, bool stores) {
    if (c.key == key::kEsc && c.answerNo) {
      backend->pause(500);
      backend->key('N');  // back to the row as typed
      backend->keys({key::kF10, key::kEnter});
    } else if (c.key == key::kEsc) {
      backend->pause(500);
      backend->key('S');
    } else if (c.key == key::kShiftF3) {
      backend->key(key::kEnter);  // what Shift+F3 said
      backend->keys({key::kEsc, key::kEsc});
    } else if (c.key == key::kF9 && stores) {
      backend->key(key::kEnter);  // not issued without the customer's address
    } else if (c.key == kAltF10 && stores) {
      backend->keys({key::kF10, key::kF10});  // the payment prepared, written
    } else {
      backend->key(key::kEnter);  // what the save or the e-invoice said
    }
    backend->keys({key::kEsc, key::kEsc});
  }
};

TEST_P(EveryConfirmKey, StoresWhatTheRowShows) {
  const KeyCase& c = GetParam();
  // Esc answered "No" goes back to the row as typed, then F10 confirms.
  const bool confirms = c.key == key::kF10 || c.key == key::kF9 || c.key == kAltF10 || c.answerNo;
  const bool newDocument = c.state == RowState::Typed;
  // The row is written unless the cursor is in its first column.
  const bool rowWritten = confirms && !c.firstColumn;
  Rows expected;
  if (newDocument) expected = rowWritten ? kStored : Rows{};
  else expected = c.state == RowState::Changed && rowWritten ? kChanged : kStored;
  const bool stores = confirms && !expected.empty();
  reach(c);
  backend->key(c.key);
  follow(c, stores);
  run();
  EXPECT_EQ(saved("V", "000001"), expected) << c.name;
  // A new document whose row was not written: nothing to save, and said.
  EXPECT_EQ(sawText(kNoRows), confirms && newDocument && c.firstColumn) << c.name;
  EXPECT_FALSE(sawText("Errore nel documento")) << c.name;
  // F9: the e-invoice of the saved sale is being built.
  EXPECT_EQ(sawText("Vuoi emettere comunque la fattura?"), c.key == key::kF9 && stores) << c.name;
  EXPECT_EQ(sawText("Confermi l'abbandono senza registrazione?"), c.key == key::kEsc) << c.name;
  // Shift+F3: the deletion of the document belongs to another module.
  EXPECT_EQ(sawText("Funzione non ancora disponibile."), c.key == key::kShiftF3) << c.name;
  // Alt+F10: the saved sale paid in full.
  const Rows paid{"A C 000001 0.00 1220.00", "R G 160201 1220.00 0.00"};
  EXPECT_EQ(payment("000001", day(3, 10)), c.key == kAltF10 && stores ? paid : Rows{}) << c.name;
  expectSoundBooks();
}

std::vector<KeyCase> everyCase() {
  struct Key {
    const char* name;
    int code;
    bool answerNo = false;
  };
  struct State {
    const char* name;
    RowState state;
  };
  static std::vector<std::string> names;
  std::vector<KeyCase> out;
  for (Key k : {Key{"F10", key::kF10}, {"F9", key::kF9}, {"AltF10", kAltF10}, {"Esc", key::kEsc}, {"EscNo", key::kEsc, true},
                {"ShiftF3", key::kShiftF3}})
    for (State s : {State{"Typed", RowState::Typed}, {"Changed", RowState::Changed}, {"Untouched", RowState::Untouched},
                    {"Empty", RowState::Empty}})
      for (bool first : {true, false}) {
        names.push_back(std::string(k.name) + s.name + (first ? "FirstColumn" : "Further"));
        out.push_back({nullptr, k.code, s.state, first, k.answerNo});
      }
  for (size_t i = 0; i < out.size(); ++i) out[i].name = names[i].c_str();
  return out;
}

INSTANTIATE_TEST_SUITE_P(VatGrid, EveryConfirmKey, ::testing::ValuesIn(everyCase()),
                         [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// ---- documents confirmed with F10 on the row just typed -------------------

TEST_F(GridKeys, SaleConfirmedOnTheRowJustTyped) {
  openDocument("V", "", "10032026");
  backend->text(kCustomer);
  backend->text("VENDITA MERCI");
  backend->key(key::kTab);
  backend->text("1770");  // the header total
  acceptSaleHeader();
  typeRow("800101", "22", "1000");
  backend->key(key::kEnter);
  backend->key(key::kEnter);  // the VAT as computed: the next row
  typeRow("800101", "10", "500");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_EQ(saved("V", "000001"), (Rows{"A C 000001 1770.00 0.00", "J G 800101 0.00 1000.00", "J G 800101 0.00 500.00",
                                        "R G 360101 0.00 270.00"}));
  EXPECT_FALSE(sawText("Errore nel documento"));
  expectSoundBooks();
}

TEST_F(GridKeys, PurchaseConfirmedOnTheRowJustTyped) {
  newPurchase("FT-77");
  typeRow("600101", "22", "1000");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_EQ(saved("A", "000001"), (Rows{"A F 000002 0.00 1220.00", "I G 600101 1000.00 0.00", "R G 140101 220.00 0.00"}));
  expectSoundBooks();
}

TEST_F(GridKeys, ReverseChargePurchaseConfirmedOnTheRowJustTyped) {
  newPurchase("FT-78");
  typeRow("600101", "22R", "1000");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the documents VR and P issued
  backend->key(key::kEsc);
  run();
  EXPECT_EQ(saved("A", "000001"), (Rows{"A F 000002 0.00 1220.00", "I G 600101 1000.00 0.00", "R G 140101 220.00 0.00"}));
  EXPECT_TRUE(sawText("Sono stati automaticamente emessi"));
  EXPECT_EQ(saved("VR", "000001"), (Rows{"A C 000900 1220.00 0.00", "J G 920101 0.00 1000.00", "R G 360101 0.00 220.00"}));
  EXPECT_EQ(saved("P", "000001"), (Rows{"A C 000900 0.00 1220.00", "R G 920101 1000.00 0.00", "R F 000002 220.00 0.00"}));
  expectSoundBooks();
}

// ---- the first row of a party with a counterpart account ------------------

TEST_F(GridKeys, PartyCounterpartProposedOnTheFirstRow) {
  setParty("C", kCustomer, "CPARTE", "800101");
  newSale();
  backend->text("22");  // the row starts on its VAT code, after the counterpart
  backend->key(key::kEnter);
  backend->text("1000");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_FALSE(sawText("Valore errato o non ammesso"));
  EXPECT_EQ(saved("V", "000001"), kStored);
  expectSoundBooks();
}

// ---- the due dates of a payment code, not computed yet ---------------------

TEST_F(GridKeys, MissingDueDateScheduleIsSaidOncePerInvoice) {
  newSale();
  backend->key(key::kF8);   // the header again
  backend->key(key::kF10);  // accepted again: said no more
  typeRow("800101", "22", "1000");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Calcolo delle scadenze di pagamento: funzione non ancora disponibile."));
  EXPECT_EQ(saved("V", "000001"), kStored);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::invoices::test
