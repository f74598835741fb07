// IMPORTNSO driven as a person does on a new sales invoice: F7 "Importa
// NSO", the file chooser over the orders waiting, the order shown, its
// buyer as the invoice's customer and its total as the invoice's; the save
// links the order to the invoice and moves the file to "acquisiti". Esc in
// the chooser or on the header writes no document; an order already linked
// names its invoice and is refused. The checker of the books after each save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "books/einvoice/work_folders.h"
#include "books/exchange/exchange_module.h"
#include "books/exchange/nso_import.h"
#include "platform/os/desktop.h"
#include "tests/books/exchange/nso_orders.h"
#include "tests/books/invoices/screen_fixture.h"

namespace kob::exchange::test {
namespace {

namespace fs = std::filesystem;

class OrderScreen : public invoices::test::InvoiceScreens {
 protected:
  void SetUp() override {
    InvoiceScreens::SetUp();
    registerExchange(rt);
    rt.service<os::Desktop>().setOpener([this](const std::string& target, std::string&) {
      opened.push_back(target);
      return true;
    });
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea& t = *areas().current();
    t.setOrder(1);
    if (t.seek(txt("A002"), false, false) && t.found()) {
      ASSERT_TRUE(t.lockRecord(t.recno(), true));
    } else {
      t.append(false);
      t.put(t.fieldPos("TIPO") - 1, txt("A"));
      t.put(t.fieldPos("CODICE") - 1, txt("002"));
    }
    t.put(t.fieldPos("DESCR") - 1, txt("01234567890"));
    t.commit();
    areas().closeAll();
    std::string problem;
    orders = einvoice::WorkFolders(rt).ensure("ordini/", problem);
    ASSERT_FALSE(orders.empty()) << problem;
  }
  std::string order(const std::string& name) {
    const std::string path = orders + name;
    std::ofstream(path, std::ios::binary) << prefixedOrder();
    return path;
  }
  // F7 on the empty customer field and the first order of the folder
  // ("<path>", "../", "acquisiti/" come before it).
  void importFirstOrder() {
    backend->key(key::functionKey(7));
    for (int i = 0; i < 3; ++i) backend->key(key::kDown);
    backend->key(key::kEnter);
  }
  std::string customerOf(const std::string& fiscalCode) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("ana")}));
    dbf::WorkArea& a = *areas().current();
    std::string found;
    for (a.setOrder(0), a.goTop(); !a.eof(); a.skip(1))
      if (trimmed(a.text("CODFIS")) == fiscalCode) found = a.text("PERSON") + a.text("CODICE");
    areas().closeAll();
    return found;
  }
  std::string linkedTo(const std::string& name) { return NsoImport::linkedTo(rt, name).value_or(""); }
  std::string orders;
  std::vector<std::string> opened;
};

TEST_F(OrderScreen, TheOrderMakesTheCustomerAndTheTotalAndIsLinkedOnSave) {
  const std::string file = order("IT01879020517_OZ_00001.xml");
  openDocument("V", "", "10032026");
  importFirstOrder();
  backend->key(key::kEnter);  // the customer the order brought
  backend->text("FORNITURA CARTA");
  acceptSaleHeader();
  vatRow("800101", "22", "1000");
  backend->key(key::kF10);  // saved
  backend->key(key::kEsc);
  run();
  const std::string customer = customerOf("01879020517");
  ASSERT_EQ(customer.substr(0, 1), "A") << "an office of a public administration";
  EXPECT_EQ(saved("V", "000001").at(0), "A C " + customer.substr(1) + " 1220.00 0.00");
  EXPECT_EQ(linkedTo("IT01879020517_OZ_00001.xml"), "V  000001");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(orders + "acquisiti/IT01879020517_OZ_00001.xml"));
  EXPECT_FALSE(opened.empty()) << "the order shown";
  expectSoundBooks();

  // The same order again: named with its invoice and refused.
  backend->clearScript();
  backend->snapshots.clear();
  order("IT01879020517_OZ_00001.xml");
  openDocument("V", "", "11032026");
  importFirstOrder();
  backend->key(key::kEnter);  // the message
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Eliminare questo documento"));
  EXPECT_TRUE(sawText("V  000001"));
  EXPECT_TRUE(fs::exists(file)) << "left where it was";
  EXPECT_TRUE(saved("V", "000002").empty());
}

TEST_F(OrderScreen, EscInTheChooserOrOnTheHeaderWritesNoDocument) {
  const std::string file = order("IT01879020517_OZ_00002.xml");
  openDocument("V", "", "10032026");
  backend->key(key::functionKey(7));
  backend->key(key::kEsc);  // the chooser
  backend->key(key::kEsc);  // the header
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(customerOf("01879020517").empty()) << "no order read";
  backend->clearScript();
  openDocument("V", "", "10032026");
  importFirstOrder();
  backend->key(key::kEsc);  // the header, with the order loaded
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(saved("V", "000001").empty());
  EXPECT_FALSE(customerOf("01879020517").empty()) << "the buyer is made when the order is read";
  EXPECT_EQ(linkedTo("IT01879020517_OZ_00002.xml"), "");
  EXPECT_TRUE(fs::exists(file)) << "still waiting";
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::exchange::test
