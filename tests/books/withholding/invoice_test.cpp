// A professional's purchase registered through the invoice header with the
// withholding form: the form's total becomes the header total, the save
// writes the withholding row with the document, reopening gives the form
// its stored values back, and leaving the form registers no withholding.
#include <gtest/gtest.h>

#include "books/invoices/editor_state.h"
#include "books/invoices/row_preparation.h"
#include "books/withholding/withholding_module.h"
#include "tests/books/invoices/invoice_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/form_engine_catalog.h"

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
  double number(const char* name) { return journal::variable(rt, name).asNumber(); }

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
  EXPECT_EQ(journal::textVariable(rt, "DOCRIT"), "S");
  EXPECT_DOUBLE_EQ(number("MTOTFT"), 1268.80);
  EXPECT_DOUBLE_EQ(number("RITACC"), 208.00);

  invoices::InvoiceHeader h = invoices::EditorState::header(rt);
  ASSERT_EQ(h.withholdingRow.size(), 1u);
  ASSERT_TRUE(invoices::InvoiceSave::save(rt, h, {line("600101", 1040.00, " 22", 228.80)}).written);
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
  EXPECT_EQ(journal::textVariable(rt, "DOCRIT"), "S");
  for (auto [name, value] : {std::pair{"LORDO", 1000.00}, {"INPS4", 40.00}, {"MALIQ", 22.0}, {"MIVA", 228.80},
                             {"MALRIT", 20.0}, {"PERCIRPEF", 100.0}, {"RITACC", 208.00}})
    EXPECT_DOUBLE_EQ(number(name), value) << name;

  // Saved again with its withholding: still one withholding row.
  invoices::InvoiceHeader again = back->header;
  again.withholdingRow = invoices::EditorState::header(rt).withholdingRow;
  ASSERT_TRUE(invoices::InvoiceSave::save(rt, again, {line("600101", 1040.00, " 22", 228.80)}).written);
  EXPECT_EQ(rowsOf("A", saved), written);
  expectSoundBooks();
}

TEST_F(WithholdingInvoiceTest, LeavingTheFormRegistersNoWithholding) {
  purchaseHeader();
  backend->key(key::kF3);
  ASSERT_TRUE(invoices::RowPreparation::prepare(rt, 1));
  EXPECT_EQ(journal::textVariable(rt, "DOCRIT"), "N");
  EXPECT_DOUBLE_EQ(number("RITACC"), 0);
  EXPECT_TRUE(invoices::EditorState::header(rt).withholdingRow.empty());
}

}  // namespace
}  // namespace kob::withholding::test
