// The register of the settlement communications: merging a quarter,
// deleting a merged file, acquiring receipts and signed files named for
// this company and a stored key, the XML readers of the forms.
#include <gtest/gtest.h>

#include <fstream>

#include "books/vatcomm/ivp_change.h"
#include "books/vatcomm/ivp_register.h"
#include "books/vatcomm/tax_folders.h"
#include "books/vatcomm/vatcomm_module.h"
#include "platform/files/filesystem.h"
#include "platform/os/desktop.h"
#include "tests/books/vat/ivp_fixture.h"
#include "tests/books/vat/xmllint_check.h"
#include "tests/books/vatcomm/pdf_text.h"
#include "tests/support/outside_tools.h"
#include "tests/support/resource_form.h"
#include "tests/support/run_program.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/resources/resource_file.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/data/table_open.h"

namespace kob::vatcomm {
namespace {

using vat::test::kVat;
using test::checkedPdfText;

class IvpRegisterTest : public vat::test::IvpTest {
 protected:
  IvpRegisterTest() { registerVatComm(rt); }

  // The operation on the record of `key`, with `liq` open exclusively.
  template <class F>
  common::Outcome on(const std::string& key, F f) {
    areas().closeAll();
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7studio")}));
    EXPECT_TRUE(data::getArea(rt, "liq", false, true));
    dbf::WorkArea& l = area("liq");
    l.setOrder(1);
    EXPECT_TRUE(l.seek(txt(key), false, false) && l.found()) << key;
    const common::Outcome o = f(IvpRegister(rt), l.recno());
    areas().closeAll();
    return o;
  }
  std::string put(const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string nameOf(const std::string& key) { return std::string("IT") + kVat + "_LI_" + key; }
};

TEST_F(IvpRegisterTest, MergingMarchTakesFebruaryAndMarch) {
  ASSERT_TRUE(generate({.month = 2, .sales = 500, .purchases = 100}));
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  const common::Outcome o = on("26030", [](IvpRegister r, uint32_t n) { return r.merge(n); });
  ASSERT_TRUE(o.ok()) << o.message;
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].name, std::string(kMergedPrefix) + "26031");
  EXPECT_EQ(s[1].name, std::string(kMergedPrefix) + "26031");
  EXPECT_EQ(s[2].key, "26031");
  EXPECT_EQ(s[2].name, nameOf("26031"));
  const std::vector<vat::IvpModule> modules = vat::readModules(s[2].xml);
  ASSERT_EQ(modules.size(), 2u);
  EXPECT_EQ(modules[0].number, 1);
  EXPECT_EQ(modules[0].period, 2);
  EXPECT_EQ(modules[1].number, 2);
  EXPECT_EQ(modules[1].period, 3);
  EXPECT_EQ(modules[1].amount, Cents::whole(60000));
}

TEST_F(IvpRegisterTest, AMergedFileOf2017PassesTheSchema) {
  KOB_NEEDS_XMLLINT(::kob::test::kIvpSchema);
  for (int month : {1, 2, 3}) ASSERT_TRUE(generate({.month = month, .sales = 500.0 * month, .purchases = 100, .year = 2017}));
  ASSERT_TRUE(on("17030", [](IvpRegister r, uint32_t n) { return r.merge(n); }).ok());
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(vat::moduleCount(s[3].xml), 3u);
  EXPECT_EQ(::kob::test::xmllint(s[3].xml, ::kob::test::kIvpSchema), 0) << s[3].xml;
}

TEST_F(IvpRegisterTest, MergeIsRefusedOutsideTheQuartersLastMonth) {
  ASSERT_TRUE(generate({.month = 2, .sales = 500, .purchases = 100}));
  const common::Outcome o = on("26020", [](IvpRegister r, uint32_t n) { return r.merge(n); });
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.message.find("mese di chiusura del trimestre"), std::string::npos);
  EXPECT_EQ(stored().size(), 1u);
}

TEST_F(IvpRegisterTest, DeletingTheMergeGivesTheMonthsTheirNames) {
  ASSERT_TRUE(generate({.month = 2, .sales = 500, .purchases = 100}));
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  ASSERT_TRUE(on("26030", [](IvpRegister r, uint32_t n) { return r.merge(n); }).ok());
  ASSERT_TRUE(on("26031", [](IvpRegister r, uint32_t n) { return r.remove(n); }).ok());
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].name, nameOf("26020"));
  EXPECT_EQ(s[1].name, nameOf("26030"));
}

