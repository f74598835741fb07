// The steps between an invoice header and its VAT grid: the withholding
// form's outcome on the header total, the header values handed to the
// warehouse editor (PREPRIGMAG), and the colours of a warehouse grid cell
// (RESETCOLOR).
#include "books/invoices/row_preparation.h"
#include "books/invoices/invoice_lent.h"

#include <gtest/gtest.h>

#include "tests/books/invoices/invoice_fixture.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::invoices::test {
namespace {

// Fixture for the row-preparation steps: it sets public variables directly and builds small
// one-form specs that forms::dataEntry runs against the keys scripted on the backend.
class RowPreparationTest : public InvoiceTest {
 protected:
  Value& pub(const char* name, Value v) { return rt.service<Variables>().setPublic(name, std::move(v)); }
  Value var(const char* name) { return rt.service<Variables>().value(name); }
  // Only source and picture are required; decode, valid and keys default to empty, and the tests
  // below put ResetColor() in decode and PeekColours() in valid.
  static forms::FieldTexts field(std::string source, std::string picture, std::string decode = {},
                                 std::string valid = {}, std::string keys = {}) {
    forms::FieldTexts t;
    t.source = std::move(source);
    t.picture = std::move(picture);
    t.decode = std::move(decode);
    t.valid = std::move(valid);
    t.keys = std::move(keys);
    return t;
  }
  // Every form opens at row 5, column 10 with colours "7,23,112"; the ResetColor test expects 23 *
  // 256 + 112 from these.
  static forms::FormSpec form(std::string keys) {
    forms::FormSpec f;
    f.name = "prova";
    f.top = 5;
    f.left = 10;
    f.sizeAndTexts = "4008Prova";
    f.colours = "7,23,112";
    f.formKeys = std::move(keys);
    return f;
  }
};

TEST_F(RowPreparationTest, WithholdingFormDecidesTheHeaderTotal) {
  struct Case {
    const char* name;
    int outcome;  // 1 accepted, 0 cancelled, -1 form not available
    const char* kindAfter;
    double totalAfter;
  };
  // While the withholding form is not registered, then with it.
  const Case cases[] = {{"not available", -1, "N", 50.00}, {"accepted", 1, "S", 1268.00}, {"cancelled", 0, "N", 50.00}};
  // Every pass sets all inputs again, so a case does not see the total or RITACC left by the one
  // before.
  for (const Case& c : cases) {
    pub("DOCRIT", txt("S"));
    pub("DOCMAG", txt("N"));
    pub("MTOTFT", Value::number(50, 12, 2));
    for (auto [name, value] : {std::pair{"LORDO", 1000.0}, {"INPS4", 40.0}, {"MIVA", 228.0}, {"RIMB2", 0.0},
                               {"RIMBFORF", 0.0}, {"RIMBDOCUM", 0.0}, {"RITACC", 200.0}})
      pub(name, Value::number(value, 12, 2));
    // Registers VRITEN as a function that returns true or false, so each case decides acceptance
    // without running a form; once registered it stays, which is why "not available" must come
    // first.
    if (c.outcome >= 0) {
      const bool accepted = c.outcome == 1;
      rt.service<InvoiceLent>().withholdingForm = {"VRITEN",
                                                   accepted ? +[](Runtime&, Args&) { return Value::logical(true); }
                                                            : +[](Runtime&, Args&) { return Value::logical(false); }};
    } else {
      // This case needs the form still unregistered; its Enter dismisses the message that the last
      // line of the test looks for.
      ASSERT_FALSE(rt.service<InvoiceLent>().withholdingForm);
      backend->key(key::kEnter);  // the message
    }
    EXPECT_TRUE(RowPreparation::prepare(rt, 1)) << c.name;
    EXPECT_EQ(rt.service<Variables>().text("DOCRIT"), c.kindAfter) << c.name;
    EXPECT_DOUBLE_EQ(var("MTOTFT").asNumber(), c.totalAfter) << c.name;
    // RITACC keeps its 200.00 only when the form is accepted; otherwise it is zeroed, along with
    // DOCRIT becoming "N" and the total staying at 50.00.
    EXPECT_DOUBLE_EQ(var("RITACC").asNumber(), c.outcome == 1 ? 200.0 : 0.0) << c.name;
  }
  EXPECT_TRUE(sawText("Ritenute d'acconto: funzione non ancora disponibile."));
}

TEST_F(RowPreparationTest, NatureGivesTheFirstVatCodeOfThatNature) {
  struct Case {
    const char* nature;
    const char* code;
    const char* says;
  };
  const Case cases[] = {{"N3.1", " 51", ""},
                        {"N6.9", " 71", ""},
                        {"", "000", "non \xE8 stata indicata"},
                        {"N9", "000", "Non trovato codice IVA relativo alla\n\nnatura N9"}};
  for (const Case& c : cases) {
    // Clears keys left over from the case before, so only a case that expects a message gets an
    // Enter.
    backend->clearScript();
    if (*c.says) backend->key(key::kEnter);
    EXPECT_EQ(call("NATURATOCODIVA", {txt(c.nature)}).textCopy(), c.code) << c.nature;
  }
  EXPECT_TRUE(sawText("E' stato assegnato il codice provvisorio '000'"));
}

TEST_F(RowPreparationTest, HeaderValuesHandedToTheWarehouseEditor) {
  // Both classes run the same form, with the variables reset and the three fields typed again on
  // each pass; F10 ends the entry.
  for (const char* cls : {"A", "V"}) {
    pub("MCLASDOC", txt(cls));
    pub("MTOTFT", Value::number(0, 12, 2));
    pub("CNUMFAT", txt(std::string(20, ' ')));
    pub("MCODPAG", txt("   "));
    forms::FormSpec f = form("-9|PrepRigMag()");
    f.field(0, 1, field("mTotFt", "@ZE 999,999.99"));
    f.field(1, 1, field("cNumFat", "@!"));
    f.field(2, 1, field("mCodPag", "@K! NNN"));
    backend->text("500");
    backend->key(key::kEnter);
    backend->text("X-1");
    backend->key(key::kEnter);
    backend->text("002");
    backend->key(key::kF10);
    EXPECT_TRUE(forms::dataEntry(rt, f)) << cls;
    EXPECT_DOUBLE_EQ(var("MTOTFT").asNumber(), 500.0) << cls;
    // The header's variables follow what is typed on the form, so the
    // warehouse editor sees the header as typed whatever the class.
    EXPECT_EQ(rt.service<Variables>().text("CNUMFAT").substr(0, 3), "X-1") << cls;
    EXPECT_EQ(rt.service<Variables>().text("MCODPAG"), "002") << cls;
  }
}

TEST_F(RowPreparationTest, ResetColorGivesTheCellTheFormColours) {
  // Reads the active field's colours while the form runs and packs them as normal * 256 + focus
  // into PEEKED; it is called as mQta's valid clause when Enter leaves that field.
  rt.functions().add("PEEKCOLOURS", [](Runtime& r, Args&) {
    forms::FormEngine* f = r.service<forms::CurrentForm>().form.get();
    forms::VrlGet* g = f ? f->active() : nullptr;
    if (g) r.service<Variables>().setPublic("PEEKED", Value::number(g->normalColor() * 256 + g->focusColor()));
    return Value::logical(true);
  });
  pub("MQTA", Value::number(3, 5, 0));
  pub("MLOT", txt("L1   "));
  forms::FormSpec f = form("");
  f.field(0, 1, field("mQta", "999", "ResetColor()", "PeekColours()", "-3|.T."));
  f.field(1, 1, field("mLot", "@!", "", "PeekColours()", "-3|.T."));
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  // Zeroed beforehand, so a value left from earlier cannot satisfy the check.
  pub("PEEKED", Value::number(0));
  forms::dataEntry(rt, f);
  const int reset = static_cast<int>(var("PEEKED").asNumber());
  EXPECT_EQ(reset, 23 * 256 + 112);  // unselected and enhanced colours of the form
  // With no form running there is no active cell to reset.
  EXPECT_TRUE(evaluate(rt, "ResetColor()").isNil());  // no form running: no cell
  // The same field without it keeps the colours of a field with keys.
  f = form("");
  f.field(0, 1, field("mLot", "@!", "", "PeekColours()", "-3|.T."));
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  forms::dataEntry(rt, f);
  EXPECT_NE(static_cast<int>(var("PEEKED").asNumber()), 23 * 256 + 112);
}

}  // namespace
}  // namespace kob::invoices::test
