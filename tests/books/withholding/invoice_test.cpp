// A professional's purchase registered through the invoice header with the
// withholding form: the form's total becomes the header total, the save
// writes the withholding row with the document, reopening gives the form
// its stored values back, and leaving the form registers no withholding.
#include <gtest/gtest.h>

#include "books/invoices/editor_state.h"
#include "books/invoices/row_preparation.h"
#include "books/withholding/withholding_module.h"
#include "books/withholding/withholding_row.h"
#include "platform/core/number.h"
#include "tests/books/invoices/invoice_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::withholding::test {
namespace {

using Rows = std::vector<std::string>;

class WithholdingInvoiceTest : public invoices::test::InvoiceTest {
 protected:
  WithholdingInvoiceTest() {
    registerWithholding(rt);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("vriten"));
  }
  void pub(const char* name, Value v) { rt.service<Variables>().setPublic(name, std::move(v)); }
  double number(const char* name) { return rt.service<Variables>().value(name).asNumber(); }

  // The header of a new purchase from the professional, kind "S", as the
  // editor holds it before the form: VAT rate 22, withholding 20 %.
  void purchaseHeader() {
    select("mov");
    const std::string next = call("NEXTMOVPN", {txt("A "), Value::date(day(4, 2))}).textCopy();
    lastNumber = next;
    for (auto [name, value] : {std::pair{"MCLASDOC", "A"}, {"MTDOC", "A "}, {"MCODICE", invoices::test::kSupplier},
                               {"MDESCR", ""}, {"CNUMFAT", "P/12"}, {"MCODPAG", "001"}, {"DOCRIT", "S"},
                               {"DOCMAG", "N"}, {"CODRIT", "1040"}})
      pub(name, txt(value));
    pub("MNDOC", txt(next));
    for (const char* name : {"MDATA", "MDDOCUM"}) pub(name, Value::date(day(4, 2)));
    pub("MDSCADE", Value::date(day(5, 2)));
    pub("ESISTE", Value::logical(false));
    for (const char* name : {"LORDO", "INPS4", "RIMB2", "RIMBFORF", "RIMBDOCUM", "MIVA", "PERCIRPEF", "RITACC",
                             "RITINPS", "MTOTFT"})
      pub(name, Value::number(0, 12, 2));
    pub("MALIQ", Value::number(22, 12, 2));
    pub("MALRIT", Value::number(20, 12, 2));
  }
  // Fee 1,000 and contribution 40 typed in the form, confirmed with F10.
  void typeProfessionalFee() {
    backend->key(key::kEnter);  // tax code
    backend->text("1000");
    backend->key(key::kEnter);
    backend->text("40");
    backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
    backend->keys({key::kEnter, key::kEnter});
    backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
    backend->key(key::kF10);
  }
};