TEST_F(IvpRegisterTest, AMergedMonthCannotBeChanged) {
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  ASSERT_TRUE(on("26030", [](IvpRegister r, uint32_t n) { return r.merge(n); }).ok());
  const common::Outcome o = on("26030", [](IvpRegister r, uint32_t n) { return r.changeable(n); });
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.message.find("la variazione non"), std::string::npos);
}

TEST_F(IvpRegisterTest, AChangeRebuildsTheFile) {
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  vat::IvpModule m = vat::readModules(stored()[0].xml).at(0);
  Value vp = vpOf(m);
  vp.asArray()->items.at(12) = Value::number(100, 12, 2);  // an advance of 100.00
  vp.asArray()->items.at(15) = Value::text("2");
  recomputeFinal(vp, false);
  const common::Outcome o = on("26030", [&](IvpRegister r, uint32_t n) { return r.change(n, moduleOf(vp, false)); });
  ASSERT_TRUE(o.ok()) << o.message;
  const std::string xml = stored()[0].xml;
  EXPECT_NE(xml.find("<iv:Metodo>2</iv:Metodo><iv:Acconto>100,00</iv:Acconto><iv:ImportoDaVersare>500,00"),
            std::string::npos)
      << xml;
}

// A file of 2017 changed (an advance with its method) keeps the 2017 shape:
// the method is not written, and the file passes the official schema.
TEST_F(IvpRegisterTest, AChangedFileOf2017PassesTheSchema) {
  KOB_NEEDS_XMLLINT(::kob::test::kIvpSchema);
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400, .year = 2017}));
  vat::IvpModule m = vat::readModules(stored()[0].xml).at(0);
  Value vp = vpOf(m);
  vp.asArray()->items.at(12) = Value::number(100, 12, 2);
  vp.asArray()->items.at(15) = Value::text("2");
  recomputeFinal(vp, false);
  const common::Outcome o = on("17030", [&](IvpRegister r, uint32_t n) { return r.change(n, moduleOf(vp, false)); });
  ASSERT_TRUE(o.ok()) << o.message;
  const std::string xml = stored()[0].xml;
  EXPECT_NE(xml.find("<iv:Acconto>100,00</iv:Acconto><iv:ImportoDaVersare>500,00"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("Metodo"), std::string::npos) << xml;
  EXPECT_EQ(::kob::test::xmllint(xml, ::kob::test::kIvpSchema), 0) << xml;
}

TEST_F(IvpRegisterTest, AReceiptOfAnotherVatNumberIsRefused) {
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  const std::string path = put("IT09876543210_LI_26030_EL_001.xml", "<ricevuta/>");
  const common::Outcome o = on("26030", [&](IvpRegister r, uint32_t) {
    return r.acquire(IvpRegister::Kind::Receipt, path, [](const std::string&) { return true; });
  });
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.message.find("non riferita all'azienda corrente"), std::string::npos);
  EXPECT_TRUE(stored()[0].receipt.empty());
}

TEST_F(IvpRegisterTest, AReceiptIsStoredAndForcesTheNextVersion) {
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  const std::string text = "<?xml version=\"1.0\"?><ricevuta><![CDATA[esito <ok>]]></ricevuta>";
  const std::string path = put(nameOf("26030") + "_EL_001.xml", text);
  const common::Outcome o = on("26030", [&](IvpRegister r, uint32_t) {
    return r.acquire(IvpRegister::Kind::Receipt, path, [](const std::string&) { return true; });
  });
  ASSERT_TRUE(o.ok()) << o.message;
  EXPECT_EQ(stored()[0].receipt, text);
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  EXPECT_EQ(stored().back().key, "26031");
}

