// NSO purchase orders: read by namespace and local name (the usual prefixes,
// other prefixes and default namespaces read the same), the customer found
// or created, the seller checked, an order already linked refused naming its
// document, NSOLINK writing, replacing or keeping the register record and
// moving the file each time.
#include <gtest/gtest.h>

#include "books/einvoice/nso_order.h"
#include "books/exchange/nso_import.h"
#include "tests/books/exchange/exchange_fixture.h"
#include "tests/books/exchange/nso_orders.h"

namespace kob::exchange::test {
namespace {

// The same order, spelled three ways, must give the same values through paths written with the
// usual prefixes; this holds only if NsoOrder resolves each step by namespace and local name, not
// by the literal prefix.
TEST(NsoOrder, ReadByNamespaceAndLocalName) {
  for (const std::string& xml : {prefixedOrder(), defaultNamespaces(prefixedOrder()), otherPrefixes(prefixedOrder())}) {
    auto doc = makeRef<einvoice::XmlDocument>();
    std::string problem;
    ASSERT_TRUE(doc->parse(xml, problem)) << problem;
    const einvoice::NsoOrder o(*doc);
    EXPECT_EQ(o.text("cbc:ID"), "ORD-77") << xml;
    EXPECT_EQ(o.text("cac:SellerSupplierParty/cac:Party/cbc:EndpointID"), "IT01234567890");
    EXPECT_EQ(o.text("cac:AccountingCustomerParty/cac:Party/cac:PostalAddress/cac:Country/cbc:IdentificationCode"), "IT");
    EXPECT_EQ(o.text("cac:AnticipatedMonetaryTotal/cbc:TaxInclusiveAmount"), "1220.00");
    EXPECT_EQ(o.text("cac:OriginatorDocumentReference/cbc:ID"), "Z1234567890");
  }
  // Matching the prefixes as text would read an order of other prefixes as empty.
  auto doc = makeRef<einvoice::XmlDocument>();
  std::string problem;
  ASSERT_TRUE(doc->parse(otherPrefixes(prefixedOrder()), problem));
  EXPECT_FALSE(doc->first("cbc:ID"));
}

// Reopens the tables with ana, pdc and boe added; the tabe record of kind U, code 013, carries
// 120101 in FILLER, which is one of the three pdc codes written below, each padded with blanks to
// six characters.
class NsoTest : public ExchangeTest {
 protected:
  NsoTest() {
    // The fixture already opened fel, tabe and semnet, so everything is closed before the larger
    // list is opened.
    areas().closeAll();
    EXPECT_TRUE(ok("NETAPRFILE", {txt("fel\xA7tabe\xA7semnet\xA7" "ana\xA7pdc\xA7" "boe")}));
    dbf::WorkArea& t = *areas().find("tabe");
    t.append(false);
    t.put(t.fieldPos("TIPO") - 1, txt("U"));
    t.put(t.fieldPos("CODICE") - 1, txt("013"));
    t.put(t.fieldPos("FILLER") - 1, txt("120101"));
    t.commit();
    dbf::WorkArea& p = *areas().find("pdc");
    for (const char* code : {"12    ", "1201  ", "120101"}) {
      p.append(false);
      p.put(p.fieldPos("CODICE") - 1, txt(code));
      p.put(p.fieldPos("DENOMI") - 1, txt("CLIENTI"));
      p.put(p.fieldPos("TIPO") - 1, txt("1"));
    }
    p.commit();
    orders = folder("ordini/");
  }
  // Looks up the customer "C"+code on index 1 and returns PERSON followed by the first six
  // characters of CODFTEL, or "" when no record is found; for the office UFABCD the test expects
  // "AUFABCD".
  std::string person(const std::string& code) {
    dbf::WorkArea& a = *areas().find("ana");
    a.setOrder(1);
    return a.seek(txt("C" + code), false, false) && a.found() ? a.text("PERSON") + a.text("CODFTEL").substr(0, 6) : "";
  }
  std::string orders;
};

// The first load creates the customer from the buyer's data; the second, with default namespaces,
// must find that same customer by its VAT number instead of creating another one.
TEST_F(NsoTest, TheSameCustomerWhateverTheNamespaces) {
  const std::string a = put("ordini/", "X_OZ_1.xml", prefixedOrder());
  const NsoLoad first = NsoImport::load(rt, a, "01234567890");
  ASSERT_TRUE(first.ok()) << first.message;
  EXPECT_TRUE(first.created);
  // The loaded total is TaxInclusiveAmount, 1220.00, held as cents.
  EXPECT_EQ(first.total, Cents::of(1220.00));
  EXPECT_EQ(person(first.customer), "AUFABCD");
  dbf::WorkArea& ana = *areas().find("ana");
  // The name and the city are stored in upper case: "Comune di Prova" becomes "COMUNE DI PROVA"
  // and "Roma" becomes "ROMA".
  EXPECT_EQ(trimmed(ana.text("RAGSOC")), "COMUNE DI PROVA");
  EXPECT_EQ(trimmed(ana.text("CITTA")), "ROMA");
  const std::string b = put("ordini/", "X_OZ_2.xml", defaultNamespaces(prefixedOrder()));
  const NsoLoad second = NsoImport::load(rt, b, "01234567890");
  ASSERT_TRUE(second.ok()) << second.message;
  EXPECT_FALSE(second.created) << "found by its VAT number";
  EXPECT_EQ(second.customer, first.customer);
}

TEST_F(NsoTest, TheSellerMustBeTheCompanyAndTheBuyerNamed) {
  const std::string other = put("ordini/", "X_OZ_3.xml", prefixedOrder("IT99999999999"));
  const NsoLoad refused = NsoImport::load(rt, other, "01234567890");
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.message.find("non coincide con la ditta corrente"), std::string::npos);
  // A seller endpoint without the IT prefix still matches the company 01234567890, while
  // IT99999999999 is refused.
  const std::string plain = put("ordini/", "X_OZ_4.xml", prefixedOrder("01234567890"));
  EXPECT_TRUE(NsoImport::load(rt, plain, "01234567890").ok()) << "without IT";
  // An empty buyer VAT id fails with its own message, distinct from that of a file that cannot be
  // read such as a bare `<Order/>`.
  const std::string noBuyer = put("ordini/", "X_OZ_5.xml", prefixedOrder("IT01234567890", ""));
  EXPECT_NE(NsoImport::load(rt, noBuyer, "01234567890").message.find("Impossibile acquisire l'ordine"), std::string::npos);
  const std::string junk = put("ordini/", "X_OZ_6.xml", "<Order/>");
  EXPECT_NE(NsoImport::load(rt, junk, "01234567890").message.find("illegibile"), std::string::npos);
}

TEST_F(NsoTest, LinkNewReplaceYesReplaceNoAndAlreadyLinked) {
  const std::string first = put("ordini/", "A_OZ_1.xml", prefixedOrder());
  // The first link passes an empty callback because no earlier order is linked to the document;
  // the file leaves ordini/ for ordini/acquisiti/.
  ASSERT_TRUE(NsoImport::link(rt, "O", "V ", "000005", first, {}).ok());
  EXPECT_TRUE(std::filesystem::exists(orders + "acquisiti/A_OZ_1.xml"));
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_EQ(NsoImport::linkedTo(rt, "A_OZ_1.xml").value_or(""), "V  000005");
  const std::string second = put("ordini/", "A_OZ_2.xml", prefixedOrder());
  int asked = 0;
  // A second order for the same document asks the callback exactly once; its false answer keeps
  // the first link, although the new file is still moved.
  ASSERT_TRUE(NsoImport::link(rt, "O", "V ", "000005", second, [&](const std::string&) { return ++asked, false; }).ok());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(NsoImport::linkedTo(rt, "A_OZ_1.xml").value_or(""), "V  000005") << "declined: kept";
  EXPECT_TRUE(std::filesystem::exists(orders + "acquisiti/A_OZ_2.xml")) << "moved all the same";
  const std::string third = put("ordini/", "A_OZ_3.xml", prefixedOrder());
  // An answer of true replaces the link: A_OZ_1 no longer names a document, and A_OZ_3 names V
  // 000005.
  ASSERT_TRUE(NsoImport::link(rt, "O", "V ", "000005", third, [](const std::string&) { return true; }).ok());
  EXPECT_FALSE(NsoImport::linkedTo(rt, "A_OZ_1.xml").has_value());
  EXPECT_EQ(NsoImport::linkedTo(rt, "A_OZ_3.xml").value_or(""), "V  000005");
  dbf::WorkArea& boe = *areas().find("boe");
  int records = 0;
  // After three links to one document, boe holds a single record, whose stored file contains the
  // order id ORD-77.
  for (boe.setOrder(0), boe.goTop(); !boe.eof(); boe.skip(1)) ++records;
  EXPECT_EQ(records, 1);
  boe.goTop();
  EXPECT_NE(einvoice::StoredMemo::expand(boe.text("FILEXML")).value_or("").find("ORD-77"), std::string::npos);
}

}  // namespace
}  // namespace kob::exchange::test