TEST_F(WithholdingInvoiceTest, ProfessionalPurchaseWritesAndReadsBackTheWithholdingRow) {
  purchaseHeader();
  typeProfessionalFee();
  ASSERT_TRUE(invoices::RowPreparation::prepare(rt, 1));
  EXPECT_EQ(rt.service<Variables>().text("DOCRIT"), "S");
  EXPECT_DOUBLE_EQ(number("MTOTFT"), 1268.80);
  EXPECT_DOUBLE_EQ(number("RITACC"), 208.00);

  invoices::InvoiceHeader h = invoices::EditorState::header(rt);
  ASSERT_EQ(h.withholdingRow.size(), 1u);
  ASSERT_TRUE(invoices::InvoiceSave::saveOnScreen(rt, h, {line("600101", 1040.00, " 22", 228.80)}).ok());
  const Rows written{"A F 000002 0.00 1268.80", "B          1000.00 208.00", "I G 600101 1040.00 0.00",
                     "R G 140101 228.80 0.00"};
  const std::string saved = lastNumber;
  EXPECT_EQ(rowsOf("A", saved), written);
  expectSoundBooks();

  // Reopened: the editor's variables as the form left them.
  purchaseHeader();
  std::optional<invoices::StoredInvoice> back = invoices::InvoiceRead::read(rt, "A ", saved);
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->header.total, 1268.80);
  ASSERT_EQ(back->header.withholdingRecords.size(), 1u);
  pub("DOCRIT", txt("N"));
  EXPECT_TRUE(call("KOB_LEGGIRIT", {Value::number(back->header.withholdingRecords[0])}).asLogical());
  EXPECT_EQ(rt.service<Variables>().text("DOCRIT"), "S");
  for (auto [name, value] : {std::pair{"LORDO", 1000.00}, {"INPS4", 40.00}, {"MALIQ", 22.0}, {"MIVA", 228.80},
                             {"MALRIT", 20.0}, {"PERCIRPEF", 100.0}, {"RITACC", 208.00}})
    EXPECT_DOUBLE_EQ(number(name), value) << name;

  // Saved again with its withholding: still one withholding row.
  invoices::InvoiceHeader again = back->header;
  again.withholdingRow = invoices::EditorState::header(rt).withholdingRow;
  ASSERT_TRUE(invoices::InvoiceSave::saveOnScreen(rt, again, {line("600101", 1040.00, " 22", 228.80)}).ok());
  EXPECT_EQ(rowsOf("A", saved), written);
  expectSoundBooks();
}

TEST_F(WithholdingInvoiceTest, LeavingTheFormRegistersNoWithholding) {
  purchaseHeader();
  backend->key(key::kF3);
  ASSERT_TRUE(invoices::RowPreparation::prepare(rt, 1));
  EXPECT_EQ(rt.service<Variables>().text("DOCRIT"), "N");
  EXPECT_DOUBLE_EQ(number("RITACC"), 0);
  EXPECT_TRUE(invoices::EditorState::header(rt).withholdingRow.empty());
}


// Every confirm key of the withholding form from every state of the form,
// pressed on the first field (the tax code) or on the fee. F10 confirms
// what is typed, also the value still being typed and values left by going
// back up; the keys the form does not bind leave it as it was; Esc shows it
// again with the values it opened with. What follows the key is F10, or F3
// when the form shows no fee, after which the invoice has no withholding;
// F10 without a fee is refused and leaves the cursor on the fee, where F3,
// like every form key, first needs the field valid: the user leaves with
// Esc and cancels from the form shown again.
struct ConfirmCase {
  const char* name;
  bool stored;       // a stored invoice with fee 1,000.00, VAT 220.00, withholding 200.00
  const char* fee;   // typed over the fee, "" when nothing is typed
  double typedFee;   // what the fee becomes once typed (0: the form has none)
};
struct ConfirmKey {
  const char* name;
  int code;
};