// F7 in the register shows the stored receipt: the copy names the agency's
// sheet of the receipts' folder, and the page our own sheet makes of it,
// opened, passes tidy and shows what the receipt says.
TEST_F(IvpRegisterTest, F7ShowsTheReceiptThroughOurOwnStyleSheet) {
  std::vector<std::string> opened;
  rt.service<os::Desktop>().setOpener([&opened](const std::string& p, std::string&) {
    opened.push_back(p);
    return true;
  });
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ricevuta><NomeFile>" + nameOf("26030") +
                           ".xml</NomeFile><Esito>ES01</Esito><Note>Comunicazione acquisita &amp; elaborata</Note>"
                           "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignatureValue>FIRMA"
                           "</ds:SignatureValue></ds:Signature></ricevuta>";
  const std::string path = put(nameOf("26030") + "_EL_001.xml", text);
  ASSERT_TRUE(on("26030", [&](IvpRegister r, uint32_t) {
                return r.acquire(IvpRegister::Kind::Receipt, path, [](const std::string&) { return true; });
              }).ok());
  backend->key(key::kF7);
  backend->key(key::kEsc);
  EXPECT_TRUE(ok("REGIVP7"));
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_TRUE(opened[0].ends_with("/ivatel/ricevute/ricevuta.xml.html")) << opened[0];
  const std::string page = test::fileText(opened[0]);
  for (const std::string& shown : {nameOf("26030") + ".xml", std::string("ES01"), std::string("acquisita &amp; elaborata")})
    EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
  EXPECT_EQ(page.find("FIRMA"), std::string::npos) << "the signature is left out";
  const std::string copy = test::fileText(opened[0].substr(0, opened[0].size() - 5));
  EXPECT_NE(copy.find("<?xml-stylesheet type=\"text/xsl\" href=\"" +
                      opened[0].substr(0, opened[0].size() - 17) + "LI_v1.0.xsl\"?><ricevuta>"),
            std::string::npos)
      << copy;
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("tidy").empty(), "tidy mancante");
  test::expectTidy(opened[0]);
}

TEST_F(IvpRegisterTest, AReceiptWithADocumentTypeIsRefused) {
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  const std::string path =
      put(nameOf("26030") + "_EL_001.xml", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x \"y\">]><r>&x;</r>");
  EXPECT_FALSE(on("26030", [&](IvpRegister r, uint32_t) {
                 return r.acquire(IvpRegister::Kind::Receipt, path, [](const std::string&) { return true; });
               }).ok());
  EXPECT_TRUE(stored()[0].receipt.empty());
}

TEST_F(IvpRegisterTest, ASignedFileOfAnUnknownKeyIsRefused) {
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400}));
  const std::string path = put(nameOf("26040") + ".xml.p7m", "firmato");
  const common::Outcome o = on("26030", [&](IvpRegister r, uint32_t) {
    return r.acquire(IvpRegister::Kind::Signed, path, [](const std::string&) { return true; });
  });
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.message.find("Protocollo di invio non presente"), std::string::npos);
}

TEST_F(IvpRegisterTest, NodeReadersTakeAmountsWithAComma) {
  ASSERT_TRUE(generate({.month = 3, .sales = 1000, .purchases = 400, .credits = 50}));
  const std::string xml = stored()[0].xml;
  EXPECT_DOUBLE_EQ(call("XMLNODEDATA", {txt(xml), txt("iv:CreditiImposta"), num(0)}).asNumber(), 50.0);
  EXPECT_DOUBLE_EQ(call("XMLNODEDATA", {txt(xml), txt("DebitoPrecedente"), num(0)}).asNumber(), 0.0);
  EXPECT_EQ(call("XMLNODEDATA", {txt(xml), txt("iv:Mese"), txt("")}).textCopy(), "3");
  EXPECT_EQ(call("XMLNODESTRING", {txt(xml), txt("iv:ImportoDaVersare"), yes(true)}).textCopy(), "    550 0 0");
}

