// Deleting, in a company whose warehouse is off, a sale that has rows in the
// warehouse (written while the warehouse was kept): through "Prima Nota",
// the invoice opened, its header accepted, Shift+F3 in the VAT grid and
// Yes. The rows of `mag` and the transport data go with the journal
// document, no question about delivery notes is asked, and the checker of
// the books finds nothing.
#include <gtest/gtest.h>

#include "platform/console/headless.h"
#include "platform/console/keys.h"
#include "tests/books/deletion/deletion_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::deletion::test {
namespace {

class WarehouseRowsDeletion : public DeletionTest {
 protected:
  WarehouseRowsDeletion() {
    for (const char* f : {"ricmov", "ricmove", "rigmove"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    rt.service<Variables>().setPublic("MAGA", yes(false));
  }
  void openWarehouseTables() { ASSERT_TRUE(ok("NETAPRFILE", {txt("mag\xA7trs")})); }

  // The sale's rows in `mag`, as the warehouse writes a goods invoice whose
  // row came from delivery note S 000004: head, article row, VAT row; and
  // the invoice's transport data.
  void goodsRows(const std::string& number, Date date) {
    auto id = [&](const char* letter) {
      return std::vector<std::pair<const char*, Value>>{{"DATA", Value::date(date)}, {"CAUS", txt("V ")},
                                                        {"NDOC", txt(number)},      {"CDOC", txt("V")},
                                                        {"RIGA", txt(letter)},      {"NMAGAZ", txt("01")}};
    };
    auto add = [&](const char* letter, std::vector<std::pair<const char*, Value>> fields) {
      dbf::WorkArea& m = area("mag");
      ASSERT_TRUE(m.append(false));
      for (const auto& [f, v] : id(letter)) m.put(f, v);
      for (const auto& [f, v] : fields) m.put(f, v);
      ASSERT_TRUE(m.commit());
      m.unlock(0);
    };
    add("A", {{"CONTIP", txt("C")}, {"CODICE", txt(payments::test::kCustomer)}, {"DARE", num(122)}});
    add("J", {{"CONTIP", txt("M")}, {"CODICE", txt("ART1")}, {"QUANT", num(4)}, {"AVERE", num(100)},
              {"ALIQUO", txt(" 22")}, {"IVA", num(22)}, {"CAUSB", txt("S ")}, {"NDOCB", txt("000004")},
              {"DATAB", Value::date(date)}});
    add("R", {{"CONTIP", txt("G")}, {"CODICE", txt("360101")}, {"AVERE", num(22)}});
    appendAsIs("trs", {{"CAUS", txt("V ")}, {"NDOC", txt(number)}, {"NCOLLI", num(1)}, {"VETTORE", txt("CORRIERE")}});
  }
  size_t live(const char* alias) {
    dbf::WorkArea& a = area(alias);
    size_t n = 0;
    for (a.goTop(); !a.eof(); a.skip(1))
      if (!a.deleted()) ++n;
    return n;
  }
};

TEST_F(WarehouseRowsDeletion, TheRowsGoWithTheInvoiceWhenTheWarehouseIsOff) {
  addAccounts({{"120101", "CLIENTI", "A"}});
  open();
  const std::string invoice = sale(100.00, day(3, 2));
  appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt(payments::test::kCustomer)}, {"RAGSOC", txt("BIANCHI SPA")},
                     {"AGGANC", txt("120101")}});
  openWarehouseTables();
  goodsRows(invoice, day(3, 2));
  ASSERT_EQ(live("mag"), 3u);
  areas().closeAll();

  // "Prima Nota": the sale by its number, its header as stored, the VAT
  // grid; Shift+F3 and Yes twice; the document form left with Esc.
  backend->text("V");
  backend->key(key::kEnter);
  backend->text(std::to_string(std::stoi(invoice)));
  backend->key(key::kEnter);
  backend->text("0203" + std::to_string(kYear));
  backend->key(key::kF10);
  backend->key(key::kF10);  // the header as stored
  backend->key(key::kShiftF3);
  backend->keys({'S', 'S'});  // Yes to the grid's question, Yes to the document's
  backend->key(key::kEsc);
  try {
    call("PRG11");
  } catch (const InputExhausted& e) {
    FAIL() << e.screenDump();
  }
  EXPECT_TRUE(sawText("Confermi la cancellazione del documento"));
  EXPECT_FALSE(sawText("ripristino delle bolle")) << "no note to offer back without the warehouse";
  open();
  openWarehouseTables();
  EXPECT_TRUE(rowsOf("V", invoice).empty());
  EXPECT_EQ(live("mag"), 0u);
  EXPECT_EQ(live("trs"), 0u);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::deletion::test