class WithholdingConfirmKeys : public WithholdingInvoiceTest {
 protected:
  // A stored purchase of 1,000.00 + VAT 220.00 with withholding 200.00,
  // reopened: the editor's variables as the header holds them.
  void reopenedPurchase(const std::string& supplierNumber) {
    WithholdingValues v;
    v.kind = "S";
    v.taxCode = "1040";
    v.fee = 1000;
    v.vatRate = 22;
    v.vat = 220;
    v.rate = 20;
    v.taxablePercent = 100;
    v.withheld = 200;
    invoices::InvoiceHeader h = header('A', "A", "", day(4, 2));
    h.supplierNumber = supplierNumber;
    h.withholding = "S";
    h.withholdingRow = {WithholdingRow::journalRow(v)};
    ASSERT_TRUE(saveNew(h, {line("600101", 1000.00, " 22", 220.00)}).ok());
    const std::string saved = lastNumber;
    std::optional<invoices::StoredInvoice> back = invoices::InvoiceRead::read(rt, "A ", saved);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->header.withholdingRecords.size(), 1u);
    purchaseHeader();
    lastNumber = saved;
    pub("MNDOC", txt(saved));
    pub("ESISTE", Value::logical(true));
    ASSERT_TRUE(invoices::InvoiceRead::load(rt, "A ", saved));
    ASSERT_TRUE(call("KOB_LEGGIRIT", {Value::number(back->header.withholdingRecords[0])}).asLogical());
  }
  bool shown(size_t from, const std::string& text) const {
    for (size_t i = from; i < backend->snapshots.size(); ++i)
      for (int r = 0; r < backend->snapshots[i].rows(); ++r)
        if (backend->snapshots[i].rowText(r).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(WithholdingConfirmKeys, EveryConfirmKeyFromEveryState) {
  const std::vector<ConfirmCase> states{{"new and typed", false, "1000", 1000},
                                        {"changed", true, "2000", 2000},
                                        {"untouched", true, "", 1000},
                                        {"empty", false, "", 0}};
  const std::vector<ConfirmKey> keys{{"F10", key::kF10},
                                     {"F9", key::kF9},
                                     {"Alt+F10", key::functionKey(10, key::kAlt)},
                                     {"Esc", key::kEsc},
                                     {"Shift+F3", key::kShiftF3}};
  int invoice = 0;
  for (const ConfirmCase& c : states)
    for (const ConfirmKey& k : keys)
      for (bool first : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + ", " + k.name + (first ? ", on the tax code" : ", on the fee"));
        backend->clearScript();
        const size_t seen = backend->snapshots.size();
        const std::string supplierNumber = "K/" + std::to_string(++invoice);
        if (c.stored) {
          reopenedPurchase(supplierNumber);
        } else {
          purchaseHeader();
          pub("CNUMFAT", txt(supplierNumber));
        }
        const std::string doc = lastNumber;
        // To the fee and back up again when a fee is typed: a fee of 0
        // cannot be left.
        if (*c.fee || !first) backend->key(key::kEnter);
        if (*c.fee) backend->text(c.fee);
        if (*c.fee && first) backend->key(key::kUp);
        backend->key(k.code);
        // Esc drops what this showing of the form had typed.
        const double fee = k.code == key::kEsc ? (c.stored ? 1000 : 0) : c.typedFee;
        const bool refused = fee == 0 && k.code != key::kEsc;
        if (fee != 0 && k.code != key::kF10) backend->key(key::kF10);
        if (fee == 0) {
          if (k.code != key::kF10 && k.code != key::kEsc) backend->key(key::kF10);
          // Refused, the cursor on the fee, which cannot be left with 0:
          // Esc shows the form again on the tax code.
          if (refused) backend->keys({key::kEnter, key::kEsc});
          backend->key(key::kF3);
        }
        ASSERT_TRUE(invoices::RowPreparation::prepare(rt, 1));
        EXPECT_TRUE(shown(seen, "Prospetto ritenuta d'acconto"));
        EXPECT_EQ(shown(seen, "Valore errato o non ammesso"), refused);
        const double vat = roundHalfAway(fee * 0.22, 2), withheld = roundHalfAway(fee * 0.20, 2);
        invoices::InvoiceHeader h = invoices::EditorState::header(rt);
        const double total = fee == 0 ? 1220.00 : fee + vat;
        EXPECT_DOUBLE_EQ(number("MTOTFT"), fee == 0 ? 0.0 : total);
        if (fee == 0) h.total = total;
        ASSERT_TRUE(invoices::InvoiceSave::saveOnScreen(rt, h, {line("600101", fee == 0 ? 1000 : fee, " 22",
                                                               fee == 0 ? 220 : vat)}).ok());
        Rows expected{"A F 000002 0.00 " + money(total)};
        if (fee != 0) expected.push_back("B          " + money(fee) + " " + money(withheld));
        expected.push_back("I G 600101 " + money(fee == 0 ? 1000 : fee) + " 0.00");
        expected.push_back("R G 140101 " + money(fee == 0 ? 220 : vat) + " 0.00");
        EXPECT_EQ(rowsOf("A", doc), expected);
        EXPECT_EQ(rt.service<Variables>().text("DOCRIT"), fee == 0 ? "N" : "S");
        expectSoundBooks();
      }
}

}  // namespace
}  // namespace kob::withholding::test