// F4 in the register on a month's communication of 249,17 to pay, as a
// person types it: an advance of 100,00 brings the amount to pay down to
// 149,17 on the form ("Saldo liquidazione") and in the stored file, and the
// method ("Metodo"), open once the advance is typed, is written with it.
TEST_F(IvpRegisterTest, AnAdvanceTypedWithF4LowersTheAmountAndTakesItsMethod) {
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("liquiva"));
  rt.settings().confirm = true;
  ASSERT_TRUE(generate({.month = 6, .sales = 449.17, .purchases = 200}));
  ASSERT_EQ(stored().size(), 1u);
  ASSERT_NE(stored()[0].xml.find("<iv:ImportoDaVersare>249,17</iv:ImportoDaVersare>"), std::string::npos)
      << stored()[0].xml;
  backend->key(key::kF4);
  // The events, then the amounts up to the advance as they are.
  for (int i = 0; i < 11; ++i) backend->key(key::kEnter);
  backend->text("100");  // the advance
  backend->key(key::kEnter);
  backend->text("1");  // the method
  backend->key(key::kF10);
  backend->key(key::kEsc);
  EXPECT_TRUE(ok("REGIVP7"));
  EXPECT_TRUE(sawText("149,17"));
  const std::string xml = stored()[0].xml;
  EXPECT_NE(xml.find("<iv:Metodo>1</iv:Metodo><iv:Acconto>100,00</iv:Acconto><iv:ImportoDaVersare>149,17"
                     "</iv:ImportoDaVersare>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

// F8 in the register prints the model of the communication (front page and
// its module, the figures as stored), F9 the register; both PDFs pass the
// independent checker.
TEST_F(IvpRegisterTest, F8PrintsTheModelAndF9TheRegister) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  report::registerReportFunctions(rt);
  static const std::string container = data::test::tablesContainer({"ivp17_1", "ivp17_2", "regivp7"});
  ASSERT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  ASSERT_TRUE(generate({.month = 5, .sales = 300, .purchases = 100}));
  ASSERT_TRUE(generate({.month = 6, .sales = 449.17, .purchases = 200}));
  // The print reads the keyboard for Esc as it goes: the keys after it
  // come later, and enough of them to close the message and the list.
  for (int k : {key::kF8, key::kF9}) {
    backend->key(k);
    for (int after : {key::kEnter, key::kEsc, key::kEsc}) {
      backend->pause(60000);
      backend->key(after);
    }
    EXPECT_TRUE(ok("REGIVP7"));
    backend->clearScript();
  }
  const std::string folder = rt.service<files::FileSystem>().onDisk(TaxFolders(rt).base());
  EXPECT_TRUE(sawText("Immagini di sfondo non trovate"));
  const std::string reg = checkedPdfText(folder + "registro_liquidazioni.pdf");
  EXPECT_NE(reg.find("Registro liquidazioni periodiche IVA"), std::string::npos) << reg;
  // One line per communication, each on a line of its own.
  for (const auto& [month, key] : {std::pair{"Maggio", "26050"}, std::pair{"Giugno", "26060"}}) {
    const size_t at = reg.find(month);
    ASSERT_NE(at, std::string::npos) << reg;
    const std::string line = reg.substr(at, reg.find('\n', at) - at);
    EXPECT_NE(line.find(key), std::string::npos) << line << "\n" << reg;
    EXPECT_NE(line.find(nameOf(key)), std::string::npos) << line;
  }
}

// The change form "liquiva": the method ("Metodo") opens once an advance
// is typed in the same pass of the form, and is stored with it.
TEST_F(IvpRegisterTest, TheMethodOpensWhenAnAdvanceIsTyped) {
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("liquiva"));
  rt.settings().confirm = true;
  vat::IvpModule m;
  m.period = 5;
  PrivateScope scope(rt);
  scope.declare("VP", vpOf(m));
  scope.declare("LTRIM", yes(false));
  // Events, then the amounts up to the advance left as they are.
  for (int i = 0; i < 11; ++i) backend->key(key::kEnter);
  backend->text("100");  // the advance
  backend->key(key::kEnter);
  backend->text("1");  // the method, open now
  backend->key(key::kF10);
  const Value done = call("DATAENTRY", {txt("liquiva")});
  EXPECT_TRUE(done.isLogical() && done.asLogical());
  const Value vp = *rt.service<Variables>().find("VP");
  EXPECT_EQ(vp.asArray()->items.at(12).asNumber(), 100.0);
  EXPECT_EQ(vp.asArray()->items.at(15).textCopy(), "1");
  EXPECT_EQ(moduleOf(vp, false).method, "1");
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

}  // namespace
}  // namespace kob::vatcomm
