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
#include "tests/support/tree_digest.h"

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

namespace kob::exchange::test {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Orders that must not be taken, through F7 on a new sales invoice: what is
// said, the order left waiting, the data folder byte for byte as before.
struct HostileOrder {
  const char* name;
  std::string xml;
  const char* said;
};

TEST_F(OrderScreen, HostileOrdersAreRefusedBeforeAnythingIsWritten) {
  const std::string good = prefixedOrder();
  const HostileOrder cases[] = {
      {"a DTD with an outside entity",
       replaced(replaced(good, "?>", "?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"), "Comune di Prova", "&e;"),
       "illegibile"},
      {"a billion laughs", replaced(good, "?>", "?><!DOCTYPE x [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"),
       "illegibile"},
      {"no business document", "<?xml version=\"1.0\"?><Order><ID>1</ID></Order>", "illegibile"},
      {"an empty file", "", "illegibile"},
      {"cut short", good.substr(0, good.size() / 2), "illegibile"},
      {"another seller", prefixedOrder("IT99999999999"), "non coincide con la ditta corrente"},
      {"an escape in the name", replaced(good, "Comune di Prova", "Comune&#27;[31m di Prova"), "illegibile"},
      {"a NUL in the name", replaced(good, "Comune di Prova", "Comune&#0; di Prova"), "illegibile"},
      {"a blank in the buyer", prefixedOrder("IT01234567890", "IT01879 020517"), "Errore nel formato"},
      {"a total of two dots", replaced(good, ">1220.00<", ">1.2.3,45<"), "Importo totale dell'ordine non valido: 1.2.3,45"},
      {"a negative total", replaced(good, ">1220.00<", ">-1220.00<"), "Importo totale dell'ordine non valido"},
      {"a total beyond the field", replaced(good, ">1220.00<", ">1e400<"), "Importo totale dell'ordine non valido"},
      {"a total of ten digits", replaced(good, ">1220.00<", ">1234567890.00<"), "Importo totale dell'ordine non valido"},
  };
  // The tables the screen opens are made once, as in every company folder.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("boe")}));
  areas().closeAll();
  openDocument("V", "", "10032026");
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  run();
  for (const HostileOrder& c : cases) {
    SCOPED_TRACE(c.name);
    backend->clearScript();
    backend->snapshots.clear();
    const std::string file = orders + "IT01879020517_OZ_00009.xml";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.xml;
    const auto before = kob::testing::treeDigest(dir);
    openDocument("V", "", "10032026");
    importFirstOrder();
    backend->key(key::kEnter);  // the message
    backend->key(key::kEsc);
    backend->key(key::kEsc);
    run();
    EXPECT_TRUE(sawText(c.said));
    EXPECT_EQ(kob::testing::treeDigest(dir), before);
    EXPECT_TRUE(fs::exists(file)) << "left waiting";
  }
  EXPECT_TRUE(saved("V", "000001").empty());
  expectSoundBooks();
}

TEST_F(OrderScreen, TabsAndLineEndsOfTheOrderBecomeBlanksInTheCustomer) {
  std::ofstream(orders + "IT01879020517_OZ_00010.xml", std::ios::binary)
      << replaced(prefixedOrder(), "Comune di Prova", "Comune&#9;di&#10;&#13;Prova \xC3\xBF");
  openDocument("V", "", "10032026");
  importFirstOrder();
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  run();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  dbf::WorkArea& a = *areas().current();
  std::string name;
  for (a.setOrder(0), a.goTop(); !a.eof(); a.skip(1))
    if (trimmed(a.text("CODFIS")) == "01879020517") name = trimmed(a.text("RAGSOC"));
  areas().closeAll();
  EXPECT_EQ(name, "COMUNE DI PROVA \xFF");
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::exchange::test
